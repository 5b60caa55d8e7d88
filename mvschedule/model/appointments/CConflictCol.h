#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CConflictEl.h"
#include "mvschedule/model/appointments/IConflictGroups.h"
#include "mvschedule/model/appointments/OverlapGroups.h"

class CScheduleCol;
class CScheduleEl;

// The overlap groups of one appointment collection (CScheduleCol::Conflicts). While the
// collection's ConflictCheck is on, every item that is neither an event nor a multi-day item sits
// in exactly one group; the groups are kept in start order and never overlap one another.
class CConflictCol : public IConflictGroups {
 public:
  CConflictCol() = default;
  ~CConflictCol() override;

  // The collection that owns the groups; none for a stand-alone list.
  CScheduleCol* Parent() const { return owner_; }
  void setOwner(CScheduleCol* owner) override { owner_ = owner; }

  // False (nothing done) for none, an event or a multi-day item; otherwise the item joins the first
  // group it overlaps, or a new one, gathering the groups it bridges. An item already held moves.
  bool AddAppointment(const std::shared_ptr<CScheduleEl>& item) override;
  // Takes the item out and breaks its group up again; true also when it was in no group.
  bool RemoveAppointment(const CScheduleEl& item) override;
  void Clear() override;

  // Number of groups (0 while ConflictCheck is off).
  qint32 Count() const override;
  // The group at a position from 1; outside 1..Count the error box and none.
  std::shared_ptr<CConflictEl> Item(qint32 Index) const;
  // The groups in order (what a host's For Each walks).
  std::vector<std::shared_ptr<CConflictEl>> Groups() const { return groups_.list(); }
  // The group holding the item, or none.
  std::shared_ptr<CConflictEl> FindItem(const std::shared_ptr<CScheduleEl>& oAppt) const;

  // "This method allows you to determine if a specified appointment conflicts with any other
  // items." False for none, an event or a multi-day item. sIgnoreIndexes lists positions to leave
  // out, separated by ";", ",", ":" or blanks; the item itself is always left out.
  bool IsConflictByAppt(const std::shared_ptr<CScheduleEl>& oAppt, const QString& sIgnoreIndexes = QString()) override;
  // "This method allows you to determine if a specified appointment space (slot) conflicts with
  // any other items." The date part of dtDate, the time part of dtItemTime; sRoom is a room name or
  // number. False (error box) when the place cannot be an item, e.g. after 1 January 2400.
  bool IsConflictByData(double dtDate, const QString& sRoom, double dtItemTime, qint32 lItemLength,
                        const QString& sIgnoreIndexes = QString()) override;
  // The first member, in group order, of the series; none when no group holds one.
  std::shared_ptr<CScheduleEl> FindFirstApptGroupId(const QString& sGroupId) const override;

  // True for a list used only to test conflicts: no columns are assigned. False by default.
  bool SuppressColumns() const { return groups_.SuppressColumns(); }
  void setSuppressColumns(bool value) { groups_.setSuppressColumns(value); }

 private:
  overlap::Groups<CScheduleEl, CConflictEl> groups_;
  CScheduleCol* owner_ = nullptr;
};
