// Saving and updating the customer proposal, keeping an unsaved one over a quit request, and saving
// the schedule's settings.
#include <QDir>
#include <QTabWidget>
#include <cstdio>

#include "kestavo/data/CustomerDraft.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/LeadingNumber.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/SettingsPanel.h"
#include "kestavo/windows/frmmain.h"
#include "platform/ErrorBox.h"

namespace kestavo {
namespace {

// A database step that failed: the user is told what was not done and why; the form keeps what
// it holds.
template <class F>
bool tellFailure(const QString& what, F&& body) {
  // Only exceptions derived from std::exception become a message and a false; anything else thrown
  // passes on to the caller. The body hands its result out through captured variables, which hold
  // their initial values after a failure.
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    AppMsgBox(what + QStringLiteral("\r\n") + mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
    return false;
  }
}

// A date the user typed that reads as no date would be stored as empty: nothing is stored, and
// the user is told which field to put right.
bool datesReadable(const CustomerForm& form, const QString& what) {
  const DateField* field = form.unreadableDate();
  if (!field) return true;
  // The hint uses the same format as the field's kind, so a date-and-time field does not ask for a
  // bare date.
  const QString format = field->kind() == DateField::Kind::Date ? DateField::dateFormat() : DateField::dateTimeFormat();
  AppMsgBox(what + QStringLiteral("\r\n\"%1\" is not a date; type it in the form %2.").arg(field->text(), format),
            mv::pbOKOnly | mv::piExclamation);
  return false;
}

}  // namespace

// Only a form without a key is inserted. The new key goes onto the form after the insert succeeds,
// so a failed save can be tried again, while a second save after a good one is turned away here
// and belongs to UpdateInfo.
bool frmmain::SaveInfo() {
  if (!form_->key().isEmpty()) {
    AppMsgBox(QStringLiteral("You cannot save over an existing appointment;\r\n"
                             "to update an existing appointment use the update button."));
    return false;
  }
  if (!datesReadable(*form_, QStringLiteral("The appointment was not saved."))) return false;
  const ProposalRow row = form_->row();
  qint64 key = 0;
  if (!tellFailure(QStringLiteral("The appointment was not saved."),
                   [&] { key = AppointDb(folders_.dataFolder).insert(row); }))
    return false;
  form_->setKey(key);
  form_->markUnchanged();
  AppMsgBox(QStringLiteral("Appointment Saved!"));
  return true;
}

bool frmmain::UpdateInfo() {
  if (form_->key().isEmpty()) {
    AppMsgBox(QStringLiteral("You cannot update an appointment that has not been saved.\r\nSave the appointment."));
    return false;
  }
  if (!datesReadable(*form_, QStringLiteral("The appointment was not updated."))) return false;
  ProposalRow row = form_->row();
  row.key = leadingNumber(form_->key());
  // Two failures are kept apart: an exception ends in tellFailure, while an update that ran but
  // matched no row leaves this false and is handled below.
  bool found = false;
  if (!tellFailure(QStringLiteral("The appointment was not updated."),
                   [&] { found = AppointDb(folders_.dataFolder).update(row); }))
    return false;
  if (!found) {
    // The key names nothing any more: "Save Appointment" stores the form as a new proposal.
    form_->setText(10, QString());
    AppMsgBox(QStringLiteral("The appointment was not updated: it is no longer stored (it may have been deleted).\r\n"
                             "Use \"Save Appointment\" to store it again."),
              mv::pbOKOnly | mv::piExclamation);
    // Leaving before markUnchanged keeps earlier edits counted as unsaved, so keepUnsavedCustomer
    // can still hold on to them.
    return false;
  }
  form_->markUnchanged();
  AppMsgBox(QStringLiteral("Appointment Updated!"));
  return true;
}

// Writes the changed form to the draft that offerUnsavedCustomer reads at a later start. A form
// without changes writes nothing, and a failure does not reach the caller.
void frmmain::keepUnsavedCustomer() {
  if (!form_->isModified()) return;
  try {
    CustomerDraft(folders_.dataFolder).keep(form_->fields());
  } catch (const std::exception& e) {
    // Nobody may be there to read a message box.
    std::fprintf(stderr, "Kestavo: the unsaved customer information could not be kept: %s\n",
                 qPrintable(mv::describeException(e).second));
  }
}

void frmmain::offerUnsavedCustomer() {
  CustomerDraft draft(folders_.dataFolder);
  if (!draft.exists()) return;
  const CustomerDraft::Contents kept = draft.read();
  if (!kept.fields) {
    AppMsgBox(QStringLiteral("The customer information kept when Kestavo was last closed could not be read (%1); it "
                             "is left in %2.")
                  .arg(kept.unread, QDir::toNativeSeparators(draft.path())),
              mv::pbOKOnly | mv::piExclamation);
    return;
  }
  // Line breaks and runs of spaces are collapsed so the name fits in one sentence. A name of 61
  // characters is cut to 57 plus three dots, 60 in all.
  QString name = kept.fields->value(QStringLiteral("txtcust_0")).toString().simplified();
  if (name.size() > 60) name = name.left(57) + QStringLiteral("...");
  const QString whose = name.isEmpty() ? QStringLiteral("the customer information on the form")
                                       : QStringLiteral("the customer information of \"%1\"").arg(name);
  // Taken before the question opens. If it reads 0 here and 1 afterwards, a quit request came in
  // meanwhile, and even an answer that reads as No is disregarded.
  const int requests = QuitRequest::requests();
  const mv::PromptResult answer = AppMsgBox(
      QStringLiteral("Kestavo was closed while %1 had changes that were not saved. Bring them back to the form?")
          .arg(whose),
      mv::pbYesNo | mv::piQuestion);
  // Nobody answered when a quit request closed the question: it waits for the next start.
  if (QuitRequest::requests() != requests || (answer != mv::prYes && answer != mv::prNo)) return;
  if (answer == mv::prYes) {
    form_->setFields(*kept.fields);
    pages_->setCurrentIndex(pgCustomer);
  }
  // Reached after Yes and No alike, so the same draft is not offered twice. It comes after
  // setFields: were that to throw, the draft would still be there.
  reportErrors("frmmain", "offerUnsavedCustomer", [&] { draft.clear(); });
}

// True means the settings may be written: nothing stored becomes hidden, or the user accepts it. A
// failed read counts as a refusal, because what would be hidden is then unknown.
bool frmmain::hoursKeepStoredInSight(const SettingsRow& row) {
  const DayHours now = DayHours::of(*schedule_);
  const DayHours then = DayHours::of(row);
  // Hours that only widen hide nothing: the stored appointments need no reading.
  if (then.covers(now)) return true;
  QList<AppointmentRow> hidden;
  const bool read = tellFailure(QStringLiteral("The settings were not saved."), [&] {
    // The range spans all years, not just the days on screen, since the hours apply to whichever
    // day is shown later.
    for (const AppointmentRow& stored : ScheduleDb(folders_.dataFolder).loadRange(QDate(1, 1, 1), QDate(9999, 12, 31))) {
      // Only newly hidden appointments count. Narrowing 8-17 to 9-17 lists one from 8:00 to 8:30,
      // but not one from 7:00 to 7:30, which was out of sight already.
      if (now.shows(stored) && !then.shows(stored)) hidden << stored;
    }
  });
  if (!read) return false;
  if (hidden.isEmpty()) return true;
  QStringList listed;
  // With 7 hidden, five are described and "..." follows, while the count in the message still says
  // 7.
  for (const AppointmentRow& stored : hidden.mid(0, 5)) listed << describe(stored);
  if (hidden.size() > 5) listed << QStringLiteral("...");
  const QString count = hidden.size() == 1 ? QStringLiteral("1 stored appointment lies")
                                           : QStringLiteral("%1 stored appointments lie").arg(hidden.size());
  return AppMsgBox(QStringLiteral("%1 outside %2 and would no longer show on the schedule:\r\n%3\r\n\r\nSave the "
                                  "settings all the same?")
                       .arg(count, then.text(), listed.join(QStringLiteral("\r\n"))),
                   mv::pbYesNo | mv::piExclamation | mv::pdDefaultButton2) == mv::prYes;
}

void frmmain::SaveSettings() {
  const std::optional<SettingsRow> row = panel_->entered();
  if (!row || !hoursKeepStoredInSight(*row)) return;
  // Stored before being applied: if the write fails, the schedule keeps the settings it has and
  // matches what is stored.
  if (!tellFailure(QStringLiteral("The settings were not saved."),
                   [&] { ScheduleDb(folders_.programFolder).writeSettings(*row); }))
    return;
  reportErrors("frmmain", "vbtinfo_Click", [&] { applySettings(*schedule_, *row); });
  // New hours can hide appointments or bring them back, so the notice is counted again, once
  // control returns to the event loop.
  countOutsideHoursSoon();
}

}  // namespace kestavo
