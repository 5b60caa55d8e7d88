#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

#include "mvschedule/grid/interaction/AddDragGesture.h"
#include "mvschedule/grid/interaction/ClickAreas.h"
#include "mvschedule/grid/interaction/ItemResizer.h"
#include "mvschedule/grid/interaction/Splitters.h"

class CScheduleEl;
class ScheduleContext;

// The mouse on the grid's drawing surface (views 0 to 7): decides what a press, a move, a release,
// a click and a double-click mean: select an item or a cell, hold an item to drag it, resize it at
// an edge, span a new item over empty cells, drag a splitter, click a header, tab, bar or the
// background, open the item editor or add an item, and show tips and edge pointers on hover.
//
// The host hears the gesture in a fixed order: MouseDown last in the press, MouseMove last in a
// move (during a press only while an item is resized), the area click events in the release,
// MouseUp last in the release, then ScheduleItemClick; a double-click raises ScheduleItemDblClick
// before the editor opens, or DblClick at its end. Buttons are 1 left, 2 right, 4 middle; the
// Shift argument holds 1 Shift, 2 Ctrl, 4 Alt. Qt's double-click replaces the second press, and
// the release that ends it is no click.
class MouseController : public QObject {
 public:
  // The surface's pointer (ScreenMousePointer).
  static constexpr qint32 kDefaultPointer = 0;
  static constexpr qint32 kUpDownPointer = 7;     // an item's edge in views 0 to 2
  static constexpr qint32 kLeftRightPointer = 9;  // an item's edge in views 3 to 5, an all-day item's in view 0
  static constexpr qint32 kSplitterPointer = 99;

  explicit MouseController(ScheduleContext& context);

  // Takes the surface's mouse events and the gestures' timers, once the child widgets exist.
  void attach();

  // The handlers, also for callers that have no Qt event (button and modifiers as the host gets
  // them). A press or a move that shows the button of the press under way up (pressed again, or
  // not held) means its release went elsewhere: that gesture ends first as a lost grab ends it.
  // The release returns True when it ended a press on the surface (a click may follow).
  void press(qint32 button, qint32 shift, qint32 x, qint32 y);
  void move(qint32 buttons, qint32 shift, qint32 x, qint32 y);
  bool release(qint32 button, qint32 shift, qint32 x, qint32 y);
  void click();
  void doubleClick();
  // A double-click on the item at that index, away from the surface (in the edit box over it).
  void doubleClickItem(qint32 index, qint32 button, qint32 shift);
  // Esc: cancels drag-to-add and undoes a resize in progress, at once.
  void escape();

  // The pointer shape by its code (a splitter gives the cursor to show).
  void setPointer(qint32 code, Qt::CursorShape shape = Qt::ArrowCursor);
  qint32 pointer() const;

  // The selector's first row, first column and length in cells: -1 or an unchanged value is
  // ignored; a change is kept inside the grid day and repainted. The length reads at least 1.
  void setSelectedRow(qint32 value);
  void setSelectedCol(qint32 value);
  void setSelectedRowColCount(qint32 value);
  qint32 selectedRowColCount() const;

  // What starts the drag of the selected item once the hold-to-drag delay passed and BeforeDrag
  // let it: the operation is 2 move or 3 copy. None until drag and drop is built.
  std::function<void(qint32 operation)> startDrag;

  ItemResizer& resizer() { return resizer_; }
  AddDragGesture& addDrag() { return addDrag_; }
  Splitters& splitters() { return splitters_; }
  ClickAreas& areas() { return areas_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hover(qint32 x, qint32 y);
  // The edge zones of the item under the pointer: the sizing pointer and the edge it names.
  void hoverEdges(CScheduleEl& item, qint32 x, qint32 y);
  void selectCell(qint32 x, qint32 y);
  void setSelectorStart(qint32& field, qint32 value);
  void onHoldToDrag();
  void onArmTick();
  void raiseMove(qint32 buttons, qint32 shift, qint32 x, qint32 y);
  // The press under way will hear no release (it went elsewhere, or the surface lost the mouse):
  // its gesture ends as Esc ends it, a splitter bar hides unapplied and a held item starts no drag.
  void abandon();
  // The surface went out of sight with a press under way: the release goes to whatever is shown.
  void grabLost();

  ScheduleContext& d_;
  ItemResizer resizer_;
  AddDragGesture addDrag_;
  Splitters splitters_;
  ClickAreas areas_;
  bool pressSeen_ = false;  // a press on the surface awaits its release
  qint32 pressButton_ = 0;  // the button of that press
  bool grabLost_ = false;   // the surface was hidden since that press
  bool pressSelectedCell_ = false;  // that press selected a cell, so a drag extends the selector
};
