/*
 * Turns the pointer moves of a resize into a new start and length for one item, in two ways. A
 * timed item goes through stepAlongTime, which records an accepted step in the shared
 * ScheduleState::Resize and draws an outline; finish then writes the recorded values to the item.
 * An all-day or multi-day item of views 0 to 2 goes through stepBand, which changes the item right
 * away and leaves finish the event to raise. start has to run first, because it saves the values
 * that cancel puts back and the view mode that step and finish compare. The resizeScroll timer and
 * the steps take turns, so the grid scrolls at the timer's pace.
 */
#include "mvschedule/grid/interaction/ItemResizer.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>

#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ClockTimer.h"
#include "platform/DrawingGlobals.h"
#include "platform/Gdi.h"

namespace {

constexpr qint32 kMinutesPerDay = 1440;
constexpr qint32 kScrollZone = 24;  // pixels from a grid edge that scroll while resizing

// Times are fractions of a day, so 0.375 gives 540 minutes (9:00). Rounding matters: a fraction
// without an exact binary form, such as 1/3, could land just below 480, and truncating would lose
// a minute.
qint32 minutesOf(double time) { return static_cast<qint32>(std::llround(time * kMinutesPerDay)); }

// A pixel distance in whole cells, to the nearest cell.
qint32 snapCells(qint32 distance, qint32 cell) {
  // Integer division cuts toward zero, so half a cell is added away from zero on both sides. With
  // cells of 20 pixels, 9 gives 0, 10 gives 1 and -10 gives -1.
  return distance >= 0 ? (distance + cell / 2) / cell : (distance - cell / 2) / cell;
}

// The cells a length takes, a started cell counting whole.
qint32 cellsOf(qint32 length, qint32 increment) { return length / increment + (length % increment != 0 ? 1 : 0); }

// What a step of an all-day or multi-day item may change.
struct ItemBackup {
  double date;
  double time;
  qint32 length;
  bool event;
};

}  // namespace

ItemResizer::ItemResizer(ScheduleContext& context) : d_(context) {}

// Takes the snapshot that cancel restores. The state holds the item weakly, as the lock() calls
// show, so an item destroyed during the gesture is simply not found by the later steps.
void ItemResizer::start(CScheduleEl& item) {
  ScheduleState::Resize& r = d_.state.resize;
  r.IsResizing = true;
  r.Item = item.shared_from_this();
  r.SavedStartDate = item.StartDate();
  r.SavedStartTime = item.StartTimeValue();
  r.SavedLength = item.GetLength();
  r.SavedIsEvent = item.IsEvent();
  r.BandChanged = false;
  r.ViewMode = d_.viewMode();
}

// True means the gesture is already over and the item restored, so a caller has to return at once
// without touching the resize state again.
bool ItemResizer::viewChanged() {
  if (d_.state.resize.ViewMode == d_.viewMode()) return false;
  // The edge the user took is not on the grid any more: the gesture ends as Esc ends it.
  cancel();
  return true;
}

// A limit of -1 means there is none. MinLength is applied after MaxLength and so wins if the two
// contradict each other. A result below one minute becomes a whole ScheduleIncrement.
qint32 ItemResizer::bounded(const CScheduleEl& item, qint32 length) const {
  if (item.MaxLength() != -1) length = std::min(length, item.MaxLength());
  if (item.MinLength() != -1) length = std::max(length, item.MinLength());
  return length < 1 ? d_.q.ScheduleIncrement() : length;
}

void ItemResizer::step(qint32 x, qint32 y) {
  if (viewChanged()) return;
  // While the scroll timer is pending, moves are dropped. autoScrollTick stops the timer, the next
  // move then makes a step, and SetupResizeScroll may start the timer again.
  if (d_.resizeScroll && d_.resizeScroll->isActive()) return;
  mv::reportErrors("Schedule", "picScreen_MouseMove", [&] {
    const std::shared_ptr<CScheduleEl> item = d_.state.resize.Item.lock();
    // Without a box there is no edge to measure from. This return leaves just the lambda, so the
    // auto-scroll below is still set up.
    if (!item || item->Coordinates().Count() == 0) return;
    const bool startEdge = d_.state.resize.StartEdge;
    const qint32 mode = d_.viewMode();
    if (mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop) {
      stepAlongTime(*item, x, startEdge, true);
    } else if (mode <= vmcNormalDayRoomTopTimeLeft) {
      // In views 0 to 2 time runs down but days run across, so the band items follow x while timed
      // items follow y.
      if (item->IsEvent() || item->IsActivity())
        stepBand(*item, x, startEdge);
      else
        stepAlongTime(*item, y, startEdge, false);
    }
  });
  SetupResizeScroll(x, y);
}

// The time axis of a view: across (x, views 3 to 5) or down (y, views 0 to 2).
struct ItemResizer::TimeAxis {
  bool across;
  qint32 cell;        // zoomed
  qint32 oneCell;     // ColumnWidth or RowHeight, the distance kept from the other edge
  qint32 firstPixel;  // where the cells begin

  qint32 start(const CMoreApptCorEl& box) const { return across ? box.Left() : box.Top(); }
  qint32 end(const CMoreApptCorEl& box) const { return across ? box.Right() : box.Bottom(); }
  // The box from one position along the axis to another.
  QRect span(const CMoreApptCorEl& box, qint32 from, qint32 to) const {
    return across ? mv::gdi::rect(from, box.Top(), to, box.Bottom()) : mv::gdi::rect(box.Left(), from, box.Right(), to);
  }
  // A pixel just inside the cell that begins at a position along the axis.
  QPoint probe(const CMoreApptCorEl& box, qint32 at) const {
    return across ? QPoint(at + 1, box.Top() + 1) : QPoint(box.Left() + 1, at + 1);
  }
};

// The start edge is measured from the item's first box and the end edge from its last one, as an
// item may have several. Both branches run in the same order: limit the length, ask the host,
// check the enabled areas, then accept. A step that fails on the way leaves the last accepted one
// in place for the release.
void ItemResizer::stepAlongTime(CScheduleEl& item, qint32 pointer, bool startEdge, bool across) {
  GridGeometry& g = d_.geometry();
  Schedule& q = d_.q;
  const TimeAxis axis{across, across ? g.columnWidth() : g.rowHeight(), across ? q.ColumnWidth() : q.RowHeight(),
                      across ? g.leftMarginCor() : g.headerSize() + q.EventHeaderHeight()};
  const qint32 increment = q.ScheduleIncrement();
  const auto first = item.Coordinates().FirstObject();
  const auto last = item.Coordinates().LastObject();
  const qint32 start = minutesOf(item.GetStartTime());
  EnabledAreas areas(d_);
  if (startEdge) {
    // Keeps the start edge one cell before the end of the box and not before the first cell. The
    // outer max makes the first cell win when the two limits cross.
    pointer = std::max(std::min(pointer, axis.end(*first) - axis.oneCell), axis.firstPixel);
    const qint32 oldLength = item.Length();
    // With 30-minute cells of 20 pixels, a box starting at 200 and the pointer at 165, the
    // distance 35 snaps to 2 cells, so a length of 60 becomes 120. A pointer past the start gives
    // a negative distance and shortens the item.
    qint32 length = oldLength + snapCells(axis.start(*first) - pointer, axis.cell) * increment;
    if (length < 1) length = increment;
    // An item at the grid day's first slot cannot grow earlier.
    if (start == g.startMinutes() && length > oldLength) length = oldLength > 0 ? oldLength : increment;
    length = bounded(item, length);
    // The end stays where it is, also when a limit holds the length back.
    const qint32 newStart = start + oldLength - length;
    // Start 540, old length 60 and new length 120 give 480. If that lies before the grid day, the
    // step is dropped before the host is asked.
    if (newStart < g.startMinutes()) return;
    bool cancel = false;
    d_.events.raise<&Schedule::WhileItemResize>(item.Index(), newStart / double(kMinutesPerDay), length, cancel);
    if (cancel) {
      d_.refresh();
      return;
    }
    // Moves the box's start by the same number of cells as the time: from 540 to 480 at 30 minutes
    // is 2 cells, so 200 becomes 160 with cells of 20 pixels.
    const qint32 from = axis.start(*first) - axis.cell * ((start - newStart) / increment);
    const QPoint probe = axis.probe(*first, from);
    // A started cell is checked as a whole one: 45 minutes at an increment of 30 needs 2 enabled
    // cells.
    if (!areas.areaByCor(probe.x(), probe.y(), cellsOf(length, increment))) return;
    accept(item, newStart / double(kMinutesPerDay), length,
           axis.span(*first, from, from + (length / increment) * axis.cell));
    return;
  }
  pointer = std::max(pointer, axis.start(*last) + axis.oneCell);
  // Where the item truly starts when it begins before the first visible slot.
  const qint32 before = (start - minutesOf(g.firstVisibleTime())) / increment * axis.cell;
  // Negative only for an item that begins above or left of the visible part. With a start at 480,
  // the first visible time 540, 30-minute cells and 20 pixels each, it is -40; subtracting it
  // below counts the two hidden cells into the length. For other items it is 0.
  const qint32 offset = before < 1 ? before : 0;
  const qint32 cells = endCells(item, snapCells(pointer - (offset + axis.start(*last)), axis.cell));
  bool cancel = false;
  d_.events.raise<&Schedule::WhileItemResize>(item.Index(), item.GetStartTime(), cells * increment, cancel);
  if (cancel) {
    d_.refresh();
    return;
  }
  if (!endSpanEnabled(item, cells)) return;
  // The cells are counted from the true start, so a cut box needs the shift that follows. With the
  // box at 100, 5 cells of 20 pixels and DrawOrigin 60, the end goes from 200 back to 160.
  qint32 to = axis.start(*last) + cells * axis.cell;
  // A box cut at the visible edge ends where the whole item would.
  if (item.DrawOrigin() != axis.start(*last)) to += item.DrawOrigin() - axis.start(*last);
  accept(item, item.GetStartTime(), cells * increment, axis.span(*last, axis.start(*last), to));
}

bool ItemResizer::mayResize(const CScheduleEl& item) const {
  return !item.ReadOnly() && !item.BlackOut() && d_.settings.AllowEdit;
}

// The limits are applied in order, and a later one overrides an earlier one, so MinLength can push
// the count past MaxLength or the day's end. For a 600-minute day, an item 480 minutes into it and
// an increment of 30, a wish for 6 cells becomes (600 - 480) / 30 = 4. A MaxLength of 100 allows 3
// cells, a MinLength of 45 asks for 2. KeyboardController compares the result with its wish and
// refuses the key if they differ.
qint32 ItemResizer::endCells(const CScheduleEl& item, qint32 cells) const {
  const qint32 increment = d_.q.ScheduleIncrement();
  const qint32 intoDay = minutesOf(item.GetStartTime()) - d_.geometry().startMinutes();
  const qint32 dayMinutes = d_.q.DayLength() * 60;
  if (intoDay + cells * increment > dayMinutes) cells = (dayMinutes - intoDay) / increment;
  if (item.MaxLength() != -1 && cells * increment > item.MaxLength()) cells = item.MaxLength() / increment;
  // Whole cells that reach MinLength: a length below the item's minimum is never proposed.
  if (item.MinLength() != -1 && cells * increment < item.MinLength()) cells = cellsOf(item.MinLength(), increment);
  return std::max(cells, 1);
}

bool ItemResizer::endSpanEnabled(CScheduleEl& item, qint32 cells) {
  const auto last = item.Coordinates().LastObject();
  // A box can exist and still be marked as off screen through its Left; its position must not be
  // used for the area check then.
  if (!last || last->Left() == CMoreApptCorCol::kOffScreen) return false;
  return EnabledAreas(d_).areaByCor(last->Left() + 1, last->Top() + 1, cells);
}

// Writes to the item during the drag, so what is on screen is the item itself and not an outline.
// The net change is recorded at the end for finish, and the values saved by start remain the way
// back.
void ItemResizer::stepBand(CScheduleEl& item, qint32 x, bool startEdge) {
  GridGeometry& g = d_.geometry();
  x = std::max(x, g.leftMarginCor());
  const qint32 cell = g.columnWidth();
  const auto first = item.Coordinates().FirstObject();
  const ItemBackup before{item.StartDate(), item.StartTimeValue(), item.GetLength(), item.IsEvent()};
  {
    // The item changes at once: one repaint at the end, none from the collection meanwhile, on
    // every way out.
    QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
    // The previous setting is kept and put back, so a suppression that was already on before this
    // step stays on after it.
    const bool quiet = d_.items->SuppressEvents();
    d_.items->setSuppressEvents(true);
    const auto resume = qScopeGuard([&] { d_.items->setSuppressEvents(quiet); });
    // The stored length: an all-day event keeps the one it had before it became one.
    const qint32 oldLength = item.GetLength();
    bool cancel = false;
    if (startEdge) {
      // Division cuts toward zero, so the date moves only after a whole column. With columns of
      // 100 pixels and the box at 300, x = 250 gives 0, x = 90 gives 2 days earlier, and x = 420
      // inside the box gives -1, a day later.
      const qint32 days = x > first->Right() ? 0 : (first->Left() - x) / cell;
      if (days != 0) {
        const qint32 length = oldLength + days * kMinutesPerDay;
        d_.events.raise<&Schedule::WhileItemResize>(item.Index(), item.GetStartTime(), length, cancel);
        if (!cancel) {
          item.setIsEvent(false);
          item.setLength(length);
          // The date goes back by as many days as the length grew, which keeps the end in place: 2
          // days more turn a length of 1440 into 4320.
          item.setStartDate(item.StartDate() - days);
        }
      }
    } else {
      // The number of columns from the box's start to the pointer, rounded to the nearest: 250
      // pixels at 100 each give 3. Here days is a wished span, not a difference as for the start
      // edge.
      qint32 days = (x - first->Left() + cell / 2) / cell;
      CActivityCol& activities = d_.items->Activities();
      if (activities.Exists(item.UKey())) {
        // Days the item covers now, both ends included: whole dates 45000 to 45002 make 3. A
        // wished span of 5 then adds 2 days, or 2880 minutes, to the stored length.
        const qint32 covered = 1 + static_cast<qint32>(std::floor(activities.Item(item.UKey())->EndCol().value) -
                                                       std::floor(item.StartDate()));
        const qint32 length = oldLength + (days - covered) * kMinutesPerDay;
        d_.events.raise<&Schedule::WhileItemResize>(item.Index(), item.GetStartTime(), length, cancel);
        if (!cancel && days != covered && days >= 0) item.setLength(length);
      } else {
        bool event = item.IsEvent();
        // The first column is the item's own day, so it adds nothing: a span of 3 columns
        // lengthens by 2 days, a span of 1 by none.
        if (days > 0) {
          event = false;
          --days;
        }
        const qint32 length = oldLength + days * kMinutesPerDay;
        d_.events.raise<&Schedule::WhileItemResize>(item.Index(), item.GetStartTime(), length, cancel);
        if (!cancel) {
          item.setIsEvent(event);
          item.setLength(length);
        }
      }
    }
    // Decided after the changes, from what the item has become: unless it now counts as an
    // activity, it is an all-day event again. This also runs after a cancelled step.
    item.setIsEvent(!item.IsActivity());
  }
  ScheduleState::Resize& r = d_.state.resize;
  const ItemBackup after{item.StartDate(), item.StartTimeValue(), item.GetLength(), item.IsEvent()};
  // The start time is not compared, since a band step does not set it. BandChanged is what makes
  // finish raise AfterItemResize for a gesture that showed no tip.
  if (after.date != before.date || after.length != before.length || after.event != before.event) {
    r.BandChanged = true;
    r.PendingStartDate = after.date;
    r.PendingStartTime = after.time;
    r.PendingLength = after.length;
  }
  d_.cache.SetDirty();
  d_.refresh();
}

// Stores the step without changing the item, so the next step still measures from the old start
// and length, and errors do not add up from move to move. The date is taken as it is, because a
// timed step changes the time alone.
void ItemResizer::accept(CScheduleEl& item, double startTime, qint32 length, const QRect& outline) {
  ScheduleState::Resize& r = d_.state.resize;
  r.PendingStartDate = item.StartDate();
  r.PendingStartTime = startTime;
  r.PendingLength = length;
  r.Rect = outline;
  DrawResizeRect();
  Globals::ShowToolTip(ResText(312) + QLatin1Char(' ') + QString::number(length), outline.left(),
                       outline.top() - d_.geometry().rowHeight(), 1, d_.state.scroll.TipShownAt, d_.lblToolTip);
  // Tells finish that there are Pending values to write, and autoScrollTick that there is an
  // outline to draw again.
  r.TipShown = true;
}

void ItemResizer::DrawResizeRect() {
  ScheduleState::Resize& r = d_.state.resize;
  r.OutlineShown = true;
  if (!d_.picScreen) return;
  const QRect outline = r.Rect;
  d_.picScreen->setOverlay(ScheduleCanvas::dashedOutline(outline, QColor(0, 255, 0)));
}

void ItemResizer::clearOutline() {
  ScheduleState::Resize& r = d_.state.resize;
  if (r.OutlineShown && d_.picScreen) d_.picScreen->setOverlay({});
  r.OutlineShown = false;
}

// The gesture's state is cleared before the host hears of the result, so a handler of
// AfterItemResize finds no resize under way. The item is held by a local pointer from then on.
void ItemResizer::finish() {
  if (viewChanged()) return;
  ScheduleState::Resize& r = d_.state.resize;
  clearOutline();
  if (d_.resizeScroll) d_.resizeScroll->stop();
  d_.tips().HideToolTip();
  r.IsResizing = false;
  const std::shared_ptr<CScheduleEl> item = r.Item.lock();
  r.Item.reset();
  // Copied first, because r refers to the shared state and the next line clears the flag.
  const bool changedAtOnce = r.BandChanged;
  r.BandChanged = false;
  if (!item || item->Index() == 0) return;
  if (r.TipShown) {
    d_.mouse().setPointer(MouseController::kDefaultPointer);
    {
      // Three setters make one change; with refreshing suspended the grid does not repaint for a
      // half-applied item. The refresh follows before the event is raised.
      QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
      item->setStartDate(r.PendingStartDate);
      item->setStartTimeValue(r.PendingStartTime);
      item->setLength(r.PendingLength);
    }
    d_.refresh();
    d_.events.raise<&Schedule::AfterItemResize>(item->Index());
  } else if (changedAtOnce) {
    // An all-day or multi-day item changed during the gesture: the host hears of it as well.
    d_.events.raise<&Schedule::AfterItemResize>(item->Index());
  }
}

void ItemResizer::cancel() {
  ScheduleState::Resize& r = d_.state.resize;
  clearOutline();
  if (d_.resizeScroll) d_.resizeScroll->stop();
  // An item that is gone or has Index 0 is not written to, but the rest of the method still ends
  // the gesture.
  if (const std::shared_ptr<CScheduleEl> item = r.Item.lock(); item && item->Index() > 0) {
    {
      QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
      item->setIsEvent(r.SavedIsEvent);
      item->setStartTimeValue(r.SavedStartTime);
      item->setLength(r.SavedLength);
      // The start edge of an all-day or multi-day item moved the date at once.
      item->setStartDate(r.SavedStartDate);
    }
    if (item->IsActivity() || item->IsEvent()) d_.cache.SetDirty();
    d_.refresh();
  }
  r.IsResizing = false;
  r.Item.reset();
  r.BandChanged = false;
  d_.mouse().setPointer(MouseController::kDefaultPointer);
  d_.tips().HideToolTip();
  if (d_.settings.AutoHilite) d_.q.setSelectedItem(nullptr);
  if (d_.picScreen) mv::ignoreErrors([&] { d_.picScreen->setFocus(); });
}

// The side zones are tested first, so a corner scrolls sideways. With the left margin at 50, x
// from 50 to 73 gives 1; with a width of 800, x from 777 to 800 gives 3.
qint32 ItemResizer::NeedToScroll(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  const qint32 left = g.leftMarginCor();
  const qint32 top = g.headerSize() + d_.q.EventHeaderHeight();
  const qint32 width = d_.state.layout.ScreenWidth;
  const qint32 height = d_.state.layout.ScreenHeight;
  if (left <= x && x < left + kScrollZone) return 1;
  if (width - kScrollZone < x && x <= width) return 3;
  if (top < y && y < top + kScrollZone) return 2;
  if (height - kScrollZone < y && y <= height) return 4;
  return 0;
}

// Just arms or stops the timer; the scrolling itself happens in autoScrollTick with the direction
// stored here.
void ItemResizer::SetupResizeScroll(qint32 x, qint32 y) {
  mv::reportErrors("Schedule", "SetupResizeScroll", [&] {
    ScheduleState::Resize& r = d_.state.resize;
    r.AutoScrollDirection = NeedToScroll(x, y);
    if (!d_.resizeScroll) return;
    if (r.AutoScrollDirection != 0)
      d_.resizeScroll->start();
    else
      d_.resizeScroll->stop();
  });
}

void ItemResizer::autoScrollTick() {
  mv::reportErrors("Schedule", "tmrResize_Timer", [&] {
    // Stopped at every tick, so one start gives one scroll step. Without this the moves would stay
    // blocked in step.
    d_.resizeScroll->stop();
    QScrollBar* bar = nullptr;
    qint32 delta = 0;
    switch (d_.state.resize.AutoScrollDirection) {
      case 1: bar = d_.hScroll; delta = -1; break;
      case 2: bar = d_.vScroll; delta = -1; break;
      case 3: bar = d_.hScroll; delta = 1; break;
      case 4: bar = d_.vScroll; delta = 1; break;
      default: return;
    }
    if (bar && bar->isEnabled()) {
      const int target = bar->value() + delta;
      if (target >= bar->minimum() && target <= bar->maximum()) bar->setValue(target);
    }
    d_.refresh();
    // The outline is drawn after the refresh, with the rectangle of the last accepted step; a new
    // one is worked out at the next pointer move.
    if (d_.state.resize.IsResizing && d_.state.resize.TipShown) DrawResizeRect();
  });
}
