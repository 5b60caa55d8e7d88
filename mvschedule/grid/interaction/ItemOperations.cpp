/*
 * Adds, edits, deletes, copies and moves schedule items for the grid's gestures and for the public
 * Schedule members, which forward to it. A new item passes the place, date and time checks of
 * makeDefault before the collection adds it, and may then go on to the editor. EditItem and
 * OpenEditor share one path through edit to editChecked and differ in how they treat an item that
 * vanished on the way. Handlers of the host can change the collection during an event, so
 * editChecked looks the index up again afterwards. Flags in the shared state mark an operation
 * under way, guard against re-entry and hold back repaints.
 */
#include "mvschedule/grid/interaction/ItemOperations.h"

#include <QScopedValueRollback>
#include <QScopeGuard>
#include <cmath>
#include <optional>
#include <vector>

#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/NewItemMark.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategoryEl.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/CScheduleItemPropEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/EditorWindow.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/PromptService.h"

namespace {

constexpr double kRoomViewDate = 29221;  // 1 January 1980: the date of items added in views 1 and 4
// Marks a selector cell that has no time of its own; makeDefault then takes the start of the grid
// day.
constexpr double kNoTime = -2;
// Stands in place of a time for the all-day band. Real times are fractions of a day, so 0.375 is
// 09:00.
constexpr double kAllDay = -1;
constexpr qint32 kMinutesPerDay = 1440;

mv::MvError indexError(qint32 index) {
  return mv::MvError(mv::MvError::kSubscriptOutOfRange,
                     QStringLiteral("The specified index is out of range! Index: %1").arg(index));
}

// The resource texts spell a line break as the four letters CRLF.
QString withLineBreaks(QString text) { return text.replace(QLatin1String("CRLF"), QLatin1String("\r\n")); }

// Rounding to whole minutes keeps floating-point remainders out of comparisons: 0.375 gives 540.
// kAllDay would give -1440, so makeDefault tests for it before comparing.
qint32 minutesOf(double time) { return static_cast<qint32>(std::llround(time * kMinutesPerDay)); }

// The item's place and time under the delete question, as the view shows them.
QString detailsOf(const ScheduleContext& d, const CScheduleEl& item) {
  const QString lineBreak = QStringLiteral("\r\n");
  const qint32 mode = d.viewMode();
  // Modes 1 and 4 show no date, as items added there carry the fixed kRoomViewDate. Modes 0 and 3
  // show no room, and 2 and 5 show both.
  const bool dateLine = mode == 0 || mode == 2 || mode == 3 || mode == 5;
  const bool roomLine = mode == 1 || mode == 2 || mode == 4 || mode == 5;
  QString text = lineBreak + lineBreak;
  if (dateLine) text += ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(item.StartDate()) + lineBreak;
  if (roomLine) {
    // A room that the collection does not know is shown by the text stored in the item.
    const QString room = d.rooms->Exists(item.Room()) ? d.rooms->Item(item.Room())->Name() : item.Room();
    text += d.rooms->DisplayName() + QStringLiteral(": ") + room + lineBreak;
  }
  text += ResText(303) + QStringLiteral(": ") + Globals::DateText(mv::model::timePart(item.GetStartTime())) + lineBreak;
  text += ResText(308) + QStringLiteral(": ") + QString::number(item.Length());
  return text;
}

}  // namespace

ItemOperations::ItemOperations(ScheduleContext& context) : d_(context) {}

// ---- A new item ----

std::shared_ptr<CScheduleEl> ItemOperations::MakeDefaultAppt(qint32 x, qint32 y, qint32 length,
                                                            bool useSelectorCell, PointRead read) {
  return makeDefault(x, y, length, useSelectorCell, read, {});
}

// Each failed check leaves the lambda early with result still empty, while the repaint and the
// release of the mark below follow in either case. The order matters: the place is checked first,
// then the item is added, filled from its source, marked as new and offered to the editor.
std::shared_ptr<CScheduleEl> ItemOperations::makeDefault(qint32 x, qint32 y, qint32 length, bool useSelectorCell,
                                                        PointRead read,
                                                        const std::function<void(CScheduleEl&)>& fromSource) {
  std::shared_ptr<CScheduleEl> result;
  // Declared outside the lambda because the mark has to last beyond it, up to the repaint.
  std::optional<NewItemMark> mark;
  mv::reportErrors("Schedule", "MakeDefaultAppt", [&] {
    Schedule& q = d_.q;
    GridGeometry& g = d_.geometry();
    const qint32 mode = d_.viewMode();
    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    const bool roomless = mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayLeftTimeTop;
    if (length <= 0) length = q.ScheduleIncrement();
    // Only the two views without rooms can take an item while no room exists.
    if (!roomless && rooms == 0) return;
    double date = 0;
    qint32 room = 0;
    QString roomName;
    double time = 0;
    if (useSelectorCell) {
      const ScheduleState::Paint& cell = d_.state.paint;
      date = cell.SelectorCellDate;
      room = cell.SelectorCellRoom;
      if (room >= 1 && room <= rooms) roomName = d_.rooms->Item(room)->Name();
      time = cell.SelectorCellTime == kNoTime ? g.startTime() : cell.SelectorCellTime;
      if (!EnabledAreas(d_).byValues(date, room, time, length)) return;
    } else {
      const qint32 increment = q.ScheduleIncrement();
      // Rounds up to whole cells: 50 minutes at an increment of 15 are 3 full cells and a rest, so
      // 4 are tested.
      const qint32 cells = length / increment + (length % increment != 0 ? 1 : 0);
      // A drop's place has its cells tested by value once its time is known.
      const bool place = read == kDropped && mode <= vmcNormalDayRoomLeftTimeTop;
      if (!place && !EnabledAreas(d_).areaByCor(x, y, cells)) return;
      // Pixels over the header or the left margin belong to no cell and would otherwise be
      // converted to a day and time.
      if (mode <= vmcNormalDayRoomLeftTimeTop && (y < g.headerSize() || x < g.leftMarginCor())) return;
      date = mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalRoomLeftTimeTop ? kRoomViewDate : g.dayFromCor(x, y);
      if (!roomless) {
        room = g.roomFromCor(x, y);
        if (room < 1 || room > rooms) return;
        roomName = d_.rooms->Item(room)->Name();
      }
      time = mode > vmcNormalDayRoomLeftTimeTop ? g.startTime()
             : place                            ? g.dropTimeFromCor(x, y, 0, false, length)
                                                : g.cellTimeFromCor(x, y);
      // The day is read from the pixel again, since date holds kRoomViewDate in the room views.
      if (place && !EnabledAreas(d_).byValues(g.dayFromCor(x, y), room, time, length)) return;
    }
    if (!roomless && (room < 1 || room > rooms)) return;
    // The room views are left out, as their fixed date of 1980 need not lie within
    // MinDate..MaxDate.
    if (mode != vmcNormalRoomTopTimeLeft && mode != vmcNormalRoomLeftTimeTop &&
        (date < d_.settings.MinDate || date > d_.settings.MaxDate))
      return;
    // Only the start is compared here, in minutes: a grid day from 08:00 to 18:00 admits 480 to
    // 1080. The all-day value has no place in that range and is exempt.
    if (time != kAllDay && (minutesOf(time) < minutesOf(g.startTime()) || minutesOf(time) > minutesOf(g.endTime())))
      return;
    const std::shared_ptr<CScheduleEl> item = d_.items->Add(QString(), date, roomName, time, length, QString());
    if (!item) return;
    // The source's data goes in before the editor opens, so the editor shows it. IsEvent is set
    // afterwards, so the place decides it and not the source.
    if (fromSource) fromSource(*item);
    item->setIsEvent(time == kAllDay);
    mark.emplace(item);
    result = item;
    // OpenEditor is used rather than EditItem, so a host that removes the new item during the
    // events causes no error.
    if (q.AllowAddDialog() && q.AllowEdit()) mark->openDialog(d_.items.get(), [&](qint32 index) { OpenEditor(index); });
  });
  // The first paint after the add leaves a new item out where effects are on; the add ends after it.
  d_.refresh();
  mark.reset();
  // A cancelled editor took the new item out again.
  if (result && result->Index() == 0) result.reset();
  return result;
}

// ---- The editor ----

bool ItemOperations::EditItem(qint32 index) {
  const std::optional<bool> shown = edit(index);
  // The host took the item out while its events were raised: the caller hears of it.
  if (!shown) throw indexError(index);
  return *shown;
}

// An item that vanished counts as not shown. An index outside the collection still throws, as edit
// checks it first.
bool ItemOperations::OpenEditor(qint32 index) { return edit(index).value_or(false); }

// Returns true when the editor was shown and accepted or stays open modeless, false when it was
// refused or cancelled, and none when the item disappeared during an event.
std::optional<bool> ItemOperations::edit(qint32 index) {
  if (d_.printing()) return false;
  // AllowEdit is tested only while UserAction is set, so a call from the host's code passes here
  // even with editing switched off.
  if (d_.state.flags.UserAction && !d_.q.AllowEdit()) return false;
  d_.state.addDrag.Cancelled = true;
  // Thrown outside the try, so a bad index reaches the caller, while a failure in the editor
  // itself ends in an error box and false.
  if (!d_.items || index < 1 || index > d_.items->Count()) throw indexError(index);
  try {
    return editChecked(index);
  } catch (const std::exception& e) {
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nIndex:") + QString::number(index),
                     QStringLiteral("Schedule"), QStringLiteral("EditItem"));
    return false;
  }
}

std::optional<bool> ItemOperations::editChecked(qint32 index) {
  Schedule& q = d_.q;
  const CScheduleCol* items = d_.items.get();
  const std::shared_ptr<CScheduleEl> item = items->Item(ItemKey(index));
  if (!item || item->BlackOut()) return false;
  // One dialog per item or series: an open one comes forward instead.
  if (ScheduleModule::IsApptPropertyWindowOpen(*item, true, false)) return false;
  bool series = false;
  // A group of one is treated as a single item and gets no question.
  if (d_.items->GroupCount(item->GroupId()) >= 2) {
    // The host may cancel the edit or clear prompt. Without the question series stays false, so
    // just this occurrence is edited.
    bool prompt = true;
    bool cancel = false;
    d_.events.raise<&Schedule::BeforeRecurrencePrompt>(index, prompt, cancel);
    if (cancel) return false;
    if (prompt) {
      const mv::PromptResult answer =
          mv::MsgBox(withLineBreaks(ResText(380)), mv::pbYesNoCancel | mv::piExclamation, ResText(381));
      if (answer == mv::prCancel) return false;
      // Yes edits the one occurrence and No the series, which then goes through the picker below.
      series = answer == mv::prNo;
    }
  }
  ScheduleDialogs* dialogs = ScheduleDialogs::current();
  if (!dialogs) return false;
  CAppointmentDetailCol keys;
  if (series) {
    const DialogResult picked = dialogs->PickOccurrences(q, item);
    if (!picked.isAccepted() || !picked.keys()) return false;
    keys = *picked.keys();
  }
  // The host's handlers may have removed, added or sorted items since the index was read.
  index = positionNow(item, items);
  if (index == 0) return std::nullopt;
  ScheduleState::ItemOps& ops = d_.state.itemOps;
  // Set before the event and cleared only once it returns without a cancel, so the flag stays True
  // if the host cancels or a handler throws.
  ops.EditCancelledByHost = true;
  bool cancel = false;
  d_.events.raise<&Schedule::BeforeEdit>(index, cancel);
  if (cancel) return false;
  ops.EditCancelledByHost = false;
  // BeforeEdit can change the collection as well, so the index found before it is not reused.
  index = positionNow(item, items);
  if (index == 0) return std::nullopt;
  // A series already has its keys from the picker; a single item gets one entry with its current
  // index.
  if (!series) keys.Add(index, item->GroupId(), item->ClusterId(), item->UniqueKey());
  const AppointmentDialogOutcome outcome = dialogs->EditAppointment(q, item, keys, series);
  // The dialog may have taken the release of the mouse button. Without this reset the grid would
  // go on as if the button were still held.
  d_.mouse().setPointer(MouseController::kDefaultPointer);
  d_.state.mouse.Pressed = false;
  // A modeless dialog is still open at this point, so there is no result to test and no repaint to
  // make yet.
  if (outcome.shownModeless) return true;
  if (!outcome.result.isAccepted()) return false;
  d_.refresh();
  return true;
}

void ItemOperations::CloseAllPropertyWindows() {
  mv::reportErrors("Schedule", "CloseAllPropertyWindows", [&] {
    if (!d_.items) return;
    // Unloading a window takes it out of the registry: walk a copy.
    const QList<EditorWindow*> windows = EditorWindowRegistry::instance().Windows();
    for (EditorWindow* window : windows) {
      // Unloading one window may have closed others in the copy; membership is tested before the
      // pointer is followed.
      if (!EditorWindowRegistry::instance().Windows().contains(window)) continue;
      if (window->EditorKind() != EditorWindow::Kind::Appointment) continue;
      // The cast is valid only after the kind test above, as other editors hold other types of
      // object.
      const auto* item = static_cast<const CScheduleEl*>(window->EditedObject());
      // The registry is shared by the whole program, so windows for items of another schedule are
      // left open.
      if (item && item->Parent() == d_.items.get()) window->Unload();
    }
  });
}

// ---- Delete, copy, move ----

bool ItemOperations::DeleteItem(qint32 index) {
  ScheduleState::ItemOps& ops = d_.state.itemOps;
  // The flag stops a second delete from starting while the first still waits for its answer; the
  // rollback below resets it on every way out.
  if (d_.printing() || ops.DeleteInProgress) return false;
  if (!d_.items || index < 1 || index > d_.items->Count()) throw indexError(index);
  QScopedValueRollback asking(ops.DeleteInProgress, true);
  const bool removed = mv::reportErrors("Schedule", "DeleteItem", false, [&] {
    const std::shared_ptr<CScheduleEl> item = d_.items->Item(ItemKey(index));
    const bool series = d_.settings.AllowRecurrences && d_.items->GroupCount(item->GroupId()) > 1;
    const QString question = series ? withLineBreaks(ResText(109)) : ResText(102);
    // The collection asks the question and does the removal, and its answer becomes the result.
    return d_.items->Remove(ItemKey(index), question + detailsOf(d_, *item), false);
  });
  d_.refresh();
  return removed;
}

std::shared_ptr<CScheduleEl> ItemOperations::CloneItem(const std::shared_ptr<CScheduleEl>& oldItem,
                                                       const QString& newName, double newDate, const QString& newRoom,
                                                       double newStartTime) {
  if (!oldItem) return nullptr;
  return mv::reportErrors("Schedule", "CloneItem", std::shared_ptr<CScheduleEl>(), [&] {
    CScheduleCol& items = *d_.items;
    // The earlier setting is remembered and put back, so a host that had already suppressed events
    // finds them still suppressed.
    const bool quiet = items.SuppressEvents();
    items.setSuppressEvents(true);
    // The collection still reports the validation of an add; the copy is made without a word.
    QScopedValueRollback internal(d_.state.itemOps.InternalAdd, true);
    const auto resume = qScopeGuard([&] { items.setSuppressEvents(quiet); });
    // An event's length reads 0: its copy keeps the length it has back when it stops being one.
    const std::shared_ptr<CScheduleEl> copy = items.Add(newName, newDate, newRoom, newStartTime,
                                                        oldItem->TimedLength(), oldItem->DisplayText(),
                                                        oldItem->Category(), false);
    if (!copy) return copy;
    // Group and cluster ids are not among the values copied here, so the copy is not tied to the
    // old item's series by this method.
    copy->setBlackOut(oldItem->BlackOut());
    copy->setId(oldItem->Id());
    copy->setItemData(oldItem->ItemData());
    copy->setIsEvent(oldItem->IsEvent());
    copy->setNotes(oldItem->Notes());
    copy->setPriority(oldItem->Priority());
    copy->setReadOnly(oldItem->ReadOnly());
    copy->setSubject(oldItem->Subject());
    copy->setTag(oldItem->Tag());
    copy->setToolTipText(oldItem->ToolTipText());
    // The further categories sit one per category group: the copy's slots take the names.
    if (CSchCategoryCol* from = oldItem->Categories()) {
      CSchCategoryCol* to = copy->Categories();
      // Slots count from 1. With three names in the source and two slots in the copy, the first
      // two are renamed and the third is added.
      qint32 slot = 0;
      for (const auto& category : *from) {
        ++slot;
        if (slot <= to->Count())
          to->Item(slot)->setName(category->Name());
        else
          to->Add(category->Name());
      }
    }
    if (CScheduleItemPropCol* properties = oldItem->ExtraProperties())
      for (const auto& property : *properties) copy->ExtraProperties()->Add(property->Name(), property->Value());
    return copy;
  });
}

// Works in two passes: the first computes and checks each new place, the second writes them. A
// single refusal returns before anything is written, so the series moves as a whole or not at all.
// A move by nothing and a group without items both return false.
bool ItemOperations::MoveSeries(const QString& groupId, qint32 days, qint32 rooms, qint32 minutes, bool checkNoDrops) {
  return mv::reportErrors("Schedule", "MoveSeries", false, [&] {
    if (days == 0 && rooms == 0 && minutes == 0) return false;
    struct Move {
      std::shared_ptr<CScheduleEl> item;
      double date;
      QString room;
      double time;
    };
    // The list keeps the items alive and holds their new values, so no setter runs while the
    // collection is being walked.
    std::vector<Move> moves;
    const qint32 roomCount = d_.rooms ? d_.rooms->Count() : 0;
    for (const auto& item : *d_.items) {
      if (item->GroupId().compare(groupId, Qt::CaseInsensitive) != 0) continue;
      Move move{item, item->StartDate(), item->Room(), item->StartTimeValue()};
      if (rooms != 0) {
        // Rooms move by position, counted from 1: room 2 of 3 moved by 2 would be 4, which refuses
        // the whole move.
        const qint32 index = d_.q.ResolveRoom(item->Room()) + rooms;
        if (index < 1 || index > roomCount) return false;
        move.room = d_.rooms->Item(index)->Name();
      }
      // A time moved past midnight moves the date with it.
      const qint32 start = minutesOf(item->StartTimeValue()) + minutes;
      // Rounds down to whole days, which plain division does not do below zero. 23:30 plus 60
      // minutes is 1470, so carry is 1 and the time 00:30. 00:15 minus 30 is -15, so carry is -1
      // and the time 23:45 on the day before.
      const qint32 carry = start >= 0 ? start / kMinutesPerDay : -((-start + kMinutesPerDay - 1) / kMinutesPerDay);
      move.date = item->StartDate() + days + carry;
      move.time = (start - carry * kMinutesPerDay) / double(kMinutesPerDay);
      if (move.date > mv::model::kMaxDate) return false;
      // The new place is tested with the item's own length, so one occurrence meeting a no-drop
      // area stops the series.
      if (checkNoDrops && d_.noDropAreas && d_.noDropAreas->Exists(move.date, move.room, move.time, item->Length()))
        return false;
      moves.push_back(std::move(move));
    }
    if (moves.empty()) return false;
    {
      // Held only for this block, so the setters cause no repaint each and the refresh after it
      // runs once with the flag restored.
      QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
      for (const Move& move : moves) {
        move.item->setStartDate(move.date);
        if (rooms != 0) move.item->setRoom(move.room);
        move.item->setStartTimeValue(move.time);
      }
    }
    d_.refresh();
    return true;
  });
}

// Collects the items whose group or cluster id equals the given one, ignoring case; an empty id
// therefore matches items that have none. The indexes are those of the moment, and a later add,
// removal or sort can make them stale.
CAppointmentDetailCol ItemOperations::matching(const QString& id, bool cluster) {
  CAppointmentDetailCol list;
  mv::reportErrors("Schedule", cluster ? "GetClustered" : "GetGrouped", [&] {
    for (const auto& item : *d_.items) {
      const QString key = cluster ? item->ClusterId() : item->GroupId();
      if (key.compare(id, Qt::CaseInsensitive) == 0)
        list.Add(item->Index(), item->GroupId(), item->ClusterId(), item->UniqueKey());
    }
  });
  return list;
}

CAppointmentDetailCol ItemOperations::GetGrouped(const QString& groupId) { return matching(groupId, false); }

CAppointmentDetailCol ItemOperations::GetClustered(const QString& clusterId) { return matching(clusterId, true); }

// ---- The control's public members ----

bool Schedule::EditItem(qint32 Index) { return d_->itemOps().EditItem(Index); }

bool Schedule::DeleteItem(qint32 Index) { return d_->itemOps().DeleteItem(Index); }

// OldItem comes in by reference but is only read, so the caller's pointer stays as it was.
std::shared_ptr<CScheduleEl> Schedule::CloneItem(std::shared_ptr<CScheduleEl>& OldItem, const QString& NewName,
                                                 double newDate, const QString& NewRoom, double NewStartTime) {
  return d_->itemOps().CloneItem(OldItem, NewName, newDate, NewRoom, NewStartTime);
}

// The three steps are days, room positions and minutes; negative values move the series back.
bool Schedule::MoveSeries(const QString& sGroupId, qint32 lIncDates, qint32 lIncRooms, qint32 lIncTimes,
                          bool bCheckNoDrops) {
  return d_->itemOps().MoveSeries(sGroupId, lIncDates, lIncRooms, lIncTimes, bCheckNoDrops);
}

// An id that no item carries gives an empty list.
CAppointmentDetailCol Schedule::GetGrouped(const QString& sGroupId) { return d_->itemOps().GetGrouped(sGroupId); }

CAppointmentDetailCol Schedule::GetClustered(const QString& sClusterId) {
  return d_->itemOps().GetClustered(sClusterId);
}

void Schedule::CloseAllPropertyWindows() { d_->itemOps().CloseAllPropertyWindows(); }
