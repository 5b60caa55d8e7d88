/*
 * Exercises deleting, cloning, moving, listing, editing and creating schedule items through the
 * control, with the user and the host application simulated. A typical test adds items, prepares
 * the answers that prompt_ and dialogs will give, makes one call, and then checks the item
 * collection, the events drained by take() and the editor requests kept in dialogs.edits. The
 * answers must be set before the call, because the questions are asked while it runs. Host
 * behaviour comes from lambdas connected to the control's signals, which can cancel a step or
 * change the collection in the middle of it. Item indexes start at 1, and times are fractions of a
 * day.
 */
#include <QApplication>

#include "mvschedule/editors/LibraryDialogs.h"
#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategoryEl.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/CScheduleItemPropEl.h"
#include "mvschedule/model/transfer/EditorWindow.h"

namespace {

class ItemOps : public InteractionFixture {
 protected:
  // Recording starts before the test body runs, so a test that wants the events of a single call
  // first drains those of its own setup with take().
  ItemOps() { record(); }
  // Three items of one series, and one alone.
  std::vector<std::shared_ptr<CScheduleEl>> series(const QString& group = QStringLiteral("weekly")) {
    // The items start at 09:00 for 60 minutes on kFirstDay, kFirstDay + 7 and kFirstDay + 14. In
    // an empty collection they get indexes 1 to 3, which the tests rely on when they pass an index
    // such as 2 for the middle occurrence.
    std::vector<std::shared_ptr<CScheduleEl>> made;
    for (int i = 0; i < 3; ++i) {
      made.push_back(add(kFirstDay + 7 * i, 9, 0, 60));
      made.back()->setGroupId(group);
    }
    return made;
  }
  // Rounds to whole minutes because a day fraction is seldom exact in binary: 14 / 24.0 times 1440
  // is compared as 840, not as a double that may be slightly off.
  static int minutesOf(double time) { return qRound(time * 1440); }
  static constexpr double kFirstDay = 37257;
};

// An open editor window of an item, as the registry sees it.
class FakeEditorWindow : public EditorWindow {
 public:
  // Constructing the window is all a test does to make it count as open; nothing here registers it
  // by hand. The item is held as a plain pointer and not owned, so the test must keep its
  // shared_ptr alive as long as the window.
  explicit FakeEditorWindow(const CScheduleEl* item) : item_(item) {}
  Kind EditorKind() const override { return Kind::Appointment; }
  // The address identifies the item, so this has to be the very object held by the collection, not
  // an equal copy.
  const void* EditedObject() const override { return item_; }
  void Activate() override { ++activated; }
  void Unload() override { ++unloaded; }
  // Counters instead of flags, so that a test can also notice a window activated or unloaded
  // twice.
  int activated = 0;
  int unloaded = 0;

 private:
  const CScheduleEl* item_;
};

// ---- DeleteItem ----

TEST_F(ItemOps, DeleteQuestionInViewTwoListsDateRoomTimeAndLength) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  add(kFirstDay, 9, 30, 60);
  // The answer is queued first, since DeleteItem asks its question before it returns.
  prompt_.answer(mv::prYes);
  EXPECT_TRUE(control->DeleteItem(1));
  const QStringList lines = prompt_.lastMessage().text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], ResText(102));
  EXPECT_EQ(lines[1], QString());
  // Only the label of the date line, and of the time line below, is compared, so the test does not
  // depend on how the values are formatted.
  EXPECT_TRUE(lines[2].startsWith(ResText(302) + QStringLiteral(": "))) << lines[2].toStdString();
  EXPECT_EQ(lines[3], control->Rooms()->DisplayName() + QStringLiteral(": Room1"));
  EXPECT_TRUE(lines[4].startsWith(ResText(303) + QStringLiteral(": "))) << lines[4].toStdString();
  EXPECT_EQ(lines[5], ResText(308) + QStringLiteral(": 60"));
  EXPECT_EQ(items().Count(), 0);
}

// Cancelling the question must leave the whole series in place, including the occurrence that was
// named.
TEST_F(ItemOps, DeleteOfASeriesItemAsksTheOccurrenceQuestion) {
  series();
  prompt_.answer(mv::prCancel);
  EXPECT_FALSE(control->DeleteItem(2));
  // The resource text holds the literal word CRLF where a line break belongs, so it is converted
  // before comparing. Only the start is matched, which leaves room for further text after the
  // question.
  EXPECT_TRUE(prompt_.lastMessage().text.startsWith(ResText(109).replace(QLatin1String("CRLF"), QLatin1String("\r\n"))));
  EXPECT_EQ(items().Count(), 3);
}

TEST_F(ItemOps, DeleteAndEditOfABadIndexRaiseError9) {
  add(kFirstDay, 9, 0, 60);
  // With one item the valid index is 1, so 0 and 2 test both sides of the range. The std::function
  // wrappers give the two lambdas a common type, which the braced list needs.
  for (auto call : {std::function<void()>([&] { control->DeleteItem(0); }),
                    std::function<void()>([&] { control->EditItem(2); })}) {
    try {
      call();
      // Reached only if the call returns normally; without it a missing error would let the test
      // pass.
      ADD_FAILURE() << "no error";
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), 9);
      EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The specified index is out of range! Index: ")));
    }
  }
}

// ---- CloneItem ----

TEST_F(ItemOps, CloneItemCopiesTheItemWithoutAddEvents) {
  // The category groups are added before the item, so that its own Categories() already has slots
  // 1 and 2 to be named.
  auto categories = control->ScheduleItems()->Categories();
  categories->Add(QStringLiteral("Colour"));
  categories->Add(QStringLiteral("Size"));
  auto original = add(kFirstDay, 9, 0, 45);
  original->setSubject(QStringLiteral("Survey"));
  original->setNotes(QStringLiteral("Bring the forms"));
  original->setReadOnly(true);
  original->Categories()->Item(1)->setName(QStringLiteral("Red"));
  original->Categories()->Item(2)->setName(QStringLiteral("Large"));
  original->ExtraProperties()->Add(QStringLiteral("Source"), QStringLiteral("Phone"));
  // Discards what the setup recorded, so the empty list expected below speaks for CloneItem alone.
  take();
  auto copy = control->CloneItem(original, QStringLiteral("copy"), kFirstDay + 3, QStringLiteral("Room2"), 14 / 24.0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(take(), QStringList());
  EXPECT_EQ(items().Count(), 2);
  EXPECT_EQ(copy->StartDate(), kFirstDay + 3);
  EXPECT_EQ(copy->Room(), QStringLiteral("Room2"));
  EXPECT_EQ(copy->Length(), 45);
  EXPECT_EQ(copy->Subject(), QStringLiteral("Survey"));
  EXPECT_EQ(copy->Notes(), QStringLiteral("Bring the forms"));
  EXPECT_TRUE(copy->ReadOnly());
  EXPECT_EQ(copy->ExtraProperties()->Count(), 1);
  // Cloning is silent, but the suppression must not outlast it, or later adds would go unreported
  // to the host.
  EXPECT_FALSE(items().SuppressEvents());
  std::shared_ptr<CScheduleEl> none;
  EXPECT_EQ(control->CloneItem(none, QString(), kFirstDay, QString(), 0), nullptr);
}

// The further categories sit one per category group: the copy used to get the names appended after
// its own empty slots, four entries for two groups.
TEST_F(ItemOps, CloneItemPutsTheFurtherCategoriesInTheGroupSlots) {
  auto categories = control->ScheduleItems()->Categories();
  categories->Add(QStringLiteral("Colour"));
  categories->Add(QStringLiteral("Size"));
  auto original = add(kFirstDay, 9, 0, 45);
  original->Categories()->Item(1)->setName(QStringLiteral("Red"));
  original->Categories()->Item(2)->setName(QStringLiteral("Large"));
  auto copy = control->CloneItem(original, QString(), kFirstDay + 3, QString(), 14 / 24.0);
  ASSERT_EQ(copy->Categories()->Count(), 2);
  EXPECT_EQ(copy->Categories()->Item(1)->Name(), QStringLiteral("Red"));
  EXPECT_EQ(copy->Categories()->Item(2)->Name(), QStringLiteral("Large"));
}

TEST_F(ItemOps, CloneItemOfAnAllDayItemKeepsTheLengthItGoesBackTo) {
  // Regression: the copy was given the length the item reads, 0 for an all-day item, stored as 1.
  auto original = add(kFirstDay, 9, 0, 45);
  // From here Length() reads 0 while GetLength() still returns the stored 45. The copy must take
  // over the stored value, which shows again once the all-day flag is cleared.
  original->setIsEvent(true);
  auto copy = control->CloneItem(original, QString(), kFirstDay + 3, QString(), 14 / 24.0);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsEvent());
  EXPECT_EQ(copy->GetLength(), 45);
  // At the time the host gave it, for when it stops being all-day.
  EXPECT_EQ(minutesOf(copy->StartTimeValue()), 14 * 60);
  copy->setIsEvent(false);
  EXPECT_EQ(copy->Length(), 45);
}

// ---- MoveSeries ----

TEST_F(ItemOps, MoveSeriesShiftsEveryItemByDaysRoomsAndMinutes) {
  // The id is passed as WEEKLY although the items carry weekly, so the match ignores case. The
  // shift of 1 day, 1 room and 30 minutes takes the first item from Room1 at 09:00 on kFirstDay to
  // Room2 at 09:30 on the next day.
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  auto moved = series();
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("WEEKLY"), 1, 1, 30));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(moved[i]->StartDate(), kFirstDay + 7 * i + 1);
    EXPECT_EQ(moved[i]->Room(), QStringLiteral("Room2"));
    EXPECT_EQ(minutesOf(moved[i]->StartTimeValue()), 9 * 60 + 30);
  }
}

// A time moved past midnight used to wrap to the early morning of the same day.
TEST_F(ItemOps, MoveSeriesCarriesWholeDaysPastMidnightIntoTheDate) {
  auto moved = series();
  // 09:00 is minute 540, and 540 + 960 = 1500, which is one day and 60 minutes: 01:00 on the next
  // day. The second move gives 60 - 120 = -60, which borrows a day and lands at 23:00 on the
  // original date.
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("weekly"), 0, 0, 16 * 60));
  EXPECT_EQ(moved[0]->StartDate(), kFirstDay + 1);
  EXPECT_EQ(minutesOf(moved[0]->StartTimeValue()), 60);
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("weekly"), 0, 0, -2 * 60));
  EXPECT_EQ(moved[0]->StartDate(), kFirstDay);
  EXPECT_EQ(minutesOf(moved[0]->StartTimeValue()), 23 * 60);
}

// The room used to be written as its position ("2") and rewritten even when the room stayed.
TEST_F(ItemOps, MoveSeriesWritesTheTargetRoomsNameAndLeavesAnUnmovedRoomAlone) {
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  auto moved = series();
  // The lower-case spelling is a marker: it survives a move by days only, and it must still be
  // recognised as Room1 when the later move looks for the next room.
  moved[0]->setRoom(QStringLiteral("room1"));
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("weekly"), 1, 0, 0));
  EXPECT_EQ(moved[0]->Room(), QStringLiteral("room1"));
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("weekly"), 0, 1, 0));
  EXPECT_EQ(moved[0]->Room(), QStringLiteral("Room2"));
}

TEST_F(ItemOps, MoveSeriesMovesNothingUnlessEveryItemCanMove) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  auto moved = series();
  // The third item now has no room one step further, so the shift fails for it. The first two
  // could have moved, yet they must stay where they are: the targets have to be checked before
  // anything is written.
  moved[2]->setRoom(QStringLiteral("Room2"));
  EXPECT_FALSE(control->MoveSeries(QStringLiteral("weekly"), 1, 1, 0));
  EXPECT_EQ(moved[0]->StartDate(), kFirstDay);
  EXPECT_EQ(moved[0]->Room(), QStringLiteral("Room1"));
  // A no-drop area on one target blocks the whole series, unless the check is off.
  control->NoDropAreas()->Add(kFirstDay + 15, QStringLiteral("Room2"), 9 / 24.0, 60);
  // The third item stands at kFirstDay + 14 in Room2 at 09:00, so one day later it would land
  // exactly on the blocked area.
  EXPECT_FALSE(control->MoveSeries(QStringLiteral("weekly"), 1, 0, 0));
  EXPECT_EQ(moved[0]->StartDate(), kFirstDay);
  EXPECT_TRUE(control->MoveSeries(QStringLiteral("weekly"), 1, 0, 0, false));
  EXPECT_EQ(moved[2]->StartDate(), kFirstDay + 15);
  // A shift of nothing, like an id that matches no item, returns false and not an empty success.
  EXPECT_FALSE(control->MoveSeries(QStringLiteral("weekly"), 0, 0, 0));
  EXPECT_FALSE(control->MoveSeries(QStringLiteral("monthly"), 1, 0, 0));
}

// Both lookups ignore case. Positions in the result count from 1 and are separate from Index(),
// which is the place in the schedule: the second clustered entry has index 4, because the lone
// item was added after the three of the series.
TEST_F(ItemOps, GroupedAndClusteredListTheItemsWithThatId) {
  auto made = series();
  made[1]->setClusterId(QStringLiteral("visit"));
  add(kFirstDay + 30, 9, 0, 60)->setClusterId(QStringLiteral("VISIT"));
  const CAppointmentDetailCol grouped = control->GetGrouped(QStringLiteral("Weekly"));
  ASSERT_EQ(grouped.Count(), 3);
  EXPECT_EQ(grouped.Item(2)->Index(), 2);
  EXPECT_EQ(grouped.Item(2)->ClusterId(), QStringLiteral("visit"));
  EXPECT_EQ(grouped.Item(2)->UniqueKey(), made[1]->UniqueKey());
  const CAppointmentDetailCol clustered = control->GetClustered(QStringLiteral("visit"));
  ASSERT_EQ(clustered.Count(), 2);
  EXPECT_EQ(clustered.Item(2)->Index(), 4);
}

// ---- EditItem ----

TEST_F(ItemOps, EditingASingleItemHandsTheEditorOneKeySet) {
  // An item without a group id goes straight to the editor, so no answer is prepared for a series
  // question.
  auto item = add(kFirstDay, 9, 0, 60);
  take();
  EXPECT_TRUE(control->EditItem(1));
  EXPECT_EQ(take(), QStringList{"BeforeEdit 1"});
  ASSERT_EQ(dialogs.edits.size(), 1u);
  EXPECT_EQ(dialogs.edits[0].keys.Count(), 1);
  EXPECT_EQ(dialogs.edits[0].keys.Item(1)->UniqueKey(), item->UniqueKey());
  EXPECT_FALSE(dialogs.edits[0].series);
}

// One row of the table for SeriesEdit: the answers given, then the outcome expected. The picked
// field matters only when the answer is No, since that is what brings up the occurrence picker.
struct EditAnswer {
  const char* name;
  mv::PromptResult answer;  // to the series question
  bool picked;              // the occurrence picker accepted
  bool result;
  bool series;              // the editor was asked for the series
  int edits;
};

// Inherits the fixture as well as the parameter interface, so each row runs against a fresh
// control.
class SeriesEdit : public ItemOps, public testing::WithParamInterface<EditAnswer> {};

TEST_P(SeriesEdit, TheSeriesQuestionDecidesWhatIsEdited) {
  const EditAnswer& c = GetParam();
  auto made = series();
  // The picker's selection is occurrences 1 and 3, while EditItem is called for 2. Two keys at the
  // editor therefore prove that the selection was used; a single occurrence hands over one key.
  CAppointmentDetailCol chosen;
  chosen.Add(1, QStringLiteral("weekly"), QString(), made[0]->UniqueKey());
  chosen.Add(3, QStringLiteral("weekly"), QString(), made[2]->UniqueKey());
  dialogs.pickResult = c.picked ? DialogResult::accepted(chosen) : DialogResult::cancelled();
  prompt_.answer(c.answer);
  EXPECT_EQ(control->EditItem(2), c.result);
  EXPECT_EQ(prompt_.lastMessage().title, ResText(381));
  ASSERT_EQ(int(dialogs.edits.size()), c.edits);
  // Without a recorded edit, reading edits[0] below would go out of bounds.
  if (c.edits == 0) return;
  EXPECT_EQ(dialogs.edits[0].series, c.series);
  EXPECT_EQ(dialogs.edits[0].keys.Count(), c.series ? 2 : 1);
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores, and it must be unique.
INSTANTIATE_TEST_SUITE_P(Answers, SeriesEdit,
                         testing::Values(EditAnswer{"YesEditsTheOccurrence", mv::prYes, false, true, false, 1},
                                         EditAnswer{"NoEditsThePickedOccurrences", mv::prNo, true, true, true, 1},
                                         EditAnswer{"NoWithThePickerCancelledEditsNothing", mv::prNo, false, false, false, 0},
                                         EditAnswer{"CancelEditsNothing", mv::prCancel, false, false, false, 0}),
                         [](const testing::TestParamInfo<EditAnswer>& info) { return std::string(info.param.name); });

TEST_F(ItemOps, HostCanSkipTheSeriesQuestionOrCancelTheEdit) {
  series();
  bool prompt = false;
  bool cancel = false;
  // The handler captures the two locals by reference, so setting cancel later changes its reply
  // without a second connection. A false prompt means the single occurrence is edited with no
  // question asked.
  QObject::connect(control.get(), &Schedule::BeforeRecurrencePrompt, control.get(),
                   [&](qint32, bool& p, bool& c) {
                     p = prompt;
                     c = cancel;
                   });
  EXPECT_TRUE(control->EditItem(2));
  EXPECT_EQ(prompt_.messageCount(), 0);
  EXPECT_FALSE(dialogs.edits.back().series);
  cancel = true;
  EXPECT_FALSE(control->EditItem(2));
  EXPECT_EQ(dialogs.edits.size(), 1u);
}

TEST_F(ItemOps, EditorOutcomeDecidesTheResult) {
  add(kFirstDay, 9, 0, 60);
  // The two outcomes differ only in their second value, and the result of EditItem follows it.
  dialogs.outcome = {true, false, DialogResult::cancelled()};
  EXPECT_FALSE(control->EditItem(1));
  dialogs.outcome = {true, true, DialogResult::cancelled()};
  EXPECT_TRUE(control->EditItem(1));
}

TEST_F(ItemOps, BlackoutAndOpenItemsAreNotEdited) {
  auto item = add(kFirstDay, 9, 0, 60);
  auto other = add(kFirstDay, 12, 0, 60);
  item->setBlackOut(true);
  EXPECT_FALSE(control->EditItem(1));
  // With a window already open for the item, EditItem brings that one forward and returns false,
  // and no second editor is requested.
  FakeEditorWindow open(other.get());
  EXPECT_FALSE(control->EditItem(2));
  EXPECT_EQ(open.activated, 1);
  EXPECT_TRUE(dialogs.edits.empty());
}

TEST_F(ItemOps, AllowEditBindsTheUserButNotTheHost) {
  add(kFirstDay, 9, 0, 60);
  control->setAllowEdit(false);
  // The flag marks the call as coming from the user. With editing switched off, the same call is
  // refused while the flag is set and goes through once it is cleared.
  context().state.flags.UserAction = true;
  EXPECT_FALSE(control->EditItem(1));
  context().state.flags.UserAction = false;
  EXPECT_TRUE(control->EditItem(1));
}

TEST_F(ItemOps, ItemRemovedByBeforeEditRaisesError9) {
  add(kFirstDay, 9, 0, 60);
  // The item vanishes between the event and the opening of the editor, so the index must be
  // checked again after the host has run. Otherwise an editor would open for a removed item.
  QObject::connect(control.get(), &Schedule::BeforeEdit, control.get(),
                   [this](qint32 index, bool&) { items().Remove(ItemKey(index)); });
  EXPECT_EQ(raisedNumber([&] { control->EditItem(1); }), 9);
  EXPECT_TRUE(dialogs.edits.empty());
}

TEST_F(ItemOps, EditItemLeavesTheNewMarkToTheEditor) {
  auto item = add(kFirstDay, 9, 0, 60);
  item->setIsNew(true);
  control->EditItem(1);
  EXPECT_TRUE(item->IsNew());
}

// The editor used to open for the collection's last item, which is another one when the host
// places the new item elsewhere. The item is new to that editor, and to none after the add.
TEST_F(ItemOps, NewItemsEditorOpensForTheNewItemItself) {
  add(kFirstDay, 20, 0, 60);
  // The new item arrives at index 2 and is moved to 1 at once, which leaves the 20:00 item last.
  // Code that keeps the index, or takes the last item, would now pick the wrong one.
  QObject::connect(control.get(), &Schedule::AfterAdd, control.get(), [this](qint32 index) {
    if (index == 2) items().setIndex(ItemKey(2), 1);
  });
  bool newToItsEditor = false;
  // The mark is read while the editor is being asked, because it is already cleared by the time
  // MakeDefaultAppt returns.
  dialogs.onEdit = [&](const std::shared_ptr<CScheduleEl>& item) { newToItsEditor = item->IsNew(); };
  auto added = context().itemOps().MakeDefaultAppt(cell(1, 10).x(), cell(1, 10).y(), 60, false);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Index(), 1);
  ASSERT_EQ(dialogs.edits.size(), 1u);
  EXPECT_EQ(dialogs.edits[0].item, added);
  EXPECT_TRUE(newToItsEditor);
  EXPECT_FALSE(added->IsNew());
  EXPECT_EQ(added->Length(), 60);
}

TEST_F(ItemOps, NewItemCancelledInItsEditorIsGone) {
  // Plays an editor that removes its new item on cancel. The caller must then return null and not
  // the item it still holds.
  dialogs.onEdit = [this](const std::shared_ptr<CScheduleEl>& item) { items().Remove(ItemKey(item)); };
  dialogs.outcome = {true, false, DialogResult::cancelled()};
  EXPECT_EQ(context().itemOps().MakeDefaultAppt(cell(1, 10).x(), cell(1, 10).y(), 30, false), nullptr);
  EXPECT_EQ(items().Count(), 0);
}

TEST_F(ItemOps, NewItemNeedsAPlaceInsideTheGridAndTheRange) {
  // Columns count from 0 at kFirstDay, so column 3 lies beyond the allowed kFirstDay + 1. A
  // refused place must be noticed before an item is added or an editor opened.
  control->SetMinMaxDate(kFirstDay, kFirstDay + 1);
  EXPECT_EQ(context().itemOps().MakeDefaultAppt(cell(3, 10).x(), cell(3, 10).y(), 30, false), nullptr);  // after MaxDate
  EXPECT_EQ(context().itemOps().MakeDefaultAppt(5, cell(0, 10).y(), 30, false), nullptr);  // the time margin
  EXPECT_EQ(context().itemOps().MakeDefaultAppt(cell(0, 10).x(), 2, 30, false), nullptr);  // the header
  EXPECT_EQ(items().Count(), 0);
  EXPECT_TRUE(dialogs.edits.empty());
}

TEST_F(ItemOps, NewItemAtTheSelectorCell) {
  control->setAllowAddDialog(false);
  // The click sets the selector cell. The last argument, true, makes MakeDefaultAppt use that cell
  // and ignore the 0, 0 passed as position. Row 6 is 03:00, as the rows are half an hour each.
  click(cell(2, 6));
  ASSERT_EQ(context().state.paint.SelectorCellDate, kFirstDay + 2);
  auto added = context().itemOps().MakeDefaultAppt(0, 0, 90, true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->StartDate(), kFirstDay + 2);
  EXPECT_EQ(minutesOf(added->StartTimeValue()), 3 * 60);
  EXPECT_EQ(added->Length(), 90);
}

// ---- Through the collection and the dialogs ----

TEST_F(ItemOps, GoEditOfTheCollectionOpensTheEditorAndReportsAHostCancel) {
  add(kFirstDay, 9, 0, 60);
  // Set by the call: it stays false after an ordinary edit and becomes true when the host
  // cancelled in BeforeEdit, which tells that refusal apart from others.
  bool developer = false;
  EXPECT_TRUE(items().RaiseGoEdit(1, developer));
  EXPECT_FALSE(developer);
  EXPECT_EQ(dialogs.edits.size(), 1u);
  QObject::connect(control.get(), &Schedule::BeforeEdit, control.get(), [](qint32, bool& cancel) { cancel = true; });
  EXPECT_FALSE(items().RaiseGoEdit(1, developer));
  EXPECT_TRUE(developer);
}

TEST_F(ItemOps, CloseAllPropertyWindowsClosesTheWindowsOfThisControlsItems) {
  auto mine = add(kFirstDay, 9, 0, 60);
  // A second control in the same process, whose open editor must survive when the first control
  // closes its own.
  Schedule other;
  auto theirs = other.ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 0.5, 30, QString());
  FakeEditorWindow myWindow(mine.get());
  FakeEditorWindow theirWindow(theirs.get());
  control->CloseAllPropertyWindows();
  EXPECT_EQ(myWindow.unloaded, 1);
  EXPECT_EQ(theirWindow.unloaded, 0);
}

// The library's own dialog, modeless: the double-click names the new item; cancelling it removes
// the item through the collection (the host hears BeforeDelete) and reports the cancel.
TEST_F(ItemOps, CancellingTheRealDialogOfANewItemRemovesIt) {
  ScopedDialogs library(&LibraryDialogs::instance());
  // A modal dialog would hold the double-click in its own event loop, and the test could never
  // reach the dialog to cancel it.
  control->setDefaultDialogModal(false);
  QStringList host;
  QObject::connect(control.get(), &Schedule::BeforeDelete, control.get(),
                   [&host](qint32 index, QString&, bool&) { host << QStringLiteral("BeforeDelete %1").arg(index); });
  QObject::connect(control.get(), &Schedule::DefaultDialogCancelClick, control.get(),
                   [&host](qint32 index) { host << QStringLiteral("DefaultDialogCancelClick %1").arg(index); });
  doubleClick(cell(1, 10));
  ASSERT_EQ(items().Count(), 1);
  EXPECT_TRUE(take().contains("DblClick 1"));
  // The test holds no pointer to the dialog, so it is looked up among the top-level windows;
  // hidden ones are skipped.
  frmApptProperties* dialog = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<frmApptProperties*>(window); found && found->isVisible()) dialog = found;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->SelectedItem(), items().Item(ItemKey(1)));
  dialog->reject();
  settle();
  EXPECT_EQ(items().Count(), 0);
  // The order matters: the item is deleted first, so the cancel that follows carries index 0, not
  // 1.
  EXPECT_EQ(host, (QStringList{"BeforeDelete 1", "DefaultDialogCancelClick 0"}));
}

}  // namespace
