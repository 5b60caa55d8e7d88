#include "mvschedule/grid/interaction/NextFreeSlot.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {

constexpr qint64 kMinutesPerDay = 1440;
constexpr double kAnyDate = -3;
constexpr double kNoTime = -2;
// Views 1 and 4 have no day axis and their sort keys hold no date: any date probes the same.
constexpr double kUndatedProbe = 29221;  // 1 January 1980

bool undated(qint32 mode) { return mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalRoomLeftTimeTop; }
bool untimed(qint32 mode) { return mode == vmcNormalDayLeftRoomTopNoTime || mode == vmcNormalDayTopRoomLeftNoTime; }
bool roomAxis(qint32 mode) { return mode != vmcNormalDayTopTimeLeft && mode != vmcNormalDayLeftTimeTop && mode < vmcMonth; }

qint64 minutesOfDay(double time) { return std::llround(mv::model::wholeMinutes(time) * kMinutesPerDay); }

// The control's range: MinDate to MaxDate, and never past 1 January 2400.
qint64 firstRangeDay(ScheduleContext& d) { return std::llround(std::floor(d.q.MinDate())); }
qint64 lastRangeDay(ScheduleContext& d) {
  return std::llround(std::floor(std::min(d.q.MaxDate(), mv::model::kMaxDate)));
}
// The day of a date, read only within a day of the range's ends (anything further out behaves as
// the day past that end).
qint64 askedDay(ScheduleContext& d, double date) {
  const double low = double(firstRangeDay(d) - 1);
  const double high = mv::model::kMaxDate + 1;
  return std::llround(mv::model::datePart(std::clamp(date, low, high)));
}

// Floor division of minutes into a day and the minutes into it.
std::pair<qint64, qint64> dayAndMinutes(qint64 minutes) {
  const qint64 day = minutes >= 0 ? minutes / kMinutesPerDay : -((-minutes + kMinutesPerDay - 1) / kMinutesPerDay);
  return {day, minutes - day * kMinutesPerDay};
}

// Where an item starts, in minutes from day 0, and the room it counts in.
struct Place {
  qint64 minutes = 0;
  qint32 room = 0;
};

Place placeOf(const CScheduleEl& item, bool rooms) {
  return {std::llround(item.StartDate()) * kMinutesPerDay + std::llround(item.GetStartTime() * kMinutesPerDay),
          rooms ? item.GetRoomIndex() : 0};
}

// How far the series moves: minutes (days folded in) and rooms.
struct Shift {
  qint64 minutes = 0;
  qint32 rooms = 0;
  bool operator==(const Shift&) const = default;
};

size_t qHash(const Shift& s, size_t seed = 0) { return qHashMulti(seed, s.minutes, s.rooms); }

}  // namespace

NextFreeSlot::NextFreeSlot(ScheduleContext& context) : d_(context) {}

std::shared_ptr<CScheduleEl> NextFreeSlot::find(const QString& groupId, double startDate, const QString& startRoom,
                                                double startTime, qint32 length, const QString& ignoreIndexes) {
  mv::BusyPointer busy;
  std::shared_ptr<CScheduleEl> found;
  try {
    const double time = mv::model::timePart(startTime);
    const qint32 room = d_.q.ResolveRoom(startRoom);
    if (d_.items->GroupCount(groupId) <= 1) {
      found = scan(startDate, room, time, std::max(length, 0), ignoreIndexes);
    } else {
      found = placeSeries(groupId, startDate, room, time, ignoreIndexes, found);
    }
  } catch (const std::exception& e) {
    busy.restore();
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QStringLiteral("Schedule"), QStringLiteral("GetNextFreeSlot"));
  }
  return found;
}

std::shared_ptr<CScheduleEl> NextFreeSlot::scan(double date, qint32 room, double time, qint32 length,
                                                const QString& ignoreIndexes) {
  return mv::reportErrors("Schedule", "GetNextFreeSlotSub", std::shared_ptr<CScheduleEl>(),
                          [&] { return scanPlaces(date, room, time, length, ignoreIndexes); });
}

std::shared_ptr<CScheduleEl> NextFreeSlot::scanPlaces(double date, qint32 room, double time, qint32 length,
                                                      const QString& ignoreIndexes) {
  const qint32 mode = d_.viewMode();
  const bool timed = !untimed(mode);
  const qint64 increment = d_.q.ScheduleIncrement();
  const qint64 gridStart = d_.geometry().startMinutes();
  const qint64 gridMinutes = qint64(d_.q.DayLength()) * 60;
  length = std::max(length, 0);
  // An item must end within the grid day; one longer than the day fits on no day at all.
  if (timed && length > gridMinutes) return nullptr;
  const qint64 lastSlot = timed ? (gridMinutes - length) / increment : 0;
  qint64 firstSlot = timed ? std::max<qint64>(0, mv::truncDiv(minutesOfDay(time) - gridStart, increment)) : 0;

  // The days of the control's range from the start date on; a start before MinDate scans from
  // MinDate, since nothing before it can be shown or placed.
  if (!std::isfinite(date)) return nullptr;
  const qint64 minDay = firstRangeDay(d_);
  const qint64 lastDay = lastRangeDay(d_);
  const qint64 asked = askedDay(d_, date);
  qint64 firstDay = asked;
  if (undated(mode)) {
    firstDay = std::clamp<qint64>(asked, minDay, std::llround(mv::model::kMaxDate));
  } else if (asked > lastDay) {
    return nullptr;
  } else if (asked < minDay) {
    firstDay = minDay;
    firstSlot = 0;
  }

  CConflictCol& conflicts = *d_.items->Conflicts();
  const qint32 roomCount = d_.rooms ? d_.rooms->Count() : 0;
  const qint32 firstRoom = std::max(room, 1);

  auto tryPlace = [&](qint64 day, qint32 r, qint64 slot) -> std::shared_ptr<CScheduleEl> {
    const double slotTime = timed ? double(gridStart + slot * increment) / kMinutesPerDay : kNoTime;
    const QString roomText = QString::number(r);
    const double probeDate = undated(mode) ? kUndatedProbe : double(day);
    if (conflicts.IsConflictByData(probeDate, roomText, slotTime, timed ? length : 0, ignoreIndexes)) return nullptr;
    const double areaDate = undated(mode) ? kAnyDate : double(day);
    if (!d_.q.IsEnabledAreaByValues(areaDate, r, slotTime, length, false)) return nullptr;
    auto answer = CScheduleEl::create();
    // Views 1 and 4 show one undated day: the answer keeps the date asked for.
    answer->setStartDate(double(day));
    answer->setRoom(roomText);
    answer->setStartTimeValue(timed ? slotTime : mv::model::timePart(time));
    answer->setLength(length);
    return answer;
  };
  auto scanSlots = [&](qint64 day, qint32 r, qint64 from) -> std::shared_ptr<CScheduleEl> {
    for (qint64 slot = from; slot <= lastSlot; ++slot)
      if (auto answer = tryPlace(day, r, slot)) return answer;
    return nullptr;
  };

  if (undated(mode)) {
    for (qint32 r = firstRoom; r <= roomCount; ++r)
      if (auto answer = scanSlots(firstDay, r, r == firstRoom ? firstSlot : 0)) return answer;
    return nullptr;
  }
  const bool rooms = roomAxis(mode);
  for (qint64 day = firstDay; day <= lastDay; ++day) {
    const bool first = day == firstDay;
    if (!rooms) {
      if (auto answer = scanSlots(day, 0, first ? firstSlot : 0)) return answer;
      continue;
    }
    for (qint32 r = first ? firstRoom : 1; r <= roomCount; ++r)
      if (auto answer = scanSlots(day, r, first && r == firstRoom ? firstSlot : 0)) return answer;
  }
  return nullptr;
}

// The series moves as a whole: every member goes to its own place moved by one shift. A member
// that does not fit there gives the shift that its next free place needs, and the placement starts
// again with that shift. A shift tried before would only repeat the same steps (members whose
// spacing no slot grid can hold go round in a circle), so it ends the search with none; as every
// shift comes from a place within the range, the restarts are bounded.
std::shared_ptr<CScheduleEl> NextFreeSlot::placeSeries(const QString& groupId, double startDate, qint32 startRoom,
                                                       double startTime, QString ignoreIndexes,
                                                       std::shared_ptr<CScheduleEl>& lastFound) {
  std::vector<std::shared_ptr<CScheduleEl>> members;
  for (const auto& item : d_.items->GroupMembers(groupId)) {
    if (item->IsEvent() || item->IsActivity()) continue;
    ignoreIndexes += QLatin1Char(';') + QString::number(item->Index());
    members.push_back(item);
  }
  const std::shared_ptr<CScheduleEl> first = d_.items->Conflicts()->FindFirstApptGroupId(groupId);
  if (!first) return nullptr;

  const bool rooms = roomAxis(d_.viewMode());
  // The first item leads; the others follow in time order.
  std::vector<std::pair<std::shared_ptr<CScheduleEl>, Place>> order;
  order.reserve(members.size());
  for (const auto& item : members) order.emplace_back(item, placeOf(*item, rooms));
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if ((a.first == first) != (b.first == first)) return a.first == first;
    return a.second.minutes < b.second.minutes;
  });
  if (order.empty() || order.front().first != first) return nullptr;

  const Place lead = order.front().second;
  if (!std::isfinite(startDate)) return nullptr;
  const qint64 requested = askedDay(d_, startDate) * kMinutesPerDay + minutesOfDay(startTime);
  Shift shift{requested - lead.minutes, rooms ? startRoom - lead.room : 0};
  QSet<Shift> tried;
  for (;;) {
    if (tried.contains(shift)) return nullptr;
    tried.insert(shift);
    bool placed = true;
    for (const auto& [member, own] : order) {
      const auto [targetDay, targetMinutes] = dayAndMinutes(own.minutes + shift.minutes);
      auto found = scan(double(targetDay), own.room + shift.rooms, double(targetMinutes) / kMinutesPerDay,
                        member->Length(), ignoreIndexes);
      if (!found) return nullptr;
      lastFound = found;
      const Shift needed{placeOf(*found, false).minutes - own.minutes, rooms ? found->Room().toInt() - own.room : 0};
      if (needed == shift) continue;
      shift = needed;
      placed = false;
      break;
    }
    if (!placed) continue;
    // Where the first item lands.
    const auto [landingDay, landingMinutes] = dayAndMinutes(lead.minutes + shift.minutes);
    std::shared_ptr<CScheduleEl> answer = lastFound;
    answer->setStartDate(double(landingDay));
    answer->setRoom(QString::number(rooms ? lead.room + shift.rooms : startRoom));
    answer->setStartTimeValue(double(landingMinutes) / kMinutesPerDay);
    return answer;
  }
}

std::shared_ptr<CScheduleEl> Schedule::GetNextFreeSlot(const QString& sGroupId, double dtStartDate,
                                                       const QString& sStartRoom, double dtStartTime, qint32 lLength,
                                                       const QString& sIgnoreIndexes) {
  return NextFreeSlot(*d_).find(sGroupId, dtStartDate, sStartRoom, dtStartTime, lLength, sIgnoreIndexes);
}
