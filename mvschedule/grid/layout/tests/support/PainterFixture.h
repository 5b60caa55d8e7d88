#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "platform/ColorRef.h"
#include "platform/testing/PixelChecks.h"
#include "platform/tests/support/PixelProbe.h"

// A grid control whose painters draw into a back buffer of the test's own: a white image of the
// drawing surface's size, at a chosen device pixel ratio. No redraw entry is involved.
class PainterFixture : public GridFixture {
 protected:
  // Runs one painter over a fresh buffer.
  void paint(const std::function<void(QPainter&)>& painter, qreal ratio = 1.0) {
    const ScheduleState::Layout& layout = context().state.layout;
    image = mv::test::canvas(QSize(layout.ScreenWidth, layout.ScreenHeight), ratio);
    QPainter p(&image);
    painter(p);
  }
  QColor at(int x, int y) const { return mv::test::at(image, x, y); }
  // A stored colour as the painters resolve it, as 8-bit channels like the image's pixels (palette
  // colours can carry finer channels that compare unequal).
  QColor color(quint32 value) const { return QColor(mv::ColorRef::toQColor(value, control->palette()).rgb()); }
  // Whether any pixel of the logical rectangle has the colour.
  bool contains(const QRect& r, const QColor& c) const {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (at(x, y) == c) return true;
    return false;
  }
  // Whether text drawn in `ink` on `fill` shows in the logical rectangle, in whatever font.
  bool hasInk(const QRect& r, const QColor& ink, const QColor& fill) const {
    const qreal ratio = image.devicePixelRatio();
    return mv::hasInkNearer(image, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toRect(), ink, fill);
  }

  QImage image;
};

// Distinct colours to find again, as 0x00BBGGRR.
inline constexpr quint32 kRed = 0x0000FF;
inline constexpr quint32 kGreen = 0x00FF00;
inline constexpr quint32 kBlue = 0xFF0000;
inline constexpr quint32 kMagenta = 0xFF00FF;
