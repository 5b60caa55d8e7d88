#include <QApplication>
#include <QTreeWidget>

#include "mvschedule/editors/about/frmAbout.h"
#include "mvschedule/editors/find/frmFind.h"
#include "mvschedule/editors/pickers/frmGroupSelect.h"
#include "mvschedule/editors/pickers/frmMoreAppointments.h"
#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/grid/surface/pages/SchedulePropertyPages.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/frmContactProperties.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/lists/notes/frmNoteProperties.h"
#include "platform/testing/EnterKeyProbe.h"

namespace {

// Every dialog of the library, opened as its control opens it where it can be, with one item on
// the schedule, one contact and one note.
class DialogEnterKey : public EditorFixture {
 protected:
  DialogEnterKey() {
    item = addItem(day(2024, 3, 13), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Planning"));
    control->setDefaultDialogModal(false);
    control->setFindDialogModal(false);
    contacts.setDefaultDialogModal(false);
    contacts.ContactsCollection()->Add(QStringLiteral("Ann"), QString(), QStringLiteral("Abel"));
    notes.setDefaultDialogModal(false);
    notes.NoteCollection()->Add(QStringLiteral("Call the office"));
  }
  ~DialogEnterKey() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) dialog->Unload();
    ScheduleDialogs::current()->CloseAllFindWindows(*control);
    contacts.CloseAllPropertyWindows();
    notes.CloseAllPropertyWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class D>
  static D* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<D*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
  }
  // Keeps a dialog made here until the test ends.
  template <class D>
  D* keep(std::unique_ptr<D> dialog) {
    D* raw = dialog.get();
    kept.push_back(std::move(dialog));
    return raw;
  }


  // The dialogs, each opened anew.
  QDialog* appointmentDialog() {
    ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false);
    return shown<frmApptProperties>();
  }
  QDialog* recurrenceDialog() {
    auto dialog = std::make_unique<frmRecurrence>();
    dialog->setScheduleItem(item);
    return keep(std::move(dialog));
  }
  QDialog* occurrencePicker() {
    auto dialog = std::make_unique<frmGroupSelect>();
    dialog->setRooms(control->Rooms());
    dialog->setViewMode(vmcNormalDayTopTimeLeft);
    dialog->setScheduleItems(&items());
    dialog->setSelectedItem(item);
    return keep(std::move(dialog));
  }
  QDialog* moreAppointments() {
    auto dialog = std::make_unique<frmMoreAppointments>();
    dialog->setDisplayDate(day(2024, 3, 13));
    dialog->AddAppointment(item);
    dialog->list()->setCurrentItem(dialog->list()->topLevelItem(0));
    return keep(std::move(dialog));
  }
  QDialog* findDialog() {
    ScheduleDialogs::current()->Find(*control, [](qint32) { return false; });
    return shown<frmFind>();
  }
  QDialog* aboutBox() { return keep(std::make_unique<frmAbout>()); }
  QDialog* contactDialog() {
    contacts.EditItem(1);
    return shown<frmContactProperties>();
  }
  QDialog* noteWindow() {
    notes.EditItem(1);
    return notes.NoteWindow(notes.NoteCollection()->Item(1).get());
  }
  QDialog* propertyPages() { return keep(std::make_unique<SchedulePropertyPages>(QList<Schedule*>{control.get()})); }

  std::shared_ptr<CScheduleEl> item;
  Contacts contacts;
  Notes notes;
  std::vector<std::unique_ptr<QDialog>> kept;
};

// Regression: Enter in the appointment dialog's Subject opened the recurrence dialog, because Qt
// made the first push button of the dialog its default; the occurrence picker's OK and the property
// dialog's OK answered Enter too, though no such default is named for them.
TEST_F(DialogEnterKey, EnterPressesOnlyTheNamedDefaultButtonOrTheFocusedOne) {
  const mv::EnterCase cases[] = {
      {"appointment dialog", [this] { return appointmentDialog(); }, "txtSubject", {}, {}, true},
      {"appointment dialog", [this] { return appointmentDialog(); }, "dtpStartTime", {}, {}, true},
      // A button the user has moved to takes Enter itself.
      {"appointment dialog", [this] { return appointmentDialog(); }, "cmdRecurrence", {"cmdRecurrence"},
       {"frmRecurrence"}, true},
      {"recurrence dialog", [this] { return recurrenceDialog(); }, "txtDayInterval", {}, {}, true},
      {"occurrence picker", [this] { return occurrencePicker(); }, "lvwItems", {}, {}, true},
      // The list's own Enter chooses the line; there is no button.
      {"more-appointments dialog", [this] { return moreAppointments(); }, "lvwAppointments", {}, {}, false},
      {"find dialog", [this] { return findDialog(); }, "cboSearch", {"cmdFind"}, {}, true},
      {"About box", [this] { return aboutBox(); }, "", {"cmdOk"}, {}, false},
      {"About box", [this] { return aboutBox(); }, "cmdSysInfo", {"cmdSysInfo"}, {}, true},
      {"contact dialog", [this] { return contactDialog(); }, "txtFName", {}, {}, true},
      {"note window", [this] { return noteWindow(); }, "txtNotes", {}, {}, true},
      {"property dialog", [this] { return propertyPages(); }, "txtDayLength", {}, {}, true},
  };
  for (const mv::EnterCase& c : cases) mv::expectEnter(c);
}

}  // namespace
