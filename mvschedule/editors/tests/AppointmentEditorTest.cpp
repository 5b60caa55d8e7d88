/*
 * Drives the appointment editor, ScheduleProperties, through its named child widgets and checks
 * what reaches the schedule item, the host and the message prompt. A fixture puts one half-hour
 * item on a schedule, binds an editor to it and records each validation request; a second fixture
 * adds two more items to form a series. Most tests change a field, call Save and then compare the
 * item with what was typed. Save has nothing to do while the edit flag is clear, so the flag's
 * state before the call matters as much as the field values. Refused saves are checked twice over:
 * for the message or signal they give, and for an item left as it was.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

// What a ValidateAppointment handler was given.
struct Validated {
  // Some values are markers. The date arrives as -3 and the room as 0 in views where Save does not
  // write them, and an all-day item arrives with start -1 and length 0. Otherwise the room is a
  // number counted from 1 and the length is in minutes.
  double date;
  qint32 room;
  double start;
  qint32 length;
  QString subject, category, provider;
  qint32 priority;
};

// Google Test builds this anew for each test, so a test starts with one item, "Review" in Room1 on
// 4 March 2002 from 10:00 to 10:30, a clear edit flag and an empty validation record. Tests with
// other needs make their own ScheduleProperties and pass it to bind.
class AppointmentEditor : public EditorFixture {
 protected:
  AppointmentEditor() {
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    item = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(10, 0), 30, QStringLiteral("Review"));
    bind(editor, item, 2);
    QObject::connect(&editor, &ScheduleProperties::ValidateAppointment,
                     [this](double date, qint32 room, double start, qint32 length, const QString&,
                            const QString& subject, qint32 priority, bool, const QString& category,
                            const QString& provider, const QString&, qint32, bool& cancel) {
                       // The entry is recorded before the answer is given, so a cancelled save
                       // still leaves a record. The flag is read when the signal arrives, which
                       // lets a test set cancelValidation long after this connection was made.
                       validated.append({date, room, start, length, subject, category, provider, priority});
                       cancel = cancelValidation;
                     });
  }

  // Hands the editor its lists before the item, then clears the edit flag. The clearing has to
  // come last, because filling the fields sets the flag, and a test could then not tell its own
  // edit from the loading.
  void bind(ScheduleProperties& e, const std::shared_ptr<CScheduleEl>& shown, qint32 view) {
    e.setViewMode(view);
    e.setCategories(control->Categories());
    e.setProviders(control->Providers());
    e.setRooms(control->Rooms());
    e.setSelectedItem(shown);
    e.setChanged(false);
  }

  // Finds a child widget by type and object name. It returns null when either does not match, and
  // the tests use the result unchecked, so renaming a widget or changing its class in the editor
  // crashes them instead of failing an expectation.
  template <class W>
  W* field(const char* name) {
    return editor.findChild<W*>(QString::fromLatin1(name));
  }
  // The start goes first because changing it can move the end; setting the end afterwards settles
  // it at the wanted value.
  void setTimes(QTime start, QTime end) {
    field<QTimeEdit>("dtpStartTime")->setTime(start);
    field<QTimeEdit>("dtpEndTime")->setTime(end);
  }

  std::shared_ptr<CScheduleEl> item;
  ScheduleProperties editor;
  QList<Validated> validated;
  bool cancelValidation = false;
};

TEST_F(AppointmentEditor, RefreshFillsTheFieldsFromTheItem) {
  item->setPriority(3);
  item->setDisplayText(QStringLiteral("Agenda"));
  item->setAlarm(true);
  editor.Refresh();
  EXPECT_EQ(field<QLineEdit>("txtSubject")->text(), "Review");
  EXPECT_EQ(field<QComboBox>("cboRoom")->currentText(), "Room1");
  EXPECT_EQ(field<QDateEdit>("dtpStartDate")->date(), QDate(2002, 3, 4));
  EXPECT_EQ(field<QTimeEdit>("dtpStartTime")->time(), QTime(10, 0));
  EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time(), QTime(10, 30));
  EXPECT_EQ(field<QTimeEdit>("dtpStartTime")->displayFormat(), "hh:mm AP");
  EXPECT_EQ(field<QLineEdit>("txtPriority")->text(), "3");
  EXPECT_EQ(field<QPlainTextEdit>("txtDisplayText")->toPlainText(), "Agenda");
  EXPECT_TRUE(field<QCheckBox>("chkAlarm")->isChecked());
  EXPECT_EQ(field<QComboBox>("cboCategory")->itemText(0), "<None>");
  EXPECT_EQ(field<QLabel>("lblSubjectHeader")->text(), "Subject: ");
  // Filling counts as an edit until the host says otherwise.
  EXPECT_TRUE(editor.IsChanged());
  // The format takes effect at once, without another Refresh.
  editor.setTimeFormat(Hour24);
  EXPECT_EQ(field<QTimeEdit>("dtpStartTime")->displayFormat(), "HH:mm");
}

TEST_F(AppointmentEditor, WithoutItsListsTheFieldsAreEmptyAndDisabled) {
  ScheduleProperties bare;
  bare.setSelectedItem(item);
  // Rooms are supplied but categories and providers are not. One missing list is enough to keep
  // the whole editor empty, including the room box whose own list is there.
  bare.setRooms(control->Rooms());
  EXPECT_FALSE(bare.findChild<QLineEdit*>("txtSubject")->isEnabled());
  EXPECT_TRUE(bare.findChild<QLineEdit*>("txtSubject")->text().isEmpty());
  EXPECT_EQ(bare.findChild<QComboBox*>("cboRoom")->count(), 0);
}

// The signal follows the flag, not the keystrokes. The first text sets the flag (1), the second
// finds it set already, the first setChanged(false) clears it (2), and the repeated call changes
// nothing.
TEST_F(AppointmentEditor, ChangedRaisesOncePerChange) {
  QSignalSpy changed(&editor, &ScheduleProperties::Changed);
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("A"));
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("AB"));
  EXPECT_EQ(changed.count(), 1);
  editor.setChanged(false);
  editor.setChanged(false);
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(AppointmentEditor, SaveWithoutEditsTouchesNothing) {
  // Cleared by hand, since adding or setting up the item may have left it dirty and the last check
  // would then say nothing about Save.
  item->setIsDirty(false);
  EXPECT_TRUE(editor.Save());
  EXPECT_TRUE(validated.isEmpty());
  EXPECT_FALSE(item->IsDirty());
}

TEST_F(AppointmentEditor, EndEqualToStartIsRefusedWithText103) {
  setTimes(QTime(10, 0), QTime(10, 30));
  // The times just set equal those already shown, so they may not count as an edit. Without the
  // flag Save would return true before looking at the length.
  editor.setChanged(true);
  // The pickers move the end when the user's change leaves no length...
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(10, 0));
  EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time(), QTime(10, 30));
  // ...but a length of 0 can still reach the save (here without a user's change).
  {
    // With its signals blocked the picker cannot start the correction seen above, so the end stays
    // at 10:00. The blocker goes out of scope before Save, which therefore runs with signals
    // working again.
    const QSignalBlocker block(field<QTimeEdit>("dtpEndTime"));
    field<QTimeEdit>("dtpEndTime")->setTime(QTime(10, 0));
  }
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(prompt_.lastMessage().text, ResText(103));
  EXPECT_EQ(prompt_.lastMessage().title, ResText(310));
  EXPECT_EQ(item->Length(), 30);
  EXPECT_TRUE(validated.isEmpty());
}

TEST_F(AppointmentEditor, SavesTheFieldsAndAnnouncesOneEdit) {
  QSignalSpy afterEdit(control.get(), &Schedule::AfterEdit);
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Budget"));
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(11, 0));
  field<QLineEdit>("txtPriority")->setText(QStringLiteral("-7"));
  // Combo positions count from 0 and the room numbers given to the host from 1, so position 1 is
  // Room2 and is reported below as room 2.
  field<QComboBox>("cboRoom")->setCurrentIndex(1);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Subject(), "Budget");
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(item->Priority(), -7);
  EXPECT_EQ(item->Room(), "Room2");
  EXPECT_FALSE(editor.IsChanged());
  // Four fields were changed, yet the host hears of a single edit.
  EXPECT_EQ(afterEdit.count(), 1);
  EXPECT_FALSE(items().SuppressEvents());
  ASSERT_EQ(validated.size(), 1);
  EXPECT_EQ(validated[0].room, 2);
  EXPECT_EQ(validated[0].length, 60);
  EXPECT_EQ(validated[0].priority, -7);
}

TEST_F(AppointmentEditor, ViewModeDecidesWhichOfDateAndRoomAreWritten) {
  // One row per view: whether Save writes the date and the room, and what the host is told. In
  // view 1, for example, the date box is changed to 5 March, but the item stays on 4 March and the
  // host receives -3 for the date and 2 for the room.
  struct Case {
    qint32 view;
    bool dateWritten, roomWritten;
    double eventDate;
    qint32 eventRoom;
  } cases[] = {
      {0, true, false, day(2002, 3, 5), 0}, {1, false, true, -3, 2},  {2, true, true, day(2002, 3, 5), 2},
      {3, true, false, day(2002, 3, 5), 0}, {4, false, true, -3, 2},  {5, true, true, day(2002, 3, 5), 2},
      {6, true, true, day(2002, 3, 5), 2},  {7, true, true, day(2002, 3, 5), 2}, {8, true, false, day(2002, 3, 5), 0},
      {9, true, false, day(2002, 3, 5), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    control->setViewMode(static_cast<ViewModeConstants>(c.view));
    // Each round needs an item of its own, as the round before may have moved its item to another
    // day or room.
    auto shown = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
    ScheduleProperties e;
    bind(e, shown, c.view);
    QList<Validated> seen;
    QObject::connect(&e, &ScheduleProperties::ValidateAppointment,
                     [&](double date, qint32 room, double, qint32, const QString&, const QString&, qint32, bool,
                         const QString&, const QString&, const QString&, qint32, bool&) {
                       seen.append({date, room, 0, 0, {}, {}, {}, 0});
                     });
    // Both fields are changed in every view, including those that must ignore one of them;
    // otherwise an unwritten field would look the same as an unchanged one.
    e.findChild<QDateEdit*>("dtpStartDate")->setDate(QDate(2002, 3, 5));
    e.findChild<QComboBox*>("cboRoom")->setCurrentIndex(1);
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(shown->StartDate(), c.dateWritten ? day(2002, 3, 5) : day(2002, 3, 4));
    EXPECT_EQ(shown->Room(), c.roomWritten ? "Room2" : "Room1");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].date, c.eventDate);
    EXPECT_EQ(seen[0].room, c.eventRoom);
  }
}

TEST_F(AppointmentEditor, MonthViewWritesTheDateAsAValueWhateverItsCentury) {
  control->setViewMode(vmcMonth);
  auto shown = addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(9, 0), 30);
  ScheduleProperties e;
  bind(e, shown, vmcMonth);
  // A year such as 2070 shows whether the date passes through text with a two-digit year: "70"
  // could come back as 1970, while a date value keeps its century.
  e.findChild<QDateEdit*>("dtpStartDate")->setDate(QDate(2070, 3, 15));
  ASSERT_TRUE(e.Save());
  EXPECT_EQ(shown->StartDate(), day(2070, 3, 15));
}

TEST_F(AppointmentEditor, SameDayItemEndingAtMidnightSavesItsMinutes) {
  // An end of 00:00 on the same day counts as the end of that day. 23:30 is minute 1410, and 1440
  // - 1410 leaves 30 minutes rather than a negative length.
  setTimes(QTime(23, 30), QTime(0, 0));
  EXPECT_EQ(editor.ApptLength(), 30);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Length(), 30);
  EXPECT_EQ(item->StartTimeValue(), timeOf(23, 30));
}

TEST_F(AppointmentEditor, ActivitiesCountTheDaysBetweenTheDates) {
  editor.setAllowActivities(true);
  editor.Refresh();
  field<QDateEdit>("dtpEndDate")->setDate(QDate(2002, 3, 6));
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(9, 0));
  // From 4 March 10:00 to 6 March 09:00 is two days of 1440 minutes less one hour, 2820 minutes.
  // The length comes from both dates and both times, not from the times alone.
  EXPECT_EQ(editor.ApptLength(), 2 * 1440 - 60);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Length(), 2 * 1440 - 60);
  EXPECT_TRUE(item->IsActivity());
}

TEST_F(AppointmentEditor, AnOverlapAsksAndNoChangesNothing) {
  editor.setConflictWarn(true);
  // The new item runs from 10:30 to 11:30. It only touches the bound item as stored, but overlaps
  // it by half an hour once the end moves to 11:00.
  addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(10, 30), 60);
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(11, 0));
  // The answer has to be set before Save, because the question is asked and answered while Save is
  // running.
  prompt_.answer(mv::prNo);
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(prompt_.lastMessage().text, ResText(421) + "\r\n\r\n" + ResText(200));
  EXPECT_EQ(prompt_.lastMessage().title, ResText(300));
  EXPECT_EQ(prompt_.lastMessage().buttons(), mv::pbYesNo);
  EXPECT_EQ(item->Length(), 30);
  // The flag survives a "No", so the same edit can be saved again without retyping. The second
  // Save relies on this: with a clear flag it would return true and leave the length at 30.
  EXPECT_TRUE(editor.IsChanged());
  prompt_.answer(mv::prYes);
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(item->Length(), 60);
}

TEST_F(AppointmentEditor, AnAllDayItemConflictsWithNothing) {
  editor.setConflictWarn(true);
  addItem(day(2002, 3, 4), QStringLiteral("Room1"), timeOf(0, 0), 60);
  // Uses click rather than setChecked because only a click also emits the clicked signal, as a
  // user's action does.
  field<QCheckBox>("chkAllDay")->click();
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(prompt_.messageCount(), 0);
  EXPECT_TRUE(item->IsEvent());
  // Its time and length stay as they were.
  EXPECT_EQ(item->StartTimeValue(), timeOf(10, 0));
  EXPECT_EQ(item->GetLength(), 30);
  ASSERT_EQ(validated.size(), 1);
  // The host sees the all-day markers here, although the item itself still holds 10:00 and 30
  // minutes.
  EXPECT_EQ(validated[0].start, -1);
  EXPECT_EQ(validated[0].length, 0);
}

TEST_F(AppointmentEditor, ANoDropAreaShowsText451AndSavesNothing) {
  // Blocks 10:30 to 11:00 in the second room only.
  control->NoDropAreas()->Add(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 30), 30);
  // Room2 from 10:00 to 11:00 runs into the blocked half hour. The room alone would not do so,
  // since the old span ends at 10:30 just as the block begins.
  field<QComboBox>("cboRoom")->setCurrentIndex(1);
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(11, 0));
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(prompt_.lastMessage().text, ResText(451));
  EXPECT_EQ(prompt_.lastMessage().title, ResText(310));
  EXPECT_EQ(item->Room(), "Room1");
  EXPECT_EQ(item->Length(), 30);
  // The same span in the first room is free.
  field<QComboBox>("cboRoom")->setCurrentIndex(0);
  // The end of 11:00 is still in its field from the refused attempt, so going back to the first
  // room is the only change needed.
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(item->Length(), 60);
}

TEST_F(AppointmentEditor, AHostCancelInValidateAppointmentSavesNothing) {
  cancelValidation = true;
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Moved"));
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(item->Subject(), "Review");
}

TEST_F(AppointmentEditor, PriorityThatIsNoWholeNumberIsRefused) {
  // A lone minus sign is the start of a valid entry such as -7, so it can stand in the box, and
  // the refusal has to come from Save. The changed subject shows that one bad field holds back the
  // good ones too.
  field<QLineEdit>("txtPriority")->setText(QStringLiteral("-"));
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Moved"));
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(prompt_.lastMessage().title, ResText(310));
  EXPECT_EQ(item->Subject(), "Review");
  // Letters never get into the box.
  field<QLineEdit>("txtPriority")->clear();
  // Real key events are needed here, as setText does not pass through the box's filter for typed
  // input. The "x" is dropped and the digits around it stay.
  QTest::keyClicks(field<QLineEdit>("txtPriority"), QStringLiteral("1x2"));
  EXPECT_EQ(field<QLineEdit>("txtPriority")->text(), "12");
}

TEST_F(AppointmentEditor, RoomUnknownToTheListIsKeptUnlessAnotherIsPicked) {
  item->setRoom(QStringLiteral("Annex"));
  editor.Refresh();
  auto* rooms = field<QComboBox>("cboRoom");
  // The two rooms of the schedule plus "Annex", added for this item. It does not push the listed
  // rooms down: position 1 below is still Room2.
  ASSERT_EQ(rooms->count(), 3);
  EXPECT_EQ(rooms->currentText(), "Annex");
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Kept room"));
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Room(), "Annex");
  rooms->setCurrentIndex(1);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Room(), "Room2");
}

TEST_F(AppointmentEditor, CategoryAndProviderListsStartWithNoneAndWriteTheChoice) {
  control->Categories()->Add(QStringLiteral("Visit"), 0xFF);
  control->Providers()->Add(QStringLiteral("Ann"));
  // This name is not in the category list. It must be shown and survive a save, rather than fall
  // back to "<None>".
  item->setCategory(QStringLiteral("Gone"));
  editor.Refresh();
  auto* categories = field<QComboBox>("cboCategory");
  EXPECT_EQ(categories->itemText(0), "<None>");
  EXPECT_EQ(categories->currentText(), "Gone");
  EXPECT_EQ(field<QComboBox>("cboProvider")->currentIndex(), 0);
  // Refresh has set the edit flag, so this Save really writes the fields, though no field was
  // touched.
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Category().toString(), "Gone");
  EXPECT_EQ(item->Provider().toString(), "");
  // Position 0 is "<None>", so the first entry of either list is at 1. Leaving the provider at 0
  // wrote an empty name in the save above.
  categories->setCurrentIndex(1);
  field<QComboBox>("cboProvider")->setCurrentIndex(1);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Category().toString(), "Visit");
  EXPECT_EQ(item->Provider().toString(), "Ann");
  EXPECT_EQ(validated.last().category, "Visit");
}

TEST_F(AppointmentEditor, SubjectListPieces) {
  // Blank pieces at the two ends are dropped, while an empty piece between two entries stays. "
  // ;Call;Visit;  " gives two entries and "Call;;Visit" gives three.
  struct Case {
    const char* combo;
    QStringList entries;
  } cases[] = {{"Call;Visit", {"Call", "Visit"}},
               {"  ;Call;Visit;  ", {"Call", "Visit"}},
               {"Call;;Visit", {"Call", "", "Visit"}},
               {"Single", {"Single"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    // The item's subject must be one of the entries. A subject outside the list is shown as well,
    // which could add an entry and spoil the comparison.
    item->setSubject(c.entries.first());
    editor.setSubjectCombo(QString::fromLatin1(c.combo));
    auto* list = field<QComboBox>("cboSubject");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries.append(list->itemText(i));
    EXPECT_EQ(entries, c.entries);
    // The editor is never shown in these tests, so isVisible would be false for every child.
    // isVisibleTo tells whether the child would appear if the editor did.
    EXPECT_TRUE(list->isVisibleTo(&editor));
    EXPECT_FALSE(field<QLineEdit>("txtSubject")->isVisibleTo(&editor));
  }
  editor.setSubjectCombo(QString());
  EXPECT_TRUE(field<QLineEdit>("txtSubject")->isVisibleTo(&editor));
}

TEST_F(AppointmentEditor, SubjectNotInTheListIsKeptOnSave) {
  editor.setSubjectCombo(QStringLiteral("Call;Visit"));
  auto* list = field<QComboBox>("cboSubject");
  EXPECT_EQ(list->currentText(), "Review");
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(10, 45));
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Subject(), "Review");
  // "Review" does not come ahead of the given entries, so position 1 is "Visit".
  list->setCurrentIndex(1);
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(item->Subject(), "Visit");
}

TEST_F(AppointmentEditor, StartChangeLeavingNoLengthMovesTheEndByOneIncrement) {
  control->setScheduleIncrement(sch15Minute);
  // The new start lies past the old end of 10:30. The end becomes the start plus one increment,
  // 11:00 + 15 minutes, rather than keeping the old half-hour length.
  field<QTimeEdit>("dtpStartTime")->setTime(QTime(11, 0));
  EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time(), QTime(11, 15));
  EXPECT_TRUE(editor.IsChanged());
}

TEST_F(AppointmentEditor, TimeLimitsKeepTheTimesInsideTheDayWindow) {
  // Ten hours from 08:00 make a window that closes at 18:00. A start of 07:00 is pulled up to the
  // opening and an end of 19:30 down to the closing.
  editor.setDayLength(10);
  editor.setStartTime(timeOf(8, 0));
  editor.setEnforceTimeLimits(true);
  field<QTimeEdit>("dtpStartTime")->setTime(QTime(7, 0));
  EXPECT_EQ(field<QTimeEdit>("dtpStartTime")->time(), QTime(8, 0));
  field<QTimeEdit>("dtpEndTime")->setTime(QTime(19, 30));
  EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time(), QTime(18, 0));
}

// A host that set the hours after loading an item had the item's stored times cut in the fields, and
// a save of any other field wrote them: 07:30 for an hour became 08:00 for 30 minutes.
TEST_F(AppointmentEditor, HoursSetAfterLoadingLeaveTheStoredTimesAlone) {
  struct Case {
    const char* name;
    QTime start;
    qint32 length;
  };
  const Case cases[] = {
      {"partly before the hours", QTime(7, 30), 60},
      {"partly after the hours", QTime(16, 30), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The round before left the limits on. They must be off while the item loads, since the point
    // is to turn them on afterwards.
    editor.setEnforceTimeLimits(false);
    item->setStartTimeValue(timeOf(c.start.hour(), c.start.minute()));
    item->setLength(c.length);
    bind(editor, item, 2);
    // The window set here is 08:00 to 17:00. The two items, 07:30 to 08:30 and 16:30 to 17:30,
    // each stick out of it by half an hour.
    editor.setEnforceTimeLimits(true);
    editor.setStartTime(timeOf(8, 0));
    editor.setDayLength(9);
    // Compared as std::string so that a failure prints readable times; Google Test has no text
    // form of its own for a QTime.
    EXPECT_EQ(field<QTimeEdit>("dtpStartTime")->time().toString().toStdString(), c.start.toString().toStdString());
    EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time().toString().toStdString(),
              c.start.addSecs(60 * c.length).toString().toStdString());
    EXPECT_FALSE(editor.IsChanged());
    field<QLineEdit>("txtSubject")->setText(QStringLiteral("Call back"));
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(item->Subject(), "Call back");
    EXPECT_EQ(mv::OleDate::toTime(item->StartTimeValue()).toString().toStdString(), c.start.toString().toStdString());
    EXPECT_EQ(item->GetLength(), c.length);
  }
}

TEST_F(AppointmentEditor, TimeLimitsRefuseAnAppointmentTheDayWindowWouldNotShowNamingItsHours) {
  // Regression: a start at or after the window's end had its end cut back to the window's end, and
  // the save was refused with "The end time must be after the start time.", though the user had
  // set no such end; a new item whose span the window misses was saved as it stood. A stored one
  // whose times the user left alone is saved with them: the refusal left it no way to be saved.
  struct Case {
    // The saved column holds for a new item. What counts is whether the item overlaps the window
    // of 08:00 to 17:00: 07:00 to 08:00 only touches it and is refused, 07:30 to 08:30 reaches
    // into it and is accepted, and an all-day item is not measured against it.
    const char* name;
    QTime start, end;
    bool allDay;
    bool saved;
  };
  const Case cases[] = {
      {"starting at the window's end", QTime(17, 0), QTime(17, 30), false, false},
      {"starting after it", QTime(18, 15), QTime(18, 45), false, false},
      {"ending at the window's start", QTime(7, 0), QTime(8, 0), false, false},
      {"the last half hour of the window", QTime(16, 30), QTime(17, 0), false, true},
      {"starting before the window, ending in it", QTime(7, 30), QTime(8, 30), false, true},
      {"starting in the window, ending after it", QTime(16, 30), QTime(18, 0), false, true},
      {"all day", QTime(18, 15), QTime(18, 45), true, true},
  };
  editor.setDayLength(9);
  editor.setStartTime(timeOf(8, 0));
  editor.setEnforceTimeLimits(true);
  for (const bool isNew : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(isNew ? "a new item" : "a stored item");
      item->setStartTimeValue(timeOf(c.start.hour(), c.start.minute()));
      item->setLength(static_cast<qint32>(c.start.secsTo(c.end) / 60));
      item->setIsEvent(c.allDay);
      item->setIsNew(isNew);
      bind(editor, item, 2);
      field<QLineEdit>("txtSubject")->setText(QStringLiteral("Call back"));
      prompt_.clear();
      // A stored item is saved in each case, because its times are not edited here.
      const bool saved = c.saved || !isNew;
      EXPECT_EQ(editor.Save(), saved);
      if (saved) {
        EXPECT_EQ(prompt_.messageCount(), 0);
        EXPECT_EQ(item->Subject(), "Call back");
        EXPECT_EQ(mv::OleDate::toTime(item->StartTimeValue()).toString().toStdString(),
                  c.start.toString().toStdString());
        EXPECT_EQ(item->GetLength(), c.start.secsTo(c.end) / 60);
      } else {
        EXPECT_EQ(prompt_.messageCount(), 1);
        // The hours in the message follow the time format of the editor's own fields, so the
        // expected text is built from that format instead of being written out.
        const QString hours = QStringLiteral("%1 to %2").arg(
            QLocale().toString(QTime(8, 0), field<QTimeEdit>("dtpStartTime")->displayFormat()),
            QLocale().toString(QTime(17, 0), field<QTimeEdit>("dtpStartTime")->displayFormat()));
        EXPECT_EQ(prompt_.lastMessage().text.toStdString(),
                  QStringLiteral("An appointment must start within the hours the schedule shows: from %1.")
                      .arg(hours)
                      .toStdString());
        EXPECT_EQ(prompt_.lastMessage().title, "Invalid!");
        EXPECT_EQ(item->Subject(), "Review");
      }
      // Later rounds expect "Review" after a refusal, so a successful save must not leave its
      // subject behind.
      item->setSubject(QStringLiteral("Review"));
    }
  }
  // Typed in: the end follows the start an increment on, and stays after it.
  item->setIsNew(false);
  item->setIsEvent(false);
  item->setStartTimeValue(timeOf(10, 0));
  item->setLength(30);
  bind(editor, item, 2);
  // The item is a stored one, but its start is now edited, so it loses the allowance for untouched
  // times. The end moves to 18:45 and is not cut back to 17:00, which would put it before the
  // start.
  field<QTimeEdit>("dtpStartTime")->setTime(QTime(18, 15));
  EXPECT_EQ(field<QTimeEdit>("dtpEndTime")->time(), QTime(18, 45));
  prompt_.clear();
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_EQ(mv::OleDate::toTime(item->GetStartTime()), QTime(10, 0));
}

TEST_F(AppointmentEditor, WindowSettersCheckTheirValues) {
  ScheduleProperties e;
  e.setDayLength(8);
  // Eight hours from 20:00 would run past midnight, so setting the start shortens the day to the 4
  // hours left. Setting the length does not adjust anything: the first row below asks for 8 hours
  // again and gets an error.
  e.setStartTime(timeOf(20, 0));
  EXPECT_EQ(e.DayLength(), 4);
  struct Case {
    const char* name;
    std::function<void()> call;
    qint32 number;
  } cases[] = {
      {"day length past midnight", [&] { e.setDayLength(8); }, static_cast<qint32>(0x80040195)},
      {"day length 0", [&] { e.setDayLength(0); }, 9},
      {"day length 25", [&] { e.setDayLength(25); }, 9},
      {"start with minutes", [&] { e.setStartTime(timeOf(8, 30)); }, static_cast<qint32>(0x80040192)},
      {"start that is no date", [&] { e.setStartTime(QVariant(QStringLiteral("soon"))); }, mv::MvError::kBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero means that nothing was raised, so a setter that accepts a bad value fails the
    // comparison.
    qint32 raised = 0;
    try {
      c.call();
    } catch (const mv::MvError& error) {
      raised = error.Number();
    }
    EXPECT_EQ(raised, c.number);
  }
  // The refused calls left both values as they were; a setter has to check its value before
  // storing it.
  EXPECT_EQ(e.DayLength(), 4);
  EXPECT_EQ(e.StartTime(), timeOf(20, 0));
}

// Extends the single item to three, on 4, 5 and 6 March, joined by the first one's group id. The
// editor gets the keys of all three and is switched to series mode, so one Save covers the group.
class SeriesEditor : public AppointmentEditor {
 protected:
  SeriesEditor() {
    for (int d = 5; d <= 6; ++d) {
      auto member = addItem(day(2002, 3, d), QStringLiteral("Room1"), timeOf(10, 0), 30, QStringLiteral("Review"));
      member->setGroupId(item->GroupId());
    }
    auto keys = std::make_shared<CAppointmentDetailCol>();
    for (const auto& member : items()) keys->Add(member->Index(), member->GroupId(), member->ClusterId(), member->UniqueKey());
    editor.setGroupApptKeys(keys);
    editor.setUseRecurrentSeries(true);
    // Cleared again so that a test starts from its own edit, whatever the two setters above did to
    // the flag.
    editor.setChanged(false);
  }
};

TEST_F(SeriesEditor, SeriesSaveWritesEveryItemAndKeepsTheirPlaces) {
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Weekly review"));
  ASSERT_TRUE(editor.Save());
  for (const auto& member : items()) {
    EXPECT_EQ(member->Subject(), "Weekly review");
    EXPECT_EQ(member->Length(), 30);
  }
  // The third item is still on 6 March. A series save spreads the edited fields but must not copy
  // the date shown in the editor to each member.
  EXPECT_EQ(items().Item(ItemKey(3))->StartDate(), day(2002, 3, 6));
  EXPECT_TRUE(control->AutoRedraw());
}

TEST_F(SeriesEditor, SeriesSaveChecksEveryItemBeforeWritingAny) {
  const qint32 lastKey = items().Item(ItemKey(3))->UniqueKey();
  // Qt calls handlers in the order they were connected. The fixture's handler runs first and
  // writes false to cancel, then this one may set it to true; connected the other way round, the
  // refusal would be overwritten.
  QObject::connect(&editor, &ScheduleProperties::ValidateAppointment,
                   [lastKey](double, qint32, double, qint32, const QString&, const QString&, qint32, bool,
                             const QString&, const QString&, const QString&, qint32 uniqueKey, bool& cancel) {
                     if (uniqueKey == lastKey) cancel = true;
                   });
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Weekly review"));
  EXPECT_FALSE(editor.Save());
  for (const auto& member : items()) EXPECT_EQ(member->Subject(), "Review");
  // Three requests were made and the last was refused. The first two items had passed by then, yet
  // they are unchanged, so writing must not begin until the whole series has been asked about.
  EXPECT_EQ(validated.size(), 3);
  EXPECT_TRUE(control->AutoRedraw());
  EXPECT_FALSE(items().SuppressEvents());
}

TEST_F(AppointmentEditor, SuppressEventsIsRestoredWhenWritingFails) {
  items().setSuppressEvents(false);
  // The date field takes this year, but the save fails on it. The flag for suppressed events must
  // come back to its earlier value on that path too, or later edits would go unannounced.
  field<QDateEdit>("dtpStartDate")->setDate(QDate(2401, 1, 1));
  EXPECT_FALSE(editor.Save());
  EXPECT_FALSE(items().SuppressEvents());
  EXPECT_EQ(item->StartDate(), day(2002, 3, 4));
}

TEST_F(AppointmentEditor, ANewPatternLaysOutASeriesFromTheItem) {
  auto pattern = std::make_unique<CRecurrence>();
  pattern->setStartDate(day(2002, 3, 4));
  pattern->setEndType(recEndByInterval);
  pattern->setEndIterations(3);
  // The editor takes ownership of the pattern, so the local pointer is empty from here on.
  editor.setRecurrence(std::move(pattern));
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Daily"));
  ASSERT_TRUE(editor.Save());
  EXPECT_GT(items().Count(), 1);
  // Every item on the schedule belongs to the first one's group, so the original is part of the
  // series and no stray copy is left beside it.
  EXPECT_EQ(items().GroupCount(item->GroupId()), items().Count());
  for (const auto& member : items()) EXPECT_EQ(member->Subject(), "Daily");
}

TEST_F(AppointmentEditor, APatternThatCannotBeLaidOutChangesNothing) {
  auto pattern = std::make_unique<CRecurrence>();
  pattern->setRecurrenceInterval(ricWeekly);  // no weekday chosen
  editor.setRecurrence(std::move(pattern));
  field<QLineEdit>("txtSubject")->setText(QStringLiteral("Daily"));
  QSignalSpy failed(&editor, &ScheduleProperties::RecurrenceFailed);
  EXPECT_FALSE(editor.Save());
  // Reported as a failed recurrence, not as an error of the save.
  EXPECT_EQ(failed.count(), 1);
  EXPECT_EQ(prompt_.messageCount(), 0);
  EXPECT_EQ(item->Subject(), "Review");
  // The edit is still pending, so the user can correct the pattern and save again.
  EXPECT_TRUE(editor.IsChanged());
  EXPECT_EQ(items().Count(), 1);
}

// Text typed into a full display text box used to push the end of the text out, and could leave
// half of an emoji behind.
TEST_F(AppointmentEditor, TextPastTheDisplayTextLimitIsDroppedFromWhatWasTypedNotFromTheEnd) {
  struct Case {
    // The limit is 16384 UTF-16 units. The emoji takes two of them, so with 16383 filled it is
    // dropped whole instead of being split; of "abc" only the "a" fits.
    const char* what;
    int filled;
    QString typed;
    QString kept;  // what of the typed text goes in
  };
  const Case cases[] = {
      {"two letters into a full box", 16384, QStringLiteral("ab"), QString()},
      {"an emoji with room for one unit", 16383, QStringLiteral("\U0001F600"), QString()},
      {"three letters with room for one", 16383, QStringLiteral("abc"), QStringLiteral("a")},
  };
  auto* box = field<QPlainTextEdit>("txtDisplayText");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The closing "z" marks the end of the old text, and typing happens at the start. If room were
    // made by cutting the end, the "z" would be missing.
    const QString before = QString(c.filled - 1, u'x') + u'z';
    box->setPlainText(before);
    box->moveCursor(QTextCursor::Start);
    box->insertPlainText(c.typed);
    // EXPECT_TRUE keeps a failure from printing two texts of some 16000 characters.
    EXPECT_TRUE(box->toPlainText() == c.kept + before);
  }
  // A longer text that the item holds is shown whole.
  item->setDisplayText(QString(20000, u'y'));
  // The limit applies to typing, not to loading: cutting a longer stored text here would lose its
  // end at the next save.
  editor.Refresh();
  EXPECT_EQ(box->toPlainText().size(), 20000);
}

TEST_F(AppointmentEditor, ReadOnlyLocksTheFieldsButSaveStillWrites) {
  item->setReadOnly(true);
  editor.Refresh();
  EXPECT_TRUE(field<QLineEdit>("txtSubject")->isReadOnly());
  EXPECT_FALSE(field<QComboBox>("cboRoom")->isEnabled());
  EXPECT_FALSE(editor.findChild<QWidget*>("fraTime")->isEnabled());
  // Read-only closes the fields to the user and is no check inside Save. The flag is set to make
  // sure that Save does its work.
  editor.setChanged(true);
  EXPECT_TRUE(editor.Save());
}

TEST_F(AppointmentEditor, BagRoundTripsAndKeepsTheStoredAllowRoom) {
  // View 0 has no rooms, so AllowRoom reads false here whatever is stored. The stored switch must
  // not be replaced by that answer when the bag is written.
  editor.setViewMode(0);
  EXPECT_FALSE(editor.AllowRoom());
  editor.setAllowAlarm(false);
  editor.setSubjectText(QStringLiteral("Topic"));
  editor.setWarningMessage(QStringLiteral("Careful"));
  editor.setCustomButtonText(QStringLiteral("More"));
  editor.setAllowActivities(true);
  editor.setDayLength(12);
  editor.setStartTime(timeOf(6, 0));
  editor.setTimeFormat(Hour24);
  mv::PropertyBag first;
  editor.WriteProperties(first);
  // Written in a view without rooms, the switch still reads as the user set it.
  EXPECT_FALSE(first.contains(QStringLiteral("AllowRoom")));
  ScheduleProperties copy;
  copy.ReadProperties(first);
  // Moving the copy to a view with rooms brings the stored switch back into effect.
  copy.setViewMode(2);
  EXPECT_TRUE(copy.AllowRoom());
  mv::PropertyBag second;
  copy.WriteProperties(second);
  // Writing the copy must give the same names as well as the same values; comparing values alone
  // would miss a property that only the second bag holds.
  EXPECT_EQ(first.names(), second.names());
  for (const QString& name : first.names()) EXPECT_EQ(first.ReadProperty(name), second.ReadProperty(name)) << name.toStdString();
  EXPECT_EQ(copy.findChild<QLabel*>("lblSubjectHeader")->text(), "Topic: ");
}

}  // namespace
