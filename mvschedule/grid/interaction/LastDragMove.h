#pragma once

#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <Qt>

// The last drag move a drop target answered. Qt sends no move while the pointer rests, so a target
// that scrolls (or turns a page) under a resting pointer has the drag-over asked again: its answer,
// outline and tip then speak of what now lies under the pointer.
class LastDragMove {
 public:
  void remember(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
    data_ = data;
    offered_ = offered;
    ctrl_ = ctrl;
    at_ = at;
    ++moves_;
  }
  // The drag left or dropped.
  void forget() { data_.clear(); }

  // The drag-over once more where the pointer rests, unless no drag is over the target (or its data
  // went with it). A drag this program runs is asked to look again, as if the pointer had moved: Qt
  // then sends a move and keeps its own answer (the pointer's shape, whether a release drops) in
  // step. Where no such move comes (a drag from another program, or one a test runs), the target
  // asks itself: over(data, offered, ctrl, at) with the last move's values. Whether it was asked.
  template <class Over>
  bool replay(Over&& over) {
    if (!data_) return false;
    const quint64 before = moves_;
    nudgeDrag();
    if (moves_ != before) return true;
    if (!data_) return false;
    over(data_.data(), offered_, ctrl_, at_);
    return true;
  }

 private:
  // A mouse move where the pointer is, which only a drag loop of this program takes up.
  static void nudgeDrag();

  QPointer<const QMimeData> data_;
  Qt::DropActions offered_;
  bool ctrl_ = false;
  QPoint at_;
  quint64 moves_ = 0;
};
