/*
 * Filters a document by counting its pages in page_ while the inner target receives just those in
 * the range. Drawing calls check shown() first, and begin and newPage share enterPage, which
 * decides when the inner target moves on.
 */
#include "mvschedule/grid/surface/print/PageRangeTarget.h"

PageRangeTarget::PageRangeTarget(std::unique_ptr<PrintTarget> inner, int first, int last)
    : inner_(std::move(inner)), first_(first), last_(last) {}

bool PageRangeTarget::begin(const CPrinterParameter& settings) {
  if (!inner_->begin(settings)) return false;
  page_ = 1;
  innerPageTaken_ = false;
  return enterPage();
}

// The inner target's begin already opened a page, so the first shown page takes that one. With
// range 3 to 4, pages 1 and 2 touch nothing, page 3 uses the open page and page 4 calls newPage.
bool PageRangeTarget::enterPage() {
  if (!shown()) return true;
  const bool ok = !innerPageTaken_ || inner_->newPage();
  innerPageTaken_ = true;
  return ok;
}

bool PageRangeTarget::end() {
  // An untouched document still counts as success.
  if (innerPageTaken_) return inner_->end();
  inner_->abort();
  return true;
}

bool PageRangeTarget::newPage() {
  ++page_;
  return enterPage();
}

void PageRangeTarget::drawPicture(const QRect& area, const QImage& picture) {
  if (shown()) inner_->drawPicture(area, picture);
}

void PageRangeTarget::drawText(const QPoint& topLeft, const QString& text, const QColor& color) {
  if (shown()) inner_->drawText(topLeft, text, color);
}

void PageRangeTarget::fillBox(const QRect& box, const QColor& color) {
  if (shown()) inner_->fillBox(box, color);
}

void PageRangeTarget::drawBox(const QRect& box, const QColor& color) {
  if (shown()) inner_->drawBox(box, color);
}

void PageRangeTarget::drawLine(const QPoint& from, const QPoint& to, const QColor& color) {
  if (shown()) inner_->drawLine(from, to, color);
}
