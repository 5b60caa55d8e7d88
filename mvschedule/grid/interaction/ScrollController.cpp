/*
 * Keeps the grid's two scroll bars fitted to the view and turns bar changes, wheel turns and show
 * calls into repaints and host events. Bar values count cells, not pixels: columns, rows or time
 * slots from the start of the grid. The wheel and the show operations only set a bar's value; Qt's
 * valueChanged then leads to onChange, the one place where the host is asked, the grid repainted
 * and the accepted value kept. The last values, the restoring flags, ShowInProgress and the wheel
 * remainder live in the shared scroll state. Nothing reacts until attach has connected the bars.
 */
#include "mvschedule/grid/interaction/ScrollController.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/DrawingGlobals.h"
#include "platform/OleDate.h"

namespace {

constexpr int kNotch = 120;  // wheel angle of one notch, in eighths of a degree

// Dates are day fractions held in doubles. Rounding keeps a value a hair below 0.375 at 540
// minutes, where cutting off would give 539 and the slot before.
qint64 minutesOf(double value) { return std::llround(value * 1440.0); }

// Writes a bar's property only when it differs, so no needless change is signalled.
void setRange(QScrollBar* bar, int minimum, int maximum) {
  if (bar->minimum() != minimum || bar->maximum() != maximum) bar->setRange(minimum, maximum);
}
void setSteps(QScrollBar* bar, int small, int large) {
  if (bar->singleStep() != small) bar->setSingleStep(small);
  if (bar->pageStep() != large) bar->setPageStep(large);
}
void setEnabled(QScrollBar* bar, bool enabled) {
  if (bar->isEnabled() != enabled) bar->setEnabled(enabled);
}

}  // namespace

ScrollController::ScrollController(ScheduleContext& context) : d_(context) {}

void ScrollController::attach() {
  Schedule* q = &d_.q;
  for (const bool horizontal : {true, false}) {
    QScrollBar* bar = horizontal ? d_.hScroll : d_.vScroll;
    if (!bar) continue;
    // A dragged thumb is a Scroll; the value changes (a Change) only when it is released.
    bar->setTracking(false);
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    // Qt emits actionTriggered before the value changes, so the flag already stands when onChange
    // runs. setValue called from code emits no action and leaves it False.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, q, [this, horizontal](int action) {
      if (action != QAbstractSlider::SliderNoAction) barAction_[horizontal ? 0 : 1] = true;
    });
    QObject::connect(bar, &QAbstractSlider::valueChanged, q, [this, horizontal] { onChange(horizontal); });
    QObject::connect(bar, &QAbstractSlider::sliderMoved, q, [this, horizontal] { onThumbMoved(horizontal); });
  }
  // The surface takes the wheel itself (a wheel event made in code does not travel up to the
  // control); the vertical bar would otherwise move by its own steps.
  for (QObject* watched : std::initializer_list<QObject*>{d_.picScreen, d_.vScroll, q})
    if (watched) watched->installEventFilter(this);
  if (d_.scrollTip) QObject::connect(d_.scrollTip, &mv::ClockTimer::timeout, q, [this] { onTipTimer(); });
}

// ---- Ranges ----

void ScrollController::requestLayout() {
  // Several requests before the event loop runs again end in a single layout.
  if (layoutQueued_) return;
  layoutQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the layout runs, so that a request made during it queues another one
        // instead of being lost.
        layoutQueued_ = false;
        mv::ignoreErrors([this] { d_.layoutChildren(); });
      },
      Qt::QueuedConnection);
}

// Three steps: decide which bars are shown, count the view's total and visible cells on each axis,
// then compare the content's size in pixels with the room there is. Narrowing a range can move the
// bar's value, which makes Qt signal a change and brings onChange into play.
void ScrollController::SetupScroll() {
  mv::reportErrors("Schedule", "SetupScroll", [&] {
    QScrollBar* h = d_.hScroll;
    QScrollBar* v = d_.vScroll;
    if (!h || !v) return;
    Schedule& q = d_.q;
    GridGeometry& g = d_.geometry();
    // A disabled control in user mode greys both bars and leaves their ranges and values as they
    // are.
    if (!q.Enabled() && g.isUserMode()) {
      setEnabled(h, false);
      setEnabled(v, false);
      return;
    }
    const ScheduleSettings& s = d_.settings;
    // Fitted columns need no bar only while they are wider than the minimum. At the minimum they
    // can shrink no further and may run past the edge, so the bar stays available.
    const bool hOff = s.NoHorzScroll || (s.AutoColumnFit && q.ColumnWidth() > d_.minColumnWidth());
    const bool vOff = s.NoVertScroll || (s.AutoRowFit && q.RowHeight() > d_.minRowHeight());
    // A bar switched off is hidden, and both while the control has no scroll bars at all.
    const bool hHidden = hOff || !s.AllowScrollBars;
    const bool vHidden = vOff || !s.AllowScrollBars;
    if (h->isHidden() != hHidden) h->setHidden(hHidden);
    if (v->isHidden() != vHidden) v->setHidden(vHidden);
    // The layout gave each bar its room by the fit of the cells then; cells fitted since to a
    // new day, increment or size may need a bar that has no room, or leave room for none.
    if ((h->height() > 0) == hHidden || (v->width() > 0) == vHidden) requestLayout();

    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    qint64 hTotal = 0, hVisible = 0, vTotal = 0, vVisible = 0;
    switch (d_.viewMode()) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalDayRoomTopTimeLeft:
        hTotal = g.totalColumnCount();
        hVisible = g.visibleColumnCount();
        vTotal = g.totalTimeCount();
        vVisible = g.visibleTimeCount();
        break;
      case vmcNormalDayLeftTimeTop:
        hTotal = g.totalTimeCount();
        hVisible = g.visibleTimeCount();
        vTotal = g.totalDayCount();
        vVisible = g.visibleRowCount();
        break;
      case vmcNormalRoomLeftTimeTop:
        hTotal = g.totalTimeCount();
        hVisible = g.visibleTimeCount();
        vTotal = rooms;
        vVisible = g.visibleRoomCount();
        break;
      case vmcNormalDayRoomLeftTimeTop:
        hTotal = g.totalTimeCount();
        hVisible = g.visibleTimeCount();
        // Each row is one day and room pair: 7 days with 3 rooms make 21 rows. The product is
        // formed in 64 bits, so a long date range cannot overflow it.
        vTotal = qint64(g.totalDayCount()) * rooms;
        vVisible = g.visibleRowCount();
        break;
      case vmcNormalDayLeftRoomTopNoTime:
        hTotal = g.totalColumnCount();
        hVisible = g.visibleRoomCount();
        vTotal = g.totalRowCount();
        vVisible = g.visibleDayCount();
        break;
      case vmcNormalDayTopRoomLeftNoTime:
        hTotal = g.totalColumnCount();
        hVisible = g.visibleDayCount();
        vTotal = g.totalRowCount();
        vVisible = g.visibleRoomCount();
        break;
      default:
        break;
    }
    const qint64 rowH = g.rowHeight();
    qint64 contentHeight = vTotal * rowH;
    // The views up to this mode count the header and the all-day band as content height; the
    // others compare the rows alone.
    if (d_.viewMode() <= vmcNormalDayRoomTopTimeLeft) contentHeight += g.headerSize() + q.EventHeaderHeight();
    const qint64 contentWidth = hTotal * g.columnWidth();
    // The counts are 64 bits wide while QScrollBar takes int. Negative results, as with fewer
    // cells than fit, become 0.
    auto clampInt = [](qint64 value) { return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX)); };

    if (vOff) {
      // Under row fitting the maximum drops to 0. A bar switched off by NoVertScroll alone keeps
      // its range, so its value can still be set from code.
      if (s.AutoRowFit) setRange(v, v->minimum(), 0);
    } else {
      setRange(v, 0, v->maximum());
      // Content exactly as high as the client area does not count as fitting and leaves the bar
      // enabled.
      if (contentHeight < g.clientHeight()) {
        setRange(v, 0, 0);
        if (v->value() != 0) v->setValue(0);
        setEnabled(v, false);
      } else {
        // The extra step makes up for a last row that is only partly shown: 48 rows with 20
        // visible give a maximum of 29, where rows 29 to 47 need 19 places and the twentieth may
        // be cut off.
        setRange(v, 0, clampInt(vTotal - g.visibleRowCount() + 1));
        setEnabled(v, true);
      }
      // A page keeps one row of the previous view: 20 visible rows move by 19. With fewer than two
      // visible the step is 1, since a page step of 0 would not move.
      setSteps(v, 1, vVisible >= 2 ? clampInt(vVisible - 1) : 1);
    }

    if (hOff) {
      if (s.AutoColumnFit) setRange(h, h->minimum(), 0);
    } else {
      setRange(h, 0, h->maximum());
      if (d_.state.layout.ScreenWidth - g.leftMarginCor() > contentWidth) {
        setRange(h, 0, 0);
        if (h->value() != 0) h->setValue(0);
        setEnabled(h, false);
      } else {
        // The second limit keeps the last column in the grid. With 7 columns and 5 visible the
        // maximum is 3; with 1 visible the first term gives 7, and the limit brings it to 6, the
        // last column counted from 0.
        const qint64 m = std::min(hTotal - hVisible + 1, hTotal - 1);
        setRange(h, 0, clampInt(m));
        // Only a range with at least two positions enables the bar; a single column gives 0.
        if (m >= 1) setEnabled(h, true);
      }
      setSteps(h, 1, hVisible >= 2 ? clampInt(hVisible - 1) : 1);
    }
  });
}

// ---- Change and Scroll of the bars ----

void ScrollController::onChange(bool horizontal) {
  const int which = horizontal ? 0 : 1;
  // Read and cleared at once, before any early return, so that a later change from code is not
  // taken for the user's.
  const bool byUser = barAction_[which];
  barAction_[which] = false;
  if (!horizontal) mv::ignoreErrors([&] { d_.tips().HideToolTip(); });
  mv::reportErrors("Schedule", horizontal ? "HScroll_Change" : "VScroll_Change", [&] {
    ScheduleState::Scroll& s = d_.state.scroll;
    QScrollBar* bar = horizontal ? d_.hScroll : d_.vScroll;
    bool& restoring = horizontal ? s.HRestoring : s.VRestoring;
    qint32& last = horizontal ? s.LastHValue : s.LastVValue;
    // The setValue that takes back a cancelled change comes in here a second time. It must end at
    // once, or the host would be asked about the way back as well.
    if (restoring) {
      restoring = false;
      return;
    }
    bool cancel = false;
    if (horizontal)
      d_.events.raise<&Schedule::BeforeHorizontalScroll>(cancel);
    else
      d_.events.raise<&Schedule::BeforeVerticalScroll>(cancel);
    if (cancel) {
      if (bar->value() != last) {
        // The change this causes is swallowed above; the flag never outlives the call, also when
        // the bar cannot take the old value any more.
        QScopedValueRollback undo(restoring, true);
        bar->setValue(last);
      }
      return;
    }
    const qint32 mode = d_.viewMode();
    // Other days come into view: the all-day band is worked out again when next asked for.
    if (horizontal && (mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft) &&
        d_.q.AllowEventHeader())
      d_.cache.SetDirty();
    // While mouse.Pressed is set, the repaint and the hiding of the tip are left out; the value is
    // still recorded and the after event still raised.
    if (!d_.state.mouse.Pressed) {
      if (horizontal) d_.tips().HideToolTip();
      d_.refresh();
    }
    // After a click on a bar the keys go on working the grid; a change made in code leaves the
    // focus where it is.
    if (!s.ShowInProgress && byUser && d_.picScreen) mv::ignoreErrors([&] { d_.picScreen->setFocus(); });
    // This is the value a cancelled change returns to, so it is recorded only for accepted
    // changes. It is set before the after event: if a handler scrolls again and that change is
    // cancelled, the bar comes back to here.
    last = bar->value();
    if (horizontal)
      d_.events.raise<&Schedule::AfterHorizontalScroll>();
    else
      d_.events.raise<&Schedule::AfterVerticalScroll>();
  });
}

QString ScrollController::thumbTipText(bool horizontal) {
  GridGeometry& g = d_.geometry();
  const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
  auto day = [&] { return mv::model::formatShortDate(g.firstVisibleDay()); };
  auto room = [&] {
    // Without rooms the bounds below would be 1 and 0, and std::clamp is undefined when the lower
    // bound exceeds the upper.
    if (rooms == 0) return QString();
    const qint32 index = std::clamp(g.firstVisibleRoom(), 1, rooms);
    return d_.rooms->Item(index)->Name();
  };
  auto time = [&](const QScrollBar* bar) {
    // With tracking off, value() stands still while the thumb is dragged, so the slot is read from
    // sliderPosition. A start of 480 minutes, position 4 and an increment of 30 give 600 minutes,
    // which is 10:00.
    const qint64 minutes = g.startMinutes() + qint64(bar->sliderPosition()) * d_.q.ScheduleIncrement();
    const QString format = d_.settings.TimeFormat == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
    return mv::model::formatDate(minutes / 1440.0, format);
  };
  switch (d_.viewMode()) {
    case vmcNormalDayTopTimeLeft:
      return horizontal ? day() : time(d_.vScroll);
    case vmcNormalRoomTopTimeLeft:
      return horizontal ? room() : time(d_.vScroll);
    case vmcNormalDayRoomTopTimeLeft:
      return horizontal ? day() + QLatin1Char(' ') + room() : time(d_.vScroll);
    case vmcNormalDayLeftTimeTop:
      return horizontal ? time(d_.hScroll) : day();
    case vmcNormalRoomLeftTimeTop:
      return horizontal ? time(d_.hScroll) : room();
    case vmcNormalDayRoomLeftTimeTop:
      return horizontal ? time(d_.hScroll) : day() + QLatin1Char(' ') + room();
    case vmcNormalDayLeftRoomTopNoTime:
      return horizontal ? room() : day();
    case vmcNormalDayTopRoomLeftNoTime:
      return horizontal ? day() : room();
    default:
      return QString();
  }
}

void ScrollController::onThumbMoved(bool horizontal) {
  mv::reportErrors("Schedule", horizontal ? "HScroll_Scroll" : "VScroll_Scroll", [&] {
    const qint32 mode = d_.viewMode();
    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    // In the other views a horizontal move without rooms ends here, with no tip, no event and no
    // timer. Vertical moves pass this test.
    if (horizontal && mode != vmcNormalDayTopTimeLeft && mode != vmcNormalDayLeftTimeTop && rooms == 0) return;
    const QString text = thumbTipText(horizontal);
    // Dynamic scrolling repaints the grid under the moving thumb in place of showing the tip.
    if (d_.settings.DynamicScroll) {
      d_.refresh();
    } else if (d_.picScreen) {
      // The tip is anchored beside the bar in use. On a surface of 800 by 600 that is 400, 600 for
      // the horizontal bar and 800, 300 for the vertical one.
      const int width = d_.picScreen->width();
      const int height = d_.picScreen->height();
      if (horizontal)
        Globals::ShowToolTip(text, width / 2, height, 8, d_.state.scroll.TipShownAt, d_.lblToolTip);
      else
        Globals::ShowToolTip(text, width, height / 2, 6, d_.state.scroll.TipShownAt, d_.lblToolTip);
    }
    if (horizontal)
      d_.events.raise<&Schedule::WhileHorizontalScrolling>();
    else
      d_.events.raise<&Schedule::WhileVerticalScrolling>();
    if (d_.scrollTip) d_.scrollTip->start();
  });
}

void ScrollController::onTipTimer() {
  mv::reportErrors("Schedule", "Timer3_Timer", [&] {
    // Whole seconds, counted across the second boundary.
    auto second = [](double date) { return std::floor(date * 86400.0 + 1e-6); };
    const double now = mv::OleDate::fromDateTime(mv::Clock::current().now());
    // Seconds are compared as whole numbers: a tip shown at 10:00:00.9 may go at 10:00:01.0, while
    // one from 10:00:00.1 stays at 10:00:00.8. The absolute value lets the tip go as well when the
    // clock has been set back.
    if (std::abs(second(now) - second(d_.state.scroll.TipShownAt)) < 1) return;
    d_.tips().HideToolTip();
    d_.scrollTip->stop();
  });
}

// ---- Show operations ----

bool ScrollController::step(QScrollBar* bar, qint32 delta) {
  if (!bar) return false;
  // The sum is formed in 64 bits so that a large delta cannot wrap round before it is clamped to
  // the range.
  const int target = static_cast<int>(std::clamp<qint64>(qint64(bar->value()) + delta, bar->minimum(), bar->maximum()));
  if (target == bar->value()) return false;
  bar->setValue(target);
  return true;
}

bool ScrollController::ShowDay(double date) {
  // While this is set, onChange does not move the focus to the grid. The rollback puts back the
  // former value, so a call from ShowItem leaves the flag standing for the rest of that call.
  QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
  return mv::reportErrors("Schedule", "ShowDay", false, [&] {
    const double day = std::floor(date);
    const qint32 mode = d_.viewMode();
    // The month and list views are sent to the date too, but they have no bar to move and the
    // result is False.
    if (mode == vmcMonth) {
      const QDate shown = mv::OleDate::toDate(day);
      if (d_.month) d_.month->SetCurDate(shown.month(), shown.year());
      return false;
    }
    if (mode == vmcList) {
      if (d_.dayPlanner) d_.dayPlanner->setDisplayDate(day);
      return false;
    }
    QScrollBar* bar = nullptr;
    qint64 perDay = 1;
    switch (mode) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalDayTopRoomLeftNoTime:
        bar = d_.hScroll;
        break;
      case vmcNormalDayRoomTopTimeLeft:
        bar = d_.hScroll;
        // A day takes one column per room here, so the offset in days has to be multiplied by the
        // number of rooms.
        perDay = d_.rooms ? d_.rooms->Count() : 0;
        break;
      case vmcNormalDayLeftTimeTop:
      case vmcNormalDayLeftRoomTopNoTime:
        bar = d_.vScroll;
        break;
      case vmcNormalDayRoomLeftTimeTop:
        bar = d_.vScroll;
        perDay = d_.rooms ? d_.rooms->Count() : 0;
        break;
      default:
        return false;
    }
    if (!bar || day < std::floor(d_.settings.MinDate) || day > std::floor(d_.settings.MaxDate)) return false;
    // Leads to the day's first cell: three days after MinDate with 3 rooms gives 9, the column of
    // the first room on that day.
    const qint64 value = static_cast<qint64>(day - std::floor(d_.settings.MinDate)) * perDay;
    // A day near the end can lie beyond the maximum. The bar then stops there and the day appears
    // further in than the first position.
    bar->setValue(static_cast<int>(std::min<qint64>(value, bar->maximum())));
    // Needed beside the bar's own change handling: setting the value it already has signals
    // nothing, and onChange may leave the repaint out.
    d_.refresh();
    return true;
  });
}

bool ScrollController::ShowRoom(const QVariant& room) {
  QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
  return mv::reportErrors("Schedule", "ShowRoom", false, [&] {
    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    const qint32 index = d_.q.ResolveRoom(room.toString());
    // Room numbers start at 1. Passing this test also means there is at least one room, so the
    // remainders by rooms below never divide by zero.
    if (index < 1 || index > rooms) return false;
    GridGeometry& g = d_.geometry();
    qint64 value = 0;
    QScrollBar* bar = nullptr;
    switch (d_.viewMode()) {
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalDayLeftRoomTopNoTime:
        bar = d_.hScroll;
        value = index - 1;
        break;
      case vmcNormalRoomLeftTimeTop:
      case vmcNormalDayTopRoomLeftNoTime:
        bar = d_.vScroll;
        value = index - 1;
        break;
      case vmcNormalDayRoomTopTimeLeft: {
        // The same day, that room.
        const qint64 first = g.firstVisibleColumn();
        bar = d_.hScroll;
        // Goes back to the first column of the visible day, then on to the room. With 3 rooms,
        // first column 8 and room 2 this is 8 - 2 + 2 - 1 = 7, the middle one of that day's
        // columns 6 to 8.
        value = first - first % rooms + index - 1;
        break;
      }
      case vmcNormalDayRoomLeftTimeTop: {
        const qint64 first = g.firstVisibleRow();
        bar = d_.vScroll;
        value = first - first % rooms + index - 1;
        break;
      }
      default:
        return false;
    }
    if (!bar) return false;
    value = std::clamp<qint64>(value, bar->minimum(), bar->maximum());
    bar->setValue(static_cast<int>(value));
    d_.refresh();
    return true;
  });
}

bool ScrollController::ShowTime(double time) {
  QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
  return mv::reportErrors("Schedule", "ShowTime", false, [&] {
    // Only the time of day counts; a date passed along with it is dropped.
    const qint64 minutes = minutesOf(mv::model::timePart(time));
    const qint32 mode = d_.viewMode();
    QScrollBar* bar = nullptr;
    if (mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop)
      bar = d_.hScroll;
    else if (mode <= vmcNormalDayRoomTopTimeLeft)
      bar = d_.vScroll;
    // Views without a time axis have set no bar above and end here.
    if (!bar) return false;
    GridGeometry& g = d_.geometry();
    const qint64 increment = d_.q.ScheduleIncrement();
    const qint64 start = g.startMinutes();
    const qint64 end = start + qint64(g.totalTimeCount()) * increment;
    if (minutes < start || minutes > end) return false;
    // The division cuts down to the slot that holds the time. From a start of 480 with an
    // increment of 30, 10:15 is 615 minutes: 135 / 30 gives 4, the slot that begins at 10:00.
    bar->setValue(static_cast<int>(std::min<qint64>((minutes - start) / increment, bar->maximum())));
    d_.refresh();
    return true;
  });
}

bool ScrollController::ShowItem(qint32 index) {
  QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
  return mv::reportErrors("Schedule", "ShowItem", false, [&] {
    if (d_.printing() || !d_.items || index < 1 || index > d_.items->Count()) return false;
    const std::shared_ptr<CScheduleEl> item = d_.items->Item(ItemKey(index));
    if (!item) return false;
    GridGeometry& g = d_.geometry();
    const qint32 mode = d_.viewMode();
    if (mode == vmcMonth) {
      const QDate day = mv::OleDate::toDate(item->StartDate());
      if (d_.month) {
        // setSelDay is given only the day number, so the month has to be set first.
        d_.month->SetCurDate(day.month(), day.year());
        d_.month->setSelDay(day.day());
      }
      return true;
    }
    if (mode == vmcList) {
      if (d_.dayPlanner) d_.dayPlanner->setSelectedItem(item);
      return true;
    }
    if (mode > vmcNormalDayRoomLeftTimeTop) return true;
    auto showRoomOf = [&] {
      const qint32 room = d_.q.ResolveRoom(item->Room());
      const qint32 first = g.firstVisibleRoom();
      // Scrolls only when the room is out of view: with first room 2 and 3 visible, rooms 2 to 4
      // leave the bar alone.
      if (room < first || room > first + g.visibleRoomCount() - 1) ShowRoom(room);
    };
    auto showDayOf = [&] {
      const double first = std::floor(g.firstVisibleDay());
      const double day = std::floor(item->StartDate());
      if (day < first || day > first + g.visibleDayCount() - 1) ShowDay(day);
    };
    switch (mode) {
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalRoomLeftTimeTop:
        showRoomOf();
        break;
      case vmcNormalDayRoomTopTimeLeft:
      case vmcNormalDayRoomLeftTimeTop:
        // The day goes first, because ShowDay moves to the day's first room and ShowRoom then
        // picks the room within the day in view. The other way round, ShowDay could undo the
        // choice of room.
        showDayOf();
        showRoomOf();
        break;
      default:
        showDayOf();
        break;
    }
    // The last slot, partly shown, does not count as in view.
    const qint64 shown = g.visibleTimeCount();
    // With 10 slots shown, 9 count as full. A single slot has to count, or nothing would ever be
    // in view.
    const qint64 full = shown > 1 ? shown - 1 : shown;
    const qint64 first = minutesOf(g.firstVisibleTime());
    const qint64 start = minutesOf(item->GetStartTime());
    // With first slot 480, 9 full slots and an increment of 30, the last start in view is 480 + 8
    // * 30 = 720. An item at 12:00 stays where it is; one at 12:15 makes the grid scroll.
    if (start < first || start > first + (full - 1) * d_.q.ScheduleIncrement()) ShowTime(item->GetStartTime());
    return true;
  });
}

// ---- The wheel ----

void ScrollController::wheelNotch(bool down) {
  mv::ignoreErrors([&] {
    // Views that show a hosted view pass the notch on to it and leave the grid's bar alone.
    if (HostedView* view = d_.currentHostedView()) {
      if (down)
        view->ScrollDown();
      else
        view->ScrollUp();
      return;
    }
    // The wheel is the user's own scrolling: the keys go on working the grid, as after a click
    // on the bar (which also commits an open edit box).
    barAction_[1] = true;
    step(d_.vScroll, down ? 1 : -1);
    // At the end of the range step changes nothing and onChange does not run to clear the flag.
    // Left standing, it would mark the next change from code as the user's.
    barAction_[1] = false;
  });
}

bool ScrollController::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
  // A purely sideways turn has no vertical angle and goes on to the watched object.
  if (delta == 0) return false;
  qint32& rest = d_.state.scroll.WheelRemainder;
  // A turn the other way starts a new notch.
  if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
  // Small turns add up: three of 50 make 150, which gives one notch and leaves 30 for the next
  // event. The remainder is shared by all watched objects.
  rest += delta;
  while (rest >= kNotch) {
    rest -= kNotch;
    wheelNotch(false);
  }
  while (rest <= -kNotch) {
    rest += kNotch;
    wheelNotch(true);
  }
  // Accepted even when no full notch has come together; otherwise the bar would scroll by its own
  // steps as well.
  event->accept();
  return true;
}

// ---- The control's public members ----

bool Schedule::ShowDay(double dtNewDate) { return d_->scrolling().ShowDay(dtNewDate); }

bool Schedule::ShowRoom(const QVariant& Room) { return d_->scrolling().ShowRoom(Room); }

bool Schedule::ShowTime(double newTime) { return d_->scrolling().ShowTime(newTime); }

bool Schedule::ShowItem(qint32 Index) { return d_->scrolling().ShowItem(Index); }
