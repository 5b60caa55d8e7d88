/*
 * Translates between a job's CPrinterParameter numbers and QPrinter's settings in both directions.
 * configurePrinter writes a job onto a printer and readPrinterSettings reads one back. The helpers
 * map values without an exact counterpart to a fallback or to the nearest class, so a round trip
 * can change a value.
 */
#include "mvschedule/grid/surface/print/PrinterSettings.h"

#include <QPageSize>
#include <QPrinter>
#include <array>
#include <utility>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "platform/ErrorBox.h"

namespace {

// Auto is left out because both lookups fall back to it: an unknown bin gives QPrinter::Auto, and
// an unlisted source gives sppbAuto.
constexpr std::array<std::pair<SchedulePrinterPaperBin, QPrinter::PaperSource>, 11> kSources{{
    {sppbUpper, QPrinter::Upper},
    {sppbLower, QPrinter::Lower},
    {sppbMiddle, QPrinter::Middle},
    {sppbManual, QPrinter::Manual},
    {sppbEnvelope, QPrinter::Envelope},
    {sppbEnvManual, QPrinter::EnvelopeManual},
    {sppbTractor, QPrinter::Tractor},
    {sppbSmallFmt, QPrinter::SmallFormat},
    {sppbLargeFmt, QPrinter::LargeFormat},
    {sppbLargeCapacity, QPrinter::LargeCapacity},
    {sppbCassette, QPrinter::Cassette},
}};

QPrinter::PaperSource paperSourceOf(qint32 bin) {
  for (const auto& [number, source] : kSources)
    if (number == bin) return source;
  return QPrinter::Auto;
}

SchedulePrinterPaperBin paperBinOf(QPrinter::PaperSource source) {
  for (const auto& [number, known] : kSources)
    if (known == source) return number;
  return sppbAuto;
}

// Dots per inch for a print-quality code, and back.
int resolutionOf(qint32 quality) {
  switch (quality) {
    case spqDraft: return 150;
    case spqLow: return 300;
    case spqMedium: return 600;
    // Covers spqHigh and any number not listed above.
    default: return 1200;
  }
}

// Resolutions between the steps go to the next higher class: 203 dpi reads as spqLow, which
// resolutionOf turns into 300, and 720 dpi reads as spqHigh.
SchedulePrinterQualityConstants qualityOf(int dpi) {
  if (dpi <= 150) return spqDraft;
  if (dpi <= 300) return spqLow;
  if (dpi <= 600) return spqMedium;
  return spqHigh;
}

}  // namespace

// Each setting has its own ignoreErrors call, so one that fails does not keep the later ones from
// being tried.
void configurePrinter(QPrinter& printer, const CPrinterParameter& settings) {
  mv::ignoreErrors([&] { printer.setCopyCount(settings.Copies()); });
  mv::ignoreErrors([&] {
    printer.setPageOrientation(settings.Orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  });
  mv::ignoreErrors([&] { printer.setPaperSource(paperSourceOf(settings.PaperBin())); });
  mv::ignoreErrors([&] {
    // A printer that lists its resolutions keeps the one it has.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.supportedResolutions().isEmpty())
      printer.setResolution(resolutionOf(settings.PrintQuality()));
  });
  mv::ignoreErrors([&] {
    // Qt answers Custom for a number it has no page size for, and the printer's page is then left
    // alone.
    const QPageSize::PageSizeId id = QPageSize::id(int(settings.PaperSize()));
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  });
}

void readPrinterSettings(const QPrinter& printer, CPrinterParameter& settings) {
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  // One of the two names is blanked on purpose: a left-over file name would send a printer's job
  // to a file, since the production factory tests the file name first.
  settings.setPrinterDeviceName(toFile ? QString() : printer.printerName());
  settings.setOutputFileName(toFile ? printer.outputFileName() : QString());
  settings.setCopies(printer.copyCount());
  settings.setOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
  settings.setPaperBin(paperBinOf(printer.paperSource()));
  settings.setPrintQuality(qualityOf(printer.resolution()));
  const int windowsId = printer.pageLayout().pageSize().windowsId();
  // The setter turns a number it does not know into Letter; a size without one is the user's own.
  CPrinterParameter probe;
  // The fresh object tests whether the number survives the setter. A4 goes in as 9 and comes back
  // as 9, so it is kept; an unknown number comes back as Letter's 1, does not match, and becomes
  // sppcUser.
  probe.setPaperSize(static_cast<SchedulePrinterPagesizeConstants>(windowsId));
  settings.setPaperSize(windowsId > 0 && probe.PaperSize() == windowsId ? probe.PaperSize() : sppcUser);
}
