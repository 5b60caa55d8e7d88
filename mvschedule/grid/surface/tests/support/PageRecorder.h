#pragma once

#include <QDir>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PainterPrintTarget.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"
#include "platform/Numeric.h"

// What print jobs sent to the recording printers: each page's pictures (where, in twips, and the
// picture) and texts, and the page painted at screen scale for people to look at.
struct PrintRecording {
  struct Picture {
    QRect area;
    QImage image;
  };
  struct Page {
    std::vector<Picture> pictures;
    QStringList texts;
    QImage image;
  };
  std::vector<Page> pages;
  int begun = 0;
  int ended = 0;
  int aborted = 0;
  QList<qint32> orientations;  // each setOrientation
  qint32 copies = 0;
  qint32 paperSize = 0;
  QString deviceName;
  // The printable area of every page, in twips.
  QSize pageTwips{12000, 16000};
  // Makes begin fail, as a printer that cannot start a document.
  bool refuseBegin = false;

  // Pages of the last document, or none when it was dropped.
  const std::vector<Page>& printed() const { return pages; }

  // Writes the first pages as PNG files into the folder MV_SNAPSHOTS names; nothing when unset.
  void writeSnapshots(const QString& name, int count = 2) const {
    const QString folder = qEnvironmentVariable("MV_SNAPSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    for (int i = 0; i < count && i < int(pages.size()); ++i)
      pages[std::size_t(i)].image.save(QDir(folder).filePath(QStringLiteral("%1-page%2.png").arg(name).arg(i + 1)));
  }
};

// A printer that records into a PrintRecording, painting each page at screen scale (15 twips to a
// pixel).
class PageRecorder : public PainterPrintTarget {
 public:
  explicit PageRecorder(PrintRecording& recording) : r_(recording) {}

  bool begin(const CPrinterParameter& settings) override {
    if (r_.refuseBegin) return false;
    r_.pages.clear();
    ++r_.begun;
    r_.copies = settings.Copies();
    r_.paperSize = settings.PaperSize();
    r_.deviceName = settings.PrinterDeviceName();
    return startPage();
  }
  void setOrientation(qint32 orientation) override { r_.orientations.push_back(orientation); }
  void drawPicture(const QRect& area, const QImage& picture) override {
    r_.pages.back().pictures.push_back({area, picture});
    PainterPrintTarget::drawPicture(area, picture);
  }
  void drawText(const QPoint& topLeft, const QString& text, const QColor& color) override {
    r_.pages.back().texts.push_back(text);
    PainterPrintTarget::drawText(topLeft, text, color);
  }
  bool newPage() override {
    endPainting();
    return startPage();
  }
  bool end() override {
    endPainting();
    ++r_.ended;
    return true;
  }
  void abort() override {
    endPainting();
    ++r_.aborted;
    r_.pages.clear();
  }

 private:
  bool startPage() {
    r_.pages.emplace_back();
    // Screen scale, but no side above 1600 pixels: a test's huge page stays a small picture.
    const int longest = std::max(r_.pageTwips.width(), r_.pageTwips.height()) / mv::kTwipsPerPixel;
    const double shrink = std::min(1.0, 1600.0 / std::max(1, longest));
    QImage& image = r_.pages.back().image;
    image = QImage((QSizeF(r_.pageTwips) / mv::kTwipsPerPixel * shrink).toSize().expandedTo(QSize(1, 1)),
                   QImage::Format_RGB32);
    image.fill(Qt::white);
    return beginPainting(&image, 1440.0 / mv::kTwipsPerPixel * shrink, r_.pageTwips);
  }

  PrintRecording& r_;
};

// Installs recording printers named "Office Laser" and "Wall Printer" for the jobs started while
// it lives.
class ScopedPageRecorder {
 public:
  ScopedPageRecorder() {
    factory_.printerNames = [] { return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Wall Printer")}; };
    factory_.make = [this](const CPrinterParameter&) -> std::unique_ptr<PrintTarget> {
      return std::make_unique<PageRecorder>(recording);
    };
    previous_ = PrintTargetFactory::install(&factory_);
  }
  ~ScopedPageRecorder() { PrintTargetFactory::install(previous_); }
  ScopedPageRecorder(const ScopedPageRecorder&) = delete;
  ScopedPageRecorder& operator=(const ScopedPageRecorder&) = delete;

  PrintRecording recording;

 private:
  PrintTargetFactory factory_;
  const PrintTargetFactory* previous_ = nullptr;
};
