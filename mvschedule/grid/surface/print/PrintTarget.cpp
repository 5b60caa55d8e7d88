/*
 * Chooses the factory that makes print targets and looks up printers by name. An installed factory
 * takes precedence, and without one the production factory asks the system for its printers. The
 * pointer is plain shared state, so whoever installs a factory keeps it alive until it is
 * replaced.
 */
#include "mvschedule/grid/surface/print/PrintTarget.h"

#include <QPrinterInfo>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"

namespace {

const PrintTargetFactory& productionFactory() {
  static const PrintTargetFactory factory{
      [] { return QPrinterInfo::availablePrinterNames(); },
      [](const CPrinterParameter& settings) -> std::unique_ptr<PrintTarget> {
        // An output file wins over the device name, which is then not looked at.
        if (!settings.OutputFileName().isEmpty())
          return QPrinterTarget::forPdf(settings.OutputFileName(), settings.OutputFilePermissions());
        // The system's own spelling of the name is used to open the printer, as the job's may
        // differ in case.
        for (const QString& name : QPrinterInfo::availablePrinterNames()) {
          if (name.compare(settings.PrinterDeviceName(), Qt::CaseInsensitive) == 0)
            return QPrinterTarget::forPrinter(QPrinterInfo::printerInfo(name));
        }
        return nullptr;
      }};
  return factory;
}

const PrintTargetFactory* installed = nullptr;

}  // namespace

const PrintTargetFactory& PrintTargetFactory::current() { return installed ? *installed : productionFactory(); }

// The result may be null; passing it back to install restores the production factory.
const PrintTargetFactory* PrintTargetFactory::install(const PrintTargetFactory* factory) {
  const PrintTargetFactory* previous = installed;
  installed = factory;
  return previous;
}

qint32 printerIndexOf(const QString& deviceName) {
  const QStringList names = PrintTargetFactory::current().printerNames();
  for (qint32 i = 0; i < names.size(); ++i) {
    if (names[i].compare(deviceName, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}
