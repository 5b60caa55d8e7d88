#pragma once

#include "mvschedule/grid/layout/paint/ItemLayout.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"

// Items of the views without a time axis: 6 (days down, rooms across) and 7 (days across, rooms
// down). An item fills the cell of its day and room whatever its time and length; an overlap
// group shares the cell side by side. All-day and multi-day items are not shown.
class NoTimeLayout final : public ItemLayout {
 public:
  explicit NoTimeLayout(ScheduleContext& context);

  const char* name() const override;
  bool begin() override;
  std::vector<std::shared_ptr<CScheduleEl>> candidates() override;
  std::optional<PlacedItem> place(CScheduleEl& item, bool fullPass) override;

 private:
  ScheduleContext& d_;
  bool daysDown_ = true;  // view 6
  qint32 d0_ = 0;  // the visible days, from 1 at MinDate
  qint32 d1_ = 0;
  qint32 p0_ = 0;  // the visible rooms, from 1
  qint32 p1_ = 0;
  qint32 header_ = 0;
  qint32 band_ = 0;
  qint32 left_ = 0;
  qint32 rowH_ = 0;
  qint32 colW_ = 0;
  qint32 bar_ = 0;
  ClipBounds clip_;
};
