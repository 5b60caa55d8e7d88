#include "mvschedule/grid/surface/print/QPrinterTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "platform/ErrorBox.h"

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

void QPrinterTarget::applySettings(const CPrinterParameter& settings) { configurePrinter(*printer_, settings); }

QSize QPrinterTarget::printableTwips() const {
  const QRectF inches = printer_->pageLayout().paintRect(QPageLayout::Inch);
  return QSize(int(inches.width() * 1440), int(inches.height() * 1440));
}

QSize QPrinterTarget::printableSize(const CPrinterParameter& settings) {
  if (painting()) return pageSize();
  applySettings(settings);
  mv::ignoreErrors([&] { printer_->setPageOrientation(QPageLayout::Portrait); });
  return printableTwips();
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
