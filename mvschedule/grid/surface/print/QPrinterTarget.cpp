#include "mvschedule/grid/surface/print/QPrinterTarget.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "platform/ErrorBox.h"
#include "platform/ReplaceFile.h"

namespace {

// Why Qt could not write the file: most often the disk is full.
QString whyNotWritten(int fd) {
  struct statvfs disk {};
  if (::fstatvfs(fd, &disk) == 0 && disk.f_bavail == 0) return mv::files::reasonFor(ENOSPC);
  return QStringLiteral("the file was not written whole");
}

// Why the PDF Qt wrote is not whole, or nothing when it is: written out to the disk, ending in its
// trailer, with the cross-reference table (or stream) where the trailer says. Qt does not report a
// write that failed at the end of the document (a full disk), and such a file is cut short or
// shifted. Read through the temporary file's own descriptor: its name may lead elsewhere by now.
QString whyNotWhole(int fd) {
  if (::fsync(fd) != 0) return mv::files::reasonFor(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return mv::files::reasonFor(errno);
  const off_t size = st.st_size;
  QByteArray tail(int(std::min<off_t>(size, 256)), '\0');
  bool whole = ::pread(fd, tail.data(), std::size_t(tail.size()), size - tail.size()) == tail.size();
  if (whole) {
    static const QRegularExpression trailer(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch match = trailer.match(QString::fromLatin1(tail));
    const qint64 table = match.hasMatch() ? match.captured(1).toLongLong() : -1;
    QByteArray head(32, '\0');
    const qint64 read =
        table >= 0 && table < size ? ::pread(fd, head.data(), std::size_t(head.size()), off_t(table)) : -1;
    static const QRegularExpression start(QStringLiteral("^(xref|\\d+\\s+\\d+\\s+obj)"));
    whole = read > 0 && start.match(QString::fromLatin1(head.left(int(read)))).hasMatch();
  }
  return whole ? QString() : whyNotWritten(fd);
}

}  // namespace

std::unique_ptr<QPrinterTarget> QPrinterTarget::forPrinter(const QPrinterInfo& printer) {
  auto device = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
  return std::unique_ptr<QPrinterTarget>(
      new QPrinterTarget(std::move(device), QString(), mv::files::Permissions::KeptOrPrivate));
}

std::unique_ptr<QPrinterTarget> QPrinterTarget::forPdf(const QString& fileName, mv::files::Permissions permissions) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  return std::unique_ptr<QPrinterTarget>(new QPrinterTarget(std::move(device), fileName, permissions));
}

QPrinterTarget::QPrinterTarget(QPrinter* printer) : printer_(printer) {}

QPrinterTarget::QPrinterTarget(std::unique_ptr<QPrinter> printer, QString pdfFile, mv::files::Permissions permissions)
    : owned_(std::move(printer)), printer_(owned_.get()), pdfFile_(std::move(pdfFile)), permissions_(permissions) {}

QPrinterTarget::~QPrinterTarget() {
  if (painting() || pdfTemp_) abort();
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

bool QPrinterTarget::fail(const QString& why) {
  failure_ = mv::files::accessError(pdfFile_, why).Description();
  return false;
}

bool QPrinterTarget::makeTemporary() {
  // The name is looked at before any page is drawn: only a free name or a plain file this user may
  // replace is printed to. The file is written beside it, so the rename that replaces it stays in
  // one file system.
  try {
    folder_ = std::make_unique<mv::files::Folder>(mv::files::Folder::holding(pdfFile_));
    const QString name = mv::files::Folder::nameOf(pdfFile_);
    folder_->checkWritable(name, true);
    pdfTemp_.emplace(folder_->temporary(name));
  } catch (const mv::MvError& e) {
    folder_.reset();
    failure_ = e.Description();
    return false;
  }
  return true;
}

void QPrinterTarget::dropTemporary() { pdfTemp_.reset(); }

bool QPrinterTarget::begin(const CPrinterParameter& settings) {
  failure_.clear();
  if (!owned_ && painting()) return false;
  applySettings(settings);
  if (!pdfFile_.isEmpty()) {
    dropTemporary();
    if (!makeTemporary()) return false;
    // Qt opens the file by a path: the descriptor's own, so the pages reach the file made here
    // even when its folder is swapped for a link meanwhile.
    printer_->setOutputFileName(pdfTemp_->descriptorPath());
  }
  if (!beginPainting(printer_, printer_->resolution(), printableTwips())) {
    dropTemporary();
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
  if (!printer_->newPage()) return pdfTemp_ ? fail(whyNotWritten(pdfTemp_->descriptor())) : false;
  setPageTwips(printableTwips());
  preparePage();
  return true;
}

bool QPrinterTarget::end() {
  const bool ended = endPainting() && printer_->printerState() != QPrinter::Error;
  if (pdfFile_.isEmpty()) return ended;
  const auto removeTemporary = qScopeGuard([this] { dropTemporary(); });
  if (!pdfTemp_) return false;
  if (!ended) return fail(whyNotWritten(pdfTemp_->descriptor()));
  if (const QString why = whyNotWhole(pdfTemp_->descriptor()); !why.isEmpty()) return fail(why);
  try {
    folder_->replaceWith(*pdfTemp_, mv::files::Folder::nameOf(pdfFile_), true, permissions_);
  } catch (const mv::MvError& e) {
    failure_ = e.Description();
    return false;
  }
  return true;
}

void QPrinterTarget::abort() {
  if (painting()) {
    printer_->abort();
    endPainting();
  }
  dropTemporary();
}
