#include "mvschedule/grid/surface/print/QPrinterTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "platform/ErrorBox.h"

namespace {

// The printer's paper source for a paper-bin number of the printer settings.
QPrinter::PaperSource paperSourceOf(qint32 bin) {
  switch (bin) {
    case sppbUpper: return QPrinter::Upper;
    case sppbLower: return QPrinter::Lower;
    case sppbMiddle: return QPrinter::Middle;
    case sppbManual: return QPrinter::Manual;
    case sppbEnvelope: return QPrinter::Envelope;
    case sppbEnvManual: return QPrinter::EnvelopeManual;
    case sppbTractor: return QPrinter::Tractor;
    case sppbSmallFmt: return QPrinter::SmallFormat;
    case sppbLargeFmt: return QPrinter::LargeFormat;
    case sppbLargeCapacity: return QPrinter::LargeCapacity;
    case sppbCassette: return QPrinter::Cassette;
    default: return QPrinter::Auto;
  }
}

// Dots per inch for a print-quality code.
int resolutionOf(qint32 quality) {
  switch (quality) {
    case spqDraft: return 150;
    case spqLow: return 300;
    case spqMedium: return 600;
    default: return 1200;
  }
}

}  // namespace

std::unique_ptr<QPrinterTarget> QPrinterTarget::forPrinter(const QPrinterInfo& printer) {
  auto device = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
  return std::unique_ptr<QPrinterTarget>(new QPrinterTarget(std::move(device), QString()));
}

std::unique_ptr<QPrinterTarget> QPrinterTarget::forPdf(const QString& fileName) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  return std::unique_ptr<QPrinterTarget>(new QPrinterTarget(std::move(device), fileName));
}

QPrinterTarget::QPrinterTarget(QPrinter* printer) : printer_(printer) {}

QPrinterTarget::QPrinterTarget(std::unique_ptr<QPrinter> printer, QString pdfFile)
    : owned_(std::move(printer)), printer_(owned_.get()), pdfFile_(std::move(pdfFile)) {}

QPrinterTarget::~QPrinterTarget() {
  if (painting()) abort();
}

void QPrinterTarget::applySettings(const CPrinterParameter& settings) {
  // Each setting on its own: one the device refuses leaves the others in force.
  mv::ignoreErrors([&] { printer_->setCopyCount(settings.Copies()); });
  mv::ignoreErrors([&] {
    printer_->setPageOrientation(settings.Orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  });
  mv::ignoreErrors([&] { printer_->setPaperSource(paperSourceOf(settings.PaperBin())); });
  mv::ignoreErrors([&] {
    if (printer_->outputFormat() == QPrinter::PdfFormat || printer_->supportedResolutions().isEmpty())
      printer_->setResolution(resolutionOf(settings.PrintQuality()));
  });
  mv::ignoreErrors([&] {
    const QPageSize::PageSizeId id = QPageSize::id(int(settings.PaperSize()));
    if (id != QPageSize::Custom) printer_->setPageSize(QPageSize(id));
  });
}

QSize QPrinterTarget::printableTwips() const {
  const QRectF inches = printer_->pageLayout().paintRect(QPageLayout::Inch);
  return QSize(int(inches.width() * 1440), int(inches.height() * 1440));
}

bool QPrinterTarget::begin(const CPrinterParameter& settings) {
  if (!owned_ && painting()) return false;
  applySettings(settings);
  if (!pdfFile_.isEmpty()) {
    const QFileInfo wanted(pdfFile_);
    // The new file is made beside the old one, so the rename that replaces it stays in one file system.
    pdfTemp_ = std::make_unique<QTemporaryFile>(wanted.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(wanted.fileName())));
    if (!pdfTemp_->open()) {
      pdfTemp_.reset();
      return false;
    }
    pdfTemp_->close();
    printer_->setOutputFileName(pdfTemp_->fileName());
  }
  if (!beginPainting(printer_, printer_->resolution(), printableTwips())) {
    pdfTemp_.reset();
    return false;
  }
  return true;
}

void QPrinterTarget::setOrientation(qint32 orientation) { pendingOrientation_ = orientation; }

bool QPrinterTarget::newPage() {
  if (!painting()) return false;
  if (pendingOrientation_ != 0) {
    mv::ignoreErrors([&] {
      printer_->setPageOrientation(pendingOrientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    pendingOrientation_ = 0;
  }
  if (!printer_->newPage()) return false;
  setPageTwips(printableTwips());
  preparePage();
  return true;
}

bool QPrinterTarget::end() {
  const bool ended = endPainting() && printer_->printerState() != QPrinter::Error;
  if (!pdfTemp_) return ended;
  std::unique_ptr<QTemporaryFile> temp = std::move(pdfTemp_);
  if (!ended) return false;
  // rename() replaces the old file, or a link standing in its place, in one step.
  if (std::rename(QFile::encodeName(temp->fileName()).constData(), QFile::encodeName(pdfFile_).constData()) != 0)
    return false;
  temp->setAutoRemove(false);
  return true;
}

void QPrinterTarget::abort() {
  if (painting()) {
    printer_->abort();
    endPainting();
  }
  pdfTemp_.reset();
}
