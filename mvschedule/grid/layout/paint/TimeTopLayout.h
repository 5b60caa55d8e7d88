#pragma once

#include "mvschedule/grid/layout/paint/ItemLayout.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"

// Items of the time-top views 3 (days down), 4 (rooms down) and 5 (days x rooms down): boxes run
// along their row over the slots they cover, one pixel before and one pixel past them; an overlap
// group shares the row in thin bands. All-day and multi-day items are not shown.
class TimeTopLayout final : public ItemLayout {
 public:
  explicit TimeTopLayout(ScheduleContext& context) : d_(context) {}

  const char* name() const override { return "DrawApptsTimeTop"; }
  bool begin() override;
  std::vector<std::shared_ptr<CScheduleEl>> candidates() override;
  std::optional<PlacedItem> place(CScheduleEl& item, bool fullPass) override;

 private:
  ScheduleContext& d_;
  qint32 mode_ = 0;
  qint32 r0_ = 0;  // the visible rows, from 0
  qint32 r1_ = 0;
  TimeAxis axis_;
  qint32 header_ = 0;
  qint32 left_ = 0;
  qint32 rowH_ = 0;
  qint32 colW_ = 0;
  ClipBounds clip_;
};
