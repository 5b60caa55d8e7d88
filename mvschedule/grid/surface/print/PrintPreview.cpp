/*
 * Shows a job in Qt's preview dialog and routes print jobs to the printer that dialog supplies.
 * The dialog asks for pages through paintRequested, both to preview and to print, and the handler
 * passes the request to the paint callback. ScopedDialogPrinter redirects jobs by installing its
 * own PrintTargetFactory for its lifetime and putting the previous one back afterwards.
 */
#include "mvschedule/grid/surface/print/PrintPreview.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "mvschedule/grid/surface/print/PageRangeTarget.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"

namespace {

class QtPrintPreview : public PrintPreviewService {
 public:
  bool preview(QPrinter& printer, const PaintPages& paint, QWidget* parent) override {
    const std::unique_ptr<QPrintPreviewDialog> dialog = makePrintPreviewDialog(printer, paint, parent);
    return dialog->exec() == QDialog::Accepted;
  }
};

// Not owned; null selects the built-in Qt service in current().
PrintPreviewService* installed = nullptr;

}  // namespace

PrintPreviewService& PrintPreviewService::current() {
  static QtPrintPreview qt;
  return installed ? *installed : qt;
}

PrintPreviewService* PrintPreviewService::install(PrintPreviewService* service) {
  PrintPreviewService* previous = installed;
  installed = service;
  return previous;
}

std::unique_ptr<QPrintPreviewDialog> makePrintPreviewDialog(QPrinter& printer, PaintPages paint, QWidget* parent) {
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
  dialog->setObjectName(QStringLiteral("PrintPreview"));
  QPrintPreviewDialog* self = dialog.get();
  // The callback is moved into the connection, so it lives as long as the dialog and does not
  // depend on the caller's copy.
  QObject::connect(self, &QPrintPreviewDialog::paintRequested, self, [self, paint = std::move(paint)](QPrinter* on) {
    // The preview records the pages as pictures; the print dialog's printer has a real engine.
    const bool previewing = on->paintEngine() && on->paintEngine()->type() == QPaintEngine::Picture;
    // The rejection is queued so that the dialog closes after this signal handler has returned,
    // not in the middle of its own paint request. A failed real print leaves the dialog open.
    if (!paint(on, previewing) && previewing) QMetaObject::invokeMethod(self, &QDialog::reject, Qt::QueuedConnection);
  });
  // A page in full at a readable size: three quarters of the screen's height, a page wide and more,
  // and never narrower than the tool bar.
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  // With 1080 available rows the height is 810 and the width at least 675. The final std::min
  // calls keep the minimum of 560 and the tool bar's width from exceeding a small screen.
  const int height = std::max(560, room.height() * 3 / 4);
  const int width = std::max(height * 5 / 6, dialog->sizeHint().width());
  dialog->resize(std::min(room.width(), width), std::min(room.height(), height));
  return dialog;
}

QString ScopedDialogPrinter::previewName() { return QStringLiteral("Print Preview"); }

// The lambdas hold references to the printer and to the factory found here, so both must outlive
// this object, and nested instances must end in reverse order.
ScopedDialogPrinter::ScopedDialogPrinter(QPrinter& printer, bool previewing) {
  readPrinterSettings(printer, parameters_);
  const PrintTargetFactory& previous = PrintTargetFactory::current();
  QPrinter* device = &printer;
  if (previewing) {
    parameters_.setPrinterDeviceName(previewName());
    parameters_.setOutputFileName(QString());
    // The preview's name joins the list so that a lookup by name, such as printerIndexOf, finds
    // the device the parameters now carry.
    factory_.printerNames = [&previous] {
      QStringList names = previous.printerNames();
      if (!names.contains(previewName(), Qt::CaseInsensitive)) names.push_back(previewName());
      return names;
    };
    factory_.make = [device](const CPrinterParameter&) -> std::unique_ptr<PrintTarget> {
      return std::make_unique<QPrinterTarget>(device);
    };
  } else {
    factory_.printerNames = [&previous] { return previous.printerNames(); };
    // The file case calls the previous factory's make; going through PrintTargetFactory::current()
    // would come back to this lambda.
    factory_.make = [device, &previous](const CPrinterParameter& settings) -> std::unique_ptr<PrintTarget> {
      // A PDF file goes the way of every file the library writes; a printer prints as set up.
      std::unique_ptr<PrintTarget> target = settings.OutputFileName().isEmpty() &&
                                                    device->outputFormat() == QPrinter::NativeFormat
                                                ? std::make_unique<QPrinterTarget>(device)
                                                : previous.make(settings);
      // A missing last page means a single page: from 3 with to 0 prints page 3 alone.
      if (target && device->printRange() == QPrinter::PageRange && device->fromPage() > 0)
        target = std::make_unique<PageRangeTarget>(std::move(target), device->fromPage(),
                                                   device->toPage() > 0 ? device->toPage() : device->fromPage());
      return target;
    };
  }
  previous_ = PrintTargetFactory::install(&factory_);
}

ScopedDialogPrinter::~ScopedDialogPrinter() { PrintTargetFactory::install(previous_); }
