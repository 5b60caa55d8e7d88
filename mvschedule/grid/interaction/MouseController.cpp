/*
 * Turns the Qt events of the drawing surface into the grid's gestures (select, resize, drag, add
 * by dragging, move a splitter, edit) and into the host's mouse events. eventFilter hands a press,
 * a move and a release to the methods of those names; a press starts what the later moves continue
 * and the release completes, with the helper controllers doing the work. They share
 * d_.state.mouse, whose click fields outlive the release because the click and the double-click
 * read them afterwards. pressSeen_ marks a press not yet ended, and abandon closes one whose
 * release never reached the surface. Two timers delay the drag of an item and the arming of an add
 * drag, so a quick click starts neither.
 */
#include "mvschedule/grid/interaction/MouseController.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolTip>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/ClockTimer.h"

namespace {

// Serves as a button code at a press or release and as a bit of the held buttons during a move.
constexpr qint32 kLeft = 1;
// The ClickArea value that lets click and doubleClick treat the gesture as one on an item.
constexpr qint32 kItemArea = 7;
constexpr qint32 kEdgeZone = 5;  // pixels inside an item's box that resize it

// The error box of the press, with the step that failed.
void reportPressFailure(const std::exception& e, int step) {
  auto [number, description] = mv::describeException(e);
  mv::showErrorBox(number, description + QStringLiteral("\r\nDebugInt:") + QString::number(step),
                   QStringLiteral("Schedule"), QStringLiteral("picScreen_MouseDown"));
}

}  // namespace

MouseController::MouseController(ScheduleContext& context)
    : d_(context), resizer_(context), addDrag_(context), splitters_(context), areas_(context) {}

void MouseController::attach() {
  // q is the context of the connections, so Qt drops them when the Schedule is destroyed; the
  // lambdas capture this controller, which must live as long as they can fire.
  Schedule* q = &d_.q;
  if (d_.picScreen) d_.picScreen->installEventFilter(this);
  if (d_.holdToDrag) QObject::connect(d_.holdToDrag, &mv::ClockTimer::timeout, q, [this] { onHoldToDrag(); });
  if (d_.armAddDrag) QObject::connect(d_.armAddDrag, &mv::ClockTimer::timeout, q, [this] { onArmTick(); });
  if (d_.resizeScroll)
    QObject::connect(d_.resizeScroll, &mv::ClockTimer::timeout, q, [this] { resizer_.autoScrollTick(); });
}

// Mouse events on the surface end here with true, so the widget's own handlers do not see them;
// Hide and Leave return false and go on to the widget.
bool MouseController::eventFilter(QObject* watched, QEvent* event) {
  if (watched != d_.picScreen) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      d_.state.mouse.AfterDoubleClick = false;
      press(mv::controls::buttonCode(e->button()), mv::controls::shiftCode(e->modifiers()), e->position().toPoint().x(),
            e->position().toPoint().y());
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A move passes the set of buttons held, while press and release pass the one button that
      // changed; move relies on this when it tests bits.
      move(mv::controls::buttonCode(e->buttons()), mv::controls::shiftCode(e->modifiers()), e->position().toPoint().x(),
           e->position().toPoint().y());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint point = e->position().toPoint();
      // Qt delivers press, release, double-click, release. The flag marks that last release, so
      // that it makes no second click; it is read and cleared before release runs.
      const bool endsDoubleClick = d_.state.mouse.AfterDoubleClick;
      d_.state.mouse.AfterDoubleClick = false;
      const bool pressed =
          release(mv::controls::buttonCode(e->button()), mv::controls::shiftCode(e->modifiers()), point.x(), point.y());
      // A click is a press and a release on the surface.
      if (pressed && !endsDoubleClick && d_.picScreen && d_.picScreen->rect().contains(point)) click();
      return true;
    }
    case QEvent::MouseButtonDblClick:
      d_.state.mouse.AfterDoubleClick = true;
      doubleClick();
      return true;
    case QEvent::Hide:
      // The surface may hear no release once it is hidden, so a press still open is marked as
      // lost.
      grabLost();
      return false;
    case QEvent::Leave:
      // The pointer left every tip area.
      if (!d_.state.mouse.Pressed) d_.tips().HideToolTip();
      return false;
    case QEvent::ToolTip: {
      // The surface's own tip (bubble tips off), shown as plain text.
      const QString& text = d_.state.tips.SurfaceTipText;
      if (!d_.settings.AllowBubbleTips && !text.isEmpty())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Qt::convertFromPlainText(text), d_.picScreen);
      else
        QToolTip::hideText();
      return true;
    }
    default:
      return false;
  }
}

// ---- Pointer and selector ----

void MouseController::setPointer(qint32 code, Qt::CursorShape shape) {
  // Recorded even without a surface, since press reads this code, not the cursor, to decide
  // whether a resize starts.
  d_.state.mouse.ScreenMousePointer = code;
  mv::ignoreErrors([&] {
    if (!d_.picScreen) return;
    switch (code) {
      case kUpDownPointer: shape = Qt::SizeVerCursor; break;
      case kLeftRightPointer: shape = Qt::SizeHorCursor; break;
      // The one code that keeps the caller's shape; every other code replaces it.
      case kSplitterPointer: break;
      default: shape = Qt::ArrowCursor; break;
    }
    if (d_.picScreen->cursor().shape() != shape) d_.picScreen->setCursor(shape);
  });
}

qint32 MouseController::pointer() const { return d_.state.mouse.ScreenMousePointer; }

// Writes one start field of the selector. A value of -1 or the present one changes nothing and
// costs no repaint; otherwise the selector is corrected before the refresh shows it.
void MouseController::setSelectorStart(qint32& field, qint32 value) {
  if (value == -1 || value == field) return;
  field = value;
  d_.renderer().CorrectSelector();
  d_.refresh();
}

void MouseController::setSelectedRow(qint32 value) { setSelectorStart(d_.state.selection.SelectedRow, value); }

void MouseController::setSelectedCol(qint32 value) { setSelectorStart(d_.state.selection.SelectedCol, value); }

void MouseController::setSelectedRowColCount(qint32 value) {
  ScheduleState::Selection& sel = d_.state.selection;
  if (value == sel.SelectedRowColCount) return;
  sel.SelectedRowColCount = value;
  d_.renderer().CorrectSelector();
  d_.refresh();
}

// A stored count below 1 reads as 1, so a caller counts at least the selected cell itself.
qint32 MouseController::selectedRowColCount() const { return std::max(d_.state.selection.SelectedRowColCount, 1); }

void MouseController::selectCell(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  {
    // Each setter below asks for a refresh of its own. The flag is held over all three and falls
    // back at the end of the block, so that the refresh after it shows row, column and count
    // together.
    QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
    setSelectedRow(g.rowFromCor(x, y));
    setSelectedCol(g.colFromCor(x, y));
    setSelectedRowColCount(1);
  }
  d_.refresh();
}

// ---- Press ----

void MouseController::press(qint32 button, qint32 shift, qint32 x, qint32 y) {
  // The same button down again: it went up where the grid did not hear it.
  if (pressSeen_ && (grabLost_ || button == pressButton_)) abandon();
  // A second button pressed while the first is down leaves pressButton_ alone: with left held, a
  // right press keeps the gesture bound to the left button.
  if (!pressSeen_) pressButton_ = button;
  // Raised before each stage so that the error box can name the one that failed: 1 is closing the
  // edit box, 3 the hit test, 4 a press beside the items, 5 a press on an item.
  int step = 1;
  try {
    d_.inPlaceEditor().SaveDisplayText();
    // A box still waiting for a click before this one opens no more.
    d_.inPlaceEditor().callOff();
    Schedule& q = d_.q;
    ScheduleState::Mouse& m = d_.state.mouse;
    step = 2;
    m.Pressed = true;
    pressSeen_ = true;
    pressSelectedCell_ = false;
    d_.state.resize.TipShown = false;
    m.PressPoint = QPoint(x, y);
    addDrag_.disarm();
    step = 3;
    const std::shared_ptr<CScheduleEl> item = q.HitTest(x, y);
    if (!item) {
      step = 4;
      // While the hold timer runs, the selection stays: onHoldToDrag drags whatever is selected
      // when it fires, and a press of another button beside the item must not take that away.
      if (!d_.holdToDrag->isActive()) q.setSelectedItem(nullptr);
      bool trySplitters = true;
      if (button == kLeft) {
        const bool margin = areas_.overTimeHeader(x, y, x, y, button, shift, false);
        const bool background = !margin && areas_.overBackground(x, y, button, shift, false);
        if (margin || background) {
          selectCell(x, y);
          // Lets move extend the selector from this cell until the press ends.
          pressSelectedCell_ = true;
        }
        if (background) {
          d_.state.addDrag.Cancelled = false;
          // A background cell that EnabledAreas refuses starts neither an add drag nor a splitter.
          // In the other cases the splitters are tried as well, also after begin.
          if (q.AllowAddDrag()) {
            if (EnabledAreas(d_).cellByCor(x, y))
              addDrag_.begin(x, y);
            else
              trySplitters = false;
          }
        }
      }
      if (trySplitters) {
        if (q.AllowColumnResizing()) splitters_.SplitterColDown(x, y);
        // Columns come first; rows are tried only while SplitterTag is null, so a press that
        // already holds a splitter does not take a second one.
        if (q.AllowRowResizing() && m.SplitterTag.isNull()) splitters_.SplitterRowDown(x, y);
      }
    } else {
      step = 5;
      m.ClickArea = kItemArea;
      // Any other button, or a blacked-out item, selects nothing and starts no gesture here; the
      // host still hears MouseDown.
      if (button == kLeft && !item->BlackOut()) {
        q.setSelectedItem(item);
        // The pointer may have reached the edge without a move over the item (a fast move, a
        // window just shown): the press point decides, not what the last hover left.
        hoverEdges(*item, x, y);
        // The edge goes before the drag: a press that hoverEdges put on a sizing edge does not
        // start the hold timer, not even when the host cancels the resize.
        if ((m.ScreenMousePointer == kUpDownPointer || m.ScreenMousePointer == kLeftRightPointer) &&
            resizer_.mayResize(*item)) {
          bool cancel = false;
          d_.events.raise<&Schedule::BeforeItemResize>(item->Index(), cancel);
          if (cancel)
            setPointer(kDefaultPointer);
          else
            resizer_.start(*item);
        } else if ((q.AllowMove() || q.AllowCopy()) && !item->ReadOnly()) {
          // Decided at the press, not when the timer fires: a shift of 3 (Shift+Ctrl) has bit 2
          // set and gives a copy, a shift of 1 a move. A release before the timer fires stops it.
          m.PendingDragOperation = (shift & 2) ? dragCopy : dragMove;
          d_.holdToDrag->start();
        }
      }
    }
  } catch (const std::exception& e) {
    reportPressFailure(e, step);
  }
  // Raised after the grid has done its part, also when that part failed, so the host's handler
  // finds the new selection in place.
  d_.events.raise<&Schedule::MouseDown>(qint16(button), qint16(shift), x, y);
}

// ---- Move ----

void MouseController::raiseMove(qint32 buttons, qint32 shift, qint32 x, qint32 y) {
  d_.events.raise<&Schedule::MouseMove>(qint16(buttons), qint16(shift), x, y);
}

void MouseController::move(qint32 buttons, qint32 shift, qint32 x, qint32 y) {
  if (pressSeen_) {
    // Tests the bit of the button that began the press: after a left press (1), held buttons of 3
    // keep it alive, while 2 means that left went up unheard. A press without a button code lives
    // as long as any button is down.
    const bool held = pressButton_ != 0 ? (buttons & pressButton_) != 0 : buttons != 0;
    // The button of the press went up where the grid did not hear it.
    if (grabLost_ || !held) abandon();
  }
  // With the edit box open a move neither hovers nor raises MouseMove; the check for a lost
  // release has already run.
  if (d_.txtBox && d_.txtBox->isVisible()) return;
  // A failing move still ends with its event.
  const bool ended = mv::reportErrors("Schedule", "picScreen_MouseMove", true, [&] {
    Schedule& q = d_.q;
    ScheduleState::Mouse& m = d_.state.mouse;
    ScheduleState::AddDrag& add = d_.state.addDrag;
    if (add.Armed && q.AllowAddDrag()) {
      // A cancelled add drag is dropped at the next move and does not go on to extend the
      // selector.
      if (add.Cancelled) {
        addDrag_.disarm();
        d_.refresh();
        return true;
      }
      add.End = QPoint(x, y);
      addDrag_.AppointmentSpaceMove(false);
    }
    if (m.Pressed && (buttons & kLeft) && splitters_.dragging()) splitters_.dragTo(x, y);
    // The resized item is held weakly, so no step is made once it is gone. A step ends the move
    // here, before the selector and the hover.
    if (d_.state.resize.IsResizing && d_.state.resize.Item.lock()) {
      resizer_.step(x, y);
      return true;
    }
    // Only a press that selected a cell extends the selector: dragging an item elsewhere left
    // the cells of an earlier selection growing in their own column.
    if ((buttons & kLeft) && pressSelectedCell_) {
      // The selector grows forward along the time axis from the selected cell.
      GridGeometry& g = d_.geometry();
      const ScheduleState::Selection& sel = d_.state.selection;
      const qint32 mode = d_.viewMode();
      qint32 length = 0;
      // Counts both ends: from row 4 to a pointer in row 7 gives 7 - 4 + 1 = 4 cells. Before the
      // selected cell the length stays 0, which leaves the selector as it was.
      if (isTimeLeftView(mode)) {
        const qint32 row = g.rowFromCor(x, y);
        if (row >= sel.SelectedRow) length = row - sel.SelectedRow + 1;
      } else if (isTimeTopView(mode)) {
        const qint32 col = g.colFromCor(x, y);
        if (col >= sel.SelectedCol) length = col - sel.SelectedCol + 1;
      }
      if (length > 0 && length != q.SelectorCellLength()) q.setSelectorCellLength(length);
    }
    // A move under a press ends without MouseMove, except where a resize step or a cancelled add
    // drag returned true above, or where the move failed.
    if (m.Pressed) return false;
    hover(x, y);
    return true;
  });
  if (ended) raiseMove(buttons, shift, x, y);
}

// Asks from the most specific area to the least: category and provider tips, items, headers, tabs,
// background, splitters. An early return keeps a later test from overwriting the tip or pointer
// already chosen.
void MouseController::hover(qint32 x, qint32 y) {
  Schedule& q = d_.q;
  TipController& tips = d_.tips();
  if (tips.SetCategoryToolTip(x, y) || tips.SetProviderToolTip(x, y)) return;
  if (const std::shared_ptr<CScheduleEl> item = q.HitTest(x, y)) {
    if (item->BlackOut()) {
      tips.HideToolTip();
      setPointer(kDefaultPointer);
      return;
    }
    tips.showItemTip(*item);
    if (item != d_.state.selection.SelectedItem.lock() && d_.settings.AutoHilite) {
      if (d_.settings.AutoFocus && d_.picScreen) mv::ignoreErrors([&] { d_.picScreen->setFocus(); });
      // Marks the selection change as one made by hovering while setSelectedItem runs; the scope
      // restores the flag, also after an exception.
      QScopedValueRollback passing(d_.state.mouse.HoverSelects, true);
      q.setSelectedItem(item);
    }
    hoverEdges(*item, x, y);
    return;
  }
  if (d_.settings.AutoHilite) {
    // Read before the selection changes. The index counts from 1 and may point past a list that
    // has shrunk, hence the check against Count.
    const qint32 hilited = d_.state.paint.HilitedItemIndex;
    if (d_.state.selection.SelectedItem.lock()) {
      QScopedValueRollback passing(d_.state.mouse.HoverSelects, true);
      q.setSelectedItem(nullptr);
    } else if (hilited > 0 && d_.items && hilited <= d_.items->Count())
      d_.renderer().repaintItem(hilited, false);
  }
  GridGeometry& g = d_.geometry();
  if (areas_.overDayHeader(x, y, x, y, 0, 0)) {
    const double day = g.dayFromCor(x, y);
    if (q.AllowRowColTips() && day != 0) tips.showPointTip(mv::model::formatDate(day, QStringLiteral("dddddd")), x, y);
  } else if (areas_.overRoomHeader(x, y, x, y, 0, 0)) {
    const qint32 room = g.roomFromCor(x, y);
    if (room > 0) {
      if (q.AllowRowColTips()) tips.showPointTip(d_.rooms->Item(room)->Name(), x, y);
    } else {
      tips.HideToolTip();
      setPointer(kDefaultPointer);
    }
  } else {
    tips.HideToolTip();
  }
  if (areas_.overTab(x, y, x, y, 0, 0)) return;
  // The background settles the pointer before any splitter is asked, and this also clears a sizing
  // shape left from an item's edge.
  if (areas_.overBackground(x, y, 0, 0, false)) {
    setPointer(kDefaultPointer);
    return;
  }
  bool claimed = false;
  if (q.AllowColumnResizing()) claimed = splitters_.SplitterColMove(x, y);
  if (!claimed && q.AllowRowResizing()) claimed = splitters_.SplitterRowMove(x, y);
  // Only when no splitter claimed the pointer, or the reset would wipe out the splitter's shape.
  if (!claimed && areas_.overTimeHeader(x, y, x, y, 0, 0, false)) setPointer(kDefaultPointer);
}

// Sets the pointer code and StartEdge from the distance to the item's edges. press calls it too
// and reads both results, so the two must be set together.
void MouseController::hoverEdges(CScheduleEl& item, qint32 x, qint32 y) {
  const auto box = item.Coordinates().FirstObject();
  // Only the item's first box is measured; without one, or with one off screen, the pointer stays
  // as it is.
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return;
  const qint32 mode = d_.viewMode();
  const qint32 edges = d_.q.AllowItemResizing();
  ScheduleState::Resize& r = d_.state.resize;
  auto across = [&] {
    if (edges == ircNone) {
      setPointer(kDefaultPointer);
    } else if (x >= box->Right() - kEdgeZone && (edges & ircBottomRight)) {
      setPointer(kLeftRightPointer);
      r.StartEdge = false;
    } else if (x <= box->Left() + kEdgeZone && (edges & ircTopLeft)) {
      setPointer(kLeftRightPointer);
      r.StartEdge = true;
    } else {
      setPointer(kDefaultPointer);
    }
  };
  // An item that may not be resized takes back a sizing pointer left by its neighbour.
  if (!resizer_.mayResize(item)) return setPointer(kDefaultPointer);
  if (isTimeTopView(mode)) {
    // In this view events and activities are sized sideways, unlike its other items, so this case
    // must come before the general one for time at the left.
    across();
  } else if (mode == vmcNormalDayTopTimeLeft && d_.settings.AllowActivities && (item.IsEvent() || item.IsActivity())) {
    across();
  } else if (isTimeLeftView(mode) && !item.IsEvent() && !item.IsActivity()) {
    if (y >= box->Bottom() - kEdgeZone && (edges & ircBottomRight)) {
      setPointer(kUpDownPointer);
      r.StartEdge = false;
      return;
    }
    if (y <= box->Top() + kEdgeZone && (edges & ircTopLeft)) {
      setPointer(kUpDownPointer);
      r.StartEdge = true;
      return;
    }
    // The item's own bar at its left names its provider or category.
    const bool providers = d_.q.SelTab() == 2;
    // The strip runs from Left up to, but not including, Left plus its width: with Left 100 and a
    // width of 6, x from 100 to 105 shows the name. hover has shown the item's tip before this
    // one.
    const qint32 strip = providers ? d_.settings.ProviderBarWidth : d_.settings.CategoryBarWidth;
    if (x >= box->Left() && x < box->Left() + strip) {
      QString name;
      if (providers && d_.providers && d_.providers->Exists(item.Provider()))
        name = d_.providers->Item(item.Provider())->Name();
      else if (!providers && d_.categories && d_.categories->Exists(item.Category()))
        name = d_.categories->Item(item.Category())->Name();
      if (!name.isEmpty())
        d_.tips().SetToolTip(name, QRect(box->Left(), box->Top(), strip, box->Height()), d_.picScreen);
    }
    setPointer(kDefaultPointer);
  }
}

// ---- Release, click and double-click ----

bool MouseController::release(qint32 button, qint32 shift, qint32 x, qint32 y) {
  // The surface lost the mouse since the press: this release belongs to no gesture of the grid.
  if (grabLost_) {
    // Returning false also keeps eventFilter from making a click of it.
    abandon();
    return false;
  }
  ScheduleState::Mouse& m = d_.state.mouse;
  if (d_.holdToDrag) d_.holdToDrag->stop();
  // Cleared here and set again only when press and release meet on one item, so click and a
  // following double-click do not act on an older one.
  m.ClickArea = 0;
  m.Button = button;
  m.Shift = shift;
  const bool pressed = pressSeen_;
  pressSeen_ = false;
  pressSelectedCell_ = false;
  mv::reportErrors("Schedule", "picScreen_MouseUp", [&] {
    Schedule& q = d_.q;
    if (d_.state.resize.IsResizing) {
      resizer_.finish();
      return;
    }
    // Stopped before Armed is read, so the timer cannot arm a drag after its button went up.
    if (d_.armAddDrag) d_.armAddDrag->stop();
    if (d_.state.addDrag.Armed && q.AllowAddDrag()) {
      d_.state.addDrag.End = QPoint(x, y);
      addDrag_.AppointmentSpaceMove(false);
      // The length is taken before disarm ends the drag, and the drag ends before the item is
      // added, so events that arrive during the add find nothing armed.
      const qint32 length = addDrag_.spanLength();
      addDrag_.disarm();
      d_.itemOps().MakeDefaultAppt(m.PressPoint.x(), m.PressPoint.y(), length, false);
      return;
    }
    addDrag_.disarm();
    if (splitters_.dragging()) {
      splitters_.apply();
      return;
    }
    const qint32 px = m.PressPoint.x();
    const qint32 py = m.PressPoint.y();
    // The tests get both the press point and the release point, and the first to accept ends the
    // release; those further right are then not asked.
    if (areas_.overTab(px, py, x, y, button, shift) || areas_.overDayHeader(px, py, x, y, button, shift) ||
        areas_.overRoomHeader(px, py, x, y, button, shift) ||
        areas_.overTimeHeader(px, py, x, y, button, shift, true) || areas_.overCategory(px, py, x, y) ||
        areas_.overProvider(px, py, x, y, button, shift))
      return;
    // Both points must hit the same item: a press on one item released over another is no click on
    // either.
    if (const std::shared_ptr<CScheduleEl> item = q.HitTest(x, y); item && item == q.HitTest(px, py)) {
      if (button == kLeft) d_.inPlaceEditor().StartEditBox();
      m.LastItemIndex = item->Index();
      // Kept beside the index because the host may reorder the items before a double-click
      // arrives; the position is then looked up anew.
      m.LastItem = item;
      m.ClickArea = kItemArea;
      return;
    }
    if (areas_.overEventHeader(px, py, x, y, button, shift)) return;
    // The calls with false only test the two points; the one with true follows when both lie on
    // the background.
    if (areas_.overBackground(x, y, button, shift, false) && areas_.overBackground(px, py, button, shift, false))
      areas_.overBackground(x, y, button, shift, true);
  });
  // Every press on the surface ends with its MouseUp, also one a splitter test let go of.
  m.Pressed = false;
  // The second release of a double-click ends here without MouseUp: the first release cleared
  // pressSeen_, and the double-click event does not set it.
  if (!pressed) return false;
  d_.events.raise<&Schedule::MouseUp>(qint16(button), qint16(shift), x, y);
  return true;
}

void MouseController::click() {
  ScheduleState::Mouse& m = d_.state.mouse;
  if (m.ClickArea != kItemArea) return;
  m.ItemDoubleClicked = false;
  d_.events.raise<&Schedule::ScheduleItemClick>(m.LastItemIndex, qint16(m.Button), qint16(m.Shift));
}

// Works from what the release before it left behind: ClickArea, Button, Shift and LastItem. On an
// item the host hears ScheduleItemDblClick alone; elsewhere DblClick follows with the item's
// index, or 0 for none.
void MouseController::doubleClick() {
  mv::reportErrors("Schedule", "picScreen_DblClick", [&] {
    Schedule& q = d_.q;
    ScheduleState::Mouse& m = d_.state.mouse;
    CScheduleCol* items = d_.items.get();
    // Opens the editor of the item where it stands once the host heard of the double-click; one
    // the host took out opens nothing.
    auto edit = [&](const std::shared_ptr<CScheduleEl>& item) {
      const qint32 index = positionNow(item, items);
      if (index == 0) return false;
      if (m.Button == kLeft && !item->BlackOut()) {
        // UserAction holds while the editor is open and falls back when OpenEditor returns or
        // throws.
        QScopedValueRollback user(d_.state.flags.UserAction, true);
        d_.itemOps().OpenEditor(index);
      }
      return true;
    };
    if (m.ClickArea == kItemArea) {
      // The item released on, at its position now: the host's handlers of the click may have moved it.
      const std::shared_ptr<CScheduleEl> last = m.LastItem.lock();
      const qint32 index = positionNow(last, items);
      if (index == 0) return;
      m.LastItemIndex = index;
      m.ItemDoubleClicked = true;
      d_.events.raise<&Schedule::ScheduleItemDblClick>(index, qint16(m.Button), qint16(m.Shift));
      edit(last);
      return;
    }
    d_.inPlaceEditor().SaveDisplayText();
    const std::shared_ptr<CScheduleEl> selected = d_.state.selection.SelectedItem.lock();
    qint32 index = positionNow(selected, items);
    if (index == 0) {
      // With nothing selected, a default item is added at the press point, and DblClick carries
      // its index; if adding is not allowed or yields nothing, the index stays 0.
      if (q.AllowAdd() && q.AllowDblClickAdd()) {
        const std::shared_ptr<CScheduleEl> added =
            d_.itemOps().MakeDefaultAppt(m.PressPoint.x(), m.PressPoint.y(), -1, false);
        if (added) index = added->Index();
      }
    } else if (m.Button == kLeft && !selected->BlackOut()) {
      d_.events.raise<&Schedule::ScheduleItemDblClick>(index, qint16(m.Button), qint16(m.Shift));
      // When the host removed the item in its handler, the double-click ends here without
      // DblClick.
      if (!edit(selected)) return;
      // Where the item stands after its dialog: one deleted there is no item, not the next one.
      index = positionNow(selected, items);
    }
    d_.events.raise<&Schedule::DblClick>(index);
  });
}

// Runs a double-click without the mouse by filling in the fields a release would leave. Positions
// count from 1; one outside 1 to Count leaves LastItem empty.
void MouseController::doubleClickItem(qint32 index, qint32 button, qint32 shift) {
  ScheduleState::Mouse& m = d_.state.mouse;
  m.ClickArea = kItemArea;
  m.LastItemIndex = index;
  m.LastItem = d_.items && index >= 1 && index <= d_.items->Count() ? d_.items->Item(ItemKey(index)) : nullptr;
  m.Button = button;
  m.Shift = shift;
  doubleClick();
}

// Takes back the gesture but not the press: pressSeen_ and Pressed stay, so the release that
// follows still raises MouseUp. A splitter being dragged is left alone; abandon cancels that
// itself.
void MouseController::escape() {
  // At once: a release without a move in between used to add the item all the same.
  if (d_.armAddDrag) d_.armAddDrag->stop();
  if (d_.state.addDrag.Armed) addDrag_.disarm();
  if (d_.state.resize.IsResizing) mv::reportErrors("Schedule", "UserControl_KeyDown", [&] { resizer_.cancel(); });
}

// Ends a press that will get no release of its own, without raising MouseUp. The flags are cleared
// first, so a call of grabLost queued earlier finds nothing left to do.
void MouseController::abandon() {
  ScheduleState::Mouse& m = d_.state.mouse;
  pressSeen_ = false;
  grabLost_ = false;
  pressSelectedCell_ = false;
  m.Pressed = false;
  if (d_.holdToDrag) d_.holdToDrag->stop();
  if (splitters_.dragging()) splitters_.cancel();
  escape();
  d_.refresh();
}

void MouseController::grabLost() {
  // Without an open press nothing can be lost, and a second Hide must not queue a second call.
  if (!pressSeen_ || grabLost_) return;
  grabLost_ = true;
  // Ended once the event that hid the surface is over: a host may hide it halfway through a step.
  QMetaObject::invokeMethod(
      &d_.q,
      [this] {
        // Asked again because a press, move or release that came in first may already have
        // abandoned the gesture.
        if (grabLost_) abandon();
      },
      Qt::QueuedConnection);
}

// ---- Timers ----

void MouseController::onHoldToDrag() {
  mv::reportErrors("Schedule", "Timer1_Timer", [&] {
    // Stopped before the host is asked, so the timer does not fire again while a BeforeDrag
    // handler keeps events running.
    d_.holdToDrag->stop();
    const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
    if (!item) return;
    // Copied before BeforeDrag is raised, so the drag uses the same operation the host was told
    // of.
    const qint32 operation = d_.state.mouse.PendingDragOperation;
    bool cancel = false;
    d_.events.raise<&Schedule::BeforeDrag>(item->Index(), DragOperationConstants(operation), cancel);
    if (!cancel && startDrag) startDrag(operation);
  });
}

void MouseController::onArmTick() {
  // One tick arms the drag; the timer is stopped first so that it does not arm again.
  if (d_.armAddDrag) d_.armAddDrag->stop();
  addDrag_.arm();
}
