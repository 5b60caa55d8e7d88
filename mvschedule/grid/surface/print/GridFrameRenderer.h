#pragma once

#include <QtGlobal>

class CPrint;
class CPrinterParameter;
class ScheduleContext;

// Cuts a stretch of the grid of views 0 to 7 into frames for the print engine and has it print
// them. The frames are counted on the control's own grid shrunk to four columns by eight rows (on
// a time axis, whole hours); the header band and the left margin become a frame row and a frame
// column of their own, so they appear once, at the top and at the left of the printed picture.
//
// Each frame is drawn when a page needs it, so a job holds one frame however long the stretch:
// the grid is scrolled to the frame with a few cells before it, painted as on screen and the
// frame's part copied. Laid out for the whole stretch (the all-day band of all its days, items cut
// only at its edges) and drawn with what reaches over its edges, the frames join into the picture
// the control would draw of the stretch in one piece.
//
// Runs while the control prints (IsPrinting); every way out puts back the surface size, the time
// margin, the scroll position, the selection and the layout flags, clears IsPrinting and repaints.
class GridFrameRenderer {
 public:
  GridFrameRenderer(ScheduleContext& context, CPrint& engine);

  // The stretch by the view's axes: dates as whole days (views 0, 2, 3, 5, 6, 7) or room indexes
  // (views 1, 4) across or down, and times of day (views 0 to 5) or room indexes (views 6, 7).
  // True when the engine printed every page. An empty stretch prints nothing and gives False; a
  // failure is shown in the box under "Schedule" and the renderer's name.
  bool Print(double first, double last, double firstTimeOrRoom, double lastTimeOrRoom,
             const CPrinterParameter& parameters);

  // The name each view's renderer reports its failures under ("GoPrintDayTimeOnLeft"...).
  static const char* nameFor(qint32 viewMode);

 private:
  ScheduleContext& d_;
  CPrint& engine_;
};
