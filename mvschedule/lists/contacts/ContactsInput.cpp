// Mouse, keys, the in-place editor and the contact dialog of the Contacts control.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScrollBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include "platform/ControlSupport.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactTabCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/ContactsPrivate.h"
#include "mvschedule/lists/contacts/frmContactProperties.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ErrorBox.h"
#include "platform/VirtualKeys.h"

using mv::controls::buttonCode;
using mv::controls::shiftCode;

void ContactsSurface::mousePressEvent(QMouseEvent* event) { q_.mousePress(event); }
void ContactsSurface::mouseMoveEvent(QMouseEvent* event) { q_.mouseMoveOn(event); }
void ContactsSurface::mouseReleaseEvent(QMouseEvent* event) { q_.mouseRelease(event); }
// Qt sends the second press of a double click as this event and not as a press. mousePress
// therefore runs first, to renew the press point and the selected row that mouseDoubleClick goes
// by.
void ContactsSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  q_.mousePress(event);
  q_.mouseDoubleClick();
}

// The wheel moves the selection a card (or a row) at a time.
void ContactsSurface::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways turn has no vertical part and moves nothing.
  if (delta == 0) return;
  mv::ignoreErrors([&] {
    if (delta < 0) q_.scrollDown(false);
    else q_.scrollUp(false);
  });
  event->accept();
}

// Tries the expand box, the card, the tab margin and the column break in this order, and the first
// hit takes the press. The point stored here is what mouseRelease and mouseDoubleClick later
// compare with or act on.
void Contacts::mousePress(QMouseEvent* event) {
  Private& s = *d_;
  const QPoint pt = event->position().toPoint();
  s.pressPoint = pt;
  s.pressButtons = event->button();
  s.pressModifiers = event->modifiers();
  s.surface->setFocus();
  emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), pt.x(), pt.y());
  mv::reportErrors("Contacts", "picScreen_MouseDown", [&] {
    const ContactsGeometry g = s.geometry();
    // The plus/minus box lies inside its card's header, so it is looked at before the card.
    if (s.AllowExpandHeaders && !s.layoutDirty) {
      if (const qint32 i = s.contacts->HeaderExpandBoxClick(pt.x(), pt.y())) {
        const auto contact = s.contacts->Item(i);
        contact->setHeaderOnly(!contact->HeaderOnly());
        Refresh();
        return;
      }
    }
    if (const auto contact = HitTest(pt.x(), pt.y())) {
      const qint32 y = pt.y() - contact->CardTop;
      // Row 0 is the header and the fields count from 1: with a row height of 17, a press 40
      // pixels below the card's top gives 40 / 17 = 2, the second field. The clamp keeps a press
      // on the lower edge within the last row, and a collapsed card at its header.
      const qint32 sub = y >= 0 ? y / g.rowHeight : y;
      s.subIndex = std::clamp(sub, 0, contact->HeaderOnly() ? 0 : contact->SubItemCount);
      setSelectedItem(contact);
      redrawCard(contact, true);
      // A double click comes through here as well, but must not start the drag timer.
      if (event->type() == QEvent::MouseButtonPress) s.dragTimer->start();
      return;
    }
    if (g.overTabMargin(pt.x()) && s.AllowTabs) {
      for (const auto& tab : *s.tabs) {
        if (pt.x() < tab->Left || pt.x() > tab->Right || pt.y() < tab->Top || pt.y() > tab->Bottom) continue;
        s.pressedTab = tab->Index();
        // The pressed look is painted straight into the image, with no new layout. pressedTab
        // tells mouseRelease which tab to paint back.
        QPainter p(&s.image);
        drawTab(p, *tab, true);
        p.end();
        s.surface->update();
        const qint32 first = s.contacts->GetFirstByLetter(QString(QChar(tab->FirstCharCode)));
        // When no contact is found for the letter the selection stays as it is, but TabPressed is
        // still sent.
        if (first > 0) setSelectedItem(s.contacts->Item(first));
        emit TabPressed(s.pressedTab);
        return;
      }
      return;
    }
    // With the default width of 180 the break between the first two columns takes x from 190 to
    // 194, in the middle of the gap between the cards (186 to 200). From here on just the line
    // moves; the width changes on release.
    if (s.AllowColumnResizing && g.overColumnBreak(pt.x())) {
      s.resizeStart = pt.x();
      s.resizeLine->setGeometry(pt.x(), 0, 2, g.clientHeight());
      s.resizeLine->show();
      s.resizing = true;
      return;
    }
  });
}

void Contacts::mouseMoveOn(QMouseEvent* event) {
  Private& s = *d_;
  const QPoint pt = event->position().toPoint();
  if (s.resizing) {
    s.resizeLine->move(pt.x(), 0);
  } else if (s.AllowColumnResizing) {
    const ContactsGeometry g = s.geometry();
    s.surface->setCursor(!g.overTabMargin(pt.x()) && g.overColumnBreak(pt.x()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
  }
  emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), pt.x(), pt.y());
}

// Ends what mousePress began: a column resize, which leaves early, or else the pressed tab, then
// the click events and at last the in-place editor.
void Contacts::mouseRelease(QMouseEvent* event) {
  Private& s = *d_;
  const QPoint pt = event->position().toPoint();
  s.dragTimer->stop();
  const qint16 button = buttonCode(event->button());
  const qint16 shift = shiftCode(event->modifiers());
  emit MouseUp(button, shift, pt.x(), pt.y());
  mv::reportErrors("Contacts", "picScreen_MouseUp", [&] {
    const ContactsGeometry g = s.geometry();
    if (s.resizing) {
      s.resizing = false;
      s.resizeLine->hide();
      bool cancel = false;
      emit BeforeColumnResize(cancel);
      if (cancel) return;
      // The line's travel is added to the old width: from 190 to 230 with a width of 180 gives
      // 220. The floor of 2 keeps the pitch above zero, by which the geometry divides.
      const qint32 width = std::max(s.resizeLine->x() - s.resizeStart + s.ColumnWidth, 2);
      setColumnWidth(width);
      emit AfterColumnResize(width);
      return;
    }
    if (s.pressedTab > 0) {
      if (const auto tab = s.tabs->Item(s.pressedTab)) {
        QPainter p(&s.image);
        drawTab(p, *tab, false);
        p.end();
        s.surface->update();
      }
    }
    // The pressed card is looked up now, after the MouseUp handlers, so its index fits the
    // contacts as they stand. A click counts only if the button comes up over the same card.
    const qint32 pressed = itemIndexAt(s.pressPoint.x(), s.pressPoint.y());
    if (!g.overTabMargin(pt.x()) && pressed != 0 && itemIndexAt(pt.x(), pt.y()) == pressed &&
        !g.overColumnBreak(pt.x())) {
      emit ContactClick(pressed, button, shift, pt.x(), pt.y());
      // The selection is read after ContactClick, and again further down, because a handler may
      // have changed it.
      const auto sel = s.selected;
      if (sel && s.subIndex == 0 && pt.y() >= sel->CardTop && pt.y() <= sel->CardTop + g.rowHeight)
        emit ContactHeaderClick(pressed, button, shift, pt.x(), pt.y());
    }
    const auto sel = s.selected;
    if (sel && s.subIndex > 0 && !g.overColumnBreak(pt.x()) && HitTest(pt.x(), pt.y()) == sel) {
      const qint32 y = pt.y() - sel->CardTop;
      // The editor opens only when the release lies on the row that the press picked; a slide to
      // another row of the card opens nothing.
      if (y >= 0 && y / g.rowHeight == s.subIndex) showTextBox();
    }
  });
  // Stands outside the guarded block so that the early returns above reach it too. A tab number
  // left behind would make the next release paint that tab again.
  s.pressedTab = 0;
}

void Contacts::mouseDoubleClick() {
  Private& s = *d_;
  s.dragTimer->stop();
  mv::reportErrors("Contacts", "picScreen_DblClick", [&] {
    const ContactsGeometry g = s.geometry();
    const QPoint pt = s.pressPoint;
    // mousePress has already switched this header, so the double click must not open the dialog as
    // well.
    if (s.contacts->HeaderExpandBoxClick(pt.x(), pt.y()) > 0 && s.AllowExpandHeaders) return;
    if (g.overTabMargin(pt.x())) return;
    const qint32 index = itemIndexAt(pt.x(), pt.y());
    if (index == 0) {
      if (s.AllowAdd && !g.overColumnBreak(pt.x())) makeDefaultContact();
      return;
    }
    // The contact itself is held and not just its index, as the handlers called below can add or
    // remove contacts and so shift the numbers.
    const auto contact = s.contacts->Item(index);
    emit ContactDblClick(index);
    if (s.subIndex != 0) return;
    // After each host event the contact is found again where it stands; one taken out opens nothing.
    const qint32 header = positionNow(contact, s.contacts.get());
    if (header == 0) return;
    emit ContactDblHeaderClick(header);
    const qint32 now = positionNow(contact, s.contacts.get());
    if (s.AllowEdit && now > 0) EditItem(now);
  });
}

// Returns true for a key in the switch, even if it changed nothing, such as Delete without
// AllowDelete. While the editor is open the switch is passed over and the result is false. KeyDown
// and KeyPress go out in both cases, after the key has had its effect.
bool Contacts::keyPress(QKeyEvent* event) {
  Private& s = *d_;
  qint16 code = qint16(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = shiftCode(event->modifiers());
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  bool handled = false;
  if (!IsEditing()) {
    handled = true;
    mv::reportErrors("Contacts", "UserControl_KeyDown", [&] {
      CContactCol& col = *s.contacts;
      const auto sel = s.selected;
      switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (s.AllowEdit && sel) EditItem(sel->Index());
          break;
        case Qt::Key_Escape:
          if (s.subIndex > 0) {
            s.subIndex = 0;
            redrawCard(sel, true);
          }
          break;
        case Qt::Key_Left:
          if (!sel) {
            if (col.Count() > 0) setSelectedItem(col.Item(1));
          } else if (sel->Column >= 2) {
            // Left and right go to the first card of the neighbouring column, whatever the height
            // of the present one. An index of 0 means there is no such card, and the selection
            // stays.
            if (const qint32 i = col.GetFirstInColumn(sel->Column - 1)) setSelectedItem(col.Item(i));
          }
          break;
        case Qt::Key_Right:
          if (!sel) {
            if (col.Count() > 0) setSelectedItem(col.Item(1));
          } else if (const qint32 i = col.GetFirstInColumn(sel->Column + 1)) {
            setSelectedItem(col.Item(i));
          }
          break;
        case Qt::Key_Up: scrollUp(ctrl); break;
        case Qt::Key_Down: scrollDown(ctrl); break;
        case Qt::Key_Delete:
          if (s.AllowDelete) deleteItem(sel);
          break;
        case Qt::Key_F2:
          if (sel) {
            // From the header, F2 goes to the first field; a collapsed card shows none to edit.
            if (s.subIndex == 0 && sel->SubItemCount > 0 && !sel->HeaderOnly()) {
              s.subIndex = 1;
              showTextBox();
            } else if (s.subIndex > 0) {
              showTextBox();
            }
          }
          break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
          // Ctrl with Shift is tested first, because it would also pass the test for Shift alone.
          if (event->modifiers().testFlag(Qt::ShiftModifier) && ctrl) expandAllHeaders();
          else if (event->modifiers().testFlag(Qt::ShiftModifier) && s.AllowExpandHeaders && sel)
            sel->setHeaderOnly(!sel->HeaderOnly());
          break;
        default: handled = false; break;
      }
    });
  }
  emit KeyDown(code, shift);
  if (!event->text().isEmpty()) {
    qint16 ascii = qint16(event->text().at(0).unicode());
    emit KeyPress(ascii);
  }
  return handled;
}

// With subIndex 0 the step goes from header to header, and Ctrl enters the fields of the selected
// card. Inside the fields it goes row by row and then on to the next card: from row 3 of 3 to row
// 1 of the following contact.
void Contacts::scrollDown(bool ctrl) {
  Private& s = *d_;
  CContactCol& col = *s.contacts;
  if (!s.selected) {
    if (col.Count() > 0) setSelectedItem(col.Item(1));
    return;
  }
  const auto sel = s.selected;
  if (s.subIndex == 0 && sel->SubItemCount > 1 && ctrl) {
    s.subIndex = 1;
  } else if (s.subIndex > 0 && s.subIndex < sel->SubItemCount) {
    ++s.subIndex;
  } else {
    if (sel->Index() < col.Count()) setSelectedItem(col.Item(sel->Index() + 1));
    if (s.subIndex == 0) return;
    if (s.selected->SubItemCount > 0) s.subIndex = 1;
  }
  redrawCard(s.selected, true);
}

void Contacts::scrollUp(bool ctrl) {
  Private& s = *d_;
  CContactCol& col = *s.contacts;
  if (!s.selected) {
    if (col.Count() > 0) setSelectedItem(col.Item(1));
  } else if (s.subIndex <= 1) {
    const qint32 index = s.selected->Index();
    if (index > 1) {
      // Noted before the selection changes. Going up from the first field lands on the last field
      // of the card before, or on its header if it shows no fields.
      const bool wasRow = s.subIndex == 1;
      setSelectedItem(col.Item(index - 1));
      if (wasRow) {
        s.subIndex = s.selected->SubItemCount;
        redrawCard(s.selected, true);
      }
    }
  } else {
    --s.subIndex;
    redrawCard(s.selected, true);
  }
  // Looks at the card selected by now: Ctrl from a header first goes to the contact before and
  // then into its last field.
  if (s.selected && s.subIndex == 0 && s.selected->SubItemCount > 1 && ctrl) {
    s.subIndex = s.selected->SubItemCount;
    redrawCard(s.selected, true);
  }
}

bool Contacts::IsEditing() const { return d_->editor->isVisible(); }

// Opens the one editor over the selected field. An edit still open is committed first, then the
// host may change the text or cancel, and only after that is the editor placed and shown.
void Contacts::showTextBox() {
  Private& s = *d_;
  if (!s.AllowEdit || !s.selected || s.subIndex < 1) return;
  mv::reportErrors("Contacts", "ShowTextBox", [&] {
    saveData();
    const auto contact = s.selected;
    // The row is resolved to its field once: a commit that empties it writes nowhere else.
    const ContactRow row = contact->ResolveRow(s.subIndex);
    QString text = contact->GetRowData(row);
    bool cancel = false;
    emit BeforeEditText(text, cancel);
    // The host may have removed the contact, cleared or reloaded the contacts, or selected another
    // in its handler: the editor opens only over the card it asked about.
    if (cancel || !s.contacts->Exists(contact.get()) || s.selected != contact) return;
    contact->SetRowData(row, text);
    const ContactsGeometry g = s.geometry();
    // Over the value as the card shows it.
    const qint32 indent = s.valueIndent(s.detailRows(*contact));
    // Column counts from the first column of all, while columnLeft wants the place on the screen:
    // column 5 with column 4 as the first visible one is visible column 2, whose left edge is 200
    // at the default width.
    const qint32 visible = contact->Column - g.firstVisibleColumn + 1;
    const qint32 left = g.columnLeft(visible) + indent - 1;
    qint32 width = g.columnWidth - indent;
    // In a column cut off at the right the editor ends 6 pixels before the client edge. If less
    // than 14 pixels remain, it isn't opened.
    if (left + width > g.clientWidth() - 6) width = g.clientWidth() - left - 6;
    if (width < 14) return;
    QFont font = s.font;
    s.editor->setFont(font);
    QPalette palette = s.editor->palette();
    palette.setColor(QPalette::Base, s.color(s.ItemBackColor));
    palette.setColor(QPalette::Text, s.color(s.ItemForeColor));
    s.editor->setPalette(palette);
    s.editor->setGeometry(left, contact->CardTop + g.rowHeight * s.subIndex + 1, width - 2, g.rowHeight - 2);
    s.editContact = contact;
    s.editRow = row;
    s.editor->setText(text);
    s.editor->show();
    mv::ignoreErrors([&] { s.editor->setFocus(); });
  });
}

// Closes the editor without writing its text. The contact is let go before the hide, so a saveData
// call set off by the hiding would find nothing to commit.
void Contacts::hideControls() {
  Private& s = *d_;
  s.editContact.reset();
  s.editRow = {};
  if (s.editor->isVisible()) s.editor->hide();
  s.resizeLine->hide();
}

void Contacts::saveData() {
  Private& s = *d_;
  // Open while shown by us, also when a hidden page or window of the host's keeps it from view.
  if (s.editor->isHidden() || !s.editContact) return;
  mv::reportErrors("Contacts", "SaveData", [&] {
    const auto contact = s.editContact;
    const ContactRow row = s.editRow;
    // Cleared before the editor hides and the focus moves, so that a nested call returns at once
    // and the text isn't committed twice.
    s.editContact.reset();
    s.editor->hide();
    mv::ignoreErrors([&] { s.surface->setFocus(); });
    contact->SetRowData(row, s.editor->text());
    redrawCard(contact, contact == s.selected);
    // The host gets the text as the contact now holds it, which need not be the text as typed. It
    // is written back only if the handler changed it, and InvalidData follows if the contact
    // refuses it.
    QString text = contact->GetRowData(row);
    const QString before = text;
    emit AfterEditText(text);
    if (text != before && !contact->SetRowData(row, text)) emit InvalidData(contact, text);
  });
}

// True means accepted for a modal dialog, but merely shown for a modeless one, which is still open
// when the call returns.
bool Contacts::EditItem(qint32 Index) {
  Private& s = *d_;
  return mv::reportErrors("Contacts", "EditItem", false, [&] {
    if (Index < 1 || Index > s.contacts->Count()) return false;
    const auto contact = s.contacts->Item(Index);
    if (ScheduleModule::IsContactPropertyWindowOpen(contact.get(), true, false)) return false;
    bool cancel = false;
    emit BeforeEdit(Index, cancel);
    if (cancel) return false;
    // The host may take the contact out in BeforeEdit.
    if (positionNow(contact, s.contacts.get()) == 0) return false;
    // A modal dialog lives for this call; a modeless one deletes itself once closed.
    QPointer<frmContactProperties> dialog = new frmContactProperties(window());
    const auto cleanup = qScopeGuard([&] {
      if (s.DefaultDialogModal && dialog) delete dialog.data();
    });
    dialog->setEventPass(s.relay.get());
    dialog->setPhoneMask(s.DefaultPhoneMask);
    dialog->setAllowBrowse(s.AllowBrowse);
    dialog->setAmIModal(s.DefaultDialogModal);
    dialog->setAmIFloater(s.DefaultDialogFloater && !s.DefaultDialogModal);
    dialog->setContact(contact);
    if (s.DefaultDialogModal) {
      const DialogResult::Outcome outcome = dialog->showModal();
      if (outcome == DialogResult::Accepted) {
        Refresh();
        return true;
      }
      return false;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
  });
}

// The contact is added before it is edited, since EditItem works by index, and is taken out again
// if the edit doesn't come about or is cancelled. With a modeless dialog it stays once the dialog
// is shown.
bool Contacts::makeDefaultContact() {
  Private& s = *d_;
  return mv::reportErrors("Contacts", "MakeDefaultContact", false, [&] {
    const auto contact = s.contacts->Add();
    if (!contact) return false;
    if (EditItem(contact->Index())) {
      setSelectedItem(contact);
      return true;
    }
    // An index of 0 means the contact is no longer in the collection; a BeforeEdit handler may
    // have removed it.
    if (contact->Index() > 0) s.contacts->Remove(contact->Index());
    return false;
  });
}

void Contacts::deleteItem(const std::shared_ptr<CContactEl>& contact) {
  if (!contact || contact->Index() == 0) return;
  d_->contacts->Remove(contact->Index(), QStringLiteral("Do you wish to remove this contact?"));
}

// Goes both ways: all cards take the opposite of the selected card's state, so an expanded one
// collapses them all. With no selection they collapse.
void Contacts::expandAllHeaders() {
  Private& s = *d_;
  const bool collapsed = s.selected ? !s.selected->HeaderOnly() : true;
  const bool redraw = s.AutoRedraw;
  // Redrawing is held back during the loop, and one refresh at the end lays out all the cards
  // together.
  s.AutoRedraw = false;
  for (const auto& contact : s.contacts->Contacts()) contact->setHeaderOnly(collapsed);
  s.AutoRedraw = redraw;
  s.layoutDirty = true;
  Refresh();
}
