// GoPrint: the argument and range checks, the hand-off of views 8 and 9, and the grid print job
// around the frame renderer and the print engine.
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>
#include <optional>

#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/print/CPrint.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/GridFrameRenderer.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"
#include "mvschedule/grid/surface/print/Printers.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

// Slack for comparing times kept as fractions of a day, since most clock times, such as 8:20, have
// no exact binary value.
constexpr double kTolerance = Globals::kTolerance;

// A date or time argument: a date or time value, a text that reads as one, or a day count.
std::optional<double> readDate(const QVariant& value) {
  // A missing or null argument gives no value instead of some default date; each caller turns that
  // into its own error.
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return Globals::ToDate(value);
}

QString argumentText(const QVariant& value) {
  return value.isValid() ? mv::model::variantText(value) : QStringLiteral("(missing)");
}

// Only builds the error, because GoPrint throws it in most places but shows it in a box in one.
// The marker tells which check failed: room position 0 for the start room ends the text with
// ":5:Data: 0".
mv::MvError outOfRange(const char* text, const char* marker, const QString& data) {
  return mv::MvError(mv::MvError::kSubscriptOutOfRange,
                     QString::fromLatin1(text) + QStringLiteral("\r\n") + QString::fromLatin1(marker) + data);
}

// The time of day cut to whole minutes.
double minutesOnly(double time) { return std::floor(time * 1440 + 1e-6) / 1440; }

}  // namespace

// What the four range arguments mean depends on the view: the "date" pair holds rooms in the room
// views, and the "time" pair holds rooms in the views without a time axis. Failed range checks are
// thrown to the caller, while errors during the job itself go through reportErrors and give False.
bool Schedule::GoPrint(const QVariant& vStartDateRoom, const QVariant& vEndDateRoom, const QVariant& vStartTimeRoom,
                       const QVariant& vEndTimeRoom, CPrinterParameter* oPrinterParamters) {
  ScheduleContext& d = *d_;
  // A job is running (this is a host's print event): refused before anything touches it.
  if (d.state.printJob.Running || d.printing()) return false;
  if (!oPrinterParamters) throw mv::MvError::plain(QStringLiteral("PrinterParamters must be set!"));
  // Reset on every way out, exceptions included. It is declared before the scope guards below, so
  // it is destroyed after them, and a GoPrint called while cleanUp repaints is still refused.
  QScopedValueRollback running(d.state.printJob.Running, true);
  // What was typed in the edit box is part of what is printed.
  d.inPlaceEditor().SaveDisplayText();
  LoadPrinters(*d.printers);

  const qint32 mode = ViewMode();
  const bool savedAutoRedraw = AutoRedraw();
  // Hidden while the frames are painted; shown again as they were.
  const bool surfaceShown = d.picScreen && !d.picScreen->isHidden();
  // isHidden is the widget's own setting, unlike isVisible: a bar that is out of sight only
  // because its window is hidden still counts as shown here and is not left hidden afterwards.
  const bool hBarShown = d.hScroll && !d.hScroll->isHidden();
  const bool vBarShown = d.vScroll && !d.vScroll->isHidden();
  // Lives outside the job's lambda so that cleanUp can destroy it; it is still null when views 8
  // and 9 are handed off or a check fails.
  std::unique_ptr<CPrint> engine;
  bool cleanedUp = false;
  // Put back after every job that got past the checks, whatever ended it.
  const auto cleanUp = [&] {
    if (cleanedUp) return;
    cleanedUp = true;
    // cleanUp also runs from a scope guard's destructor, where an escaping exception would end the
    // program. A step that throws skips the ones after it.
    mv::ignoreErrors([&] {
      // The flags and hidden parts are reset before the refresh, so that the repaint works with
      // the screen's settings and not those of the printed frames.
      d.state.flags.IsPrinting = false;
      setAutoRedraw(savedAutoRedraw);
      d.state.layout.HideEventHeader = false;
      d.state.layout.HideLeftMargin = false;
      d.state.layout.HideHeader = false;
      d.cache.SetDirty();
      d.refresh();
      if (d.picScreen) d.picScreen->setVisible(surfaceShown);
      if (d.hScroll) d.hScroll->setVisible(hBarShown);
      if (d.vScroll) d.vScroll->setVisible(vBarShown);
      engine.reset();
    });
  };

  // Times of the views with a time axis, and of views 8 and 9.
  double startTime = 0;
  double endTime = 0;
  // In the other grid views these two arguments hold rooms, which the switch below resolves.
  if (mode <= vmcNormalDayRoomLeftTimeTop || mode == vmcMonth || mode == vmcList) {
    const std::optional<double> start = readDate(vStartTimeRoom);
    const std::optional<double> end = readDate(vEndTimeRoom);
    if (!start || !end) {
      // When neither time can be read, only the start is reported.
      const mv::MvError error =
          !start ? outOfRange("The vStartTimeRoom parameter is not in range!", ":1:Data: ", argumentText(vStartTimeRoom))
                 : outOfRange("The vEndTimeRoom parameter is not in range!", ":2:Data: ", argumentText(vEndTimeRoom));
      mv::showErrorBox(error.Number(), error.Description(), QStringLiteral("Schedule"), QStringLiteral("GoPrint"));
      // Called by hand, because no scope guard is in place yet on this path.
      cleanUp();
      return false;
    }
    startTime = Globals::GetTime(*start);
    endTime = Globals::GetTime(*end);
  }

  if (mode == vmcMonth || mode == vmcList) {
    const auto handOff = qScopeGuard(cleanUp);
    return mv::reportErrors("Schedule", "GoPrint", false, [&] {
      const std::optional<double> first = readDate(vStartDateRoom);
      const std::optional<double> last = readDate(vEndDateRoom);
      if (!first || !last) throw ResError(408);
      setAutoRedraw(true);
      // The month view gets the dates only: the times had to be readable above but are not passed
      // on. The list view gets both.
      if (mode == vmcMonth)
        return d.month ? d.month->GoPrint(Globals::GetDate(*first), Globals::GetDate(*last), *oPrinterParamters, nullptr,
                                          *d.printers)
                       : false;
      return d.dayPlanner ? d.dayPlanner->GoPrint(Globals::GetDate(*first), Globals::GetDate(*last), startTime, endTime,
                                                  *oPrinterParamters, nullptr, *d.printers)
                          : false;
    });
  }
  if (mode > vmcNormalDayTopRoomLeftNoTime) {
    cleanUp();
    return false;
  }

  // Range checks: raised to the caller, the control untouched.
  const qint32 rooms = d.rooms->Count();
  // The two plain day views print without rooms; every other view reaching this point needs at
  // least one.
  if (mode != vmcNormalDayTopTimeLeft && mode != vmcNormalDayLeftTimeTop && rooms == 0) throw ResError(416);
  GridGeometry& g = d.geometry();
  const double gridStart = g.startTime();
  // Times are fractions of a day, so 1.0 is midnight at its end; a grid reaching further does not
  // let later times through.
  const double gridEnd = std::min(g.endTime(), 1.0);
  // The tolerance widens each limit: with a grid ending at 0.75 (18:00), an end time that comes
  // out a rounding error above 0.75 still passes. Equal start and end times pass too.
  const auto checkTimes = [&](const char* startText, const char* startMarker, const char* endText,
                              const char* endMarker) {
    if (startTime < gridStart - kTolerance || startTime > gridEnd + kTolerance)
      throw outOfRange(startText, startMarker, argumentText(vStartTimeRoom));
    if (endTime < gridStart - kTolerance || endTime > gridEnd + kTolerance)
      throw outOfRange(endText, endMarker, argumentText(vEndTimeRoom));
    if (endTime < startTime - kTolerance) throw ResError(409);
  };
  // Doubles because one pair of variables serves all views: first and last hold room positions or
  // whole days, the other two hold times of day or room positions.
  double first = 0;
  double last = 0;
  double firstTimeOrRoom = 0;
  double lastTimeOrRoom = 0;
  switch (mode) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop: {
      // Room positions count from 1, so with three rooms 1 to 3 are accepted. The message shows
      // the resolved position, not the text the caller gave. The same room twice prints that one
      // room.
      const qint32 a = ResolveRoom(vStartDateRoom.toString());
      const qint32 b = ResolveRoom(vEndDateRoom.toString());
      if (a < 1 || a > rooms) throw outOfRange("The vStartDateRoom parameter is not in range!", ":5:Data: ", QString::number(a));
      if (b < 1 || b > rooms) throw outOfRange("The vEndDateRoom parameter is out of range!", ":6:Data: ", QString::number(b));
      if (a > b) throw ResError(406);
      checkTimes("The vStartTimeRoom parameter is not in range!", ":8:Data: ", "The vEndTimeRoom parameter is not in range!",
                 ":9:Data: ");
      first = a;
      last = b;
      break;
    }
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop: {
      const std::optional<double> a = readDate(vStartDateRoom);
      const std::optional<double> b = readDate(vEndDateRoom);
      if (!a || !b) throw ResError(408);
      first = Globals::GetDate(*a);
      last = Globals::GetDate(*b);
      // Both sides are reduced to dates first, so a time of day within MinDate or MaxDate cannot
      // shut out the first or last day.
      if (first < Globals::GetDate(MinDate()) || first > Globals::GetDate(MaxDate()))
        throw outOfRange("The vStartDateRoom parameter is out of range!", ":10:Data: ", argumentText(vStartDateRoom));
      if (last < Globals::GetDate(MinDate()) || last > Globals::GetDate(MaxDate()))
        throw outOfRange("The vEndDateRoom parameter is out of range!", ":11:Data: ", argumentText(vEndDateRoom));
      if (first > last) throw ResError(400);
      checkTimes("The vStartTimeRoom parameter is out of range!", ":13:Data: ",
                 "The vEndTimeRoom parameter is out of range!", ":14:Data: ");
      break;
    }
    // Views without a time axis: the date pair holds dates, and the time pair names the rooms to
    // print.
    default: {
      const std::optional<double> a = readDate(vStartDateRoom);
      const std::optional<double> b = readDate(vEndDateRoom);
      if (!a || !b) throw ResError(408);
      first = Globals::GetDate(*a);
      last = Globals::GetDate(*b);
      const qint32 ra = ResolveRoom(vStartTimeRoom.toString());
      const qint32 rb = ResolveRoom(vEndTimeRoom.toString());
      if (ra < 1 || ra > rooms)
        throw outOfRange("The vStartTimeRoom parameter is out of range!", ":17:Data: ",
                         QStringLiteral("%1:Room Count:%2").arg(ra).arg(rooms));
      if (rb < 1 || rb > rooms) throw outOfRange("The vEndTimeRoom parameter is out of range!", ":18:Data: ", QString::number(rb));
      if (ra > rb) throw ResError(406);
      firstTimeOrRoom = ra;
      lastTimeOrRoom = rb;
      break;
    }
  }
  if (mode <= vmcNormalDayRoomLeftTimeTop) {
    // The small addition in minutesOnly guards against rounding: 8:20 is minute 500, and a product
    // of 499.9999999 would otherwise be cut to 8:19. Seconds are dropped, so 8:20:45 also gives
    // 8:20.
    firstTimeOrRoom = minutesOnly(startTime);
    lastTimeOrRoom = minutesOnly(endTime);
  }

  // The printer must exist, unless the pages go to a file.
  if (oPrinterParamters->OutputFileName().isEmpty() && printerIndexOf(oPrinterParamters->PrinterDeviceName()) < 0)
    throw ResError(415);

  // Set up only after the last check: up to here nothing that cleanUp restores has been changed,
  // so the checks can throw without a repaint.
  const auto finish = qScopeGuard(cleanUp);
  return mv::reportErrors("Schedule", "GoPrint", false, [&] {
    engine = std::make_unique<CPrint>();
    engine->setDeviceName(oPrinterParamters->PrinterDeviceName());
    // cancel is a reference, so the host's answer gets back to the engine. With the events frozen
    // it keeps the value the engine passed in.
    connect(engine.get(), &CPrint::PrintProgess, this,
            [&d](qint32 percent, bool& cancel) { d.events.raise<&Schedule::PrintProgess>(percent, cancel); });
    connect(engine.get(), &CPrint::PrintPageDone, this, [&d](qint32 page, qint32 x, qint32 y, bool& cancel) {
      // Cleared first, so the job goes on when the host does not answer or the events are frozen.
      cancel = false;
      d.events.raise<&Schedule::PrintPageDone>(page, x, y, cancel);
    });
    connect(engine.get(), &CPrint::PrintCancel, this, [&d] { d.events.raise<&Schedule::PrintCancel>(); });

    setAutoRedraw(true);
    bool cancel = false;
    d.events.raise<&Schedule::PrintStart>(cancel);
    // The engine has not started, so the control raises PrintCancel itself. The widgets are not
    // hidden yet, and the guard puts AutoRedraw back.
    if (cancel) {
      d.events.raise<&Schedule::PrintCancel>();
      return false;
    }
    mv::BusyPointer busy;
    if (d.picScreen) d.picScreen->hide();
    if (d.hScroll) d.hScroll->hide();
    if (d.vScroll) d.vScroll->hide();
    d.state.flags.IsPrinting = true;
    const bool printed =
        GridFrameRenderer(d, *engine).Print(first, last, firstTimeOrRoom, lastTimeOrRoom, *oPrinterParamters);
    // Raised before cleanUp, so the host's handler runs with the surface still hidden and Running
    // still set; a GoPrint called from it returns False.
    if (printed) d.events.raise<&Schedule::PrintDone>();
    return printed;
  });
}
