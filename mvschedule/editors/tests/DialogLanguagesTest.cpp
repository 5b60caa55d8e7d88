// The appointment and recurrence dialogs in each language of the text tables: every caption shows
// whole at the dialog's default size.
#include <QApplication>
#include <QLocale>
#include <QRadioButton>

#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/text/ResStringTables.h"

namespace {

// The texts of one table, with the day names and date formats of its language.
class DialogLanguages : public EditorFixture, public ::testing::WithParamInterface<const ResTable*> {
 protected:
  DialogLanguages() {
    tag = QLatin1String(GetParam()->language);
    SetResLanguage(tag);
    QLocale::setDefault(QLocale(tag));
    // A control made in the language: it hands its captions to the dialog.
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    control->setDefaultDialogModal(false);
    control->setDefaultDialogAllowNotes(true);
    control->setAllowFiles(true);
    control->Categories()->Add(QStringLiteral("Customer visit"), 0x00C0FF);
    control->Providers()->Add(QStringLiteral("Ann Berg"));
  }
  ~DialogLanguages() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) dialog->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLocale::setDefault(defaultLocale);
  }

  frmApptProperties* open(const std::shared_ptr<CScheduleEl>& item, bool series) {
    ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), series);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
  }

  const QLocale defaultLocale;
  QString tag;
};

TEST_P(DialogLanguages, TheAppointmentDialogShowsEveryCaptionWhole) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 90, QStringLiteral("Quarterly review"));
  item->setCategory(QStringLiteral("Customer visit"));
  for (bool series : {false, true}) {
    SCOPED_TRACE(series ? "series" : "one appointment");
    if (series) addItem(day(2002, 3, 11), QStringLiteral("Room2"), timeOf(10, 0), 90)->setGroupId(item->GroupId());
    frmApptProperties* dialog = open(item, series);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
    dialogtest::writePictures(*dialog, QStringLiteral("appointment-dialog-%1%2").arg(tag, series ? "-series" : ""));
    dialog->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The dialog also keeps one size for the three kinds: a window the desktop has shown does not
// always follow when a kind needs more room, and then squeezed the weekday boxes.
TEST_P(DialogLanguages, TheRecurrenceDialogShowsEveryCaptionWholeInOneSizeForEveryKind) {
  frmRecurrence dialog;
  dialog.show();
  const char* const kinds[] = {"daily", "weekly", "monthly"};
  QSize size;
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kinds[kind]);
    dialog.findChild<QRadioButton*>(QStringLiteral("optMasterInterval%1").arg(kind))->click();
    EXPECT_EQ(dialogtest::clippedTexts(dialog), QStringList());
    if (kind == 0) size = dialog.size();
    EXPECT_EQ(dialog.size(), size);
    dialogtest::writePictures(dialog, QStringLiteral("recurrence-%1-%2").arg(tag, QLatin1String(kinds[kind])));
  }
}

INSTANTIATE_TEST_SUITE_P(TextTables, DialogLanguages, ::testing::ValuesIn(ResTables().begin(), ResTables().end()),
                         [](const ::testing::TestParamInfo<const ResTable*>& info) {
                           return QString::fromLatin1(info.param->language).replace(u'-', u'_').toStdString();
                         });

}  // namespace
