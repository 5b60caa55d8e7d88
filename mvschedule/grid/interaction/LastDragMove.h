#pragma once

#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <Qt>

// The last drag move a drop target answered. Qt sends no move while the pointer rests, so a target
// that scrolls (or turns a page) under a resting pointer asks itself again with these values:
// its answer, outline and tip then speak of what now lies under the pointer.
class LastDragMove {
 public:
  void remember(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
    data_ = data;
    offered_ = offered;
    ctrl_ = ctrl;
    at_ = at;
  }
  // The drag left or dropped.
  void forget() { data_.clear(); }

  // Calls over(data, offered, ctrl, at) with the last move's values, unless no drag is over the
  // target (or its data went with it). Whether it was called.
  template <class Over>
  bool replay(Over&& over) const {
    if (!data_) return false;
    over(data_.data(), offered_, ctrl_, at_);
    return true;
  }

 private:
  QPointer<const QMimeData> data_;
  Qt::DropActions offered_;
  bool ctrl_ = false;
  QPoint at_;
};
