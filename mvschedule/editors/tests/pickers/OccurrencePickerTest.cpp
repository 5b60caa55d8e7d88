/*
 * Checks the dialog in which the user ticks single occurrences of a series. The fixture builds a
 * weekly series with a foreign item in the middle; tests then either set up the dialog by hand or
 * let ScheduleDialogs open it modally for the control. What comes back is a DialogResult with one
 * key set for each ticked row, or none if the dialog was cancelled. The rest looks at the columns
 * for each view mode, the sizes, the keyboard focus and the drawing of the check boxes.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/pickers/frmGroupSelect.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/testing/PixelChecks.h"
#include "platform/testing/Snapshots.h"

namespace {

using dialogtest::day;
using dialogtest::timeOf;
using dialogtest::WhenModal;

// A series of five weekly occurrences in Room2 and one unrelated item in between.
class OccurrencePickerTest : public dialogtest::DialogFixture {
 protected:
  // The series falls on 4, 11, 18 and 25 March and 1 April. "Other" is added after the second
  // occurrence, so from the third one on an item's place in the collection no longer matches its
  // row in the dialog.
  OccurrencePickerTest() {
    for (int week = 0; week < 5; ++week) {
      auto item = addItem(day(2024, 3, 4) + 7 * week, QStringLiteral("Room2"), timeOf(14, 30), 60,
                          QStringLiteral("Review %1").arg(week + 1), QStringLiteral("Text %1").arg(week + 1));
      if (week == 0) {
        groupId = item->GroupId();
      } else {
        // The first item keeps its group id as it was made and the others get it in lower case, so
        // the dialog finds all five only if it compares ids without regard to case.
        item->setGroupId(groupId.toLower());
      }
      series.append(item);
      if (week == 1) addItem(day(2024, 3, 12), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Other"));
    }
  }

  // Sets up the dialog without the control. The selected item names the series to list and is the
  // row ticked at the start.
  std::unique_ptr<frmGroupSelect> picker(ViewModeConstants viewMode, const std::shared_ptr<CScheduleEl>& selected) {
    auto dialog = std::make_unique<frmGroupSelect>();
    dialog->setRooms(control->Rooms());
    dialog->setTimeFormat(Hour24);
    dialog->setViewMode(viewMode);
    dialog->setTextDisplay(ttdcSubject);
    dialog->setScheduleItems(&items());
    dialog->setSelectedItem(selected);
    dialog->show();
    return dialog;
  }

  static QStringList headers(const frmGroupSelect& dialog) {
    QStringList texts;
    const QTreeWidgetItem* header = dialog.list()->headerItem();
    for (int c = 0; c < dialog.list()->columnCount(); ++c) texts << header->text(c);
    return texts;
  }

  static QStringList row(const frmGroupSelect& dialog, int r) {
    QStringList texts;
    const QTreeWidgetItem* line = dialog.list()->topLevelItem(r);
    for (int c = 0; c < dialog.list()->columnCount(); ++c) texts << line->text(c);
    return texts;
  }

  // Row numbers of the ticked occurrences, from the top; the tick sits in column 0.
  static QList<int> ticked(const frmGroupSelect& dialog) {
    QList<int> rows;
    for (int r = 0; r < dialog.list()->topLevelItemCount(); ++r) {
      if (dialog.list()->topLevelItem(r)->checkState(0) == Qt::Checked) rows.append(r);
    }
    return rows;
  }

  QString groupId;
  QList<std::shared_ptr<CScheduleEl>> series;
};

TEST_F(OccurrencePickerTest, ASeriesOpenedFromItsThirdItemListsFiveWithTheThirdTicked) {
  auto dialog = picker(vmcNormalDayTopTimeLeft, series[2]);
  ASSERT_EQ(dialog->list()->topLevelItemCount(), 5);
  // Rows count from 0, so the third occurrence is row 2. It is both ticked and current, which lets
  // the keyboard go on from there.
  EXPECT_EQ(ticked(*dialog), (QList<int>{2}));
  EXPECT_EQ(dialog->list()->currentItem(), dialog->list()->topLevelItem(2));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Specified"));
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdButton0")), Qt::LeftButton);
  ASSERT_TRUE(dialog->Result().isAccepted());
  const CAppointmentDetailCol* keys = dialog->Result().keys();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->Count(), 1);
  // The key collection counts from 1, unlike the rows.
  const auto key = keys->Item(1);
  // Index() is the place in the collection, which "Other" has shifted, so a dialog that returned
  // its row number would fail here.
  EXPECT_EQ(key->Index(), series[2]->Index());
  EXPECT_EQ(key->UniqueKey(), series[2]->UniqueKey());
  EXPECT_EQ(key->GroupId(), series[2]->GroupId());
  EXPECT_EQ(key->ClusterId(), series[2]->ClusterId());
}

TEST_F(OccurrencePickerTest, UnselectAllThenOkCancelsAsCancelDoes) {
  auto dialog = picker(vmcNormalDayTopTimeLeft, series[0]);
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdSelect1")), Qt::LeftButton);
  EXPECT_TRUE(ticked(*dialog).isEmpty());
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdButton0")), Qt::LeftButton);
  // OK with nothing ticked counts as a cancel, so callers never get an accepted result with an
  // empty key list.
  EXPECT_FALSE(dialog->Result().isAccepted());
  EXPECT_EQ(dialog->Result().keys(), nullptr);

  auto again = picker(vmcNormalDayTopTimeLeft, series[0]);
  QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("cmdSelect0")), Qt::LeftButton);
  EXPECT_EQ(ticked(*again).size(), 5);
  // Five ticks are set at this point, and Cancel must still discard them.
  QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("cmdButton1")), Qt::LeftButton);
  EXPECT_FALSE(again->Result().isAccepted());
  EXPECT_FALSE(again->isVisible());
}

TEST_F(OccurrencePickerTest, TheColumnsAndCellsFollowTheViewMode) {
  struct Case {
    ViewModeConstants viewMode;
    QStringList headers;
    QStringList firstRow;
  };
  // Formatted by the same function the model code offers, because a fixed text would depend on the
  // machine's regional settings.
  const QString date = mv::model::formatShortDate(day(2024, 3, 4));
  const Case cases[] = {
      {vmcNormalRoomTopTimeLeft, {"Appointment", "Room", "StartTime"}, {"Review 1", "Room2", "14:30"}},
      {vmcNormalDayTopTimeLeft, {"Appointment", "Date", "StartTime"}, {"Review 1", date, "14:30"}},
      {vmcNormalDayRoomTopTimeLeft, {"Appointment", "Date", "Room", "StartTime"}, {"Review 1", date, "Room2", "14:30"}},
      // The month view and the day planner show the cells under their headers too.
      {vmcMonth, {"Appointment", "Date", "Room", "StartTime"}, {"Review 1", date, "Room2", "14:30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewMode);
    auto dialog = picker(c.viewMode, series[0]);
    EXPECT_EQ(headers(*dialog), c.headers);
    EXPECT_EQ(row(*dialog, 0), c.firstRow);
  }
}

TEST_F(OccurrencePickerTest, AnUnknownRoomShowsAnEmptyCellAndNoRoomsNoRoomColumn) {
  series[1]->setRoom(QStringLiteral("Attic"));
  auto dialog = picker(vmcNormalRoomTopTimeLeft, series[0]);
  // In this mode the room is column 1. The row itself stays in the list; only its cell is empty.
  EXPECT_EQ(row(*dialog, 1).at(1), QString());
  // Takes effect for the dialog opened next, which then has no room column at all.
  control->Rooms()->Clear();
  auto roomless = picker(vmcNormalRoomTopTimeLeft, series[0]);
  EXPECT_EQ(headers(*roomless), (QStringList{"Appointment", "StartTime"}));
  EXPECT_EQ(row(*roomless, 0), (QStringList{"Review 1", "14:30"}));
}

TEST_F(OccurrencePickerTest, TheWidthStaysAndTheHeightMayGrow) {
  auto dialog = picker(vmcNormalDayTopTimeLeft, series[0]);
  // The width is fixed by equal limits, while the height may grow from 163 to a limit far beyond
  // any screen.
  EXPECT_EQ(dialog->minimumWidth(), dialog->maximumWidth());
  EXPECT_GE(dialog->minimumWidth(), 386);
  EXPECT_EQ(dialog->minimumHeight(), 163);
  EXPECT_GT(dialog->maximumHeight(), 10000);
}

TEST_F(OccurrencePickerTest, TheControlOpensItModalAndGetsThePickedKeySets) {
  ScheduleDialogs dialogs;
  ScheduleDialogs* previous = ScheduleDialogs::install(&dialogs);
  control->setTextDisplay(ttdcSubject);
  DialogResult result;
  {
    // Row 2 is already ticked when the dialog opens, so ticking rows 0 and 4 makes three. The
    // driver is set up first because the call below blocks until the dialog closes.
    WhenModal<frmGroupSelect> driver([](frmGroupSelect& dialog) {
      dialog.list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
      dialog.list()->topLevelItem(4)->setCheckState(0, Qt::Checked);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    });
    result = ScheduleDialogs::current()->PickOccurrences(*control, series[2]);
  }
  ScheduleDialogs::install(previous);
  ASSERT_NE(result.keys(), nullptr);
  QList<qint32> keys;
  for (const auto& key : *result.keys()) keys.append(key->UniqueKey());
  // The keys come in row order and not in the order of ticking, which began with row 2.
  EXPECT_EQ(keys, (QList<qint32>{series[0]->UniqueKey(), series[2]->UniqueKey(), series[4]->UniqueKey()}));

  WhenModal<frmGroupSelect> closer([](frmGroupSelect& dialog) { dialog.close(); });
  // Called on the local object directly, as the previous provider is installed again by now.
  // Closing the window without a button counts as a cancel.
  EXPECT_FALSE(dialogs.PickOccurrences(*control, series[2]).isAccepted());
}

// The list has the focus on the occurrence the user came from: Down and Space tick the next one.
TEST_F(OccurrencePickerTest, KeysPressedAtOnceTickOccurrencesInTheList) {
  ScheduleDialogs dialogs;
  ScheduleDialogs* previous = ScheduleDialogs::install(&dialogs);
  control->setTextDisplay(ttdcSubject);
  DialogResult result;
  {
    WhenModal<frmGroupSelect> driver([](frmGroupSelect& dialog) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* focus = QApplication::focusWidget();
      // The list itself must have the focus, since the keys below are sent to the focused widget.
      ASSERT_EQ(focus, dialog.list());
      // Down moves from row 2 to row 3 and Space ticks it. Row 2 keeps its tick, so two keys come
      // back.
      QTest::keyClick(focus, Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    });
    result = ScheduleDialogs::current()->PickOccurrences(*control, series[2]);
  }
  ScheduleDialogs::install(previous);
  ASSERT_NE(result.keys(), nullptr);
  QList<qint32> keys;
  for (const auto& key : *result.keys()) keys.append(key->UniqueKey());
  EXPECT_EQ(keys, (QList<qint32>{series[2]->UniqueKey(), series[3]->UniqueKey()}));
}

// At its first showing the columns used to be a few letters wide ("Appoint / Dat / Roo").
TEST_F(OccurrencePickerTest, EveryColumnFitsItsHeaderAndContentAtTheFirstShowing) {
  auto dialog = picker(vmcNormalDayRoomTopTimeLeft, series[0]);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  ASSERT_EQ(dialog->list()->columnCount(), 4);
  const QAbstractItemView* view = dialog->list();
  // Each of these columns must be at least as wide as its widest cell asks for. Cut texts anywhere
  // in the dialog, headers included, are looked for below.
  for (int c = 1; c < 4; ++c) EXPECT_GE(dialog->list()->columnWidth(c), view->sizeHintForColumn(c)) << c;
  EXPECT_EQ(dialogtest::clippedTexts(*dialog), QStringList());
  dialogtest::writePictures(*dialog, QStringLiteral("occurrence-picker"));
}

// On a dark palette the unticked boxes were dark on dark: the style drew their frame in a shade of
// the window colour. Some pixel of an unticked box is nearer the text colour than the base now.
TEST_F(OccurrencePickerTest, UntickedBoxesShowOnALightAndADarkPalette) {
  auto dialog = picker(vmcNormalDayRoomTopTimeLeft, series[0]);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTreeWidget* list = dialog->list();
  for (const QPalette& palette : {QApplication::palette(), mv::darkPalette()}) {
    SCOPED_TRACE(palette.color(QPalette::Base).name().toStdString());
    dialog->setPalette(palette);
    // The new palette has to be in effect before the viewport is grabbed.
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    // Row 1 is certain to be unticked, because the dialog was opened from the first occurrence.
    QTreeWidgetItem* row = list->topLevelItem(1);
    ASSERT_EQ(row->checkState(0), Qt::Unchecked);
    // Rebuilds what the view hands to the style for this cell, in order to ask the style where the
    // box lies. Without the check indicator feature and the text, the answer would not match what
    // was drawn.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(list->indexFromItem(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    option.checkState = Qt::Unchecked;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    ASSERT_FALSE(box.isEmpty());
    // The box is in logical pixels, while the grabbed image may have more on a scaled screen, so
    // it is converted before the pixels are compared.
    EXPECT_TRUE(mv::hasInkNearer(image, mv::devicePixels(image, box), palette.color(QPalette::Text),
                                 palette.color(QPalette::Base)));
  }
  dialog->setPalette(QApplication::palette());
}

}  // namespace
