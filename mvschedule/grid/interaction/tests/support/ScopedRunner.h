#pragma once

#include <QDrag>
#include <utility>

#include "mvschedule/grid/interaction/DragRun.h"

// Runs the drags of the process through a function of the test instead of Qt's drag loop, and puts
// the previous runner back when it goes.
//
// By default the drag is then deleted at once, as Qt deletes it right after a drop inside one
// program: the source completes before the drag returns. KeepDrag leaves the drag to the test's
// function, which deletes it when it likes, as Qt does once another program has finished.
class ScopedRunner {
 public:
  enum Deletion { DeleteAfterDrop, KeepDrag };

  explicit ScopedRunner(DragRun::Runner runner, Deletion deletion = DeleteAfterDrop)
      : previous_(DragRun::installRunner(wrap(std::move(runner), deletion))) {}
  ~ScopedRunner() { DragRun::installRunner(std::move(previous_)); }
  ScopedRunner(const ScopedRunner&) = delete;
  ScopedRunner& operator=(const ScopedRunner&) = delete;

 private:
  static DragRun::Runner wrap(DragRun::Runner runner, Deletion deletion) {
    if (deletion == KeepDrag) return runner;
    return [runner = std::move(runner)](QDrag& drag, Qt::DropActions offered, Qt::DropAction preferred) {
      const Qt::DropAction action = runner(drag, offered, preferred);
      delete &drag;
      return action;
    };
  }

  DragRun::Runner previous_;
};
