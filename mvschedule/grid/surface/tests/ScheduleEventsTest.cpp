/*
 * Checks which signals the schedule control raises to its host, in what order, and which still
 * come through while events are frozen. Most tests act on the fixture's control, mainly through
 * its item collection, and read the result from a string log filled by connected lambdas or from
 * signal spies. The connections must exist before the action under test, since a signal raised
 * earlier leaves no trace. One test needs no control: it checks the list of events that pass the
 * freeze, row by row and by its size.
 */
#include <iterator>

#include <QStringList>

#include "mvschedule/grid/surface/ScheduleEvents.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/CEventPass.h"

namespace {

class ScheduleEvents : public ScheduleFixture {
 protected:
  // Records the order of the appointment events the host sees.
  QStringList connectLog() {
    // The control is sender and context object at once, so the connections end with it. Call this
    // once per test: a second call would log each event twice.
    QObject::connect(control.get(), &Schedule::BeforeAdd, control.get(),
                     [this](double, const QString&, double, qint32, bool&) { log << "BeforeAdd"; });
    QObject::connect(control.get(), &Schedule::ValidateAdd, control.get(), [this](qint32) { log << "ValidateAdd"; });
    QObject::connect(control.get(), &Schedule::AfterAdd, control.get(),
                     [this](qint32 index) { log << QStringLiteral("AfterAdd %1").arg(index); });
    QObject::connect(control.get(), &Schedule::BeforeDelete, control.get(), [this](qint32, QString& prompt, bool&) {
      // The prompt comes by reference, so the control gets back an empty text in place of the one
      // it proposed.
      prompt.clear();
      log << "BeforeDelete";
    });
    QObject::connect(control.get(), &Schedule::AfterDelete, control.get(),
                     [this](qint32 index) { log << QStringLiteral("AfterDelete %1").arg(index); });
    QObject::connect(control.get(), &Schedule::Repaint, control.get(), [this] { log << "Repaint"; });
    return log;
  }
  QStringList log;
};

// A host that hears AfterAdd finds the item painted: each add repaints before it is told, and no
// repaint is left queued behind them.
TEST_F(ScheduleEvents, AddAndDeleteReachTheHostInOrderAndAfterAddFollowsTheRepaint) {
  connectLog();
  auto items = control->ScheduleItems();
  items->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  items->Add(QString(), day(2002, 3, 5), "Room1", 0.375, 30, "b");
  // No event loop has run yet, so each Repaint was raised inside its Add. The index in AfterAdd
  // counts from 1.
  EXPECT_EQ(log, (QStringList{"BeforeAdd", "ValidateAdd", "Repaint", "AfterAdd 1", "BeforeAdd", "ValidateAdd", "Repaint",
                              "AfterAdd 2"}));
  // Running the event loop now would deliver a repaint that an Add had queued, and the count would
  // pass 2.
  QCoreApplication::processEvents();
  EXPECT_EQ(log.count("Repaint"), 2);
  log.clear();
  EXPECT_TRUE(items->Remove(1));
  // Only the first two entries are compared, which leaves open what the control raises after a
  // delete. AfterDelete carries the index the item had, although item "b" has moved up to 1 by
  // then.
  EXPECT_EQ(log.mid(0, 2), (QStringList{"BeforeDelete", "AfterDelete 1"}));
}

TEST_F(ScheduleEvents, AHostCancelStopsTheAdd) {
  QObject::connect(control.get(), &Schedule::BeforeAdd, control.get(),
                   [](double, const QString&, double, qint32, bool& cancel) { cancel = true; });
  EXPECT_EQ(control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a"), nullptr);
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);
}

TEST_F(ScheduleEvents, FrozenEventsHoldBackAddsButNotRepaintsOrHeaderDraws) {
  connectLog();
  int headers = 0;
  QObject::connect(control.get(), &Schedule::BeforeDateHeaderDraw, control.get(),
                   [&headers](double, QString&, quint32&, quint32&) { ++headers; });
  control->setEventsFrozen(true);
  control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  QCoreApplication::processEvents();
  EXPECT_EQ(log, QStringList{"Repaint"});
  // The repaint drew the date headers, each with its event.
  EXPECT_GT(headers, 0);
  // Nothing in this test listens to AfterEdit, so the log could not show that it was held back;
  // the answer of raise does.
  EXPECT_FALSE(context().events.raise<&Schedule::AfterEdit>(1));

  control->setEventsFrozen(false);
  control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 0.375, 30, "b");
  // Index 2 shows that the item added during the freeze joined the collection, though its own
  // AfterAdd was never heard.
  EXPECT_TRUE(log.contains("AfterAdd 2"));
}

// The whole list of events raised while frozen, and some held back that a reader might expect
// among them.
TEST(ScheduleEventsFrozen, TheEventsRaisedWhileFrozenAreExactlyThoseListed) {
  struct Case {
    const char* event;
    bool raised;
  };
  const Case cases[] = {
      {"AfterFind", kRaisedWhileFrozen<&Schedule::AfterFind>},
      {"DefaultDialogCancelClick", kRaisedWhileFrozen<&Schedule::DefaultDialogCancelClick>},
      {"PropertiesCustomButtonClick", kRaisedWhileFrozen<&Schedule::PropertiesCustomButtonClick>},
      {"BeforeDragTip", kRaisedWhileFrozen<&Schedule::BeforeDragTip>},
      {"Repaint", kRaisedWhileFrozen<&Schedule::Repaint>},
      {"BeforeDateHeaderDraw", kRaisedWhileFrozen<&Schedule::BeforeDateHeaderDraw>},
      {"BeforeRoomHeaderDraw", kRaisedWhileFrozen<&Schedule::BeforeRoomHeaderDraw>},
      {"WhileHorizontalScrolling", kRaisedWhileFrozen<&Schedule::WhileHorizontalScrolling>},
      {"WhileVerticalScrolling", kRaisedWhileFrozen<&Schedule::WhileVerticalScrolling>},
      {"EventHeaderClick", kRaisedWhileFrozen<&Schedule::EventHeaderClick>},
      {"DragDropContact", kRaisedWhileFrozen<&Schedule::DragDropContact>},
      {"DragDropTask", kRaisedWhileFrozen<&Schedule::DragDropTask>},
      {"DragDropOtherObject", kRaisedWhileFrozen<&Schedule::DragDropOtherObject>},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.raised) << c.event;
  // The loop proves that the 13 rows are in the list, and the equal size that nothing else is. An
  // event added to RaisedWhileFrozen therefore needs a row here.
  EXPECT_EQ(RaisedWhileFrozen::size, std::size(cases));
  const Case held[] = {
      {"BeforeConflictPrompt", kRaisedWhileFrozen<&Schedule::BeforeConflictPrompt>},
      {"DragDropScheduleItem", kRaisedWhileFrozen<&Schedule::DragDropScheduleItem>},
      {"AfterAdd", kRaisedWhileFrozen<&Schedule::AfterAdd>},
      {"HTMLStart", kRaisedWhileFrozen<&Schedule::HTMLStart>},
  };
  for (const Case& c : held) EXPECT_FALSE(c.raised) << c.event;
}

TEST_F(ScheduleEvents, DialogRelayRaisesWhileFrozen) {
  control->setEventsFrozen(true);
  QSignalSpy cancelled(control.get(), &Schedule::DefaultDialogCancelClick);
  QSignalSpy found(control.get(), &Schedule::AfterFind);
  CEventPass* pass = context().eventPass.get();
  EXPECT_TRUE(pass->IsAlive());
  // The signals are emitted on the pass itself, without a dialog. The control passes
  // PropertiesCancelClick on under another name, DefaultDialogCancelClick, with its argument 3
  // unchanged.
  emit pass->PropertiesCancelClick(3);
  emit pass->AfterFind();
  ASSERT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cancelled.at(0).at(0).toInt(), 3);
  EXPECT_EQ(found.count(), 1);
}

TEST_F(ScheduleEvents, AutoRedrawOffPaintsNothingAndOnAgainRepaintsOnce) {
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  control->setAutoRedraw(false);
  control->Refresh();
  control->setBackColor(0x0000FF);
  EXPECT_EQ(repaints.count(), 0);
  control->setAutoRedraw(true);
  // One repaint makes up for both the Refresh and the colour change swallowed while redraw was
  // off. Setting the value it already has paints nothing more.
  EXPECT_EQ(repaints.count(), 1);
  control->setAutoRedraw(true);
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(ScheduleEvents, DeletingTheSelectedItemClearsTheSelection) {
  auto items = control->ScheduleItems();
  auto first = items->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  auto second = items->Add(QString(), day(2002, 3, 5), "Room1", 0.375, 30, "b");
  control->setSelectedItem(second);
  items->Remove(first);
  // The selection follows the item and not its position: "b" moves from index 2 to 1 here and
  // stays selected.
  EXPECT_EQ(control->SelectedItem(), second);
  items->Remove(second);
  EXPECT_EQ(control->SelectedItem(), nullptr);
}

}  // namespace
