#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// Draws a document on a printer: for the preview (`previewing`), or for real once the user has
// chosen a printer in the print dialog. False when the pages cannot be shown or printed (refused,
// cancelled or failed); a preview then closes.
using PaintPages = std::function<bool(QPrinter* printer, bool previewing)>;

// The print preview: Qt's preview dialog, whose tool bar holds Qt's page-setup dialog (the preview
// is drawn again with the new page) and Qt's print dialog (the document is drawn once more on the
// printer chosen there). One service serves the whole library; tests install one that opens the
// dialog without waiting on it and answers for the user.
class PrintPreviewService {
 public:
  virtual ~PrintPreviewService() = default;
  // Shows what `paint` draws on `printer` until the user prints or closes the preview; True when
  // the user printed. The printer keeps what the user chose.
  virtual bool preview(QPrinter& printer, const PaintPages& paint, QWidget* parent) = 0;

  // The installed service; Qt's modal preview when nobody installed one.
  static PrintPreviewService& current();
  // Installs a service (not owned) and returns the previous one; nullptr restores Qt's preview.
  static PrintPreviewService* install(PrintPreviewService* service);
};

// The preview dialog the service shows, wired to `paint`, not yet shown. Sized to show a whole
// page at a readable scale.
std::unique_ptr<QPrintPreviewDialog> makePrintPreviewDialog(QPrinter& printer, PaintPages paint, QWidget* parent);

// While it lives, the print jobs started go to a printer that a preview or print dialog set up,
// instead of the one their parameters name; parameters() holds the job's settings read from that
// printer (readPrinterSettings). For the preview the pages are drawn on the preview's printer under
// a device name of its own (previewName). For real printing the pages go to the chosen printer as
// it was set up there (also what the parameters cannot carry, such as two-sided printing), or to
// the PDF file chosen there, written like any other (privately, replaced only when complete), and
// only the pages of the chosen range are printed.
class ScopedDialogPrinter {
 public:
  ScopedDialogPrinter(QPrinter& printer, bool previewing);
  ~ScopedDialogPrinter();
  ScopedDialogPrinter(const ScopedDialogPrinter&) = delete;
  ScopedDialogPrinter& operator=(const ScopedDialogPrinter&) = delete;

  CPrinterParameter& parameters() { return parameters_; }

  static QString previewName();

 private:
  CPrinterParameter parameters_;
  PrintTargetFactory factory_;
  const PrintTargetFactory* previous_ = nullptr;
};
