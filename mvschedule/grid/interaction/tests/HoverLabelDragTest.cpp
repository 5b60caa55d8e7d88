#include <QLabel>

#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "platform/testing/TipWindows.h"

namespace {

using mv::shownTipWindows;
using Tips = std::vector<std::string>;

struct HoverCase {
  const char* name;
  ViewModeConstants view;
  friend void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }
};

// A grid from 08:00 whose surface has the keyboard focus, so resting on an item shows its label.
class HoverLabelInADrag : public DragDrop, public testing::WithParamInterface<HoverCase> {
 protected:
  HoverLabelInADrag() {
    control->setStartTime(QStringLiteral("08:00"));
    control->setViewMode(GetParam().view);
    QApplication::setActiveWindow(control.get());
    surface()->setFocus();
    settle();
  }
  ~HoverLabelInADrag() override { context().tips().HideToolTip(); }
};

// The label sits just below the item, over the next slot, as a window of its own: a drop there
// went to it under X11 and was refused. The drag now starts with no tip window shown and none
// comes back until the drag is over.
TEST_P(HoverLabelInADrag, HidesAsTheDragStartsAndStaysHiddenUntilItEnds) {
  const bool across = isTimeTopView(GetParam().view);
  auto item = add(kFirstDay + 1, 10, 0, 30);
  item->setDisplayText(QStringLiteral("Visit Mrs Berg"));
  settle();
  const QPoint middle = box(*item).center();
  const QPoint nextSlot = middle + (across ? QPoint(geometry().columnWidth(), 0) : QPoint(0, geometry().rowHeight()));
  hover(middle);
  ASSERT_EQ(shownTipWindows(), Tips{"Visit Mrs Berg"});

  Tips atStart, duringMoves, hoverAgain;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    atStart = shownTipWindows();
    mv::DragSession session(surface(), drag.mimeData(), offered);
    for (const QPoint p : {middle, (middle + nextSlot) / 2, nextSlot}) {
      session.moveTo(p);
      for (const std::string& tip : shownTipWindows()) duringMoves.push_back(tip);
    }
    // What resting on the item asks for meanwhile shows nothing.
    context().tips().showItemTip(*item);
    hoverAgain = shownTipWindows();
    return answer = session.release();
  });
  press(middle);
  clock.advanceMs(1000);
  release(middle);

  EXPECT_EQ(atStart, Tips());
  EXPECT_EQ(duringMoves, Tips());
  EXPECT_EQ(hoverAgain, Tips());
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  ASSERT_EQ(items().Count(), 1);
  const auto moved = items().Item(ItemKey(1));
  EXPECT_EQ(qRound(moved->GetStartTime() * 1440), 10 * 60 + 30);
  // Once the drag is over, resting on the item shows its label again.
  settle();
  hover(box(*moved).center());
  EXPECT_EQ(shownTipWindows(), Tips{"Visit Mrs Berg"});
}

INSTANTIATE_TEST_SUITE_P(Grid, HoverLabelInADrag,
                         testing::Values(HoverCase{"DaysAcross", vmcNormalDayTopTimeLeft},
                                         HoverCase{"DaysAndRoomsInNarrowColumns", vmcNormalDayRoomTopTimeLeft},
                                         HoverCase{"TimeAcross", vmcNormalDayLeftTimeTop}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TipPlaceCase {
  const char* name;
  bool overACell;  // a cell the drop takes, else the corner of the headers (no drop)
  friend void PrintTo(const TipPlaceCase& c, std::ostream* os) { *os << c.name; }
};

class DragTipPlace : public DragDrop, public testing::WithParamInterface<TipPlaceCase> {
 protected:
  DragTipPlace() {
    control->setStartTime(QStringLiteral("08:00"));
    settle();
  }
};

// The drag's tip stands in the surface's top-left corner. Where the pointer comes over that place
// (a host's tip of many lines reaches down over the first cells) the tip goes to another corner.
TEST_P(DragTipPlace, NeverLiesUnderThePointer) {
  QObject::connect(control.get(), &Schedule::BeforeDragTip, control.get(),
                   [](QString& text) { text += QStringLiteral("\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7"); });
  auto item = add(kFirstDay + 4, 14, 0, 30);
  QLabel* tip = context().lblToolTip;
  QRect corner;
  QPoint target;
  bool shown = false, coversTarget = true;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(surface(), drag.mimeData(), offered);
    session.moveTo(cell(5, 10));
    corner = tip->isVisible() ? tip->geometry() : QRect();
    const qint32 firstRow = geometry().rowTop(0);
    target = GetParam().overACell ? QPoint(geometry().columnLeft(0) + 4, std::max(firstRow + 2, corner.bottom() - 4))
                                  : QPoint(2, 2);
    answer = session.moveTo(target);
    shown = tip->isVisible();
    coversTarget = tip->geometry().contains(target);
    session.leave();
    return Qt::IgnoreAction;
  });
  holdToDrag(*item);
  ASSERT_FALSE(corner.isEmpty()) << "the tip shows over the grid";
  ASSERT_TRUE(corner.contains(target)) << "the point lies where the tip stood";
  EXPECT_EQ(answer, GetParam().overACell ? Qt::MoveAction : Qt::IgnoreAction);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(coversTarget);
}

INSTANTIATE_TEST_SUITE_P(Grid, DragTipPlace,
                         testing::Values(TipPlaceCase{"OverACell", true}, TipPlaceCase{"OverTheHeadersCorner", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
