#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class CScheduleEl;
class ScheduleContext;

// The search behind Schedule::GetNextFreeSlot: the first place, from a date, room and time on,
// where an item of a length collides with no other item (the overlap groups decide, so nothing
// collides while ConflictCheck is off) and no no-drop area lies. For a series it is the place
// where every member fits at the series' own spacing. The scan order follows the view: days, then
// rooms (views with rooms), then the slots of ScheduleIncrement within the grid day (views with a
// time axis). It stays within MinDate..MaxDate and never goes past 1 January 2400.
class NextFreeSlot {
 public:
  explicit NextFreeSlot(ScheduleContext& context);

  // GetNextFreeSlot, under the busy pointer: a new item in no collection carrying the place found
  // (StartDate, Room as the room position text, "0" in views without rooms, StartTime, Length), or
  // none. A series (groupId shared by more than one item) is placed whole and the answer tells
  // where its first item starts; the length is then the members' own.
  std::shared_ptr<CScheduleEl> find(const QString& groupId, double startDate, const QString& startRoom,
                                    double startTime, qint32 length, const QString& ignoreIndexes);
  // GetNextFreeSlotSub: the scan for one item from a date, a room position and a time; the items
  // at the positions in ignoreIndexes do not count. None when nothing fits up to the last day (the
  // last room in views 1 and 4), and at once when the length is longer than the grid day.
  std::shared_ptr<CScheduleEl> scan(double date, qint32 room, double time, qint32 length,
                                    const QString& ignoreIndexes);

 private:
  std::shared_ptr<CScheduleEl> placeSeries(const QString& groupId, double startDate, qint32 startRoom,
                                           double startTime, QString ignoreIndexes,
                                           std::shared_ptr<CScheduleEl>& lastFound);
  std::shared_ptr<CScheduleEl> scanPlaces(double date, qint32 room, double time, qint32 length,
                                          const QString& ignoreIndexes);

  ScheduleContext& d_;
};
