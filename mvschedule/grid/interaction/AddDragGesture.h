#pragma once

#include <QtGlobal>

class ScheduleContext;

// Drag-to-add: a press on an empty enabled cell anchors a span at that cell; held 300 ms (Timer5)
// it is armed, and moving the pointer along the time axis stretches it over whole cells, stopping
// before the first disabled cell and shown as an outline over the picture. The release makes the
// item over the cells spanned (one cell in views 6 and 7); Esc cancels it.
class AddDragGesture {
 public:
  explicit AddDragGesture(ScheduleContext& context);

  // The press: the anchor is the pressed cell's origin; the arming timer starts.
  void begin(qint32 x, qint32 y);
  // The arming tick.
  void arm();
  // Ends the gesture and takes the outline away.
  void disarm();
  // Extends the span to the end point (held before a disabled cell), snaps it to a cell and draws
  // the outline: green and dashed, black for the drag-over feedback of a dragged item.
  void AppointmentSpaceMove(bool dragOver);
  // Minutes the span covers: its cells times ScheduleIncrement (one increment in views 6 and 7).
  qint32 spanLength();

 private:
  ScheduleContext& d_;
};
