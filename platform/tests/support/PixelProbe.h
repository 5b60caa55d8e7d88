#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

// Small images to paint on and the pixel questions the drawing tests ask of them.
namespace mv::test {

// A white canvas of `logical` size at the given device pixel ratio.
inline QImage canvas(QSize logical, qreal ratio = 1.0) {
  QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// The colour of logical pixel (x, y): its top-left device pixel.
inline QColor at(const QImage& image, int x, int y) {
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

// True when every device pixel of logical pixel (x, y) has the same colour.
inline bool uniform(const QImage& image, int x, int y) {
  const int ratio = static_cast<int>(image.devicePixelRatio());
  const QRgb first = image.pixel(x * ratio, y * ratio);
  for (int dy = 0; dy < ratio; ++dy)
    for (int dx = 0; dx < ratio; ++dx)
      if (image.pixel(x * ratio + dx, y * ratio + dy) != first) return false;
  return true;
}

// The bounding box, in device pixels, of every pixel that is not white; empty when there is none.
inline QRect ink(const QImage& image, const QRect& within = QRect()) {
  const QRect area = within.isNull() ? image.rect() : within & image.rect();
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace mv::test
