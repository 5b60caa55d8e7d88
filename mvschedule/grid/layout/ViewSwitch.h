#pragma once

#include <QFont>
#include <vector>

class HostedView;
class ScheduleContext;

// Switches a control between its own grid (views 0 to 7) and the hosted month (8) and day-planner
// (9) views: sets the multi-day items' columns for the new view and the hold-to-drag delay, hands
// the shown hosted view the control's settings, collections, range, first date and font, and
// leaves exactly one of the three surfaces visible. The view that is not shown holds none of the
// control's collections and does not paint. A failure is shown in the error box with the step it
// reached.
class ViewSwitch {
 public:
  explicit ViewSwitch(ScheduleContext& context);
  void run();

  // A setting the shown hosted view gets: the control's property and the view's name for it.
  struct Copy {
    const char* control;
    const char* view;
  };
  // The settings of each view, in the order they are handed over.
  static const std::vector<Copy>& monthSettings();
  static const std::vector<Copy>& dayPlannerSettings();
  // The clone a hosted view gets of the control's font: same boldness and whole size, the font's
  // own weight.
  static QFont hostedFont(const QFont& font);

 private:
  void setActivityColumns();
  void copySettings(HostedView& view, const std::vector<Copy>& settings);
  void showMonth();
  void showDayPlanner();
  void showGrid();
  void hideGrid();
  // A hosted view that is not shown: it does not paint and holds none of the collections.
  void retire(HostedView* view);
  void showHosted(HostedView& view);

  ScheduleContext& d_;
  int step_ = 0;
};
