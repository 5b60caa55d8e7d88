/*
 * Exercises the two ways of editing from the month view: through the list that opens from a
 * crowded day's marker, and in place in a text box over the entry. The list is modal, so a
 * WhenModal handler is set up before the click that opens it, and the click returns once the
 * handler has closed the dialog. In-place editing starts after a delay on a click on an entry that
 * is already selected, so those tests wait for the box to appear.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "mvschedule/editors/pickers/frmMoreAppointments.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/views/tests/month/MonthFixture.h"

namespace {

class MonthDialogsTest : public MonthFixture {
 protected:
  // Four items on 10 March in cells with room for one line: one entry and a marker.
  void crowdADay() {
    view->SetCurDate(3, 2026);
    for (int k = 0; k < 4; ++k) add(day(2026, 3, 10), 9 + k, 0, 30, QStringLiteral("item %1").arg(k + 1));
    // Gives the neighbouring day an item, so that a list not limited to the clicked day would show
    // five lines instead of four.
    add(day(2026, 3, 11), 9, 0, 30, QStringLiteral("next day"));
    setCellHeight(3 * view->layout().in.lineHeight + 4);
    view->Refresh();
    // A failed ASSERT leaves just this helper; the calling test continues.
    ASSERT_EQ(view->MoreMarkers().Count(), 1);
  }
  QPoint markerCentre() const {
    // Positions in the collection start at 1.
    const auto marker = view->MoreMarkers().Item(1);
    return QPoint((marker->Left() + marker->Right()) / 2, (marker->Top() + marker->Bottom()) / 2);
  }
};

TEST_F(MonthDialogsTest, ChoosingFromTheMarkersListOpensTheItem) {
  crowdADay();
  QList<qint32> opened;
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { opened << index; });
  QSignalSpy dblClicks(view->events(), &HostedViewEvents::DblClick);
  int lines = -1;
  dialogtest::WhenModal<frmMoreAppointments> choose([&](frmMoreAppointments& dialog) {
    lines = dialog.list()->topLevelItemCount();
    // The list counts from 0, so this is its third line, which is item 3 in the collection as
    // well, because the crowded day's items were added first.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(2));
    dialog.SelectComplete();
  });
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, markerCentre());
  EXPECT_EQ(lines, 4) << "the day's items, not the next day's";
  EXPECT_EQ(opened, QList<qint32>{3});
  // One click on the marker ends in one double-click report, carrying the chosen item's position.
  ASSERT_EQ(dblClicks.count(), 1);
  EXPECT_EQ(dblClicks.at(0).at(0).toInt(), 3);
}

// The item chosen from the list is deleted in its dialog: the double-click reports no item. It
// reported the position the item had held, which names the next item.
TEST_F(MonthDialogsTest, AnItemDeletedInTheDialogTheMarkersListOpenedIsNotReportedByItsOldPosition) {
  crowdADay();
  // Deletes the item as soon as its edit is requested. Of the five items the third goes, and "item
  // 4" moves up to position 3.
  QObject::connect(&items, &CScheduleCol::GoEdit,
                   [&](qint32 index, bool&, bool&) { items.Remove(ItemKey(index)); });
  QSignalSpy dblClicks(view->events(), &HostedViewEvents::DblClick);
  dialogtest::WhenModal<frmMoreAppointments> choose([&](frmMoreAppointments& dialog) {
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(2));
    dialog.SelectComplete();
  });
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, markerCentre());
  ASSERT_EQ(items.Count(), 4);
  ASSERT_EQ(dblClicks.count(), 1);
  // Positions start at 1, so 0 can name no item.
  EXPECT_EQ(dblClicks.at(0).at(0).toInt(), 0);
}

TEST_F(MonthDialogsTest, ClosingTheMarkersListDoesNothing) {
  crowdADay();
  QSignalSpy dblClicks(view->events(), &HostedViewEvents::DblClick);
  int edits = 0;
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32, bool&, bool&) { ++edits; });
  dialogtest::WhenModal<frmMoreAppointments> close([](frmMoreAppointments& dialog) { dialog.reject(); });
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, markerCentre());
  EXPECT_EQ(dblClicks.count(), 0);
  EXPECT_EQ(edits, 0);
}

TEST_F(MonthDialogsTest, SecondClickOnAnEntryEditsItsTextInPlace) {
  view->SetCurDate(3, 2026);
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  auto* box = view->findChild<QLineEdit*>(QStringLiteral("txtBox"));
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  EXPECT_EQ(view->SelectedItem(), item);
  // Waits out half a second in which the box must stay hidden, which also keeps the next click
  // well apart from this one.
  EXPECT_FALSE(QTest::qWaitFor([&] { return box->isVisible(); }, 500)) << "a first click only selects";
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 2000));
  EXPECT_EQ(box->text(), QStringLiteral("call"));
  QList<QString> texts;
  // Connected before the text is committed, to catch the new text as the event reports it.
  QObject::connect(view->events(), &HostedViewEvents::AfterEditText,
                   [&](qint32, QString& text, bool&) { texts << text; });
  box->setText(QStringLiteral("call back"));
  // Return commits the edit: the box closes, the event fires once and the item takes the text.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(texts, QList<QString>{QStringLiteral("call back")});
  EXPECT_EQ(item->DisplayText(), QStringLiteral("call back"));
}

// A first click on an entry only selects it, also when the host's handlers of the press shift the
// items' positions: the entry's item then took the position the item selected before had held, and
// the click started an edit in place.
TEST_F(MonthDialogsTest, AFirstClickStartsNoEditWhenTheItemsShiftUnderIt) {
  view->SetCurDate(3, 2026);
  const auto gone = add(day(2026, 3, 11), 9, 0, 30, QStringLiteral("gone"));
  const auto selected = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("selected"));
  // The three items hold positions 1, 2 and 3. Once the first is removed, this one takes position
  // 2, which the selected item held before the click.
  const auto clicked = add(day(2026, 3, 13), 9, 0, 30, QStringLiteral("clicked"));
  view->setSelectedItem(selected);
  const auto entry = view->DisplayItems().GetObject(clicked.get());
  ASSERT_TRUE(entry);
  // The point is worked out before the click, while the layout still matches what is on screen.
  const QPoint at((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
  QObject::connect(view->events(), &HostedViewEvents::ScheduleItemClick, view.get(), [&](qint32, qint16, qint16) {
    // An item no longer in a collection has no parent, so a repeated event does not try to remove
    // it twice.
    if (gone->Parent()) items.Remove(ItemKey(gone));
  });
  QSignalSpy edits(view->events(), &HostedViewEvents::BeforeEditText);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, at);
  // Confirms that the handler ran and the positions really shifted; otherwise the checks below
  // would prove nothing.
  ASSERT_EQ(gone->Parent(), nullptr);
  EXPECT_EQ(view->SelectedItem(), clicked);
  EXPECT_EQ(edits.count(), 0) << "a first click only selects";
}

TEST_F(MonthDialogsTest, EscapeDiscardsTheInPlaceEdit) {
  view->SetCurDate(3, 2026);
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  auto* box = view->findChild<QLineEdit*>(QStringLiteral("txtBox"));
  // Selecting the entry beforehand makes the single click below count as the second one, which
  // starts the edit.
  view->setSelectedItem(item);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 2000));
  box->setText(QStringLiteral("changed"));
  // Escape closes the box without writing its text back to the item.
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("call"));
}

}  // namespace
