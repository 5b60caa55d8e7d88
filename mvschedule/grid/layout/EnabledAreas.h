#pragma once

#include <QtGlobal>

class ScheduleContext;

// Whether cells of the grid may take an item: a cell is enabled when its date, room and time fit
// the view's axes and no no-drop area covers it. Special values as the geometry gives them: date
// -3 any date, room 0 no room, time -2 no time, time -1 the whole day. The check-time-only flags
// are kept for the callers' sake and change nothing.
class EnabledAreas {
 public:
  explicit EnabledAreas(ScheduleContext& context);

  // Every cell of the span enabled: one cell for time -2, else ceil(length / increment) cells from
  // the time (time -1: the whole day from midnight).
  bool byValues(double date, qint32 room, double time, qint32 length, bool checkTimeOnly = false);
  // One cell.
  bool cellByValues(double date, qint32 room, double time, bool checkTimeOnly = false);
  // The cell under a pixel (the first row's top pixel is that row's). In the all-day band of views 0
  // to 2 only while both AllowEventDrag and AllowEventHeader are True.
  bool cellByCor(qint32 x, qint32 y, bool checkTimeOnly = false);
  // The all-day band under a pixel of views 0 to 2 takes an item for the whole day there: asked by
  // value from midnight, whatever rows of the day the grid shows, and only while both
  // AllowEventDrag and AllowEventHeader are True. False off the band. Left of the grid of view 0
  // the day is a dragged item's place's (placeDayFromCor).
  bool bandByCor(qint32 x, qint32 y);
  // The cells cells along the time axis from the one under the pixel (views 8 and 9: True).
  bool areaByCor(qint32 x, qint32 y, qint32 cells, bool checkTimeOnly = false);

 private:
  // The date, room and time have the shape the view's axes give a cell.
  bool fitsView(double date, qint32 room, double time) const;

  ScheduleContext& d_;
};
