/*
 * Drags one item out of a source control with simulated mouse input and drops it on the grid of a
 * second control, once for each kind of view. A setup function per view adds the item and returns
 * it with the widget that takes the mouse. The drag's runner delivers the drop by hand, so no real
 * drag loop or second window system is involved. Afterwards the test compares both collections and
 * the source's event log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QTest>
#include <functional>
#include <memory>

#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/DragEvents.h"

namespace {

// Pending events run before the control is returned, as callers go on to ask it for columns, rows
// and times.
std::unique_ptr<Schedule> shownControl() {
  auto c = std::make_unique<Schedule>();
  c->resize(800, 600);
  c->show();
  QApplication::processEvents();
  return c;
}

// An item the view shows, and the surface under it.
struct Shown {
  // Shared ownership keeps the item readable after the source's collection has let it go.
  std::shared_ptr<CScheduleEl> item;
  QWidget* surface = nullptr;
};

// Day and time are read back from the middle of column 1, row 4, so the item lands in a visible
// cell whatever dates the grid shows.
Shown onTheGrid(Schedule& c) {
  ScheduleContext& context = ScheduleContext::of(c);
  GridGeometry& g = context.geometry();
  const QPoint at(g.columnLeft(1) + g.columnWidth() / 2, g.rowTop(4) + g.rowHeight() / 2);
  auto item = c.ScheduleItems()->Add(QString(), c.GetDayFromCor(at.x(), at.y()), QStringLiteral("Room1"),
                                     c.GetTimeFromCor(at.x(), at.y()), 60, QStringLiteral("Visit"));
  QApplication::processEvents();
  return {item, context.picScreen};
}

Shown onTheMonthView(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2026, 1, 1)), mv::OleDate::fromDate(QDate(2026, 12, 31)));
  c.setViewMode(vmcMonth);
  c.setSelectorStartDate(mv::OleDate::fromDate(QDate(2026, 3, 2)));
  auto item = c.ScheduleItems()->Add(QString(), mv::OleDate::fromDate(QDate(2026, 3, 10)), QString(), 9 / 24.0, 60,
                                     QStringLiteral("Visit"));
  // The refresh comes after the add because centreOf later reads the coordinates the view gave the
  // item.
  ScheduleMonth* month = c.findChild<ScheduleMonth*>();
  month->Refresh();
  return {item, month->surface()};
}

Shown onTheDayPlanner(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2024, 1, 1)), mv::OleDate::fromDate(QDate(2024, 12, 31)));
  c.setViewMode(vmcList);
  auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(c).dayPlanner);
  const double day = mv::OleDate::fromDate(QDate(2024, 3, 12));
  planner.setDisplayDate(day);
  // The rows start at 7:00, two hours ahead of the item at 9:00 (9 / 24.0 = 0.375 of a day), which
  // keeps it near the top.
  planner.setTopTime(7 / 24.0);
  auto item = c.ScheduleItems()->Add(QString(), day, QString(), 9 / 24.0, 60, QStringLiteral("Visit"));
  planner.ReloadDisplayItems();
  return {item, planner.surface()};
}

// Takes the midpoint of the item's first box: edges 100 and 200 give 150. An item with no box, or
// one marked off screen, gives (-1, -1), which the test rejects by requiring x to be at least 0.
QPoint centreOf(CScheduleEl& item) {
  const auto box = item.Coordinates().FirstObject();
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return QPoint(-1, -1);
  return QPoint((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
}

// An item moved out of any view into another control's grid leaves the view without the
// collection's delete events: the target has already placed it, so a host that cancelled the
// delete would keep the item twice. The host hears of the move through DragComplete.
TEST(MoveToAnotherWindow, EveryViewGivesTheItemUpWithoutDeleteEventsACancellingHostCannotCopyIt) {
  SetResLanguage(QStringLiteral("en"));
  // Prompt and clock are declared before the scopes that point to them, so they are destroyed
  // after those scopes end.
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService usePrompt{&prompt};
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
  struct Case {
    const char* name;
    std::function<Shown(Schedule&)> show;
  };
  const Case cases[] = {{"grid", onTheGrid}, {"month view", onTheMonthView}, {"day planner", onTheDayPlanner}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh pair of controls, so the final counts of 0 and 1 start from empty
    // collections.
    auto source = shownControl();
    auto target = shownControl();
    QStringList log;
    QObject::connect(source.get(), &Schedule::BeforeDelete, source.get(), [&](qint32, QString&, bool& cancel) {
      log << QStringLiteral("BeforeDelete");
      // With every delete refused, a move that went through the delete events would show in the
      // log.
      cancel = true;
    });
    QObject::connect(source.get(), &Schedule::AfterDelete, source.get(), [&](qint32) { log << QStringLiteral("AfterDelete"); });
    QObject::connect(source.get(), &Schedule::DragComplete, source.get(),
                     [&](qint32& effect) { log << QStringLiteral("DragComplete %1").arg(effect); });
    QObject::connect(target.get(), &Schedule::BeforeMove, target.get(),
                     [](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                        ViewModeConstants, bool& doPrompt, bool&) { doPrompt = false; });
    const Shown shown = c.show(*source);
    // Read before the drag, to recognise the item in the target by its key afterwards.
    const qint32 key = shown.item->UniqueKey();
    const QPoint at = centreOf(*shown.item);
    ASSERT_GE(at.x(), 0);
    GridGeometry& g = ScheduleContext::of(*target).geometry();
    const QPoint cell(g.columnLeft(2) + g.columnWidth() / 2, g.rowTop(6) + g.rowHeight() / 2);
    // Starts as ignored, so the check for a move fails if no drag ever reaches the runner.
    Qt::DropAction answer = Qt::IgnoreAction;
    // Stands in for the drag's own loop: it hands the data to the target's cell and returns the
    // target's answer to the source as the result of the drag.
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return answer = mv::deliver(ScheduleContext::of(*target).picScreen, drag.mimeData(), offered, cell);
    });
    QTest::mousePress(shown.surface, Qt::LeftButton, {}, at);
    // Time passes while the button is still down, since the drag starts from a held press;
    // releasing first would make this a plain click.
    clock.advanceMs(1000);
    QTest::mouseRelease(shown.surface, Qt::LeftButton, {}, at);
    EXPECT_EQ(answer, Qt::MoveAction);
    // Stops here on a wrong count, because the next line reads item 1.
    ASSERT_EQ(target->ScheduleItems()->Count(), 1);
    EXPECT_EQ(target->ScheduleItems()->Item(ItemKey(1))->UniqueKey(), key);
    EXPECT_EQ(source->ScheduleItems()->Count(), 0);
    // Comparing the whole list also proves that neither delete event was raised; 2 is the value of
    // a move.
    EXPECT_EQ(log, QStringList{QStringLiteral("DragComplete 2")});
  }
  SetResLanguage(QString());
}

}  // namespace
