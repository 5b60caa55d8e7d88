// The find dialog of the control, and closing it.
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"

// With the events frozen, BeforeFind is not raised and cancel stays false, so the dialog opens
// without the host being asked.
void Schedule::GoFind() {
  d_->report("GoFind", "", [&] {
    if (!AllowFind()) return;
    bool cancel = false;
    d_->events.raise<&Schedule::BeforeFind>(cancel);
    if (cancel) return;
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current())
      dialogs->Find(*this, [this](qint32 index) { return DeleteItem(index); });
  });
}

void Schedule::CloseAllFindWindows() {
  d_->report("CloseAllFindWindows", "", [&] {
    // With no dialogs installed there is nothing to close, and the call ends quietly.
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->CloseAllFindWindows(*this);
  });
}
