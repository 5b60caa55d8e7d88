/*
 * Drives the find dialog through its own widgets: tests set texts, click buttons and press keys,
 * then read the results model, the status text and the signals of the control. The base fixture
 * fills the collection with three items and wires each dialog by hand, while the derived fixture
 * installs a dialog provider and opens windows the way the control does. A search runs in slices
 * on the event loop, so rows may only be read once isSearching() has turned false. Rows of deleted
 * items also leave later than the count changes, which is why those tests wait as well. One test
 * runs the search engine alone, without a window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/find/FindConditions.h"
#include "mvschedule/editors/find/FindResultsModel.h"
#include "mvschedule/editors/find/FindRun.h"
#include "mvschedule/editors/find/frmFind.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "platform/MvError.h"

namespace {

using dialogtest::day;
using dialogtest::timeOf;

// A find dialog set up as the control's GoFind sets it up, shown modeless.
class FindDialogTest : public dialogtest::DialogFixture {
 protected:
  // The items differ in day, room, start and length, so one expected list can tell which of them a
  // condition let through. They are added in date order, and unsorted results are expected in that
  // same order.
  FindDialogTest() {
    review = addItem(day(2024, 3, 13), QStringLiteral("Room1"), timeOf(9, 0), 45, QStringLiteral("Review"),
                     QStringLiteral("Review of the plan"));
    // This note is the only place where the first item contains "lunch". The expectation of two
    // rows for that word, Review and Lunch, rests on it.
    review->setNotes(QStringLiteral("Lunch afterwards"));
    standup = addItem(day(2024, 3, 14), QStringLiteral("Room2"), timeOf(10, 0), 30, QStringLiteral("Stand-up"),
                      QStringLiteral("Daily stand-up"));
    lunch = addItem(day(2024, 3, 15), QStringLiteral("Room1"), timeOf(12, 0), 60, QStringLiteral("Lunch"),
                    QStringLiteral("Lunch with Bob"));
  }

  // Pages: 0 words, 1 More Choices, 2 Advanced.
  std::unique_ptr<frmFind> open(ViewModeConstants viewMode = vmcNormalDayTopTimeLeft, int page = 0) {
    // The caller owns the dialog, and it uses the fixture's collection, rooms and history by
    // pointer. It therefore has to go before the fixture does, which a local variable in the test
    // body ensures.
    auto dialog = std::make_unique<frmFind>();
    dialog->setEventPass(context().eventPass.get());
    dialog->setTextDisplay(ttdcSubject);
    dialog->setAllowDelete(true);
    dialog->setAllowEdit(true);
    dialog->setTimeFormat(Hour24);
    dialog->setViewMode(viewMode);
    dialog->setSearchStrings(context().searchStrings.get());
    dialog->setScheduleItems(&items());
    dialog->setRooms(control->Rooms());
    // Stands in for the control's delete routine. The index is noted before the removal, so a test
    // can compare what the dialog asked for with the row that disappears.
    dialog->setDeleteItem([this](qint32 index) {
      deleted.append(index);
      return items().Remove(index);
    });
    dialog->findChild<QTabWidget*>(QStringLiteral("tabFind"))->setCurrentIndex(page);
    dialog->show();
    dialog->activateWindow();
    // Key presses and focus need an active window, so the dialog is handed out only after
    // activation. EXPECT is used because ASSERT can't leave a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }

  // Runs one search to its end: it sets the text, clicks Find and lets events run until the dialog
  // is idle. An empty text sets no word condition, so the other pages alone decide what is found.
  // A timeout fails the test, but the ASSERT leaves only this helper and the caller goes on.
  static void search(frmFind& dialog, const QString& text) {
    SCOPED_TRACE(text.toStdString());
    dialog.findChild<QComboBox*>(QStringLiteral("cboSearch"))->setEditText(text);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdFind")), Qt::LeftButton);
    ASSERT_TRUE(dialogtest::waitFor([&] { return !dialog.isSearching(); }));
  }

  // Reads the model and not the view, so the texts come in the model's row order. The header test
  // depends on this: sorting has to reorder the model itself to show up here.
  static QStringList column(const frmFind& dialog, int c) {
    QStringList texts;
    const FindResultsModel* model = dialog.results();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, c).data().toString();
    return texts;
  }

  static QTreeView* resultList(const frmFind& dialog) {
    return dialog.findChild<QTreeView*>(QStringLiteral("lvwResults"));
  }

  // Kept so that tests can change an item after it was added, or ask for its current index,
  // without looking it up in the collection.
  std::shared_ptr<CScheduleEl> review, standup, lunch;
  // Indexes the dialog asked to delete, in the order of the requests; filled by the callback set
  // in open().
  QList<qint32> deleted;
};

// The first search is what unfolds the window, so the collapsed state is checked on both sides of
// it. In this view mode the columns are text, date, room, start and end, numbered from 0.
TEST_F(FindDialogTest, AWordSearchListsTheFoundItemsWithTheirColumnsAndCount) {
  auto dialog = open(vmcNormalDayRoomTopTimeLeft);
  EXPECT_TRUE(dialog->isCollapsed());
  search(*dialog, QStringLiteral("lunch"));
  EXPECT_FALSE(dialog->isCollapsed());
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review", "Lunch"}));
  EXPECT_EQ(column(*dialog, 2), (QStringList{"Room1", "Room1"}));
  EXPECT_EQ(column(*dialog, 3), (QStringList{"09:00", "12:00"}));
  // The end is start plus length: 9:00 and 45 minutes give 09:45, 12:00 and 60 minutes give 13:00.
  EXPECT_EQ(column(*dialog, 4), (QStringList{"09:45", "13:00"}));
  EXPECT_EQ(dialog->results()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Appointment"));
  EXPECT_EQ(dialog->results()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Room"));
  EXPECT_EQ(dialog->statusText(), QStringLiteral("2 Appointments"));
  // Find and Stop exclude each other: once the search is over, only Find may be clicked.
  EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("cmdFind"))->isEnabled());
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("cmdStop"))->isEnabled());
}

// A mode that shows both date and room has five columns; a mode with just one of them has four,
// and the second header tells which one it is.
TEST_F(FindDialogTest, TheColumnsFollowTheViewMode) {
  struct Case {
    ViewModeConstants viewMode;
    int columns;
    QString second;
  };
  for (const Case& c : {Case{vmcNormalRoomTopTimeLeft, 4, "Room"}, Case{vmcNormalDayRoomLeftTimeTop, 5, "Date"},
                        Case{vmcMonth, 4, "Date"}}) {
    auto dialog = open(c.viewMode);
    EXPECT_EQ(dialog->results()->columnCount(), c.columns) << c.viewMode;
    EXPECT_EQ(dialog->results()->headerData(1, Qt::Horizontal).toString(), c.second) << c.viewMode;
  }
}

TEST_F(FindDialogTest, AnAllDayItemReadsEventInBothTimeColumns) {
  standup->setIsEvent(true);
  auto dialog = open();
  search(*dialog, QStringLiteral("stand"));
  // The default mode has no room column, so start and end are columns 2 and 3 here, not 3 and 4.
  EXPECT_EQ(column(*dialog, 2), (QStringList{"<Event>"}));
  EXPECT_EQ(column(*dialog, 3), (QStringList{"<Event>"}));
}

// The search used to end at an item whose room the control does not have.
TEST_F(FindDialogTest, AnUnknownRoomLeavesItsCellEmptyAndTheSearchGoesOn) {
  review->setRoom(QStringLiteral("Attic"));
  auto dialog = open(vmcNormalRoomTopTimeLeft);
  search(*dialog, QStringLiteral("lunch"));
  // Review comes first in the collection, so finding Lunch after it proves that the search went
  // past the unknown room.
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review", "Lunch"}));
  EXPECT_EQ(column(*dialog, 1), (QStringList{"", "Room1"}));
  // A room that can't be resolved is an ordinary case and must not raise a message.
  EXPECT_EQ(prompt_.messageCount(), 0);
}

// Texts are compared without regard to case and the first spelling stays: "Lunch", "lunch", "bob"
// and an empty text leave two entries, "Lunch" and "bob". The history belongs to the control's
// context and not to the dialog, so it outlives any one window.
TEST_F(FindDialogTest, TheHistoryHoldsEachTextOnce) {
  auto dialog = open();
  search(*dialog, QStringLiteral("Lunch"));
  search(*dialog, QStringLiteral("lunch"));
  search(*dialog, QStringLiteral("bob"));
  search(*dialog, QString());
  const CIdNameCol& history = *context().searchStrings;
  ASSERT_EQ(history.Count(), 2);
  // The collection counts from 1 and the combo box from 0, so "bob" is Item(2) here and
  // itemText(1) below.
  EXPECT_EQ(history.Item(1)->Name(), QStringLiteral("Lunch"));
  EXPECT_EQ(history.Item(2)->Name(), QStringLiteral("bob"));
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cboSearch"))->count(), 2);
  // A dialog opened later lists the history.
  auto second = open();
  EXPECT_EQ(second->findChild<QComboBox*>(QStringLiteral("cboSearch"))->itemText(1), QStringLiteral("bob"));
}

// The dialog follows the collection: an item removed elsewhere must leave the results without a
// new search.
TEST_F(FindDialogTest, DeletingAnItemInTheControlRemovesItsRowAndUpdatesTheCount) {
  auto dialog = open();
  search(*dialog, QString());
  ASSERT_EQ(dialog->results()->rowCount(), 3);
  items().Remove(standup->Index());
  // The count has to be right as soon as Remove() returns. The row may go later, through the event
  // loop, so the model is read only after the wait.
  EXPECT_EQ(dialog->statusText(), QStringLiteral("2 Appointments"));
  ASSERT_TRUE(dialogtest::waitFor([&] { return dialog->results()->rowCount() == 2; }));
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review", "Lunch"}));
}

TEST_F(FindDialogTest, EmptyingAManyItemCollectionTakesEveryRowOutInOneGo) {
  for (int i = 0; i < 200; ++i) addItem(day(2024, 3, 20), QStringLiteral("Room1"), timeOf(8, 0), 30, QStringLiteral("Bulk"));
  auto dialog = open();
  search(*dialog, QStringLiteral("bulk"));
  ASSERT_EQ(dialog->results()->rowCount(), 200);
  // Clearing affects 203 items, of which 200 have rows; the three from the fixture don't contain
  // "bulk". As with a single removal, the count is expected at once and the rows are waited for.
  items().Clear();
  EXPECT_EQ(dialog->statusText(), QStringLiteral("0 Appointments"));
  ASSERT_TRUE(dialogtest::waitFor([&] { return dialog->results()->rowCount() == 0; }));
}

TEST_F(FindDialogTest, StopEndsARunningSearchAndFindCanRunAgain) {
  for (int i = 0; i < 500; ++i) addItem(day(2024, 3, 20), QStringLiteral("Room1"), timeOf(8, 0), 30, QStringLiteral("Bulk"));
  auto dialog = open();
  // With 503 items and ten to a slice the search needs about 51 slices, which leaves time to stop
  // it halfway. With a large slice it could finish before the click on Stop.
  dialog->setItemsPerSlice(10);
  auto* cmdFind = dialog->findChild<QPushButton*>(QStringLiteral("cmdFind"));
  auto* cmdStop = dialog->findChild<QPushButton*>(QStringLiteral("cmdStop"));
  dialog->findChild<QComboBox*>(QStringLiteral("cboSearch"))->setEditText(QStringLiteral("bulk"));
  // search() can't be used here, as it waits for the end. The buttons must switch within the click
  // itself, before any slice has reported.
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_FALSE(cmdFind->isEnabled());
  EXPECT_TRUE(cmdStop->isEnabled());
  // Waiting for the first rows makes sure that Stop hits a search already under way, and that rows
  // found before it are in the list.
  ASSERT_TRUE(dialogtest::waitFor([&] { return dialog->results()->rowCount() > 0; }));
  QTest::mouseClick(cmdStop, Qt::LeftButton);
  ASSERT_TRUE(dialogtest::waitFor([&] { return !dialog->isSearching(); }));
  // Fewer than 500 rows proves that the search was cut short and did not simply finish.
  EXPECT_LT(dialog->results()->rowCount(), 500);
  EXPECT_TRUE(cmdFind->isEnabled());
  EXPECT_FALSE(cmdStop->isEnabled());
  // Esc stops a running search first and leaves the window open.
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  ASSERT_TRUE(dialogtest::waitFor([&] { return !dialog->isSearching(); }));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_LT(dialog->results()->rowCount(), 500);
}

TEST_F(FindDialogTest, TheSearchReadsTodayFromTheClock) {
  auto dialog = open(vmcNormalDayTopTimeLeft, 2);
  auto* field = dialog->findChild<QComboBox*>(QStringLiteral("cboField"));
  auto* condition = dialog->findChild<QComboBox*>(QStringLiteral("cboCondition"));
  // Entries are looked up by the value stored with them and not by position, so reordering the
  // lists does not break the test.
  field->setCurrentIndex(field->findData(qint32{FindConditions::fldDate}));
  condition->setCurrentIndex(condition->findData(7));  // today
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdAddToList")), Qt::LeftButton);
  search(*dialog, QString());
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review"}));
  // The criterion stays in the list and only the clock moves, from the day of Review to the day of
  // Lunch. The second result therefore shows that "today" is worked out at each search and not
  // when the criterion was added.
  clock_.set(QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
  search(*dialog, QString());
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Lunch"}));
}

// Follows one criterion through its life. The editing fields open one after another: a field
// enables the condition list, and a condition that needs a value enables the text box.
TEST_F(FindDialogTest, CriteriaAreAddedEditedAndRemoved) {
  auto dialog = open(vmcNormalDayTopTimeLeft, 2);
  auto* field = dialog->findChild<QComboBox*>(QStringLiteral("cboField"));
  auto* condition = dialog->findChild<QComboBox*>(QStringLiteral("cboCondition"));
  auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("txtValue"));
  auto* add = dialog->findChild<QPushButton*>(QStringLiteral("cmdAddToList"));
  auto* criteria = dialog->findChild<QTreeWidget*>(QStringLiteral("lvwCriteria"));
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(condition->isEnabled());

  field->setCurrentIndex(field->findData(qint32{FindConditions::fldLength}));
  EXPECT_TRUE(condition->isEnabled());
  EXPECT_EQ(condition->count(), 6);
  EXPECT_FALSE(value->isEnabled());
  // This is the condition whose row reads ">" further down.
  condition->setCurrentIndex(condition->findData(25));
  EXPECT_TRUE(value->isEnabled());
  QTest::keyClicks(value, QStringLiteral("30"));
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(criteria->topLevelItemCount(), 1);
  const QTreeWidgetItem* row = criteria->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral("Length"));
  EXPECT_EQ(row->text(1), QStringLiteral(">"));
  EXPECT_EQ(row->text(2), QStringLiteral("30"));
  EXPECT_EQ(field->currentIndex(), -1);  // the editing fields are cleared

  search(*dialog, QString());
  // The comparison is strict: of the lengths 45, 30 and 60, the Stand-up with exactly 30 drops
  // out.
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review", "Lunch"}));

  // A double-click puts the row back into the editing fields and takes it out of the list.
  emit criteria->itemDoubleClicked(criteria->topLevelItem(0), 0);
  EXPECT_EQ(criteria->topLevelItemCount(), 0);
  EXPECT_EQ(field->currentData().toInt(), FindConditions::fldLength);
  EXPECT_EQ(condition->currentData().toInt(), 25);
  EXPECT_EQ(value->text(), QStringLiteral("30"));

  // Remove takes the selected row and selects the one now in its place.
  QTest::mouseClick(add, Qt::LeftButton);
  field->setCurrentIndex(field->findData(qint32{FindConditions::fldAllDay}));
  condition->setCurrentIndex(condition->findData(29));
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(criteria->topLevelItemCount(), 2);
  // Nothing was typed for this criterion: the value text comes from the chosen condition.
  EXPECT_EQ(criteria->topLevelItem(1)->text(2), QStringLiteral("False"));
  // Row 0 is the Length criterion. Once it is gone, "All day event" moves up from row 1 to row 0
  // and has to be the current row, so that Remove can be clicked again.
  criteria->setCurrentItem(criteria->topLevelItem(0));
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdRemove")), Qt::LeftButton);
  ASSERT_EQ(criteria->topLevelItemCount(), 1);
  EXPECT_EQ(criteria->currentItem()->text(0), QStringLiteral("All day event"));
}

// The page unlocks in two steps: the option button enables the list of bounds, and picking an
// entry there enables the date picker.
TEST_F(FindDialogTest, MoreChoicesBoundsApplyOnlyWhenSpecified) {
  auto dialog = open(vmcNormalDayTopTimeLeft, 1);
  auto* specified = dialog->findChild<QAbstractButton*>(QStringLiteral("optSpecified"));
  auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cboDateStart"));
  auto* picker = dialog->findChild<QDateTimeEdit*>(QStringLiteral("dtpDateStart"));
  EXPECT_FALSE(list->isEnabled());
  specified->click();
  EXPECT_TRUE(list->isEnabled());
  EXPECT_FALSE(picker->isEnabled());
  list->setCurrentIndex(1);
  EXPECT_TRUE(picker->isEnabled());
  picker->setDate(QDate(2024, 3, 14));
  search(*dialog, QString());
  // The bound includes its own day: with 14 March, the Stand-up of that day is found along with
  // Lunch on the 15th, and only Review on the 13th is left out.
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Stand-up", "Lunch"}));
}

TEST_F(FindDialogTest, EnterOnAResultOpensItThroughTheCollection) {
  // The control answers GoEdit with its editor: the base dialogs show none.
  ScheduleDialogs noEditor;
  ScheduleDialogs* const previous = ScheduleDialogs::install(&noEditor);
  // The provider is a local object, so the previous one must be back before it is destroyed. The
  // guard is declared after it and thus runs first, on every way out of the test.
  const auto restore = qScopeGuard([previous] { ScheduleDialogs::install(previous); });
  QList<qint32> opened;
  // The flags passed by reference are left as they came; only the index is of interest.
  QObject::connect(&items(), &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { opened.append(index); });
  auto dialog = open();
  search(*dialog, QStringLiteral("lunch"));
  QTreeView* list = resultList(*dialog);
  // Row 1 is Lunch, since the search lists Review first. The signal must carry the item's index in
  // the collection, not this row number.
  list->setCurrentIndex(dialog->results()->index(1, 0));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(opened, (QList<qint32>{lunch->Index()}));
  // Enter opened the item and did not search again.
  EXPECT_FALSE(dialog->isSearching());
  dialog->setAllowEdit(false);
  QTest::keyClick(list, Qt::Key_Return);
  // With editing switched off Enter does nothing, so the count stays at the one opening from
  // before.
  EXPECT_EQ(opened.size(), 1);
}

// Delete goes through the callback from open(), so this checks the request, the removal and the
// vanishing row together.
TEST_F(FindDialogTest, DelOnAResultDeletesItThroughTheControl) {
  auto dialog = open();
  search(*dialog, QStringLiteral("lunch"));
  QTreeView* list = resultList(*dialog);
  list->setCurrentIndex(dialog->results()->index(1, 0));
  // Read beforehand, because the item is no longer in the collection after the key press.
  const qint32 index = lunch->Index();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(deleted, (QList<qint32>{index}));
  ASSERT_TRUE(dialogtest::waitFor([&] { return dialog->results()->rowCount() == 1; }));
  dialog->setAllowDelete(false);
  list->setCurrentIndex(dialog->results()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Delete);
  // The second key press hits a valid row, yet with deleting switched off no further request may
  // arrive.
  EXPECT_EQ(deleted.size(), 1);
}

TEST_F(FindDialogTest, ClickingAHeaderSortsAndClickingItAgainReverses) {
  auto dialog = open();
  search(*dialog, QString());
  QHeaderView* header = resultList(*dialog)->header();
  // Clicks go to the header's viewport, in whose coordinates sectionViewportPosition() answers.
  // Five pixels in keeps away from the section's edge, where a press can start a resize instead of
  // a sort.
  auto clickHeader = [&](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  clickHeader(2);  // start time
  // Ascending by start time equals the order in which the items were added, so it is the reversed
  // list after the next click that shows the sorting at work.
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Review", "Stand-up", "Lunch"}));
  clickHeader(2);
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Lunch", "Stand-up", "Review"}));
  clickHeader(0);
  // Another column starts ascending again, even though the last sort was descending.
  EXPECT_EQ(column(*dialog, 0), (QStringList{"Lunch", "Review", "Stand-up"}));
}

TEST_F(FindDialogTest, TheCollapsedWindowKeepsItsHeightAndGrowsAfterTheFirstSearch) {
  auto dialog = open();
  // Equal minimum and maximum heights are what keep the user from resizing the collapsed window.
  EXPECT_EQ(dialog->minimumHeight(), dialog->maximumHeight());
  EXPECT_GE(dialog->minimumHeight(), 246);
  EXPECT_GE(dialog->minimumWidth(), 441);
  const int collapsed = dialog->height();
  search(*dialog, QStringLiteral("lunch"));
  // Qt's default maximum is 16777215, so a value above 10000 means that the fixed height has been
  // lifted.
  EXPECT_GT(dialog->maximumHeight(), 10000);
  EXPECT_GE(dialog->minimumHeight(), collapsed + 21);
  EXPECT_GT(dialog->height(), collapsed);
}

TEST_F(FindDialogTest, ClosingTellsTheControlThroughTheRelay) {
  QSignalSpy afterFind(control.get(), &Schedule::AfterFind);
  auto dialog = open();
  dialog->close();
  EXPECT_EQ(afterFind.count(), 1);
  // Destroying a dialog that is already closed must not announce its end a second time.
  dialog.reset();
  EXPECT_EQ(afterFind.count(), 1);
}

// A search that fails ends with the rows found so far and reports once.
TEST_F(FindDialogTest, ASearchThatFailsEndsWithTheRowsFoundSoFar) {
  FindRun run;
  std::vector<FindResultRow> rows;
  int made = 0;
  // Set up before start(), so that the signal can't be missed however early it comes.
  QSignalSpy finished(&run, &FindRun::finished);
  run.start(
      &items(), FindQuery(),
      [&](const CScheduleEl& item) {
        // The first item becomes a row; on the second the counter reaches 2 and the conversion
        // throws. That leaves exactly one row, and finished must still be emitted.
        if (++made == 2) throw mv::MvError(5, QStringLiteral("Invalid procedure call"));
        return FindResultRow::of(item, ttdcSubject, Hour24, nullptr);
      },
      [&](std::vector<FindResultRow> found) { rows.insert(rows.end(), found.begin(), found.end()); });
  ASSERT_TRUE(dialogtest::waitFor([&] { return finished.count() == 1; }));
  EXPECT_FALSE(run.isRunning());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, QStringLiteral("Review"));
  EXPECT_EQ(prompt_.messageCount(), 1);
}

// Adds a dialog provider of its own to the fixture, so that windows are opened by ScheduleDialogs
// and not by open(). The destructor body runs before the members are destroyed, so the previous
// provider is back in place while dialogs_ still exists.
class FindDialogOpening : public FindDialogTest {
 protected:
  FindDialogOpening() { previous_ = ScheduleDialogs::install(&dialogs_); }
  ~FindDialogOpening() override { ScheduleDialogs::install(previous_); }

  // Looks for the windows among the application's top-level widgets. A closed dialog that still
  // awaits deletion is hidden and does not count. Qt promises no order for the list, so callers
  // should check only what holds for whichever window comes first.
  static QList<frmFind*> openFinds() {
    QList<frmFind*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* f = qobject_cast<frmFind*>(w); f && f->isVisible()) found.append(f);
    }
    return found;
  }

  ScheduleDialogs dialogs_;
  ScheduleDialogs* previous_ = nullptr;
};

TEST_F(FindDialogOpening, AModelessDialogTakesTheControlsSettingsAndClosesWithIt) {
  control->setTextDisplay(ttdcSubject);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  ScheduleDialogs::current()->Find(*control, nullptr);
  // A second call must open a second window and not bring the first one forward.
  ScheduleDialogs::current()->Find(*control, nullptr);
  QList<frmFind*> finds = openFinds();
  ASSERT_EQ(finds.size(), 2);
  frmFind* dialog = finds.first();
  EXPECT_FALSE(dialog->AmIModal());
  EXPECT_EQ(dialog->ScheduleItems(), &items());
  EXPECT_EQ(dialog->TextDisplay(), ttdcSubject);
  EXPECT_EQ(dialog->ViewMode(), vmcNormalRoomTopTimeLeft);
  EXPECT_EQ(dialog->SearchStrings(), context().searchStrings.get());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

  QSignalSpy afterFind(control.get(), &Schedule::AfterFind);
  ScheduleDialogs::current()->CloseAllFindWindows(*control);
  EXPECT_TRUE(openFinds().isEmpty());
  // One signal for each of the two windows closed.
  EXPECT_EQ(afterFind.count(), 2);
  // Lets pending events and deferred deletions run while the fixture is still complete.
  QTest::qWait(0);
}

TEST_F(FindDialogOpening, AModalDialogReturnsOnceClosed) {
  control->setFindDialogModal(true);
  bool wasModal = false;
  // Find() does not return while a modal dialog is open, so what is to happen inside it has to be
  // set up beforehand. Without the close() in here the call would block.
  dialogtest::WhenModal<frmFind> closeIt([&](frmFind& dialog) {
    wasModal = dialog.AmIModal() && dialog.isModal();
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    dialog.close();
  });
  ScheduleDialogs::current()->Find(*control, nullptr);
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(openFinds().isEmpty());
}

TEST_F(FindDialogOpening, AnOpenDialogGoesWhenItsControlGoes) {
  ScheduleDialogs::current()->Find(*control, nullptr);
  ASSERT_EQ(openFinds().size(), 1);
  control.reset();
  // Checked without a wait: the window has to be gone as part of the control's destruction, since
  // it works on that control's data.
  EXPECT_TRUE(openFinds().isEmpty());
  QTest::qWait(0);
}

// Ctrl+F and then the words: what is typed at once is what the dialog looks for.
TEST_F(FindDialogOpening, TypingAtOnceAfterCtrlFFillsSearchFor) {
  control->setAllowFind(true);
  control->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
  QTest::keyClick(control.get(), Qt::Key_F, Qt::ControlModifier);
  QList<frmFind*> finds = openFinds();
  ASSERT_EQ(finds.size(), 1);
  frmFind* dialog = finds.first();
  // The focus is settled only once the dialog is the active window; keys sent earlier could miss
  // it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // The keys go to whatever widget has the focus and not to cboSearch by name. A dialog that opens
  // with the focus elsewhere thus fails the check of the text below.
  QTest::keyClicks(focus, QStringLiteral("Lunch"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(dialogtest::waitFor([&] { return !dialog->isSearching(); }));
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cboSearch"))->currentText(), "Lunch");
  EXPECT_EQ(column(*dialog, 0).size(), 2);
  dialog->close();
}

// The result list used to show one row under "2 Appointments", with two-line texts cut to one.
TEST_F(FindDialogTest, TheResultListShowsSeveralRowsAndWholeTwoLineTexts) {
  // The line break makes this a two-line row, which the height checks below need.
  review->setSubject(QStringLiteral("Review\r\nof the plan"));
  auto dialog = open();
  EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
  dialogtest::writePictures(*dialog, QStringLiteral("find-dialog-collapsed"));
  search(*dialog, QStringLiteral("Lunch"));
  // Lets the layout of the unfolded window settle before anything is measured.
  QApplication::processEvents();
  auto* list = dialog->findChild<QTreeView*>(QStringLiteral("lvwResults"));
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(dialog->statusText(), QStringLiteral("2 Appointments"));
  const int line = list->fontMetrics().lineSpacing();
  for (int r = 0; r < 2; ++r)
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(r, 0)))) << r;
  EXPECT_GE(list->visualRect(list->model()->index(0, 0)).height(), 2 * line);
  // Room for four rows of two lines: at a line spacing of 16 pixels the viewport must be at least
  // 128 high.
  EXPECT_GE(list->viewport()->height(), 4 * 2 * line);
  EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
  dialogtest::writePictures(*dialog, QStringLiteral("find-dialog"));
}

}  // namespace
