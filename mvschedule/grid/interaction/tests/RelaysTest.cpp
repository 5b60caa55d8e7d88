#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"

namespace {

class Relays : public InteractionFixture {};

// Each add used to repaint the whole grid: a load of many items painted as often.
TEST_F(Relays, LoadingManyItemsWithAutoRedrawRepaintsOncePerBatch) {
  int repaints = 0;
  QObject::connect(control.get(), &Schedule::Repaint, control.get(), [&repaints] { ++repaints; });
  ASSERT_TRUE(control->AutoRedraw());
  for (int i = 0; i < 200; ++i)
    items().Add(QString(), 37257 + i % 7, QStringLiteral("Room1"), (i % 40) / 48.0, 30, QString());
  EXPECT_EQ(repaints, 0);
  settle();
  EXPECT_EQ(repaints, 1);
}

// A host that filled its rooms with AutoRedraw off kept the items grouped as if none had a room:
// two items at one time in two rooms shared one column at half width.
TEST_F(Relays, RoomsAddedWhileAutoRedrawIsOffRegroupTheItemsWhenItComesBackOn) {
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  control->setAutoRedraw(false);
  control->Rooms()->Clear();
  auto ann = items().Add(QString(), 37257, QStringLiteral("Ann"), 10 / 24.0, 60, QStringLiteral("Ann's"));
  auto ben = items().Add(QString(), 37257, QStringLiteral("Ben"), 10 / 24.0, 60, QStringLiteral("Ben's"));
  control->Rooms()->Add(QStringLiteral("Ann"));
  control->Rooms()->Add(QStringLiteral("Ben"));
  control->setAutoRedraw(true);
  settle();
  for (const auto& item : {ann, ben}) {
    EXPECT_EQ(item->ColumnCount(), 1) << item->Room().toStdString();
    EXPECT_EQ(box(*item).width(), box(*ann).width());
  }
  EXPECT_GT(box(*ann).width(), geometry().columnWidth() * 3 / 4);
}

// A host's AfterAdd handler used to run before the queued repaint: the new item had no box yet.
TEST_F(Relays, AfterAddRunsAfterTheRepaintThatShowsTheNewItem) {
  int repaints = 0;
  QObject::connect(control.get(), &Schedule::Repaint, control.get(), [&repaints] { ++repaints; });
  QRect seen;
  std::shared_ptr<CScheduleEl> hit;
  QObject::connect(control.get(), &Schedule::AfterAdd, control.get(), [&](qint32 index) {
    const auto item = items().Item(ItemKey(index));
    seen = box(*item);
    if (!seen.isEmpty()) hit = control->HitTest(seen.center().x(), seen.center().y());
  });
  auto item = items().Add(QString(), 37257, QStringLiteral("Room1"), 10 / 24.0, 60, QStringLiteral("new"));
  EXPECT_EQ(repaints, 1);
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(hit, item);
  settle();
  EXPECT_EQ(repaints, 1);
}

TEST_F(Relays, DeletingTheSelectedItemClearsTheSelection) {
  auto kept = items().Add(QString(), 37257, QStringLiteral("Room1"), 0.4, 30, QString());
  auto gone = items().Add(QString(), 37257, QStringLiteral("Room1"), 0.5, 30, QString());
  control->setSelectedItem(kept);
  items().Remove(ItemKey(gone));
  EXPECT_EQ(control->SelectedItem(), kept);
  items().Remove(ItemKey(kept));
  EXPECT_EQ(control->SelectedItem(), nullptr);
}

}  // namespace
