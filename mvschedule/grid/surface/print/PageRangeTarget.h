#pragma once

#include <memory>

#include "mvschedule/grid/surface/print/PrintTarget.h"

// Passes on only the pages from `first` to `last` (counted from 1) of a document to another target;
// the others are laid out as usual and drawn nowhere. For the page range a print dialog offers.
class PageRangeTarget : public PrintTarget {
 public:
  PageRangeTarget(std::unique_ptr<PrintTarget> inner, int first, int last);

  bool begin(const CPrinterParameter& settings) override;
  QSize pageSize() const override { return inner_->pageSize(); }
  QSize printableSize(const CPrinterParameter& settings) override { return inner_->printableSize(settings); }
  void setOrientation(qint32 orientation) override { inner_->setOrientation(orientation); }
  void drawPicture(const QRect& area, const QImage& picture) override;
  QSize textSize(const QString& text) override { return inner_->textSize(text); }
  void drawText(const QPoint& topLeft, const QString& text, const QColor& color = Qt::black) override;
  void fillBox(const QRect& box, const QColor& color) override;
  void drawBox(const QRect& box, const QColor& color) override;
  void drawLine(const QPoint& from, const QPoint& to, const QColor& color) override;
  bool newPage() override;
  // A range past the last page prints nothing: the document is dropped, not ended on a blank sheet.
  bool end() override;
  void abort() override { inner_->abort(); }
  QString failure() const override { return inner_->failure(); }

 private:
  bool shown() const { return page_ >= first_ && page_ <= last_; }
  // A page of the range starts: it takes the inner target's next page, or its first.
  bool enterPage();

  std::unique_ptr<PrintTarget> inner_;
  int first_;
  int last_;
  int page_ = 0;
  bool innerPageTaken_ = false;
};
