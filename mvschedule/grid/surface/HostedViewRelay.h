#pragma once

class ScheduleContext;

// Passes the events of the hosted month view and day planner on to the host as the control's own,
// so a host sees one set of events whatever the view mode. Each relay tests EventsFrozen as its
// event arrives (only the month view's drag tip passes while frozen); a selection change still
// becomes the control's SelectedItem and a delete prompt still runs DeleteItem. Connections are
// direct: what the host writes into a by-reference argument is what the view reads back, except
// where the relay hands the host a copy. A relay's failure is shown in the error box as
// "ScheduleMonth1_<event>" or "ScheduleList1_<event>" and the view goes on.
class HostedViewRelay {
 public:
  explicit HostedViewRelay(ScheduleContext& context);
  // Connects the views the context holds now.
  void connectAll();

 private:
  void connectMonth();
  void connectDayPlanner();

  ScheduleContext& d_;
};
