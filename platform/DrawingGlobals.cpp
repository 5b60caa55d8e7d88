/*
 * Paints dotted lines, tiled pictures and text through a caller's QPainter, switches a widget's
 * layout direction, and shows and moves tip labels. The drawing and layout functions run inside
 * reportErrors, while the two tip functions run inside ignoreErrors. CreateDotBrush makes the
 * pattern that DrawDotLine colours; ShowToolTip places a label that KeepTipOffPoint can afterwards
 * move off the pointer. No state is kept here between calls.
 */
#include "platform/DrawingGlobals.h"

#include <QBitmap>
#include <QImage>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/GdiText.h"
#include "platform/OleDate.h"

namespace Globals {

namespace {

constexpr const char* kModule = "Globals";

// A remainder that is never negative, so offsets before the picture's origin still tile.
int positiveModulo(int value, int divisor) {
  // The remainder takes the sign of value in C++: -3 % 10 is -3, and adding 10 gives 7. The
  // divisor must be positive.
  const int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

}  // namespace

QBrush CreateDotBrush() {
  return mv::reportErrors(kModule, "CreateDotBrush", QBrush(), [] {
    // 8 x 8 is the pattern size a brush repeats; set bits are the dots.
    QImage bits(8, 8, QImage::Format_MonoLSB);
    bits.setColorCount(2);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) bits.setPixel(x, y, (x + y) % 2 == 0 ? 1 : 0);
    // As a bitmap brush it paints only the set bits and leaves the clear ones untouched, which is
    // why DrawDotLine fills the background first.
    return QBrush(QBitmap::fromImage(bits));
  });
}

void DrawDotLine(QPainter& painter, const QBrush& brush, int left, int top, int right, int bottom, quint32 backColor,
                 quint32 foreColor) {
  mv::reportErrors(kModule, "DrawDotLine", [&] {
    if (brush.style() == Qt::NoBrush || !painter.isActive()) return;
    // A caller drawing a vertical line can pass left equal to right and still gets one pixel
    // column.
    const QRect r(left, top, std::max(1, right - left), std::max(1, bottom - top));
    const QColor back = backColor == kKeepColor ? painter.background().color() : mv::ColorRef::toQColor(backColor);
    const QColor fore = foreColor == kKeepColor ? painter.pen().color() : mv::ColorRef::toQColor(foreColor);
    painter.fillRect(r, back);
    QBrush dots = brush;
    dots.setColor(fore);
    painter.fillRect(r, dots);
  });
}

void DrawBackGroundImage(QPainter& painter, const QPixmap& picture, const QRect& r, int xOffset, int yOffset) {
  mv::reportErrors(kModule, "DrawBackGroundImage", [&] {
    if (picture.isNull() || r.isEmpty() || !painter.isActive()) return;
    // At least 1 x 1, because the sizes are divisors in the modulo below.
    const QSize tile = picture.deviceIndependentSize().toSize().expandedTo(QSize(1, 1));
    const int sx = positiveModulo(xOffset, tile.width());
    const int sy = positiveModulo(yOffset, tile.height());
    // A texture brush repeats the picture without a draw call per tile (a tiny picture over a
    // large grid); the brush origin puts picture pixel (sx, sy) at r's top-left corner.
    // (Qt itself shrinks a high-DPI picture to its logical size.)
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // With r.left() 100, a tile 10 wide and xOffset 25, sx is 5 and the origin 95, so column 100
    // shows picture column 5.
    painter.setBrushOrigin(r.left() - sx, r.top() - sy);
    painter.fillRect(r, QBrush(picture));
    painter.restore();
  });
}

void DisplayUnicode(QPainter& painter, const QString& text, QRect& r, unsigned format, bool rightToLeft,
                    bool useUnicode) {
  Q_UNUSED(useUnicode);
  mv::reportErrors(kModule, "DisplayUnicode", [&] {
    if (!painter.isActive()) return;
    unsigned flags = format | mv::gdi::DtNoPrefix;
    if (rightToLeft) flags |= mv::gdi::DtRtlReading | mv::gdi::DtRight;
    mv::gdi::drawText(painter, text, r, flags);
  });
}

Qt::LayoutDirection ToggleRTLMode(QWidget* window, bool on) {
  return mv::reportErrors(kModule, "ToggleRTLMode", Qt::LeftToRight, [&] {
    if (!window) return Qt::LeftToRight;
    const Qt::LayoutDirection previous = window->layoutDirection();
    window->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    window->update();
    return previous;
  });
}

void ShowToolTip(const QString& text, int x, int y, int alignment, double& shownAt, QLabel* label) {
  mv::ignoreErrors([&] {
    // Set before the label is checked, so the time is recorded even without a label.
    shownAt = mv::OleDate::fromDateTime(mv::Clock::current().now());
    if (!label) return;
    if (label->textFormat() != Qt::PlainText) label->setTextFormat(Qt::PlainText);
    const QString caption = text.trimmed();
    if (label->text() != caption) label->setText(caption);
    // The label sizes itself to its caption.
    const QSize size = label->sizeHint();
    const int w = size.width(), h = size.height();
    x = std::max(0, x);
    y = std::max(0, y);
    switch (alignment) {
      case 2: x -= w / 2; break;
      case 3: x -= w; break;
      case 4: y -= h / 2; break;
      case 5: x -= w / 2; y -= h / 2; break;
      case 6: x -= w; y -= h / 2; break;
      case 7: y -= h; break;
      case 8: x -= w / 2; y -= h; break;
      case 9: x -= w; y -= h; break;
      default: break;
    }
    // Inside the widget that holds it, so a tip anchored at an edge stays readable.
    if (const QWidget* parent = label->parentWidget()) {
      // The outer max wins when the tip is wider than its parent: x becomes 0 and the left edge
      // stays visible. Otherwise x = 190 and w = 40 in a parent 200 wide give 160.
      x = std::max(0, std::min(x, parent->width() - w));
      y = std::max(0, std::min(y, parent->height() - h));
    }
    const QRect geometry(x, y, w, h);
    if (label->geometry() != geometry) label->setGeometry(geometry);
    if (label->isHidden()) label->show();
    label->raise();
  });
}

void KeepTipOffPoint(QWidget* tip, const QWidget* from, QPoint point) {
  mv::ignoreErrors([&] {
    const QWidget* parent = tip ? tip->parentWidget() : nullptr;
    if (!parent || !from || !tip->isVisible()) return;
    // The tip's geometry is in its parent's coordinates, so the point is brought there through
    // global ones.
    const QPoint at = parent->mapFromGlobal(from->mapToGlobal(point));
    const QRect box = tip->geometry();
    if (!box.contains(at)) return;
    // QRect::right() is left + width - 1, so the gap right of the box becomes the new left: in a
    // parent 200 wide, a box at 10 with width 50 has right() 59 and moves to 200 - 59 - 1 = 140.
    const QPoint across(parent->width() - box.right() - 1, box.top());
    const QPoint down(box.left(), parent->height() - box.bottom() - 1);
    for (const QPoint corner : {across, down}) {
      const QRect moved(corner, box.size());
      if (!moved.contains(at)) {
        tip->move(corner);
        return;
      }
    }
  });
}

}  // namespace Globals
