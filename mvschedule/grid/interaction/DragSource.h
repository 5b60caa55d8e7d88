#pragma once

#include <QString>
#include <Qt>
#include <QtGlobal>
#include <functional>
#include <memory>

class CScheduleEl;
class DragMimeData;
class QDrag;
class ScheduleContext;

// The grid as a drag source: a held item (the mouse's hold-to-drag, after BeforeDrag) goes onto a
// data object that declares the appointment formats (and the file list while AllowDragToFile is
// True) without data; each format's data is made only when a target asks for it: the item saved
// into a temp file of this control, its length, room and start time, or the item exported as a
// saved schedule file (".qsf"). When the drag ends the target's answer in the temp file decides
// whether a moved item leaves this grid; then the temp file goes and DragComplete is raised.
//
// The control deletes only files it made itself: its drag temp files (at each completion, the rest
// when it ends) and its exported ".qsf" files (when it ends).
class DragSource {
 public:
  // Runs one drag offering the actions (preferred first) and gives the drop action the target took
  // (IgnoreAction when none). The default runs Qt's own drag loop (QDrag::exec); tests install one
  // that delivers the drop themselves.
  using Runner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered, Qt::DropAction preferred)>;
  // Installs a runner for every control of the process and returns the previous one; an empty
  // function restores Qt's loop.
  static Runner installRunner(Runner runner);
  // The runner installed now; empty for Qt's loop. The list controls run their drags through it too.
  static const Runner& InstalledRunner();

  explicit DragSource(ScheduleContext& context);
  ~DragSource();
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;

  // Plugs into the mouse's hold-to-drag hook.
  void attach();

  // The whole drag of the selected item: begin, the runner, complete. operation 2 move, 3 copy
  // (the action offered first).
  void run(qint32 operation);
  // The start of a drag (picScreen_OLEStartDrag): IsDragSource, the declared formats, the grab
  // offset and the dragged item's IsDragged mark. The data object for QDrag; allowed receives
  // copy and move while AllowCopy is True, else move. None when there is no selected item.
  DragMimeData* begin(Qt::DropActions& allowed);
  // The data of one format when a target asks for it (picScreen_OLESetData).
  QByteArray supply(int format);
  // The end of a drag started here (picScreen_OLECompleteDrag) with the action the target took.
  void complete(Qt::DropAction effect);

  // The dragged item exported as a saved schedule file in the temp folder; its path, or the empty
  // text after a failure (reported).
  QString GetDragToFileName();
  // The same for any item of the control (the day planner of view 9 drags its own item). The file
  // is deleted when the control ends.
  QString GetDragToFileName(const CScheduleEl& item);

  // Deletes every file the control made for drags (its end).
  void release();

 private:
  qint32 grabOffset(CScheduleEl& item) const;

  ScheduleContext& d_;
  std::weak_ptr<CScheduleEl> dragged_;
};
