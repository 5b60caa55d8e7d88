#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategoryEl.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/ColorRef.h"

namespace {

// The bars of views 0 to 2: the grid day from 08:00 in 30-minute rows 20 pixels high.
class CategoryBarsTest : public ItemPaintFixture {
 protected:
  CategoryBarsTest() {
    control->setMarginColor(0x00FF00);
    control->Categories()->Add(QStringLiteral("Work"), 0x0000FF);  // red
    control->Categories()->Add(QStringLiteral("Home"), 0xFF0000);  // blue
  }
  // The middle of bar `bar` (from 1) of a section starting at x0, bars 5 pixels wide.
  static int barX(int x0, int bar) { return x0 + (bar - 1) * 5 + 2; }
  // Pixels below the band.
  QColor below(int x, int y) { return pixel(x, gridTop() + y); }
};

// 09:00 for 90 minutes is the third to fifth row: from 40 to 100 pixels below the band.
TEST_F(CategoryBarsTest, AppointmentFillsItsCategorysBarOverItsTime) {
  auto item = add(kFirstDay, 9 * 60, 90);
  item->setCategory(QStringLiteral("Work"));
  paint();
  const int x0 = context().state.layout.TimeMarginWidth;
  const QColor white(Qt::white);
  EXPECT_EQ(below(barX(x0, 1), 39), white);
  EXPECT_EQ(below(barX(x0, 1), 41), QColor(Qt::red));
  EXPECT_EQ(below(barX(x0, 1), 98), QColor(Qt::red));
  EXPECT_EQ(below(barX(x0, 1), 101), white);
  EXPECT_EQ(below(barX(x0, 2), 60), white);
}

TEST_F(CategoryBarsTest, BarsSumUpTheWholeRangeButNothingOutsideIt) {
  auto visible = add(kFirstDay, 9 * 60, 60);
  visible->setCategory(QStringLiteral("Home"));
  auto later = add(kFirstDay + 200, 12 * 60, 60);  // far from the visible days, inside the range
  later->setCategory(QStringLiteral("Home"));
  auto outside = add(kFirstDay + 400, 14 * 60, 60);  // after MaxDate
  outside->setCategory(QStringLiteral("Home"));
  paint();
  const int x = barX(context().state.layout.TimeMarginWidth, 2);
  EXPECT_EQ(below(x, 50), QColor(Qt::blue));
  EXPECT_EQ(below(x, 8 * 20 + 10), QColor(Qt::blue));
  EXPECT_EQ(below(x, 12 * 20 + 10), QColor(Qt::white));
}

TEST_F(CategoryBarsTest, CaptionCellsOnlyUnderAHeader) {
  control->setCategoryBackColor(0x00FFFF);  // yellow
  paint();
  const int x0 = context().state.layout.TimeMarginWidth;
  const int header = geometry().headerSize();
  ASSERT_GT(header, 6);
  EXPECT_EQ(pixel(x0 + 2, header - 3), QColor(Qt::yellow));
  context().state.layout.HideHeader = true;
  control->setAllowEventHeader(false);
  context().cache.SetDirty();
  buffer().fill(Qt::black);
  paint();
  EXPECT_EQ(pixel(x0 + 2, 2), QColor(Qt::white));  // the bar column runs up to the top
  EXPECT_NE(pixel(x0 + 2, 2), QColor(Qt::yellow));
}

// The provider tab: available times in the provider's colour every day, then the scheduled
// times; with the scheduled section alone it starts right at the time margin.
TEST_F(CategoryBarsTest, ProviderSectionsFollowTheTab) {
  auto provider = control->Providers()->Add(QStringLiteral("Ann"), 0x00FFFF);  // yellow
  provider->AvailableTimes()->Add(10 / 24.0, 60);
  auto item = add(kFirstDay, 9 * 60, 60);
  item->setProvider(QStringLiteral("Ann"));
  control->setSelTab(2);
  control->setShowProviderAvailableTime(false);
  paint();
  const int margin = context().state.layout.TimeMarginWidth;
  EXPECT_EQ(below(barX(margin, 1), 50), QColor(Qt::yellow));  // the item, 09:00 to 10:00
  EXPECT_EQ(below(barX(margin, 1), 90), QColor(Qt::white));

  control->setShowProviderAvailableTime(true);
  paint();
  EXPECT_EQ(below(barX(margin, 1), 90), QColor(Qt::yellow));  // available 10:00 to 11:00
  EXPECT_EQ(below(barX(margin, 1), 50), QColor(Qt::white));
  const int scheduled = margin + geometry().providerAvailableWidth();
  EXPECT_EQ(below(barX(scheduled, 1), 50), QColor(Qt::yellow));
}

TEST_F(CategoryBarsTest, OtherCategoriesFillTheBarOfTheItemsChoice) {
  CSchCategorySuperCol* groups = control->ScheduleItems()->Categories();
  ASSERT_TRUE(groups);
  auto kind = groups->Add(QStringLiteral("Kind"));
  kind->Add(QStringLiteral("Visit"), 0x0000FF);
  kind->Add(QStringLiteral("Call"), 0xFF0000);
  auto item = add(kFirstDay, 9 * 60, 60);
  item->Categories()->Item(QVariant(1))->setName(QStringLiteral("Call"));
  context().cache.SetDirty();
  paint();
  const int x0 = context().state.layout.TimeMarginWidth + geometry().categoryBarsSize();
  EXPECT_EQ(below(barX(x0, 2), 50), QColor(Qt::blue));
  EXPECT_EQ(below(barX(x0, 1), 50), QColor(Qt::white));
}

}  // namespace
