#pragma once

#include <QtGlobal>

class ScheduleContext;

// The areas of the grid apart from the items: tab buttons, day and room headers, the time margin,
// the category and provider bars, the all-day band and the background cells. Each test takes the
// press point (x1, y1) and the release point (x2, y2) (both the present point for a hover), records
// the area in ClickArea when it claims the points and raises the area's click event with the
// release point when asked (Button not 0). A failing test shows the error box and claims nothing.
class ClickAreas {
 public:
  explicit ClickAreas(ScheduleContext& context);

  // A tab button (views 0 to 2 with tabs): a click on the tab not selected selects it and raises
  // TabClick; the tab's tip shows either way.
  bool overTab(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift);
  // The same day header under both points: DayHeaderClick.
  bool overDayHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift);
  // The same room header under both points: RoomHeaderClick.
  bool overRoomHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift);
  // The time labels (views 0 to 5): TimeMarginClick when raise.
  bool overTimeHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift, bool raise);
  // The category bars and their header (category tab, views 0 to 2): CategoryClick or
  // CategoryHeaderClick with the buttons of the last release.
  bool overCategory(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
  // The provider bars and their column headers (provider tab, views 0 to 2): their click events;
  // never claims, so the release goes on with the next test.
  bool overProvider(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift);
  // The all-day band of views 0 to 2, down to the pixel above the first row: EventHeaderClick,
  // also while the events are frozen.
  bool overEventHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift);
  // A cell of the grid (within the date range and the grid day; the first row's top pixel is that
  // row's): BackgroundClick when raise.
  bool overBackground(qint32 x, qint32 y, qint32 button, qint32 shift, bool raise);

 private:
  ScheduleContext& d_;
};
