#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace mv {

// The busy pointer for the length of a call, put back on every way out; nested calls stack.
class BusyPointer {
 public:
  explicit BusyPointer(bool show = true) : shown_(show) {
    if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyPointer() { restore(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Puts the pointer back early (before an error box, say); the end of the scope then does nothing.
  void restore() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
    shown_ = false;
  }

 private:
  bool shown_;
};

}  // namespace mv
