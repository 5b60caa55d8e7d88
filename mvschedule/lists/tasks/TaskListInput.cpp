// The task list's mouse, keyboard and editing: selection, the check box, the click-to-edit delay,
// the text and date editors, the add row, keyboard navigation, deleting, column resizing, bubble
// tips and the mouse wheel.
#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>

#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskListPrivate.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/Clock.h"
#include "platform/ColorRef.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/GdiText.h"
#include "platform/OleDate.h"
#include "platform/OwnDrag.h"
#include "platform/VirtualKeys.h"

namespace {

// These are the codes mv::virtualKeyCode returns, so they are compared with its result and not
// with Qt::Key values.
constexpr int kVkTab = 9, kVkEnter = 13, kVkEscape = 27, kVkSpace = 32, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40, kVkDelete = 46, kVkF2 = 113, kVkF5 = 116;

// The bits add up: Shift 1, Ctrl 2, Alt 4. Ctrl+Shift gives 3, and keyUp tests for 7, all three
// held.
qint16 shiftBits(Qt::KeyboardModifiers keys) {
  return qint16((keys & Qt::ShiftModifier ? 1 : 0) | (keys & Qt::ControlModifier ? 2 : 0) |
                (keys & Qt::AltModifier ? 4 : 0));
}

// Takes a set of buttons: a press or release passes the one button concerned, a move passes those
// held, so left and right together give 3.
qint16 buttonBits(Qt::MouseButtons buttons) {
  return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                (buttons & Qt::MiddleButton ? 4 : 0));
}

// The check-box band of a row, both ends left out.
bool inCheckBox(qint32 x) { return x > 20 && x < 40; }

}  // namespace

// ---- Canvas events ----

void TaskList::Canvas::mousePressEvent(QMouseEvent* event) {
  list_.d_->mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TaskList::Canvas::mouseMoveEvent(QMouseEvent* event) {
  list_.d_->mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TaskList::Canvas::mouseReleaseEvent(QMouseEvent* event) {
  Private& d = *list_.d_;
  // Read before mouseUp, which clears the flag on its way out.
  const bool afterDouble = d.doubleClicked;
  // Has to run before click(), which relies on the selection, currentRow and checkToggled that
  // mouseUp leaves behind.
  d.mouseUp(event->button(), event->modifiers(), event->position().toPoint());
  // A release after a double-click is no click.
  if (!afterDouble && event->button() == Qt::LeftButton) d.click();
}

void TaskList::Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) list_.d_->dblClick();
}

void TaskList::Canvas::wheelEvent(QWheelEvent* event) {
  // One wheel notch is 120 units: a delta of -240 gives -2, which is two calls of wheel() with
  // down set.
  const int notches = event->angleDelta().y() / 120;
  for (int i = 0; i < qAbs(notches); ++i) list_.d_->wheel(notches < 0);
  event->accept();
}

// Serves the canvas and both editors. A key goes through keyDown first; if an editor is open,
// Enter, Escape and Tab end the edit here, and other keys return false so that the editor receives
// them. Returning true stops the event.
bool TaskList::eventFilter(QObject* watched, QEvent* event) {
  Private& d = *d_;
  const bool editor = watched == d.txtBox || watched == d.dtPicker;
  if (watched != d.canvas && !editor) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports Shift+Tab as a key of its own, Backtab. It is turned back into Tab with the Shift
    // bit, so that keyDown has a single Tab case for both directions.
    const int code = mv::virtualKeyCode(key->key() == Qt::Key_Backtab ? Qt::Key_Tab : key->key(), key->modifiers());
    const Qt::KeyboardModifiers mods =
        key->key() == Qt::Key_Backtab ? key->modifiers() | Qt::ShiftModifier : key->modifiers();
    // The control sees every key before its editors.
    const bool used = d.keyDown(key->key() == Qt::Key_Backtab ? Qt::Key_Tab : key->key(), mods, watched);
    if (editor && d.editorShown) {
      if (code == kVkEnter) {
        // In the add row this puts the last text into addItem, from which AppendNewItem then
        // copies the new task, so the save must come first.
        d.SaveData();
        if (d.currentRow == 0) AppendNewItem();
        return true;
      }
      if (code == kVkEscape) {
        // Closes the editor without SaveData, so what was typed is dropped.
        d.HideControls(false);
        d.canvas->setFocus();
        return true;
      }
      if (code == kVkTab) {
        // SaveData also closes the editor and so clears isEditing. Without that, the keyDown call
        // below would return at its isEditing test and the cursor would stay in its cell.
        d.SaveData();
        d.canvas->setFocus();
        d.keyDown(Qt::Key_Tab, mods, d.canvas);
        return true;
      }
      return false;
    }
    if (!key->text().isEmpty() && key->text().at(0).unicode() < 256) {
      qint16 ascii = qint16(key->text().at(0).unicode());
      emit KeyPress(ascii);
    }
    // The canvas swallows its key presses even when keyDown had no use for them, so they do not
    // travel on to a parent widget.
    return used || watched == d.canvas;
  }
  if (event->type() == QEvent::KeyRelease && watched == d.canvas) {
    auto* key = static_cast<QKeyEvent*>(event);
    d.keyUp(key->key(), key->modifiers());
    return true;
  }
  // Leaving an editor saves it. HideControls clears editorShown before it hides the widgets, so
  // the focus they lose by being hidden does not count as leaving.
  if (editor && event->type() == QEvent::FocusOut && d.editorShown) {
    // A popup calendar of the picker takes the focus without ending the edit.
    if (watched == d.dtPicker && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    mv::reportErrors("TaskList", watched == d.txtBox ? "txtBox_LostFocus" : "DTPicker1_LostFocus", [&] { d.SaveData(); });
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Mouse ----

void TaskList::Private::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at) {
  doubleClicked = false;
  if (!enabled) return;
  mv::reportErrors("TaskList", "picScreen_MouseDown", [&] {
    // Kept for mouseUp, which treats the gesture as a click on a task when press and release fall
    // into the same cell.
    press = at;
    pressed = true;
    // An open edit is stored before the selection moves to another row.
    SaveData();
    canvas->setFocus();
    // resizeCursor was set by the last mouseMove over a column edge, together with the column, its
    // width and the start position used from here on.
    if (button == Qt::LeftButton && resizeCursor) {
      resizing = true;
      // A release without a move keeps the width, whatever the last drag left here.
      resizeDelta = 0;
      resizeLineX = -1;
    } else {
      // The result can be -1, 0 or more than the task count, so both ends are checked before
      // Item() is called.
      const qint32 row = q.GetRowFromY(at.y());
      if (row >= 1 && row <= tasks->Count()) {
        q.setSelectedItem(tasks->Item(row));
        // If the button is still down when this timer fires, timer1Fired begins a drag of the
        // selected task; mouseUp stops it first on a plain click.
        timer1->start();
      }
    }
  });
  emit q.MouseDown(buttonBits(button), shiftBits(keys), at.x(), at.y());
}

// Tries three things in turn: a running resize, a column edge to take hold of, then the bubble
// tip. The first two return early, which keeps the resize cursor.
void TaskList::Private::mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at) {
  if (enabled) {
    mv::reportErrors("TaskList", "picScreen_MouseMove", [&] {
      if (resizing) {
        // Keeps the column at least 10 wide. With a start width of 50, a start at x 200 and the
        // pointer at 100, the delta is max(-100, -40) = -40: the line stands at 160 and the width
        // becomes 10.
        const qint32 delta = qMax(at.x() - resizeStartX, 10 - resizeStartWidth);
        resizeDelta = delta;
        resizeLineX = resizeStartX + delta;
        canvas->update();
        return;
      }
      if (at.y() < q.TaskAreaTop() && allowColumnResizing) {
        const qint32 skew = q.GetSkewX();
        // Edges where they are drawn, scrolled or not.
        for (const auto& col : *columns) {
          // Left() is unscrolled, so the skew is added. Left 100, width 50 and skew -30 put the
          // edge at 120, and x from 118 to 122 takes it.
          const qint32 edge = col->Left() + col->Width() + skew;
          auto take = [&](const std::shared_ptr<CTaskColumnEl>& c) {
            resizeColumn = c->Index();
            resizeStartWidth = c->Width();
            // The pointer's position, not that of the edge, so the width later changes by exactly
            // the distance the pointer travels.
            resizeStartX = at.x();
            resizeCursor = true;
            canvas->setCursor(Qt::SplitHCursor);
          };
          if (qAbs(at.x() - edge) <= 2) {
            take(col);
            return;
          }
          // With the horizontal bar in use, the last pixels of the canvas stand for the edge of
          // the last visible column: first column 3 with 4 visible gives column 6.
          if (at.x() >= clientWidth() - 2 && hScroll->isEnabled()) {
            if (auto last = column(q.FirstVisibleCol() + q.VisibleCols() - 1)) {
              take(last);
              return;
            }
          }
        }
      }
      // No tip while a drag of this process runs: it would lie between the pointer and the target.
      if (allowBubbleTips && !mv::ownDragRunning()) {
        const qint32 row = q.GetRowFromY(at.y());
        const qint32 skew = q.GetSkewX();
        if (row >= 1 && row <= tasks->Count() && q.GetColumnFromX(at.x() - skew) > 0) {
          const auto task = tasks->Item(row);
          QPalette tip = QToolTip::palette();
          tip.setColor(QPalette::ToolTipBase, color(toolTipBackColor));
          tip.setColor(QPalette::ToolTipText, color(toolTipForeColor));
          // QToolTip has one palette for the whole program, so the list's colours are put in
          // before its tip is shown.
          QToolTip::setPalette(tip);
          // No more than the screen holds: a cell of many pages laid out whole held up every row the
          // pointer crossed.
          const QRect screen = canvas->screen()->availableGeometry();
          const QFontMetrics metrics(QToolTip::font());
          // The line limit is the number of text lines that fit on the screen: a height of 1080
          // with a line spacing of 16 gives 67.
          const QString shown = mv::gdi::linesShown(metrics, task->toString(columns.get(), dateFormat, timeFormatString),
                                                    screen.width(), screen.height() / metrics.lineSpacing());
          // The rectangle is that of the row: Qt hides the tip once the pointer leaves it.
          QToolTip::showText(canvas->mapToGlobal(at), shown, canvas,
                             QRect(0, task->RowTop(), columns->TotalWidth(), q.RowHeight()));
        } else {
          QToolTip::hideText();
        }
      }
      // Reached when no edge was taken. Without this reset the next left press would start a
      // resize instead of selecting a row.
      resizeCursor = false;
      canvas->unsetCursor();
    });
  }
  emit q.MouseMove(buttonBits(buttons), shiftBits(keys), at.x(), at.y());
}

// Ends whichever gesture is under way: a resize, a click on a task cell, a click that opens the
// add row, or a release elsewhere, which clears the selection.
void TaskList::Private::mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at) {
  // A release before the timer fires means there is no drag.
  timer1->stop();
  if (!enabled) {
    doubleClicked = false;
    return;
  }
  emit q.MouseUp(buttonBits(button), shiftBits(keys), at.x(), at.y());
  mv::reportErrors("TaskList", "picScreen_MouseUp", [&] {
    if (resizing) {
      resizing = false;
      resizeLineX = -1;
      canvas->update();
      const auto col = column(resizeColumn);
      if (!col) return;
      bool cancel = false;
      // The column still has its old width here, and a cancel leaves it so; AfterColumnResize
      // reports the width it holds once RecalcColumnWidths is done.
      emit q.BeforeColumnResize(resizeColumn, col->Width(), cancel);
      if (cancel) return;
      col->setWidth(resizeStartWidth + resizeDelta);
      dirtyVisibleCols = true;
      RecalcColumnWidths();
      q.Refresh();
      emit q.AfterColumnResize(resizeColumn, col->Width());
      return;
    }
    // startDrag clears the flag, and the second press of a double-click arrives as a double-click
    // event that does not set it, so the releases after both end here.
    if (!pressed) return;
    pressed = false;
    const qint32 skew = q.GetSkewX();
    const qint32 pressRow = q.GetRowFromY(press.y());
    const qint32 pressColumn = q.GetColumnFromX(press.x() - skew);
    const qint32 releaseRow = q.GetRowFromY(at.y());
    const qint32 releaseColumn = q.GetColumnFromX(at.x() - skew);
    if (pressRow == releaseRow && pressColumn == releaseColumn && pressRow >= 1 && pressRow <= tasks->Count()) {
      const auto task = tasks->Item(pressRow);
      ++cancelRefresh;
      q.setSelectedItem(task);
      if (inCheckBox(at.x())) {
        // Noted for click(), which runs after this method and raises TaskChecked.
        checkToggled = true;
        // The box knows two states: 100 goes back to 0, and anything else, such as 40, becomes
        // 100.
        task->setPercentComplete(task->PercentComplete() == 100 ? 0 : 100);
      }
      if (!doubleClicked) {
        currentColumn = pressColumn;
        currentRow = pressRow;
        // Editing waits for this timer, so that a double-click can stop it before the editor
        // opens.
        timer2->start();
      }
      --cancelRefresh;
      q.Refresh();
    } else if (allowAdd && at.y() >= q.HeaderHeight() && at.y() <= q.HeaderHeight() + q.NewAreaHeight()) {
      // A counter, not a flag: EditCell calls setAdding, which raises and lowers it too, and it
      // must still be raised when EditCell goes on.
      ++cancelRefresh;
      if (inCheckBox(at.x())) addItem->setPercentComplete(addItem->PercentComplete() == 100 ? 0 : 100);
      q.EditCell(pressColumn, pressRow);
      --cancelRefresh;
      q.Refresh();
    } else {
      // Header columns are compared where they are drawn, so a scrolled header reports its own.
      if (at.y() <= q.HeaderHeight() && press.y() <= q.HeaderHeight() && releaseColumn == pressColumn &&
          releaseColumn > 0)
        emit q.ColumnHeaderClick(releaseColumn, buttonBits(button), shiftBits(keys), at.x(), at.y());
      selected.reset();
      q.Refresh();
    }
  });
  doubleClicked = false;
}

void TaskList::Private::click() {
  if (!enabled || currentRow <= 0 || !selected) return;
  mv::reportErrors("TaskList", "picScreen_Click", [&] {
    // A copy of the pointer, so that TaskChecked concerns the clicked task even if the TaskClick
    // handler changes the selection.
    const auto task = selected;
    emit q.TaskClick(task->Index());
    if (checkToggled) {
      checkToggled = false;
      emit q.TaskChecked(task->Index(), task->PercentComplete() == 100);
    }
  });
}

void TaskList::Private::dblClick() {
  doubleClicked = true;
  // The first click of the pair started this timer; left running, it would open the editor after
  // the double-click.
  timer2->stop();
  if (enabled && selected) emit q.TaskDblClick(selected->Index());
}

void TaskList::Private::timer2Fired() {
  timer2->stop();
  mv::reportErrors("TaskList", "Timer2_Timer", [&] {
    // The host may have added or removed tasks since the click: the clicked task is edited.
    if (selected && tasks->positionOf(selected.get()) > 0) q.EditCell(currentColumn, selected->Index());
  });
}

// Moves the selection by one row, and the view follows it. Without a selection the wheel does
// nothing.
void TaskList::Private::wheel(bool down) {
  mv::ignoreErrors([&] {
    if (!selected) return;
    qint32 row = selected->Index();
    if (down)
      MoveDown(row);
    else
      MoveUp(row);
    // MoveUp and MoveDown save an open edit, and an AfterCellEdit handler may remove tasks, so the
    // row is checked against the count as it is now.
    if (row > tasks->Count()) row = tasks->Count();
    // The wheel never selects the add row.
    if (row < 1) return;
    bringIntoView(row);
    q.setSelectedItem(tasks->Item(row));
  });
}

// ---- Keyboard ----

void TaskList::Private::MoveUp(qint32& row) {
  SaveData();
  // Row 1 leads to the add row if there is one and otherwise stays 1; row 0 stays 0.
  if (row > 1)
    --row;
  else if (row == 1 && allowAdd)
    row = 0;
}

void TaskList::Private::MoveDown(qint32& row) {
  SaveData();
  if (row < tasks->Count()) ++row;
}

void TaskList::Private::bringIntoView(qint32 row) {
  // Bar values count from 0, rows from 1. The last visible row may be cut off, so it counts as out
  // of view: with 10 visible from row 1, going to row 10 sets the bar to 1 and row 2 becomes the
  // top.
  const qint32 visible = q.VisibleRows();
  if (row >= 1 && row < q.TopRow())
    vScroll->setValue(row - 1);
  else if (row >= 1 && row >= q.TopRow() + visible - 1)
    vScroll->setValue(qMin(vScroll->maximum(), row - visible + 1));
  // Columns work alike, but the last visible one counts as in view: with 4 visible from column 1,
  // column 5 sets the bar to 1, showing 2 to 5.
  const qint32 first = q.FirstVisibleCol();
  if (currentColumn >= 1 && currentColumn < first)
    hScroll->setValue(currentColumn - 1);
  else if (currentColumn >= first + q.VisibleCols() && q.VisibleCols() > 0)
    hScroll->setValue(qMin(hScroll->maximum(), currentColumn - q.VisibleCols()));
}

// Returns true if the key was used. Moves are worked out in row and currentColumn first and
// applied together at the end; Tab, Escape, Space, Delete and F2 finish inside their own cases.
bool TaskList::Private::keyDown(int qtKey, Qt::KeyboardModifiers keys, QObject* from) {
  Q_UNUSED(from);
  qint16 code = qint16(mv::virtualKeyCode(qtKey, keys));
  qint16 shift = shiftBits(keys);
  bool used = false;
  try {
    // Both values go by reference, so the code below acts on what the host's handler leaves in
    // them.
    emit q.KeyDown(code, shift);
    const bool onAddRow = currentRow == 0;
    const qint32 count = tasks->Count();
    const qint32 columnCount = columns->Count();
    qint32 row = 0;
    bool isMove = false;
    if (isEditing || (!selected && currentRow != 0)) {
      if (count == 0) return false;
      // While an editor is open the key belongs to it, so nothing is done with it here.
      if (onAddRow || isEditing) return false;
      // The first key in a list without selection selects task 1.
      row = 1;
      isMove = true;
    } else {
      row = selected ? selected->Index() : 0;
      used = true;
      switch (code) {
        case kVkTab: {
          SaveData();
          // Tab runs through the cells and wraps between task rows: with 3 columns, row 2 column 3
          // leads to row 3 column 1, and Shift+Tab from row 2 column 1 to row 1 column 3. It stops
          // at the first and last task cell, and in the add row it stays within that row.
          if (shift & 1) {
            if (currentRow > 0) {
              if (currentColumn > 1) {
                --currentColumn;
              } else if (currentRow > 1) {
                currentColumn = columnCount;
                selected = tasks->Item(currentRow - 1);
                currentRow = selected->Index();
              }
            } else if (currentColumn > 1) {
              --currentColumn;
            }
          } else {
            if (currentRow > 0) {
              if (currentColumn < columnCount) {
                ++currentColumn;
              } else if (currentRow < count) {
                currentColumn = 1;
                selected = tasks->Item(currentRow + 1);
                currentRow = selected->Index();
              }
            } else if (currentColumn < columnCount) {
              ++currentColumn;
            }
          }
          q.Refresh();
          // SaveData closed the add row's editor, so it is opened again on the new column.
          if (currentRow == 0) q.EditCell(currentColumn, 0);
          return true;
        }
        case kVkEscape:
          HideControls(false);
          // Also empties the texts collected in the add row.
          setAdding(false);
          if (onAddRow) {
            currentRow = -1;
            q.Refresh();
          }
          return true;
        case kVkSpace:
          if (!txtBox->isVisible() && selected) {
            selected->setPercentComplete(selected->PercentComplete() == 100 ? 0 : 100);
            q.Refresh();
          }
          return true;
        case kVkLeft:
          // From column 1 it goes to the last column of the row above; above task 1 that is the
          // add row, if shown.
          if (currentColumn > 1) {
            --currentColumn;
            isMove = true;
          } else if (currentRow > 1 || (currentRow == 1 && allowAdd)) {
            --row;
            currentColumn = columnCount;
            isMove = true;
          }
          break;
        case kVkRight:
          // Past the last column it goes to column 1 of the next row, which from the add row is
          // task 1.
          if (currentColumn < columnCount) {
            ++currentColumn;
            isMove = true;
          } else if (currentRow < count) {
            ++row;
            currentColumn = 1;
            isMove = true;
          }
          break;
        case kVkUp:
          MoveUp(row);
          isMove = true;
          break;
        case kVkDown:
          MoveDown(row);
          isMove = true;
          break;
        case kVkDelete:
          if (row >= 1 && row <= count && allowDelete && currentRow >= 1) {
            const auto task = tasks->Item(row);
            bool cancel = false;
            emit q.BeforeDelete(task, cancel);
            if (cancel) return true;
            tasks->Remove(row);
            emit q.AfterDelete(row);
            const qint32 left = tasks->Count();
            if (left == 0) {
              // Nothing is left to select.
              selected.reset();
              currentRow = -1;
              q.Refresh();
            } else {
              // The task that moved up into the gap is selected, or the new last one: deleting row
              // 3 of 5 selects row 3, deleting row 5 selects row 4.
              q.setSelectedItem(tasks->Item(qMin(row, left)));
            }
          }
          return true;
        case kVkF2:
          q.EditCell(currentColumn, row);
          return true;
        default:
          return false;
      }
    }
    if (row != 0 && (row < 1 || row > count)) {
      if (count == 0) return used;
      row = count;
    }
    if (!isMove) return used;
    // Scrolls before the selection changes, since selecting repaints and should draw the final
    // position.
    bringIntoView(row);
    if (row == 0) {
      // Arriving on the add row only places the cursor there; F2 then opens its editor, because
      // without a selection row is 0.
      selected.reset();
      currentRow = 0;
      q.Refresh();
    } else {
      q.setSelectedItem(tasks->Item(row));
    }
    return true;
  } catch (const std::exception& e) {
    // Caught here rather than through reportErrors so that the message can carry the key code.
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nKeyCode: ") + QString::number(code), "TaskList",
                     "UserControl_KeyDown");
    return true;
  }
}

void TaskList::Private::keyUp(int qtKey, Qt::KeyboardModifiers keys) {
  qint16 code = qint16(mv::virtualKeyCode(qtKey, keys));
  qint16 shift = shiftBits(keys);
  emit q.KeyUp(code, shift);
  // 7 is Shift, Ctrl and Alt together, so the about box opens on Ctrl+Shift+Alt+F5.
  if (shift == 7 && code == kVkF5) q.AboutBox();
}

// ---- Editing ----

void TaskList::EditCell(qint32 lColumn, qint32 lRow) {
  // Checks the cell, asks the host, then places a text box or a picker over it. It returns without
  // an editor for a column that does not exist, a ctNoEdit column, a cancel or too narrow a space.
  Private& d = *d_;
  mv::reportErrors("TaskList", "EditCell", [&] {
    const qint32 columnCount = d.columns->Count();
    if (lColumn < 1 || lColumn > columnCount) return;
    if (lRow == 0) {
      if (lColumn < FirstVisibleCol())
        d.hScroll->setValue(lColumn - 1);
      else if (lColumn >= FirstVisibleCol() + VisibleCols())
        d.hScroll->setValue(qMin(d.hScroll->maximum(), lColumn - VisibleCols()));
      d.setAdding(true);
    } else if (lRow < 1 || lRow > d.tasks->Count()) {
      return;
    }
    const auto col = d.column(lColumn);
    if (col->ColumnType() == ctNoEdit) return;
    // The shared pointer keeps the task alive through BeforeCellEdit, even if the handler removes
    // it from the list.
    const auto task = lRow == 0 ? d.addItem : d.tasks->Item(lRow);
    bool cancel = false;
    emit BeforeCellEdit(lColumn, lRow, cancel);
    if (cancel) return;
    if (lRow > 0) {
      // The host may have changed the list in BeforeCellEdit: the named task is edited, or none.
      lRow = d.tasks->positionOf(task.get());
      if (lRow == 0) return;
    }
    d.currentColumn = lColumn;
    d.currentRow = lRow;
    // Left empty for the add row, whose edits SaveData writes to addItem.
    d.editedTask = lRow == 0 ? std::weak_ptr<CTaskEl>() : task;
    Refresh();
    // With the task area at 40, rows 20 high and row 3 on top, row 5 is placed at 40 + 2 * 20 =
    // 80.
    const qint32 top = lRow == 0 ? HeaderHeight() : TaskAreaTop() + (lRow - TopRow()) * RowHeight();
    const CTaskItemCol* cells = task->TaskItems();
    // A task may have fewer cells than there are columns; a missing one is edited as empty text.
    const QString text = cells && lColumn <= cells->Count() ? (*(cells->begin() + (lColumn - 1)))->Text() : QString();
    const bool done = task->PercentComplete() == 100;
    const qint32 skew = GetSkewX();
    QPalette palette = d.txtBox->palette();
    palette.setColor(QPalette::Base, d.color(d.backColor));
    palette.setColor(QPalette::Text, d.color(done ? 0x80000011u : d.foreColor));
    if (col->ColumnType() == ctText) {
      const qint32 left = col->Left() + skew + 2;
      qint32 width = col->Width() - 4;
      // The editor is cut at the canvas edge, and if fewer than 10 pixels remain none is opened:
      // left 290 in a canvas of 295 leaves 5.
      if (left + width > d.clientWidth()) width = d.clientWidth() - left;
      if (width < 10) return;
      d.txtBox->setFont(d.font);
      d.txtBox->setPalette(palette);
      d.txtBox->setGeometry(left, top + 2, width, RowHeight() - 4);
      mv::loadText(d.txtBox, text);
      d.txtBox->show();
      d.isEditing = true;
      d.txtBox->selectAll();
      d.txtBox->setFocus();
      // Set last: while it is false, eventFilter does not save on a FocusOut that occurs during
      // opening.
      d.editorShown = true;
      return;
    }
    const bool isDate = col->ColumnType() == ctDate;
    const qint32 left = col->Left() + skew + 1;
    qint32 width = col->Width() - 1;
    if (left + width > d.clientWidth()) width = d.clientWidth() - left;
    if (width < 10) return;
    d.dtPicker->setFont(d.font);
    d.dtPicker->setPalette(palette);
    d.dtPicker->setDisplayFormat(
        Globals::ConvertToDatePickerFormat(isDate ? d.dateFormat : d.timeFormatString, isDate ? 0 : 1, false));
    // Must come before setDateTime, as a Qt date editor holds its value within its range, which by
    // default begins in 1752.
    d.widenPicker();
    d.dtPicker->setGeometry(left, lRow == 0 ? top : top + 1, width, RowHeight() - 1);
    const std::optional<double> value = Globals::ToDate(QVariant(text));
    const bool ownValue = value && !text.trimmed().isEmpty();
    d.dtPicker->setDateTime(ownValue ? mv::OleDate::toDateTime(*value) : mv::Clock::current().now());
    // Read back from the picker rather than taken from the value given to it, so that SaveData
    // compares two values that went through the same widget.
    d.pickerOpenedOn = d.dtPicker->dateTime();
    d.dtPicker->show();
    d.isEditing = true;
    d.dtPicker->setFocus();
    d.editorShown = true;
  });
}

void TaskList::Private::SaveData() {
  // An AfterCellEdit handler that moves the focus makes the editor raise FocusOut while it still
  // counts as shown; this flag keeps that from saving a second time.
  if (savingData) return;
  savingData = true;
  mv::reportErrors("TaskList", "SaveData", [&] {
    const auto col = column(currentColumn);
    // Returns leave only the lambda, so the editor is closed below even when there is nothing to
    // store.
    if (!isEditing || !col || col->ColumnType() == ctNoEdit) return;
    QString value;
    if (col->ColumnType() == ctText) {
      value = txtBox->text();
    } else if (col->ColumnType() == ctDate) {
      value = Globals::DateText(mv::OleDate::fromDateTime(QDateTime(dtPicker->date(), QTime(0, 0))));
    } else {
      const QTime picked = dtPicker->time();
      // 30 December 1899 is day 0 of OLE dates, so the number holds the time alone: 18:00 is 0.75.
      // Seconds are dropped.
      value = Globals::DateText(mv::OleDate::fromDateTime(QDateTime(QDate(1899, 12, 30), QTime(picked.hour(), picked.minute(), 0))));
    }
    // An editor left as it opened writes nothing: the cell keeps its text as it stands, which the
    // text box may have cut, the picker shows without its time (or without its seconds), or the
    // picker could not read and showed the clock's now for.
    const bool leftAlone = col->ColumnType() == ctText
                               ? !mv::textEdited(txtBox)
                               : pickerOpenedOn && dtPicker->dateTime() == *pickerOpenedOn;
    if (currentRow > 0 && editorShown) {
      // The edit goes into the task it was opened on, wherever the host has moved it since; a
      // task the host took away takes its edit with it.
      const auto task = editedTask.lock();
      const qint32 row = task ? tasks->positionOf(task.get()) : 0;
      if (row == 0 || !task->TaskItems()) {
        currentRow = selected && tasks->positionOf(selected.get()) > 0 ? selected->Index() : -1;
        return;
      }
      // The row may differ from the one opened, for example when the host inserted a task above
      // it.
      currentRow = row;
      // Kept because Refresh raises Repaint, and a handler there may move the cursor before
      // AfterCellEdit is raised.
      const qint32 columnIndex = currentColumn;
      const auto cell = task->TaskItems()->Item(columnIndex);
      if (leftAlone) value = cell->Text();
      else cell->setText(value);
      q.Refresh();
      // Raised for an unchanged cell too, then with the text the cell already had.
      emit q.AfterCellEdit(columnIndex, row, value);
    } else if (currentRow == 0 && addItem->TaskItems()) {
      CTaskItemCol* cells = addItem->TaskItems();
      cells->setSkipUpdate(true);
      if (auto cell = cells->Item(currentColumn); cell && !leftAlone) cell->setText(value);
      cells->setSkipUpdate(false);
    }
  });
  // Stands outside the lambda, so every path through it ends with the editor closed; savingData is
  // still set while the widgets are hidden.
  HideControls(false);
  savingData = false;
}

void TaskList::Private::widenPicker() { dtPicker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31)); }

void TaskList::Private::HideControls(bool noYield) {
  Q_UNUSED(noYield);
  // Asked before hiding, which takes the focus away. The canvas gets it back only if an editor had
  // it, so no other widget loses the focus.
  const bool hadFocus = txtBox->hasFocus() || dtPicker->hasFocus();
  editedTask.reset();
  pickerOpenedOn.reset();
  // The flags drop before the widgets are hidden; otherwise the resulting FocusOut would save an
  // edit that is being abandoned.
  editorShown = false;
  isEditing = false;
  // Hidden also while the list is out of view, so they do not come back with it, bound to nothing.
  txtBox->hide();
  dtPicker->hide();
  // The picker's calendar is a window of its own: it would stay open over whatever shows now.
  if (QCalendarWidget* calendar = dtPicker->calendarWidget(); calendar && calendar->isVisible())
    calendar->window()->hide();
  if (hadFocus) canvas->setFocus();
}

void TaskList::Private::setAdding(bool adding) {
  // The texts are emptied when adding starts and when it ends, but not when it is already on, so
  // moving between cells of the add row keeps what was typed in the others.
  const bool was = isAdding;
  isAdding = adding;
  if (adding) {
    ++cancelRefresh;
    selected.reset();
    --cancelRefresh;
    currentRow = 0;
    if (was) return;
  }
  if (CTaskItemCol* cells = addItem->TaskItems()) {
    cells->setSkipUpdate(true);
    cells->ClearText();
    cells->setSkipUpdate(false);
  }
}

void TaskList::Private::ClearAddItem() {
  // setAdding leaves the percentage alone, so a box ticked just before the row opens stays ticked;
  // it is reset here, once the task has been added.
  addItem->setPercentComplete(0);
  if (CTaskItemCol* cells = addItem->TaskItems()) {
    cells->setSkipUpdate(true);
    cells->ClearText();
    cells->setSkipUpdate(false);
  }
}

void TaskList::AppendNewItem() {
  Private& d = *d_;
  mv::reportErrors("TaskList", "AppendNewItem", [&] {
    if (!d.isAdding) return;
    bool cancel = false;
    // The host receives addItem itself, so changes it makes there are copied into the new task.
    // After a cancel the typed texts remain.
    emit BeforeAdd(d.addItem, cancel);
    if (cancel) return;
    const auto task = d.tasks->Add(0);
    if (!task) return;
    task->setPercentComplete(d.addItem->PercentComplete());
    // The new task gets copies; addItem stays out of the list and is emptied for the next entry.
    task->TaskItems()->CopyItems(d.addItem->TaskItems());
    d.ClearAddItem();
    Refresh();
    emit AfterAdd(task);
    // isAdding is still on, and currentRow is 0 unless a handler moved it, so the add row opens
    // again in the same column.
    EditCell(d.currentColumn, d.currentRow);
  });
}
