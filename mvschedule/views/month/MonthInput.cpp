// What the user does with the month view: pointer, keys, the in-place edit, adding and opening
// items, and the list behind a "more" marker.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "mvschedule/editors/pickers/frmMoreAppointments.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/ItemTextBox.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/NewItemMark.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/views/month/MonthDrag.h"
#include "mvschedule/views/month/MonthSettings.h"
#include "mvschedule/views/month/MonthSurface.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/VirtualKeys.h"

namespace ms = monthsettings;

namespace {

// Adds up the buttons as bits: left 1, right 2, middle 4, so left and right held together give 3.
// Press and release pass the one button that changed, a move passes all those held.
qint16 buttonCode(Qt::MouseButtons buttons) {
  qint16 code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

// Same scheme for the keys: Shift 1, Ctrl 2, Alt 4. Ctrl with Shift gives 3, so a test for Ctrl
// has to mask bit 2 instead of comparing the whole value.
qint16 shiftCode(Qt::KeyboardModifiers modifiers) {
  qint16 code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

}  // namespace

// ---- Pointer ----

void ScheduleMonth::pressed(QMouseEvent* event) {
  if (!s_->flag(ms::Enabled)) return;
  mv::reportErrors("ScheduleMonth", "picScreen_MouseDown", [&] {
    // Text still in an open edit box is stored first, before this press can change the selected
    // day or item.
    saveDisplayText();
    const QPoint at = event->position().toPoint();
    pressPoint_ = at;
    // Kept for the rest of the gesture: after a press right of the client width, released() and
    // moved() return at once until a press inside clears it.
    pressOutside_ = at.x() > layout_->clientWidth;
    if (pressOutside_) return;
    const qint16 button = buttonCode(event->button());
    const qint16 shift = shiftCode(event->modifiers());
    emit events_->MouseDown(button, shift, at.x(), at.y());
    // Must be taken before setSelectedItem below. released() compares it with the item under the
    // pointer to tell a second click from the one that first selected the item.
    selectedAtPress_ = selected_;
    if (!items_) return;
    // Cleared before the day is looked up, so a press that hits no day leaves the drag unarmed.
    drag_->armed = false;
    const int day = GetDateFromCor(at.x(), at.y());
    if (day == 0) return;
    // Only the left button selects the day and arms the drag. The other buttons still raise the
    // click events and select the item under the pointer.
    if (event->button() == Qt::LeftButton) {
      setSelDay(day);
      drag_->armed = true;
    }
    if (GetDateHeaderFromCor(at.x(), at.y()) == day) emit events_->DayHeaderClick(day, button, shift, at.x(), at.y());
    emit events_->DayClick(day, button, shift, at.x(), at.y());
    // Looked up after the host's click handlers have run, so it finds the entry that stands at the
    // point now. A press beside every entry clears the selected item.
    const auto entry = GetItemFromCor(at.x(), at.y());
    setSelectedItem(entry ? entry->ScheduleItem() : nullptr);
    // Which of the item's days was pressed: a drag moves it by the days the pointer moves from there.
    drag_->pressedItem = entry ? entry->ScheduleItem() : nullptr;
    drag_->pressedDay = dayDate(day);
    if (entry) emit events_->ScheduleItemClick(entry->ScheduleItem()->Index(), button, shift);
    armDrag(event->modifiers().testFlag(Qt::ControlModifier));
  });
}

// Decides what a finished click means. The press point and the release point must hit the same
// entry, or the same "more" marker; a pointer that slid from one to another does nothing beyond
// the MouseUp event.
void ScheduleMonth::released(QMouseEvent* event) {
  if (!s_->flag(ms::Enabled) || pressOutside_) return;
  mv::reportErrors("ScheduleMonth", "picScreen_MouseUp", [&] {
    const QPoint at = event->position().toPoint();
    releaseButton_ = buttonCode(event->button());
    releaseShift_ = shiftCode(event->modifiers());
    releasePoint_ = at;
    emit events_->MouseUp(releaseButton_, releaseShift_, at.x(), at.y());
    if (!items_) return;
    // A release before the hold delay starts no drag.
    drag_->armed = false;
    holdTimer_->stop();
    const auto pressEntry = GetItemFromCor(pressPoint_.x(), pressPoint_.y());
    if (pressEntry && pressEntry == GetItemFromCor(at.x(), at.y())) {
      // A second click on the item selected before: the host's handlers may have moved the items since.
      const std::shared_ptr<CScheduleEl> item = pressEntry->ScheduleItem();
      // An Index of 0 or less rules the item out. startEditBox only prepares the box and starts
      // editTimer_, which leaves time for a double-click to stop it.
      if (event->button() == Qt::LeftButton && item == selectedAtPress_.lock() && item->Index() > 0)
        startEditBox(*pressEntry);
      // A click on an entry ends here even when no edit starts, so it is not tried against the
      // markers.
      return;
    }
    const auto marker = markers_.IsInside(pressPoint_.x(), pressPoint_.y());
    if (marker && marker == markers_.IsInside(at.x(), at.y())) DisplayMoreAppointments(*marker);
  });
}

void ScheduleMonth::moved(QMouseEvent* event) {
  if (!s_->flag(ms::Enabled) || pressOutside_) return;
  mv::reportErrors("ScheduleMonth", "picScreen_MouseMove", [&] {
    const QPoint at = event->position().toPoint();
    emit events_->MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), at.x(), at.y());
    // No tips are changed while the edit box is showing.
    if (!items_ || txtBox_->isVisible()) return;
    // A blacked-out item gives no tip of its own: the code goes on to the day header test and
    // otherwise clears the tip.
    if (const auto entry = GetItemFromCor(at.x(), at.y()); entry && !entry->ScheduleItem()->BlackOut()) {
      const CScheduleEl& item = *entry->ScheduleItem();
      QString tip = item.ToolTipText();
      // An item without its own tip text shows its subject when ToolTipTextDisplay is 1, else its
      // display text.
      if (tip.isEmpty()) tip = s_->number(ms::ToolTipTextDisplay) == 1 ? item.Subject() : item.DisplayText();
      surface_->setToolTip(tip);
      return;
    }
    const int day = GetDateHeaderFromCor(at.x(), at.y());
    if (day > 0 && s_->flag(ms::AllowRowColTips)) {
      const QDate date(Year(), Month(), day);
      surface_->setToolTip(QLocale::system().toString(date, QLocale::LongFormat) + QLatin1Char('\n') +
                           items_->AppointmentsPlural() + QStringLiteral(": ") + QString::number(DayItemCount(day)));
      return;
    }
    // Without this the tip of the last item or header would stay when the pointer moves on to an
    // empty spot.
    surface_->setToolTip(QString());
  });
}

void ScheduleMonth::doubleClicked(QMouseEvent* event) {
  if (!s_->flag(ms::Enabled)) return;
  mv::reportErrors("ScheduleMonth", "picScreen_DblClick", [&] {
    saveDisplayText();
    // The first click of the pair may have started the edit timer through released(). It is
    // stopped so that the box does not open as well.
    editTimer_->stop();
    // The release that ends a double-click is no second click on the entry: it starts no edit.
    selectedAtPress_.reset();
    const QPoint at = event->position().toPoint();
    // Qt sends the double-click in place of the second press, so pressed() does not run for it.
    // The press point is set here for the release that follows.
    pressPoint_ = at;
    releasePoint_ = at;
    releaseButton_ = buttonCode(event->button());
    releaseShift_ = shiftCode(event->modifiers());
    if (!items_ || at.x() > layout_->clientWidth || at.y() < layout_->y0) return;
    const int day = GetDateFromCor(at.x(), at.y());
    if (day == 0) return;
    // The item was selected by the first click of the pair. With none selected, the double-click
    // counts for the day instead and DblClick carries 0.
    if (selected_) {
      emit events_->DblClick(selected_->Index());
      // After each host event the item is found again where it stands; one taken out opens nothing.
      const std::shared_ptr<CScheduleEl> item = selected_;
      if (const qint32 index = positionNow(item, items_)) {
        emit events_->ScheduleItemDblClick(index, releaseButton_, releaseShift_);
        // Checked again after the event: the item opens only if the handler left it selected and
        // in the list.
        if (selected_ == item && positionNow(item, items_) > 0 && s_->flag(ms::AllowEdit)) goAddEdit(0);
      }
      return;
    }
    if (day == SelDay()) emit events_->DayDblClick(day, releaseButton_, releaseShift_);
    if (Setting("AllowDblClickAdd").toBool()) goAddEdit(0);
    emit events_->DblClick(0);
    if (GetDateHeaderFromCor(at.x(), at.y()) == SelDay())
      emit events_->DayHeaderDblClick(SelDay(), releaseButton_, releaseShift_);
  });
}

// ---- Keys ----

bool ScheduleMonth::keyPressed(QKeyEvent* event) {
  // The result tells the surface whether the key is used up. On false, keyPressEvent hands it to
  // QWidget.
  if (!s_->flag(ms::Enabled)) return false;
  qint16 code = static_cast<qint16>(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = shiftCode(event->modifiers());
  emit events_->KeyDown(code, shift);
  // Keys without text, such as the arrows, raise no KeyPress. The limit keeps the character within
  // a positive qint16: 'a' gives 97, while a character at 0xAC00 (44032) would not fit and is
  // skipped.
  if (!event->text().isEmpty() && event->text().at(0).unicode() < 0x8000) {
    qint16 ascii = static_cast<qint16>(event->text().at(0).unicode());
    emit events_->KeyPress(ascii);
  }
  // With no items or with the edit box open, a key does nothing more here but still counts as
  // handled, unless its code is 0.
  if (!items_ || txtBox_->isVisible() || code == 0) return code != 0;
  const bool ctrl = shift & 2;
  bool handled = true;
  mv::reportErrors("ScheduleMonth", "picScreen_KeyDown", [&] {
    const int day = SelDay();
    switch (code) {
      case 13:  // Enter
        // goAddEdit tests AllowEdit itself but not AllowAdd, so the permission to add has to be
        // tested here.
        if (selected_ ? s_->flag(ms::AllowEdit) : s_->flag(ms::AllowAdd)) goAddEdit(0);
        break;
      case 33:  // Page Up
        // Page Up and Page Down go to the first and last day of the shown month; they do not
        // change the month.
        moveToDay(1);
        break;
      case 34:  // Page Down
        moveToDay(QDate(Year(), Month(), 1).daysInMonth());
        break;
      case 37:
        // On day 1 this asks for day 0, which moveToDay turns into the last day of the month
        // before.
        moveToDay(day - 1);
        break;
      case 39:
        moveToDay(day + 1);
        break;
      case 38:
        moveToDay(day - 7);
        break;
      case 40:
        moveToDay(day + 7);
        break;
      case 46:  // Delete
        // Nothing is removed here; the item is only passed on with the event.
        if (s_->flag(ms::AllowDelete) && selected_ && selected_->Index() > 0) emit events_->PromptDelete(selected_);
        break;
      case 70:  // F
        // A plain F is left unhandled. Ctrl+F counts as handled even when the parent is no
        // Schedule and nothing is searched.
        if (!ctrl) {
          handled = false;
        } else if (auto* host = qobject_cast<Schedule*>(items_->Parent())) {
          host->GoFind();
        }
        break;
      case 113: {  // F2
        // The selected item's entry that was pressed, else its first one.
        std::shared_ptr<CDisplayItemEl> entry = GetItemFromCor(pressPoint_.x(), pressPoint_.y());
        if (selected_ && (!entry || entry->ScheduleItem() != selected_)) entry = displayItems_.GetObject(selected_.get());
        if (selected_ && entry && startEditBox(*entry)) {
          // F2 does not wait: the timer startEditBox has just started is stopped and the box is
          // shown at once.
          editTimer_->stop();
          showEditBox();
        }
        break;
      }
      default:
        handled = false;
    }
  });
  return handled;
}

void ScheduleMonth::keyReleased(QKeyEvent* event) {
  if (!s_->flag(ms::Enabled)) return;
  qint16 code = static_cast<qint16>(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = shiftCode(event->modifiers());
  emit events_->KeyUp(code, shift);
}

// Takes a day counted from the 1st of the shown month, which may lie outside it. With March 2024
// shown, 0 is 29 February, -6 is 23 February and 35 is 4 April.
void ScheduleMonth::moveToDay(int target) {
  const QDate first(Year(), Month(), 1);
  const int days = first.daysInMonth();
  if (target >= 1 && target <= days) return setSelDay(target);
  const QDate date = first.addDays(target - 1);
  const double value = mv::OleDate::fromDate(date);
  // A date beyond the limits leaves both the month and the selected day as they were.
  if (value < minDate_ || value > maxDate_) return;
  SetCurDate(date.month(), date.year());
  if (Month() != date.month() || Year() != date.year()) return;  // the host refused the change
  setSelDay(date.day());
}

// ---- In-place edit ----

bool ScheduleMonth::startEditBox(const CDisplayItemEl& entry) {
  // A box already open keeps its item; its text must be saved or cancelled before another edit can
  // start.
  if (text_->isOpen()) return false;
  // A new start, refused or not, replaces one still waiting: no box carries an earlier item.
  editTimer_->stop();
  text_->unbind();
  if (!s_->flag(ms::AllowEdit)) return false;
  const ItemText text = s_->number(ms::TextDisplay) == 1 ? ItemText::Subject : ItemText::DisplayText;
  const bool started = text_->start(entry.ScheduleItem(), text, [&] {
    const int width = entry.Right() - entry.Left();
    const int height = entry.Bottom() - entry.Top() + 1;
    // Entries too small to type in are refused. The height counts both edges and the width does
    // not: Top 40 and Bottom 52 give 13 and pass, Left 10 and Right 22 give 12 and fail.
    if (width < 13 || height < 13) return false;
    txtBox_->setGeometry(entry.Left(), entry.Top(), width, height);
    txtBox_->setFont(font_);
    return true;
  });
  if (started) editTimer_->start();
  return started;
}

// Time may have passed since startEditBox, so the conditions are tested anew. If one fails, the
// binding is dropped and the box stays hidden.
void ScheduleMonth::showEditBox() {
  // Only for the item clicked, while it is still selected and may still be edited.
  const std::shared_ptr<CScheduleEl> item = text_->item();
  if (!Setting("AllowInPlaceEdit").toBool() || !item || item != selected_) {
    text_->unbind();
    return;
  }
  txtBox_->show();
  txtBox_->raise();
  txtBox_->selectAll();
  txtBox_->setFocus();
}

// The text goes to the item the box was opened for, whatever is selected meanwhile.
void ScheduleMonth::saveDisplayText() { text_->save(); }

// The same save wrapped in its own error report, for callers that are not already inside one.
void ScheduleMonth::storeOpenBox() {
  mv::reportErrors("ScheduleMonth", "SaveDisplayText", [&] { saveDisplayText(); });
}

// Watches the edit box. Returning true keeps the event from the box, false lets the box handle it
// too.
bool MonthSurface::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      // Cancel has to come before setFocus: moving the focus sends a FocusOut through this filter,
      // which stores the text of a box that is still visible.
      view_.text_->cancel();
      setFocus();
      return true;
    }
    // Swallowed so that Tab does not move the focus out of the box.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      view_.saveDisplayText();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && box->isVisible()) {
    view_.saveDisplayText();
  }
  return false;
}

// ---- Adding and opening ----

void ScheduleMonth::goAddEdit(qint32 index) {
  // An index above 0 opens that item. With 0 the selected item is opened, or a new one is added on
  // the selected day when none is selected.
  if (!items_) return;
  bool developer = false;
  if (index > 0) {
    if (s_->flag(ms::AllowEdit)) items_->RaiseGoEdit(index, developer);
  } else if (!selected_) {
    MakeDefaultAppt(-1, -1, s_->number(ms::DefaultLength));
  } else if (s_->flag(ms::AllowEdit)) {
    items_->RaiseGoEdit(selected_->Index(), developer);
  }
}

// Adds an item on the selected day when x and y are both -1, else on the day under the point.
// Returns null when nothing was added or the new item did not stay.
std::shared_ptr<CScheduleEl> ScheduleMonth::MakeDefaultAppt(qint32 x, qint32 y, qint32 length,
                                                          const std::shared_ptr<CContactEl>& contact) {
  if (!items_) return nullptr;
  std::shared_ptr<CScheduleEl> added;
  mv::reportErrors("ScheduleMonth", "MakeDefaultAppt", [&] {
    int day = SelDay();
    if (x != -1 || y != -1) {
      // Only for a placed item: a length of 0 or less becomes 15. The call for the selected day
      // passes its length on as it is.
      if (length <= 0) length = 15;
      day = y >= layout_->y0 ? GetDateFromCor(x, y) : 0;
      // Leaves only the lambda: the Refresh below still runs and null is returned.
      if (day == 0) return;
    }
    const double date = mv::OleDate::fromDate(QDate(Year(), Month(), day));
    const auto item =
        items_->Add(QString(), date, QString(), s_->values[ms::DefaultStartTime].toDouble(), length, QString());
    if (!item) return;
    const NewItemMark mark(item);
    added = item;
    if (contact) {
      // The contact's data, then its name as the subject.
      ItemOperations::LoadApptFromContact(*item, *contact);
      // Trimming removes the space left over when one name is empty. With both empty nothing
      // remains, and the subject stays as LoadApptFromContact left it.
      const QString subject = (contact->NameFirst() + u' ' + contact->NameLast()).trimmed();
      if (!subject.isEmpty()) item->setSubject(subject);
    }
    if (s_->flag(ms::AllowAddDialog) && s_->flag(ms::AllowEdit)) {
      bool developer = false;
      mark.openDialog(items_, [&](qint32 index) { items_->RaiseGoEdit(index, developer); });
    }
    // A cancelled dialog, or the host, took the new item out again: nothing was added.
    if (item->Parent() != items_) added.reset();
  });
  Refresh();
  return added;
}

// Lets the user pick one of the items of the marker's day and opens it. The choice comes back as a
// unique key and is turned into an index only now, as positions may have changed while the dialog
// was open.
void ScheduleMonth::DisplayMoreAppointments(const CMoreApptCorEl& marker) {
  if (!items_) return;
  const DialogResult result = frmMoreAppointments::Choose(
      this, items_, marker.StartDate(), static_cast<TextDisplayConstants>(s_->number(ms::TextDisplay)));
  if (!result.isAccepted() || !result.uniqueKey() || !items_) return;
  const qint32 index = items_->GetUniqueIndex(*result.uniqueKey());
  if (index <= 0) return;
  // Held before the dialog opens, because the index may belong to another item afterwards.
  const std::shared_ptr<CScheduleEl> item = items_->Item(ItemKey(index));
  goAddEdit(index);
  // Where the item stands after its dialog: one deleted there is no item, not the next one.
  emit events_->DblClick(item && items_ && item->Parent() == items_ ? item->Index() : 0);
}

// ---- Surface event plumbing ----

void MonthSurface::mousePressEvent(QMouseEvent* event) {
  // Taking the focus first makes an open edit box lose it, so its text is stored before the press
  // is handled.
  setFocus(Qt::MouseFocusReason);
  view_.pressed(event);
}
void MonthSurface::mouseReleaseEvent(QMouseEvent* event) { view_.released(event); }
void MonthSurface::mouseMoveEvent(QMouseEvent* event) { view_.moved(event); }
void MonthSurface::mouseDoubleClickEvent(QMouseEvent* event) { view_.doubleClicked(event); }
void MonthSurface::keyPressEvent(QKeyEvent* event) {
  if (!view_.keyPressed(event)) QWidget::keyPressEvent(event);
}
void MonthSurface::keyReleaseEvent(QKeyEvent* event) { view_.keyReleased(event); }

void MonthSurface::wheelEvent(QWheelEvent* event) {
  // One month per notch, as the host's own wheel handling steps the view.
  const int delta = event->angleDelta().y();
  // A purely horizontal turn has a delta of 0. It is ignored, as is any turn while the view is
  // disabled, so Qt can offer the event to the parent widget.
  if (delta == 0 || !view_.Setting("Enabled").toBool()) return event->ignore();
  if (delta < 0) view_.ScrollDown();
  else view_.ScrollUp();
  event->accept();
}

void MonthSurface::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  emit view_.events()->GotFocus();
}
