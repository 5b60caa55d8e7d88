#pragma once

#include <QRect>
#include <QtGlobal>
#include <memory>

class CScheduleEl;
class ScheduleContext;

// Resizing an item with the mouse at its start or end edge (the edge the hover found): each move
// snaps the dragged edge to whole cells of ScheduleIncrement, holds it one cell from the other
// edge, inside the grid day and within MinLength and MaxLength, asks the host (WhileItemResize,
// which may cancel a step) and the enabled areas, and shows the new span as an outline with a size
// tip; the release applies the last accepted step and raises AfterItemResize. A start edge held
// back by MinLength or MaxLength keeps the end where it was. All-day events and multi-day items
// of view 0 change at once, day by day. Near a grid edge the grid scrolls one cell per tick of
// tmrResize while the pointer keeps moving there. Esc restores the item as it was at the press.
// The steps, the release, Esc and their events belong to the item grabbed, whatever the host
// selects meanwhile.
class ItemResizer {
 public:
  explicit ItemResizer(ScheduleContext& context);

  // The press on an edge, after BeforeItemResize let it: remembers the item as it is.
  void start(CScheduleEl& item);
  // A pointer move while resizing.
  void step(qint32 x, qint32 y);
  // The release: applies the last accepted step and raises AfterItemResize when something changed.
  void finish();
  // Esc: the item as it was at the press; the gesture ends.
  void cancel();
  // One auto-scroll step (tmrResize).
  void autoScrollTick();
  // The scroll direction for a point near the grid's edges: 0 none, 1 left, 2 up, 3 right, 4 down.
  qint32 NeedToScroll(qint32 x, qint32 y);

  // The rules every resize obeys, the mouse's and the keyboard's.
  // The item may be resized at all: not read-only, no blackout, editing allowed.
  bool mayResize(const CScheduleEl& item) const;
  // The cells of ScheduleIncrement the end edge may reach for a wished count: inside the grid day,
  // within MaxLength and MinLength, at least one.
  qint32 endCells(const CScheduleEl& item, qint32 cells) const;
  // Every cell of that many from the start of the item's last box is enabled (no no-drop area);
  // False while the item has no box on screen.
  bool endSpanEnabled(CScheduleEl& item, qint32 cells);

 private:
  struct TimeAxis;
  // The view was switched since the gesture began: it has been ended as by Esc.
  bool viewChanged();
  // A timed item: the pointer's position along the time axis (x across, y down).
  void stepAlongTime(CScheduleEl& item, qint32 pointer, bool startEdge, bool across);
  void stepBand(CScheduleEl& item, qint32 x, bool startEdge);
  // The new start, length and outline of an accepted step.
  void accept(CScheduleEl& item, double startTime, qint32 length, const QRect& outline);
  void SetupResizeScroll(qint32 x, qint32 y);
  void DrawResizeRect();
  void clearOutline();
  // The length bounds of the item, keeping at least one minute.
  qint32 bounded(const CScheduleEl& item, qint32 length) const;

  ScheduleContext& d_;
};
