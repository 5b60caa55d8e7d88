#include "mvschedule/grid/interaction/LastDragMove.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

void LastDragMove::nudgeDrag() {
  // Sent to an object of its own: without a drag loop to take it up, no widget sees the move.
  QObject nobody;
  const QPointF pointer(QCursor::pos());
  QMouseEvent move(QEvent::MouseMove, QPointF(), pointer, Qt::NoButton, QGuiApplication::mouseButtons(),
                   QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(&nobody, &move);
}
