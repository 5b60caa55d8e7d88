/*
 * Shows a report page by page and lets the user choose where it goes; nothing is printed from
 * here. The preview widget asks for its pages through paintRequested, and paint answers with
 * printReport, the same function the real print uses. The destination box holds the printer names
 * with the PDF entry last, and printClicked tells the two kinds apart by that position. The caller
 * runs the dialog and reads destination() once it was accepted.
 */
#include "kestavo/print/ReportPreviewDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"
#include "platform/EnterKey.h"

namespace kestavo {

QString ReportPreviewDialog::pdfChoice() { return QStringLiteral("PDF File"); }

ReportPreviewDialog::ReportPreviewDialog(const ReportJob& job, QWidget* parent)
    : QDialog(parent), job_(job), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QStringLiteral("Print Preview - %1").arg(job.title));
  // The preview draws on a PDF printer: the same pages as on paper, without asking a printer.
  printer_->setOutputFormat(QPrinter::PdfFormat);

  // The widget only borrows the printer; printer_ keeps ownership.
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
  preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::paint);
  // The desktop's zoom keys; the mouse wheel scrolls through the pages.
  const auto addZoom = [this](QKeySequence::StandardKey key, qreal factor) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    // Setting a factor also ends the fit-in-view mode, so the page keeps its zoom when the dialog
    // is resized.
    connect(action, &QAction::triggered, preview_, [this, factor] { preview_->setZoomFactor(preview_->zoomFactor() * factor); });
    // The shortcut works only once its action belongs to a widget.
    addAction(action);
  };
  // The factors undo each other (1.25 * 0.8 = 1), so one step in and one step out give the old
  // size.
  addZoom(QKeySequence::ZoomIn, 1.25);
  addZoom(QKeySequence::ZoomOut, 0.8);

  destinations_ = new QComboBox(this);
  destinations_->setObjectName(QStringLiteral("cmbdestination"));
  const QStringList printers = PrintTargetFactory::current().printerNames();
  destinations_->addItems(printers);
  destinations_->addItem(pdfChoice());
  // The index is -1 when the default printer is not in the list; the last entry, the PDF file, is
  // then preselected.
  const int standard = printers.indexOf(QPrinterInfo::defaultPrinterName());
  destinations_->setCurrentIndex(standard >= 0 ? standard : destinations_->count() - 1);
  auto* label = new QLabel(QStringLiteral("Print &to:"), this);
  label->setBuddy(destinations_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  print_ = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
  print_->setObjectName(QStringLiteral("btnprint"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btncancel"));
  // Goes to printClicked rather than straight to accept, so that giving up the file name can leave
  // the preview open.
  connect(buttons, &QDialogButtonBox::accepted, this, &ReportPreviewDialog::printClicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(destinations_, 1);
  row->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview_, 1);
  layout->addLayout(row);
  resize(720, 860);
  // Enter while choosing where to print must not print yet.
  mv::setEnterButton(this);
  destinations_->setFocus();
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the whole
// type to delete it.
ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::paint(QPrinter* printer) {
  QPrinterTarget target(printer);
  CPrinterParameter settings;
  printReport(job_.design, job_.rows, target, settings);
}

void ReportPreviewDialog::printClicked() {
  PrintDestination chosen;
  // With two printers the count is 3 and index 2 is the PDF entry. Comparing positions keeps a
  // printer that happens to bear the same text a printer.
  if (destinations_->currentIndex() == destinations_->count() - 1) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    chosen.pdfFile = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                                  folder + u'/' + job_.title + QStringLiteral(".pdf"),
                                                  QStringLiteral("PDF Files (*.pdf)"));
    // An empty name means the file dialog was cancelled: the preview stays open and destination_
    // unchanged.
    if (chosen.pdfFile.isEmpty()) return;
  } else {
    chosen.printer = destinations_->currentText();
  }
  destination_ = chosen;
  accept();
}

}  // namespace kestavo
