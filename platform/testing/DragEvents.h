#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace mv {

// The effect a further move of a drag that has entered answers at a point.
inline Qt::DropAction moveOver(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                               Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QDragMoveEvent move(at, offered, data, Qt::LeftButton, keys);
  QApplication::sendEvent(surface, &move);
  return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

// The effect a drag-over step answers at a point (Qt enters before it moves).
inline Qt::DropAction over(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                           Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
  QApplication::sendEvent(surface, &enter);
  return moveOver(surface, data, offered, at, keys);
}

// Hands a drag to a surface as Qt delivers one: enter, a move over the point, the drop. The answer
// is the action the drop took (IgnoreAction when it was refused).
inline Qt::DropAction deliver(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                              Qt::KeyboardModifiers keys = Qt::NoModifier) {
  over(surface, data, offered, at, keys);
  QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, keys);
  QApplication::sendEvent(surface, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace mv
