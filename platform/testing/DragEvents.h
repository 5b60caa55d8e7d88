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

// Hands a drag to a surface as Qt delivers one: the enter, a move over the point, then the drop
// only when the surface took both; a refused move ends the drag with a leave and no drop, as the
// release over a refusing widget does. The answer is the action the drop took (IgnoreAction when
// it was refused or never sent).
inline Qt::DropAction deliver(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                              Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
  QApplication::sendEvent(surface, &enter);
  // A widget that refuses the enter never becomes the drag's target: it gets nothing more.
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  if (moveOver(surface, data, offered, at, keys) == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(surface, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, keys);
  QApplication::sendEvent(surface, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace mv
