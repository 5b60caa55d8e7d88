/*
 * Drives the recurrence dialog as a user would and checks what comes back to the caller. All tests
 * but one hand a lambda to the fixture's edit(), which opens the dialog modally. The lambda runs
 * while the dialog is up, finds widgets by object name, types and clicks, and ends by closing the
 * dialog so that edit() can return. Accepting with cmdButton0 gives a new pattern; cmdButton1, Esc
 * or closing the window gives null. Messages raised on the way are read from prompt_, and one test
 * passes its accepted pattern on to the items to see the series it makes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"
#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/tests/support/QtPrinters.h"

namespace {

using dialogtest::day;
using dialogtest::tickDay;
using dialogtest::timeOf;
using dialogtest::WhenModal;

// GoogleTest builds a new fixture for each test, so the item and the recorded messages start
// afresh. Within one test that opens the dialog several times they carry over.
class RecurrenceDialogTest : public dialogtest::DialogFixture {
 protected:
  RecurrenceDialogTest() {
    item = addItem(day(2024, 3, 11), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Planning"));
  }

  // findChild matches on both the type and the object name, so asking for the wrong W fails just
  // as a misspelt name does. The EXPECT prints the name that was wanted.
  template <class W>
  static W* child(const QWidget& dialog, const char* name) {
    auto* w = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Opens the dialog for the item's own date, time and length and returns the accepted pattern, or
  // null when it was cancelled. The driver has to exist before EditRecurrence is called, because
  // that call blocks until the dialog closes. A null current stands for an appointment without a
  // pattern, and the start date is then passed as 0.
  std::unique_ptr<CRecurrence> edit(const CRecurrence* current, std::function<void(frmRecurrence&)> action) {
    WhenModal<frmRecurrence> driver(std::move(action));
    return frmRecurrence::EditRecurrence(control.get(), Hour24, item, day(2024, 3, 11), timeOf(9, 0), 30, current,
                                         current ? current->StartDate() : 0, false);
  }

  std::shared_ptr<CScheduleEl> item;
};

TEST_F(RecurrenceDialogTest, AnInvalidPatternKeepsTheDialogOpenWithText742) {
  bool stayedOpen = false;
  auto pattern = edit(nullptr, [&](frmRecurrence& dialog) {
    child<QRadioButton>(dialog, "optMasterInterval1")->click();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
    // Taken here because the dialog is closed by the second click below; after edit() returns
    // there is no open dialog left to ask.
    stayedOpen = dialog.isVisible() && !dialog.Result().isAccepted();
    EXPECT_EQ(prompt_.lastMessage().text, QStringLiteral("This is not a valid recurrence pattern!"));
    EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Error!"));
    EXPECT_EQ(prompt_.lastMessage().icon(), mv::piExclamation);
    // With a day it is valid and OK closes the dialog.
    tickDay(dialog, Qt::Tuesday);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
  });
  EXPECT_TRUE(stayedOpen);
  // Still one message: the second OK, with Tuesday ticked, raised none.
  EXPECT_EQ(prompt_.messageCount(), 1);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->RecurrenceInterval(), ricWeekly);
  EXPECT_TRUE(pattern->RecurrenceWeek()->IsValid());
}

// Patterns that repeat nothing were accepted: the appointment was marked as repeating and stood
// alone. Each is refused with the field that says so, which gets the focus; the dialog stays open.
TEST_F(RecurrenceDialogTest, APatternThatRepeatsNothingIsRefusedNamingItsField) {
  // Selecting all first makes the keys replace the old content; otherwise "45" would be added to
  // the number already in the box. Real key events matter, since a key in a box also switches on
  // the option the box belongs to. That is why the "End after" cases below click no option.
  const auto type = [](frmRecurrence& dialog, const char* box, const QString& text) {
    auto* target = child<QLineEdit>(dialog, box);
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, text);
  };
  // Chooses "End by" explicitly before setting the date, so the date counts as the end of the
  // pattern.
  const auto endBy = [](frmRecurrence& dialog, QDate date) {
    child<QRadioButton>(dialog, "optRangeEnd2")->click();
    child<QDateEdit>(dialog, "dtpRangeEnd")->setDate(date);
  };
  // One refused input: how it is entered, the text that must follow the general message, and the
  // object name of the widget that must then hold the focus.
  struct Case {
    const char* input;
    std::function<void(frmRecurrence&)> enter;
    const char* field;  // named in the message, after text 742
    const char* focus;
  };
  // The appointment is on Monday 11 March 2024, where the pattern starts.
  const Case cases[] = {
      {"End after 0", [&](frmRecurrence& d) { type(d, "txtRangeOccurences", "0"); }, "End after 0 occurences",
       "txtRangeOccurences"},
      {"End after -3", [&](frmRecurrence& d) { type(d, "txtRangeOccurences", "-3"); }, "End after -3 occurences",
       "txtRangeOccurences"},
      {"End after 1, the appointment itself", [&](frmRecurrence& d) { type(d, "txtRangeOccurences", "1"); },
       "End after 1 occurences", "txtRangeOccurences"},
      {"monthly, day 45",
       [&](frmRecurrence& d) {
         child<QRadioButton>(d, "optMasterInterval2")->click();
         type(d, "txtMonthDayIndex", "45");
       },
       "Day 45 of every 1 month(s)", "txtMonthDayIndex"},
      {"an end picked before the start", [&](frmRecurrence& d) { endBy(d, QDate(2024, 3, 1)); }, "End by 1 Mar 2024",
       "dtpRangeEnd"},
      {"every 999 days, ending before the second",
       [&](frmRecurrence& d) {
         // The second occurrence would fall 999 days after 11 March 2024, on 5 December 2026, long
         // after the end on 31 December 2024. The interval is valid by itself, so the message
         // names the end date.
         type(d, "txtDayInterval", "999");
         endBy(d, QDate(2024, 12, 31));
       },
       "End by 31 Dec 2024", "dtpRangeEnd"},
      {"the 31st of every 12 months from a February",
       [&](frmRecurrence& d) {
         // Twelve months on from February is February again, and no February has a 30th, so the
         // pattern never meets a day. The interval must stay a multiple of 12 for this case to
         // hold.
         child<QDateEdit>(d, "dtpRangeStart")->setDate(QDate(2025, 2, 1));
         child<QRadioButton>(d, "optMasterInterval2")->click();
         type(d, "txtMonthDayIndex", "30");
         type(d, "txtMonthInterval0", "12");
       },
       "Day 30 of every 12 month(s)", "txtMonthDayIndex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The cases share one fixture and the count keeps growing, so each case compares with the
    // count before it and expects exactly one more.
    const int before = prompt_.messageCount();
    auto pattern = edit(nullptr, [&](frmRecurrence& dialog) {
      c.enter(dialog);
      QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_FALSE(dialog.Result().isAccepted());
      EXPECT_EQ(prompt_.messageCount(), before + 1);
      EXPECT_EQ(prompt_.lastMessage().text,
                QStringLiteral("This is not a valid recurrence pattern!\r\n\r\n") + QLatin1String(c.field));
      EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Error!"));
      // Asks the dialog for its own focus widget, which does not depend on the dialog being the
      // active window. The lookup is by QWidget because the field may be a line edit or a date
      // edit.
      EXPECT_EQ(dialog.focusWidget(), child<QWidget>(dialog, c.focus));
      // The refused dialog is still open, so it is cancelled here to let the modal call end. That
      // is also why the pattern is null below.
      QTest::mouseClick(child<QPushButton>(dialog, "cmdButton1"), Qt::LeftButton);
    });
    EXPECT_EQ(pattern, nullptr);
  }
}

// Calls EditRecurrence directly, since edit() passes the item's own values. Here the date, time
// and length differ from the item's (2 April, 14:15 and 45 minutes against 11 March, 9:00 and 30),
// so the labels and the start date can only come from the arguments.
TEST_F(RecurrenceDialogTest, TheDialogShowsTheEditorsTimesAndStartsThePatternOnItsDate) {
  std::unique_ptr<CRecurrence> pattern;
  {
    WhenModal<frmRecurrence> driver([&](frmRecurrence& dialog) {
      EXPECT_EQ(child<QLabel>(dialog, "lblStartTimeHeader")->text(), QStringLiteral("Start: 14:15"));
      EXPECT_EQ(child<QLabel>(dialog, "lblDurationHeader")->text(), QStringLiteral("Length: 45 minute(s)"));
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recurrent Pattern"));
      QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
    });
    // The start date of the pattern is passed as 0, and the accepted pattern then starts on the
    // date of the editor, 2 April.
    pattern = frmRecurrence::EditRecurrence(control.get(), Hour24, item, day(2024, 4, 2), timeOf(14, 15), 45, nullptr,
                                            0, false);
  }
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->StartDate(), day(2024, 4, 2));
  // The appointment itself is not touched.
  EXPECT_EQ(item->StartDate(), day(2024, 3, 11));
  EXPECT_EQ(item->Length(), 30);
}

// Cancelling used to keep the edits made in the dialog in the appointment's pattern.
TEST_F(RecurrenceDialogTest, CancellingLeavesTheCurrentPatternAsItWas) {
  CRecurrence current;
  current.setRecurrenceInterval(ricDaily);
  current.RecurrenceDay()->setDayInterval(2);
  // The exported XML serves as a snapshot, so a change to any exported part of the pattern shows
  // up, not just to the kind changed below.
  const QString before = current.ExportXML();
  for (const char* how : {"cancel", "esc", "close"}) {
    SCOPED_TRACE(how);
    auto pattern = edit(&current, [&](frmRecurrence& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtDayInterval")->text(), QStringLiteral("2"));
      // Makes an edit worth discarding: if the dialog wrote to the caller's pattern, its kind
      // would turn from daily to monthly and the XML would differ.
      child<QRadioButton>(dialog, "optMasterInterval2")->click();
      if (QByteArray(how) == "cancel") {
        QTest::mouseClick(child<QPushButton>(dialog, "cmdButton1"), Qt::LeftButton);
      } else if (QByteArray(how) == "esc") {
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else {
        dialog.close();
      }
    });
    EXPECT_EQ(pattern, nullptr);
    EXPECT_EQ(current.ExportXML(), before);
  }
}

TEST_F(RecurrenceDialogTest, AcceptingGivesANewPatternAndLeavesTheCurrentOneAlone) {
  // The kind is left at its default, which is daily as the last check shows. Only the day interval
  // is set, to tell a copied pattern from a blank one.
  CRecurrence current;
  current.RecurrenceDay()->setDayInterval(2);
  auto pattern = edit(&current, [&](frmRecurrence& dialog) {
    child<QRadioButton>(dialog, "optMasterInterval2")->click();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
  });
  ASSERT_NE(pattern, nullptr);
  EXPECT_NE(pattern.get(), &current);
  EXPECT_EQ(pattern->RecurrenceInterval(), ricMonthly);
  // The daily setting survives although the accepted kind is monthly: the new pattern starts from
  // the values of the current one, and switching the kind does not reset the other kinds.
  EXPECT_EQ(pattern->RecurrenceDay()->DayInterval(), 2);
  EXPECT_EQ(current.RecurrenceInterval(), ricDaily);
}

TEST_F(RecurrenceDialogTest, AWeeklyMondayAndWednesdayPatternLaysOutItsSeriesOnThoseDays) {
  auto pattern = edit(nullptr, [&](frmRecurrence& dialog) {
    child<QRadioButton>(dialog, "optMasterInterval1")->click();
    tickDay(dialog, Qt::Monday);
    tickDay(dialog, Qt::Wednesday);
    QLineEdit* occurrences = child<QLineEdit>(dialog, "txtRangeOccurences");
    occurrences->setFocus();
    occurrences->selectAll();
    QTest::keyClicks(occurrences, QStringLiteral("4"));
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
  });
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->EndType(), recEndByInterval);
  EXPECT_EQ(pattern->EndIterations(), 4);
  // Puts the control's last date well past the series, whose fourth occurrence is on 20 March
  // 2024.
  control->setMaxDate(day(2024, 12, 31));
  ASSERT_TRUE(items().AddRecurrence(item, pattern.get()));
  // The item, on a Monday, is the first of the four.
  ASSERT_EQ(items().Count(), 4);
  QList<QDate> dates;
  // Sharing the item's group id is what ties the occurrences together as one series.
  for (const auto& occurrence : items()) {
    EXPECT_EQ(occurrence->GroupId(), item->GroupId());
    dates.append(mv::OleDate::toDate(occurrence->StartDate()));
  }
  // The order in which the items are iterated is not part of this test, so the dates are sorted
  // first. From Monday 11 March, Mondays and Wednesdays give the 11th, 13th, 18th and 20th.
  std::sort(dates.begin(), dates.end());
  EXPECT_EQ(dates, (QList<QDate>{QDate(2024, 3, 11), QDate(2024, 3, 13), QDate(2024, 3, 18), QDate(2024, 3, 20)}));
}

// The first field is the kind of pattern: the arrow keys pressed at once choose another kind.
TEST_F(RecurrenceDialogTest, KeysPressedAtOnceReachTheKindOfPattern) {
  auto pattern = edit(nullptr, [&](frmRecurrence& dialog) {
    // QApplication::focusWidget() is null until one of the application's windows is active, so the
    // wait has to come first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, child<QRadioButton>(dialog, "optMasterInterval0"));
    // Sent to the widget that has the focus, not to a button looked up by name, so the test fails
    // if the dialog opens with the focus elsewhere.
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optMasterInterval1")->isChecked());
    tickDay(dialog, Qt::Tuesday);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton0"), Qt::LeftButton);
  });
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->RecurrenceInterval(), ricWeekly);
}

// "minute(s)" and "occurences" used to touch the right edge of the tab page.
TEST_F(RecurrenceDialogTest, NoTextIsCutOrTouchesAnEdgeInAnyKindOfPattern) {
  struct Page {
    const char* option;
    const char* picture;
  };
  const Page pages[] = {{"optMasterInterval0", "recurrence-daily"},
                        {"optMasterInterval1", "recurrence-weekly"},
                        {"optMasterInterval2", "recurrence-monthly"}};
  // The pattern is of no interest here, so the result is dropped and the dialog cancelled. One
  // dialog shows all three kinds in turn, which also covers the layout after a switch.
  edit(nullptr, [&](frmRecurrence& dialog) {
    for (const Page& page : pages) {
      SCOPED_TRACE(page.option);
      child<QRadioButton>(dialog, page.option)->click();
      EXPECT_EQ(dialogtest::clippedTexts(dialog), QStringList());
      dialogtest::writePictures(dialog, QString::fromLatin1(page.picture));
    }
    QTest::mouseClick(child<QPushButton>(dialog, "cmdButton1"), Qt::LeftButton);
  });
}

}  // namespace
