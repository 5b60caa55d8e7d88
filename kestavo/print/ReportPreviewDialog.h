#pragma once

#include <QDialog>
#include <memory>

#include "kestavo/print/ReportPrinting.h"

class QComboBox;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace kestavo {

// The report as it will print, page by page, and where to print it: one of the installed printers
// or a PDF file, which is always offered.
class ReportPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReportPreviewDialog(const ReportJob& job, QWidget* parent = nullptr);
  ~ReportPreviewDialog() override;

  // The chosen printer or PDF file, once the dialog was accepted.
  PrintDestination destination() const { return destination_; }
  QComboBox* cmbdestination() const { return destinations_; }
  QPrintPreviewWidget* preview() const { return preview_; }
  // The text of the destination that is a PDF file.
  static QString pdfChoice();

 private:
  void paint(QPrinter* printer);
  void printClicked();

  ReportJob job_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* preview_ = nullptr;
  QComboBox* destinations_ = nullptr;
  QPushButton* print_ = nullptr;
  PrintDestination destination_;
};

}  // namespace kestavo
