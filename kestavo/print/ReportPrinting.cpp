/*
 * Takes a report from its preview to a printer or a PDF file. print gets the destination from the
 * installed preview or, without one, from the dialog, and passes it to printTo, which paints the
 * pages under a progress window, tells the observer and shows a box when printing failed. The
 * preview and the observer are kept for the whole process; installing one returns the one before,
 * so a caller can put it back.
 */
#include "kestavo/print/ReportPrinting.h"

#include <QProgressDialog>
#include <utility>

#include "kestavo/print/ReportPreviewDialog.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/windows/BusyCursor.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"

namespace kestavo::ReportPrinting {

namespace {

// Made on first use and empty until something is installed; empty selects the preview window.
Preview& installedPreview() {
  static Preview preview;
  return preview;
}

Observer& installedObserver() {
  static Observer observer;
  return observer;
}

std::optional<PrintDestination> previewWindow(QWidget* parent, const ReportJob& job) {
  ReportPreviewDialog dialog(job, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.destination();
}

}  // namespace

Preview installPreview(Preview preview) { return std::exchange(installedPreview(), std::move(preview)); }

Observer installObserver(Observer observer) { return std::exchange(installedObserver(), std::move(observer)); }

std::optional<ReportOutcome> print(QWidget* parent, const ReportJob& job) {
  const Preview& preview = installedPreview();
  const std::optional<PrintDestination> destination = preview ? preview(parent, job) : previewWindow(parent, job);
  // A cancelled preview ends here, so the observer is not told. This differs from
  // ReportOutcome::Cancelled, which means the print itself was stopped.
  if (!destination) return std::nullopt;
  return printTo(parent, job, *destination);
}

ReportOutcome printTo(QWidget* parent, const ReportJob& job, const PrintDestination& destination) {
  CPrinterParameter settings;
  settings.setPrinterDeviceName(destination.printer);
  settings.setOutputFileName(destination.pdfFile);
  // The printouts hold customers' names and addresses: Kestavo's own files, never others'.
  settings.setOutputFilePermissions(mv::files::Permissions::Confidential);
  const QString where = destination.pdfFile.isEmpty() ? destination.printer : destination.pdfFile;

  ReportLayout layout;
  // Stays Failed when no target could be made; the observer then gets an empty layout with 0
  // pages.
  ReportOutcome outcome = ReportOutcome::Failed;
  std::unique_ptr<PrintTarget> target = PrintTargetFactory::current().make(settings);
  if (target) {
    // The cursor and the progress window last until the end of this block, so both are gone before
    // the observer runs or a message box opens.
    const BusyCursor busy;
    // A long report shows how far it got and can be stopped; a short one is done before the
    // window would appear.
    QProgressDialog progress(QStringLiteral("Printing %1...").arg(job.title), QStringLiteral("Cancel"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(AppTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // With these left on, the window would reset and hide itself as soon as the value reached the
    // maximum.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    outcome = printReport(job.design, job.rows, *target, settings,
                          [&](int done, int count) {
                            // Replaces the starting maximum of 1 with the real page count, before
                            // the value is set against it.
                            progress.setMaximum(count);
                            // For a window-modal progress dialog setValue also handles pending
                            // events. That is how a click on Cancel gets through, so it must come
                            // before wasCanceled.
                            progress.setValue(done);
                            return !progress.wasCanceled();
                          },
                          &layout);
  }
  // Told of every outcome, and before the message box, which waits for the user.
  if (const Observer& observer = installedObserver()) observer(job, layout, outcome);
  if (outcome == ReportOutcome::Failed) {
    // The target says why, as the schedule control's own box does: the file and the reason.
    const QString why = target ? target->failure() : QString();
    // Both values are filled in by one call, so a "%2" inside the title is left as it is; the
    // reason is appended afterwards for the same effect.
    AppMsgBox(QStringLiteral("%1 could not be printed to %2.").arg(job.title, where) +
                  (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
              mv::pbOKOnly | mv::piExclamation);
  }
  return outcome;
}

}  // namespace kestavo::ReportPrinting
