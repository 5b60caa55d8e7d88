// The selector (the highlighted cell range the keyboard moves) and the selected item.
#include <cmath>

#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"

namespace {

// SelectorStartDate answers this when the selector is off, when the view has no day axis, or when
// the month or day planner object it would ask does not exist.
constexpr double kNoDate = -3;
// The same kind of answer for SelectorStartTime: selector off, no day planner in the list view, or
// a view without a time axis.
constexpr double kNoTime = -2;

bool dateAxisOnColumns(qint32 mode) {
  return mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft || mode == vmcNormalDayTopRoomLeftNoTime;
}

bool dateAxisOnRows(qint32 mode) {
  return mode == vmcNormalDayLeftTimeTop || mode == vmcNormalDayRoomLeftTimeTop || mode == vmcNormalDayLeftRoomTopNoTime;
}

qint32 roomCount(const ScheduleContext& d) { return d.rooms ? d.rooms->Count() : 0; }

// Moves a day-and-room cell index to another day; the room stays (one room per day: the index is
// the day).
void setDayOf(qint32& cell, qint32 dayIndex, qint32 rooms) {
  // With no rooms the count is raised to 1, which keeps the remainder below from dividing by zero.
  // For example, with 3 rooms, cell 7 is day 2, room index 1; moving it to day 4 gives 4 * 3 + 7 %
  // 3 = 13.
  rooms = std::max(rooms, 1);
  cell = dayIndex * rooms + cell % rooms;
}

// Minutes of a time of day, for the selector's time slots.
double minutesOf(double time) { return std::round(mv::model::timePart(time) * 1440.0); }

}  // namespace

double Schedule::SelectorStartDate() const {
  const ScheduleContext& d = *d_;
  if (!d.settings.AllowSelector) return kNoDate;
  const ScheduleState::Selection& sel = d.state.selection;
  const qint32 rooms = std::max(roomCount(d), 1);
  switch (d.viewMode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      return d.settings.MinDate + sel.SelectedCol;
    case vmcNormalDayRoomTopTimeLeft:
      // The column counts rooms within days, so the whole-number division drops the room: with 3
      // rooms, column 7 is 2 days after MinDate.
      return d.settings.MinDate + sel.SelectedCol / rooms;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime:
      return d.settings.MinDate + sel.SelectedRow;
    case vmcNormalDayRoomLeftTimeTop:
      return d.settings.MinDate + sel.SelectedRow / rooms;
    case vmcMonth:
      if (!d.month) return kNoDate;
      // The month view keeps its own selected day, so the grid's selected row and column play no
      // part here.
      return mv::OleDate::fromDate(QDate(d.month->Year(), d.month->Month(), d.month->SelDay()));
    case vmcList:
      return d.dayPlanner ? d.dayPlanner->DisplayDate() : kNoDate;
    default:
      return kNoDate;
  }
}

// The time of day in the value is dropped. A date outside MinDate to MaxDate, or a call while
// printing or with the selector off, is ignored without an error and the selector stays where it
// was.
void Schedule::setSelectorStartDate(double value) {
  ScheduleContext& d = *d_;
  if (d.printing() || !d.settings.AllowSelector) return;
  const double date = mv::model::datePart(value);
  if (date < d.settings.MinDate || date > d.settings.MaxDate) return;
  d.report("SelectorStartDate", "[Let]", [&] {
    const auto index = static_cast<qint32>(date - d.settings.MinDate);
    const qint32 mode = d.viewMode();
    if (mode == vmcMonth) {
      if (!d.month) return;
      const QDate day = mv::OleDate::toDate(date);
      // The month is switched before the day is set, so the day is chosen within the new month.
      d.month->SetCurDate(day.month(), day.year());
      d.month->setSelDay(day.day());
    } else if (mode == vmcList) {
      if (d.dayPlanner) d.dayPlanner->setDisplayDate(date);
    } else if (dateAxisOnColumns(mode)) {
      // Where the columns hold days only, a room count of 1 makes the cell index equal the day
      // index.
      setDayOf(d.state.selection.SelectedCol, index, mode == vmcNormalDayRoomTopTimeLeft ? roomCount(d) : 1);
      d.refresh();
    } else if (dateAxisOnRows(mode)) {
      setDayOf(d.state.selection.SelectedRow, index, mode == vmcNormalDayRoomLeftTimeTop ? roomCount(d) : 1);
      d.refresh();
    }
  });
}

qint32 Schedule::SelectorStartRoom() const {
  const ScheduleContext& d = *d_;
  const qint32 rooms = roomCount(d);
  // Rooms count from 1 and cells from 0, which leaves 0 free to mean no room. Leaving early with
  // no rooms also protects the remainders below from a zero divisor.
  if (!d.settings.AllowSelector || rooms == 0) return 0;
  const ScheduleState::Selection& sel = d.state.selection;
  switch (d.viewMode()) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      return sel.SelectedCol + 1;
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime:
      return sel.SelectedRow + 1;
    case vmcNormalDayRoomTopTimeLeft:
      return sel.SelectedCol % rooms + 1;
    case vmcNormalDayRoomLeftTimeTop:
      return sel.SelectedRow % rooms + 1;
    default:
      return 0;
  }
}

void Schedule::setSelectorStartRoom(qint32 value) {
  ScheduleContext& d = *d_;
  const qint32 rooms = roomCount(d);
  if (d.printing() || !d.settings.AllowSelector || value < 1 || value > rooms) return;
  d.report("SelectorStartRoom", "[Let]", [&] {
    ScheduleState::Selection& sel = d.state.selection;
    switch (d.viewMode()) {
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalDayLeftRoomTopNoTime:
        sel.SelectedCol = value - 1;
        break;
      case vmcNormalRoomLeftTimeTop:
      case vmcNormalDayTopRoomLeftNoTime:
        sel.SelectedRow = value - 1;
        break;
      case vmcNormalDayRoomTopTimeLeft:  // the day stays
        // Steps back to the first room of the selected day, then forward to the wanted one: with 3
        // rooms, column 7 and room 3 give 7 - 1 + 3 - 1 = 8.
        sel.SelectedCol = sel.SelectedCol - sel.SelectedCol % rooms + value - 1;
        break;
      case vmcNormalDayRoomLeftTimeTop:
        sel.SelectedRow = sel.SelectedRow - sel.SelectedRow % rooms + value - 1;
        break;
      // Views without a room axis leave the lambda here, so nothing is stored or repainted.
      default:
        return;
    }
    d.refresh();
  });
}

double Schedule::SelectorStartTime() const {
  const ScheduleContext& d = *d_;
  if (!d.settings.AllowSelector) return kNoTime;
  const double start = d.settings.StartTime;
  // Times are fractions of a day, so an increment of 30 minutes becomes 30 / 1440.
  const double slot = static_cast<int>(d.settings.ScheduleIncrement) / 1440.0;
  const ScheduleState::Selection& sel = d.state.selection;
  const qint32 mode = d.viewMode();
  // These range tests depend on the order of the view mode values: first the modes with time down
  // the rows, then those with time across the columns. A new or moved mode must keep to that order
  // here and in the setter. With a start of 8:00 and 30-minute slots, row 3 reads as 9:30.
  if (mode <= vmcNormalDayRoomTopTimeLeft) return start + sel.SelectedRow * slot;
  if (mode <= vmcNormalDayRoomLeftTimeTop) return start + sel.SelectedCol * slot;
  if (mode == vmcList) return d.dayPlanner ? d.dayPlanner->SelectorStartTime() : kNoTime;
  return kNoTime;
}

void Schedule::setSelectorStartTime(double value) {
  ScheduleContext& d = *d_;
  if (d.printing() || !d.settings.AllowSelector) return;
  // Both times are rounded to whole minutes before they are compared and divided; otherwise a tiny
  // floating-point shortfall could put a time on a slot boundary into the slot before.
  const double startMinutes = minutesOf(d.settings.StartTime);
  const double minutes = minutesOf(value);
  if (minutes < startMinutes || minutes > startMinutes + DayLength() * 60) return;
  d.report("SelectorStartTime", "[Let]", [&] {
    // The cast cuts down to the slot that contains the time: from 8:00 with 30-minute slots, 9:45
    // is 105 / 30, index 3, and reads back as 9:30.
    const auto index = static_cast<qint32>((minutes - startMinutes) / static_cast<int>(ScheduleIncrement()));
    const qint32 mode = d.viewMode();
    if (mode <= vmcNormalDayRoomTopTimeLeft) {
      d.state.selection.SelectedRow = index;
    } else if (mode <= vmcNormalDayRoomLeftTimeTop) {
      d.state.selection.SelectedCol = index;
    } else {
      if (mode == vmcList && d.dayPlanner) d.dayPlanner->setSelectorStartTime(value);
      return;
    }
    d.refresh();
  });
}

qint32 Schedule::SelectorCellLength() const {
  return d_->settings.AllowSelector ? d_->state.selection.SelectedRowColCount : 0;
}

void Schedule::setSelectorCellLength(qint32 value) {
  ScheduleContext& d = *d_;
  if (d.printing() || !d.settings.AllowSelector) return;
  d.report("SelectorCellLength", "[Let]", [&] {
    // A negative length is stored as 0, and the renderer corrects the selector before the repaint
    // shows it.
    d.state.selection.SelectedRowColCount = std::max(value, 0);
    d.renderer().CorrectSelector();
    d.refresh();
  });
}

std::shared_ptr<CScheduleEl> Schedule::SelectedItem() const {
  const ScheduleContext& d = *d_;
  if (HostedView* view = d.currentHostedView()) return view->SelectedItem();
  // The grid holds the item weakly, so once the item is destroyed the selection reads as null.
  return d.state.selection.SelectedItem.lock();
}

// The event is held back only when a hosted view already has this item or when an empty grid
// selection is cleared again; choosing the same grid item twice still raises it.
void Schedule::setSelectedItem(const std::shared_ptr<CScheduleEl>& item) {
  ScheduleContext& d = *d_;
  bool changed = true;
  d.report("SelectedItem", "[Set]", [&] {
    if (HostedView* view = d.currentHostedView()) {
      if (view->SelectedItem() == item) {
        changed = false;
        return;
      }
      view->setSelectedItem(item);
      return;
    }
    const std::shared_ptr<CScheduleEl> old = d.state.selection.SelectedItem.lock();
    if (!old && !item) {
      changed = false;
      return;
    }
    // An open edit goes to its own item before another one is selected; a box still waiting to
    // open on another item opens no more, unless the pointer merely passed over (AutoHilite).
    if (item != old) d.inPlaceEditor().SaveDisplayText();
    if (item != d.inPlaceEditor().item() && !d.state.mouse.HoverSelects) d.inPlaceEditor().callOff();
    d.state.selection.SelectedItem = item;
    qint32& hilited = d.state.paint.HilitedItemIndex;
    // Item indexes start at 1 and 0 means none. A highlight index left beyond the end of the
    // collection is reset, so the code below does not repaint an item that is gone.
    if (item && d.items && hilited > d.items->Count()) hilited = 0;
    // Only the two items concerned are painted again: the one drawn highlighted loses its marks,
    // the new one gets them (or the old one loses them when the selection is cleared).
    GridRenderer& renderer = d.renderer();
    const qint32 now = item ? item->Index() : 0;
    // A copy, because hilited refers to the live paint state and the tests below need the value
    // from before the repaints.
    const qint32 before = hilited;
    if (before > 0 && before != now) renderer.repaintItem(before, false);
    if (now > 0) renderer.repaintItem(now, true);
    else if (old && old->Index() > 0 && old->Index() != before) renderer.repaintItem(old->Index(), false);
  });
  // Raised after the new selection is stored, and passes what the getter now answers rather than
  // the argument.
  if (changed) d.events.raise<&Schedule::SelectedItemChange>(SelectedItem());
}
