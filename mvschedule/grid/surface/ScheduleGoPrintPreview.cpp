// GoPrintPreview: GoPrint's jobs drawn in a print preview, and printed from there on what the user
// chose in Qt's page-setup and print dialogs.
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <exception>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintPreview.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "mvschedule/grid/surface/print/Printers.h"
#include "platform/ErrorBox.h"

namespace {

// The installed printer of that name (without regard to case), or a null one.
QPrinterInfo installedPrinter(const QString& name) {
  if (name.isEmpty()) return {};
  for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters())
    if (printer.printerName().compare(name, Qt::CaseInsensitive) == 0) return printer;
  return {};
}

// The printer the preview starts on: the one the settings name, their PDF file, or else the
// system's default printer; PDF output when the system has none.
void setUpPrinter(QPrinter& printer, const CPrinterParameter* settings) {
  const bool toFile = settings && !settings->OutputFileName().isEmpty();
  QPrinterInfo chosen = settings && !toFile ? installedPrinter(settings->PrinterDeviceName()) : QPrinterInfo();
  if (chosen.isNull() && !toFile) chosen = QPrinterInfo::defaultPrinter();
  if (!chosen.isNull()) {
    printer.setPrinterName(chosen.printerName());
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (settings) printer.setOutputFileName(settings->OutputFileName());
  }
  printer.setDocName(QStringLiteral("Schedule"));
  if (settings) configurePrinter(printer, *settings);
}

}  // namespace

bool Schedule::GoPrintPreview(const QVariant& vStartDateRoom, const QVariant& vEndDateRoom,
                              const QVariant& vStartTimeRoom, const QVariant& vEndTimeRoom,
                              CPrinterParameter* oPrinterParamters) {
  ScheduleContext& d = *d_;
  if (d.state.printJob.Running || d.state.printJob.PreviewOpen || d.printing()) return false;
  QScopedValueRollback open(d.state.printJob.PreviewOpen, true);

  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, oPrinterParamters);

  std::exception_ptr refused;
  bool printed = false;
  const PaintPages paint = [&](QPrinter* on, bool previewing) {
    try {
      ScopedDialogPrinter dialogPrinter(*on, previewing);
      const bool done =
          GoPrint(vStartDateRoom, vEndDateRoom, vStartTimeRoom, vEndTimeRoom, &dialogPrinter.parameters());
      if (!previewing) printed = done;
      return done;
    } catch (...) {
      // Raised to the host once the preview is closed, not through Qt's signal.
      if (!refused) refused = std::current_exception();
      return false;
    }
  };
  const bool accepted = PrintPreviewService::current().preview(printer, paint, this);
  // The preview's jobs listed the preview's printer among the installed ones.
  LoadPrinters(*d.printers);
  if (refused) std::rethrow_exception(refused);
  return accepted && printed;
}
