/*
 * Drives the mouse over the borders between columns and between rows, and checks when a drag
 * resizes them. The fixture turns on the event log and works out the grab points from the current
 * layout, so a point has to be asked for again once a size has changed. Gestures go through
 * InteractionFixture as press, drag and release, and the control's width or height is read
 * afterwards. The parameterised cases and the all-day band test ask the splitter code directly
 * about a point instead.
 */
#include <QWidget>

#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"

namespace {

class Splitter : public InteractionFixture {
 protected:
  Splitter() { record(); }
  // The border between the first two day columns, in the top header band.
  QPoint columnBorder() {
    return QPoint(geometry().columnLeft(1), geometry().headerSize() / 2);
  }
  // The border below the fourth slot, in the time margin.
  QPoint rowBorder() {
    // Rows count from 0, so rowTop(4) is the top of the fifth slot and one pixel less is the last
    // pixel of the fourth.
    return QPoint(context().state.layout.TimeMarginWidth / 2, geometry().rowTop(4) - 1);
  }
  QWidget* bar() { return context().picScroll; }
};

TEST_F(Splitter, DraggingAColumnBorderChangesTheColumnWidth) {
  const qint32 before = control->ColumnWidth();
  const QPoint p = columnBorder();
  hover(p);
  EXPECT_EQ(context().mouse().pointer(), MouseController::kSplitterPointer);
  // Empties the log, so the list compared at the end holds just this press, drag and release.
  take();
  press(p);
  EXPECT_TRUE(bar()->isVisible());
  drag(p + QPoint(20, 0));
  EXPECT_EQ(bar()->x(), p.x() + 20);
  release(p + QPoint(20, 0));
  EXPECT_EQ(control->ColumnWidth(), before + 20);
  EXPECT_FALSE(bar()->isVisible());
  // The order matters here: BeforeColumnResize comes ahead of MouseDown, and AfterColumnResize
  // ahead of MouseUp.
  EXPECT_EQ(take(), (QStringList{"BeforeColumnResize", "MouseDown 1", QStringLiteral("AfterColumnResize %1").arg(before + 20),
                                 "MouseUp 1"}));
}

TEST_F(Splitter, BarStopsOneColumnLeftOfThePressAndTheWidthAtItsMinimum) {
  const QPoint p = columnBorder();
  press(p);
  drag(p - QPoint(geometry().columnWidth() + 30, 0));
  EXPECT_EQ(bar()->x(), p.x());
  release(p - QPoint(geometry().columnWidth() + 30, 0));
  EXPECT_EQ(control->ColumnWidth(), 60);
  // The point is not worked out again, so this press relies on the border still being there after
  // the first release.
  press(p);
  // Going left by all but one pixel of the column would leave it 1 pixel wide, so the minimum has
  // to take over.
  drag(p - QPoint(geometry().columnWidth() - 1, 0));
  release(p - QPoint(geometry().columnWidth() - 1, 0));
  EXPECT_EQ(control->ColumnWidth(), context().minColumnWidth());
}

TEST_F(Splitter, PressAndReleaseWithoutMovingStillRaisesAfterColumnResize) {
  const qint32 before = control->ColumnWidth();
  press(columnBorder());
  release(columnBorder());
  EXPECT_EQ(control->ColumnWidth(), before);
  EXPECT_TRUE(take().contains(QStringLiteral("AfterColumnResize %1").arg(before)));
}

TEST_F(Splitter, DraggingARowBorderChangesTheRowHeight) {
  control->setRowHeight(20);
  const QPoint p = rowBorder();
  hover(p);
  EXPECT_EQ(context().mouse().pointer(), MouseController::kSplitterPointer);
  press(p);
  drag(p + QPoint(0, 10));
  release(p + QPoint(0, 10));
  EXPECT_EQ(control->RowHeight(), 30);
}

TEST_F(Splitter, CancelledPressShowsNoBarAndChangesNothing) {
  // The flag is passed by reference, so setting it here refuses the resize at the press; the later
  // drag and release then have nothing to act on.
  QObject::connect(control.get(), &Schedule::BeforeRowResize, control.get(), [](bool& cancel) { cancel = true; });
  control->setRowHeight(20);
  press(rowBorder());
  EXPECT_FALSE(bar()->isVisible());
  drag(rowBorder() + QPoint(0, 10));
  release(rowBorder() + QPoint(0, 10));
  EXPECT_EQ(control->RowHeight(), 20);
}

TEST_F(Splitter, FittedColumnsHaveNoSplitter) {
  control->setAutoColumnFit(true);
  settle();
  const qint32 before = control->ColumnWidth();
  hover(columnBorder());
  EXPECT_NE(context().mouse().pointer(), MouseController::kSplitterPointer);
  press(columnBorder());
  drag(columnBorder() + QPoint(20, 0));
  release(columnBorder() + QPoint(20, 0));
  EXPECT_EQ(control->ColumnWidth(), before);
}

struct ZoneCase {
  const char* name;
  ViewModeConstants view;
  bool rightEdge;  // the point less than 3 pixels from the surface's right edge, else the band
  bool splitter;
};

class SplitterZone : public Splitter, public testing::WithParamInterface<ZoneCase> {};

TEST_P(SplitterZone, RightEdgeIsASplitterOnlyWhereAColumnEndsThere) {
  const ZoneCase& c = GetParam();
  control->setViewMode(c.view);
  // The right edge falls in the middle of a column, away from every border.
  const int right = context().state.layout.ScreenWidth - 1;
  // Two sevenths of the space puts three and a half columns in it: 700 pixels give a width of 200,
  // and the edge lies halfway through the fourth column.
  control->setColumnWidth(2 * (right - geometry().leftMarginCor()) / 7);
  const int x = c.rightEdge ? right : geometry().leftMarginCor() + 1;
  const int y = geometry().headerSize() / 2;
  EXPECT_EQ(context().mouse().splitters().SplitterColMove(x, y), c.splitter);
}

INSTANTIATE_TEST_SUITE_P(Views, SplitterZone,
                         testing::Values(ZoneCase{"DayViewRightEdge", vmcNormalDayTopTimeLeft, true, false},
                                         ZoneCase{"TimeTopRightEdge", vmcNormalDayLeftTimeTop, true, true},
                                         ZoneCase{"FirstBorderOfTheGrid", vmcNormalDayTopTimeLeft, false, false}),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(Splitter, TheAllDayBandHoldsNoSplitter) {
  // Same x as the border grabbed in the header, but half a band height below it, so just the y
  // decides the answer.
  const int y = geometry().headerSize() + control->EventHeaderHeight() / 2;
  EXPECT_FALSE(context().mouse().splitters().SplitterColMove(geometry().columnLeft(1), y));
}

}  // namespace
