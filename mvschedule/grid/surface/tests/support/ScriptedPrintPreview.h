#pragma once

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <functional>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/grid/surface/print/PrintPreview.h"

// A print preview that a test answers for the user: Qt's preview dialog opened without waiting on
// it (so it draws its pages as for a user), then the page setup and the print dialog's choice made
// on the printer the way Qt's own dialogs make them, and the document printed as Qt's Print
// button prints it. Installed while it lives.
class ScriptedPrintPreview : public PrintPreviewService {
 public:
  ScriptedPrintPreview() : previous_(PrintPreviewService::install(this)) {}
  ~ScriptedPrintPreview() override { PrintPreviewService::install(previous_); }
  ScriptedPrintPreview(const ScriptedPrintPreview&) = delete;
  ScriptedPrintPreview& operator=(const ScriptedPrintPreview&) = delete;

  // The user's page setup in the preview before printing or closing; none leaves the page as it is.
  std::function<void(QPrinter&)> pageSetup;
  // The user's choice in the print dialog; none closes the preview without printing.
  std::function<void(QPrinter&)> print;
  // Pictures of the preview, light and dark, under this name when MV_SNAPSHOTS is set.
  QString pictureName;

  // What the last preview showed.
  int shown = 0;
  int pages = -1;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QPageSize pageSize;
  // The preview closed itself because its pages could not be drawn.
  bool closedItself = false;

  bool preview(QPrinter& printer, const PaintPages& paint, QWidget* parent) override {
    ++shown;
    closedItself = false;
    const std::unique_ptr<QPrintPreviewDialog> dialog = makePrintPreviewDialog(printer, paint, parent);
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    dialog->open();
    if (!drawn(*dialog)) return false;
    if (pageSetup) {
      pageSetup(printer);
      view->updatePreview();
      if (!drawn(*dialog)) return false;
    }
    pages = view->pageCount();
    orientation = view->orientation();
    pageSize = printer.pageLayout().pageSize();
    if (!pictureName.isEmpty()) dialogtest::writePictures(*dialog, pictureName);
    if (!print) {
      dialog->reject();
      return false;
    }
    print(printer);
    emit dialog->paintRequested(&printer);
    dialog->accept();
    return true;
  }

 private:
  bool drawn(QDialog& dialog) {
    QCoreApplication::processEvents();
    closedItself = !dialog.isVisible();
    return !closedItself;
  }

  PrintPreviewService* previous_;
};
