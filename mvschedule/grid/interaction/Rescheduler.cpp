#include "mvschedule/grid/interaction/Rescheduler.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/PromptService.h"

namespace {

constexpr qint32 kMinutesInDay = 1440;
constexpr double kBandTime = -1;

// Whole minutes of a time of day (the date part and the sign of the special values dropped).
qint32 minutesOfDay(double time) {
  const double fraction = std::fabs(time) - std::floor(std::fabs(time));
  return static_cast<qint32>(std::llround(fraction * kMinutesInDay)) % kMinutesInDay;
}

bool roomless(qint32 mode) { return mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayLeftTimeTop; }
bool dayless(qint32 mode) { return mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalRoomLeftTimeTop; }
bool timeless(qint32 mode) { return mode == vmcNormalDayLeftRoomTopNoTime || mode == vmcNormalDayTopRoomLeftNoTime; }

}  // namespace

// Where the drop puts the item.
struct Rescheduler::Target {
  double day = 0;
  qint32 room = 0;
  QString roomName;
  double time = 0;
};

Rescheduler::Rescheduler(ScheduleContext& context, CTempFile& file, qint32 grab, bool cutStart)
    : d_(context), file_(file), grab_(grab), cutStart_(cutStart) {}

bool Rescheduler::isOwnDrag(const CScheduleEl& loaded) const {
  const ScheduleState::Drag& s = d_.state.drag;
  // Keys repeat between controls and programs: only the file this control wrote for its drag says
  // the drop is that drag's item (another one of its key may come while this drag still waits).
  return s.IsDragSource && d_.tempFile && d_.tempFile->CreatedFiles().contains(file_.FileName()) &&
         s.DragUniqueKey == loaded.UniqueKey() && d_.items->GetUniqueIndex(loaded.UniqueKey()) > 0;
}

QString Rescheduler::timeText(double time) const {
  const QString format = d_.q.TimeFormat() == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
  return mv::model::formatDate(mv::model::timePart(time), format);
}

bool Rescheduler::RescheduleAppt(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect) {
  if (d_.printing()) return false;
  std::shared_ptr<CScheduleEl> placed;
  bool answered = true;
  try {
    d_.tips().HideToolTip();
    if (d_.dragOutline) d_.dragOutline->stop();
    answered = run(x, y, copy, operation, effect, placed);
  } catch (const RefusedCopy&) {
    d_.refresh();
    throw ResError(414);
  } catch (const std::exception& e) {
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QStringLiteral("Schedule"), QStringLiteral("RescheduleAppt"));
  }
  if (!answered) return false;
  const bool answer = placed != nullptr;
  file_.ConfirmTempFile(true, answer);
  d_.state.mouse.Pressed = false;
  if (answer) {
    if (copy)
      d_.events.raise<&Schedule::AfterCopy>(placed);
    else
      d_.events.raise<&Schedule::AfterMove>(placed);
  }
  return answer;
}

bool Rescheduler::run(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect,
                      std::shared_ptr<CScheduleEl>& placed) {
  const std::shared_ptr<CScheduleEl> loaded = file_.LoadScheduleTempFile(sourceMode_);
  // A file that does not load (its failure was shown) changes nothing.
  if (!loaded) return false;
  CScheduleCol& items = *d_.items;
  if (copy) {
    loaded->NewUKey();
    loaded->setGUID(Globals::GetGUID());
  }
  // The multi-day flag as the collection would see it, without entering its lists.
  bool activity = false;
  {
    const std::shared_ptr<CScheduleEl> probe =
        items.makeProbe(loaded->StartDate(), loaded->Room(), loaded->StartTimeValue(), loaded->Length());
    activity = !loaded->IsEvent() && probe->IsActivity();
    items.releaseProbe(*probe);
  }

  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  const qint32 bandBottom = g.headerSize() + d_.q.EventHeaderHeight();
  Target target;
  if (!dayless(mode)) {
    target.day = g.placeDayFromCor(x, y);
    // A point outside the range of days (where the lookup answers the zero date) places nothing.
    if (!g.dayInRange(x, y)) return true;
  }
  if (!roomless(mode)) target.room = g.roomFromCor(x, y);
  bool belowBand = y > bandBottom;
  if (isTimeTopView(mode) || isTimeLeftView(mode)) {
    // The time the drag-over showed for this place.
    target.time = g.placeTimeFromCor(x, y, grab_, cutStart_);
    if (isTimeLeftView(mode)) {
      belowBand = target.time != kBandTime;
      // A multi-day activity over the band keeps its own time.
      if (!belowBand && activity) target.time = loaded->StartTimeValue();
    }
  } else {  // its own time; an event's is none (the time it keeps is for when it stops being one)
    target.time = loaded->IsEvent() ? kBandTime : loaded->StartTimeValue();
  }
  // A timed item stays inside the grid day: it starts that much earlier. Views without a time
  // show none and the user moved only the day or room: the item keeps its own.
  if (!activity && !timeless(mode)) target.time = g.timeInGridDay(target.time, loaded->Length());
  if (!roomless(mode)) {
    if (target.room <= 0) return true;
    target.room = std::min(target.room, d_.rooms->Count());
    target.roomName = d_.rooms->Item(target.room)->Name();
  }

  const bool own = isOwnDrag(*loaded);
  qint32 oldRoom = 0;
  if (!roomless(mode) && own && d_.rooms->Exists(loaded->Room())) oldRoom = d_.rooms->GetIndex(loaded->Room());
  const bool dayChanged = std::floor(loaded->StartDate()) != std::floor(target.day);
  const bool roomChanged = oldRoom != target.room;
  bool changed = roomless(mode) ? dayChanged : dayless(mode) ? roomChanged : dayChanged || roomChanged;
  // An event's time reads as midnight, whatever time it keeps for when it stops being one.
  const double ownTime = loaded->IsEvent() ? 0 : loaded->GetStartTime();
  if (minutesOfDay(ownTime) != minutesOfDay(target.time)) changed = true;
  // An item from another window is always a change.
  if (!own) changed = true;
  if (!changed) {
    effect = 0;
    return false;
  }

  if (activity && belowBand) {
    const qint32 length = loaded->Length() % kMinutesInDay;
    loaded->setLength(length == 0 ? qint32(d_.q.ScheduleIncrement()) : length);
  }

  bool cancel = false;
  const qint32 given = loaded->Length();
  qint32 length = given;
  d_.events.raise<&Schedule::DragDropScheduleItem>(target.day, target.room, target.time, length,
                                                   DragOperationConstants(operation), x, y, effect, cancel);
  if (effect == 0) return true;
  // Only a length the host changed is stored: an event's reads 0, and the one it keeps stays.
  if (length != given) loaded->setLength(std::max(length, 1));
  if (cancel) return true;

  qint32 oldIndex = own ? items.GetUniqueIndex(loaded->UniqueKey()) : 0;

  if (target.time != kBandTime && d_.q.ConflictWarn() &&
      items.Conflicts()->IsConflictByData(target.day, QString::number(target.room), target.time, loaded->Length(),
                                          QString::number(oldIndex))) {
    QString prompt = ResText(101) + QStringLiteral("\r\n") + ResText(106);
    d_.events.raise<&Schedule::BeforeConflictPrompt>(prompt);
    prompt = prompt.trimmed();
    if (!prompt.isEmpty() && mv::MsgBox(prompt, mv::pbYesNo | mv::piQuestion, ResText(300)) != mv::prYes) {
      d_.refresh();
      return true;
    }
  }

  bool doPrompt = true;
  cancel = false;
  const QString roomName = roomless(mode) ? QString() : target.roomName;
  const qint32 askedIndex = oldIndex;
  if (copy)
    d_.events.raise<&Schedule::BeforeCopy>(loaded, oldIndex, ViewModeConstants(sourceMode_), target.day, roomName,
                                           target.time, ViewModeConstants(mode), doPrompt, cancel);
  else
    d_.events.raise<&Schedule::BeforeMove>(loaded, oldIndex, ViewModeConstants(sourceMode_), target.day, roomName,
                                           target.time, ViewModeConstants(mode), doPrompt, cancel);
  if (cancel) {
    d_.refresh();
    return true;
  }
  if (doPrompt && mv::MsgBox(confirmation(*loaded, target, copy), mv::pbYesNo | mv::piQuestion,
                             ResText(copy ? 341 : 305)) != mv::prYes) {
    d_.refresh();
    return true;
  }

  // The host's handler may have added or removed items before the dragged one: unless it named
  // another item (BeforeCopy lets it), the item is found again by its key.
  if (own && oldIndex == askedIndex) {
    const qint32 now = items.GetUniqueIndex(loaded->UniqueKey());
    if (now > 0) oldIndex = now;
  }

  if (target.time == kBandTime) {
    loaded->setIsEvent(true);
  } else {
    if (loaded->IsEvent()) loaded->setLength(d_.q.ScheduleIncrement());
    loaded->setIsEvent(false);
  }
  if (!dayless(mode)) loaded->setStartDate(std::floor(target.day));
  if (!roomless(mode)) loaded->setRoom(target.roomName);
  if (target.time >= 0) loaded->setStartTimeValue(target.time);
  loaded->setIsNew(true);
  placed = place(loaded, oldIndex, copy);
  items.RaiseGoRefresh(0);
  return true;
}

std::shared_ptr<CScheduleEl> Rescheduler::place(const std::shared_ptr<CScheduleEl>& loaded, qint32 oldIndex,
                                                bool copy) {
  CScheduleCol& items = *d_.items;
  // The collection's add events stay quiet; the control reports the drop as a move or a copy.
  const bool quiet = items.SuppressEvents();
  auto append = [&] {
    items.setSuppressEvents(true);
    const auto resume = qScopeGuard([&] { items.setSuppressEvents(quiet); });
    std::shared_ptr<CScheduleEl> added = items.AddObject(loaded, 0, false);
    loaded->setIsNew(false);
    return added;
  };
  if (oldIndex == 0) return append();
  const std::shared_ptr<CScheduleEl> old =
      oldIndex >= 1 && oldIndex <= items.Count() ? items.Item(ItemKey(oldIndex)) : nullptr;
  if (!old || old->UniqueKey() != loaded->UniqueKey()) throw RefusedCopy{};
  const qint32 key = old->UniqueKey();
  QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
  if (!copy) {
    {
      QScopedValueRollback internal(d_.state.itemOps.InternalDelete, true);
      items.Remove(ItemKey(oldIndex));
    }
    std::shared_ptr<CScheduleEl> added = append();
    if (added) added->setUniqueKey(key);
    return added;
  }
  // A copy leaves any series it belonged to.
  loaded->setGroupId(Globals::GetGUID());
  std::shared_ptr<CScheduleEl> added = append();
  if (added) {
    qint32 fresh = Globals::GetRandomNumber();
    while (items.GetUniqueIndex(fresh) > 0) fresh = Globals::GetRandomNumber();
    added->setUniqueKey(fresh);
  }
  return added;
}

QString Rescheduler::confirmation(const CScheduleEl& item, const Target& target, bool copy) const {
  const qint32 mode = d_.viewMode();
  const QString roomCaption = d_.rooms->DisplayName() + QStringLiteral(": ");
  QStringList lines{ResText(copy ? 108 : 106), QString(), ResText(306) + QStringLiteral(": ")};
  if (!dayless(mode)) lines << ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(item.StartDate());
  if (!roomless(mode)) lines << roomCaption + item.Room();
  if (!timeless(mode) && !item.IsEvent())
    lines << ResText(303) + QStringLiteral(": ") + timeText(item.StartTimeValue());
  lines << QString() << ResText(304) + QStringLiteral(": ");
  if (!dayless(mode)) lines << ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(target.day);
  if (!roomless(mode)) lines << roomCaption + target.roomName;
  if (!timeless(mode) && target.time != kBandTime)
    lines << ResText(303) + QStringLiteral(": ") + timeText(target.time);
  return lines.join(QStringLiteral("\r\n"));
}
