/*
 * Filters the key events of the grid, its canvas and the text box, and turns them into grid
 * actions and the host's KeyDown, KeyPress and KeyUp events. On a press, eventFilter calls keyDown
 * and then, for a key with a character, keyPress; keyDown lets handle act first and raises the
 * host's event only if that returns true. The codes are passed by reference, so a later stage sees
 * what an earlier one changed. While the text box is open its keys are left to it, apart from
 * those that save or close it. Otherwise keys move the selector, scroll the grid, or select, add,
 * resize and delete items.
 */
#include "mvschedule/grid/interaction/KeyboardController.h"

#include <optional>
#include <utility>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "platform/VirtualKeys.h"

namespace {

// Virtual keys.
constexpr qint16 kTab = 9;
constexpr qint16 kEnter = 13;
constexpr qint16 kEscape = 27;
constexpr qint16 kPageUp = 33;
constexpr qint16 kPageDown = 34;
constexpr qint16 kEnd = 35;
constexpr qint16 kHome = 36;
constexpr qint16 kLeft = 37;
constexpr qint16 kUp = 38;
constexpr qint16 kRight = 39;
constexpr qint16 kDown = 40;
constexpr qint16 kDelete = 46;
constexpr qint16 kF = 70;
constexpr qint16 kF1 = 112;
constexpr qint16 kF2 = 113;
constexpr qint16 kF5 = 116;
// Shift bits.
constexpr qint16 kShiftBit = 1;
constexpr qint16 kCtrlBit = 2;
constexpr qint16 kAllBits = 7;

bool timed(qint32 mode) { return isTimeLeftView(mode) || isTimeTopView(mode); }

}  // namespace

KeyboardController::KeyboardController(ScheduleContext& context) : d_(context) {}

// Watches the control, the canvas and the text box, skipping those that do not exist at the time
// of the call.
void KeyboardController::attach() {
  for (QObject* watched : std::initializer_list<QObject*>{&d_.q, d_.picScreen, d_.txtBox})
    if (watched) watched->installEventFilter(this);
}

// Returning true keeps the key from its target. Outside the box that is the result for every key
// press and release of the grid's own views; inside it, the box gets the key unless it was used up
// here.
bool KeyboardController::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // The hosted views take their own keys.
  if (d_.viewMode() >= vmcMonth) return false;
  auto* e = static_cast<QKeyEvent*>(event);
  const bool inBox = watched == d_.txtBox;
  // A key the box has no use for travels on to its parents; it was handled in the box already.
  if (!inBox && d_.txtBox && d_.txtBox->hasFocus()) return true;
  qint16 keyCode = static_cast<qint16>(mv::virtualKeyCode(e->key(), e->modifiers()));
  qint16 shift = mv::controls::shiftCode(e->modifiers());
  if (type == QEvent::KeyRelease) {
    // A held key sends repeated release events in Qt; skipping them gives the host one KeyUp when
    // the key is really let go.
    if (!e->isAutoRepeat()) keyUp(keyCode, shift);
    return !inBox;
  }
  keyDown(keyCode, shift);
  qint16 keyAscii = e->text().isEmpty() ? 0 : static_cast<qint16>(e->text().at(0).unicode());
  // Remembered before the host is asked, because keyPress may set keyAscii to 0. The last line
  // needs to tell a cleared character from a key that had none, such as an arrow, which the box
  // must still get.
  const bool character = keyAscii != 0;
  if (character) keyPress(keyAscii);
  if (!inBox) return true;
  // What the box itself does with the key.
  if (e->key() == Qt::Key_Escape) {
    d_.inPlaceEditor().cancel();
    return true;
  }
  // Consumed so that the box neither inserts a tab nor passes the focus on.
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return true;
  // Committed by the key, or a character the host cleared.
  return !d_.inPlaceEditor().isOpen() || (character && keyAscii == 0);
}

// ---- KeyDown, KeyPress, KeyUp ----

void KeyboardController::keyDown(qint16& keyCode, qint16& shift) {
  // The host is still called for F1, but with a key code of 0.
  if (keyCode == kF1) keyCode = 0;
  if (!d_.q.Enabled() || d_.viewMode() >= vmcMonth) return;
  try {
    // False means the key was used up by Tab or by a keyboard resize, and the host gets no KeyDown
    // for it.
    if (!handle(keyCode, shift)) return;
  } catch (const std::exception& e) {
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nKeyCode: ") + QString::number(keyCode),
                     QStringLiteral("Schedule"), QStringLiteral("UserControl_KeyDown"));
    return;
  }
  d_.events.raise<&Schedule::KeyDown>(keyCode, shift);
}

void KeyboardController::keyPress(qint16& keyAscii) {
  if (!d_.q.Enabled() || d_.viewMode() >= vmcMonth) return;
  d_.events.raise<&Schedule::KeyPress>(keyAscii);
}

void KeyboardController::keyUp(qint16& keyCode, qint16& shift) {
  if (!d_.q.Enabled() || d_.viewMode() >= vmcMonth) return;
  // Needs all three modifier bits together, 7, along with F5.
  if (shift == kAllBits && keyCode == kF5) d_.q.AboutBox();
  d_.events.raise<&Schedule::KeyUp>(keyCode, shift);
}

// Returns whether the host is to hear of the key. The order of the tests matters: an open text box
// comes before Tab, and Tab before the Shift keys that resize.
bool KeyboardController::handle(qint16& keyCode, qint16 shift) {
  Schedule& q = d_.q;
  // Esc ends drag-to-add and undoes a resize under way; it means nothing more to the grid.
  if (keyCode == kEscape) d_.mouse().escape();
  InPlaceEditor& editor = d_.inPlaceEditor();
  if (editor.isOpen()) {
    // A plain Enter is a new line in the box.
    if (keyCode == kEnter && (shift & kAllBits)) editor.SaveDisplayText();
    return true;
  }
  if (keyCode == kTab) {
    tab(shift);
    keyCode = 0;
    return false;
  }
  // With an item selected and resizing allowed, Shift claims the key whatever it is, and
  // resizeSelected ignores those it has no use for. The selector is therefore extended with Shift
  // only when this test fails.
  if ((shift & kShiftBit) && d_.state.selection.SelectedItem.lock() && q.AllowItemResizing() != ircNone) {
    resizeSelected(keyCode);
    return false;
  }
  const qint32 mode = d_.viewMode();
  const bool ctrl = shift & kCtrlBit;
  switch (keyCode) {
    case kEnter:
      if (q.AllowAdd() && q.AllowSelector()) addAtSelector();
      break;
    case kPageUp:
    case kPageDown:
      if (mode <= vmcNormalDayRoomLeftTimeTop && d_.vScroll && d_.vScroll->isEnabled())
        scroll(d_.vScroll, keyCode == kPageUp ? -d_.vScroll->pageStep() : d_.vScroll->pageStep());
      break;
    case kEnd:
    case kHome:
      if (mode <= vmcNormalDayRoomLeftTimeTop) {
        const bool end = keyCode == kEnd;
        // Home and End move across; Ctrl adds the vertical bar. The distance to the end is passed
        // as a step, so a bar at 30 with a maximum of 100 gets 70.
        for (QScrollBar* bar : {ctrl ? d_.vScroll : nullptr, d_.hScroll})
          if (bar) scroll(bar, (end ? bar->maximum() : bar->minimum()) - bar->value());
      }
      break;
    case kLeft: ProcessKeyLeft(shift); break;
    case kUp: ProcessKeyUp(shift); break;
    case kRight: ProcessKeyRight(shift); break;
    case kDown: ProcessKeyDown(shift); break;
    case kDelete:
      if (q.AllowDelete()) deleteSelected();
      break;
    case kF:
      if (ctrl) q.GoFind();
      break;
    case kF2:
      editor.StartEditBox();
      break;
    default:
      break;
  }
  return true;
}

// ---- Tab, resize, add, delete ----

bool KeyboardController::hasOrdinals(CScheduleCol& items) {
  for (const auto& item : items)
    if (item->OrderIndex() != 0) return true;
  return false;
}

// Walks the items in order of start and then Index, without sorting them. best is the nearest item
// beyond the current one; wrap is the first or last of all, used when nothing lies beyond. With
// items 1 and 3 starting at 9:00 and item 2 at 10:00, going forward from 3 gives 2, and from 2 it
// wraps to 1. current has to be a valid index.
qint32 KeyboardController::nextByStart(CScheduleCol& items, qint32 current, bool forward) {
  // Ties in start go by position, so the walk visits every item once before it wraps.
  const auto key = [](const CScheduleEl& item) { return std::pair(item.StartDateTime(), item.Index()); };
  const std::pair<double, qint32> from = key(*items.Item(ItemKey(current)));
  std::optional<std::pair<double, qint32>> best;
  std::optional<std::pair<double, qint32>> wrap;
  for (const auto& item : items) {
    const std::pair<double, qint32> k = key(*item);
    if (forward ? k > from : k < from) {
      if (!best || (forward ? k < *best : k > *best)) best = k;
    }
    if (!wrap || (forward ? k < *wrap : k > *wrap)) wrap = k;
  }
  if (best) return best->second;
  return wrap ? wrap->second : 0;
}

void KeyboardController::tab(qint16 shift) {
  CScheduleCol* items = d_.items.get();
  if (!items) return;
  const std::shared_ptr<CScheduleEl> selected = d_.state.selection.SelectedItem.lock();
  const qint32 count = items->Count();
  // Without a selection the walk counts from item 1, so plain order then selects item 2 if there
  // is one. An empty collection gives 0 and ends here.
  const qint32 current = selected ? selected->Index() : (count > 0 ? 1 : 0);
  if (current <= 0) return;
  GridRenderer& renderer = d_.renderer();
  renderer.repaintItem(current, false);
  const bool forward = !(shift & kShiftBit);
  // Plain order is by index and wraps: of 3 items, 3 % 3 + 1 leads back to 1. Shift has no effect
  // on it; the direction counts for tocOrdered alone.
  qint32 next = current % count + 1;
  if (d_.q.TabOrder() == tocOrdered)
    next = hasOrdinals(*items) ? items->NextOrdered(current, forward) : nextByStart(*items, current, forward);
  // Checked before anything new is selected, since the ordered walks may find no item.
  if (next < 1 || next > count) return;
  renderer.repaintItem(next, true);
  d_.q.setSelectedItem(items->Item(ItemKey(next)));
  d_.q.ShowItem(next);
}

// Expects a selected item, which handle has checked. Moves the end edge by one increment and
// leaves the start where it is, with the limits taken from the mouse's ItemResizer.
void KeyboardController::resizeSelected(qint16 keyCode) {
  const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
  const qint32 mode = d_.viewMode();
  // The keys that change the length along the view's time axis: Up/Down down it, Left/Right across.
  qint32 direction = 0;
  switch (keyCode) {
    case kUp: direction = -1; break;
    case kDown: direction = 1; break;
    case kLeft: direction = -1; break;
    case kRight: direction = 1; break;
    default: return;
  }
  const bool vertical = keyCode == kUp || keyCode == kDown;
  // A key across the time axis does nothing, not even a refresh.
  if ((vertical && isTimeTopView(mode)) || (!vertical && isTimeLeftView(mode))) return;
  ItemResizer& rules = d_.mouse().resizer();
  const qint32 increment = d_.q.ScheduleIncrement();
  // Views 6 and 7 have no time axis; the all-day band of views 0 to 2 resizes by days (the mouse).
  const bool onTimeAxis = timed(mode) && !(isTimeLeftView(mode) && (item->IsEvent() || item->IsActivity()));
  // Cuts down to whole increments after adding the step: 50 minutes and a step of +30 give 80 and
  // so 60. A step of -30 gives 20 and so 0, which the test below refuses, as it does the 0 for an
  // item off the time axis.
  const qint32 length = onTimeAxis ? (item->Length() + direction * increment) / increment * increment : 0;
  // The rules of a mouse resize: a length they would change is refused.
  if (length > 0 && rules.mayResize(*item) && rules.endCells(*item, length / increment) == length / increment &&
      rules.endSpanEnabled(*item, length / increment)) {
    bool cancel = false;
    d_.events.raise<&Schedule::BeforeItemResize>(item->Index(), cancel);
    // The handler of BeforeItemResize may have selected another item or removed this one, so both
    // are checked again before the length is written.
    if (!cancel && item == d_.state.selection.SelectedItem.lock() && item->Index() > 0) {
      item->setLength(length);
      d_.mouse().setPointer(MouseController::kDefaultPointer);
      d_.events.raise<&Schedule::AfterItemResize>(item->Index());
      // AfterItemResize gives the host another chance to remove the item, and an Index of 0 must
      // not be repainted.
      if (item->Index() > 0) d_.renderer().repaintItem(item->Index(), true);
    }
  }
  d_.refresh();
}

void KeyboardController::addAtSelector() {
  const qint32 mode = d_.viewMode();
  const qint32 increment = d_.q.ScheduleIncrement();
  // In the views with a selector along time, the marked cells give the length: 3 cells of 30
  // minutes make 90. Other views use one increment. It is read before the count is reset below.
  const qint32 length =
      mode <= vmcNormalDayRoomLeftTimeTop ? d_.state.selection.SelectedRowColCount * increment : increment;
  d_.itemOps().MakeDefaultAppt(0, 0, length, true);
  d_.mouse().setSelectedRowColCount(0);
}

void KeyboardController::deleteSelected() {
  const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
  if (!item) return;
  const qint32 index = item->Index();
  // The index is checked against the collection, because the selected item may no longer be in it.
  // A read-only item stays, but the selection is dropped in either case.
  if (index >= 1 && d_.items && index <= d_.items->Count() && !item->ReadOnly()) d_.q.DeleteItem(index);
  d_.q.setSelectedItem(nullptr);
}

// ---- Scrolling and the selector ----

void KeyboardController::scroll(QScrollBar* bar, qint32 delta) {
  // Marks the scrolling as the user's own for the length of the call; the old flag comes back on
  // every way out.
  QScopedValueRollback user(d_.state.flags.UserAction, true);
  ScrollController::step(bar, delta);
}

void KeyboardController::ProcessKeyUp(qint16 shift) { moveSelector(true, false, shift); }
void KeyboardController::ProcessKeyDown(qint16 shift) { moveSelector(true, true, shift); }
void KeyboardController::ProcessKeyLeft(qint16 shift) { moveSelector(false, false, shift); }
void KeyboardController::ProcessKeyRight(qint16 shift) { moveSelector(false, true, shift); }

// Moves the selector by one cell, or without a selector just scrolls. If the target cell is out of
// view, the grid scrolls by one first and the selection follows.
void KeyboardController::moveSelector(bool vertical, bool forth, qint16 shift) {
  QScrollBar* bar = vertical ? d_.vScroll : d_.hScroll;
  const qint32 step = forth ? 1 : -1;
  if (!d_.q.AllowSelector()) {
    if (bar && bar->isEnabled()) scroll(bar, step);
    return;
  }
  GridGeometry& g = d_.geometry();
  MouseController& mouse = d_.mouse();
  const ScheduleState::Selection& sel = d_.state.selection;
  const qint32 mode = d_.viewMode();
  const qint32 current = vertical ? sel.SelectedRow : sel.SelectedCol;
  if (shift & kShiftBit) {
    // The selector grows and shrinks along the time axis only: down in views 0 to 2, across in 3 to 5.
    if (!(vertical ? isTimeLeftView(mode) : isTimeTopView(mode))) return;
    const qint32 count = mouse.selectedRowColCount();
    if (!forth && count > 1) mouse.setSelectedRowColCount(count - 1);
    // The marked cells must stay within the time axis: with 20 cells and the selector at 18, the
    // count can grow from 1 to 2, but then 18 + 2 is no longer below 20.
    if (forth && current + count < g.totalTimeCount()) mouse.setSelectedRowColCount(count + 1);
    return;
  }
  // A plain arrow shrinks the marking to one cell, even if the selector is at the edge and cannot
  // move.
  mouse.setSelectedRowColCount(1);
  const bool barOn = bar && bar->isEnabled();
  if (!forth) {
    // On the first visible row the grid scrolls with the selector.
    if (barOn && bar->value() > bar->minimum() && bar->value() >= current)
      scroll(bar, -1);
    else if (current <= (bar ? bar->minimum() : 0))
      return;
  } else {
    const qint32 total = vertical ? g.totalRowCount() : g.totalColumnCount();
    // The last visible cell is value + pageStep - 1. With the bar at 5 and a page of 10 that is
    // 14, so from 14 on the grid scrolls along. Once the bar is at its maximum, the selector moves
    // alone up to the last cell.
    if (barOn && bar->value() < bar->maximum() && current >= bar->value() + bar->pageStep() - 1)
      scroll(bar, 1);
    else if (current + 1 >= total)
      return;
  }
  // Reached when the grid has scrolled or there is still room; the returns above keep the new
  // position within the rows or columns.
  if (vertical)
    mouse.setSelectedRow(current + step);
  else
    mouse.setSelectedCol(current + step);
}
