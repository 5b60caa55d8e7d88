/*
 * Checks which item the control reports at a point of the grid. A painting pass starts with
 * beginPass, then each painted item stores its boxes in Coordinates() and is recorded in the
 * context's index of painted items; HitTest answers from those records. Some tests let the support
 * painter lay out the boxes, others place them by hand to get overlaps, off-screen items and
 * repaints. Where boxes overlap, the order of the collection decides.
 */
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/grid/layout/tests/support/PaintedItems.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"

namespace {

class HitTest : public GridFixture {
 protected:
  // Columns of 100 and rows of 40 pixels let box edges be worked out by hand.
  HitTest() {
    bareGrid();
    control->setColumnWidth(100);
    control->setRowHeight(40);
  }
  std::shared_ptr<CScheduleEl> add(const char* name, double date, int hour, int length) {
    return control->ScheduleItems()->Add(QString::fromLatin1(name), date, QString(), hour / 24.0, length, QString());
  }
  // Paints one box for the item by hand, as a painter leaves it.
  void paint(const std::shared_ptr<CScheduleEl>& item, int left, int top, int right, int bottom) {
    // Old boxes must go first, or the item would still be hit where it was painted before.
    item->Coordinates().Clear();
    item->Coordinates().Add(-3, left, top, right, bottom);
    context().paintedItems().record(item);
  }
  // Starts the index afresh for the current surface size; boxes painted by hand are recorded after
  // this.
  void beginPass() {
    context().paintedItems().beginPass(QSize(context().state.layout.ScreenWidth, context().state.layout.ScreenHeight));
  }
  static constexpr double kMinDate = 37257;
};

TEST_F(HitTest, PaintedBoxesAreFoundWithTheirEdges) {
  auto nine = add("nine", kMinDate, 9, 60);
  auto ten = add("ten", kMinDate + 1, 10, 30);
  scroll(0, 16);  // 08:00 at the top
  ASSERT_EQ(paintItemBoxes(context()), 2);
  // 09:00 is two rows down; 60 minutes are two rows.
  EXPECT_EQ(control->HitTest(0, 80), nine);
  // Right and bottom edges belong to the box, so (100, 160) is still the nine o'clock item; one
  // pixel to the right starts the next day's column, where 10:00 begins at 160.
  EXPECT_EQ(control->HitTest(100, 160), nine);
  EXPECT_EQ(control->HitTest(101, 160), ten);
  EXPECT_EQ(control->HitTest(50, 161), nullptr);
  EXPECT_EQ(control->HitTest(150, 200), ten);
  EXPECT_EQ(control->HitTest(150, 79), nullptr);
}

TEST_F(HitTest, EarlierItemInTheCollectionWinsWhereBoxesOverlap) {
  auto first = add("first", kMinDate, 9, 60);
  auto second = add("second", kMinDate, 9, 60);
  beginPass();
  // Painted in reverse order: the order of the collection decides, not the order of painting.
  paint(second, 10, 10, 90, 90);
  paint(first, 50, 50, 150, 150);
  EXPECT_EQ(control->HitTest(60, 60), first);
  EXPECT_EQ(control->HitTest(20, 20), second);
  // Moves the second item to the front. Nothing is repainted, so the new order has to count at the
  // next hit test.
  control->ScheduleItems()->setIndex(ItemKey(second), 1);
  EXPECT_EQ(control->HitTest(60, 60), second);
}

// The off-screen placeholder reaches from -9999999 to 0 and used to catch a point at the top-left
// corner.
TEST_F(HitTest, OffScreenItemIsNeverHitEvenAtTheCorner) {
  auto away = add("away", kMinDate + 100, 9, 60);
  beginPass();
  away->Coordinates().Clear();
  away->Coordinates().Add(-3, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
  context().paintedItems().record(away);
  EXPECT_EQ(control->HitTest(0, 0), nullptr);
  // This point lies well inside the placeholder, not just on its corner.
  EXPECT_EQ(control->HitTest(-5, -5), nullptr);
}

TEST_F(HitTest, ItemsNotPaintedOrGoneAreNotHit) {
  auto kept = add("kept", kMinDate, 9, 60);
  auto moved = add("moved", kMinDate, 9, 60);
  auto removed = add("removed", kMinDate, 9, 60);
  beginPass();
  paint(kept, 0, 0, 40, 40);
  paint(moved, 100, 0, 140, 40);
  paint(removed, 200, 0, 240, 40);
  EXPECT_EQ(control->HitTest(210, 10), removed);
  // The item was recorded in this pass and no repaint follows, so removing it must be enough to
  // end the hits.
  control->ScheduleItems()->Remove(ItemKey(removed));
  EXPECT_EQ(control->HitTest(210, 10), nullptr);
  // Repainted elsewhere: only its new box holds it.
  paint(moved, 300, 0, 340, 40);
  // The old box spanned 100 to 140, so a stale record would show up here.
  EXPECT_EQ(control->HitTest(110, 10), nullptr);
  EXPECT_EQ(control->HitTest(310, 10), moved);
  // A new pass forgets the boxes of the last one.
  beginPass();
  EXPECT_EQ(control->HitTest(10, 10), nullptr);
}

TEST_F(HitTest, BoxesReachingBeyondTheSurfaceAreHitOutsideItToo) {
  auto tall = add("tall", kMinDate, 0, 1440);
  beginPass();
  // The box starts 200 pixels above the surface. Its bottom edge at 900 still counts, which makes
  // 901 the first miss.
  paint(tall, 10, -200, 60, 900);
  EXPECT_EQ(control->HitTest(20, -100), tall);
  EXPECT_EQ(control->HitTest(20, 300), tall);
  EXPECT_EQ(control->HitTest(20, 850), tall);
  EXPECT_EQ(control->HitTest(20, 901), nullptr);
  EXPECT_EQ(control->HitTest(900, 300), nullptr);
}

TEST_F(HitTest, RepaintingAnItemAgainKeepsOneEntry) {
  auto item = add("item", kMinDate, 9, 60);
  beginPass();
  paint(item, 10, 10, 50, 50);
  // Taken after the first painting as the yardstick, so the test does not depend on how many
  // entries one box needs.
  const std::size_t entries = context().paintedItems().size();
  for (int i = 0; i < 5; ++i) paint(item, 10, 10, 50, 50);
  EXPECT_EQ(context().paintedItems().size(), entries);
}

TEST_F(HitTest, HostedViewsHitNothingOfTheGrid) {
  auto item = add("item", kMinDate, 9, 60);
  beginPass();
  paint(item, 10, 10, 50, 50);
  // The box stays recorded and the point is inside it; the view mode alone has to stop the hit.
  control->setViewMode(vmcMonth);
  EXPECT_EQ(control->HitTest(20, 20), nullptr);
}

}  // namespace
