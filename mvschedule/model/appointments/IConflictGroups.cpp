/*
 * Implements the conflict-group interface without any state, so a collection can make the same
 * calls whether or not real groups are installed.
 */
#include "mvschedule/model/appointments/IConflictGroups.h"

namespace {

class NoConflictGroups final : public IConflictGroups {
 public:
  void setOwner(CScheduleCol*) override {}
  bool AddAppointment(const std::shared_ptr<CScheduleEl>&) override { return false; }
  // True although AddAppointment gives false: taking out an item that is in no group counts as
  // success.
  bool RemoveAppointment(const CScheduleEl&) override { return true; }
  void Clear() override {}
  qint32 Count() const override { return 0; }
  bool IsConflictByAppt(const std::shared_ptr<CScheduleEl>&, const QString&) override { return false; }
  bool IsConflictByData(double, const QString&, double, qint32, const QString&) override { return false; }
  std::shared_ptr<CScheduleEl> FindFirstApptGroupId(const QString&) const override { return nullptr; }
};

}  // namespace

// Each call makes a separate object that the caller owns.
std::unique_ptr<IConflictGroups> makeNoConflictGroups() { return std::make_unique<NoConflictGroups>(); }
