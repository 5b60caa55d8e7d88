#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "mvschedule/grid/surface/print/PainterPrintTarget.h"
#include "platform/ReplaceFile.h"

class QPrinter;
class QPrinterInfo;

// Pages printed through a QPrinter: an installed printer, a PDF file, or a printer someone else
// owns (a print preview's). A PDF is written to a private temporary file beside the wanted one,
// through its descriptor, and renamed over it only when the document ends well and was written
// whole, so an abort or a failure leaves the old file as it was and no half-written one. A new PDF
// is its owner's only (0600); one that replaces a file gets that file's rights as `permissions`
// say (KeptOrPrivate, or Confidential for a program's private printouts). A file that cannot be
// written (no folder, a name that is no plain file or belongs to someone this user may not replace)
// is refused by begin, before any page is drawn; failure() then names it and says why.
class QPrinterTarget : public PainterPrintTarget {
 public:
  static std::unique_ptr<QPrinterTarget> forPrinter(const QPrinterInfo& printer);
  static std::unique_ptr<QPrinterTarget> forPdf(
      const QString& fileName, mv::files::Permissions permissions = mv::files::Permissions::KeptOrPrivate);
  // Prints on a printer the caller owns and keeps.
  explicit QPrinterTarget(QPrinter* printer);
  ~QPrinterTarget() override;

  bool begin(const CPrinterParameter& settings) override;
  QSize printableSize(const CPrinterParameter& settings) override;
  void setOrientation(qint32 orientation) override;
  bool newPage() override;
  bool end() override;
  void abort() override;
  QString failure() const override { return failure_; }

 private:
  QPrinterTarget(std::unique_ptr<QPrinter> printer, QString pdfFile, mv::files::Permissions permissions);
  void applySettings(const CPrinterParameter& settings);
  QSize printableTwips() const;
  // Makes the temporary file beside the PDF; false (with the failure) when the PDF cannot be written.
  bool makeTemporary();
  void dropTemporary();
  bool fail(const QString& why);

  std::unique_ptr<QPrinter> owned_;
  QPrinter* printer_;
  QString pdfFile_;
  mv::files::Permissions permissions_ = mv::files::Permissions::KeptOrPrivate;
  std::unique_ptr<mv::files::Folder> folder_;  // the PDF's folder while a document is open
  std::optional<mv::files::Temporary> pdfTemp_;  // the PDF being written while a document is open
  QString failure_;
  qint32 pendingOrientation_ = 0;
};
