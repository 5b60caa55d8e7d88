#include <functional>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>
#include <QScreen>

#include "mvschedule/lists/tests/support/ListHidings.h"
#include "mvschedule/lists/tests/support/TaskListFixture.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"
#include "platform/testing/PixelChecks.h"
#include "platform/testing/Snapshots.h"

namespace {

class TaskListWidget : public TaskListFixture {
 protected:
  void SetUp() override {
    TaskListFixture::SetUp();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
  }
  QWidget* canvas() { return list->canvas(); }
  QLineEdit* textBox() { return list->findChild<QLineEdit*>("txtBox"); }
  QDateTimeEdit* picker() { return list->findChild<QDateTimeEdit*>("DTPicker1"); }
  QScrollBar* hScroll() { return list->findChild<QScrollBar*>("HScroll"); }
  // The middle of a task row (1-based) in a user column.
  QPoint rowPoint(qint32 row, qint32 column = 1) {
    const auto col = list->Columns()->Item(column);
    return QPoint(col->Left() + list->GetSkewX() + col->Width() / 2,
                  list->TaskAreaTop() + (row - list->TopRow()) * list->RowHeight() + list->RowHeight() / 2);
  }
  QPoint addRowPoint(qint32 column = 1) {
    const auto col = list->Columns()->Item(column);
    return QPoint(col->Left() + col->Width() / 2, list->HeaderHeight() + list->RowHeight() / 2);
  }
  void fill(int count) {
    for (int i = 1; i <= count; ++i) addTask(*list, {QStringLiteral("Task %1").arg(i), "", ""});
  }
  qint32 selectedIndex() { return list->SelectedItem() ? list->SelectedItem()->Index() : -1; }
  // Opens the date picker's calendar with a click on its arrow.
  void openTheCalendar() {
    QStyleOptionComboBox arrow;
    arrow.initFrom(picker());
    arrow.editable = true;
    arrow.subControls = QStyle::SC_All;
    QTest::mouseClick(picker(), Qt::LeftButton, {},
                      picker()->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, picker()).center());
  }
  // Opens the date picker's calendar and picks the date it shows there with Enter.
  void pickTheShownDateInTheCalendar() {
    openTheCalendar();
    QCalendarWidget* calendar = picker()->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    QTest::keyClick(calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview"), Qt::Key_Return);
    ASSERT_FALSE(calendar->isVisible());
  }

  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
};

TEST_F(TaskListWidget, RowsAndColumnsSitWhereTheLayoutPutsThem) {
  addColumns(*list);
  fill(2);
  list->resize(300 + list->width() - canvas()->width(), 300);
  list->Refresh();
  EXPECT_GE(list->HeaderHeight(), 20);
  EXPECT_EQ(list->RowHeight(), QFontMetrics(list->Font()).height() + 8);
  EXPECT_EQ(list->GetRowFromY(list->HeaderHeight()), 0);
  EXPECT_EQ(list->TaskAreaTop(), list->HeaderHeight() + list->RowHeight() + 6);
  EXPECT_EQ(list->Tasks()->Item(1)->RowTop(), list->TaskAreaTop());
  EXPECT_EQ(list->Tasks()->Item(2)->RowTop(), list->TaskAreaTop() + list->RowHeight());
  // The separator band under the add row belongs to no row.
  EXPECT_EQ(list->GetRowFromY(list->TaskAreaTop() - 2), -1);
  EXPECT_EQ(list->GetRowFromY(list->HeaderHeight() - 1), -1);
  EXPECT_EQ(list->HitTest(0, list->TaskAreaTop() + 5 * list->RowHeight()), nullptr);
  std::vector<qint32> lefts;
  for (const auto& c : *list->Columns()) lefts.push_back(c->Left());
  EXPECT_EQ(lefts, (std::vector<qint32>{40, 140, 240}));
  EXPECT_EQ(list->Columns()->TotalWidth(), 340);
  EXPECT_EQ(canvas()->width(), 300);
  EXPECT_TRUE(hScroll()->isEnabled());
  EXPECT_EQ(hScroll()->maximum(), 2);
  list->setAllowAdd(false);
  EXPECT_EQ(list->TaskAreaTop(), list->HeaderHeight());
  EXPECT_EQ(list->GetRowFromY(list->HeaderHeight() - 1), -1);
}

TEST_F(TaskListWidget, AutoRedrawOffThenOnPaintsOnce) {
  addColumns(*list);
  QSignalSpy repaints(list.get(), &TaskList::Repaint);
  list->setAutoRedraw(false);
  fill(10);
  EXPECT_EQ(repaints.count(), 0);
  list->setAutoRedraw(true);
  EXPECT_EQ(repaints.count(), 1);
  // Refresh raises Repaint also while drawing is off.
  list->setAutoRedraw(false);
  list->Refresh();
  EXPECT_EQ(repaints.count(), 2);
}

TEST_F(TaskListWidget, ClearRepaintsOnce) {
  addColumns(*list);
  fill(20);
  QSignalSpy repaints(list.get(), &TaskList::Repaint);
  list->Tasks()->Clear();
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(TaskListWidget, KeysMoveTheCellCursor) {
  addColumns(*list);
  fill(3);
  struct Case {
    const char* name;
    qint32 startRow;  // selected task, 0 the add row, -1 nothing
    qint32 startColumn;
    bool allowAdd;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    qint32 row;  // CurrentRow afterwards
    qint32 column;
    qint32 selected;  // selected task afterwards, -1 none
  };
  const Case cases[] = {
      {"first key selects task 1", -1, 1, true, Qt::Key_Down, {}, 1, 1, 1},
      {"down", 1, 1, true, Qt::Key_Down, {}, 2, 1, 2},
      {"down on the last task", 3, 1, true, Qt::Key_Down, {}, 3, 1, 3},
      {"up on task 1 with the add row", 1, 1, true, Qt::Key_Up, {}, 0, 1, -1},
      {"up on task 1 without the add row", 1, 1, false, Qt::Key_Up, {}, 1, 1, 1},
      {"right", 1, 1, true, Qt::Key_Right, {}, 1, 2, 1},
      {"right from the last column", 1, 3, true, Qt::Key_Right, {}, 2, 1, 2},
      {"left from column 1", 2, 1, true, Qt::Key_Left, {}, 1, 3, 1},
      {"tab", 1, 3, true, Qt::Key_Tab, {}, 2, 1, 2},
      {"shift+tab", 2, 1, true, Qt::Key_Backtab, Qt::ShiftModifier, 1, 3, 1},
      {"escape on the add row", 0, 1, true, Qt::Key_Escape, {}, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->setAllowAdd(c.allowAdd);
    if (c.startRow > 0) {
      list->setSelectedItem(list->Tasks()->Item(c.startRow));
    } else {
      list->setSelectedItem(nullptr);
      // Escape on the add row leaves it: start there by pressing Up from task 1.
      if (c.startRow == 0) {
        list->setSelectedItem(list->Tasks()->Item(1));
        QTest::keyClick(canvas(), Qt::Key_Up);
      } else {
        QTest::keyClick(canvas(), Qt::Key_Escape);
        list->setSelectedItem(nullptr);
        // No selection and no current row: the state a new list starts in.
        ASSERT_TRUE(list->SelectedItem() == nullptr);
      }
    }
    while (list->CurrentColumn() < c.startColumn) QTest::keyClick(canvas(), Qt::Key_Right);
    while (list->CurrentColumn() > c.startColumn) QTest::keyClick(canvas(), Qt::Key_Left);
    if (c.startRow > 0) list->setSelectedItem(list->Tasks()->Item(c.startRow));
    QTest::keyClick(canvas(), c.key, c.mods);
    EXPECT_EQ(list->CurrentRow(), c.row);
    EXPECT_EQ(list->CurrentColumn(), c.column);
    EXPECT_EQ(selectedIndex(), c.selected);
    EXPECT_FALSE(textBox()->isVisible());
  }
}

TEST_F(TaskListWidget, SpaceTogglesDoneAndDeleteRemoves) {
  addColumns(*list);
  fill(3);
  list->setSelectedItem(list->Tasks()->Item(2));
  QTest::keyClick(canvas(), Qt::Key_Space);
  EXPECT_EQ(list->Tasks()->Item(2)->PercentComplete(), 100);
  bool cancel = true;
  QObject::connect(list.get(), &TaskList::BeforeDelete, list.get(), [&](std::shared_ptr<CTaskEl>, bool& c) { c = cancel; });
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(list->Tasks()->Count(), 3);
  cancel = false;
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(list->Tasks()->Count(), 2);
  EXPECT_EQ(selectedIndex(), 2);
  list->setAllowDelete(false);
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(list->Tasks()->Count(), 2);
}

TEST_F(TaskListWidget, DeletingTheOnlyTaskSelectsNothing) {
  addColumns(*list);
  fill(1);
  list->setSelectedItem(list->Tasks()->Item(1));
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(list->Tasks()->Count(), 0);
  EXPECT_EQ(list->SelectedItem(), nullptr);
  EXPECT_EQ(list->CurrentRow(), -1);
  EXPECT_EQ(prompt_.messageCount(), 0);
  EXPECT_EQ(events.filter("AfterDelete"), QStringList({"AfterDelete 1"}));
}

TEST_F(TaskListWidget, AClickOpensTheEditorHalfASecondLaterWithTheTextSelected) {
  addColumns(*list);
  fill(2);
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, rowPoint(2));
  EXPECT_EQ(events.filter("TaskClick"), QStringList({"TaskClick 2"}));
  EXPECT_FALSE(textBox()->isVisible());
  clock.advanceMs(499);
  EXPECT_FALSE(textBox()->isVisible());
  clock.advanceMs(1);
  ASSERT_TRUE(textBox()->isVisible());
  EXPECT_EQ(textBox()->text(), "Task 2");
  EXPECT_EQ(textBox()->selectedText(), "Task 2");
  // Enter commits and reports the edit, also unchanged.
  QTest::keyClick(textBox(), Qt::Key_Return);
  EXPECT_FALSE(textBox()->isVisible());
  EXPECT_EQ(events.filter("AfterCellEdit"), QStringList({"AfterCellEdit 1 2 Task 2"}));
}

TEST_F(TaskListWidget, ADoubleClickRaisesTaskDblClickAndOpensNoEditor) {
  addColumns(*list);
  fill(2);
  const QPoint at = rowPoint(1);
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, canvas()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(canvas(), &dbl);
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at);
  clock.advanceMs(2000);
  EXPECT_EQ(events.filter("TaskDblClick"), QStringList({"TaskDblClick 1"}));
  EXPECT_FALSE(textBox()->isVisible());
  EXPECT_FALSE(picker()->isVisible());
}

TEST_F(TaskListWidget, EscLeavesTheCellAndEnterInTheAddRowAppends) {
  addColumns(*list);
  fill(1);
  list->EditCell(1, 1);
  textBox()->setText("changed");
  QTest::keyClick(textBox(), Qt::Key_Escape);
  EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(1)->Text(), "Task 1");
  EXPECT_TRUE(events.filter("AfterCellEdit").isEmpty());

  QTest::mouseClick(canvas(), Qt::LeftButton, {}, addRowPoint(1));
  ASSERT_TRUE(textBox()->isVisible());
  EXPECT_TRUE(list->IsAdding());
  QTest::keyClicks(textBox(), "New one");
  events.clear();
  QTest::keyClick(textBox(), Qt::Key_Return);
  ASSERT_EQ(list->Tasks()->Count(), 2);
  EXPECT_EQ(list->Tasks()->Item(2)->TaskItems()->Item(1)->Text(), "New one");
  EXPECT_EQ(events, QStringList({"BeforeAdd", "ValidateAdd 2", "AfterAdd 2"}));
  // Ready for the next task: the add row's editor is open again, empty, in the same column.
  EXPECT_TRUE(textBox()->isVisible());
  EXPECT_EQ(textBox()->text(), "");
  EXPECT_EQ(list->CurrentRow(), 0);
  EXPECT_EQ(list->CurrentColumn(), 1);
}

TEST_F(TaskListWidget, AnOpenEditGoesIntoTheTaskItWasOpenedOnWhateverTheHostDoesToTheList) {
  struct Case {
    const char* name;
    bool inBeforeCellEdit;  // the host changes the list as the edit opens, else while it is open
    std::function<void(CTaskCol&)> change;
    QStringList subjects;
    QStringList edits;
  };
  const Case cases[] = {
      {"a task before it removed", false, [](CTaskCol& t) { t.Remove(1); }, {"edited", "three"}, {"AfterCellEdit 1 1 edited"}},
      {"a task added before it", false, [](CTaskCol& t) { t.Add(1); }, {"", "one", "edited", "three"},
       {"AfterCellEdit 1 3 edited"}},
      {"the edited task removed", false, [](CTaskCol& t) { t.Remove(2); }, {"one", "three"}, {}},
      {"every task cleared", false, [](CTaskCol& t) { t.Clear(); }, {}, {}},
      {"a task before it removed as it opens", true, [](CTaskCol& t) { t.Remove(1); }, {"edited", "three"},
       {"AfterCellEdit 1 1 edited"}},
      {"the task removed as it opens", true, [](CTaskCol& t) { t.Remove(2); }, {"one", "three"}, {}},
  };
  addColumns(*list);
  for (const bool redraw : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1, AutoRedraw %2").arg(c.name).arg(redraw).toStdString());
      list->setAutoRedraw(true);
      list->Tasks()->Clear();
      for (const char* subject : {"one", "two", "three"}) addTask(*list, {subject, "", ""});
      list->setAutoRedraw(redraw);
      events.clear();
      prompt_.clear();
      QMetaObject::Connection opening;
      if (c.inBeforeCellEdit)
        opening = QObject::connect(list.get(), &TaskList::BeforeCellEdit, list.get(),
                                   [&](qint32, qint32, bool&) { c.change(*list->Tasks()); });
      list->EditCell(1, 2);
      QObject::disconnect(opening);
      if (textBox()->isVisible()) textBox()->setText("edited");
      if (!c.inBeforeCellEdit) c.change(*list->Tasks());
      // The edit ends with the change or at the latest with Enter.
      if (textBox()->isVisible()) QTest::keyClick(textBox(), Qt::Key_Return);
      EXPECT_FALSE(textBox()->isVisible());
      QStringList subjects;
      for (const auto& task : *list->Tasks()) subjects << task->TaskItems()->Item(1)->Text();
      EXPECT_EQ(subjects, c.subjects);
      EXPECT_EQ(events.filter("AfterCellEdit"), c.edits);
      EXPECT_EQ(prompt_.messageCount(), 0);
    }
  }
}

// The editors were hidden only while they were visible: with the list's page of a tab widget left,
// the edit was stored as the editor lost the focus, but the editor came back with the page, bound
// to nothing (more typing and Enter stored nothing, raised nothing, and it stayed); where nothing
// took the focus from it, nothing was stored and a host that reloaded lost the edit. Each editor
// stores its edit once when the list stops showing it, however it is hidden, and stays closed.
TEST_F(TaskListWidget, AnOpenEditIsStoredOnceWhenTheListStopsShowingItAndDoesNotComeBack) {
  struct Editor {
    const char* name;
    qint32 column;
    std::function<QWidget*()> box;
    std::function<void()> edit;
    QString stored;
  };
  const Editor editors[] = {
      {"text box", 1, [this] { return textBox(); },
       [this] {
         textBox()->selectAll();
         QTest::keyClicks(textBox(), "typed");
       },
       "typed"},
      {"date picker", 2, [this] { return picker(); },
       [this] {
         picker()->setSelectedSection(QDateTimeEdit::MonthSection);
         QTest::keyClick(picker(), Qt::Key_Up);
       },
       Globals::DateText(mv::OleDate::fromDate(clock.now().date().addMonths(1)))},
  };
  // The host reloads its tasks from what the list holds.
  const auto reload = [this] {
    std::vector<QStringList> kept;
    for (const auto& task : *list->Tasks()) kept.push_back(cellsOf(*task));
    list->Tasks()->Clear();
    for (const QStringList& cells : kept) addTask(*list, cells);
  };
  addColumns(*list);
  for (const Editor& editor : editors) {
    for (const ListHiding& hiding : kListHidings) {
      for (const bool reloads : {false, true}) {
        SCOPED_TRACE(std::string(editor.name) + ", " + hiding.name + (reloads ? ", reloaded" : ""));
        list->Tasks()->Clear();
        addTask(*list, {"one", "", ""});
        addTask(*list, {"two", "", ""});
        TabHost host(*list);
        ASSERT_TRUE(host.active);
        list->EditCell(editor.column, 1);
        QWidget* const box = editor.box();
        ASSERT_TRUE(box->isVisible());
        editor.edit();
        events.clear();
        hiding.hide(host.tabs, *list, [&] {
          if (reloads) reload();
        });
        QApplication::processEvents();
        const QStringList told{QStringLiteral("AfterCellEdit %1 1 %2").arg(editor.column).arg(editor.stored)};
        EXPECT_EQ(events.filter("AfterCellEdit"), told);
        ASSERT_EQ(list->Tasks()->Count(), 2);
        EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(editor.column)->Text(), editor.stored);
        // Shown again, no editor stands over the list, and what would reach one stores nothing.
        hiding.show(host.tabs, *list);
        QApplication::processEvents();
        EXPECT_FALSE(box->isVisible());
        if (box->isVisible()) {
          QTest::keyClicks(box, "more");
          QTest::keyClick(box, Qt::Key_Return);
        }
        EXPECT_EQ(events.filter("AfterCellEdit"), told);
        EXPECT_EQ(cellsOf(*list->Tasks()->Item(2)), QStringList({"two", "", ""}));
      }
    }
  }
}

// A host that switched its page while the date picker's calendar was open (from a timer, say) lost
// the date picked there: the picker was not told it lost the focus, and its calendar stayed open
// over the other page. The date is stored as the page goes, and the calendar closes with the picker.
TEST_F(TaskListWidget, APickerWhoseCalendarIsOpenIsStoredAndClosedWhenTheListStopsShowingIt) {
  addColumns(*list);
  addTask(*list, {"one", "", ""});
  TabHost host(*list);
  ASSERT_TRUE(host.active);
  list->EditCell(2, 1);
  ASSERT_TRUE(picker()->isVisible());
  openTheCalendar();
  QCalendarWidget* calendar = picker()->calendarWidget();
  ASSERT_TRUE(calendar->isVisible());
  QTest::keyClick(calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview"), Qt::Key_Right);
  events.clear();
  host.tabs.setCurrentIndex(1);
  QApplication::processEvents();
  const QString tomorrow = Globals::DateText(mv::OleDate::fromDate(clock.now().date().addDays(1)));
  EXPECT_EQ(events.filter("AfterCellEdit"), QStringList({"AfterCellEdit 2 1 " + tomorrow}));
  EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(2)->Text(), tomorrow);
  EXPECT_FALSE(calendar->isVisible());
  host.tabs.setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_FALSE(picker()->isVisible());
  EXPECT_EQ(events.filter("AfterCellEdit").size(), 1);
}

TEST_F(TaskListWidget, TheClickToEditDelayOpensTheClickedTaskWhereTheHostMovedIt) {
  addColumns(*list);
  for (const char* subject : {"one", "two", "three"}) addTask(*list, {subject, "", ""});
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, rowPoint(2));
  list->Tasks()->Remove(1);
  clock.advanceMs(500);
  ASSERT_TRUE(textBox()->isVisible());
  EXPECT_EQ(textBox()->text(), "two");
  EXPECT_EQ(list->CurrentRow(), 1);
}

TEST_F(TaskListWidget, DateAndTimeCellsEditThroughThePicker) {
  addColumns(*list);
  fill(1);
  // Text that is no date opens the picker at the clock's now; that date picked in the calendar is
  // stored, alone.
  list->Tasks()->Item(1)->TaskItems()->Item(2)->setText("soon");
  list->EditCell(2, 1);
  ASSERT_TRUE(picker()->isVisible());
  EXPECT_EQ(picker()->dateTime(), clock.now());
  pickTheShownDateInTheCalendar();
  QTest::keyClick(picker(), Qt::Key_Return);
  EXPECT_FALSE(picker()->isVisible());
  const QString stored = list->Tasks()->Item(1)->TaskItems()->Item(2)->Text();
  EXPECT_EQ(stored, Globals::DateText(mv::OleDate::fromDateTime(QDateTime(clock.now().date(), QTime(0, 0)))));
  // A time picked keeps the hour and minute only.
  list->Tasks()->Item(1)->TaskItems()->Item(3)->setText(Globals::DateText(mv::OleDate::fromDateTime(
      QDateTime(QDate(1899, 12, 30), QTime(14, 35, 50)))));
  list->EditCell(3, 1);
  ASSERT_TRUE(picker()->isVisible());
  EXPECT_EQ(picker()->time(), QTime(14, 35, 50));
  picker()->setSelectedSection(QDateTimeEdit::MinuteSection);
  QTest::keyClick(picker(), Qt::Key_Up);
  QTest::keyClick(picker(), Qt::Key_Return);
  EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(3)->Text(),
            Globals::DateText(mv::OleDate::fromDateTime(QDateTime(QDate(1899, 12, 30), QTime(14, 36, 0)))));
  EXPECT_EQ(events.filter("AfterCellEdit").size(), 2);
}

// Regression: a date cell holding a time as well ("1700-05-05 10:30"), opened in its picker and
// left without a change, was stored as the date alone and the time was gone. A cell whose picker
// is left as it opened keeps its text exactly, however the edit ends. So does a cell the picker
// cannot read (a text, an empty cell, a date in a form of another locale): it showed the clock's
// now, and today's date replaced the text.
TEST_F(TaskListWidget, ACellLeftUnchangedInItsPickerKeepsItsText) {
  addColumns(*list);
  const QString seconds =
      Globals::DateText(mv::OleDate::fromDateTime(QDateTime(QDate(1899, 12, 30), QTime(14, 35, 50))));
  const QString readable = Globals::DateText(mv::OleDate::fromDate(QDate(2024, 12, 25)));
  struct Case {
    const char* name;
    qint32 column;
    QString text;
    std::function<void()> finish;
  };
  const auto enter = [this] { QTest::keyClick(picker(), Qt::Key_Return); };
  const auto tab = [this] { QTest::keyClick(picker(), Qt::Key_Tab); };
  const auto clickAway = [this] { QTest::mouseClick(canvas(), Qt::LeftButton, {}, rowPoint(2)); };
  const Case cases[] = {
      {"a date with a time, Enter", 2, "1700-05-05 10:30", enter},
      {"a date with a time, Tab", 2, "1700-05-05 10:30", tab},
      {"a date with a time, a click on another task", 2, "1700-05-05 10:30", clickAway},
      {"a time with seconds, Enter", 3, seconds, enter},
      {"a readable date, Enter", 2, readable, enter},
      {"a date and time of another form, Enter", 2, "12/25/2024 8:00 PM", enter},
      {"a text, Tab", 2, "call on Monday", tab},
      {"an empty cell, a click on another task", 2, "", clickAway},
      {"a text in a time cell, Enter", 3, "call on Monday", enter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->Tasks()->Clear();
    addTask(*list, {"one", "", ""})->TaskItems()->Item(c.column)->setText(c.text);
    addTask(*list, {"two", "", ""});
    QStringList reported;
    const auto log = QObject::connect(list.get(), &TaskList::AfterCellEdit, list.get(),
                                      [&](qint32, qint32, const QString& value) { reported << value; });
    // Opened as a user does: a click on the cell, and the editor half a second later.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, rowPoint(1, c.column), QApplication::doubleClickInterval() + 10);
    clock.advanceMs(500);
    ASSERT_TRUE(picker()->isVisible());
    c.finish();
    QObject::disconnect(log);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_TRUE(list->Tasks()->Item(1)->TaskItems()->Item(c.column)->Text() == c.text);
    EXPECT_EQ(reported, QStringList{c.text});
  }
}

// Regression: a time cell's picker kept the one day its time stood on, so every date cell opened
// after it showed 30 December 1899 and stored that day once the user changed anything.
TEST_F(TaskListWidget, ADateCellOpensOnItsOwnDateAfterATimeCellWasEdited) {
  addColumns(*list);
  const auto dateText = [](const QDate& d) { return Globals::DateText(mv::OleDate::fromDate(d)); };
  addTask(*list, {"one", dateText(QDate(2024, 3, 5)), "14:35"});
  list->EditCell(3, 1);
  ASSERT_TRUE(picker()->isVisible());
  QTest::keyClick(picker(), Qt::Key_Return);
  list->EditCell(2, 1);
  ASSERT_TRUE(picker()->isVisible());
  EXPECT_EQ(picker()->date(), QDate(2024, 3, 5));
  picker()->setSelectedSection(QDateTimeEdit::MonthSection);
  QTest::keyClick(picker(), Qt::Key_Up);
  QTest::keyClick(picker(), Qt::Key_Return);
  EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(2)->Text(), dateText(QDate(2024, 4, 5)));
}

// The text box cut a cell at 32,767 characters, and Enter or Tab with nothing changed stored the cut
// text and reported it as an edit (Esc kept it whole). A box left as it opened writes nothing and
// reports the cell as it stands; one the user typed into stores all of it.
TEST_F(TaskListWidget, ATextCellIsNeverCutByItsEditor) {
  addColumns(*list);
  const QString longText = QString(32766, u'a') + QStringLiteral(u"\U0001F600") + QString(100, u'b');
  struct Case {
    const char* name;
    std::function<void(QLineEdit&)> finish;
    QString stored;
  };
  const Case cases[] = {
      {"Enter", [](QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Return); }, longText},
      {"Tab", [](QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Tab); }, longText},
      {"End, a letter and Enter",
       [](QLineEdit& box) {
         QTest::keyClick(&box, Qt::Key_End);
         QTest::keyClick(&box, Qt::Key_C);
         QTest::keyClick(&box, Qt::Key_Return);
       },
       longText + "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->Tasks()->Clear();
    addTask(*list, {longText, "", ""});
    QStringList reported;
    const auto log = QObject::connect(list.get(), &TaskList::AfterCellEdit, list.get(),
                                      [&](qint32, qint32, const QString& value) { reported << value; });
    list->EditCell(1, 1);
    ASSERT_TRUE(textBox()->isVisible());
    EXPECT_EQ(textBox()->text().size(), longText.size());
    c.finish(*textBox());
    QObject::disconnect(log);
    const QString cell = list->Tasks()->Item(1)->TaskItems()->Item(1)->Text();
    EXPECT_EQ(cell.size(), c.stored.size());
    EXPECT_TRUE(cell == c.stored);
    // Reported once, whole, also when nothing changed.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0] == c.stored);
  }
}

// The date picker's earliest date was 14 September 1752: a cell of 5 May 1700 came back as that day
// on Enter. Every date from the year 100 on is kept, and picked with the keys.
TEST_F(TaskListWidget, ADateCellKeepsADateBefore1753) {
  addColumns(*list);
  const auto text = [](int y, int m, int d) { return Globals::DateText(mv::OleDate::fromDate(QDate(y, m, d))); };
  struct Case {
    QDate date;
    int yearsDown;  // Down presses on the year
    QDate stored;
  };
  const Case cases[] = {
      {QDate(1700, 5, 5), 0, QDate(1700, 5, 5)},
      {QDate(1752, 9, 14), 1, QDate(1751, 9, 14)},
      {QDate(101, 1, 1), 1, QDate(100, 1, 1)},
      {QDate(9999, 12, 31), 0, QDate(9999, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    list->Tasks()->Clear();
    addTask(*list, {"one", text(c.date.year(), c.date.month(), c.date.day()), ""});
    list->EditCell(2, 1);
    ASSERT_TRUE(picker()->isVisible());
    EXPECT_EQ(picker()->date(), c.date);
    picker()->setSelectedSection(QDateTimeEdit::YearSection);
    for (int i = 0; i < c.yearsDown; ++i) QTest::keyClick(picker(), Qt::Key_Down);
    QTest::keyClick(picker(), Qt::Key_Return);
    EXPECT_EQ(list->Tasks()->Item(1)->TaskItems()->Item(2)->Text(), text(c.stored.year(), c.stored.month(), c.stored.day()));
  }
}

TEST_F(TaskListWidget, ACheckBoxClickTicksTheTaskAndReportsIt) {
  addColumns(*list);
  fill(1);
  const QPoint box(30, rowPoint(1).y());
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, box);
  EXPECT_EQ(list->Tasks()->Item(1)->PercentComplete(), 100);
  EXPECT_EQ(events.filter("Task"), QStringList({"TaskClick 1", "TaskChecked 1 1"}));
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, box, QApplication::doubleClickInterval() + 10);
  EXPECT_EQ(list->Tasks()->Item(1)->PercentComplete(), 0);
  EXPECT_EQ(events.filter("TaskChecked").last(), "TaskChecked 1 0");
}

TEST_F(TaskListWidget, NarrowColumnsRaiseBeforeCellEditAndShowNoEditor) {
  list->Columns()->Add("Narrow", ctText, 13);
  list->Columns()->Add("Day", ctDate, 10);
  fill(1);
  int asked = 0;
  QObject::connect(list.get(), &TaskList::BeforeCellEdit, list.get(), [&](qint32, qint32, bool&) { ++asked; });
  list->EditCell(1, 1);
  list->EditCell(2, 1);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(textBox()->isVisible());
  EXPECT_FALSE(picker()->isVisible());
}

TEST_F(TaskListWidget, DraggingAColumnEdgeResizesItNoNarrowerThanTen) {
  list->Columns()->Add("Subject", ctText, 40);
  list->Columns()->Add("Other", ctText, 100);
  std::vector<QString> log;
  QObject::connect(list.get(), &TaskList::BeforeColumnResize, list.get(),
                   [&](qint32 c, qint32 w, bool&) { log.push_back(QStringLiteral("Before %1 %2").arg(c).arg(w)); });
  QObject::connect(list.get(), &TaskList::AfterColumnResize, list.get(),
                   [&](qint32 c, qint32 w) { log.push_back(QStringLiteral("After %1 %2").arg(c).arg(w)); });
  const QPoint edge(80, list->HeaderHeight() / 2);
  QTest::mouseMove(canvas(), edge);
  QTest::mousePress(canvas(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(canvas(), edge - QPoint(50, 0));
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, edge - QPoint(50, 0));
  EXPECT_EQ(list->Columns()->Item(1)->Width(), 10);
  EXPECT_EQ(list->Columns()->Item(2)->Left(), 50);
  EXPECT_EQ(log, (std::vector<QString>{"Before 1 40", "After 1 10"}));
}

TEST_F(TaskListWidget, APressAndReleaseOnAColumnEdgeKeepsItsWidthAfterAnEarlierDrag) {
  addColumns(*list);
  std::vector<QString> log;
  QObject::connect(list.get(), &TaskList::BeforeColumnResize, list.get(),
                   [&](qint32 c, qint32 w, bool&) { log.push_back(QStringLiteral("Before %1 %2").arg(c).arg(w)); });
  QObject::connect(list.get(), &TaskList::AfterColumnResize, list.get(),
                   [&](qint32 c, qint32 w) { log.push_back(QStringLiteral("After %1 %2").arg(c).arg(w)); });
  const auto edgeOf = [&](qint32 column) {
    const auto col = list->Columns()->Item(column);
    return QPoint(col->Left() + col->Width() + list->GetSkewX(), list->HeaderHeight() / 2);
  };
  const QPoint first = edgeOf(1);
  QTest::mouseMove(canvas(), first);
  QTest::mousePress(canvas(), Qt::LeftButton, {}, first);
  QTest::mouseMove(canvas(), first - QPoint(30, 0));
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, first - QPoint(30, 0));
  ASSERT_EQ(list->Columns()->Item(1)->Width(), 70);
  log.clear();
  const QPoint second = edgeOf(2);
  QTest::mouseMove(canvas(), second);
  QTest::mousePress(canvas(), Qt::LeftButton, {}, second);
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, second);
  EXPECT_EQ(list->Columns()->Item(1)->Width(), 70);
  EXPECT_EQ(list->Columns()->Item(2)->Width(), 100);
  EXPECT_EQ(list->Columns()->Item(3)->Width(), 100);
  EXPECT_EQ(log, (std::vector<QString>{"Before 2 100", "After 2 100"}));
}

TEST_F(TaskListWidget, ScrolledHeaderAndEdgesUseTheDrawnPositions) {
  addColumns(*list);
  list->resize(300 + list->width() - canvas()->width(), 300);
  hScroll()->setValue(1);
  ASSERT_EQ(list->FirstVisibleCol(), 2);
  EXPECT_EQ(list->GetSkewX(), -100);
  std::vector<qint32> clicked;
  QObject::connect(list.get(), &TaskList::ColumnHeaderClick, list.get(),
                   [&](qint32 c, qint16, qint16, qint32, qint32) { clicked.push_back(c); });
  // Column 2 is drawn from x 40: a click at x 50 is on its header.
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(50, list->HeaderHeight() / 2));
  EXPECT_EQ(clicked, std::vector<qint32>{2});
  // Column 2's right edge is drawn at x 140; dragging it there resizes column 2.
  const QPoint edge(140, list->HeaderHeight() / 2);
  QTest::mouseMove(canvas(), edge);
  QTest::mousePress(canvas(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(canvas(), edge + QPoint(20, 0));
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, edge + QPoint(20, 0));
  EXPECT_EQ(list->Columns()->Item(2)->Width(), 120);
  EXPECT_EQ(list->Columns()->Item(1)->Width(), 100);
}

TEST_F(TaskListWidget, TheWheelMovesTheSelectionOneTaskPerNotch) {
  addColumns(*list);
  fill(40);
  list->setSelectedItem(list->Tasks()->Item(1));
  QWheelEvent down(QPointF(100, 100), canvas()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas(), &down);
  EXPECT_EQ(selectedIndex(), 3);
  for (int i = 0; i < 40; ++i) QApplication::sendEvent(canvas(), &down);
  EXPECT_EQ(selectedIndex(), 40);
  EXPECT_GE(40, list->TopRow() + list->VisibleRows() - 2);
  list->setSelectedItem(list->Tasks()->Item(1));
  QWheelEvent up(QPointF(100, 100), canvas()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas(), &up);
  EXPECT_EQ(selectedIndex(), 1);
}

TEST_F(TaskListWidget, TopRowIsClampedToTheReachableRows) {
  addColumns(*list);
  EXPECT_EQ(list->TopRow(), 0);
  fill(50);
  list->setTopRow(0);
  EXPECT_EQ(list->TopRow(), 1);
  list->setTopRow(1000);
  EXPECT_EQ(list->TopRow(), 50 - list->VisibleRows() + 2);
}

TEST_F(TaskListWidget, PropertiesSurviveTheBag) {
  list->setAllowMove(true);
  list->setDateFormat("yyyy-mm-dd");
  list->setBackColor(0x00FFEEDD);
  list->setAddText("New task");
  mv::PropertyBag bag;
  list->WriteProperties(bag);
  TaskList other;
  other.ReadProperties(bag);
  EXPECT_TRUE(other.AllowMove());
  EXPECT_EQ(other.DateFormat(), "yyyy-mm-dd");
  EXPECT_EQ(other.BackColor(), 0x00FFEEDDu);
  EXPECT_EQ(other.AddText(), "New task");
  EXPECT_TRUE(other.AllowDelete());
}

TEST_F(TaskListWidget, DesignSampleShowsThreeColumnsAndTasks) {
  list->LoadDesignSample();
  ASSERT_EQ(list->Columns()->Count(), 3);
  EXPECT_EQ(list->Columns()->Item(2)->Caption(), "Date");
  EXPECT_EQ(list->Columns()->Item(2)->ColumnType(), ctTime);
  ASSERT_EQ(list->Tasks()->Count(), 3);
  EXPECT_EQ(list->Tasks()->Item(2)->PercentComplete(), 100);
  EXPECT_EQ(list->Tasks()->Item(3)->ForeColor(), 0x0000FFu);
}

// A cell is one line. A subject wider than its column used to be cut off mid-letter with nothing
// to show it went on, and one of several lines showed its first with no sign of the others; both
// end in "..." now. A text of 100,000 characters does the same (it used to be laid out whole on
// every paint, a second a repaint). The dots sit on the baseline, so the last strokes of the cell's
// text lie low; a letter cut at the edge, or a line's last letter, would reach up to the top.
TEST_F(TaskListWidget, ACellTooLongForItsLineEndsInDots) {
  struct Case {
    const char* name;
    QString text;
  };
  QString words;
  while (words.size() < 100000) words += QStringLiteral("Call the customer about the quote. ");
  const Case cases[] = {
      {"wider than its column", QString(60, u'W')},
      {"of two lines", QStringLiteral("Call\r\nback")},
      {"of 100,000 characters", words},
  };
  addColumns(*list);
  list->setBackColor(0x00FFFFFFu);
  auto task = addTask(*list, {"", "", ""});
  task->setForeColor(0x00000000u);
  const auto col = list->Columns()->Item(1);
  const QFontMetrics fm(list->Font());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    task->TaskItems()->Item(1)->setText(c.text);
    list->Refresh();
    const QImage image = canvas()->grab().toImage();
    const int left = col->Left() + list->GetSkewX() + 4;
    const int right = col->Left() + list->GetSkewX() + col->Width() - 1;
    const int top = task->RowTop() + 4;
    const auto inkIn = [&](int x, int y0, int y1) {
      return mv::hasInkNearer(image, mv::devicePixels(image, QRect(x, y0, 1, y1 - y0)), Qt::black, Qt::white);
    };
    int last = -1;  // the rightmost column of the text
    for (int x = left; x <= right; ++x)
      if (inkIn(x, top, task->RowTop() + list->RowHeight() - 2)) last = x;
    ASSERT_GT(last, left);
    EXPECT_LE(last, right);
    // The last dot and the one before it: nothing in the upper half of the line.
    const int dots = fm.horizontalAdvance(QStringLiteral("..."));
    for (int x = last - dots / 2; x <= last; ++x) EXPECT_FALSE(inkIn(x, top, top + fm.ascent() / 2)) << "x " << x;
  }
}

// A tip shows no more than the screen holds. Tasks with a line of 100,000 characters or 5,000
// lines were laid out whole in their tips, a quarter of a second each time the pointer reached one.
TEST_F(TaskListWidget, ATipShowsNoMoreThanTheScreenHolds) {
  addColumns(*list);
  QString longLine;
  while (longLine.size() < 100000) longLine += QStringLiteral("Call the customer about the quote. ");
  QString manyLines;
  for (int i = 1; i <= 5000; ++i) manyLines += QStringLiteral("Line %1\r\n").arg(i);
  addTask(*list, {longLine, "", ""});
  addTask(*list, {manyLines, "", ""});
  addTask(*list, {QStringLiteral("Call back"), QStringLiteral("2026-03-04"), ""});
  list->Refresh();
  const QRect screen = canvas()->screen()->availableGeometry();
  const QFontMetrics metrics(QToolTip::font());
  const auto tipOver = [&](qint32 row) {
    const QPoint at = rowPoint(row);
    QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    return QToolTip::text().split(QLatin1Char('\n'));
  };
  for (qint32 row : {1, 2}) {
    SCOPED_TRACE(row);
    const QStringList lines = tipOver(row);
    EXPECT_LE(lines.size(), screen.height() / metrics.lineSpacing());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), screen.width());
  }
  const QStringList longTip = tipOver(1);
  EXPECT_TRUE(longTip.first().startsWith(QStringLiteral("Subject: Call the customer")));
  EXPECT_TRUE(longTip.first().endsWith(QStringLiteral("...")));
  EXPECT_EQ(longTip.mid(1), (QStringList{QStringLiteral("Due: ") + ResText(328), QStringLiteral("At: ") + ResText(328)}));
  const QStringList manyTip = tipOver(2);
  EXPECT_EQ(manyTip.first(), QStringLiteral("Subject: Line 1"));
  EXPECT_TRUE(manyTip.last().endsWith(QStringLiteral("...")));
  // A short task's tip is whole, a line to a column.
  EXPECT_EQ(tipOver(3).join(QStringLiteral("\r\n")),
            list->Tasks()->Item(3)->toString(list->Columns(), list->DateFormat(), list->TimeFormatString()));
}

// Pictures of a filled list in the light and a dark palette, for people to look at.
TEST_F(TaskListWidget, Snapshots) {
  if (mv::snapshotFolder().isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS not set";
  addColumns(*list);
  fill(4);
  list->Tasks()->Item(2)->setPercentComplete(100);
  list->Tasks()->Item(1)->TaskItems()->Item(2)->setText("2026-03-04");
  list->Tasks()->Item(1)->TaskItems()->Item(3)->setText("14:30");
  list->Tasks()->Item(4)->TaskItems()->Item(1)->setText("Call the customer back about the second quote");
  list->resize(460, 220);
  list->setSelectedItem(list->Tasks()->Item(3));
  list->setGridColorEmpty(0x80000010u);
  EXPECT_TRUE(mv::writeSnapshots(*list, "TaskList"));
}

}  // namespace
