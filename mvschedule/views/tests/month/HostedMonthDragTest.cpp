/*
 * Runs drags on the month view inside a Schedule control: entries moved within it, items exchanged
 * with another control's grid, schedule files taken in and handed out, and the category bar drawn
 * on an entry. Most tests press on an entry and advance the fake clock; the ScopedRunner then
 * receives the QDrag and hands its data to a target widget, so it has to be installed before the
 * press. The action the runner returns is what the source acts on when the drag ends. The fixture
 * writes the control's signals to a shared log, which tests compare with the expected events in
 * order.
 */
#include <QDrag>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/views/tests/month/MonthFixture.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "platform/testing/Snapshots.h"

namespace {

using mv::deliver;

// A control in view 8 showing March 2026, logging the events a drag raises.
class HostedMonthDrag : public ::testing::Test {
 protected:
  HostedMonthDrag() {
    SetResLanguage(QStringLiteral("en"));
    control = makeControl();
    Schedule* c = control.get();
    QObject::connect(c, &Schedule::BeforeDrag, [this](qint32 index, DragOperationConstants op, bool&) {
      log << QStringLiteral("BeforeDrag %1 %2").arg(index).arg(op);
    });
    QObject::connect(c, &Schedule::DragDropScheduleItem,
                     [this](double date, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&,
                            bool&) { log << QStringLiteral("DragDropScheduleItem %1").arg(dayOf(date)); });
    QObject::connect(c, &Schedule::BeforeMove,
                     [this](std::shared_ptr<CScheduleEl>, qint32 index, ViewModeConstants oldMode, double date,
                            const QString& room, double time, ViewModeConstants newMode, bool&, bool&) {
                       // The time is a fraction of a day, so it is logged as rounded minutes: 9:00
                       // is 0.375, written as 540. An empty room leaves two spaces in a row in the
                       // logged line.
                       log << QStringLiteral("BeforeMove %1 %2 %3 %4 %5 %6")
                                  .arg(index)
                                  .arg(oldMode)
                                  .arg(dayOf(date))
                                  .arg(room)
                                  .arg(qRound(time * 1440))
                                  .arg(newMode);
                     });
    QObject::connect(c, &Schedule::AfterMove, [this](std::shared_ptr<CScheduleEl> item) {
      log << QStringLiteral("AfterMove %1").arg(dayOf(item->StartDate()));
    });
    // The effect uses the numeric values of Qt's drop actions: 1 for a copy, 2 for a move.
    QObject::connect(c, &Schedule::DragComplete, [this](qint32& effect) { log << QStringLiteral("DragComplete %1").arg(effect); });
  }
  ~HostedMonthDrag() override {
    // Destroys the control while the log still exists and the language is still set. The lambdas
    // above capture this, and log is declared after control, so leaving it to the members' own
    // order would destroy the log first.
    control.reset();
    SetResLanguage(QString());
  }
  static int dayOf(double date) { return mv::OleDate::toDate(date).day(); }
  static std::unique_ptr<Schedule> makeControl() {
    auto c = std::make_unique<Schedule>();
    c->resize(800, 600);
    c->show();
    c->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
    c->setViewMode(vmcMonth);
    // The selected date decides the month shown. The tests below rely on March when they turn a
    // day number into a cell.
    c->setSelectorStartDate(day(2026, 3, 2));
    return c;
  }
  static ScheduleMonth* month(Schedule& c) { return c.findChild<ScheduleMonth*>(); }
  // Returns the centre of the first entry that shows the item, which is where a test presses. The
  // entry must already be laid out. If there is none, the failure is recorded but the test runs on
  // with the point (0, 0).
  static QPoint entryOf(ScheduleMonth& v, const std::shared_ptr<CScheduleEl>& item) {
    for (const auto& entry : v.DisplayItems())
      if (entry->ScheduleItem() == item)
        return QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
    ADD_FAILURE() << "no entry";
    return {};
  }
  std::shared_ptr<CScheduleEl> add(Schedule& c, int d, int hour, int length) {
    // The start time is a fraction of a day, so hour 9 becomes 0.375; the length is in minutes.
    auto item = c.ScheduleItems()->Add(QString(), day(2026, 3, d), QString(), hour / 24.0, length, QStringLiteral("visit"));
    // Lays the month out again so that entryOf finds an entry for the new item.
    month(c)->Refresh();
    return item;
  }

  // The prompt and the clock are each declared before the scope object that holds their address,
  // so they outlive it.
  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
  std::unique_ptr<Schedule> control;
  QStringList log;
};

TEST_F(HostedMonthDrag, EntryDraggedToAnotherDayMovesThereAndTheControlRaisesItsMoveEvents) {
  ScheduleMonth* view = month(*control);
  ASSERT_EQ(view->Month(), 3);
  auto item = add(*control, 10, 9, 45);
  const qint32 key = item->UniqueKey();
  // Stands in for the drag loop: it drops the data on the 24th and returns the view's answer as
  // the outcome of the drag.
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(view->surface(), drag.mimeData(), offered, view->layout().cellOfDay(24).center());
  });
  QTest::mousePress(view->surface(), Qt::LeftButton, {}, entryOf(*view, item));
  // Holds the button past the drag delay. The whole drag, drop included, runs inside this call, so
  // the checks below see its finished state.
  clock.advanceMs(200);
  CScheduleCol& items = *control->ScheduleItems();
  ASSERT_EQ(items.Count(), 1);
  // The item is read back from the collection and recognised by its key, so the check does not
  // depend on the pressed object being the one stored after the move.
  EXPECT_EQ(items.Item(ItemKey(1))->UniqueKey(), key);
  EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, 3, 24));
  EXPECT_EQ(items.Item(ItemKey(1))->Length(), 45);
  // The move line reads: position 1, old view 8, day 24, no room, 540 minutes (9:00), new view 8.
  // The order matters too: the drop is announced before the move, and DragComplete comes last.
  EXPECT_EQ(log, (QStringList{"BeforeDrag 1 2", "DragDropScheduleItem 24", "BeforeMove 1 8 24  540 8", "AfterMove 24",
                              "DragComplete 2"}));
  EXPECT_EQ(control->SelectedItem(), items.Item(ItemKey(1)));
}

TEST_F(HostedMonthDrag, EmptiedConflictPromptLetsAConflictingMoveThrough) {
  control->setConflictWarn(true);
  ScheduleMonth* view = month(*control);
  // Occupies 9:00 to 10:00 on the 14th. The dragged item keeps its 9:00 start and lasts 30
  // minutes, so dropping it on that day must conflict.
  add(*control, 14, 9, 60);
  auto item = add(*control, 10, 9, 30);
  int asked = 0;
  QObject::connect(control.get(), &Schedule::BeforeConflictPrompt, [&](QString& prompt) {
    ++asked;
    // Blanks alone count as an emptied prompt.
    prompt = QStringLiteral("  ");
  });
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(view->surface(), drag.mimeData(), offered, view->layout().cellOfDay(14).center());
  });
  QTest::mousePress(view->surface(), Qt::LeftButton, {}, entryOf(*view, item));
  clock.advanceMs(200);
  // Proves that the conflict was found; without this check the move could have succeeded simply
  // because nothing overlapped.
  EXPECT_EQ(asked, 1);
  EXPECT_DOUBLE_EQ(control->ScheduleItems()->Item(ItemKey(2))->StartDate(), day(2026, 3, 14));
  // Only the From/To question was asked.
  EXPECT_EQ(prompt_.messageCount(), 1);
}

// An item of a control's grid dropped on another control's month view lands on that day, at its
// own time; the grid gives it up once the month view confirmed.
TEST_F(HostedMonthDrag, GridItemDroppedOnAnotherControlsMonthViewMovesThere) {
  auto grid = std::make_unique<Schedule>();
  grid->resize(800, 600);
  grid->show();
  auto item = grid->ScheduleItems()->Add(QString(), day(2026, 3, 3), QString(), 0.5, 60, QStringLiteral("from grid"));
  ScheduleContext& g = ScheduleContext::of(*grid);
  // begin() takes no item, so the selection has to name the one to drag before it is called.
  grid->setSelectedItem(item);
  Qt::DropActions allowed;
  // No QDrag runs here: the test plays both ends itself, with begin() for the start, deliver() for
  // the drop and complete() for the outcome. begin() also fills in the actions that the drop is
  // offered.
  QMimeData* data = g.dragSource().begin(allowed);
  ASSERT_NE(data, nullptr);
  ScheduleMonth* view = month(*control);
  EXPECT_EQ(deliver(view->surface(), data, allowed, view->layout().cellOfDay(18).center()), Qt::MoveAction);
  // Reports the outcome to the source, which then removes its item. Without this call the grid
  // would not learn that the move was accepted.
  g.dragSource().complete(Qt::MoveAction);
  // With no QDrag to take ownership of the data, the test has to delete it.
  delete data;
  EXPECT_EQ(grid->ScheduleItems()->Count(), 0);
  ASSERT_EQ(control->ScheduleItems()->Count(), 1);
  const auto moved = control->ScheduleItems()->Item(ItemKey(1));
  EXPECT_DOUBLE_EQ(moved->StartDate(), day(2026, 3, 18));
  EXPECT_NEAR(moved->StartTimeValue(), 0.5, 1e-9);
  EXPECT_TRUE(log.contains(QStringLiteral("AfterMove 18")));
}

// The other way: a month entry dropped on another control's grid takes the cell's day and time,
// and leaves the month view once the grid confirmed.
TEST_F(HostedMonthDrag, MonthEntryDroppedOnAnotherControlsGridMovesThere) {
  auto grid = std::make_unique<Schedule>();
  grid->resize(800, 600);
  grid->show();
  // Lets the newly shown grid process its pending events before its geometry is read.
  QApplication::processEvents();
  GridGeometry& g = ScheduleContext::of(*grid).geometry();
  const QPoint target(g.columnLeft(1) + g.columnWidth() / 2, g.rowTop(4) + g.rowHeight() / 2);
  // The expected day and time are asked of the grid at the drop point, so the test does not depend
  // on which dates or hours the grid happens to show.
  const double date = grid->GetDayFromCor(target.x(), target.y());
  const double time = grid->GetTimeFromCor(target.x(), target.y());
  // Stops the test if the point lies on no day, since the comparisons below would then mean
  // nothing.
  ASSERT_GT(date, 0);
  ScheduleMonth* view = month(*control);
  auto item = add(*control, 10, 9, 30);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // The drop goes to the grid's own drawing surface, although the press and the drag belong to
    // the month view.
    return deliver(ScheduleContext::of(*grid).picScreen, drag.mimeData(), offered, target);
  });
  QTest::mousePress(view->surface(), Qt::LeftButton, {}, entryOf(*view, item));
  clock.advanceMs(200);
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);
  ASSERT_EQ(grid->ScheduleItems()->Count(), 1);
  EXPECT_DOUBLE_EQ(grid->ScheduleItems()->Item(ItemKey(1))->StartDate(), date);
  EXPECT_NEAR(grid->ScheduleItems()->Item(ItemKey(1))->StartTimeValue(), time, 1e-9);
  EXPECT_EQ(log.last(), QStringLiteral("DragComplete 2"));
}

TEST_F(HostedMonthDrag, DroppedScheduleFileIsImportedAndAnsweredAsACopy) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("week.qsf"));
  {
    // The source control lives only inside this block, so the drop below has nothing but the file
    // to read from.
    auto source = std::make_unique<Schedule>();
    source->ScheduleItems()->Add(QString(), day(2026, 3, 5), QString(), 0.5, 30, QStringLiteral("saved"));
    CXMLParameters options;
    options.setFileName(path);
    options.setOverwrite(true);
    ASSERT_TRUE(source->ExportXML(options));
  }
  control->setAllowDragFromFile(true);
  ScheduleMonth* view = month(*control);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  // Both actions are offered and the view must choose the copy: a move would tell the file's owner
  // that it may delete the original.
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, view->layout().cellOfDay(9).center()),
            Qt::CopyAction);
  ASSERT_EQ(control->ScheduleItems()->Count(), 1);
  EXPECT_EQ(control->ScheduleItems()->Item(ItemKey(1))->DisplayText(), QStringLiteral("saved"));
  EXPECT_TRUE(QFileInfo::exists(path));
  // Without the switch the file is refused.
  control->setAllowDragFromFile(false);
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, view->layout().cellOfDay(9).center()),
            Qt::IgnoreAction);
  EXPECT_EQ(control->ScheduleItems()->Count(), 1);
}

TEST_F(HostedMonthDrag, DragToTheFileSystemOffersTheItemAsASavedScheduleFile) {
  control->setAllowDragToFile(true);
  ScheduleMonth* view = month(*control);
  auto item = add(*control, 10, 9, 30);
  QString exported;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions, Qt::DropAction) {
    // Plays a file manager: it notes the one local file offered and reports a copy without
    // dropping anything on a view. With no URL or several, exported stays empty and the suffix
    // check below fails.
    const QList<QUrl> urls = drag.mimeData()->urls();
    if (urls.size() == 1) exported = urls.first().toLocalFile();
    return Qt::CopyAction;
  });
  QTest::mousePress(view->surface(), Qt::LeftButton, {}, entryOf(*view, item));
  clock.advanceMs(200);
  ASSERT_TRUE(exported.endsWith(QStringLiteral(".qsf")));
  // The file holds the item: another control reads it back.
  auto reader = std::make_unique<Schedule>();
  CXMLParameters options;
  options.setFileName(exported);
  // The import happens after the drag has ended, so the exported file has to outlast it.
  ASSERT_TRUE(reader->ImportXML(options));
  ASSERT_EQ(reader->ScheduleItems()->Count(), 1);
  EXPECT_DOUBLE_EQ(reader->ScheduleItems()->Item(ItemKey(1))->StartDate(), day(2026, 3, 10));
  // Nothing was confirmed: the item stays.
  EXPECT_EQ(control->ScheduleItems()->Count(), 1);
}

TEST_F(HostedMonthDrag, EntryShowsItsCategoryBarAndItsTextStartsAfterIt) {
  // The colour keeps red in its lowest byte, the reverse of Qt's 0xRRGGBB, where this number would
  // be blue.
  control->Categories()->Add(QStringLiteral("Sales"), 0x0000FF);  // red
  control->setCategoryBarWidth(6);
  auto item = add(*control, 12, 9, 30);
  item->setCategory(QStringLiteral("Sales"));
  ScheduleMonth* view = month(*control);
  // The category was set after add() had laid the month out, so the view is refreshed before it is
  // pictured.
  view->Refresh();
  // Drawn at scale 1, so that a pixel of the picture matches a layout coordinate; the snapshots
  // use scale 2.
  const QImage picture = view->picture(1);
  const QPoint at = entryOf(*view, item);
  QRect box;
  for (const auto& entry : view->DisplayItems())
    if (entry->ScheduleItem() == item) box = QRect(QPoint(entry->Left(), entry->Top()), QPoint(entry->Right(), entry->Bottom()));
  // With a bar 6 pixels wide, 3 pixels in lies on the bar and 10 pixels in lies past its end.
  EXPECT_EQ(picture.pixelColor(box.left() + 3, at.y()), QColor(Qt::red));
  EXPECT_NE(picture.pixelColor(box.left() + 10, at.y()), QColor(Qt::red));
  saveSnapshot(view->picture(2), QStringLiteral("month-category-bar-light@2x"));
  QPalette dark = mv::darkPalette();
  // The month writes the numbers of days outside it in Dark: light enough to read on dark cells.
  dark.setColor(QPalette::Dark, QColor(0x9a, 0x9a, 0x9a));
  view->setPalette(dark);
  view->setSetting("MonthEvenBackColor", 0x303030u);
  view->setSetting("MonthOddBackColor", 0x202020u);
  view->setSetting("MonthEvenForeColor", 0xE0E0E0u);
  view->setSetting("MonthOddForeColor", 0xE0E0E0u);
  saveSnapshot(view->picture(2), QStringLiteral("month-category-bar-dark@2x"));
  // An item without a category has none.
  item->setCategory(QString());
  // Sampled at the same point as before, where the bar was red.
  const QImage plain = view->picture(1);
  EXPECT_NE(plain.pixelColor(box.left() + 3, at.y()), QColor(Qt::red));
}

}  // namespace
