#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CConflictEl.h"
#include "mvschedule/model/appointments/OverlapGroups.h"

class CScheduleCol;
class CScheduleEl;

// The overlap groups of one appointment collection (CScheduleCol::Conflicts). While the
// collection's ConflictCheck is on, every item that is neither an event nor a multi-day item sits
// in exactly one group; the groups are kept in start order and never overlap one another. With
// ConflictCheck off the list is empty: Count is 0 and nothing conflicts.
//
// A host reads the groups (Count, Item, Groups, FindItem, the conflict tests) and through each
// group its members (CConflictEl::ScheduleItems). The collection keeps them up to date through the
// upkeep members, caller by caller:
//
//   setOwner(col)         when the collection installs the groups; setOwner(nullptr) when it
//                         replaces them or ends (after a final Clear()).
//   AddAppointment(item)  - AddObject and every move (Index let, AddObject of a member), after the
//                           item sits at its new position and its sort keys are computed, when
//                           ConflictCheck is on;
//                         - after an item's sort keys changed (StartDate, StartTime, Length, Room,
//                           IsEvent, CalculateSortIndex) while ConflictCheck is on and the item is
//                           not IsDetached, right after RemoveAppointment(item);
//                         - for every item in collection order when ConflictCheck turns on, and
//                           for the items a vetoed Clear leaves behind.
//   RemoveAppointment(item)
//                         - Remove, after the item left the list (not while Clear runs);
//                         - before a move and before the sort-key re-add above;
//                         - when the item is taken over by another collection.
//   Clear()               Clear (both paths), ConflictCheck changing, the collection's end.
//
// Items are passed while they are still alive and, except for RemoveAppointment, while they belong
// to the owner. Every call happens on the user-interface thread, possibly from inside a handler of
// one of the collection's events. The upkeep members are virtual so that a test can watch the
// calls; an override must not call back into the collection's add, remove or move operations.
class CConflictCol {
 public:
  CConflictCol() = default;
  virtual ~CConflictCol();
  CConflictCol(const CConflictCol&) = delete;
  CConflictCol& operator=(const CConflictCol&) = delete;

  // The collection that owns the groups; none for a stand-alone list.
  CScheduleCol* Parent() const { return owner_; }
  void setOwner(CScheduleCol* owner) { owner_ = owner; }

  // False (nothing done) for none, an event or a multi-day item; otherwise the item joins the first
  // group it overlaps, or a new one, gathering the groups it bridges. An item already held moves.
  virtual bool AddAppointment(const std::shared_ptr<CScheduleEl>& item);
  // Takes the item out and breaks its group up again; true also when it was in no group.
  virtual bool RemoveAppointment(const CScheduleEl& item);
  virtual void Clear();

  // Number of groups (0 while ConflictCheck is off).
  qint32 Count() const;
  // The group at a position from 1; outside 1..Count the error box and none.
  std::shared_ptr<CConflictEl> Item(qint32 Index) const;
  // The groups in order (what a host's For Each walks).
  std::vector<std::shared_ptr<CConflictEl>> Groups() const {
    settle();
    return groups_.list();
  }
  // The group holding the item, or none (also for none, an event or a multi-day item).
  std::shared_ptr<CConflictEl> FindItem(const std::shared_ptr<CScheduleEl>& oAppt) const;

  // "This method allows you to determine if a specified appointment conflicts with any other
  // items." False for none, an event or a multi-day item. sIgnoreIndexes lists positions to leave
  // out, separated by ";", ",", ":" or blanks; the item itself is always left out.
  bool IsConflictByAppt(const std::shared_ptr<CScheduleEl>& oAppt, const QString& sIgnoreIndexes = QString());
  // "This method allows you to determine if a specified appointment space (slot) conflicts with
  // any other items." The date part of dtDate, the time part of dtItemTime; sRoom is a room name or
  // number. False without an owner, and (error box) when the place cannot be an item, e.g. after
  // 1 January 2400.
  bool IsConflictByData(double dtDate, const QString& sRoom, double dtItemTime, qint32 lItemLength,
                        const QString& sIgnoreIndexes = QString());
  // The first member, in group order, of the series; none when no group holds one.
  std::shared_ptr<CScheduleEl> FindFirstApptGroupId(const QString& sGroupId) const;

  // True for a list used only to test conflicts: no columns are assigned. False by default.
  bool SuppressColumns() const { return groups_.SuppressColumns(); }
  void setSuppressColumns(bool value) {
    settle();
    groups_.setSuppressColumns(value);
  }
  // Library only, for a batch add: room for this many more items, and a start on loading where an
  // item about to be added is looked up. Neither changes the groups.
  void ReserveFor(qint32 more) { groups_.reserve(more); }
  void PrefetchFor(const CScheduleEl* item) const { groups_.prefetch(item); }
  // Library only, for a batch add: the item joins its group later, together with the others that
  // wait (see overlap::Groups::addAll), with the result of AddAppointment now. Whatever reads or
  // changes the groups, or such an item's place in them, puts every waiting item in first. A class
  // derived from this one gets its AddAppointment called at once.
  void deferAdd(const std::shared_ptr<CScheduleEl>& item);
  void settle() const;

 private:
  // Mutable: putting waiting items in their groups changes nothing a caller could have seen.
  mutable overlap::Groups<CScheduleEl, CConflictEl> groups_;
  mutable std::vector<std::shared_ptr<CScheduleEl>> waiting_;
  CScheduleCol* owner_ = nullptr;
};
