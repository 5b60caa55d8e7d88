/*
 * Maps Qt buttons and modifiers to integer event codes, and pointer numbers and font settings to
 * Qt objects; the functions keep no state and read only their arguments.
 */
#include "platform/ControlSupport.h"

namespace mv::controls {

// Each held button sets its own bit, so left and middle together give 1 | 4 = 5; other buttons add
// nothing.
qint16 buttonCode(Qt::MouseButtons buttons) {
  qint16 code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers) {
  qint16 code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

QCursor cursorFor(qint32 mousePointer, const QPixmap& mouseIcon) {
  switch (mousePointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 99:
      if (!mouseIcon.isNull()) return QCursor(mouseIcon);
      return Qt::ArrowCursor;
    default: return Qt::ArrowCursor;
  }
}

QFont derivedFont(const QFont& from, const QString& family, qreal pointSize, bool bold) {
  QFont font(from);
  font.setFamily(family);
  // Qt rejects point sizes of zero or below, so small values are replaced.
  font.setPointSizeF(pointSize < 1 ? 10 : pointSize);
  // False leaves the weight of the source font, so a bold source stays bold.
  if (bold) font.setBold(true);
  return font;
}

}  // namespace mv::controls
