#pragma once

#include <QFont>
#include <QPainter>

#include "mvschedule/grid/surface/print/PrintTarget.h"

// A print target that draws with a QPainter on some paint device, scaled so that its coordinates
// are twips. Subclasses open and close the device; text is drawn in a 10-point font.
class PainterPrintTarget : public PrintTarget {
 public:
  QSize pageSize() const override { return pageTwips_; }
  void drawPicture(const QRect& area, const QImage& picture) override;
  void setTextFont(const QFont& font) override;
  QSize textSize(const QString& text) override;
  void drawText(const QPoint& topLeft, const QString& text, const QColor& color = Qt::black) override;
  void fillBox(const QRect& box, const QColor& color) override;
  void drawBox(const QRect& box, const QColor& color) override;
  void drawLine(const QPoint& from, const QPoint& to, const QColor& color) override;

 protected:
  // Starts painting on a device of `dotsPerInch` whose printable area is `pageTwips`.
  bool beginPainting(QPaintDevice* device, qreal dotsPerInch, const QSize& pageTwips);
  // Ends painting: the device flushes what it has.
  bool endPainting();
  bool painting() const { return painter_.isActive(); }
  QPainter& painter() { return painter_; }
  void setPageTwips(const QSize& pageTwips) { pageTwips_ = pageTwips; }
  // The painter's state for a new page (scale, font, clip to the printable area).
  void preparePage();

 private:
  QPainter painter_;
  qreal scale_ = 1;
  QSize pageTwips_;
};
