#pragma once

#include <functional>

#include "platform/ReplaceFile.h"

// Runs `hook` each time the file writer reaches `step`, while the object lives: a test moves a
// folder or plants a file at the very point a race would need to hit.
class WriterHook {
 public:
  WriterHook(mv::files::Folder::Step step, std::function<void()> hook) {
    mv::files::Folder::setTestHook([step, hook](mv::files::Folder::Step reached, const QString&) {
      if (reached == step) hook();
    });
  }
  ~WriterHook() { mv::files::Folder::setTestHook({}); }
  WriterHook(const WriterHook&) = delete;
  WriterHook& operator=(const WriterHook&) = delete;
};
