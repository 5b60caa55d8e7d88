#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "kestavo/print/Report.h"

class QWidget;

namespace kestavo {

// Where a report goes: an installed printer by name, or a PDF file.
struct PrintDestination {
  QString printer;
  QString pdfFile;
};

// A report ready to print: its design, its rows and the title its preview and PDF carry.
struct ReportJob {
  QString title;
  ReportDesign design;
  QList<ReportRow> rows;
};

// Prints the application's reports: the preview first, where the user picks a printer or a PDF
// file, then the pages through the library's print targets, with progress that can be cancelled.
namespace ReportPrinting {

// The preview shown before printing; gives where to print, or nullopt when the user cancelled.
// Tests install their own; an empty function restores the preview window.
using Preview = std::function<std::optional<PrintDestination>(QWidget* parent, const ReportJob& job)>;
Preview installPreview(Preview preview);

// Told of every report printed or tried, with its layout on the target's pages; for tests.
using Observer = std::function<void(const ReportJob& job, const ReportLayout& layout, ReportOutcome outcome)>;
Observer installObserver(Observer observer);

// Shows the preview, then prints where the user chose. A printer that cannot be opened or a file
// that cannot be written is reported in a message box. Nullopt when the user cancelled the
// preview.
std::optional<ReportOutcome> print(QWidget* parent, const ReportJob& job);
// Prints without a preview.
ReportOutcome printTo(QWidget* parent, const ReportJob& job, const PrintDestination& destination);

}  // namespace ReportPrinting
}  // namespace kestavo
