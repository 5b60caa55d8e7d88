#pragma once

#include <vector>

#include "mvschedule/grid/layout/paint/ItemLayout.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"

// Items of the time-left views 0 (days across), 1 (rooms across) and 2 (days x rooms across):
// timed items down their column over the slots they cover, side by side with their overlap group;
// all-day events and (in view 0) multi-day activities stacked in the band above the grid.
class TimeLeftLayout final : public ItemLayout {
 public:
  explicit TimeLeftLayout(ScheduleContext& context) : d_(context) {}

  const char* name() const override { return "DrawApptsTimeLeft"; }
  bool begin() override;
  std::vector<std::shared_ptr<CScheduleEl>> candidates() override;
  void keepOnly(const QRect& area) override { kept_ = area; }
  std::optional<PlacedItem> place(CScheduleEl& item, bool fullPass) override;

 private:
  ScheduleContext& d_;
  qint32 mode_ = 0;
  qint32 c0_ = 0;  // the visible columns, from 0
  qint32 c1_ = 0;
  qint32 firstCol_ = 0;  // where items begun earlier start: c0_, or the printed stretch's first column
  double firstDay_ = 0;  // view 0: the visible days
  double lastDay_ = 0;
  qint32 activityRows_ = 0;     // band rows the activities take, above the events (view 0)
  std::vector<qint32> eventRows_;  // per visible column, the band rows its events took so far
  TimeAxis axis_;
  qint32 header_ = 0;
  qint32 band_ = 0;
  qint32 bandRow_ = 0;
  qint32 left_ = 0;
  qint32 rowH_ = 0;
  qint32 colW_ = 0;
  qint32 inset_ = 1;
  qint32 bar_ = 0;
  ClipBounds clip_;
  QRect kept_;  // empty: the whole surface
};
