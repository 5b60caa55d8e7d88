#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace mv {

// Squared distance of two colours in RGB.
inline int colourDistance2(QColor a, QColor b) {
  const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
  return dr * dr + dg * dg + db * db;
}

// True when some pixel of `area` is nearer `ink` than `fill`. Antialiased text drawn in `ink` on
// `fill` has such a pixel in any font, while no exact colour is promised by every font.
inline bool hasInkNearer(const QImage& image, const QRect& area, QColor ink, QColor fill) {
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (colourDistance2(c, ink) < colourDistance2(c, fill)) return true;
    }
  return false;
}

// A rectangle of logical pixels (widget coordinates) as the pixels of an image grabbed at the
// image's device pixel ratio.
inline QRect devicePixels(const QImage& image, const QRect& logical) {
  const qreal dpr = image.devicePixelRatio();
  return QRectF(QRectF(logical).topLeft() * dpr, QRectF(logical).size() * dpr).toRect();
}

}  // namespace mv
