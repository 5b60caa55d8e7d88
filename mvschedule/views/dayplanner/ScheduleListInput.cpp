// Selection by pointer and keys, in-place editing, adding and opening items, page turning.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cmath>

#include "mvschedule/grid/interaction/ItemTextBox.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/NewItemMark.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/views/dayplanner/PlannerDrag.h"
#include "mvschedule/views/dayplanner/PlannerSurface.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/VirtualKeys.h"

namespace {

// Key codes as mv::virtualKeyCode returns them, so they are compared with its result and not with
// Qt::Key values. The same numbers go to the host in KeyDown.
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;
constexpr int kF = 70;
constexpr int kF2 = 113;
// A bit of the mask that shiftOf builds, not a key code: test it with & against shift, since
// Ctrl+Shift gives 3.
constexpr int kCtrl = 2;

// Takes a set of buttons, so it serves both the one button of a press and all those held during a
// move: left and right together give 1 + 2 = 3. A button outside these three gives 0.
qint16 buttonOf(Qt::MouseButtons buttons) {
  qint16 b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

qint16 shiftOf(Qt::KeyboardModifiers modifiers) {
  qint16 s = 0;
  if (modifiers & Qt::ShiftModifier) s |= 1;
  if (modifiers & Qt::ControlModifier) s |= 2;
  if (modifiers & Qt::AltModifier) s |= 4;
  return s;
}

// Left and top edges in, right and bottom edges in as well (the corners and tooltip areas).
bool inClosed(const QRect& r, const QPoint& p) {
  // QRect::contains stops at left + width - 1, while this accepts one pixel more on the right and
  // at the bottom: left 10 and width 20 take x from 10 to 30. The null test keeps a rectangle not
  // yet laid out from matching the point (0, 0).
  return !r.isNull() && p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() &&
         p.y() <= r.top() + r.height();
}

}  // namespace

// ---- Surface event plumbing ----

void PlannerSurface::mousePressEvent(QMouseEvent* event) { list_.pressed(event); }
void PlannerSurface::mouseReleaseEvent(QMouseEvent* event) { list_.released(event); }
void PlannerSurface::mouseMoveEvent(QMouseEvent* event) { list_.moved(event); }
void PlannerSurface::mouseDoubleClickEvent(QMouseEvent* event) { list_.doubleClicked(event); }
void PlannerSurface::keyPressEvent(QKeyEvent* event) {
  // A key the list does not handle goes on to the base class, which leaves it for the parent
  // widget.
  if (!list_.keyPressed(event)) QWidget::keyPressEvent(event);
}
void PlannerSurface::keyReleaseEvent(QKeyEvent* event) { list_.keyReleased(event); }

// Key presses in the edit boxes reach the list here before the boxes see them, and a true answer
// from editorKey keeps them from the box. Of the two boxes, the text box alone is stored when it
// loses focus, and only while it is still visible.
bool PlannerSurface::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) return list_.editorKey(watched, static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::FocusOut && watched == list_.txtBox_ && list_.txtBox_->isVisible()) {
    mv::reportErrors("ScheduleList", "txtBox_LostFocus", [&] { list_.SaveDisplayText(); });
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Editing ----

bool ScheduleList::IsEditing() const { return !txtBox_->isHidden() || !txtBoxMulti_->isHidden(); }

// Ends both edits through cancel instead of save, as Escape needs. The timer is stopped first so
// that a text edit still waiting for its delay does not appear afterwards.
void ScheduleList::hideEditors() {
  editTimer_->stop();
  text_->cancel();
  notes_->cancel();
}

// First half of opening the text box: binds it to the selected appointment and places it, then
// leaves showing it to editTimerFired. The delay gives a double-click time to stop the edit before
// the box is seen.
void ScheduleList::StartEditBox() {
  if (text_->isOpen()) return;
  // A new start, refused or not, replaces one still waiting.
  editTimer_->stop();
  text_->unbind();
  if (!flag("AllowInPlaceEdit") || !flag("AllowEdit")) return;
  const ItemText text = number("TextDisplay") != 0 ? ItemText::Subject : ItemText::DisplayText;
  // Placed once the host has answered: its handler may have rebuilt the rows.
  const bool started = text_->start(SelectedItem(), text, [this] {
    txtBox_->setFont(font_);
    // The box runs from the appointment's left edge to the scroll bar: a bar at x 300 and an
    // appointment at 60 give a width of 240. With the bar hidden its position is not used, and the
    // page width less 6 sets the right end.
    int width = vScroll_->x() - selectedRow_->ApptLeft();
    if (!vScroll_->isVisible()) width = PageWidth() - 6 - selectedRow_->ApptLeft();
    // A page too narrow for the text would give a zero or negative width, so at least one pixel is
    // kept. The height stays one pixel short of the row.
    txtBox_->setGeometry(selectedRow_->ApptLeft(), selectedRow_->Top(), std::max(1, width), ItemHeight() - 1);
    return true;
  });
  if (started) editTimer_->start();
}

// Second half of StartEditBox. It gives up if the selection, the setting or a double-click has
// made the waiting edit pointless, and otherwise fills in the colours and shows the box.
void ScheduleList::editTimerFired() {
  editTimer_->stop();
  if (!selectedRow_ || !selectedRow_->ScheduleItem() || !flag("AllowInPlaceEdit") || doubleClicked_) return;
  // Stores whatever is open, such as the notes, before the text box appears. The bound item is
  // compared with the selection after this call, so the check sees the selection as the save left
  // it.
  SaveDisplayText();
  // Only for the item the edit was started for, while it is selected and may still be edited.
  const std::shared_ptr<CScheduleEl> item = text_->item();
  if (!item || item != SelectedItem()) {
    text_->unbind();
    return;
  }
  QPalette pal = txtBox_->palette();
  pal.setColor(QPalette::Base, color("HilightBackColor"));
  pal.setColor(QPalette::Text, color("ForeColor"));
  txtBox_->setPalette(pal);
  // With the whole text selected, the first character typed replaces it.
  txtBox_->selectAll();
  txtBox_->show();
  txtBox_->raise();
  txtBox_->setFocus();
}

// Unlike SaveDisplayText, asks for no redraw when there is nothing to store.
void ScheduleList::storeOpenBox() {
  if (IsEditing()) SaveDisplayText();
}

// The common end of both edits, also called when no box is open; it then just hides, settles the
// focus and redraws. Use hideEditors to drop an edit instead.
void ScheduleList::SaveDisplayText() {
  // Each box writes to the item it was opened for, whatever the selection is meanwhile.
  mv::reportErrors("ScheduleList", "SaveDisplayText", [&] {
    text_->save();
    notes_->save();
  });
  // IsEditing looks at nothing but whether the two boxes are hidden, so these two lines are what
  // end the editing state for the keys and commands that test it.
  txtBox_->hide();
  txtBoxMulti_->hide();
  // Focus returns to the surface only if it now lies in a child of this control. When the user has
  // moved to a widget elsewhere, the save must not pull the focus back.
  if (surface_->isVisible() && !surface_->hasFocus() && isAncestorOf(QApplication::focusWidget()))
    surface_->setFocus();
  Refresh();
}

// Opens the notes at once, without the delay of the text box. The notes lie on the right page, so
// without DisplayDoublePage there is no place to edit them.
void ScheduleList::EditNotes() {
  if (!flag("AllowInPlaceEdit") || !flag("AllowEdit") || !flag("DisplayDoublePage")) return;
  const bool started = notes_->start(SelectedItem(), ItemText::Notes, [this] {
    txtBoxMulti_->setFont(font_);
    txtBoxMulti_->setGeometry(notesRect_);
    return true;
  });
  if (!started) return;
  QPalette pal = txtBoxMulti_->palette();
  pal.setColor(QPalette::Base, color("BackColor"));
  pal.setColor(QPalette::Text, color("ForeColor"));
  txtBoxMulti_->setPalette(pal);
  txtBoxMulti_->selectAll();
  txtBoxMulti_->show();
  txtBoxMulti_->raise();
  txtBoxMulti_->setFocus();
}

// Handles the keys that end an edit. The result tells eventFilter whether to keep the key from the
// box; other keys return false and are typed as usual.
bool ScheduleList::editorKey(QObject* editor, QKeyEvent* event) {
  bool handled = false;
  mv::reportErrors("ScheduleList", "Editor_KeyDown", [&] {
    qint16 code = qint16(mv::virtualKeyCode(event->key(), event->modifiers()));
    qint16 shift = shiftOf(event->modifiers());
    emit events_->KeyDown(code, shift);
    // Qt reports Shift+Tab as Key_Backtab, so both directions are caught here. With two boxes,
    // either one means going to the other.
    if (code == kTab || event->key() == Qt::Key_Backtab) {
      handled = true;
      const bool text = editor == txtBox_;
      // The current box is stored and hidden before the other is asked to open. If EditNotes
      // refuses, for instance without the second page, Tab simply ends the edit.
      SaveDisplayText();
      if (text) EditNotes();
      else StartEditBox();
    } else if (code == kEscape) {
      handled = true;
      hideEditors();
      surface_->setFocus();
    } else if (code == kEnter && !(editor == txtBoxMulti_ && (event->modifiers() & Qt::ShiftModifier))) {
      // Enter stores and closes in both boxes. Shift+Enter in the notes does not come here and
      // stays unhandled, so the notes box can break the line.
      handled = true;
      SaveDisplayText();
    }
  });
  return handled;
}

// ---- Adding and opening ----

void ScheduleList::GoAddEdit(const std::shared_ptr<CListBoxEl>& row) {
  // An open box blocks both adding and opening, so callers that want either must store or cancel
  // the edit first.
  if (IsEditing() || !row) return;
  if (!row->ScheduleItem()) {
    // A free row gets a new appointment one time increment long, or nothing at all when adding is
    // off.
    if (flag("AllowAdd")) MakeDefaultAppt(row, incrementMinutes());
    return;
  }
  if (selectedRow_) openItem(selectedRow_->ScheduleItem());
}

void ScheduleList::openItem(const std::shared_ptr<CScheduleEl>& item) {
  // The position is looked up at the moment of opening, because a remembered one goes stale when
  // appointments come or go. 0 means the item is not in the collection.
  const qint32 position = positionNow(item, items_);
  if (position == 0 || IsEditing() || !flag("AllowEdit")) return;
  bool developerCancel = false;
  items_->RaiseGoEdit(position, developerCancel);
}

std::shared_ptr<CScheduleEl> ScheduleList::MakeDefaultAppt(const std::shared_ptr<CListBoxEl>& row, qint32 length) {
  return MakeDefaultAppt(row, length, {});
}

std::shared_ptr<CScheduleEl> ScheduleList::MakeDefaultAppt(const std::shared_ptr<CListBoxEl>& row, qint32 length,
                                                          const std::function<void(CScheduleEl&)>& fromSource) {
  if (!row || !items_) return nullptr;
  // A source without a usable length, zero or negative, gets one row's increment.
  if (length <= 0) length = incrementMinutes();
  // The time is copied now because adding the item can rebuild the rows; addedRow later uses it to
  // find the row again.
  const double rowTime = row->StartTime();
  const double start = drag_->addedStart(rowTime, length);
  const bool movedBack = start != row->StartTime();
  std::shared_ptr<CScheduleEl> item =
      items_->Add(QString(), DisplayDate(), QString(), start < 0 ? 0.0 : start, length, QString());
  if (!item) {
    Refresh();
    return nullptr;
  }
  // A negative start was passed to Add as 0.0, so the event mark has to be set separately: a start
  // of -1 is added at midnight and then made an event. Values from -0.5 up to 0 are also added at
  // midnight but stay ordinary appointments.
  if (start < -0.5) item->setIsEvent(true);
  if (fromSource) fromSource(*item);
  if (flag("AllowAddDialog") && flag("AllowEdit")) {
    // The mark lives to the end of this block, so it covers the whole time the dialog is open, and
    // it supplies the position that RaiseGoEdit receives.
    const NewItemMark mark(item);
    bool developerCancel = false;
    mark.openDialog(items_, [&](qint32 position) { items_->RaiseGoEdit(position, developerCancel); });
  }
  // An item moved back from the last row is shown on a row above: that row is selected.
  if (movedBack && item->Parent() == items_) {
    // The rows are rebuilt before the search, so that the item is looked for among rows that
    // already include it.
    ReloadDisplayItems();
    if (const auto shown = rows_.GetObjectByScheduleItem(item.get())) setSelectedDisplayItem(shown);
  } else if (const auto added = addedRow(rowTime, *item)) {
    // Also reached when an item was moved back but the dialog took it out again; the selection
    // then returns to a row of the time the add was made on.
    setSelectedDisplayItem(added);
  }
  Refresh();
  // A cancelled dialog took the new item out: nothing was added.
  return item->Parent() == items_ ? item : nullptr;
}

// The rows were built again as items came and went (the host's too), so the row an add was made on
// is found by its time, not its old position: the one showing the new item, else a free one.
std::shared_ptr<CListBoxEl> ScheduleList::addedRow(double rowTime, const CScheduleEl& item) const {
  // Holds the first free row of the time while the search goes on for the item itself. With three
  // rows at 9:00, one taken by another appointment, one free and one showing the new item, the
  // third is returned; without the new item it is the second.
  std::shared_ptr<CListBoxEl> free;
  for (const auto& row : rows_) {
    if (!Globals::DateMatch(row->StartTime(), rowTime, 0)) continue;
    if (row->ScheduleItem().get() == &item) return row;
    if (!free && !row->ScheduleItem()) free = row;
  }
  return free ? free : rows_.GetObject(rowTime, false);
}

// ---- Pointer ----

void ScheduleList::pressed(QMouseEvent* event) {
  if (!flag("Enabled")) return;
  mv::reportErrors("ScheduleList", "picScreen_MouseDown", [&] {
    const QPoint at = event->position().toPoint();
    emit events_->MouseDown(buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
    // Kept for released, which starts an edit only if press and release fall on the same row or
    // both within the notes. mousePoint_ is set too, because pageTurnStep reads it and no move
    // need have come before.
    pressPoint_ = at;
    mousePoint_ = at;
    surface_->setFocus();
    // Stored before the row is looked up, since saving ends in a redraw and the hit test should
    // meet the rows as they are afterwards.
    SaveDisplayText();
    if (auto row = GetDisplayItemFromCor(at.x(), at.y())) {
      setSelectedDisplayItem(row);
      const qint16 button = buttonOf(event->button());
      if (auto item = row->ScheduleItem())
        emit events_->ScheduleItemClick(item->Index(), button, shiftOf(event->modifiers()));
      else
        emit events_->BackgroundClick(button, shiftOf(event->modifiers()), DisplayDate(), row->StartTime());
      // Held until Timer1 fires, the appointment starts a drag (not while moving is off, nor for a
      // read-only appointment: the drag would move it all the same).
      if (const auto selected = SelectedItem(); selected && !selected->BlackOut() && !selected->ReadOnly() &&
                                                flag("AllowMove") && event->button() == Qt::LeftButton)
        drag_->startTimer()->start();
    }
    if (inClosed(leftCorner_, at)) {
      // The first page turns at once, and the timer started next runs until the button is
      // released.
      pageTurnStep();
      pageTimer_->start();
    } else if (inClosed(rightCorner_, at)) {
      pageTurnStep();
      pageTimer_->start();
    }
  });
}

void ScheduleList::moved(QMouseEvent* event) {
  if (!flag("Enabled")) return;
  mv::reportErrors("ScheduleList", "picScreen_MouseMove", [&] {
    const QPoint at = event->position().toPoint();
    emit events_->MouseMove(buttonOf(event->buttons()), shiftOf(event->modifiers()), at.x(), at.y());
    // pageTurnStep tests this point and not the press point, so pages stop turning once the
    // pointer leaves the held corner.
    mousePoint_ = at;
    QString tip;
    if (auto row = GetDisplayItemFromCor(at.x(), at.y()); row && row->ScheduleItem()) {
      const auto& item = row->ScheduleItem();
      tip = item->ToolTipText();
      // The item's own tooltip wins. When it is empty, ToolTipTextDisplay picks the display text
      // for 0 or the subject for 1, and any other value shows no tip.
      if (tip.isEmpty()) {
        const int display = number("ToolTipTextDisplay");
        tip = display == 0 ? item->DisplayText() : display == 1 ? item->Subject() : QString();
      }
    } else if (inClosed(dayNumberRect_, at) || inClosed(dayNameRect_, at)) {
      tip = QLocale().toString(mv::OleDate::toDate(DisplayDate()), QLocale::LongFormat) + QStringLiteral("\r\n") +
            (items_ ? items_->AppointmentsPlural() : QString()) + QStringLiteral(": ") + QString::number(dayItemCount_);
    }
    // Set on every move, so leaving an appointment clears its tip with an empty text.
    surface_->setToolTip(tip);
  });
}

void ScheduleList::released(QMouseEvent* event) {
  // Both timers stop before the Enabled test: a control disabled while the button is down must not
  // go on to start a drag or turn pages.
  if (drag_) drag_->startTimer()->stop();
  pageTimer_->stop();
  if (!flag("Enabled")) return;
  mv::reportErrors("ScheduleList", "picScreen_MouseUp", [&] {
    const QPoint at = event->position().toPoint();
    // Button and shift are remembered for doubleClicked, which reports those of the release before
    // it.
    releaseButton_ = buttonOf(event->button());
    releaseShift_ = shiftOf(event->modifiers());
    emit events_->MouseUp(releaseButton_, releaseShift_, at.x(), at.y());
    const auto row = GetDisplayItemFromCor(at.x(), at.y());
    // Both points are tested against the present rows, as the press may have had them rebuilt. The
    // ApptLeft test keeps clicks on the time column from starting an edit.
    if (row && row == GetDisplayItemFromCor(pressPoint_.x(), pressPoint_.y()) && at.x() >= row->ApptLeft() &&
        event->button() == Qt::LeftButton)
      StartEditBox();
    const QRect notes = notesRect_;
    if (notes.isValid() && notes.contains(at) && notes.contains(pressPoint_)) EditNotes();
  });
  // The release that ends a double-click is no click of its own.
  if (releaseAfterDblClick_) releaseAfterDblClick_ = false;
  else doubleClicked_ = false;
}

void ScheduleList::doubleClicked(QMouseEvent* event) {
  mv::reportErrors("ScheduleList", "picScreen_DblClick", [&] {
    // A double-click arrives as press, release, double-click, release. The last release may start
    // the text edit's delay again, and editTimerFired gives up while this flag is set; the next
    // ordinary release clears it.
    doubleClicked_ = true;
    releaseAfterDblClick_ = true;
    // The first release of the pair may already have started the delay, so the waiting box is
    // stopped before the appointment opens.
    editTimer_->stop();
    SaveDisplayText();
    if (!flag("Enabled")) return;
    pressPoint_ = event->position().toPoint();
    const auto row = GetDisplayItemFromCor(pressPoint_.x(), pressPoint_.y());
    if (!row) {
      // 0 stands for a double-click that met no row.
      emit events_->DblClick(0);
      return;
    }
    const auto item = row->ScheduleItem();
    if (!item) {
      GoAddEdit(row);
      return;
    }
    emit events_->DblClick(positionNow(item, items_));
    // After each host event the item is found again where it stands; one taken out opens nothing.
    const qint32 index = positionNow(item, items_);
    if (index == 0) return;
    // With no release recorded yet, releaseButton_ is 0 and the left button, 1, is reported.
    emit events_->ScheduleItemDblClick(index, releaseButton_ ? releaseButton_ : qint16(1), releaseShift_);
    // The double-clicked appointment itself: the host's handlers may have moved the selection on.
    openItem(item);
  });
}

void ScheduleList::pageTurnStep() {
  const double day = DisplayDate();
  // Dates are doubles, so a day that OleDate::equal takes for the limit could still compare as
  // greater; both tests are needed to stop exactly at the first day. The right corner does the
  // same at the last day.
  if (inClosed(leftCorner_, mousePoint_) && !mv::OleDate::equal(day, minDate_) && day > minDate_) {
    setDisplayDate(day - 1);
  } else if (inClosed(rightCorner_, mousePoint_) && !mv::OleDate::equal(day, maxDate_) && day < maxDate_) {
    setDisplayDate(day + 1);
  }
}

// ---- Keys ----

bool ScheduleList::keyPressed(QKeyEvent* event) {
  if (!flag("Enabled")) return false;
  // Each key named in the switch counts as handled even if it changes nothing, such as Left on the
  // first day. The default case alone passes the key on.
  bool handled = true;
  mv::reportErrors("ScheduleList", "UserControl_KeyDown", [&] {
    qint16 code = qint16(mv::virtualKeyCode(event->key(), event->modifiers()));
    qint16 shift = shiftOf(event->modifiers());
    if (event->key() == Qt::Key_Backtab) code = kTab;
    emit events_->KeyDown(code, shift);
    const bool editing = IsEditing();
    const double day = DisplayDate();
    // Changes the day with redraws suspended and then refreshes once, so one key press does not
    // draw intermediate states.
    auto dateKey = [&](double target) {
      refreshSuspended_ = true;
      setDisplayDate(target);
      refreshSuspended_ = false;
      Refresh();
    };
    switch (code) {
      case kTab:
        if (txtBox_->isVisible()) {
          SaveDisplayText();
          EditNotes();
        } else if (txtBoxMulti_->isVisible()) {
          SaveDisplayText();
          StartEditBox();
        }
        break;
      case kEnter:
        // The selection may be empty here; GoAddEdit does nothing without a row.
        GoAddEdit(selectedRow_);
        break;
      case kEscape:
        hideEditors();
        break;
      case kHome:
        if (!editing && (shift & kCtrl)) dateKey(minDate_);
        break;
      case kEnd:
        if (!editing && (shift & kCtrl)) dateKey(maxDate_);
        break;
      case kLeft:
        if (!editing && day > minDate_ && !mv::OleDate::equal(day, minDate_)) dateKey(day - 1);
        break;
      case kRight:
        if (!editing && day < maxDate_ && !mv::OleDate::equal(day, maxDate_)) dateKey(day + 1);
        break;
      case kUp:
      case kDown:
        if (!editing && rows_.Count() > 0) {
          refreshSuspended_ = true;
          std::shared_ptr<CListBoxEl> target;
          // Rows count from 1. With 24 rows and no selection, Up takes row 24 and Down row 1. At
          // either end no target is set, so the selection stays, but it is still brought into
          // view.
          if (!selectedRow_) target = rows_.Item(code == kUp ? rows_.Count() : 1);
          else if (code == kUp && selectedRow_->Index() > 1) target = rows_.Item(selectedRow_->Index() - 1);
          else if (code == kDown && selectedRow_->Index() < rows_.Count())
            target = rows_.Item(selectedRow_->Index() + 1);
          if (target) setSelectedDisplayItem(target);
          showItem(selectedRow_);
          refreshSuspended_ = false;
          Refresh();
        }
        break;
      case kDelete:
        if (!editing && flag("AllowDelete") && selectedRow_ && selectedRow_->ScheduleItem()) {
          emit events_->PromptDelete(selectedRow_->ScheduleItem());
          // Deleting is left to the host that answers PromptDelete, so the rows are rebuilt to
          // match whatever it did.
          ReloadDisplayItems();
        }
        break;
      case kF:
        if (shift & kCtrl) {
          if (auto* host = qobject_cast<Schedule*>(parentWidget())) host->GoFind();
        }
        break;
      case kF2:
        StartEditBox();
        break;
      default:
        handled = false;
        break;
    }
    // KeyPress follows KeyDown for printable characters below 256, handled or not: "a" is sent as
    // 97. Enter and Escape carry control characters and are left out.
    if (!event->text().isEmpty() && event->text().at(0).unicode() < 256 && event->text().at(0).isPrint()) {
      qint16 ascii = qint16(event->text().at(0).unicode());
      emit events_->KeyPress(ascii);
    }
  });
  // An error inside dateKey or the arrow keys skips their own reset; without this line redraws
  // would stay suspended after the error was reported.
  refreshSuspended_ = false;
  return handled;
}

void ScheduleList::keyReleased(QKeyEvent* event) {
  if (!flag("Enabled")) return;
  qint16 code = qint16(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = shiftOf(event->modifiers());
  emit events_->KeyUp(code, shift);
}
