/*
 * Tests the recurrence editor widget by itself, outside the dialog. The fixture shows one editor,
 * and the tests work it from both sides: they type, click and pick in the fields and read the
 * pattern, or change the pattern and read the fields. Further tests cover the limits on the
 * allowed kinds, the header filled from a schedule item and the round trip through a property bag.
 * The last two call static helpers for weekday names and number parsing and need no widget.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"
#include "mvschedule/editors/recurrence/NumberBox.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "platform/MvError.h"
#include "platform/PropertyBag.h"

namespace {

using dialogtest::day;
using dialogtest::timeOf;

class RecurrenceEditorTest : public dialogtest::DialogFixture {
 protected:
  // The window must be shown and active because tests depend on focus moving between boxes and on
  // isVisible(), which is false for children of a window not shown. EXPECT is used since the
  // ASSERT macros return from the function and cannot be used in a constructor.
  RecurrenceEditorTest() {
    editor = std::make_unique<DozevoviDecurrence>();
    editor->show();
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  }

  template <class W>
  W* child(const QString& name) const {
    auto* w = editor->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QRadioButton* option(const QString& name) const { return child<QRadioButton>(name); }
  QLineEdit* box(const QString& name) const { return child<QLineEdit>(name); }
  // Gives the editor's live pattern, not a copy, so a test can read what the fields wrote and also
  // change the pattern as a host would.
  CRecurrence& pattern() const { return *editor->Recurrence(); }

  // Types into a box as a user does: focus, select all, the keys.
  static void type(QLineEdit* target, const QString& text) {
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, text);
  }

  std::unique_ptr<DozevoviDecurrence> editor;
};

// The end picker already holds a date one year after the start, 13 March 2025, although "no end"
// is chosen. The header has no item to take a time from and says so.
TEST_F(RecurrenceEditorTest, ANewPatternShowsDailyEveryDayFromTodayWithoutEnd) {
  EXPECT_TRUE(option("optMasterInterval0")->isChecked());
  EXPECT_TRUE(child<QWidget>("fraDay")->isVisible());
  EXPECT_FALSE(child<QWidget>("fraWeek")->isVisible());
  EXPECT_TRUE(option("optDay0")->isChecked());
  EXPECT_EQ(box("txtDayInterval")->text(), QStringLiteral("1"));
  EXPECT_TRUE(option("optRangeEnd0")->isChecked());
  EXPECT_EQ(box("txtRangeOccurences")->text(), QStringLiteral("1"));
  EXPECT_EQ(child<QDateEdit>("dtpRangeStart")->date(), QDate(2024, 3, 13));
  EXPECT_EQ(child<QDateEdit>("dtpRangeEnd")->date(), QDate(2025, 3, 13));
  EXPECT_EQ(child<QComboBox>("cboMonthDayOrdinal")->currentText(), QStringLiteral("First"));
  EXPECT_EQ(child<QComboBox>("cboMonthDayPosition")->currentData().toInt(), rmodMonday);
  EXPECT_EQ(child<QLabel>("lblStartTimeHeader")->text(), QStringLiteral("Start: <Unknown>"));
}

// Pairs a box with the pattern value it writes. The readers are lambdas without captures, so they
// convert to plain function pointers.
struct BoxCase {
  const char* box;
  qint32 (*read)(const CRecurrence&);
  qint32 zeroReadsAs;  // what typing 0 leaves in the pattern
};

// The two month interval boxes read the same value of the pattern. An interval of 0 is corrected
// to 1, while an occurrence count of 0 is kept as typed; the dialog refuses that count when OK is
// pressed.
const BoxCase kBoxes[] = {
    {"txtDayInterval", [](const CRecurrence& p) { return p.RecurrenceDay()->DayInterval(); }, 1},
    {"txtWeekInterval", [](const CRecurrence& p) { return p.RecurrenceWeek()->WeekInterval(); }, 1},
    {"txtMonthDayIndex", [](const CRecurrence& p) { return p.RecurrenceMonth()->DayInterval(); }, 1},
    {"txtMonthInterval0", [](const CRecurrence& p) { return p.RecurrenceMonth()->MonthInterval(); }, 1},
    {"txtMonthInterval1", [](const CRecurrence& p) { return p.RecurrenceMonth()->MonthInterval(); }, 1},
    {"txtRangeOccurences", [](const CRecurrence& p) { return p.EndIterations(); }, 0},
};

// Typing 7 first makes the correction visible: boxes such as txtDayInterval start at 1, so a 1
// after typing 0 would otherwise look the same as nothing having happened. Both the pattern and
// the text are checked with the focus still in the box.
TEST_F(RecurrenceEditorTest, NumberBoxesWriteEveryNumberAndCorrectZeroAtOnce) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.box);
    QLineEdit* target = box(c.box);
    type(target, QStringLiteral("7"));
    EXPECT_EQ(c.read(pattern()), 7);
    EXPECT_EQ(target->text(), QStringLiteral("7"));
    type(target, QStringLiteral("0"));
    EXPECT_EQ(c.read(pattern()), c.zeroReadsAs);
    EXPECT_EQ(target->text(), QString::number(c.zeroReadsAs));
  }
}

// Text that is no number leaves the last good value, 5, in the pattern while the user is still
// typing. Leaving the box then settles both the text and the pattern at 1, not back at 5. This
// goes for the occurrence count too, although a typed 0 stays 0 there.
TEST_F(RecurrenceEditorTest, LettersChangeNothingUntilTheBoxIsLeftThenItReadsOne) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.box);
    QLineEdit* target = box(c.box);
    type(target, QStringLiteral("5"));
    type(target, QStringLiteral("abc"));
    EXPECT_EQ(c.read(pattern()), 5);
    EXPECT_EQ(target->text(), QStringLiteral("abc"));
    // Moving the focus to any other field would do; it is the loss of focus that triggers the
    // correction.
    child<QDateEdit>("dtpRangeStart")->setFocus();
    EXPECT_EQ(c.read(pattern()), 1);
    EXPECT_EQ(target->text(), QStringLiteral("1"));
  }
}

TEST_F(RecurrenceEditorTest, AKeyInABoxSwitchesOnItsOption) {
  // Starts from the other option, so that the switch back to optDay0 must come from the key typed
  // below.
  option("optDay1")->click();
  EXPECT_EQ(pattern().RecurrenceDay()->RecurrenceMode(), rdcDayWeekdays);
  type(box("txtDayInterval"), QStringLiteral("3"));
  EXPECT_TRUE(option("optDay0")->isChecked());
  EXPECT_EQ(pattern().RecurrenceDay()->RecurrenceMode(), rdcDayInterval);
  EXPECT_EQ(pattern().RecurrenceDay()->DayInterval(), 3);

  // The second box of the pair belongs to the ordinal form of the monthly pattern, so typing there
  // selects optMonth1.
  type(box("txtMonthInterval1"), QStringLiteral("2"));
  EXPECT_TRUE(option("optMonth1")->isChecked());
  EXPECT_EQ(pattern().RecurrenceMonth()->RecurrenceMode(), rmcMonthOrdinal);
  // The month-interval pair shows one value.
  EXPECT_EQ(box("txtMonthInterval0")->text(), QStringLiteral("2"));
  EXPECT_EQ(pattern().RecurrenceMonth()->MonthInterval(), 2);

  type(box("txtRangeOccurences"), QStringLiteral("4"));
  EXPECT_TRUE(option("optRangeEnd1")->isChecked());
  EXPECT_EQ(pattern().EndType(), recEndByInterval);
  EXPECT_EQ(pattern().EndIterations(), 4);

  QDateEdit* end = child<QDateEdit>("dtpRangeEnd");
  end->setFocus();
  // The Up key steps the date in the picker as a user would, and that alone has to choose "End
  // by".
  QTest::keyClick(end, Qt::Key_Up);
  EXPECT_TRUE(option("optRangeEnd2")->isChecked());
  EXPECT_EQ(pattern().EndType(), recEndByDate);
}

TEST_F(RecurrenceEditorTest, ThePatternKindsShowTheirFrames) {
  option("optMasterInterval1")->click();
  EXPECT_EQ(pattern().RecurrenceInterval(), ricWeekly);
  EXPECT_TRUE(child<QWidget>("fraWeek")->isVisible());
  EXPECT_FALSE(child<QWidget>("fraDay")->isVisible());
  // Box i drives the i-th day flag and names the i-th day of the system's week.
  const Qt::DayOfWeek first = QLocale::system().firstDayOfWeek();
  EXPECT_EQ(child<QCheckBox>("chkWeekday0")->text(), QLocale::system().dayName(first));
  // The flags go by box number and not by the name beside the box. Box 1 sets UseMon and box 3
  // UseWed whatever the system's first day is; where weeks start on Monday, box 1 is labelled
  // Tuesday and still sets UseMon.
  child<QCheckBox>("chkWeekday1")->click();
  child<QCheckBox>("chkWeekday3")->click();
  EXPECT_TRUE(pattern().RecurrenceWeek()->UseMon());
  EXPECT_TRUE(pattern().RecurrenceWeek()->UseWed());
  EXPECT_FALSE(pattern().RecurrenceWeek()->UseSun());

  option("optMasterInterval2")->click();
  EXPECT_TRUE(child<QWidget>("fraMonth")->isVisible());
  QComboBox* position = child<QComboBox>("cboMonthDayPosition");
  // Looked up by its data, since the position in the list and the day name in the system's
  // language are not fixed.
  const int friday = position->findData(rmodFriday);
  EXPECT_EQ(position->itemText(friday), QLocale::system().dayName(Qt::Friday));
  position->setCurrentIndex(friday);
  // Qt emits activated only when the user chooses an entry, not for setCurrentIndex, so the test
  // emits it to stand in for the user's choice.
  emit position->activated(friday);
  EXPECT_EQ(pattern().RecurrenceMonth()->DayPosition(), rmodFriday);
  // The tooltip follows the chosen entry, and choosing a day also switches on the ordinal option,
  // as typing in its box does.
  EXPECT_EQ(position->toolTip(), position->itemText(friday));
  EXPECT_TRUE(option("optMonth1")->isChecked());
  EXPECT_EQ(pattern().RecurrenceMonth()->RecurrenceMode(), rmcMonthOrdinal);
}

// Nothing is clicked or refreshed here: each setter on the pattern has to reach the fields by
// itself, including the frame shown and both boxes of the month interval pair.
TEST_F(RecurrenceEditorTest, TheFieldsFollowChangesTheHostMakesToThePattern) {
  pattern().setRecurrenceInterval(ricMonthly);
  pattern().RecurrenceMonth()->setDayOrdinal(rmoLast);
  pattern().RecurrenceMonth()->setMonthInterval(3);
  pattern().setEndType(recEndByDate);
  EXPECT_TRUE(option("optMasterInterval2")->isChecked());
  EXPECT_TRUE(child<QWidget>("fraMonth")->isVisible());
  EXPECT_EQ(child<QComboBox>("cboMonthDayOrdinal")->currentText(), QStringLiteral("Last"));
  EXPECT_EQ(box("txtMonthInterval0")->text(), QStringLiteral("3"));
  EXPECT_EQ(box("txtMonthInterval1")->text(), QStringLiteral("3"));
  EXPECT_TRUE(option("optRangeEnd2")->isChecked());
  // Another end than a count leaves the count at 1, in the box and in the pattern.
  EXPECT_EQ(box("txtRangeOccurences")->text(), QStringLiteral("1"));
  EXPECT_EQ(pattern().EndIterations(), 1);
}

// The pattern moves an end its start passes a year on; the picker keeps the end the user sees, so
// a start stepped past it and back leaves it where it was.
TEST_F(RecurrenceEditorTest, AStartPickedAfterTheEndLeavesTheEndPickerAsItWas) {
  ASSERT_EQ(child<QDateEdit>("dtpRangeEnd")->date(), QDate(2025, 3, 13));
  // The new start lies after the old end of 13 March 2025, so the pattern's end becomes 1 June
  // 2026, a year after the start.
  child<QDateEdit>("dtpRangeStart")->setDate(QDate(2025, 6, 1));
  EXPECT_EQ(mv::OleDate::toDate(pattern().StartDate()), QDate(2025, 6, 1));
  EXPECT_EQ(mv::OleDate::toDate(pattern().EndDate()), QDate(2026, 6, 1));
  EXPECT_EQ(child<QDateEdit>("dtpRangeEnd")->date(), QDate(2025, 3, 13));
  // An end picked before the start stays in the picker for the user to go on editing; the pattern
  // keeps its end, which is never before its start.
  child<QDateEdit>("dtpRangeEnd")->setDate(QDate(2025, 1, 1));
  EXPECT_EQ(child<QDateEdit>("dtpRangeEnd")->date(), QDate(2025, 1, 1));
  EXPECT_EQ(mv::OleDate::toDate(pattern().EndDate()), QDate(2026, 6, 1));
  // Once the start is moved before it, it is the pattern's end.
  child<QDateEdit>("dtpRangeStart")->setDate(QDate(2024, 12, 1));
  EXPECT_EQ(mv::OleDate::toDate(pattern().EndDate()), QDate(2025, 1, 1));
}

TEST_F(RecurrenceEditorTest, TheHeaderShowsTheItemsTimesInTheTimeFormat) {
  editor->setTimeFormat(Hour24);
  // 23:30 plus 90 minutes runs past midnight, so the end label shows 01:00, the time of day only.
  auto item = addItem(day(2024, 3, 13), QStringLiteral("Room1"), timeOf(23, 30), 90);
  editor->setScheduleItem(item);
  EXPECT_EQ(child<QLabel>("lblStartTimeHeader")->text(), QStringLiteral("Start: 23:30"));
  EXPECT_EQ(child<QLabel>("lblEndTimeHeader")->text(), QStringLiteral("End: 01:00"));
  EXPECT_EQ(child<QLabel>("lblDurationHeader")->text(), QStringLiteral("Length: 90 minute(s)"));
  EXPECT_EQ(child<QLabel>("tdlTopCaption")->text(), QStringLiteral("Appointment"));
  // The caption comes from the control's word for one appointment. The item is set again below
  // before the header is read, for the new word as well as the 12-hour format.
  control->setAppointmentsSingular(QStringLiteral("Booking"));
  editor->setTimeFormat(Hour12);
  editor->setScheduleItem(item);
  EXPECT_EQ(child<QLabel>("lblStartTimeHeader")->text(), QStringLiteral("Start: 11:30 PM"));
  EXPECT_EQ(child<QLabel>("tdlTopCaption")->text(), QStringLiteral("Booking"));
}

TEST_F(RecurrenceEditorTest, SwitchingOffTheLastAllowedKindRaisesAndChangesNothing) {
  // With weekly and monthly off, daily is the only kind left, and switching it off would leave
  // none.
  editor->setAllowWeekly(false);
  editor->setAllowMonthly(false);
  // Created after the two permitted changes, so its count covers the refused one alone.
  QSignalSpy changed(editor.get(), &DozevoviDecurrence::propertyChanged);
  // Stays 0 if nothing is thrown, so the comparison after the catch also fails when the exception
  // is missing.
  qint32 number = 0;
  QString text;
  try {
    editor->setAllowDaily(false);
  } catch (const mv::MvError& e) {
    number = e.Number();
    text = e.Description();
  }
  EXPECT_EQ(number, static_cast<qint32>(0x80040000u));
  EXPECT_EQ(text, QStringLiteral("This property setting would create an invalid state!"));
  EXPECT_TRUE(editor->AllowDaily());
  EXPECT_TRUE(option("optMasterInterval0")->isVisible());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(RecurrenceEditorTest, SwitchingOffTheChosenKindChoosesTheNextOneInItsPlace) {
  // Read before daily is hidden, as it is the place the weekly option has to move up to.
  const int firstPlace = option("optMasterInterval0")->y();
  editor->setAllowDaily(false);
  EXPECT_FALSE(option("optMasterInterval0")->isVisible());
  EXPECT_TRUE(option("optMasterInterval1")->isChecked());
  EXPECT_EQ(pattern().RecurrenceInterval(), ricWeekly);
  // Layouts are normally recomputed later, from the event loop. Activating the outer layout and
  // then the frame's own makes the new positions readable at once.
  editor->layout()->activate();
  child<QWidget>("fraMiddle")->layout()->activate();
  EXPECT_EQ(option("optMasterInterval1")->y(), firstPlace);
  EXPECT_GT(option("optMasterInterval2")->y(), firstPlace);
}

TEST_F(RecurrenceEditorTest, TheBagKeepsTheAllowedKindsAndTheTimeFormat) {
  editor->setAllowDaily(false);
  editor->setTimeFormat(Hour24);
  mv::PropertyBag bag;
  editor->WriteProperties(bag);
  EXPECT_EQ(bag.names().size(), 2);

  DozevoviDecurrence restored;
  // Shown before reading the bag, because isVisible() on a child of an unshown window is false
  // even for an option that is not hidden.
  restored.show();
  restored.ReadProperties(bag);
  EXPECT_FALSE(restored.AllowDaily());
  EXPECT_TRUE(restored.AllowWeekly());
  EXPECT_EQ(restored.TimeFormat(), Hour24);
  // The fixture's child() searches its own editor, so the widgets of this second one are looked up
  // directly.
  auto* daily = restored.findChild<QRadioButton*>(QStringLiteral("optMasterInterval0"));
  auto* weekly = restored.findChild<QRadioButton*>(QStringLiteral("optMasterInterval1"));
  auto* monthly = restored.findChild<QRadioButton*>(QStringLiteral("optMasterInterval2"));
  EXPECT_FALSE(daily->isVisible());
  // The restored editor also leaves the kind that is no longer allowed: with daily off, weekly is
  // chosen, as after a direct call of setAllowDaily(false).
  EXPECT_TRUE(weekly->isChecked());
  EXPECT_LT(weekly->y(), monthly->y());
  mv::PropertyBag again;
  restored.WriteProperties(again);
  EXPECT_EQ(again.names(), bag.names());

  // Undoes what was read from the bag: daily is allowed again and the pattern is back to daily.
  restored.InitProperties();
  EXPECT_TRUE(restored.AllowDaily());
  EXPECT_EQ(restored.Recurrence()->RecurrenceInterval(), ricDaily);
}

// The boxes used to read Sunday to Saturday while a series lays the flags out from the system's
// first day of the week: where weeks start on Monday, ticking "Monday" gave Tuesdays.
TEST(RecurrenceWeekdayBoxes, NameTheDaysTheSeriesLaysOut) {
  using Box = DozevoviDecurrence;
  // Qt numbers the days from Monday as 1 to Sunday as 7, so counting on from the first day has to
  // wrap after 7. With weeks starting on Sunday, box 1 would be day 8, which is Monday; starting
  // on Monday, box 6 is day 7, Sunday, without a wrap.
  EXPECT_EQ(Box::weekdayOfBox(0, Qt::Sunday), Qt::Sunday);
  EXPECT_EQ(Box::weekdayOfBox(1, Qt::Sunday), Qt::Monday);
  EXPECT_EQ(Box::weekdayOfBox(6, Qt::Sunday), Qt::Saturday);
  EXPECT_EQ(Box::weekdayOfBox(0, Qt::Monday), Qt::Monday);
  EXPECT_EQ(Box::weekdayOfBox(6, Qt::Monday), Qt::Sunday);
  EXPECT_EQ(Box::weekdayOfBox(1, Qt::Saturday), Qt::Sunday);
}

// Spaces around a number are ignored and a sign is accepted, which is how a count of -3 can get as
// far as the dialog's check. 2.5 gives 2, so this half is not rounded up. Empty text, text with a
// letter in it and a number beyond the 32-bit range, whose largest value is 2147483647, give no
// value at all, which differs from giving 0.
TEST(RecurrenceNumberBox, ReadsWholeNumbersAndRoundsFractions) {
  EXPECT_EQ(NumberBox::toNumber(QStringLiteral("12")), 12);
  EXPECT_EQ(NumberBox::toNumber(QStringLiteral(" 3 ")), 3);
  EXPECT_EQ(NumberBox::toNumber(QStringLiteral("2.5")), 2);
  EXPECT_EQ(NumberBox::toNumber(QStringLiteral("-4")), -4);
  EXPECT_FALSE(NumberBox::toNumber(QString()).has_value());
  EXPECT_FALSE(NumberBox::toNumber(QStringLiteral("x1")).has_value());
  EXPECT_FALSE(NumberBox::toNumber(QStringLiteral("99999999999")).has_value());
}

}  // namespace
