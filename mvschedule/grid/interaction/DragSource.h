#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <QtGlobal>
#include <memory>

class CScheduleEl;
class DragMimeData;
class QObject;
class ScheduleContext;

// The grid as a drag source: a held item (the mouse's hold-to-drag, after BeforeDrag) goes onto a
// data object that declares the appointment formats (and the file list while AllowDragToFile is
// True) without data; each format's data is made only when a target asks for it: the item saved
// into a temp file of this control, its length, room and start time, or the item exported as a
// saved schedule file (".qsf"). When Qt is done with the drag (DragRun) the target's answer in the
// temp file decides whether a moved item leaves this grid; then the temp file goes and
// DragComplete tells what the target took. Each drag keeps its own item, key and temp file, so a
// drag still waiting for another program's answer is not disturbed by the next one.
//
// The control deletes only files it made itself: its drag temp files (at each completion, the rest
// when it ends) and its exported ".qsf" files (when it ends).
class DragSource {
 public:
  explicit DragSource(ScheduleContext& context);
  ~DragSource();
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;

  // Plugs into the mouse's hold-to-drag hook.
  void attach();

  // The whole drag of the selected item: begin, then the drag (DragRun), whose end completes it.
  // operation 2 move, 3 copy (the action offered first).
  void run(qint32 operation);
  // The start of a drag (picScreen_OLEStartDrag): IsDragSource, the declared formats, the grab
  // offset and the dragged item's IsDragged mark. The data object for QDrag; allowed receives
  // copy and move while AllowCopy is True, else move. None when there is no selected item.
  DragMimeData* begin(Qt::DropActions& allowed);
  // The data of one format of the drag begun last when a target asks for it (picScreen_OLESetData).
  QByteArray supply(int format);
  // The end of the drag begun last (picScreen_OLECompleteDrag) with the action the drop took.
  void complete(Qt::DropAction effect);
  // The temp file made for the drag begun last; empty until a target asked for the item.
  QString SourceTempFile() const;
  // The days the item of the drag begun last covers, from its start day to its last (1 when it is
  // gone): its record gives none for an all-day item, whose Length reads 0.
  qint32 DraggedItemDays() const;

  // The item of the drag begun last exported as a saved schedule file in the temp folder; its
  // path, or the empty text after a failure (reported).
  QString GetDragToFileName();
  // The same for any item of the control (the hosted views' drags); the file goes when the
  // control ends.
  QString ExportItem(const CScheduleEl& item);

  // Deletes every file the control made for drags (its end); a drag still pending is not completed.
  void release();

 private:
  struct Ticket;
  qint32 grabOffset(CScheduleEl& item) const;
  // The cells from the item's own day or room to the one pressed, in pixels: across the time axis
  // in views 3 to 5, on both axes in views 6 and 7, and the days from a multi-day item's start to
  // the one pressed in the band of view 0.
  QPoint cellGrab(CScheduleEl& item) const;
  QByteArray supply(Ticket& ticket, int format);
  void complete(Ticket& ticket, Qt::DropAction effect);

  ScheduleContext& d_;
  std::shared_ptr<Ticket> current_;  // the drag begun last, until its completion
  // The context of every pending completion: it goes first, so none runs on a control that is going.
  std::unique_ptr<QObject> life_;
};
