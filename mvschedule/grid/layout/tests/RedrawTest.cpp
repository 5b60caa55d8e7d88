#include <QSignalSpy>
#include <stdexcept>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"
#include "platform/ColorRef.h"

namespace {

class Redraw : public ItemPaintFixture {
 protected:
  // Marks a pixel of the back buffer, to tell whether a paint went over it.
  void mark(int x, int y) { buffer().setPixelColor(x, y, QColor(Qt::magenta)); }
  bool marked(int x, int y) { return pixel(x, y) == QColor(Qt::magenta); }
};

TEST_F(Redraw, AutoRedrawOffPaintsNothingAndRaisesNothing) {
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  control->setAutoRedraw(false);
  mark(5, 5);
  control->setMarginColor(0x00FF00);
  control->Refresh();
  EXPECT_TRUE(marked(5, 5));
  EXPECT_EQ(repaints.count(), 0);
  // The user's own actions still paint.
  context().state.flags.UserAction = true;
  control->Refresh();
  EXPECT_FALSE(marked(5, 5));
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(Redraw, RepaintIsRaisedWhileEventsAreFrozen) {
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  control->setEventsFrozen(true);
  control->Refresh();
  control->Refresh();
  EXPECT_EQ(repaints.count(), 2);
}

// A setter a host calls while the layers are being drawn (from a per-cell header event) does not
// paint over the half-drawn picture: one refresh follows the paint.
TEST_F(Redraw, RefreshAskedForDuringAPaintIsQueuedOnce) {
  control->setGridLines(false);
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  // A point inside the first visible cell, which the grid paints in BackColor.
  GridGeometry& g = context().geometry();
  const int x = g.columnLeft(g.firstVisibleColumn()) + 5;
  const int y = g.rowTop(g.firstVisibleRow()) + 5;
  context().state.paint.Painting = true;
  mark(x, y);
  control->setBackColor(0x00FF00);
  control->Refresh();
  EXPECT_TRUE(marked(x, y));
  EXPECT_EQ(repaints.count(), 0);
  context().state.paint.Painting = false;
  QCoreApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1);
  EXPECT_EQ(pixel(x, y), QColor(Qt::green));
}

TEST_F(Redraw, HostedViewIsRefreshedWhateverTheZoom) {
  for (ViewModeConstants mode : {vmcMonth, vmcList}) {
    SCOPED_TRACE(mode);
    control->setViewMode(mode);
    context().state.flags.FontsReady = false;  // a zoom at which the fonts kept their size
    QSignalSpy repaints(control.get(), &Schedule::Repaint);
    const int before = mode == vmcMonth ? views.month->refreshes : views.dayPlanner->refreshes;
    control->Refresh();
    const int after = mode == vmcMonth ? views.month->refreshes : views.dayPlanner->refreshes;
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(repaints.count(), 1);
  }
}

TEST_F(Redraw, ViewThatNeedsRoomsKeepsTheMarginColourWithoutThem) {
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  control->Rooms()->Clear();
  add(kFirstDay, 9 * 60, 60);
  control->setMarginColor(0x00FF00);
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  control->Refresh();
  EXPECT_EQ(pixel(400, 300), QColor(Qt::green));
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(Redraw, AutomaticColumnFitSharesTheClientWidth) {
  control->SetMinMaxDate(kFirstDay, kFirstDay + 6);
  control->setAutoColumnFit(true);
  const int margin = geometry().leftMarginCor();
  struct Case {
    int client;
    int width;
  };
  for (const Case& c : {Case{700, 100}, Case{702, 100}, Case{707, 101}, Case{70, 0}}) {
    SCOPED_TRACE(c.client);
    surface(margin + c.client, 600);
    control->Refresh();
    const int expected = c.width == 0 ? context().minColumnWidth() : c.width;
    EXPECT_EQ(control->ColumnWidth(), expected);
  }
}

TEST_F(Redraw, CorrectSelectorKeepsTheSelectorInTheDay) {
  control->setStartTime(QStringLiteral("00:00"));
  control->setDayLength(24);  // 48 slots
  struct Case {
    ViewModeConstants mode;
    int row;
    int col;
    int asked;
    int length;
  };
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, 46, 0, 5, 2},
      {vmcNormalDayTopTimeLeft, 10, 0, 5, 5},
      {vmcNormalDayLeftTimeTop, 0, 45, 5, 3},
      {vmcNormalDayLeftRoomTopNoTime, 3, 1, 5, 1},
      {vmcNormalDayTopRoomLeftNoTime, 0, 0, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    control->setViewMode(c.mode);
    context().state.selection.SelectedRow = c.row;
    context().state.selection.SelectedCol = c.col;
    control->setSelectorCellLength(c.asked);
    EXPECT_EQ(control->SelectorCellLength(), c.length);
  }
}

// Selecting another item repaints the item that loses its highlight and the one that gets it,
// nothing else, and no whole refresh.
TEST_F(Redraw, SelectionRepaintsOnlyTheTwoItemsConcerned) {
  bareGrid();
  control->setHiliteBarTop(0x0000FF);  // red
  auto a = add(kFirstDay, 9 * 60, 60);
  auto b = add(kFirstDay + 1, 9 * 60, 60);
  auto c = add(kFirstDay + 2, 9 * 60, 60);
  control->Refresh();
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  const QRect ra = box(*a), rb = box(*b), rc = box(*c);
  mark(rc.center().x(), rc.center().y());
  mark(400, 590);

  control->setSelectedItem(a);
  EXPECT_EQ(pixel(ra.center().x(), ra.top() + 2), QColor(Qt::red));
  EXPECT_EQ(context().state.paint.HilitedItemIndex, a->Index());
  control->setSelectedItem(b);
  EXPECT_NE(pixel(ra.center().x(), ra.top() + 2), QColor(Qt::red));
  EXPECT_EQ(pixel(rb.center().x(), rb.top() + 2), QColor(Qt::red));
  control->setSelectedItem(nullptr);
  EXPECT_NE(pixel(rb.center().x(), rb.top() + 2), QColor(Qt::red));
  EXPECT_EQ(context().state.paint.HilitedItemIndex, 0);

  EXPECT_TRUE(marked(rc.center().x(), rc.center().y()));
  EXPECT_TRUE(marked(400, 590));
  EXPECT_EQ(repaints.count(), 0);
}

// The selected item is painted once more after every other item, so it lies on top.
TEST_F(Redraw, SelectedItemIsPaintedLastOnTop) {
  bareGrid();
  control->setConflictCheck(false);  // both fill the whole column
  control->setHiliteBarTop(0x0000FF);
  auto under = add(kFirstDay, 9 * 60, 60);
  auto over = add(kFirstDay, 9 * 60, 60);
  over->setBackColor(0x00FF00);
  control->setSelectedItem(under);
  control->Refresh();
  const QRect r = box(*under);
  EXPECT_EQ(pixel(r.center().x(), r.top() + 2), QColor(Qt::red));
  EXPECT_EQ(pixel(r.center().x(), r.bottom() - 10), mv::ColorRef::toQColor(under->BackColor()));
  control->setSelectedItem(nullptr);
  control->Refresh();
  EXPECT_EQ(pixel(r.center().x(), r.bottom() - 10), QColor(Qt::green));
}

// A load, a clear or an import of many items paints once, after the batch.
TEST_F(Redraw, ABatchOfChangesRepaintsOnce) {
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  for (int i = 0; i < 50; ++i) add(kFirstDay + i % 7, 9 * 60, 30);
  QCoreApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1);
  repaints.clear();
  control->ScheduleItems()->Clear();
  QCoreApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(Redraw, OverlayIsDrawnOverThePictureNotIntoIt) {
  control->Refresh();
  ScheduleCanvas* canvas = context().picScreen;
  const QColor before = pixel(10, 10);
  canvas->setOverlay([](QPainter& painter) { painter.fillRect(QRect(5, 5, 10, 10), Qt::magenta); });
  QImage shown = canvas->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::magenta));
  EXPECT_EQ(pixel(10, 10), before);
  canvas->setOverlay({});
  shown = canvas->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), before);
}

// A painter that fails on every paint shows its box the first time only; another painter's
// failure still shows.
TEST_F(Redraw, FailingPainterIsReportedOnce) {
  PaintFailures failures(context().state.paint.ReportedFailures);
  auto failing = [] { throw std::runtime_error("broken"); };
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(failures.run("DrawApptsTimeLeft", failing));
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(failures.run("DrawCategoryBars", qint32{-1}, [&]() -> qint32 { throw std::runtime_error("x"); }), -1);
  EXPECT_EQ(boxes(), 2);
  EXPECT_TRUE(failures.run("DrawCategoryBars", [] {}));
  EXPECT_TRUE(prompt_.lastMessage().text.contains(QStringLiteral("DrawCategoryBars")));
}

}  // namespace
