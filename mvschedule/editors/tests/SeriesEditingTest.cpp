// The recurrence editor inside the appointment editor and dialog: choosing a pattern, laying it out
// on save, a series edit of picked occurrences, and a pattern that fails.
#include <optional>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/editors/pickers/frmGroupSelect.h"
#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"
#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/tests/support/QtPrinters.h"
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CFileEl.h"

namespace {

using dialogtest::tickDay;
using dialogtest::WhenModal;

template <class W>
W* child(const QWidget& parent, const char* name) {
  auto* w = parent.findChild<W*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// In the recurrence dialog: weekly on the given days, ending after `count` occurrences, then OK.
void chooseWeekly(frmRecurrence& dialog, std::initializer_list<Qt::DayOfWeek> days, int count) {
  child<QRadioButton>(dialog, "optMasterInterval1")->click();
  for (Qt::DayOfWeek d : days) tickDay(dialog, d);
  QLineEdit* occurrences = child<QLineEdit>(dialog, "txtRangeOccurences");
  occurrences->setFocus();
  occurrences->selectAll();
  QTest::keyClicks(occurrences, QString::number(count));
  QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
}

QList<QDate> datesOfGroup(CScheduleCol& items, const QString& groupId) {
  QList<QDate> dates;
  for (const auto& item : items)
    if (item->GroupId().compare(groupId, Qt::CaseInsensitive) == 0)
      dates.append(mv::OleDate::toDate(item->StartDate()));
  std::sort(dates.begin(), dates.end());
  return dates;
}

class SeriesEditing : public EditorFixture {
 protected:
  SeriesEditing() {
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    control->setDefaultDialogModal(true);
  }
  ~SeriesEditing() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) dialog->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A series of `count` weekly items on Mondays from 4 March 2002, all "Review".
  QList<std::shared_ptr<CScheduleEl>> weeklySeries(int count) {
    QList<std::shared_ptr<CScheduleEl>> series;
    for (int week = 0; week < count; ++week) {
      auto item = addItem(mv::OleDate::fromDate(QDate(2002, 3, 4).addDays(7 * week)), QStringLiteral("Room1"),
                          timeOf(9, 0), 60,
                          QStringLiteral("Review"));
      if (week > 0) item->setGroupId(series.first()->GroupId());
      series.append(item);
    }
    return series;
  }

  AppointmentDialogOutcome edit(const std::shared_ptr<CScheduleEl>& item, const CAppointmentDetailCol& keys,
                                bool useSeries, std::function<void(frmApptProperties&)> action) {
    WhenModal<frmApptProperties> driver(std::move(action));
    return ScheduleDialogs::current()->EditAppointment(*control, item, keys, useSeries);
  }
};

TEST_F(SeriesEditing, AWeeklyMondayAndWednesdayPatternOfFourOnANewItemGivesOneSeriesOfFour) {
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30);
  item->setIsNew(true);
  qint32 added = 0;
  QObject::connect(control.get(), &Schedule::AfterAdd, [&](qint32) { ++added; });
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    child<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Stand-up"));
    ASSERT_TRUE(dialog.action("recur")->isEnabled());
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
        EXPECT_EQ(r.editor()->Recurrence()->StartDate(), day(2002, 3, 4));
        chooseWeekly(r, {Qt::Monday, Qt::Wednesday}, 4);
      });
      dialog.action("recur")->trigger();
    }
    ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(items().Count(), 4);
  EXPECT_EQ(items().GroupCount(item->GroupId()), 4);
  EXPECT_EQ(datesOfGroup(items(), item->GroupId()),
            (QList<QDate>{QDate(2002, 3, 4), QDate(2002, 3, 6), QDate(2002, 3, 11), QDate(2002, 3, 13)}));
  for (const auto& member : items()) {
    EXPECT_EQ(member->Subject(), "Stand-up");
    EXPECT_EQ(member->GetStartTime(), timeOf(10, 0));
  }
  EXPECT_EQ(added, 3);
  EXPECT_FALSE(item->IsNew());
}

// The occurrences are copied from the item before the dialog writes its notes, flag and files; they
// used to be left without them.
TEST_F(SeriesEditing, ANewSeriesCarriesTheNotesFlagAndFilesOfItsItem) {
  control->setDefaultDialogAllowNotes(true);
  control->setAllowFiles(true);
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(10, 0), 30);
  item->setIsNew(true);
  prompt_.answerOpenFile(QStringLiteral("/srv/office/agenda.odt"));
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    child<QPlainTextEdit>(dialog, "txtNotes")->setPlainText(QStringLiteral("Bring the figures"));
    dialog.action("flag")->trigger();
    dialog.action("clip")->trigger();
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) { chooseWeekly(r, {Qt::Monday, Qt::Wednesday}, 3); });
      dialog.action("recur")->trigger();
    }
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  ASSERT_EQ(items().GroupCount(item->GroupId()), 3);
  for (const auto& member : items()) {
    SCOPED_TRACE(mv::OleDate::toDate(member->StartDate()).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(member->Notes(), "Bring the figures");
    EXPECT_TRUE(member->IsFlagged());
    ASSERT_EQ(member->Files()->Count(), 1);
    EXPECT_EQ(member->Files()->Item(1)->FileName(), "/srv/office/agenda.odt");
  }
}

// Stepping the end's month down passed a day before the start: the pattern put the end a year
// after the start at once, the picker jumped there, and a daily series of two weeks booked a year.
TEST_F(SeriesEditing, AnEndStepPastTheStartKeepsTheDayTheUserTypesNext) {
  control->SetMinMaxDate(day(2026, 1, 1), day(2027, 12, 31));
  auto item = addItem(day(2026, 2, 10), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Stand-up"));
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
        auto* end = child<QDateEdit>(r, "dtpRangeEnd");
        end->setDate(QDate(2026, 3, 5));
        // Into the picker's day, on to its month, one month down, back to the day and "25".
        end->setFocus(Qt::TabFocusReason);
        QTest::keyClick(end, Qt::Key_Tab);
        ASSERT_EQ(end->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClick(end, Qt::Key_Down);
        EXPECT_EQ(end->date(), QDate(2026, 2, 5));
        QTest::keyClick(end, Qt::Key_Backtab);
        ASSERT_EQ(end->currentSection(), QDateTimeEdit::DaySection);
        QTest::keyClicks(end, QStringLiteral("25"));
        EXPECT_EQ(end->date(), QDate(2026, 2, 25));
        EXPECT_TRUE(child<QRadioButton>(r, "optRangeEnd2")->isChecked());
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
      });
      dialog.action("recur")->trigger();
    }
    ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  const QList<QDate> dates = datesOfGroup(items(), item->GroupId());
  ASSERT_EQ(dates.size(), 16);
  EXPECT_EQ(dates.first(), QDate(2026, 2, 10));
  EXPECT_EQ(dates.last(), QDate(2026, 2, 25));
}

// The pattern's start was taken when the recurrence dialog opened: an appointment moved afterwards
// was saved on its new date with its series on the old one.
TEST_F(SeriesEditing, ASeriesStartsFromTheDateTheAppointmentIsSavedWith) {
  control->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
  auto item = addItem(day(2026, 4, 6), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Visit"));
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
        auto* count = child<QLineEdit>(r, "txtRangeOccurences");
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("3"));
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
      });
      dialog.action("recur")->trigger();
    }
    ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
    // The day of the appointment's date typed anew, back in the dialog.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* date = child<QDateEdit>(dialog, "dtpStartDate");
    date->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(date->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClicks(date, QStringLiteral("20"));
    ASSERT_EQ(date->date(), QDate(2026, 4, 20));
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(datesOfGroup(items(), item->GroupId()),
            (QList<QDate>{QDate(2026, 4, 20), QDate(2026, 4, 21), QDate(2026, 4, 22)}));
}

// In the recurrence dialog: the range ends by this date, or after this many occurrences; then OK.
void endBy(frmRecurrence& r, QDate date) {
  child<QRadioButton>(r, "optRangeEnd2")->click();
  child<QDateEdit>(r, "dtpRangeEnd")->setDate(date);
  QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
}
void endAfter(frmRecurrence& r, int count) {
  auto* box = child<QLineEdit>(r, "txtRangeOccurences");
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QString::number(count));
  QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
}

// Back in the appointment dialog: the day of the appointment's date stepped by `days` with the
// arrow keys.
void stepAppointmentDate(frmApptProperties& dialog, int days) {
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* date = child<QDateEdit>(dialog, "dtpStartDate");
  date->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(date->currentSection(), QDateTimeEdit::DaySection);
  for (int step = 0; step < std::abs(days); ++step) QTest::keyClick(date, days > 0 ? Qt::Key_Up : Qt::Key_Down);
}

QList<QDate> daysFrom(QDate first, QDate last) {
  QList<QDate> days;
  for (QDate d = first; d <= last; d = d.addDays(1)) days.append(d);
  return days;
}

// Moving the appointment moved the pattern's end with its start: a daily series chosen to end by
// 10 April, moved from the 6th to the 8th, ran to the 12th over the weekend; moved to the 1st it
// ended on the 5th. The start follows the appointment; an end by date stays, a count stays a count.
TEST_F(SeriesEditing, MovingTheAppointmentKeepsTheEndDateOrCountItsPatternWasGiven) {
  control->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
  struct Case {
    const char* name;
    std::function<void(frmRecurrence&)> choose;
    int days;
    QList<QDate> booked;
  };
  const Case cases[] = {
      {"end by the 10th, moved to the 8th", [](frmRecurrence& r) { endBy(r, QDate(2026, 4, 10)); }, 2,
       daysFrom(QDate(2026, 4, 8), QDate(2026, 4, 10))},
      {"end by the 10th, moved to the 1st", [](frmRecurrence& r) { endBy(r, QDate(2026, 4, 10)); }, -5,
       daysFrom(QDate(2026, 4, 1), QDate(2026, 4, 10))},
      {"three occurrences, moved to the 8th", [](frmRecurrence& r) { endAfter(r, 3); }, 2,
       daysFrom(QDate(2026, 4, 8), QDate(2026, 4, 10))},
      {"three occurrences, moved to the 1st", [](frmRecurrence& r) { endAfter(r, 3); }, -5,
       daysFrom(QDate(2026, 4, 1), QDate(2026, 4, 3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items().Clear();
    auto item = addItem(day(2026, 4, 6), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Visit"));
    const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
      {
        WhenModal<frmRecurrence> recurrence(c.choose);
        dialog.action("recur")->trigger();
      }
      ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
      stepAppointmentDate(dialog, c.days);
      dialog.action("save")->trigger();
    });
    ASSERT_TRUE(outcome.result.isAccepted());
    EXPECT_EQ(datesOfGroup(items(), item->GroupId()), c.booked);
  }
}

// Moved past the end the user chose, the appointment is refused at the save naming that end, as
// the recurrence dialog's OK does; opened again, the dialog starts on the new date and still shows
// the chosen end.
TEST_F(SeriesEditing, AnAppointmentMovedPastItsEndByDateIsRefusedAtTheSaveNamingTheEnd) {
  control->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
  auto item = addItem(day(2026, 4, 6), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Visit"));
  const QString refused = QStringLiteral("This is not a valid recurrence pattern!\r\n\r\nEnd by 10 Apr 2026");
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) { endBy(r, QDate(2026, 4, 10)); });
      dialog.action("recur")->trigger();
    }
    stepAppointmentDate(dialog, 6);
    const int before = prompt_.messageCount();
    dialog.action("save")->trigger();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt_.messageCount(), before + 1);
    EXPECT_EQ(prompt_.lastMessage().text, refused);
    EXPECT_EQ(item->StartDate(), day(2026, 4, 6));
    EXPECT_EQ(items().Count(), 1);
    {
      WhenModal<frmRecurrence> recurrence([&](frmRecurrence& r) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &r; }));
        EXPECT_EQ(child<QDateEdit>(r, "dtpRangeStart")->date(), QDate(2026, 4, 12));
        auto* end = child<QDateEdit>(r, "dtpRangeEnd");
        EXPECT_EQ(end->date(), QDate(2026, 4, 10));
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
        EXPECT_TRUE(r.isVisible());
        EXPECT_EQ(prompt_.lastMessage().text, refused);
        // The day of the end typed anew.
        end->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(end->currentSection(), QDateTimeEdit::DaySection);
        QTest::keyClicks(end, QStringLiteral("20"));
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
      });
      dialog.action("recur")->trigger();
    }
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(datesOfGroup(items(), item->GroupId()), daysFrom(QDate(2026, 4, 12), QDate(2026, 4, 20)));
}

// Stepping the range's start month past the end made the pattern put the end a year after the new
// start, and the picker showed it; stepped back, the start left the end there, and a series of 24
// days booked 394.
TEST_F(SeriesEditing, AStartStepPastTheEndAndBackLeavesTheEndWhereTheUserPutIt) {
  control->SetMinMaxDate(day(2026, 1, 1), day(2027, 12, 31));
  auto item = addItem(day(2026, 2, 10), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Stand-up"));
  const AppointmentDialogOutcome outcome = edit(item, keysOf(*item), false, [&](frmApptProperties& dialog) {
    {
      WhenModal<frmRecurrence> recurrence([&](frmRecurrence& r) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &r; }));
        child<QRadioButton>(r, "optRangeEnd2")->click();
        auto* end = child<QDateEdit>(r, "dtpRangeEnd");
        end->setDate(QDate(2026, 3, 5));
        auto* start = child<QDateEdit>(r, "dtpRangeStart");
        const auto stepMonth = [&](Qt::Key key) {
          start->setFocus(Qt::TabFocusReason);
          QTest::keyClick(start, Qt::Key_Tab);
          ASSERT_EQ(start->currentSection(), QDateTimeEdit::MonthSection);
          QTest::keyClick(start, key);
          QTest::keyClick(start, key);
        };
        stepMonth(Qt::Key_Up);
        EXPECT_EQ(start->date(), QDate(2026, 4, 10));
        EXPECT_EQ(end->date(), QDate(2026, 3, 5));
        // OK with the start past the end says so and stays open.
        const int before = prompt_.messageCount();
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
        EXPECT_TRUE(r.isVisible());
        ASSERT_EQ(prompt_.messageCount(), before + 1);
        EXPECT_EQ(prompt_.lastMessage().text,
                  QStringLiteral("This is not a valid recurrence pattern!\r\n\r\nEnd by 5 Mar 2026"));
        stepMonth(Qt::Key_Down);
        EXPECT_EQ(start->date(), QDate(2026, 2, 10));
        EXPECT_EQ(end->date(), QDate(2026, 3, 5));
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
      });
      dialog.action("recur")->trigger();
    }
    ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(datesOfGroup(items(), item->GroupId()), daysFrom(QDate(2026, 2, 10), QDate(2026, 3, 5)));
}

TEST_F(SeriesEditing, TwoOccurrencesPickedOfFiveGetTheNewSubjectAndNoOtherDoes) {
  const auto series = weeklySeries(5);
  DialogResult picked;
  {
    WhenModal<frmGroupSelect> picker([](frmGroupSelect& dialog) {
      // Opened from the second occurrence, which is ticked; the fourth is ticked as well.
      dialog.list()->topLevelItem(3)->setCheckState(0, Qt::Checked);
      QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
    });
    picked = ScheduleDialogs::current()->PickOccurrences(*control, series[1]);
  }
  ASSERT_NE(picked.keys(), nullptr);
  ASSERT_EQ(picked.keys()->Count(), 2);

  qint32 edits = 0;
  QObject::connect(control.get(), &Schedule::AfterEdit, [&](qint32) { ++edits; });
  const AppointmentDialogOutcome outcome = edit(series[1], *picked.keys(), true, [](frmApptProperties& dialog) {
    EXPECT_FALSE(dialog.action("recur")->isEnabled());
    EXPECT_FALSE(dialog.action("delete")->isEnabled());
    child<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Board review"));
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  QStringList subjects;
  for (const auto& item : series) subjects << item->Subject();
  EXPECT_EQ(subjects, (QStringList{"Review", "Board review", "Review", "Board review", "Review"}));
  EXPECT_EQ(edits, 2);
  // Nobody moved.
  EXPECT_EQ(datesOfGroup(items(), series[0]->GroupId()),
            (QList<QDate>{QDate(2002, 3, 4), QDate(2002, 3, 11), QDate(2002, 3, 18), QDate(2002, 3, 25),
                          QDate(2002, 4, 1)}));
}

// The same edit started as the user starts it: EditItem asks whether to edit the series, the
// picker names the occurrences, the dialog changes them, and EditItem answers True.
TEST_F(SeriesEditing, EditItemOfASeriesGoesThroughThePickerToTheDialog) {
  const auto series = weeklySeries(5);
  prompt_.answer(mv::prNo);  // not only this occurrence
  std::optional<WhenModal<frmApptProperties>> dialogDriver;
  WhenModal<frmGroupSelect> picker([&](frmGroupSelect& dialog) {
    dialog.list()->topLevelItem(3)->setCheckState(0, Qt::Checked);
    dialogDriver.emplace([](frmApptProperties& properties) {
      child<QLineEdit>(properties, "txtSubject")->setText(QStringLiteral("Board review"));
      properties.action("save")->trigger();
    });
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
  });
  EXPECT_TRUE(control->EditItem(series[1]->Index()));
  QStringList subjects;
  for (const auto& item : series) subjects << item->Subject();
  EXPECT_EQ(subjects, (QStringList{"Review", "Board review", "Review", "Board review", "Review"}));
}

// The key sets of a series edit hold the items' positions as they were when the dialog opened; an
// item the host took out meanwhile moved every later occurrence up, and the save then wrote none of
// them while reporting success.
TEST_F(SeriesEditing, ASeriesEditWritesEveryPickedOccurrenceAfterTheHostRemovedAnEarlierItem) {
  const auto lunch = addItem(day(2002, 3, 1), QStringLiteral("Room1"), timeOf(12, 0), 30, QStringLiteral("Lunch"));
  const auto series = weeklySeries(3);
  CAppointmentDetailCol keys;
  for (const auto& item : series) keys.Add(item->Index(), item->GroupId(), item->ClusterId(), item->UniqueKey());
  const AppointmentDialogOutcome outcome = edit(series[0], keys, true, [&](frmApptProperties& dialog) {
    ASSERT_TRUE(items().Remove(ItemKey(lunch), QString(), false));
    child<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Board review"));
    dialog.action("save")->trigger();
  });
  ASSERT_TRUE(outcome.result.isAccepted());
  for (const auto& item : series) EXPECT_EQ(item->Subject(), "Board review") << item->Index();
}

// A series edit used to check every occurrence at the place of the one the fields show, so the
// host validated the wrong dates and each occurrence overlapped that one.
TEST_F(SeriesEditing, ASeriesEditChecksEachOccurrenceWhereItStands) {
  control->setConflictWarn(true);
  const auto series = weeklySeries(3);
  // A real overlap with the third occurrence only.
  addItem(day(2002, 3, 18), QStringLiteral("Room1"), timeOf(9, 30), 30, QStringLiteral("Dentist"));
  CAppointmentDetailCol keys;
  for (const auto& item : series) keys.Add(item->Index(), item->GroupId(), item->ClusterId(), item->UniqueKey());
  QList<QDate> validated;
  bool stayedOpen = false;
  const AppointmentDialogOutcome outcome = edit(series[0], keys, true, [&](frmApptProperties& dialog) {
    QObject::connect(dialog.editor(), &ScheduleProperties::ValidateAppointment,
                     [&](double date, qint32, double start, qint32 length, const QString&, const QString&, qint32, bool,
                         const QString&, const QString&, const QString&, qint32, bool&) {
                       validated.append(mv::OleDate::toDate(date));
                       EXPECT_EQ(start, timeOf(9, 0));
                       EXPECT_EQ(length, 60);
                     });
    child<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Board review"));
    prompt_.answer(mv::prNo);
    dialog.action("save")->trigger();
    stayedOpen = dialog.isVisible();
    EXPECT_EQ(prompt_.messageCount(), 1);
    EXPECT_EQ(prompt_.lastMessage().title, ResText(300));
    for (const auto& item : series) EXPECT_EQ(item->Subject(), "Review");
    prompt_.answer(mv::prYes);
    dialog.action("save")->trigger();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_TRUE(outcome.result.isAccepted());
  EXPECT_EQ(prompt_.messageCount(), 2);
  EXPECT_EQ(validated, (QList<QDate>{QDate(2002, 3, 4), QDate(2002, 3, 11), QDate(2002, 3, 18), QDate(2002, 3, 4),
                                     QDate(2002, 3, 11), QDate(2002, 3, 18)}));
  for (const auto& item : series) EXPECT_EQ(item->Subject(), "Board review");
}

// A pattern that fails used to be reported with the no-drop text, as if the place were at fault.
TEST_F(SeriesEditing, AnInvalidPatternKeepsTheDialogOpenWithText742AndTheOldSeriesAsItWas) {
  const auto series = weeklySeries(3);
  bool stayedOpen = false;
  const AppointmentDialogOutcome outcome = edit(series[0], keysOf(*series[0]), false, [&](frmApptProperties& dialog) {
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) { chooseWeekly(r, {Qt::Tuesday}, 3); });
      dialog.action("recur")->trigger();
    }
    // The host clears the weekdays of the chosen pattern.
    ASSERT_NE(dialog.editor()->Recurrence(), nullptr);
    for (int k = 0; k < 7; ++k) dialog.editor()->Recurrence()->RecurrenceWeek()->setDay(k, false);
    child<QLineEdit>(dialog, "txtSubject")->setText(QStringLiteral("Weekly sync"));
    dialog.action("save")->trigger();
    stayedOpen = dialog.isVisible();
    EXPECT_EQ(prompt_.lastMessage().text, QStringLiteral("This is not a valid recurrence pattern!"));
    EXPECT_EQ(prompt_.messageCount(), 1);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtSubject")->text(), "Weekly sync");
    EXPECT_EQ(items().Count(), 3);
    EXPECT_EQ(series[0]->Subject(), "Review");

    // The user mends the pattern (the dialog opens on it) and saves: the new series replaces the old.
    {
      WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
        EXPECT_TRUE(child<QRadioButton>(r, "optMasterInterval1")->isChecked());
        tickDay(r, Qt::Tuesday);
        QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
      });
      dialog.action("recur")->trigger();
    }
    dialog.action("save")->trigger();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_TRUE(outcome.result.isAccepted());
  // A Monday template off the Tuesday pattern stays beside its three Tuesdays.
  EXPECT_EQ(datesOfGroup(items(), series[0]->GroupId()),
            (QList<QDate>{QDate(2002, 3, 4), QDate(2002, 3, 5), QDate(2002, 3, 12), QDate(2002, 3, 19)}));
  EXPECT_EQ(items().Count(), 4);
  for (const auto& item : items()) EXPECT_EQ(item->Subject(), "Weekly sync");
}

TEST_F(SeriesEditing, RecurButtonsFollowAllowRecurrencesTheViewReadOnlyAndASeriesEdit) {
  const auto series = weeklySeries(2);
  struct Case {
    const char* what;
    bool allowRecurrences;
    qint32 viewMode;
    bool readOnly;
    bool useSeries;
    bool enabled;
  };
  const Case cases[] = {
      {"allowed", true, vmcNormalDayRoomTopTimeLeft, false, false, true},
      {"not allowed", false, vmcNormalDayRoomTopTimeLeft, false, false, false},
      {"a view without dates", true, vmcNormalRoomTopTimeLeft, false, false, false},
      {"read-only", true, vmcNormalDayRoomTopTimeLeft, true, false, false},
      {"the series of one picked occurrence", true, vmcNormalDayRoomTopTimeLeft, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmApptProperties dialog;
    dialog.setEventPass(context().eventPass.get());
    dialog.setGroupApptKeys(std::make_shared<CAppointmentDetailCol>(keysOf(*series[0])));
    dialog.setAllowRecurrences(c.allowRecurrences);
    dialog.setViewMode(c.viewMode);
    dialog.RefreshForm(1, true, c.readOnly, series[0], control->Categories(), control->Providers(), control->Rooms(),
                       c.useSeries, false);
    EXPECT_EQ(dialog.action("recur")->isEnabled(), c.enabled);
    auto* button = child<QPushButton>(*dialog.editor(), "cmdRecurrence");
    EXPECT_EQ(button->isVisibleTo(dialog.editor()) && button->isEnabled() && button->parentWidget()->isEnabled(),
              c.enabled);
  }
}

class RecurrenceCommand : public EditorFixture {
 protected:
  RecurrenceCommand() {
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(10, 0), 30, QStringLiteral("Review"));
    editor.setUseRecurrentSeries(false);
    editor.setTimeFormat(Hour24);
    editor.setViewMode(vmcNormalDayRoomTopTimeLeft);
    editor.setCategories(control->Categories());
    editor.setProviders(control->Providers());
    editor.setRooms(control->Rooms());
    editor.setSelectedItem(item);
    editor.setChanged(false);
  }
  std::shared_ptr<CScheduleEl> item;
  ScheduleProperties editor;
};

TEST_F(RecurrenceCommand, TheDialogGetsTheFieldsAsTheyStandAndAcceptingMarksTheEditorChanged) {
  editor.findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(14, 15));
  editor.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(15, 0));
  editor.findChild<QDateEdit*>("dtpStartDate")->setDate(QDate(2002, 3, 6));
  editor.setChanged(false);
  int clicks = 0;
  QObject::connect(&editor, &ScheduleProperties::RecurrenceClick, [&clicks](bool&) { ++clicks; });
  {
    WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
      EXPECT_EQ(child<QLabel>(r, "lblStartTimeHeader")->text(), QStringLiteral("Start: 14:15"));
      EXPECT_EQ(child<QLabel>(r, "lblDurationHeader")->text(), QStringLiteral("Length: 45 minute(s)"));
      EXPECT_EQ(r.editor()->Recurrence()->StartDate(), day(2002, 3, 6));
      QTest::mouseClick(child<QPushButton>(r, "cmdButton0"), Qt::LeftButton);
    });
    EXPECT_TRUE(editor.EditRecurrence());
  }
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(editor.Recurrence(), nullptr);
  EXPECT_EQ(editor.Recurrence()->StartDate(), day(2002, 3, 6));
  EXPECT_TRUE(editor.IsChanged());
  // Nothing reaches the item before a save.
  EXPECT_EQ(item->StartDate(), day(2002, 3, 4));
  EXPECT_EQ(items().Count(), 1);
}

TEST_F(RecurrenceCommand, CancellingTheDialogKeepsThePatternChosenBeforeAndTheEditorUnchanged) {
  {
    WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) { chooseWeekly(r, {Qt::Friday}, 2); });
    ASSERT_TRUE(editor.EditRecurrence());
  }
  CRecurrence* chosen = editor.Recurrence();
  const QString before = chosen->ExportXML();
  editor.setChanged(false);
  {
    WhenModal<frmRecurrence> recurrence([](frmRecurrence& r) {
      child<QRadioButton>(r, "optMasterInterval2")->click();
      QTest::mouseClick(child<QPushButton>(r, "cmdButton1"), Qt::LeftButton);
    });
    EXPECT_FALSE(editor.EditRecurrence());
  }
  EXPECT_EQ(editor.Recurrence(), chosen);
  EXPECT_EQ(editor.Recurrence()->ExportXML(), before);
  EXPECT_FALSE(editor.IsChanged());
}

TEST_F(RecurrenceCommand, CancelInRecurrenceClickOpensNoDialog) {
  QObject::connect(&editor, &ScheduleProperties::RecurrenceClick, [](bool& cancel) { cancel = true; });
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  EXPECT_FALSE(editor.EditRecurrence());
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(editor.Recurrence(), nullptr);
  EXPECT_FALSE(editor.IsChanged());
}

// Browsing on after choosing a pattern used to lay that pattern out from the next item saved.
TEST_F(RecurrenceCommand, AnotherItemDropsThePatternChosenForTheOneBefore) {
  auto other = addItem(day(2002, 3, 5), QStringLiteral("Room2"), timeOf(11, 0), 30, QStringLiteral("Other"));
  auto pattern = std::make_unique<CRecurrence>();
  pattern->setEndType(recEndByInterval);
  pattern->setEndIterations(3);
  editor.setRecurrence(std::move(pattern));
  editor.setSelectedItem(item);
  EXPECT_NE(editor.Recurrence(), nullptr);
  editor.setSelectedItem(other);
  EXPECT_EQ(editor.Recurrence(), nullptr);
  editor.findChild<QLineEdit*>("txtSubject")->setText(QStringLiteral("Other, edited"));
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(items().Count(), 2);
  EXPECT_EQ(items().GroupCount(other->GroupId()), 1);
}

}  // namespace
