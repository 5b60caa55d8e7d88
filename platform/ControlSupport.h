#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

#include "platform/ColorRef.h"

// What the library's small controls share: colours as stored values resolved through the widget's
// palette, the mouse-button and shift codes of their events, their mouse pointers and the way
// pictures and fonts travel through a property bag.
namespace mv::controls {

// A stored 0x00BBGGRR colour (or 0x80000000 + n for system colour n) as the widget paints it.
inline QColor colorOf(quint32 value, const QWidget& widget) { return ColorRef::toQColor(value, widget.palette()); }

// Button codes of mouse events: 1 left, 2 right, 4 middle (the one that changed, or all held for
// a move).
qint16 buttonCode(Qt::MouseButtons buttons);
// Shift codes: 1 Shift, 2 Ctrl, 4 Alt.
qint16 shiftCode(Qt::KeyboardModifiers modifiers);

// The pointer of a mouse-pointer value: 0 the default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size
// all, 6 north-east, 7 up-down, 8 north-west, 9 left-right, 10 up arrow, 11 hourglass, 12 no drop,
// 13 arrow and hourglass, 14 arrow and question mark, 99 the custom picture (the default without
// one); anything else the default.
QCursor cursorFor(qint32 mousePointer, const QPixmap& mouseIcon);

// Pictures and fonts as a property bag keeps them.
inline QVariant pictureValue(const QPixmap& picture) { return picture.isNull() ? QVariant() : QVariant(picture); }
inline QPixmap pictureFrom(const QVariant& value) { return value.value<QPixmap>(); }
inline QFont fontFrom(const QVariant& value, const QFont& fallback) {
  return value.canConvert<QFont>() && value.isValid() ? value.value<QFont>() : fallback;
}

// A font like the given one with another face, a point size (10 when below 1) and, on request, bold.
QFont derivedFont(const QFont& from, const QString& family, qreal pointSize, bool bold);

}  // namespace mv::controls
