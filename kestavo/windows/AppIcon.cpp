/*
 * Paints a calendar page at seven fixed pixel sizes and gathers the pixmaps in one QIcon, with
 * nearly every measure a fraction of the size, so no pixmap is scaled from another.
 */
#include "kestavo/windows/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kestavo {
namespace {

QPixmap drawPage(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  const QRectF page(s * 0.08, s * 0.12, s * 0.84, s * 0.80);
  QPainterPath outline;
  outline.addRoundedRect(page, s * 0.08, s * 0.08);
  p.fillPath(outline, QColor(0xfa, 0xfa, 0xf2));
  // The header band of the page.
  p.save();
  p.setClipPath(outline);
  p.fillRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.26), QColor(0xc0, 0x39, 0x2b));
  // Dropping the clip lets the border below keep the outer half of its pen width.
  p.restore();
  // The border is 8 pixels wide at size 256; at 16 it would be 0.5, so it is raised to 1.
  p.setPen(QPen(QColor(0x5d, 0x6d, 0x7e), qMax(1.0, s / 32)));
  p.drawPath(outline);
  // Three rows of days, one of them booked.
  const qreal cell = page.width() / 5;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const QRectF day(page.left() + cell * (col + 0.6), page.top() + page.height() * 0.36 + row * cell * 0.95,
                       cell * 0.6, cell * 0.55);
      p.fillRect(day, row == 1 && col == 2 ? QColor(0x27, 0x6e, 0xb8) : QColor(0xbd, 0xc3, 0xc7));
    }
  }
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(drawPage(size));
  return icon;
}

}  // namespace kestavo
