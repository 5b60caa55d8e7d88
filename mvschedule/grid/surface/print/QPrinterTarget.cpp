#include "mvschedule/grid/surface/print/QPrinterTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "platform/ErrorBox.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString reasonFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("no such folder");
    case EACCES:
    case EPERM:
      return QStringLiteral("no permission to write in its folder");
    case EISDIR:
      return QStringLiteral("it is a folder");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("the disk is full");
    case EROFS:
      return QStringLiteral("the disk is read-only");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

// Why Qt could not write the file: most often the disk is full.
QString whyNotWritten(const QString& path) {
  struct statvfs disk {};
  if (::statvfs(native(path).constData(), &disk) == 0 && disk.f_bavail == 0) return reasonFor(ENOSPC);
  return QStringLiteral("the file was not written whole");
}

// Why the PDF Qt wrote is not whole, or nothing when it is: written out to the disk, ending in its
// trailer, with the cross-reference table (or stream) where the trailer says. Qt does not report a
// write that failed at the end of the document (a full disk), and such a file is cut short or
// shifted.
QString whyNotWhole(const QString& path) {
  const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return reasonFor(errno);
  const auto closing = qScopeGuard([fd] { ::close(fd); });
  if (::fsync(fd) != 0) return reasonFor(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return reasonFor(errno);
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
  return whole ? QString() : whyNotWritten(path);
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
  if (painting() || !pdfTemp_.isEmpty()) abort();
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
  failure_ = QStringLiteral("Path/File access error: %1 (%2)").arg(pdfFile_, why);
  return false;
}

bool QPrinterTarget::makeTemporary() {
  // A folder by that name cannot be replaced; anything else (a file, a link) is, by the rename.
  struct stat st {};
  if (::lstat(native(pdfFile_).constData(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(reasonFor(EISDIR));
  // Made beside the wanted file, so the rename that replaces it stays in one file system; private.
  const QFileInfo wanted(pdfFile_);
  QByteArray pattern = native(wanted.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(wanted.fileName())));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fail(reasonFor(errno));
  ::close(fd);
  pdfTemp_ = QFile::decodeName(pattern);
  return true;
}

void QPrinterTarget::dropTemporary() {
  if (pdfTemp_.isEmpty()) return;
  ::unlink(native(pdfTemp_).constData());
  pdfTemp_.clear();
}

bool QPrinterTarget::begin(const CPrinterParameter& settings) {
  failure_.clear();
  if (!owned_ && painting()) return false;
  applySettings(settings);
  if (!pdfFile_.isEmpty()) {
    dropTemporary();
    if (!makeTemporary()) return false;
    printer_->setOutputFileName(pdfTemp_);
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
  if (!printer_->newPage()) return pdfTemp_.isEmpty() ? false : fail(whyNotWritten(pdfTemp_));
  setPageTwips(printableTwips());
  preparePage();
  return true;
}

bool QPrinterTarget::end() {
  const bool ended = endPainting() && printer_->printerState() != QPrinter::Error;
  if (pdfFile_.isEmpty()) return ended;
  const auto removeTemporary = qScopeGuard([this] { dropTemporary(); });
  if (pdfTemp_.isEmpty()) return false;
  if (!ended) return fail(whyNotWritten(pdfTemp_));
  if (const QString why = whyNotWhole(pdfTemp_); !why.isEmpty()) return fail(why);
  // rename() replaces the old file, or a link standing in its place, in one step.
  if (std::rename(native(pdfTemp_).constData(), native(pdfFile_).constData()) != 0) return fail(reasonFor(errno));
  pdfTemp_.clear();
  return true;
}

void QPrinterTarget::abort() {
  if (painting()) {
    printer_->abort();
    endPainting();
  }
  dropTemporary();
}
