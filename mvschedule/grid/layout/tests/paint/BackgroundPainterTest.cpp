/*
 * Paints the grid block into an image with BackgroundPainter::DrawGridLines and reads pixels back
 * to check separators, time lines, coloured areas, the selector and the background picture. A test
 * picks a view and scroll position with view(), fills the control's collections or the selection
 * in context().state, calls paintGrid() and then probes cells. Cells are counted from the first
 * visible one, while selections hold absolute rows and columns, so the scroll offset has to be
 * taken off between the two. Painting also writes to the shared state: it records the selector's
 * first cell and may move the selection.
 */
#include <QSignalSpy>
#include <vector>

#include "mvschedule/grid/layout/paint/BackgroundPainter.h"
#include "mvschedule/grid/layout/tests/support/PainterFixture.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleAreaEl.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/resources/CScheduleLineEl.h"

namespace {

constexpr double kMinDate = 37257;  // 1 January 2002
// Stands for a missing date, as kNoTime does for a missing time. Areas are added with these
// values, and the selector is expected to report them in views that lack the axis.
constexpr double kNoDate = -3;
constexpr double kNoTime = -2;
// Times are fractions of a day: 09:00 is 540 / 1440 = 0.375.
double timeOf(int hour, int minute) { return (hour * 60 + minute) / 1440.0; }

// Cells 60 pixels wide and 30 high.
class GridLinesPaint : public PainterFixture {
 protected:
  GridLinesPaint() {
    control->setColumnWidth(60);
    control->setRowHeight(30);
    // Red differs from the other colours the tests look for, so a grid line cannot pass for an
    // area or a time line.
    control->setGridColor(kRed);
  }
  void view(ViewModeConstants mode, qint32 h = 0, qint32 v = 0) {
    // The mode comes first because it decides what the two offsets count: days, rooms or time
    // slots.
    control->setViewMode(mode);
    scroll(h, v);
  }
  void paintGrid(qreal ratio = 1.0) {
    // A new painter is made for each paint, so whatever carries over from one paint to the next
    // lives in context().state.
    paint([&](QPainter& p) { BackgroundPainter(context()).DrawGridLines(p); }, ratio);
  }
  // The grid block's top-left corner as the painters place it.
  int left() { return geometry().leftMarginCor(); }
  int top() {
    // In the modes up to vmcNormalDayRoomTopTimeLeft the event band lies between the headers and
    // the grid; in the later ones the grid starts right under the headers.
    const qint32 mode = control->ViewMode();
    return geometry().headerSize() + (mode <= vmcNormalDayRoomTopTimeLeft ? control->EventHeaderHeight() : 0);
  }
  // The middle of a cell, counted from the first visible one.
  QPoint cell(int col, int row) { return {left() + col * 60 + 30, top() + row * 30 + 15}; }
  // Reading 30 pixels across and 15 down keeps the probe clear of the lines at the cell's edges.
  // Cell (1, 2) is read at left() + 90, top() + 75.
  QColor atCell(int col, int row) {
    const QPoint p = cell(col, row);
    return at(p.x(), p.y());
  }
  QColor back() const { return color(control->BackColor()); }
};

TEST_F(GridLinesPaint, ColumnSeparatorIsAWhiteDoubleLineOnScreenAndOneLineOnPaper) {
  const QColor grid = color(kRed);
  for (qreal ratio : {1.0, 2.0}) {
    paintGrid(ratio);
    const int x = left() + 60;  // the second column's left edge
    // The middle of the second row, so that no horizontal line crosses the pixels probed.
    const int y = cell(0, 1).y();
    // The separator straddles the column edge: grid colour at -2, white at -1 and 0, grid colour
    // at +1, and background again on both sides. The same offsets must hold at both ratios.
    EXPECT_EQ(at(x - 3, y), back()) << ratio;
    EXPECT_EQ(at(x - 2, y), grid) << ratio;
    EXPECT_EQ(at(x - 1, y), QColor(Qt::white)) << ratio;
    EXPECT_EQ(at(x, y), QColor(Qt::white)) << ratio;
    EXPECT_EQ(at(x + 1, y), grid) << ratio;
    EXPECT_EQ(at(x + 2, y), back()) << ratio;
    EXPECT_TRUE(mv::test::uniform(image, x - 1, y)) << ratio;
    // The first column has a single line at its left edge.
    EXPECT_EQ(at(left(), y), grid) << ratio;
    EXPECT_EQ(at(left() + 1, y), back()) << ratio;
  }
  // The flag belongs to the shared state, not to the painter, so it is put back straight after the
  // paint. On paper the separator shrinks to one pixel at the column edge itself.
  context().state.flags.IsPrinting = true;
  paintGrid();
  context().state.flags.IsPrinting = false;
  const int x = left() + 60;
  const int y = cell(0, 1).y();
  EXPECT_EQ(at(x - 1, y), back());
  EXPECT_EQ(at(x, y), grid);
  EXPECT_EQ(at(x + 1, y), back());
}

TEST_F(GridLinesPaint, TimeLineAtTenPastNineLiesAThirdOfASlotIntoTheNineOClockOne) {
  struct Case {
    ViewModeConstants mode;
    qint32 h, v;  // scrolled to 08:00
  };
  for (const Case& c : {Case{vmcNormalDayTopTimeLeft, 0, 16}, Case{vmcNormalDayLeftTimeTop, 16, 0}}) {
    view(c.mode, c.h, c.v);
    // The control is kept between the two cases, so the line of the previous one has to go first.
    control->ScheduleLines()->Clear();
    control->ScheduleLines()->Add(timeOf(9, 10), kGreen)->setThickness(3);
    paintGrid();
    const QColor grid = color(kRed), line = color(kGreen);
    // 09:00 is the third slot shown; 10 of its 30 pixels down, less one. Thickness 3 shows two
    // rows (columns) of the line's colour inside an outline in GridColor.
    const bool down = c.mode == vmcNormalDayTopTimeLeft;
    const int slot = down ? 30 : 60;
    // Down the side this is 2 * 30 + 10 - 1 = 69 pixels below top(); across the top it is 2 * 60 +
    // 20 - 1 = 139 pixels right of left().
    const int edge = (down ? top() : left()) + 2 * slot + slot / 3 - 1;
    // Walks along the time axis, down or across, while the other coordinate stays in the middle of
    // the first cell.
    const auto probe = [&](int along) { return down ? at(cell(0, 0).x(), along) : at(along, cell(0, 0).y()); };
    EXPECT_NE(probe(edge - 1), line) << c.mode;
    EXPECT_EQ(probe(edge), grid) << c.mode;
    EXPECT_EQ(probe(edge + 1), line) << c.mode;
    EXPECT_EQ(probe(edge + 2), line) << c.mode;
    EXPECT_EQ(probe(edge + 3), grid) << c.mode;
    EXPECT_NE(probe(edge + 4), line) << c.mode;
  }
}

TEST_F(GridLinesPaint, TimeLineInsideTheSlotBeforeTheFirstVisibleOneIsNotDrawn) {
  view(vmcNormalDayTopTimeLeft, 0, 16);  // from 08:00
  // 07:50 lies in the slot 07:30 to 08:00, just scrolled out of sight. It must vanish and not be
  // pushed to the top edge, whereas the 08:00 line belongs to the first visible slot and has to
  // show.
  control->ScheduleLines()->Add(timeOf(7, 50), kGreen)->setThickness(3);
  control->ScheduleLines()->Add(timeOf(8, 0), kBlue)->setThickness(3);
  paintGrid();
  const QRect block(left(), top(), 60 * 5, 30 * 5);
  EXPECT_FALSE(contains(block, color(kGreen)));
  EXPECT_TRUE(contains(block, color(kBlue)));
}

// One area in a view, and the cells (column, row from the first visible ones) it must and must not
// colour.
struct AreaCase {
  // Printed with a failing cell, since the loop runs on through the other cases.
  const char* name;
  ViewModeConstants mode;
  double date;
  const char* room;
  double time;
  // Minutes: 60 from 09:00 fill the slots 09:00 and 09:30, which are cells 2 and 3 along the time
  // axis after scrolling to 08:00.
  qint32 length;
  std::vector<QPoint> coloured;
  std::vector<QPoint> clean;
};

TEST_F(GridLinesPaint, AreaKindsShowInTheirViews) {
  const double d1 = kMinDate + 1;
  const double nine = timeOf(9, 0);
  // There are two rooms, so where days and rooms share an axis Room2 takes cells 1 and 3, one in
  // each of the first two days. An empty list of coloured cells means that the view leaves the
  // area out, as with a room and time but no date in view 2.
  const std::vector<AreaCase> cases = {
      {"date, view 0", vmcNormalDayTopTimeLeft, d1, "", kNoTime, 0, {{1, 0}, {1, 5}}, {{0, 0}, {2, 0}}},
      {"room, view 0 (not placed)", vmcNormalDayTopTimeLeft, kNoDate, "Room2", kNoTime, 0, {}, {{0, 0}, {1, 0}}},
      {"room, view 1", vmcNormalRoomTopTimeLeft, kNoDate, "Room2", kNoTime, 0, {{1, 0}, {1, 5}}, {{0, 0}}},
      {"room, view 2: every day",
       vmcNormalDayRoomTopTimeLeft,
       kNoDate,
       "Room2",
       kNoTime,
       0,
       {{1, 0}, {3, 0}, {3, 5}},
       {{0, 0}, {2, 0}}},
      {"room and time, view 2", vmcNormalDayRoomTopTimeLeft, kNoDate, "Room2", nine, 60, {}, {{1, 2}, {3, 2}}},
      {"room and time, view 1",
       vmcNormalRoomTopTimeLeft,
       kNoDate,
       "Room2",
       nine,
       60,
       {{1, 2}, {1, 3}},
       {{1, 1}, {1, 4}, {0, 2}}},
      {"date and time, view 3", vmcNormalDayLeftTimeTop, d1, "", nine, 60, {{2, 1}, {3, 1}}, {{1, 1}, {4, 1}, {2, 0}}},
      {"room and time, view 4",
       vmcNormalRoomLeftTimeTop,
       kNoDate,
       "Room2",
       nine,
       60,
       {{2, 1}, {3, 1}},
       {{2, 0}, {1, 1}}},
      {"room, view 5: every day",
       vmcNormalDayRoomLeftTimeTop,
       kNoDate,
       "Room2",
       kNoTime,
       0,
       {{0, 1}, {0, 3}},
       {{0, 0}, {0, 2}}},
      {"time, view 6 (never)", vmcNormalDayLeftRoomTopNoTime, kNoDate, "", nine, 60, {}, {{0, 0}, {1, 0}}},
      {"date, view 6", vmcNormalDayLeftRoomTopNoTime, d1, "", kNoTime, 0, {{0, 1}, {1, 1}}, {{0, 0}}},
      {"room, view 7", vmcNormalDayTopRoomLeftNoTime, kNoDate, "Room2", kNoTime, 0, {{0, 1}, {3, 1}}, {{0, 0}}},
  };
  for (const AreaCase& c : cases) {
    const bool timed = c.mode <= vmcNormalDayRoomLeftTimeTop;
    const bool timeTop = c.mode >= vmcNormalDayLeftTimeTop;
    // Views 0 to 2 have time down the side and need the vertical offset, views 3 to 5 have it
    // across and need the horizontal one, and views 6 and 7 have no time axis and stay unscrolled.
    // 16 slots of 30 minutes bring 08:00 to the first cell.
    view(c.mode, timed && timeTop ? 16 : 0, timed && !timeTop ? 16 : 0);
    control->OutsideAreas()->Clear();
    control->OutsideAreas()->Add(c.date, c.room, c.time, c.length)->setColor(kGreen);
    paintGrid();
    for (const QPoint& p : c.coloured)
      EXPECT_EQ(atCell(p.x(), p.y()), color(kGreen)) << c.name << " at " << p.x() << "," << p.y();
    for (const QPoint& p : c.clean)
      EXPECT_NE(atCell(p.x(), p.y()), color(kGreen)) << c.name << " at " << p.x() << "," << p.y();
  }
}

TEST_F(GridLinesPaint, AreaStartingInsideTheSlotBeforeTheFirstVisibleOneIsCutAtTheTop) {
  view(vmcNormalDayTopTimeLeft, 0, 16);                                                  // from 08:00
  control->NoDropAreas()->Add(kNoDate, QString(), timeOf(7, 45), 45)->setColor(kGreen);  // until 08:30
  paintGrid();
  // Of the 45 minutes the part from 08:00 to 08:30 is left, exactly one slot. Unlike a time line,
  // an area that began earlier still shows its remainder.
  EXPECT_EQ(atCell(0, 0), color(kGreen));
  EXPECT_NE(atCell(0, 1), color(kGreen));
}

TEST_F(GridLinesPaint, AreaWhoseRoomWasRenamedColoursNoColumn) {
  view(vmcNormalDayRoomTopTimeLeft);
  control->OutsideAreas()->Add(kMinDate + 1, "Room2")->setColor(kGreen);
  // The area was added under the old name. After the rename no room matches it, and it must not
  // fall back to colouring the whole day.
  control->Rooms()->Rename("Room2", "Hall");
  paintGrid();
  // Four columns are both rooms of the first two days, so they include the two of the area's own
  // date.
  for (int col = 0; col < 4; ++col) EXPECT_NE(atCell(col, 0), color(kGreen)) << col;
}

TEST_F(GridLinesPaint, NoDropAreasLieOverOutsideAreas) {
  control->OutsideAreas()->Add(kMinDate)->setColor(kGreen);
  // Without a date the area holds for the days in view: 00:30 is slot 1 in the first column and in
  // the second. In the first it overlaps the green day, and blue has to win.
  control->NoDropAreas()->Add(kNoDate, QString(), timeOf(0, 30), 30)->setColor(kBlue);
  paintGrid();
  EXPECT_EQ(atCell(0, 0), color(kGreen));
  EXPECT_EQ(atCell(0, 1), color(kBlue));
  EXPECT_EQ(atCell(1, 1), color(kBlue));
}

TEST_F(GridLinesPaint, SelectorIsDrawnAndItsFirstCellRecordedInEveryView) {
  struct Case {
    ViewModeConstants mode;
    qint32 h, v;
    qint32 row, col;
    // The row and column less the scroll offset: row 18 scrolled by 16 is shown as row 2.
    QPoint shown;  // the selector's first cell from the first visible one
    double date;
    // 0 in views without rooms. In view 2, column 3 with two rooms is day 3 / 2 = 1 and room 3 % 2
    // + 1 = 2.
    qint32 room;
    double time;
  };
  const double nine = timeOf(9, 0);
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, 0, 16, 18, 3, {3, 2}, kMinDate + 3, 0, nine},
      {vmcNormalRoomTopTimeLeft, 0, 16, 18, 1, {1, 2}, kNoDate, 2, nine},
      {vmcNormalDayRoomTopTimeLeft, 0, 16, 18, 3, {3, 2}, kMinDate + 1, 2, nine},
      {vmcNormalDayLeftTimeTop, 16, 0, 2, 18, {2, 2}, kMinDate + 2, 0, nine},
      {vmcNormalRoomLeftTimeTop, 16, 0, 1, 18, {2, 1}, kNoDate, 2, nine},
      {vmcNormalDayRoomLeftTimeTop, 16, 0, 3, 18, {2, 3}, kMinDate + 1, 2, nine},
      {vmcNormalDayLeftRoomTopNoTime, 0, 0, 4, 1, {1, 4}, kMinDate + 4, 2, kNoTime},
      {vmcNormalDayTopRoomLeftNoTime, 0, 0, 1, 4, {4, 1}, kMinDate + 4, 2, kNoTime},
  };
  for (const Case& c : cases) {
    view(c.mode, c.h, c.v);
    ScheduleState::Selection& sel = context().state.selection;
    sel.SelectedRow = c.row;
    sel.SelectedCol = c.col;
    sel.SelectedRowColCount = 1;
    paintGrid();
    EXPECT_EQ(atCell(c.shown.x(), c.shown.y()), color(control->SelectedColor())) << c.mode;
    // A reference into the shared state, so it has to be read before the next case paints over it.
    const ScheduleState::Paint& recorded = context().state.paint;
    EXPECT_DOUBLE_EQ(recorded.SelectorCellDate, c.date) << c.mode;
    EXPECT_EQ(recorded.SelectorCellRoom, c.room) << c.mode;
    EXPECT_DOUBLE_EQ(recorded.SelectorCellTime, c.time) << c.mode;
    // The public selector properties report the same cell.
    EXPECT_DOUBLE_EQ(control->SelectorStartDate(), c.date) << c.mode;
    EXPECT_EQ(control->SelectorStartRoom(), c.room) << c.mode;
    EXPECT_DOUBLE_EQ(control->SelectorStartTime(), c.time) << c.mode;
  }
}

TEST_F(GridLinesPaint, SelectorAboveTheViewMovesIntoItWithoutARepaint) {
  view(vmcNormalDayTopTimeLeft, 0, 40);  // the last 8 of 48 slots
  ScheduleState::Selection& sel = context().state.selection;
  // Slots 10 to 21 are selected, all of them above slot 40, where the view starts.
  sel.SelectedRow = 10;
  sel.SelectedRowColCount = 12;
  // The painter changes the selection while it draws. If that raised Repaint, a paint would ask
  // for another one.
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  paintGrid();
  EXPECT_EQ(repaints.count(), 0);
  // The start moves to slot 40, and the length of 12 is cut to the 48 - 40 = 8 slots left. Slot 40
  // is 40 * 30 = 1200 minutes, or 20:00.
  EXPECT_EQ(sel.SelectedRow, 40);
  EXPECT_EQ(sel.SelectedRowColCount, 8);  // it ends with the grid day
  EXPECT_EQ(atCell(0, 0), color(control->SelectedColor()));
  EXPECT_DOUBLE_EQ(context().state.paint.SelectorCellTime, timeOf(20, 0));
}

TEST_F(GridLinesPaint, WithoutGridLinesOnlyTheBackgroundAndAreasAreDrawn) {
  control->setGridLines(false);
  control->OutsideAreas()->Add(kMinDate + 1)->setColor(kGreen);
  // A selection is present, so a missing selector can be put down to the grid lines being off.
  context().state.selection.SelectedRowColCount = 1;
  // What an earlier paint recorded is cleared, so only this paint can set the selector cell.
  context().state.paint.SelectorCellDate = 0;
  context().state.paint.SelectorCellRoom = 0;
  context().state.paint.SelectorCellTime = 0;
  paintGrid();
  EXPECT_EQ(at(left() + 59, cell(0, 1).y()), back());  // no white column separator
  EXPECT_EQ(atCell(0, 0), back());                     // no selector
  EXPECT_EQ(atCell(1, 0), color(kGreen));
  // The zeros set above must survive: with no selector drawn, none is recorded either.
  EXPECT_DOUBLE_EQ(context().state.paint.SelectorCellDate, 0);
  EXPECT_EQ(context().state.paint.SelectorCellRoom, 0);
  EXPECT_DOUBLE_EQ(context().state.paint.SelectorCellTime, 0);
}

TEST_F(GridLinesPaint, BackgroundPictureScrollsWithTheCells) {
  // The picture is two columns wide and one row high, with a green left half and a blue right
  // half, so its colours tell which column they lie under.
  QPixmap picture(120, 30);
  picture.fill(color(kBlue));
  {
    // The inner block ends this painter, so that drawing on the picture is finished before the
    // control receives it.
    QPainter p(&picture);
    p.fillRect(0, 0, 60, 30, color(kGreen));
  }
  control->setBackground(picture);
  paintGrid();
  EXPECT_EQ(atCell(0, 0), color(kGreen));
  EXPECT_EQ(atCell(1, 0), color(kBlue));
  scroll(1, 0);  // one day on: the picture moves one column with it
  paintGrid();
  EXPECT_EQ(atCell(0, 0), color(kBlue));
  // The picture repeats every 120 pixels, so the third day is green again like the first.
  EXPECT_EQ(atCell(1, 0), color(kGreen));
}

TEST_F(GridLinesPaint, ViewsOfRoomsWithoutRoomsDrawNothing) {
  // With no rooms these views have no columns or rows to show, and the paint must leave no ink at
  // all.
  roomCount(0);
  for (ViewModeConstants mode :
       {vmcNormalRoomTopTimeLeft, vmcNormalDayRoomTopTimeLeft, vmcNormalRoomLeftTimeTop, vmcNormalDayRoomLeftTimeTop}) {
    view(mode);
    paintGrid();
    EXPECT_TRUE(mv::test::ink(image).isEmpty()) << mode;
  }
}

}  // namespace
