#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace mv {

// One drag over one widget, delivered as Qt delivers it (Qt 6 under X11):
// - the enter comes first; a widget that refuses it never becomes the drag's target, so nothing
//   more of this drag reaches it: no move, no drop and no leave, also when the button goes up over
//   it or the drag goes on elsewhere;
// - each move comes in already accepted, with the action taken last, when the enter or move before
//   it was accepted with an action the source offers (a handler that does nothing keeps it);
// - the release drops only when the last move was accepted, and otherwise ends the drag with a leave.
// Between moves nothing arrives: Qt sends no move while the pointer rests.
class DragSession {
 public:
  DragSession(QWidget* surface, const QMimeData* data, Qt::DropActions offered,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
      : surface_(surface), data_(data), offered_(offered), keys_(keys) {}
  ~DragSession() { leave(); }
  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;

  // The pointer at a point: the enter when the drag arrives, then a move. The move's answer
  // (IgnoreAction when refused or never sent).
  Qt::DropAction moveTo(QPoint at) {
    if (!inside_) {
      inside_ = true;
      QDragEnterEvent enter(at, offered_, data_, Qt::LeftButton, keys_);
      QApplication::sendEvent(surface_, &enter);
      target_ = enter.isAccepted();
      last_ = target_ ? enter.dropAction() : Qt::IgnoreAction;
    }
    if (!target_) return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered_, data_, Qt::LeftButton, keys_);
    if (last_ != Qt::IgnoreAction && offered_.testFlag(last_)) {
      move.setDropAction(last_);
      move.accept();
    }
    QApplication::sendEvent(surface_, &move);
    accepted_ = move.isAccepted();
    last_ = accepted_ ? move.dropAction() : Qt::IgnoreAction;
    at_ = at;
    return last_;
  }

  // The button goes up where the last move was: the action the drop took (IgnoreAction when no
  // drop was sent or it was refused).
  Qt::DropAction release() {
    if (!inside_) return Qt::IgnoreAction;
    if (!target_ || !accepted_) {
      leave();
      return Qt::IgnoreAction;
    }
    inside_ = false;
    QDropEvent drop(QPointF(at_), offered_, data_, Qt::LeftButton, keys_);
    QApplication::sendEvent(surface_, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  // The test goes on with events of its own: nothing more is sent, not even the leave.
  void handOver() { inside_ = false; }

  // The pointer leaves the widget (or the drag is cancelled over it): the leave, unless the widget
  // refused the enter.
  void leave() {
    if (!inside_) return;
    inside_ = false;
    if (!target_) return;
    QDragLeaveEvent leave;
    QApplication::sendEvent(surface_, &leave);
  }

 private:
  QWidget* surface_;
  const QMimeData* data_;
  Qt::DropActions offered_;
  Qt::KeyboardModifiers keys_;
  bool inside_ = false;
  bool target_ = false;
  bool accepted_ = false;
  Qt::DropAction last_ = Qt::IgnoreAction;
  QPoint at_;
};

// The data of a drag as another program receives it: an object of its own, made by the window
// system, that asks the source program for a format's bytes when read. Nothing more comes once the
// source's data object is gone.
class DataFromAnotherProgram : public QMimeData {
 public:
  explicit DataFromAnotherProgram(const QMimeData* source) : source_(source) {}
  QStringList formats() const override { return source_ ? source_->formats() : QStringList(); }
  bool hasFormat(const QString& mimeType) const override { return source_ && source_->hasFormat(mimeType); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    if (!source_ || !source_->hasFormat(mimeType)) return {};
    return source_->data(mimeType);
  }

 private:
  QPointer<const QMimeData> source_;
};

// The effect a drag-over step answers at a point (Qt enters before it moves). The drag stays over
// the widget: the test sends what comes next itself.
inline Qt::DropAction over(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                           Qt::KeyboardModifiers keys = Qt::NoModifier) {
  DragSession drag(surface, data, offered, keys);
  const Qt::DropAction answer = drag.moveTo(at);
  drag.handOver();
  return answer;
}

// Hands a drag to a surface as Qt delivers one: the enter, a move over the point, then the release
// there. The answer is the action the drop took (IgnoreAction when it was refused or never sent).
inline Qt::DropAction deliver(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                              Qt::KeyboardModifiers keys = Qt::NoModifier) {
  DragSession drag(surface, data, offered, keys);
  drag.moveTo(at);
  return drag.release();
}

}  // namespace mv
