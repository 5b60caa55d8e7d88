#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <optional>
#include <utility>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/LibraryDialogs.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CFileEl.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "platform/Clock.h"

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
    return openDialog(item);
  }
  static frmApptProperties* openDialog(const std::shared_ptr<CScheduleEl>& item) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible() && dialog->SelectedItem() == item)
        return dialog;
    return nullptr;
  }
  ~AppointmentDialog() override {
    // Whatever a test left open goes before the next test starts.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) dialog->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class W>
  static W* field(frmApptProperties& dialog, const char* name) {
    return dialog.findChild<W*>(QString::fromLatin1(name));
  }
  // Shows the control on 4 March 2002 at 10:00 and answers the middle of room 2's 10:00 cell.
  QPoint emptyCellAtTenInRoom2() {
    control->setTimeFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    control->setRowHeight(20);
    control->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    EXPECT_TRUE(control->ShowDay(day(2002, 3, 4)));
    EXPECT_TRUE(control->ShowTime(timeOf(10, 0)));
    QApplication::processEvents();
    GridGeometry& g = context().geometry();
    const qint32 x = g.columnLeft(g.firstVisibleColumn() + 1) + g.columnWidth() / 2;
    qint32 y = -1;
    for (qint32 row = 0; row < 48 && y < 0; ++row)
      if (qRound(control->GetTimeFromCor(x, g.rowTop(row) + 1) * 1440) == 600) y = g.rowTop(row) + g.rowHeight() / 2;
    EXPECT_GE(y, 0);
    EXPECT_EQ(control->GetRoomFromCor(x, y), 2);
    EXPECT_EQ(control->GetDayFromCor(x, y), day(2002, 3, 4));
    return QPoint(x, y);
  }
  // Types as a user does once the window is up: into whatever has the focus, then Ctrl+S.
  static void typeAndSave(frmApptProperties& dialog, const QString& text) {
    // A transient dialog counts as active while its parent is; the user waits for the dialog itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  }
  // The next check of the editor is refused by the host.
  static void cancelNextValidation(frmApptProperties& dialog) {
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(dialog.editor(), &ScheduleProperties::ValidateAppointment,
                             [once](double, qint32, double, qint32, const QString&, const QString&, qint32, bool,
                                    const QString&, const QString&, const QString&, qint32, bool& cancel) {
                               cancel = true;
                               QObject::disconnect(*once);
                             });
  }
};

TEST_F(AppointmentDialog, AFilledItemShowsEveryTextWholeAtTheDefaultSize) {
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
  EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
  dialogtest::writePictures(*dialog, QStringLiteral("appointment-dialog"));
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Quarterly review");
  dialog->reject();
}


// A save wrote every text box back: a subject past a line box's 32,767 characters came back cut
// between the halves of an emoji, and the notes and display text lost their CR LF and no-break spaces.
TEST_F(AppointmentDialog, ChangingOnlyTheStartTimeKeepsEveryTextAsItWas) {
  control->setDefaultDialogAllowNotes(true);
  const QString subject = QString(32766, u'a') + QStringLiteral("\U0001F600") + QString(40000, u'b');
  const QString display = QString(20000, u'd') + QStringLiteral("\r\nsecond\u00A0line");
  const QString notes = QStringLiteral("gate code 4417\r\ndog\u00A0in the yard");
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 60);
  item->setSubject(subject);
  item->setDisplayText(display);
  item->setNotes(notes);
  frmApptProperties* dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
  // From the subject past the room and the date's sections to the start time's hours.
  auto* start = field<QTimeEdit>(*dialog, "dtpStartTime");
  for (int tab = 0; tab < 8 && QApplication::focusWidget() != start; ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), start);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(item->GetStartTime(), timeOf(11, 0));
  EXPECT_EQ(item->Subject().size(), subject.size());
  EXPECT_TRUE(item->Subject() == subject);
  EXPECT_TRUE(item->DisplayText() == display);
  EXPECT_EQ(item->Notes(), notes);
}

TEST_F(AppointmentDialog, APastedSubjectPastALineBoxLimitIsStoredWhole) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 60, QStringLiteral("Old"));
  const QString pasted = QString(40000, u'p') + QStringLiteral("\U0001F600");
  QApplication::clipboard()->setText(pasted);
  frmApptProperties* dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
  ASSERT_EQ(QApplication::focusWidget(), field<QLineEdit>(*dialog, "txtSubject"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(item->Subject().size(), pasted.size());
  EXPECT_TRUE(item->Subject() == pasted);
}

// Without its end date the dialog shows a length of a day or more as what is left past whole days,
// and a save wrote that back: 1,500 minutes became 60 when only the subject was typed. An item of
// exactly a day, and any all-day event, could not be saved at all ("The end time must be after the
// start time.").
TEST_F(AppointmentDialog, ChangingOnlyTheSubjectKeepsALengthOfADayOrMore) {
  struct Case {
    const char* name;
    qint32 length;
    bool activities;
    ViewModeConstants view;
    bool series;
    bool modal;
    bool allDay = false;
  };
  const Case cases[] = {
      {"a day and an hour, modal", 1500, false, vmcNormalDayRoomTopTimeLeft, false, true},
      {"a day and an hour, modeless", 1500, false, vmcNormalDayRoomTopTimeLeft, false, false},
      {"exactly a day", 1440, false, vmcNormalDayRoomTopTimeLeft, false, false},
      {"two days and a half hour", 2910, false, vmcNormalDayRoomTopTimeLeft, false, false},
      {"with activities", 1500, true, vmcNormalDayRoomTopTimeLeft, false, false},
      {"with activities, in the month", 1500, true, vmcMonth, false, false},
      {"all occurrences", 1500, false, vmcNormalDayRoomTopTimeLeft, true, false},
      {"an all-day event", 1500, false, vmcNormalDayRoomTopTimeLeft, false, false, true},
      {"an all-day event of a whole day", 1440, true, vmcNormalDayRoomTopTimeLeft, false, false, true},
  };
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->setViewMode(c.view);
    control->setAllowActivities(c.activities);
    control->setDefaultDialogModal(c.modal);
    const double date = day(2002, 3, 4) + 7 * shift++;
    auto item = addItem(date, QStringLiteral("Room2"), timeOf(10, 0), c.length, QStringLiteral("Review"));
    item->setIsEvent(c.allDay);
    QList<std::shared_ptr<CScheduleEl>> stored{item};
    if (c.series) {
      stored.append(addItem(date + 1, QStringLiteral("Room2"), timeOf(10, 0), c.length, QStringLiteral("Review")));
      stored.back()->setGroupId(item->GroupId());
    }
    if (c.modal) {
      ModalDriver driver([&](frmApptProperties& dialog) { typeAndSave(dialog, QStringLiteral("Contract renewal")); });
      EXPECT_TRUE(control->EditItem(item->Index()));
    } else {
      CAppointmentDetailCol keys;
      for (const auto& member : stored)
        keys.Add(member->Index(), member->GroupId(), member->ClusterId(), member->UniqueKey());
      ASSERT_TRUE(ScheduleDialogs::current()->EditAppointment(*control, item, keys, c.series).shownModeless);
      frmApptProperties* dialog = openDialog(item);
      ASSERT_NE(dialog, nullptr);
      typeAndSave(*dialog, QStringLiteral("Contract renewal"));
    }
    for (const auto& saved : stored) {
      EXPECT_EQ(saved->Subject(), "Contract renewal");
      EXPECT_EQ(saved->GetLength(), c.length);
      EXPECT_EQ(saved->IsEvent(), c.allDay);
      EXPECT_EQ(saved->StartTimeValue(), timeOf(10, 0));
    }
    EXPECT_EQ(item->StartDate(), date);
  }
}

// Times the user does change are stored from the pickers, the all-day box keeping the length.
TEST_F(AppointmentDialog, ATimeChangedByKeysOnADayLongItemIsStoredFromThePickers) {
  struct Case {
    const char* name;
    const char* field;
    Qt::Key key;
    qint32 length;
    bool allDay;
  };
  const Case cases[] = {
      {"end time an hour later", "dtpEndTime", Qt::Key_Up, 120, false},
      {"all day", "chkAllDay", Qt::Key_Space, 1500, true},
  };
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = addItem(day(2002, 3, 4) + 7 * shift++, QStringLiteral("Room2"), timeOf(10, 0), 1500);
    frmApptProperties* dialog = openModeless(item);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    auto* target = field<QWidget>(*dialog, c.field);
    for (int tab = 0; tab < 12 && QApplication::focusWidget() != target; ++tab)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target);
    QTest::keyClick(target, c.key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(item->IsEvent(), c.allDay);
    EXPECT_EQ(item->GetLength(), c.length);
    EXPECT_EQ(item->StartTimeValue(), timeOf(10, 0));
  }
}

// The check that the user had left the times alone also compared the start date, so an item moved
// to another day with its end date hidden took the pickers' part past whole days: 1,500 minutes
// became 60, 2,910 became 30, and an item of exactly a day could not be moved at all.
// With activities on, views 2 and 5 show the end date until the all-day box is ticked and
// unticked, which hides it; the check then left the end date out of the length and the save
// counted it: 1,500 minutes moved a day were stored as 60, 2,910 moved back as 4,350, and an item
// of exactly a day, or an all-day item unticked, could not be saved ("The end time must be after
// the start time.").
// Then a time changed with activities on and the end date hidden (views 1 and 4, or 2 and 5 with
// the box ticked and unticked) lost the item's whole days: 1,500 minutes with the end an hour later
// were stored as 120. The time limits took the same item for one of several days and let its end
// pass the day's end, so it was stored as 480 minutes ending at 18:00.
class DialogLength : public AppointmentDialog, public ::testing::WithParamInterface<int> {};

TEST_P(DialogLength, IsStoredAsCheckedAfterTheDateOrATimeChanges) {
  const auto view = static_cast<ViewModeConstants>(GetParam());
  // What the user does by keys before Ctrl+S, in this order.
  struct Edit {
    const char* name;
    int days = 0;          // the start date moved by the arrow keys
    int endHours = 0;      // the end time raised
    int startHours = 0;    // the start time raised
    bool limits = false;   // EnforceTimeLimits, the day from 08:00 to 17:00
  };
  struct Case {
    std::string name;
    bool activities;  // the month view turns them off for the dialog itself
    bool modal;
    int allDayClicks;  // on the all-day box first
    bool allDayItem;
    qint32 length;
    Edit edit;
    qint32 stored;
  };
  std::vector<Case> cases;

  // A time changed: from 10:00, the schedule's increment being 30 minutes. Where the dialog has
  // activities, the days to the end date count whether the end date shows or not; without them an
  // item lasts from its start time to its end time. A one-day item ends by 17:00 under the limits.
  const Edit timeEdits[] = {
      {"start an hour later", 0, 0, 1},
      {"end an hour later", 0, 1, 0},
      {"end and start an hour later", 0, 1, 1},
      {"end eight hours later, within time limits", 0, 8, 0, true},
  };
  struct Stored {
    qint32 length;
    qint32 withDays[4];  // per edit above
    qint32 withinTheDay[4];
  };
  const Stored stored[] = {
      {60, {30, 120, 60, 420}, {30, 120, 60, 420}},
      {1440, {1380, 1500, 1440, 1920}, {30, 60, 30, 420}},
      {1500, {1440, 1560, 1500, 1980}, {30, 120, 60, 420}},
      {2910, {2850, 2970, 2910, 3390}, {30, 90, 30, 420}},
  };
  const auto withDays = [&](bool activities) { return activities && view != vmcMonth; };
  for (const bool activities : {true, false})
    for (const int clicks : {0, 2})
      for (const Stored& row : stored)
        for (int e = 0; e < 4; ++e)
          cases.push_back({QStringLiteral("activities %1, all day %2")
                               .arg(activities ? "on" : "off", clicks ? "on and off" : "untouched")
                               .toStdString(),
                           activities, false, clicks, false, row.length, timeEdits[e],
                           withDays(activities) ? row.withDays[e] : row.withinTheDay[e]});

  // Moving only the date keeps the length; a hidden end date moves with it, so a time changed
  // afterwards keeps the item's whole days where they count.
  struct Way {
    const char* name;
    ViewModeConstants view;
    bool activities;
    bool modal;
    int allDayClicks = 0;
    bool allDayItem = false;
    int moves[2] = {2, -3};
  };
  const Way ways[] = {
      {"modal", vmcNormalDayRoomTopTimeLeft, false, true},
      {"modeless", vmcNormalDayRoomTopTimeLeft, false, false},
      {"in the month, with activities", vmcMonth, true, false},
      {"view 2, activities on, all day on and off", vmcNormalDayRoomTopTimeLeft, true, false, 2, false, {1, -1}},
      {"view 5, activities on, all day on and off", vmcNormalDayRoomLeftTimeTop, true, false, 2, false, {1, -1}},
      {"view 2, activities off, all day on and off", vmcNormalDayRoomTopTimeLeft, false, false, 2, false, {1, -1}},
      {"view 5, activities off, all day on and off", vmcNormalDayRoomLeftTimeTop, false, false, 2, false, {1, -1}},
      {"view 2, activities on, all day on and off, modal", vmcNormalDayRoomTopTimeLeft, true, true, 2, false, {1, -1}},
      {"view 5, activities on, an all-day item unticked", vmcNormalDayRoomLeftTimeTop, true, false, 1, true, {1, -1}},
      {"view 2, activities off, an all-day item unticked", vmcNormalDayRoomTopTimeLeft, false, false, 1, true, {1, -1}},
      {"in the month, with activities, all day on and off", vmcMonth, true, false, 2, false, {1, -1}},
  };
  for (const Way& way : ways) {
    if (way.view != view) continue;
    for (const Stored& row : stored) {
      if (row.length < 1440) continue;
      for (const int days : way.moves)
        cases.push_back({way.name, way.activities, way.modal, way.allDayClicks, way.allDayItem, row.length,
                         {"start date moved", days}, row.length});
      const Edit endToo{"start date moved and end an hour later", 1, 1};
      cases.push_back({way.name, way.activities, way.modal, way.allDayClicks, way.allDayItem, row.length, endToo,
                       withDays(way.activities) ? row.length + 60 : row.withinTheDay[1]});
    }
  }

  control->setViewMode(view);
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(9);
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(QStringLiteral("%1 minutes, %2 by %3 days")
                     .arg(c.length)
                     .arg(QString::fromLatin1(c.edit.name))
                     .arg(c.edit.days)
                     .toStdString());
    control->setAllowActivities(c.activities);
    control->setDefaultDialogModal(c.modal);
    control->setEnforceTimeLimits(c.edit.limits);
    // Mid-month: the day section's arrows stop at the month's ends.
    const double date = mv::OleDate::fromDate(QDate(2002, 1, 13).addMonths(shift++));
    auto item = addItem(date, QStringLiteral("Room2"), timeOf(10, 0), c.length, QStringLiteral("Review"));
    item->setIsEvent(c.allDayItem);
    const int messages = prompt_.messageCount();
    QList<qint32> checked;  // the lengths the host was asked to validate
    QMetaObject::Connection validation;
    const auto editAndSave = [&](frmApptProperties& dialog) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
      validation = QObject::connect(
          dialog.editor(), &ScheduleProperties::ValidateAppointment,
          [&](double, qint32, double, qint32 length, const QString&, const QString&, qint32, bool, const QString&,
              const QString&, const QString&, qint32, bool&) { checked.append(length); });
      const auto focusOn = [&](const char* name) {
        auto* target = field<QWidget>(dialog, name);
        for (int tab = 0; tab < 40 && QApplication::focusWidget() != target; ++tab)
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
      };
      const auto step = [&](const char* name, QDateTimeEdit::Section section, int steps) {
        if (steps == 0) return;
        ASSERT_TRUE(focusOn(name));
        auto* picker = field<QDateTimeEdit>(dialog, name);
        ASSERT_EQ(picker->currentSection(), section);
        for (int n = 0; n < std::abs(steps); ++n) QTest::keyClick(picker, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
      };
      if (c.allDayClicks > 0) {
        ASSERT_TRUE(focusOn("chkAllDay"));
        for (int click = 0; click < c.allDayClicks; ++click)
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_FALSE(field<QCheckBox>(dialog, "chkAllDay")->isChecked());
      }
      step("dtpStartDate", QDateTimeEdit::DaySection, c.edit.days);
      step("dtpEndTime", QDateTimeEdit::HourSection, c.edit.endHours);
      step("dtpStartTime", QDateTimeEdit::HourSection, c.edit.startHours);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    };
    if (c.modal) {
      ModalDriver driver(editAndSave);
      EXPECT_TRUE(control->EditItem(item->Index()));
    } else {
      ASSERT_TRUE(ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false).shownModeless);
      frmApptProperties* dialog = openDialog(item);
      ASSERT_NE(dialog, nullptr);
      editAndSave(*dialog);
      EXPECT_FALSE(dialog->isVisible()) << "the save was refused";
    }
    EXPECT_EQ(prompt_.messageCount(), messages) << prompt_.lastMessage().text.toStdString();
    EXPECT_EQ(item->StartDate(), date + c.edit.days);
    EXPECT_EQ(item->GetLength(), c.stored);
    EXPECT_EQ(checked, QList<qint32>{item->GetLength()}) << "what the dialog checked is not what it stored";
    EXPECT_EQ(item->StartTimeValue(), timeOf(10 + c.edit.startHours, 0));
    EXPECT_FALSE(item->IsEvent());
    QObject::disconnect(validation);
    // Views 1 and 4 place an item on any date: the next one would conflict with it.
    items().Remove(ItemKey(item->Index()));
  }
}

INSTANTIATE_TEST_SUITE_P(Views, DialogLength, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "view" + std::to_string(info.param); });

// Focus leaving a time picker held the times to the hours even when the user had changed none: a
// stored appointment from 07:30 for an hour came back from 08:00 for 30 minutes after Tab alone,
// one from 16:30 for an hour lasted 30 minutes, ticking the all-day box cut the times it keeps,
// and one wholly outside the hours could not be saved at all, not even with a new subject.
TEST_F(AppointmentDialog, TabbingThroughAndSavingKeepsTheTimesTheUserLeftAloneWithTimeLimits) {
  struct Case {
    const char* name;
    QTime start;
    qint32 length;
    bool isNew = false;
    const char* subject = nullptr;  // typed first
    const char* picker = nullptr;   // whose hours the arrow keys move on the way
    int hours = 0;
    bool allDay = false;  // Space on the all-day box on the way
    // What is stored; nothing when the save is refused with the hours named.
    std::optional<std::pair<QTime, qint32>> stored;
  };
  const Case cases[] = {
      {"partly before the hours", QTime(7, 30), 60, false, nullptr, nullptr, 0, false, {{QTime(7, 30), 60}}},
      {"partly after the hours", QTime(16, 30), 60, false, nullptr, nullptr, 0, false, {{QTime(16, 30), 60}}},
      {"wholly after the hours", QTime(18, 15), 30, false, nullptr, nullptr, 0, false, {{QTime(18, 15), 30}}},
      {"wholly before the hours, subject typed", QTime(6, 0), 60, false, "Call back", nullptr, 0, false,
       {{QTime(6, 0), 60}}},
      {"partly before the hours, all day ticked", QTime(7, 30), 60, false, nullptr, nullptr, 0, true,
       {{QTime(7, 30), 60}}},
      // Times the user does change are held to the hours as they always were.
      {"start moved before the hours", QTime(10, 0), 60, false, nullptr, "dtpStartTime", -3, false,
       {{QTime(8, 0), 180}}},
      {"end moved past the hours", QTime(16, 0), 30, false, nullptr, "dtpEndTime", 2, false, {{QTime(16, 0), 60}}},
      {"start moved past the hours", QTime(16, 0), 30, false, nullptr, "dtpStartTime", 2, false, std::nullopt},
      {"end moved on an item wholly after the hours", QTime(18, 15), 30, false, nullptr, "dtpEndTime", 1, false,
       std::nullopt},
      // The other time stays where it was stored.
      {"end moved on an item partly before the hours", QTime(7, 30), 60, false, nullptr, "dtpEndTime", 1, false,
       {{QTime(7, 30), 120}}},
      {"start moved on an item partly after the hours", QTime(16, 30), 60, false, nullptr, "dtpStartTime", -1, false,
       {{QTime(15, 30), 120}}},
      // A new appointment's times are all checked, as they always were.
      {"new, partly before the hours", QTime(7, 30), 60, true, nullptr, nullptr, 0, false, {{QTime(8, 0), 30}}},
      {"new, wholly after the hours", QTime(18, 15), 30, true, "Call back", nullptr, 0, false, std::nullopt},
  };
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(9);
  control->setEnforceTimeLimits(true);
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double date = day(2002, 3, 4) + 7 * shift++;
    auto item = addItem(date, QStringLiteral("Room2"), timeOf(c.start.hour(), c.start.minute()), c.length,
                        QStringLiteral("Review"));
    item->setIsNew(c.isNew);
    const int messages = prompt_.messageCount();
    frmApptProperties* dialog = openModeless(item);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    auto* subject = field<QLineEdit>(*dialog, "txtSubject");
    ASSERT_EQ(QApplication::focusWidget(), subject);
    if (c.subject) QTest::keyClicks(subject, QString::fromLatin1(c.subject));
    // Round the whole focus chain, every section of every picker, back to the subject.
    QSet<QString> visited;
    bool edited = false;
    for (int tab = 0; tab < 80; ++tab) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      if (focus == subject) break;
      visited.insert(focus->objectName());
      if (!edited && c.picker && focus->objectName() == QLatin1String(c.picker)) {
        edited = true;
        for (int n = 0; n < std::abs(c.hours); ++n) QTest::keyClick(focus, c.hours > 0 ? Qt::Key_Up : Qt::Key_Down);
      }
      if (!edited && c.allDay && focus->objectName() == QLatin1String("chkAllDay")) {
        edited = true;
        QTest::keyClick(focus, Qt::Key_Space);
      }
    }
    ASSERT_EQ(QApplication::focusWidget(), subject) << "the focus did not come round";
    EXPECT_TRUE(visited.contains(QStringLiteral("dtpStartTime")));
    EXPECT_TRUE(visited.contains(QStringLiteral("chkAllDay")));
    EXPECT_EQ(visited.contains(QStringLiteral("dtpEndTime")), !c.allDay);
    EXPECT_EQ(edited, c.picker != nullptr || c.allDay);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    if (c.stored) {
      EXPECT_FALSE(dialog->isVisible()) << "the save was refused: " << prompt_.lastMessage().text.toStdString();
      EXPECT_EQ(prompt_.messageCount(), messages);
      EXPECT_EQ(mv::OleDate::toTime(item->StartTimeValue()).toString().toStdString(),
                c.stored->first.toString().toStdString());
      EXPECT_EQ(item->GetLength(), c.stored->second);
      EXPECT_EQ(item->IsEvent(), c.allDay);
      EXPECT_EQ(item->Subject(), c.subject ? c.subject : "Review");
    } else {
      ASSERT_TRUE(dialog->isVisible());
      EXPECT_EQ(prompt_.messageCount(), messages + 1);
      const QString format = field<QTimeEdit>(*dialog, "dtpStartTime")->displayFormat();
      EXPECT_EQ(prompt_.lastMessage().text.toStdString(),
                QStringLiteral("An appointment must start within the hours the schedule shows: from %1 to %2.")
                    .arg(QLocale().toString(QTime(8, 0), format), QLocale().toString(QTime(17, 0), format))
                    .toStdString());
      EXPECT_EQ(prompt_.lastMessage().title, "Invalid!");
      EXPECT_EQ(mv::OleDate::toTime(item->StartTimeValue()).toString().toStdString(), c.start.toString().toStdString());
      EXPECT_EQ(item->GetLength(), c.length);
      EXPECT_EQ(item->Subject(), "Review");
      dialog->Unload();
    }
    items().Remove(ItemKey(item->Index()));
  }
}

// The times an all-day item goes back to when the box is unticked are those the user set before
// ticking it: a save with the box ticked kept the start time but not the length, so an item raised
// from 09:15-09:30 to 09:15-10:30, ticked and saved, came back as 09:15-09:30 when it was unticked.
class DialogAllDay : public AppointmentDialog, public ::testing::WithParamInterface<int> {
 protected:
  static bool focusOn(frmApptProperties& dialog, const char* name) {
    auto* target = field<QWidget>(dialog, name);
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != target; ++tab)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
  }
  // A click on the box itself, wherever the style draws it.
  static void clickAllDay(frmApptProperties& dialog) {
    auto* box = field<QCheckBox>(dialog, "chkAllDay");
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
  }
};

TEST_P(DialogAllDay, KeepsTheTimesSetBeforeTheBoxWasTicked) {
  const auto view = static_cast<ViewModeConstants>(GetParam());
  // What the user does, in this order: raise the end and the start time by an hour each, tick the
  // box, then untick it before Ctrl+S, or save, reopen and untick it there and save again.
  struct Way {
    const char* name;
    int endHours;
    int startHours;
    bool savedTicked;
  };
  const Way ways[] = {
      {"end raised, ticked and unticked", 1, 0, false},
      {"end raised, ticked, saved, reopened and unticked", 1, 0, true},
      {"ticked, saved, reopened and unticked", 0, 0, true},
      {"start raised, ticked, saved, reopened and unticked", 0, 1, true},
  };
  // From 09:15, the schedule's increment being 30 minutes: a start raised past the end takes the
  // end to the start and the increment. With activities (never in the month view) the days to the
  // end date count whether it shows or not; without them an item lasts within its day.
  struct Row {
    qint32 length;
    qint32 withDays[4];  // per way above
    qint32 withinTheDay[4];
  };
  const Row rows[] = {
      {15, {75, 75, 15, 30}, {75, 75, 15, 30}},
      {1500, {1560, 1560, 1500, 1440}, {120, 120, 1500, 30}},
  };
  struct Case {
    std::string name;
    bool activities;
    qint32 length;
    Way way;
    qint32 stored;
  };
  std::vector<Case> cases;
  for (const bool activities : {true, false})
    for (const Row& row : rows)
      for (int w = 0; w < 4; ++w)
        cases.push_back({std::string(ways[w].name) + (activities ? ", activities on" : ", activities off"),
                         activities, row.length, ways[w],
                         activities && view != vmcMonth ? row.withDays[w] : row.withinTheDay[w]});

  control->setViewMode(view);
  control->setDefaultDialogModal(false);
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 minutes, %2").arg(c.length).arg(QString::fromStdString(c.name)).toStdString());
    control->setAllowActivities(c.activities);
    // Mid-month: the day section's arrows stop at the month's ends.
    const double date = mv::OleDate::fromDate(QDate(2002, 1, 13).addMonths(shift++));
    auto item = addItem(date, QStringLiteral("Room2"), timeOf(9, 15), c.length, QStringLiteral("Review"));
    const QTime start = QTime(9 + c.way.startHours, 15);
    const QDateTime end = QDateTime(mv::OleDate::toDate(date), start).addSecs(60 * c.stored);
    const int messages = prompt_.messageCount();

    frmApptProperties* dialog = openModeless(item);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    const auto raise = [&](const char* name, int hours) {
      if (hours == 0) return;
      ASSERT_TRUE(focusOn(*dialog, name));
      auto* picker = field<QTimeEdit>(*dialog, name);
      ASSERT_EQ(picker->currentSection(), QDateTimeEdit::HourSection);
      for (int n = 0; n < hours; ++n) QTest::keyClick(picker, Qt::Key_Up);
    };
    raise("dtpEndTime", c.way.endHours);
    raise("dtpStartTime", c.way.startHours);
    clickAllDay(*dialog);
    ASSERT_TRUE(field<QCheckBox>(*dialog, "chkAllDay")->isChecked());
    if (c.way.savedTicked) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      ASSERT_FALSE(dialog->isVisible()) << "the save was refused";
      EXPECT_TRUE(item->IsEvent());
      EXPECT_EQ(item->Length(), 0);
      EXPECT_EQ(item->GetLength(), c.stored);
      EXPECT_EQ(item->StartTimeValue(), mv::OleDate::fromTime(start));
      dialog = openModeless(item);
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
      ASSERT_TRUE(field<QCheckBox>(*dialog, "chkAllDay")->isChecked());
    }
    clickAllDay(*dialog);
    ASSERT_FALSE(field<QCheckBox>(*dialog, "chkAllDay")->isChecked());
    const auto shown = [&](const char* name, const QString& format) {
      return field<QDateTimeEdit>(*dialog, name)->dateTime().toString(format).toStdString();
    };
    EXPECT_EQ(shown("dtpStartTime", "HH:mm"), start.toString("HH:mm").toStdString());
    EXPECT_EQ(shown("dtpEndTime", "HH:mm"), end.toString("HH:mm").toStdString());
    if (c.activities && view != vmcMonth) {
      EXPECT_EQ(shown("dtpEndDate", "yyyy-MM-dd"), end.toString("yyyy-MM-dd").toStdString());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(dialog->isVisible()) << "the save was refused";
    EXPECT_EQ(prompt_.messageCount(), messages) << prompt_.lastMessage().text.toStdString();
    EXPECT_FALSE(item->IsEvent());
    EXPECT_EQ(item->GetLength(), c.stored);
    EXPECT_EQ(item->StartTimeValue(), mv::OleDate::fromTime(start));
    EXPECT_EQ(item->StartDate(), date);
    // Views 1 and 4 place an item on any date: the next one would conflict with it.
    items().Remove(ItemKey(item->Index()));
  }
}

INSTANTIATE_TEST_SUITE_P(Views, DialogAllDay, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "view" + std::to_string(info.param); });

// Where the end date stays in sight (view 0 with activities), it is a field of its own: an item
// whose start date moves lasts as long as the fields then show, and the check and the save agree.
TEST_F(AppointmentDialog, WithTheEndDateInSightTheLengthIsWhatTheDatesAndTimesShow) {
  control->setViewMode(vmcNormalDayTopTimeLeft);
  control->setAllowActivities(true);
  struct Case {
    qint32 length;
    int days;
    qint32 stored;  // 0: refused
  };
  // From 10:00 on the 13th: the end stays on its day while the start moves.
  const Case cases[] = {{1500, -1, 1500 + 1440}, {2910, 1, 2910 - 1440}, {1500, 1, 60}, {1440, 1, 0}};
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 minutes moved by %2 days").arg(c.length).arg(c.days).toStdString());
    const double date = mv::OleDate::fromDate(QDate(2003, 1, 13).addMonths(shift++));
    auto item = addItem(date, QStringLiteral("Room2"), timeOf(10, 0), c.length, QStringLiteral("Review"));
    frmApptProperties* dialog = openModeless(item);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    auto* picker = field<QDateEdit>(*dialog, "dtpStartDate");
    ASSERT_TRUE(field<QDateEdit>(*dialog, "dtpEndDate")->isVisible());
    for (int tab = 0; tab < 20 && QApplication::focusWidget() != picker; ++tab)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    QTest::keyClick(picker, c.days > 0 ? Qt::Key_Up : Qt::Key_Down);
    const int messages = prompt_.messageCount();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    if (c.stored == 0) {
      ASSERT_EQ(prompt_.messageCount(), messages + 1);
      EXPECT_EQ(prompt_.lastMessage().text, "The end time must be after the start time.");
      EXPECT_EQ(item->StartDate(), date);
      EXPECT_EQ(item->GetLength(), c.length);
      if (dialog->isVisible()) dialog->reject();
    } else {
      EXPECT_EQ(prompt_.messageCount(), messages) << prompt_.lastMessage().text.toStdString();
      EXPECT_EQ(item->StartDate(), date + c.days);
      EXPECT_EQ(item->GetLength(), c.stored);
    }
  }
}

// The time frame of a series edit was taller than the "This is a recurring item." bar, so the top
// half of the "StartTime:" label showed below the bar.
TEST_F(AppointmentDialog, ASeriesShowsTheRecurringItemBarAndNothingOfTheTimesBelowIt) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 60, QStringLiteral("Review"));
  auto next = addItem(day(2002, 3, 11), QStringLiteral("Room2"), timeOf(10, 0), 60, QStringLiteral("Review"));
  next->setGroupId(item->GroupId());
  frmApptProperties* dialog = openModeless(item, true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
  auto* frame = field<QWidget>(*dialog, "fraTime");
  auto* bar = field<QWidget>(*dialog, "hdrRecurrenceMsg");
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry(), frame->rect());
  EXPECT_EQ(frame->childAt(bar->geometry().center()), bar);
  dialogtest::writePictures(*dialog, QStringLiteral("appointment-dialog-series"));
  dialog->reject();
}

TEST_F(AppointmentDialog, TheLibraryInstallsItsDialogsWhenItLoads) {
  EXPECT_EQ(ScheduleDialogs::current(), &LibraryDialogs::instance());
}

// The dialog side of a double-click on an empty 10:00 cell of room 2 in view 2: the new item the
// grid makes there, opened as a new item in the (default) modal dialog.
class NewItemAtTen : public AppointmentDialog {
 protected:
  NewItemAtTen() {
    item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30);
    item->setIsNew(true);
  }
  AppointmentDialogOutcome edit() { return ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false); }
  std::shared_ptr<CScheduleEl> item;
};

TEST_F(NewItemAtTen, SavingWithAnEndAtElevenStoresSixtyMinutes) {
  QSignalSpy afterEdit(control.get(), &Schedule::AfterEdit);
  QSignalSpy repaint(control.get(), &Schedule::Repaint);
  ModalDriver driver([&](frmApptProperties& dialog) {
    EXPECT_EQ(field<QDateEdit>(dialog, "dtpStartDate")->date(), QDate(2002, 3, 4));
    EXPECT_EQ(field<QComboBox>(dialog, "cboRoom")->currentText(), "Room2");
    EXPECT_EQ(field<QTimeEdit>(dialog, "dtpStartTime")->time(), QTime(10, 0));
    EXPECT_EQ(field<QTimeEdit>(dialog, "dtpEndTime")->time(), QTime(10, 30));
    EXPECT_TRUE(dialog.action("save")->isEnabled());
    EXPECT_TRUE(dialog.action("recur")->isEnabled());
    field<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Demo for Nordvik"));
    field<QTimeEdit>(dialog, "dtpEndTime")->setTime(QTime(11, 0));
    dialog.action("save")->trigger();
  });
  const AppointmentDialogOutcome outcome = edit();
  EXPECT_TRUE(outcome.opened);
  EXPECT_FALSE(outcome.shownModeless);
  EXPECT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(item->Subject(), "Demo for Nordvik");
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(item->Room(), "Room2");
  EXPECT_FALSE(item->IsNew());
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(afterEdit.count(), 1);
  QApplication::processEvents();
  EXPECT_GE(repaint.count(), 1);
}

// The whole road with the mouse: a double-click on the empty 10:00 cell of room 2 makes the item
// there and opens it in the real dialog; what is saved there is what the grid holds.
TEST_F(AppointmentDialog, DoubleClickOnAnEmptyCellOpensTheDialogForTheNewItem) {
  const QPoint at = emptyCellAtTenInRoom2();
  QWidget* surface = context().picScreen;

  QSignalSpy afterEdit(control.get(), &Schedule::AfterEdit);
  QSignalSpy repaint(control.get(), &Schedule::Repaint);
  bool shown = false;
  ModalDriver driver([&](frmApptProperties& dialog) {
    shown = true;
    EXPECT_EQ(field<QDateEdit>(dialog, "dtpStartDate")->date(), QDate(2002, 3, 4));
    EXPECT_EQ(field<QComboBox>(dialog, "cboRoom")->currentText(), "Room2");
    EXPECT_EQ(field<QTimeEdit>(dialog, "dtpStartTime")->time(), QTime(10, 0));
    EXPECT_EQ(field<QTimeEdit>(dialog, "dtpEndTime")->time(), QTime(10, 30));
    field<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Demo for Nordvik"));
    field<QTimeEdit>(dialog, "dtpEndTime")->setTime(QTime(11, 0));
    dialog.action("save")->trigger();
  });
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(shown);
  ASSERT_EQ(items().Count(), 1);
  auto item = items().Item(ItemKey(1));
  EXPECT_EQ(item->Subject(), "Demo for Nordvik");
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(item->Room(), "Room2");
  EXPECT_EQ(item->StartDate(), day(2002, 3, 4));
  EXPECT_FALSE(item->IsNew());
  EXPECT_EQ(afterEdit.count(), 1);
  QApplication::processEvents();
  EXPECT_GE(repaint.count(), 1);
}

// EditItem through the real dialog answers True once the user saved.
TEST_F(AppointmentDialog, EditItemAnswersTrueWhenTheDialogSaved) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30);
  ModalDriver driver([&](frmApptProperties& dialog) {
    field<QTimeEdit>(dialog, "dtpEndTime")->setTime(QTime(11, 0));
    dialog.action("save")->trigger();
  });
  EXPECT_TRUE(control->EditItem(item->Index()));
  EXPECT_EQ(item->Length(), 60);
}

TEST_F(NewItemAtTen, EscRemovesTheNewItemAndReportsIndexZero) {
  QSignalSpy cancelled(control.get(), &Schedule::DefaultDialogCancelClick);
  int beforeDelete = 0;
  QObject::connect(control.get(), &Schedule::BeforeDelete, [&](qint32, QString&, bool&) { ++beforeDelete; });
  ModalDriver driver([&](frmApptProperties& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  const AppointmentDialogOutcome outcome = edit();
  EXPECT_EQ(outcome.result.outcome, DialogResult::Cancelled);
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(beforeDelete, 1);
  ASSERT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cancelled.first().at(0).toInt(), 0);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(NewItemAtTen, HostKeepingTheNewItemOnCancelGetsItsIndex) {
  QSignalSpy cancelled(control.get(), &Schedule::DefaultDialogCancelClick);
  QObject::connect(control.get(), &Schedule::BeforeDelete, [](qint32, QString&, bool& cancel) { cancel = true; });
  ModalDriver driver([&](frmApptProperties& dialog) { dialog.close(); });
  edit();
  EXPECT_EQ(items().Count(), 1);
  ASSERT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cancelled.first().at(0).toInt(), 1);
}

TEST_F(NewItemAtTen, FailedSaveKeepsTheDialogOpenWithTheEdits) {
  bool stillOpen = false;
  QString typed;
  ModalDriver driver([&](frmApptProperties& dialog) {
    field<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Typed"));
    {
      const QSignalBlocker block(field<QTimeEdit>(dialog, "dtpEndTime"));
      field<QTimeEdit>(dialog, "dtpEndTime")->setTime(QTime(10, 0));
    }
    dialog.action("save")->trigger();
    stillOpen = dialog.isVisible();
    typed = field<QLineEdit>(dialog, "txtSubject")->text();
    // The new-item mark outlives the failed save: Esc still takes the item away.
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  const AppointmentDialogOutcome outcome = edit();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(typed, "Typed");
  EXPECT_EQ(prompt_.asked().first().request.text, ResText(103));
  EXPECT_EQ(outcome.result.outcome, DialogResult::Cancelled);
  EXPECT_EQ(items().Count(), 0);
}

TEST_F(AppointmentDialog, OverlapAnsweredNoChangesNothingAndStaysOpen) {
  addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(10, 30), 60);
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Early"));
  frmApptProperties* dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  field<QTimeEdit>(*dialog, "dtpEndTime")->setTime(QTime(11, 0));
  prompt_.answer(mv::prNo);
  dialog->action("save")->trigger();
  EXPECT_EQ(prompt_.lastMessage().title, ResText(300));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(item->Length(), 30);
  dialog->reject();
}

TEST_F(AppointmentDialog, DeleteAnsweredNoStaysOpenAndYesRemoves) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Early"));
  QPointer<frmApptProperties> dialog = openModeless(item);
  ASSERT_TRUE(dialog);
  field<QLineEdit>(*dialog, "txtSubject")->setText(QStringLiteral("Typed"));
  prompt_.answer(mv::prNo);
  dialog->action("delete")->trigger();
  EXPECT_EQ(prompt_.lastMessage().text, ResText(102));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Result().outcome, DialogResult::Cancelled);
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Typed");
  prompt_.answer(mv::prYes);
  dialog->action("delete")->trigger();
  EXPECT_EQ(items().Count(), 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog);
}

TEST_F(AppointmentDialog, ModalDeleteReportsDeleted) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  prompt_.answer(mv::prYes);
  ModalDriver driver([](frmApptProperties& dialog) { dialog.action("delete")->trigger(); });
  const AppointmentDialogOutcome outcome =
      ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false);
  EXPECT_EQ(outcome.result.outcome, DialogResult::Deleted);
  EXPECT_EQ(items().Count(), 0);
}

TEST_F(AppointmentDialog, OneDialogPerItem) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  frmApptProperties* first = openModeless(item);
  ASSERT_NE(first, nullptr);
  const AppointmentDialogOutcome again =
      ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false);
  EXPECT_FALSE(again.opened);
  int open = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<frmApptProperties*>(w) && w->isVisible()) ++open;
  EXPECT_EQ(open, 1);
  first->reject();
}

TEST_F(AppointmentDialog, ClosesItselfWithinASecondWhenItsControlGoesAway) {
  mv::FakeClock clock;
  mv::ScopedClock clockScope(&clock);
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Kept"));
  QPointer<frmApptProperties> dialog = openModeless(item);
  ASSERT_TRUE(dialog);
  field<QLineEdit>(*dialog, "txtSubject")->setText(QStringLiteral("Never saved"));
  clock.advanceMs(1000);
  EXPECT_TRUE(dialog->isVisible());
  control.reset();
  clock.advanceMs(1000);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(item->Subject(), "Kept");
}

TEST_F(AppointmentDialog, FilesTabFollowsAllowFiles) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  frmApptProperties* dialog = openModeless(item);
  auto* tabs = dialog->findChild<QTabWidget*>("TabStrip1");
  QStringList keys;
  for (int i = 0; i < tabs->count(); ++i) keys.append(tabs->widget(i)->objectName());
  EXPECT_EQ(keys, (QStringList{"appointment", "notes"}));
  EXPECT_FALSE(dialog->action("clip")->isVisible());
  dialog->reject();
  control->setAllowFiles(true);
  control->setDefaultDialogAllowNotes(false);
  dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  tabs = dialog->findChild<QTabWidget*>("TabStrip1");
  keys.clear();
  for (int i = 0; i < tabs->count(); ++i) keys.append(tabs->widget(i)->objectName());
  EXPECT_EQ(keys, (QStringList{"appointment", "files"}));
  EXPECT_EQ(tabs->tabText(1), ResText(766));
  EXPECT_TRUE(dialog->action("clip")->isVisible());
  dialog->reject();
}

class FilesTab : public AppointmentDialog {
 protected:
  FilesTab() {
    control->setAllowFiles(true);
    folder.setAutoRemove(true);
    item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  }
  QString makeFile(const QString& name, bool executable = false) {
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
  }
  static bool drop(frmApptProperties& dialog, const QStringList& paths) {
    // Files are dropped on the list the user sees.
    dialog.findChild<QTabWidget*>("TabStrip1")->setCurrentWidget(dialog.findChild<QWidget*>("files"));
    QWidget* list = dialog.findChild<QListWidget*>("lstFiles")->viewport();
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list, &enter);
    if (!enter.isAccepted()) {
      ADD_FAILURE() << "drag enter refused";
      return false;
    }
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list, &dropped);
    return dropped.isAccepted();
  }
  QTemporaryDir folder;
  std::shared_ptr<CScheduleEl> item;
};

TEST_F(FilesTab, DroppedFilesAreStoredOnSave) {
  frmApptProperties* dialog = openModeless(item);
  const QString a = makeFile(QStringLiteral("offer.txt"));
  const QString b = makeFile(QStringLiteral("map.png"));
  ASSERT_TRUE(drop(*dialog, {a, b}));
  EXPECT_EQ(dialog->WorkingFiles(), (QStringList{a, b}));
  auto* list = dialog->findChild<QListWidget*>("lstFiles");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "offer.txt");
  EXPECT_EQ(list->item(0)->toolTip(), a);
  dialog->action("save")->trigger();
  ASSERT_EQ(item->Files()->Count(), 2);
  EXPECT_EQ(item->Files()->Item(2)->FileName(), b);
}

TEST_F(FilesTab, PickedFileIsAddedAndDeleteKeyRemovesIt) {
  frmApptProperties* dialog = openModeless(item);
  const QString a = makeFile(QStringLiteral("notes.txt"));
  prompt_.answerOpenFile(a);
  dialog->action("clip")->trigger();
  EXPECT_EQ(dialog->WorkingFiles(), QStringList{a});
  EXPECT_TRUE(dialog->editor()->IsChanged());
  auto* list = dialog->findChild<QListWidget*>("lstFiles");
  list->setCurrentRow(0);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_TRUE(dialog->WorkingFiles().isEmpty());
  EXPECT_EQ(list->count(), 0);
  dialog->reject();
}

TEST_F(FilesTab, AttachedFilesOpenOnlyWhenTheyAreThereAndProgramsAfterAYes) {
  struct Case {
    const char* name;
    bool create, executable;
    std::optional<mv::PromptResult> answer;
    bool opened;
  } cases[] = {
      {"document", true, false, std::nullopt, true},
      {"missing", false, false, std::nullopt, false},
      {"program, No", true, true, mv::prNo, false},
      {"program, Yes", true, true, mv::prYes, true},
  };
  frmApptProperties* dialog = openModeless(item);
  auto* list = dialog->findChild<QListWidget*>("lstFiles");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("file%1.dat").arg(++n);
    const QString path = c.create ? makeFile(name, c.executable) : folder.filePath(name);
    ASSERT_TRUE(drop(*dialog, {path}));
    desktop_.setOpenResult(true);
    const qsizetype before = desktop_.opened().size();
    const int asked = prompt_.messageCount();
    if (c.answer) prompt_.answer(*c.answer);
    list->setCurrentRow(list->count() - 1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(desktop_.opened().size() - before, c.opened ? 1 : 0);
    EXPECT_EQ(prompt_.messageCount() - asked, c.opened && !c.answer ? 0 : 1);
  }
  dialog->reject();
}

TEST_F(AppointmentDialog, FlagAndNotesReachTheItemOnlyWhenSaved) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  frmApptProperties* dialog = openModeless(item);
  dialog->action("flag")->trigger();
  EXPECT_TRUE(dialog->action("flag")->isChecked());
  field<QPlainTextEdit>(*dialog, "txtNotes")->setPlainText(QStringLiteral("Call back"));
  EXPECT_FALSE(item->IsFlagged());
  EXPECT_TRUE(item->Notes().isEmpty());
  dialog->action("save")->trigger();
  EXPECT_TRUE(item->IsFlagged());
  EXPECT_EQ(item->Notes(), "Call back");
}

class Browsing : public AppointmentDialog {
 protected:
  Browsing() {
    // Both lie on the first visible day, in the first hours shown, so the grid draws them.
    control->setStartTime(QStringLiteral("08:00"));
    first = addItem(day(2002, 1, 1), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("First"));
    second = addItem(day(2002, 1, 1), QStringLiteral("Room2"), timeOf(11, 0), 30, QStringLiteral("Second"));
    control->Refresh();
  }
  std::shared_ptr<CScheduleEl> first, second;
};

TEST_F(Browsing, NextSavesTheEditsAndShowsTheNextItem) {
  frmApptProperties* dialog = openModeless(first);
  EXPECT_FALSE(dialog->action("up")->isEnabled());
  ASSERT_TRUE(dialog->action("down")->isEnabled());
  field<QLineEdit>(*dialog, "txtSubject")->setText(QStringLiteral("First, edited"));
  dialog->action("down")->trigger();
  EXPECT_EQ(first->Subject(), "First, edited");
  EXPECT_EQ(dialog->SelectedItem(), second);
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Second");
  EXPECT_TRUE(dialog->action("up")->isEnabled());
  EXPECT_FALSE(dialog->editor()->IsChanged());
  dialog->reject();
}

TEST_F(Browsing, TypedNotesAreSavedWhenBrowsing) {
  frmApptProperties* dialog = openModeless(first);
  field<QPlainTextEdit>(*dialog, "txtNotes")->setPlainText(QStringLiteral("Remember the slides"));
  dialog->action("down")->trigger();
  EXPECT_EQ(first->Notes(), "Remember the slides");
  EXPECT_TRUE(field<QPlainTextEdit>(*dialog, "txtNotes")->toPlainText().isEmpty());
  dialog->reject();
}

TEST_F(Browsing, BrowsingStopsOnAFailedSave) {
  frmApptProperties* dialog = openModeless(first);
  field<QLineEdit>(*dialog, "txtSubject")->setText(QStringLiteral("Typed"));
  cancelNextValidation(*dialog);
  dialog->action("down")->trigger();
  EXPECT_EQ(dialog->SelectedItem(), first);
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Typed");
  EXPECT_EQ(first->Subject(), "First");
  EXPECT_TRUE(dialog->isEnabled());
  dialog->reject();
}

// A new item saved by browsing away from it is an item like any other: coming back to it and
// pressing Esc used to take it out again without a question.
TEST_F(Browsing, EscOnANewItemSavedByBrowsingKeepsIt) {
  first->setIsNew(true);
  bool cameBack = false;
  ModalDriver driver([&](frmApptProperties& dialog) {
    field<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Demo for Nordvik"));
    dialog.action("down")->trigger();
    ASSERT_EQ(dialog.SelectedItem(), second);
    dialog.action("up")->trigger();
    cameBack = dialog.SelectedItem() == first;
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  control->setDefaultDialogModal(true);
  ScheduleDialogs::current()->EditAppointment(*control, first, keysOf(*first), false);
  EXPECT_TRUE(cameBack);
  ASSERT_EQ(items().Count(), 2);
  EXPECT_GT(first->Index(), 0);
  EXPECT_EQ(first->Subject(), "Demo for Nordvik");
}

TEST_F(Browsing, AChangeElsewhereDoesNotOverwriteWhatWasTyped) {
  frmApptProperties* dialog = openModeless(first);
  first->setSubject(QStringLiteral("Renamed by the host"));
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Renamed by the host");
  field<QLineEdit>(*dialog, "txtSubject")->setText(QStringLiteral("Typed"));
  first->setBackColor(0xFF);
  EXPECT_EQ(field<QLineEdit>(*dialog, "txtSubject")->text(), "Typed");
  dialog->reject();
}

TEST_F(AppointmentDialog, ButtonRulesForNewItemsSeriesAndReadOnly) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  frmApptProperties dialog;
  dialog.setAllowBrowse(true);
  dialog.setEventPass(context().eventPass.get());
  item->setIsNew(true);
  dialog.RefreshForm(1, true, false, item, control->Categories(), control->Providers(), control->Rooms(), false, false);
  // A new item reached without an edit cannot be saved as it is.
  EXPECT_FALSE(dialog.action("save")->isEnabled());
  field<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("x"));
  EXPECT_TRUE(dialog.action("save")->isEnabled());

  auto keys = std::make_shared<CAppointmentDetailCol>(keysOf(*item));
  keys->Add(2, item->GroupId(), item->ClusterId(), 12345);
  dialog.setGroupApptKeys(keys);
  dialog.RefreshForm(1, true, false, item, control->Categories(), control->Providers(), control->Rooms(), true, false);
  EXPECT_FALSE(dialog.action("delete")->isEnabled());
  EXPECT_FALSE(dialog.action("down")->isEnabled());

  dialog.RefreshForm(1, true, true, item, control->Categories(), control->Providers(), control->Rooms(), false, false);
  EXPECT_FALSE(dialog.action("save")->isEnabled());
  EXPECT_FALSE(dialog.action("flag")->isEnabled());
  EXPECT_TRUE(field<QPlainTextEdit>(dialog, "txtNotes")->isReadOnly());
}

TEST_F(AppointmentDialog, CustomButtonReachesTheHostWithTheKeys) {
  control->setDefaultDialogAllowCustomButton(true);
  control->setDefaultDialogCustomButtonText(QStringLiteral("Invoice"));
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  frmApptProperties* dialog = openModeless(item);
  QList<qint32> keys;
  QObject::connect(control.get(), &Schedule::PropertiesCustomButtonClick,
                   [&](const CAppointmentDetailCol& set) { keys.append(set.Item(1)->UniqueKey()); });
  auto* button = dialog->findChild<QPushButton*>("cmdCustomButton");
  ASSERT_TRUE(button->isVisibleTo(dialog));
  EXPECT_EQ(button->text(), "Invoice");
  button->click();
  EXPECT_EQ(keys, QList<qint32>{item->UniqueKey()});
  dialog->reject();
}
// What a user types as soon as the dialog is up lands in Subject, whichever way the dialog opened.
TEST_F(AppointmentDialog, TypingAtOnceAfterADoubleClickFillsTheSubject) {
  const QPoint at = emptyCellAtTenInRoom2();
  QWidget* surface = context().picScreen;
  bool shown = false;
  ModalDriver driver([&](frmApptProperties& dialog) {
    shown = true;
    typeAndSave(dialog, QStringLiteral("Demo for Nordvik"));
  });
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(shown);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Subject(), "Demo for Nordvik");
  EXPECT_FALSE(items().Item(ItemKey(1))->IsNew());
}

TEST_F(AppointmentDialog, TypingAtOnceAfterEnterOnTheSelectorFillsTheSubject) {
  const QPoint at = emptyCellAtTenInRoom2();
  QWidget* surface = context().picScreen;
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  bool shown = false;
  ModalDriver driver([&](frmApptProperties& dialog) {
    shown = true;
    typeAndSave(dialog, QStringLiteral("Call back"));
  });
  QTest::keyClick(surface, Qt::Key_Return);
  ASSERT_TRUE(shown);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Subject(), "Call back");
  EXPECT_EQ(items().Item(ItemKey(1))->Room(), "Room2");
}

TEST_F(AppointmentDialog, TypingAtOnceAfterEditItemReplacesTheSubject) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30, QStringLiteral("Old subject"));
  ModalDriver driver([&](frmApptProperties& dialog) { typeAndSave(dialog, QStringLiteral("New subject")); });
  EXPECT_TRUE(control->EditItem(item->Index()));
  EXPECT_EQ(item->Subject(), "New subject");
}

TEST_F(AppointmentDialog, WithASubjectListTypingChoosesFromTheList) {
  control->setDefaultDialogSubjectCombo(QStringLiteral("Call;Visit;Demo"));
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30);
  ModalDriver driver([&](frmApptProperties& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), field<QComboBox>(dialog, "cboSubject"));
    typeAndSave(dialog, QStringLiteral("V"));
  });
  EXPECT_TRUE(control->EditItem(item->Index()));
  EXPECT_EQ(item->Subject(), "Visit");
}

// Back from another window, the user's place in the dialog stays; a dialog whose focus was lost
// (on its toolbar or nowhere) gives it to the subject again.
TEST_F(AppointmentDialog, ActivationGivesTheSubjectTheFocusUnlessTheUserLeftItInAField) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30, QStringLiteral("Review"));
  frmApptProperties* dialog = openModeless(item);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  auto* subject = field<QLineEdit>(*dialog, "txtSubject");
  EXPECT_EQ(QApplication::focusWidget(), subject);
  EXPECT_EQ(subject->selectedText(), "Review");

  QWidget other;
  auto leaveAndComeBack = [&] {
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  };
  auto* displayText = field<QPlainTextEdit>(*dialog, "txtDisplayText");
  displayText->setFocus();
  leaveAndComeBack();
  EXPECT_EQ(QApplication::focusWidget(), displayText);

  dialog->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->setFocus();
  leaveAndComeBack();
  EXPECT_EQ(QApplication::focusWidget(), subject);
  dialog->reject();
}

}  // namespace
