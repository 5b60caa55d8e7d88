#include <algorithm>
#include <cmath>

#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "platform/ColorRef.h"

namespace {

// A multi-day activity of view 0, all-day or timed, that lies only partly on the days shown: begun
// before the first of them, on it, or running on past the last. It is drawn in the band on the
// part shown. Held by a day in sight and dragged over the band so that it starts before the first
// day shown, its outline frames the part in sight with all its days, and it lands there, keeping
// its days, and is drawn on the part shown. A timed one that ends at midnight covers the day it
// ends on too.
struct PartShownCase {
  const char* name;
  bool allDay;
  qint32 days;             // the days it covers
  qint32 start;            // its first day, from the first day shown (negative before it)
  qint32 movedTo;            // where the drag puts its first day, counted the same way
  bool pastTheLast;          // it runs on past the last day shown
  qint32 columnWidth = 150;  // five columns shown, the last in part; 300 three
  bool toMidnight = false;   // timed from 00:00 to the midnight that begins its last day
  friend void PrintTo(const PartShownCase& c, std::ostream* os) { *os << c.name; }
};

class ActivityOnThePartShown : public DragDrop, public testing::WithParamInterface<PartShownCase> {
 protected:
  ActivityOnThePartShown() {
    control->setAllowActivities(true);
    // Every pixel of its box picks it up to drag, none to resize.
    control->setAllowItemResizing(ircNone);
    control->setColumnWidth(GetParam().columnWidth);
    settle();
    hbar()->setValue(kShownFrom);
    settle();
  }

  // The item's box as the last paint left it and the fill colour at its first pixel inside the
  // border; an empty box when it is not drawn.
  struct Drawn {
    QRect box;
    QColor fill;
  };
  Drawn drawn(CScheduleEl& item) {
    settle();
    const QRect b = box(item);
    if (b.isEmpty()) return {};
    return {b, context().picScreen->buffer().pixelColor(b.left() + 1, b.center().y())};
  }
  // Where a box of `days` days from the column `start` (from the first shown) lies in the band:
  // the part in sight, cut where the surface ends.
  QRect expectedBox(qint32 start, qint32 days, qint32 top, qint32 height) {
    const qint32 margin = geometry().leftMarginCor();
    const qint32 colW = geometry().columnWidth();
    const qint32 right = std::min(margin + (start + days) * colW - 2, context().state.layout.ScreenWidth - 1);
    return QRect(QPoint(margin + std::max(0, start) * colW + 1, top), QPoint(right, top + height - 1));
  }

  static constexpr qint32 kShownFrom = 10;  // days from MinDate to the first day shown
  static constexpr quint32 kFill = 0x0040C0E0;
};

TEST_P(ActivityOnThePartShown, DrawnThereAndDraggedWithAllItsDays) {
  const PartShownCase& c = GetParam();
  const double firstShown = kFirstDay + kShownFrom;
  ASSERT_DOUBLE_EQ(geometry().firstVisibleDay(), firstShown);
  const qint32 margin = geometry().leftMarginCor();
  const qint32 colW = geometry().columnWidth();
  const qint32 columnsShown = (context().state.layout.ScreenWidth - margin + colW - 1) / colW;
  ASSERT_GE(columnsShown, 2);
  ASSERT_GT(c.start + c.days, 0) << "reaches into the days shown";
  ASSERT_LT(c.start, columnsShown) << "begins on a day shown";
  ASSERT_EQ(c.start + c.days > columnsShown, c.pastTheLast);
  ASSERT_LT(c.movedTo, 0) << "moved to start before the first day shown";
  ASSERT_GT(c.movedTo + c.days, 0) << "and still reaches into them";

  // All-day from its first day to its last, or 09:00 on its first day to 10:00 on its last.
  auto item = c.toMidnight ? add(firstShown + c.start, 0, 0, (c.days - 1) * 1440)
                           : add(firstShown + c.start, 9, 0, (c.days - 1) * 1440 + 60);
  item->setBackColor(kFill);
  if (c.allDay) item->setIsEvent(true);
  ASSERT_TRUE(item->IsActivity());
  ASSERT_EQ(std::floor(item->EndDate()) - item->StartDate() + 1, c.days);
  const QColor fill = mv::ColorRef::toQColor(kFill, control->palette());

  const Drawn before = drawn(*item);
  // The band has grown to hold it.
  const qint32 bandBottom = geometry().headerSize() + control->EventHeaderHeight();
  ASSERT_FALSE(before.box.isEmpty()) << "not drawn";
  EXPECT_EQ(before.box, expectedBox(c.start, c.days, before.box.top(), before.box.height()));
  EXPECT_LT(before.box.bottom(), bandBottom) << "drawn in the band";
  EXPECT_EQ(before.fill, fill);

  // Held by its first day that both it and the pointer, moved to put its start at movedTo, find in
  // sight.
  const qint32 columnsInFull = (context().state.layout.ScreenWidth - margin) / colW;
  const auto inFull = [&](qint32 column) { return column >= 0 && column < columnsInFull; };
  qint32 held = -1;
  for (qint32 d = 0; d < c.days && held < 0; ++d)
    if (inFull(c.start + d) && inFull(c.movedTo + d)) held = d;
  ASSERT_GE(held, 0);
  const qint32 y = before.box.center().y();
  const QPoint grab(margin + (c.start + held) * colW + colW / 2, y);
  const QPoint pointer(margin + (c.movedTo + held) * colW + colW / 3, y);
  ASSERT_TRUE(before.box.contains(grab));
  AtRelease seen(context());
  const Qt::DropAction answer = pressHoldAndDrag(grab, pointer);
  ASSERT_TRUE(seen.seen) << "no drag";

  // The outline frames every day it will cover that lies in sight.
  ASSERT_TRUE(seen.outlined);
  EXPECT_EQ(seen.outline.left(), margin + 2);
  EXPECT_EQ(seen.outline.right(), margin + (c.movedTo + c.days) * colW - 3);
  EXPECT_LT(seen.outline.bottom(), bandBottom) << "in the band";

  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Move?"));
  ASSERT_EQ(items().Count(), 1);
  const auto moved = items().Item(ItemKey(1));
  EXPECT_DOUBLE_EQ(moved->StartDate(), firstShown + c.movedTo);
  EXPECT_EQ(moved->IsEvent(), c.allDay);
  ASSERT_TRUE(moved->IsActivity());
  EXPECT_EQ(std::floor(moved->EndDate()) - moved->StartDate() + 1, c.days) << "keeps its days";

  const Drawn after = drawn(*moved);
  ASSERT_FALSE(after.box.isEmpty()) << "not drawn after the drop";
  EXPECT_EQ(after.box, expectedBox(c.movedTo, c.days, after.box.top(), after.box.height()));
  EXPECT_LT(after.box.bottom(), bandBottom) << "drawn in the band";
  EXPECT_EQ(after.fill, fill);
  EXPECT_EQ(control->HitTest(margin + colW / 2, y), moved);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ActivityOnThePartShown,
    testing::Values(PartShownCase{"AllDayTwoDaysFromTheFirstShown", true, 2, 0, -1, false},
                    PartShownCase{"AllDayThreeDaysFromTheDayBefore", true, 3, -1, -2, false},
                    PartShownCase{"AllDayFiveDaysFromThreeDaysBefore", true, 5, -3, -1, false},
                    PartShownCase{"AllDayFourDaysPastTheLast", true, 4, 2, -1, true},
                    PartShownCase{"AllDayFiveDaysFromBeforeToPastTheLast", true, 5, -1, -2, true, 300},
                    PartShownCase{"TimedTwoDaysFromTheFirstShown", false, 2, 0, -1, false},
                    PartShownCase{"TimedFourDaysFromTwoDaysBefore", false, 4, -2, -3, false},
                    PartShownCase{"TimedFiveDaysPastTheLast", false, 5, 2, -1, true},
                    PartShownCase{"TimedFiveDaysFromBeforeToPastTheLast", false, 5, -1, -2, true, 300},
                    PartShownCase{"TimedThreeDaysToMidnightFromTheDayBefore", false, 3, -1, -2, false, 150, true}),
    [](const testing::TestParamInfo<PartShownCase>& info) { return std::string(info.param.name); });

}  // namespace
