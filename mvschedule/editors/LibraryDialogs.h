#pragma once

#include "mvschedule/grid/surface/ScheduleDialogs.h"

// The dialogs of the library as the Schedule control opens them. Installed when the library loads
// (unless a host or a test installed others first); also registers the editors' ProgIDs with the
// control factory.
class LibraryDialogs : public ScheduleDialogs {
 public:
  AppointmentDialogOutcome EditAppointment(Schedule& control, const std::shared_ptr<CScheduleEl>& item,
                                           const CAppointmentDetailCol& keys, bool useSeries) override;

  // The instance the library installs.
  static LibraryDialogs& instance();
};
