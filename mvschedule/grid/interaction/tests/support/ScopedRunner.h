#pragma once

#include <utility>

#include "mvschedule/grid/interaction/DragSource.h"

// Runs the drags of the process through a function of the test instead of Qt's drag loop, and puts
// the previous runner back when it goes.
class ScopedRunner {
 public:
  explicit ScopedRunner(DragSource::Runner runner) : previous_(DragSource::installRunner(std::move(runner))) {}
  ~ScopedRunner() { DragSource::installRunner(std::move(previous_)); }
  ScopedRunner(const ScopedRunner&) = delete;
  ScopedRunner& operator=(const ScopedRunner&) = delete;

 private:
  DragSource::Runner previous_;
};
