// Month printing: each month of the range drawn on the surface at the page's size and handed to the
// print engine as one frame, so that every month fills one page.
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <cmath>
#include <memory>

#include "mvschedule/grid/surface/print/CPrint.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/month/MonthSettings.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace ms = monthsettings;

namespace {

// The 1st of the date's month; invalid for a value that is no date.
QDate monthOf(double date) {
  if (!std::isfinite(date)) return {};
  const QDate d = mv::OleDate::toDate(std::floor(date));
  return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

int monthsFrom(const QDate& a, const QDate& b) { return (b.year() - a.year()) * 12 + b.month() - a.month(); }

}  // namespace

bool ScheduleMonth::GoPrint(double dtStartDate, double dtEndDate, CPrinterParameter& oPrinterParameters,
                            CPrint* engine, CPrinterCol& printers) {
  Q_UNUSED(printers);
  const QDate first = monthOf(dtStartDate);
  const QDate last = monthOf(dtEndDate);
  if (!first.isValid() || !last.isValid()) throw ResError(408);
  // Whole months are compared: a range that starts after the 1st still prints its first month.
  const QDate minMonth = monthOf(minDate_);
  const QDate maxMonth = monthOf(maxDate_);
  const auto inRange = [&](const QDate& month) { return month >= minMonth && month <= maxMonth; };
  if (!inRange(first) || !inRange(last)) throw mv::model::subscriptOutOfRange();
  if (first > last) throw ResError(400);
  if (printing_) return false;

  std::unique_ptr<CPrint> ownEngine;
  if (!engine) {
    ownEngine = std::make_unique<CPrint>();
    engine = ownEngine.get();
  }
  engine->setDeviceName(oPrinterParameters.PrinterDeviceName());
  const bool toFile = !oPrinterParameters.OutputFileName().isEmpty();
  if (!toFile && engine->GetPrinterIndex() < 0) throw ResError(415);
  // The pages are sized on the device they are printed on.
  std::unique_ptr<PrintTarget> target = PrintTargetFactory::current().make(oPrinterParameters);
  if (!target) throw ResError(415);

  printing_ = true;
  editTimer_->stop();
  const int shownPosition = position_;
  const bool hadSelection = selected_ != nullptr;
  const bool surfaceShown = !surface_->isHidden();
  const auto restore = qScopeGuard([&] {
    mv::ignoreErrors([&] {
      setMonthPosition(shownPosition);
      printing_ = false;
      selected_.reset();
      if (hadSelection) emit events_->SelectedItemChange(nullptr);
      dirtyCache_.SetDirty();
      relayout();
      // Without a redraw the hit tests still follow the screen.
      if (!s_->flag(ms::AutoRedraw) || !items_) layout_ = std::make_unique<MonthLayout>(layoutInput(surface_->size()));
      surface_->setVisible(surfaceShown);
    });
  });

  return mv::reportErrors("ScheduleMonth", "GoPrint", false, [&] {
    // The printer's page in pixels; landscape turns it.
    QSize pageTwips = target->printableSize(oPrinterParameters);
    if (oPrinterParameters.Orientation() != 1) pageTwips.transpose();
    const QSize page(pageTwips.width() / mv::kTwipsPerPixel, pageTwips.height() / mv::kTwipsPerPixel);
    if (page.isEmpty()) throw mv::MvError::plain(QStringLiteral("The printer has no printable area."));
    surface_->setGeometry(QRect(QPoint(0, 0), page));

    bool cancel = false;
    emit PrintStart(cancel);
    if (cancel) {
      emit PrintCancel();
      return false;
    }
    mv::BusyPointer busy;
    surface_->hide();

    const int pages = monthsFrom(first, last) + 1;
    const int firstPosition = monthsFrom(minMonth, first);
    engine->Rows().Clear();
    engine->Columns().Clear();
    // Each row is the whole printable height, so the pages do not drift by the pixels' rounding.
    for (int k = 0; k < pages; ++k) engine->Rows().Add(pageTwips.height(), 0);
    engine->Columns().Add(pageTwips.width(), 0);
    engine->Refresh();

    // Each month is drawn when its page is printed, so a long range holds one page's picture.
    const qreal dpr = surface_->devicePixelRatioF();
    qint32 lastPercent = 0;
    engine->setFramePainter([&](const CPrintFrameEl& frame) {
      const int k = frame.Row() - 1;
      setMonthPosition(firstPosition + k);
      const QImage drawn = picture(dpr);
      engine->setCanvasSize(page, dpr);
      {
        QPainter painter(&engine->Canvas());
        painter.drawImage(QPoint(0, 0), drawn);
      }
      const qint32 percent = k * 100 / pages;
      if (percent > lastPercent) {
        emit PrintProgess(percent, cancel);
        if (cancel) {
          emit PrintCancel();
          return false;
        }
        lastPercent = percent;
      }
      return true;
    });
    const bool printed = engine->GoPrint(oPrinterParameters, target.get());
    if (printed) emit PrintDone();
    return printed;
  });
}
