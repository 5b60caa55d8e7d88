#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class CScheduleCol;
class CScheduleEl;

// The overlap groups of one appointment collection, as the collection sees them.
//
// The collection owns exactly one implementation for its whole life (a do-nothing one until the
// real groups are installed with CScheduleCol::setConflictGroups) and reaches it only through this
// interface. The contract, caller by caller:
//
//   setOwner(col)         once when installed; setOwner(nullptr) when replaced or when the
//                         collection ends (after a final Clear()).
//   AddAppointment(item)  - AddObject and every move (Index let, AddObject of a member), after the
//                           item sits at its new position and its sort keys are computed, when
//                           ConflictCheck is on;
//                         - after an item's sort keys changed (StartDate, StartTime, Length, Room,
//                           IsEvent, CalculateSortIndex) while ConflictCheck is on and the item is
//                           not IsDetached, right after RemoveAppointment(item);
//                         - for every item in collection order when ConflictCheck turns on, and
//                           for the items a vetoed Clear leaves behind.
//                         The implementation skips events and multi-day items itself.
//   RemoveAppointment(item)
//                         - Remove, after the item left the list (not while Clear runs);
//                         - before a move and before the sort-key re-add above;
//                         - when the item is taken over by another collection.
//                         Removing an item that is in no group is harmless.
//   Clear()               Clear (both paths), ConflictCheck changing, the collection's end.
//
// Items are passed while they are still alive and, except for RemoveAppointment, while they belong
// to the owner. Every call happens on the user-interface thread, possibly from inside a handler of
// one of the collection's events. The implementation must not call back into the collection's
// add, remove or move operations.
class IConflictGroups {
 public:
  virtual ~IConflictGroups() = default;

  virtual void setOwner(CScheduleCol* owner) = 0;
  // Puts the item into the group it overlaps (merging groups it bridges) or into a new one.
  virtual bool AddAppointment(const std::shared_ptr<CScheduleEl>& item) = 0;
  // Takes the item out of its group, re-forming what is left of that group.
  virtual bool RemoveAppointment(const CScheduleEl& item) = 0;
  virtual void Clear() = 0;

  // Queries the rest of the library asks through CScheduleCol::Conflicts().
  // Number of groups (0 while ConflictCheck is off).
  virtual qint32 Count() const = 0;
  // Whether the item collides with another grouped item; sIgnoreIndexes lists positions to skip.
  virtual bool IsConflictByAppt(const std::shared_ptr<CScheduleEl>& item, const QString& sIgnoreIndexes = QString()) = 0;
  // Whether a span (date, room, time of day, length in minutes) collides with a grouped item.
  virtual bool IsConflictByData(double dtDate, const QString& sRoom, double dtItemTime, qint32 lItemLength,
                                const QString& sIgnoreIndexes = QString()) = 0;
  // The first grouped member of a series, or none.
  virtual std::shared_ptr<CScheduleEl> FindFirstApptGroupId(const QString& sGroupId) const = 0;
};

// The do-nothing groups a collection starts with: nothing is grouped and nothing conflicts.
std::unique_ptr<IConflictGroups> makeNoConflictGroups();
