/*
 * Draws pages through one QPainter whose scale turns twips into device dots. A subclass calls
 * beginPainting to open the painter and set up the first page, and preparePage sets the same state
 * again for a later one. Drawing calls do nothing while the painter is inactive.
 */
#include "mvschedule/grid/surface/print/PainterPrintTarget.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
// 10 points in twips: the font is sized in the painter's units so the scale keeps it at 10 points.
constexpr int kTextTwips = 200;
}

bool PainterPrintTarget::beginPainting(QPaintDevice* device, qreal dotsPerInch, const QSize& pageTwips) {
  pageTwips_ = pageTwips;
  // An inch has 1440 twips, so at 600 dots per inch the scale is 600 / 1440, and 1440 twips cover
  // 600 dots.
  scale_ = dotsPerInch / 1440.0;
  if (!painter_.begin(device)) return false;
  preparePage();
  return true;
}

void PainterPrintTarget::preparePage() {
  // Without the reset, the scale would multiply onto the one already set.
  painter_.resetTransform();
  painter_.scale(scale_, scale_);
  QFont font = painter_.font();
  font.setPixelSize(kTextTwips);
  painter_.setFont(font);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setClipRect(QRect(QPoint(0, 0), pageTwips_));
}

// Ending a painter that was not started, or has already ended, counts as success.
bool PainterPrintTarget::endPainting() { return !painter_.isActive() || painter_.end(); }

void PainterPrintTarget::drawPicture(const QRect& area, const QImage& picture) {
  if (painter_.isActive()) painter_.drawImage(area, picture);
}

void PainterPrintTarget::setTextFont(const QFont& font) {
  if (!painter_.isActive()) return;
  // Points to twips, the painter's units.
  QFont sized = font;
  // A 12-point font becomes 240 units. The floor of 1 is there because Qt refuses a pixel size of
  // zero or less.
  sized.setPixelSize(std::max(1, qRound(font.pointSizeF() * 20)));
  painter_.setFont(sized);
}

QSize PainterPrintTarget::textSize(const QString& text) {
  const QFontMetrics metrics(painter_.isActive() ? painter_.font() : QFont());
  return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void PainterPrintTarget::drawText(const QPoint& topLeft, const QString& text, const QColor& color) {
  if (!painter_.isActive()) return;
  painter_.setPen(color);
  const QFontMetrics metrics(painter_.font());
  // QPainter places text by its baseline, so the ascent is added to make the given point the
  // top-left corner.
  painter_.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void PainterPrintTarget::fillBox(const QRect& box, const QColor& color) {
  if (painter_.isActive()) painter_.fillRect(box, color);
}

void PainterPrintTarget::drawBox(const QRect& box, const QColor& color) {
  if (!painter_.isActive()) return;
  // A hairline inside the box, one device dot wide at any resolution.
  QPen pen(color);
  pen.setWidth(0);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  // QPainter's outline runs one unit past a rectangle's width and height, so a box 100 wide at x 0
  // would get its right edge at 100; the adjustment puts it at 99.
  painter_.drawRect(box.adjusted(0, 0, -1, -1));
}

void PainterPrintTarget::drawLine(const QPoint& from, const QPoint& to, const QColor& color) {
  if (!painter_.isActive()) return;
  QPen pen(color);
  pen.setWidth(0);
  painter_.setPen(pen);
  painter_.drawLine(from, to);
}
