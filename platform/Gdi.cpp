#include "platform/Gdi.h"

#include <QPainterPath>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ColorRef.h"

namespace mv::gdi {

namespace {

bool hasPen(const QPainter& painter) { return painter.pen().style() != Qt::NoPen; }
bool hasBrush(const QPainter& painter) { return painter.brush().style() != Qt::NoBrush; }
int penWidth(const QPainter& painter) { return std::max(1, painter.pen().width()); }

// A run of whole pixels in the pen colour; fills rather than strokes, so a 1-pixel line covers
// exactly one logical pixel whatever the device pixel ratio.
void fillPixels(QPainter& painter, const QRect& r, const QColor& color) {
  if (!r.isEmpty()) painter.fillRect(r, color);
}

}  // namespace

QRect rect(int left, int top, int right, int bottom) {
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  return QRect(left, top, right - left, bottom - top);
}

void rectangle(QPainter& painter, const QRect& r) {
  if (r.isEmpty()) return;
  if (!hasPen(painter)) {
    if (hasBrush(painter)) painter.fillRect(r, painter.brush());
    return;
  }
  const QColor pen = painter.pen().color();
  const int w = penWidth(painter);
  if (r.width() <= 2 * w || r.height() <= 2 * w) {
    fillPixels(painter, r, pen);
    return;
  }
  if (hasBrush(painter)) {
    const QBrush& brush = painter.brush();
    // Opaque colours on an unscaled raster picture: the whole box in the pen colour, then the
    // inside, gives the same pixels as the four edges and the inside with half the fills.
    const QPaintDevice* device = painter.device();
    const bool overdraw = brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 && pen.alpha() == 255 &&
                          device && device->devType() == QInternal::Image &&
                          painter.deviceTransform().type() <= QTransform::TxTranslate &&
                          (painter.compositionMode() == QPainter::CompositionMode_SourceOver ||
                           painter.compositionMode() == QPainter::CompositionMode_Source);
    if (overdraw) {
      painter.fillRect(r, pen);
      painter.fillRect(r.adjusted(w, w, -w, -w), brush.color());
      return;
    }
    painter.fillRect(r.adjusted(w, w, -w, -w), brush);
  }
  fillPixels(painter, QRect(r.left(), r.top(), r.width(), w), pen);
  fillPixels(painter, QRect(r.left(), r.bottom() - w + 1, r.width(), w), pen);
  fillPixels(painter, QRect(r.left(), r.top() + w, w, r.height() - 2 * w), pen);
  fillPixels(painter, QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), pen);
}

void line(QPainter& painter, QPoint from, QPoint to) {
  if (!hasPen(painter) || from == to) return;
  const QColor pen = painter.pen().color();
  const int w = penWidth(painter);
  const int grow = (w - 1) / 2;  // a wide pen is centred on the pixels of the thin line
  if (from.y() == to.y() || from.x() == to.x()) {
    // One run: the pixels from a towards b, b left out.
    const auto span = [](int a, int b) { return a <= b ? std::pair{a, std::max(a, b - 1)} : std::pair{b + 1, a}; };
    const auto [x0, x1] = span(from.x(), to.x());
    const auto [y0, y1] = span(from.y(), to.y());
    fillPixels(painter, QRect(QPoint(x0 - grow, y0 - grow), QPoint(x1 - grow + w - 1, y1 - grow + w - 1)), pen);
    return;
  }
  // Bresenham from `from`, stopping before `to`.
  const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
  const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
  int err = dx + dy;
  QPoint p = from;
  while (p != to) {
    fillPixels(painter, QRect(p.x() - grow, p.y() - grow, w, w), pen);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.rx() += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.ry() += sy;
    }
  }
}

void polygon(QPainter& painter, const QPolygon& points) {
  if (points.size() < 2) return;
  if (hasBrush(painter)) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(points);
    painter.restore();
  }
  for (qsizetype i = 0; i < points.size(); ++i) line(painter, points[i], points[(i + 1) % points.size()]);
}

namespace {

// Curves: the pen's centre line runs half a pen inside r, so the outline covers r's edge pixels.
template <typename Draw>
void drawCurve(QPainter& painter, const QRect& r, Draw&& draw) {
  if (r.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QRectF area(r);
  if (hasPen(painter)) {
    QPen pen = painter.pen();
    const qreal w = penWidth(painter);
    pen.setWidthF(w);
    pen.setCosmetic(false);
    painter.setPen(pen);
    area.adjust(w / 2, w / 2, -w / 2, -w / 2);
  }
  draw(area);
  painter.restore();
}

}  // namespace

void ellipse(QPainter& painter, const QRect& r) {
  drawCurve(painter, r, [&](const QRectF& area) { painter.drawEllipse(area); });
}

void roundRect(QPainter& painter, const QRect& r, int ellipseWidth, int ellipseHeight) {
  drawCurve(painter, r, [&](const QRectF& area) {
    const qreal rx = std::clamp(ellipseWidth / 2.0, 0.0, area.width() / 2);
    const qreal ry = std::clamp(ellipseHeight / 2.0, 0.0, area.height() / 2);
    painter.drawRoundedRect(area, rx, ry);
  });
}

namespace {

// System colour numbers of the 3-D parts.
constexpr int kButtonFace = 15, kShadow = 16, kHighlight = 20, kDarkShadow = 21, kLight = 22;

struct Ring {
  int topLeft;
  int bottomRight;
};

// One ring at inset `inset`: top and left first, stopping a pixel short, then bottom and right
// whole.
void drawRing(QPainter& painter, const QRect& r, int inset, Ring ring, unsigned sides, const QPalette& palette) {
  const QRect o = r.adjusted(inset, inset, -inset, -inset);
  if (o.isEmpty()) return;
  const QColor tl = ColorRef::systemColor(ring.topLeft, palette);
  const QColor br = ColorRef::systemColor(ring.bottomRight, palette);
  if (sides & SideTop) fillPixels(painter, QRect(o.left(), o.top(), o.width() - 1, 1), tl);
  if (sides & SideLeft) fillPixels(painter, QRect(o.left(), o.top(), 1, o.height() - 1), tl);
  if (sides & SideBottom) fillPixels(painter, QRect(o.left(), o.bottom(), o.width(), 1), br);
  if (sides & SideRight) fillPixels(painter, QRect(o.right(), o.top(), 1, o.height()), br);
}

}  // namespace

QRect drawEdge(QPainter& painter, const QRect& r, unsigned edge, unsigned sides, const QPalette& palette) {
  if (r.isEmpty()) return r;
  // Outer ring colours by border, then inner ring colours.
  const bool raisedOuter = edge & RaisedOuter, sunkenOuter = edge & SunkenOuter;
  const bool raisedInner = edge & RaisedInner, sunkenInner = edge & SunkenInner;
  QVarLengthArray<Ring, 2> rings;
  if (raisedOuter) rings.append({kLight, kDarkShadow});
  else if (sunkenOuter) rings.append({kShadow, kHighlight});
  if (raisedInner) rings.append({kHighlight, kShadow});
  else if (sunkenInner) rings.append({kDarkShadow, kLight});
  for (int i = 0; i < rings.size(); ++i) drawRing(painter, r, i, rings[i], sides, palette);
  const int n = static_cast<int>(rings.size());
  const QRect inside = r.adjusted((sides & SideLeft) ? n : 0, (sides & SideTop) ? n : 0,
                                  (sides & SideRight) ? -n : 0, (sides & SideBottom) ? -n : 0);
  if ((sides & SideMiddle) && !inside.isEmpty())
    painter.fillRect(inside, ColorRef::systemColor(kButtonFace, palette));
  return inside;
}

}  // namespace mv::gdi
