#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimeEdit>

#include "mvschedule/editors/LibraryDialogs.h"
#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"

namespace {

class AppointmentDialog : public EditorFixture {
 protected:
  AppointmentDialog() {
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  }

  // Opens the dialog for an item as EditItem does, modeless so the test can work it.
  frmApptProperties* openModeless(const std::shared_ptr<CScheduleEl>& item, bool series = false) {
    control->setDefaultDialogModal(false);
    const AppointmentDialogOutcome outcome =
        ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), series);
    EXPECT_TRUE(outcome.shownModeless);
    return openDialog();
  }
  static frmApptProperties* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
  }
  template <class W>
  static W* field(frmApptProperties& dialog, const char* name) {
    return dialog.findChild<W*>(QString::fromLatin1(name));
  }
};

TEST_F(AppointmentDialog, SnapshotOfAFilledItem) {
  control->Categories()->Add(QStringLiteral("Customer visit"), 0x00C0FF);
  control->Providers()->Add(QStringLiteral("Ann Berg"));
  control->setAllowFiles(true);
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 90, QStringLiteral("Quarterly review"));
  item->setDisplayText(QStringLiteral("Bring the sales figures.\nRoom booked for the whole team."));
  item->setPriority(2);
  item->setAlarm(true);
  item->setCategory(QStringLiteral("Customer visit"));
  item->setProvider(QStringLiteral("Ann Berg"));
  frmApptProperties* dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  writeSnapshot(*dialog, QStringLiteral("appointment-dialog"));
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Quarterly review");
  dialog->reject();
}

}  // namespace
