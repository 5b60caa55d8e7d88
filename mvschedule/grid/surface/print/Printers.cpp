/*
 * Fills a printer list and builds a job's parameter object from plain numbers, with errors
 * reported under the "Schedule" module. Printer names come from the factory in force, so an
 * installed one decides what is listed.
 */
#include "mvschedule/grid/surface/print/Printers.h"

#include "mvschedule/grid/surface/print/PrintTarget.h"

#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "Schedule";
}

void LoadPrinters(CPrinterCol& printers) {
  mv::reportErrors(kModule, "LoadPrinters", [&] {
    // Clearing first keeps a repeated load from adding the names twice.
    printers.Clear();
    for (const QString& name : PrintTargetFactory::current().printerNames()) printers.Add(name);
  });
}

std::unique_ptr<CPrinterParameter> MakePrinterParameter(const QString& sPrinterDeviceName, qint32 lCopies,
                                                        qint32 lOrientation, qint32 lPaperBin, qint32 lPaperSize,
                                                        qint32 lPrintQuality) {
  // The empty pointer is the result handed over for the failure case, so callers must check for
  // null.
  return mv::reportErrors(kModule, "GetPrinterParameter", std::unique_ptr<CPrinterParameter>(), [&] {
    auto parameter = std::make_unique<CPrinterParameter>();
    parameter->setCopies(lCopies);
    parameter->setOrientation(lOrientation);
    // The casts check nothing; what happens to an unknown number is up to the setters.
    parameter->setPaperBin(static_cast<SchedulePrinterPaperBin>(lPaperBin));
    parameter->setPaperSize(static_cast<SchedulePrinterPagesizeConstants>(lPaperSize));
    parameter->setPrinterDeviceName(sPrinterDeviceName);
    parameter->setPrintQuality(static_cast<SchedulePrinterQualityConstants>(lPrintQuality));
    return parameter;
  });
}
