#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"

namespace {

// Drags of an item of the grid (on the second day, in Room1) a day on (a room in the room views)
// through the control's own press and hold, with what the user saw at the release and what the
// drop did checked against one expected place.
class FirstCellDrag : public DragDrop {
 protected:
  void useView(ViewModeConstants view) {
    view_ = view;
    control->setViewMode(view);
    settle();
  }
  bool across() const { return isTimeTopView(view_); }
  bool days() const { return view_ != vmcNormalRoomTopTimeLeft && view_ != vmcNormalRoomLeftTimeTop; }
  bool rooms() const { return view_ != vmcNormalDayTopTimeLeft && view_ != vmcNormalDayLeftTimeTop; }
  // Pixels along the time axis of a point, and a point from its coordinates along and across it.
  qint32 along(QPoint p) const { return across() ? p.x() : p.y(); }
  QPoint point(qint32 alongTime, qint32 acrossTime) const {
    return across() ? QPoint(alongTime, acrossTime) : QPoint(acrossTime, alongTime);
  }
  qint32 cellSize() { return across() ? geometry().columnWidth() : geometry().rowHeight(); }
  // Where the first row (column) shown starts.
  qint32 gridStart() {
    return across() ? geometry().leftMarginCor() : geometry().headerSize() + control->EventHeaderHeight();
  }
  // The pointer a day (a room) on from a point, cells further along the time axis.
  QPoint dayOn(QPoint from, qint32 cells) {
    const qint32 columns = view_ == vmcNormalDayRoomTopTimeLeft || view_ == vmcNormalDayRoomLeftTimeTop ? 2 : 1;
    const qint32 step = columns * (across() ? geometry().rowHeight() : geometry().columnWidth());
    return from + (across() ? QPoint(cells * cellSize(), step) : QPoint(step, cells * cellSize()));
  }

  // Presses the item at grab, holds it and drags it to pointer, where the button goes up.
  void dragTo(QPoint grab, QPoint pointer) {
    seen_ = std::make_unique<AtRelease>(context());
    answer_ = pressHoldAndDrag(grab, pointer);
  }

  // The tip, the outline, the Move? question and the stored item all put the item dragged to
  // pointer a day (a room) on, in the band, or timed at lands minutes, its first cell in sight at
  // outlineStart along the time axis.
  void expectLanded(QPoint pointer, bool allDay, qint32 lands, qint32 outlineStart) {
    ASSERT_TRUE(seen_ && seen_->seen);
    expectShown(seen_->tip, seen_->outlined, seen_->outline, pointer, allDay, lands, outlineStart);
    EXPECT_EQ(answer_, Qt::MoveAction);
    expectMoved(allDay, lands);
  }

  // The tip and the outline put the item a day (a room) on, in the band or timed at lands.
  void expectShown(const QString& tip, bool outlined, const QRect& outline, QPoint pointer, bool allDay,
                   qint32 lands, qint32 outlineStart) {
    const QString time = QStringLiteral("Time: ");
    if (days()) {
      EXPECT_TRUE(tip.contains(mv::model::formatDate(landingDay(), control->DragFormatDate()))) << tip.toStdString();
    }
    if (rooms()) {
      EXPECT_TRUE(tip.contains(QStringLiteral(": ") + landingRoom())) << tip.toStdString();
    }
    if (allDay) {
      EXPECT_FALSE(tip.contains(time)) << tip.toStdString();
    } else {
      EXPECT_TRUE(tip.endsWith(time + mv::model::formatDate(lands / 1440.0, control->DragFormatTime())))
          << tip.toStdString();
    }
    ASSERT_TRUE(outlined);
    if (allDay) {
      EXPECT_GE(outline.top(), geometry().headerSize());
      EXPECT_LT(outline.bottom(), gridStart());
    } else {
      EXPECT_EQ(along(outline.topLeft()), outlineStart);
    }
    const qint32 pointerAcross = across() ? pointer.y() : pointer.x();
    EXPECT_LE(across() ? outline.top() : outline.left(), pointerAcross);
    EXPECT_GE(across() ? outline.bottom() : outline.right(), pointerAcross);
  }

  // "Move?" was asked with the item's new place and the item stored there, keeping its length.
  void expectMoved(bool allDay, qint32 lands) {
    const QString time = QStringLiteral("Time: ");
    EXPECT_EQ(prompt_.lastMessage().title, "Move?");
    const QString to = prompt_.lastMessage().text.section(QStringLiteral("To: "), -1);
    if (allDay) {
      EXPECT_FALSE(to.contains(time)) << to.toStdString();
    } else {
      EXPECT_EQ(minutesIn(to), lands) << to.toStdString();
    }
    const auto now = items().Item(ItemKey(items().Count()));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->IsEvent(), allDay);
    EXPECT_DOUBLE_EQ(now->StartDate(), landingDay());
    EXPECT_EQ(now->Room(), landingRoom());
    if (!allDay) {
      EXPECT_EQ(qRound(now->GetStartTime() * 1440), lands);
      EXPECT_EQ(now->Length(), length_);
    }
  }
  // Where a drag a day (a room) on puts the item added on the second day in Room1.
  double landingDay() const { return days() ? kFirstDay + 2 : kFirstDay + 1; }
  QString landingRoom() const { return rooms() && !days() ? QStringLiteral("Room2") : QStringLiteral("Room1"); }

  ViewModeConstants view_ = vmcNormalDayTopTimeLeft;
  std::unique_ptr<AtRelease> seen_;
  Qt::DropAction answer_ = Qt::IgnoreAction;
  qint32 length_ = 180;  // of the dragged item, in minutes
};

// An item cut at its start edge: it starts above the first row shown (left of the first column
// with the time across), either because the grid is scrolled or because it starts before the
// grid's day. Grabbed in its first, second or third cell in sight, or on its very first pixel,
// and dragged a day on (a room in the room views), it lands at the first time shown plus the
// whole cells the pointer moved (back too, but not before midnight), and stays timed: an all-day
// event, which makes the band higher than a row, changes nothing. Only the pointer itself over
// the band makes it all-day. An item that starts on the first row shown lands the same way, also
// when grabbed on its top pixel; dragged back, its top edge goes into the band and it becomes
// all-day, or with the time across it starts before the first time shown.
struct FirstCellCase {
  const char* name;
  ViewModeConstants view;
  enum Grid {
    kScrolledToEight,  // a whole day shown from 08:00, the item from 07:00
    kBeforeTheDay,     // an 08:00-17:00 grid, the item from 07:00
    kPastMidnight,     // a whole day shown from 00:30, the item from 00:00
    kOnTheFirstRow,    // a whole day shown from 08:00, the item from 08:00 (not cut)
    kFromMidnight,     // a whole day shown from 00:00, the item from 00:00 (not cut)
  } grid;
  bool allDayEvent;  // an all-day event on a day shown
  friend void PrintTo(const FirstCellCase& c, std::ostream* os) { *os << c.name; }
};

class DragFromTheFirstCell : public FirstCellDrag, public testing::WithParamInterface<FirstCellCase> {
 protected:
  DragFromTheFirstCell() {
    const bool beforeTheDay = GetParam().grid == FirstCellCase::kBeforeTheDay;
    control->setStartTime(beforeTheDay ? QStringLiteral("08:00") : QStringLiteral("00:00"));
    control->setDayLength(beforeTheDay ? 9 : 24);
    // Columns wide enough for the day to scroll across.
    if (isTimeTopView(GetParam().view)) control->setColumnWidth(40);
    useView(GetParam().view);
  }
};

enum Press { kFirstCell, kSecondCell, kThirdCell, kFirstPixel };
enum Move { kSameHeight, kTwoCellsOn, kTwoCellsBack, kOverTheBand };

TEST_P(DragFromTheFirstCell, LandsAtTheFirstTimeShownPlusTheCellsMovedAndIsAllDayOnlyOverTheBand) {
  const FirstCellCase& c = GetParam();
  const bool cut = c.grid != FirstCellCase::kOnTheFirstRow && c.grid != FirstCellCase::kFromMidnight;
  const bool midnight = c.grid == FirstCellCase::kPastMidnight || c.grid == FirstCellCase::kFromMidnight;
  const qint32 firstShown = c.grid == FirstCellCase::kFromMidnight ? 0 : c.grid == FirstCellCase::kPastMidnight ? 30 : 480;
  const char* pressNames[] = {"first cell", "second cell", "third cell", "first pixel"};
  const char* moveNames[] = {"same height", "two cells on", "two cells back", "over the band"};
  for (const Press pressed : {kFirstCell, kSecondCell, kThirdCell, kFirstPixel}) {
    for (const Move moved : {kSameHeight, kTwoCellsOn, kTwoCellsBack, kOverTheBand}) {
      if (moved == kOverTheBand && across()) continue;
      // Back within the cells in sight.
      if (moved == kTwoCellsBack && pressed != kThirdCell) continue;
      // With the time across an item is drawn from a pixel before its cell: on the first column
      // that pixel lies over the headers, where nothing is dropped.
      if (pressed == kFirstPixel && across() && !cut) continue;
      SCOPED_TRACE(std::string(pressNames[pressed]) + ", " + moveNames[moved]);
      items().Clear();
      if (c.allDayEvent) {
        add(kFirstDay, 12, 0, 30)->setIsEvent(true);
      }
      auto item = add(kFirstDay + 1, midnight ? 0 : cut ? 7 : 8, 0, 180);
      if (c.grid != FirstCellCase::kBeforeTheDay) {
        QScrollBar* bar = across() ? hbar() : vbar();
        ASSERT_GE(bar->maximum(), firstShown / 30);
        bar->setValue(firstShown / 30);
        settle();
      }
      ASSERT_DOUBLE_EQ(geometry().firstVisibleTime(), firstShown / 1440.0);
      if (c.allDayEvent) {
        ASSERT_GT(control->EventHeaderHeight(), geometry().rowHeight()) << "the band is higher than a row";
      }
      const qint32 start = gridStart();
      const QRect shown = box(*item);
      ASSERT_FALSE(shown.isEmpty());
      ASSERT_EQ(item->IsCutTop(), cut);
      ASSERT_EQ(along(shown.topLeft()), start - (across() && !cut ? 1 : 0))
          << "the item's start edge lies on the first cell shown";

      const qint32 middle = across() ? shown.center().y() : shown.center().x();
      const QPoint grab =
          point(pressed == kFirstPixel ? start : start + pressed * cellSize() + cellSize() / 2, middle);
      const qint32 cellsOn = moved == kTwoCellsOn ? 2 : moved == kTwoCellsBack ? -2 : 0;
      QPoint pointer = dayOn(grab, cellsOn);
      if (moved == kOverTheBand) pointer.setY(geometry().headerSize() + control->EventHeaderHeight() / 2);
      dragTo(grab, pointer);

      const bool allDay = moved == kOverTheBand || (moved == kTwoCellsBack && !cut && !across());
      ASSERT_EQ(items().Count(), c.allDayEvent ? 2 : 1);
      // Only the part in sight is outlined of an item that lands before the first time shown.
      expectLanded(pointer, allDay, std::max(0, firstShown + 30 * cellsOn), start + std::max(0, cellsOn) * cellSize());
    }
  }
}

constexpr auto kScrolledToEight = FirstCellCase::kScrolledToEight;
constexpr auto kBeforeTheDay = FirstCellCase::kBeforeTheDay;
constexpr auto kPastMidnight = FirstCellCase::kPastMidnight;
constexpr auto kOnTheFirstRow = FirstCellCase::kOnTheFirstRow;
constexpr auto kFromMidnight = FirstCellCase::kFromMidnight;

INSTANTIATE_TEST_SUITE_P(
    Views, DragFromTheFirstCell,
    testing::Values(
        FirstCellCase{"DaysScrolled", vmcNormalDayTopTimeLeft, kScrolledToEight, false},
        FirstCellCase{"DaysScrolledWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kScrolledToEight, true},
        FirstCellCase{"DaysBeforeTheDay", vmcNormalDayTopTimeLeft, kBeforeTheDay, false},
        FirstCellCase{"DaysBeforeTheDayWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kBeforeTheDay, true},
        FirstCellCase{"DaysPastMidnightWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kPastMidnight, true},
        FirstCellCase{"DaysOnTheFirstRow", vmcNormalDayTopTimeLeft, kOnTheFirstRow, false},
        FirstCellCase{"DaysOnTheFirstRowWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kOnTheFirstRow, true},
        FirstCellCase{"RoomsScrolled", vmcNormalRoomTopTimeLeft, kScrolledToEight, false},
        FirstCellCase{"RoomsScrolledWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kScrolledToEight, true},
        FirstCellCase{"RoomsBeforeTheDay", vmcNormalRoomTopTimeLeft, kBeforeTheDay, false},
        FirstCellCase{"RoomsBeforeTheDayWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kBeforeTheDay, true},
        FirstCellCase{"RoomsOnTheFirstRowWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kOnTheFirstRow, true},
        FirstCellCase{"DayRoomsScrolled", vmcNormalDayRoomTopTimeLeft, kScrolledToEight, false},
        FirstCellCase{"DayRoomsScrolledWithAnAllDayEvent", vmcNormalDayRoomTopTimeLeft, kScrolledToEight, true},
        FirstCellCase{"DayRoomsBeforeTheDay", vmcNormalDayRoomTopTimeLeft, kBeforeTheDay, false},
        FirstCellCase{"DayRoomsBeforeTheDayWithAnAllDayEvent", vmcNormalDayRoomTopTimeLeft, kBeforeTheDay, true},
        FirstCellCase{"DayRoomsOnTheFirstRow", vmcNormalDayRoomTopTimeLeft, kOnTheFirstRow, false},
        FirstCellCase{"DayRowsScrolled", vmcNormalDayLeftTimeTop, kScrolledToEight, false},
        FirstCellCase{"DayRowsBeforeTheDay", vmcNormalDayLeftTimeTop, kBeforeTheDay, false},
        FirstCellCase{"DayRowsPastMidnight", vmcNormalDayLeftTimeTop, kPastMidnight, false},
        FirstCellCase{"DayRowsFromMidnight", vmcNormalDayLeftTimeTop, kFromMidnight, false},
        FirstCellCase{"RoomRowsScrolled", vmcNormalRoomLeftTimeTop, kScrolledToEight, false},
        FirstCellCase{"RoomRowsBeforeTheDay", vmcNormalRoomLeftTimeTop, kBeforeTheDay, false},
        FirstCellCase{"DayRoomRowsScrolled", vmcNormalDayRoomLeftTimeTop, kScrolledToEight, false},
        FirstCellCase{"DayRoomRowsBeforeTheDay", vmcNormalDayRoomLeftTimeTop, kBeforeTheDay, false},
        FirstCellCase{"DayRoomRowsFromMidnight", vmcNormalDayRoomLeftTimeTop, kFromMidnight, false}),
    [](const testing::TestParamInfo<FirstCellCase>& info) { return std::string(info.param.name); });

// An item held by its very first pixel and dragged a day (a room) on at the same height lands at
// its own time: with the time across that pixel lies in the cell before the item's.
TEST_F(FirstCellDrag, AnItemHeldByItsFirstPixelKeepsItsTime) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(9);
  for (const ViewModeConstants view : {vmcNormalDayTopTimeLeft, vmcNormalRoomTopTimeLeft, vmcNormalDayRoomTopTimeLeft,
                                       vmcNormalDayLeftTimeTop, vmcNormalRoomLeftTimeTop, vmcNormalDayRoomLeftTimeTop}) {
    SCOPED_TRACE(view);
    useView(view);
    items().Clear();
    auto item = add(kFirstDay + 1, 10, 0, 180);
    const QRect shown = box(*item);
    ASSERT_FALSE(shown.isEmpty());
    const qint32 own = gridStart() + 4 * cellSize();  // the 10:00 cell
    ASSERT_EQ(along(shown.topLeft()), own - (across() ? 1 : 0));
    const QPoint grab = point(along(shown.topLeft()), across() ? shown.center().y() : shown.center().x());
    const QPoint pointer = dayOn(grab, 0);
    dragTo(grab, pointer);
    ASSERT_EQ(items().Count(), 1);
    expectLanded(pointer, false, 600, own);
  }
}

// An item keeps its distance from the pointer in whole cells: pressed on any pixel along its time
// axis (the first and last of a cell, the line between two cells, any between) and dragged a day
// (a room) on, it lands the cells the pointer moved from its own start, whichever pixel of the
// target cell the pointer is on; back too, past the first cell shown. An item cut at its start
// starts, for the drag, on the first cell shown. It stays timed, but for an item not cut whose
// start goes above the first row shown: its top edge is then in the band. Across the time axis
// the same: with the time across, the box reaches a pixel into the rows above and below its own
// (days, rooms); pressed on any of its pixel rows and dragged a row up, none or down, it lands
// that many rows from its own, but only on a row shown: held by its first or last pixel row with
// the pointer on the last or first row shown, its own row would be out of sight, and the tip says
// "Invalid!" and the release drops nothing. With the time down the box lies inside its column.
struct AnyPixelCase {
  const char* name;
  ViewModeConstants view;
  enum Spot {
    kFirstShown,  // a whole day shown from 08:00, the item 08:00-09:30 (not cut)
    kInTheDay,    // an 08:00-17:00 grid, the item 12:00-13:00
    kCut,         // an 08:00-17:00 grid, the item 07:00-09:00 (cut)
    kAtTheEnd,    // a whole day scrolled to its end, the item ending at midnight
  } spot;
  qint32 length = 0;  // of the item at the end, in minutes (60 when not given)
  qint32 zoom = 100;
  // With the time across, the grid scrolled a row down: a day (room) lies above the first row
  // shown, and the item a row further on.
  bool scrolledDown = false;
  friend void PrintTo(const AnyPixelCase& c, std::ostream* os) { *os << c.name; }
};

class DragFromAnyPixel : public FirstCellDrag, public testing::WithParamInterface<AnyPixelCase> {
 protected:
  DragFromAnyPixel() {
    const AnyPixelCase& c = GetParam();
    const AnyPixelCase::Spot spot = c.spot;
    wholeDay_ = spot == AnyPixelCase::kFirstShown || spot == AnyPixelCase::kAtTheEnd;
    control->setStartTime(wholeDay_ ? QStringLiteral("00:00") : QStringLiteral("08:00"));
    control->setDayLength(wholeDay_ ? 24 : 9);
    // Every pixel of the item picks it up to drag, none to resize.
    control->setAllowItemResizing(ircNone);
    // Small cells (as small as the time font lets them be) keep the pixels to press few.
    control->setRowHeight(12);
    const bool across = isTimeTopView(c.view);
    if (across) control->setColumnWidth(12);
    control->setZoom(c.zoom);
    // Short enough along the time axis for the whole day to scroll to 08:00 and to its end.
    if (wholeDay_) control->resize(across ? 450 : 800, across ? 600 : 400);
    // With the time across the item lies on the third row, with rows above and below it.
    const qint32 down = c.scrolledDown ? 1 : 0;
    if (c.view == vmcNormalDayLeftTimeTop) ownDay_ = kFirstDay + 2 + down;
    if (c.view == vmcNormalRoomLeftTimeTop) {
      // More rooms than rows shown, to scroll.
      for (int i = 3; i <= (c.scrolledDown ? 40 : 5); ++i) control->Rooms()->Add(QStringLiteral("Room%1").arg(i));
      ownRoom_ = 3 + down;
    }
    if (c.view == vmcNormalDayRoomLeftTimeTop) ownRoom_ = 1 + down;
    useView(c.view);
    if (c.scrolledDown) {
      vbar()->setValue(1);
      settle();
    }
    length_ = spot == AnyPixelCase::kFirstShown ? 90 : spot == AnyPixelCase::kCut ? 120 : c.length > 0 ? c.length : 60;
    start_ = spot == AnyPixelCase::kInTheDay ? 720 : spot == AnyPixelCase::kCut ? 420 : spot == AnyPixelCase::kAtTheEnd ? 1440 - length_ : 480;
    dayEnd_ = wholeDay_ ? 1440 : 1020;
  }

  // The item as the spot has it, the grid shown from 08:00 (or scrolled to its end).
  std::shared_ptr<CScheduleEl> addItem() {
    items().Clear();
    auto item = add(ownDay_, start_ / 60, start_ % 60, length_, QStringLiteral("Room%1").arg(ownRoom_));
    QScrollBar* bar = across() ? hbar() : vbar();
    const qint32 scrolled = GetParam().spot == AnyPixelCase::kAtTheEnd ? bar->maximum() : 16;
    if (wholeDay_ && bar->value() != scrolled) {
      bar->setValue(scrolled);
      settle();
    }
    firstShown_ = qRound(geometry().firstVisibleTime() * 1440);
    return item;
  }

  // The day and room of the cell moved rows (columns) across the time axis from the item's own.
  struct Cell {
    double day;
    QString room;
  };
  qint32 roomsPerDay() const { return days() && rooms() ? control->Rooms()->Count() : 1; }
  Cell cellOn(qint32 moved) const {
    const qint32 perDay = roomsPerDay();
    const qint32 to = (days() ? qint32(ownDay_ - kFirstDay) * perDay : 0) + (rooms() ? ownRoom_ - 1 : 0) + moved;
    const qint32 room = !rooms() ? ownRoom_ : days() ? to % perDay + 1 : to + 1;
    return {days() ? kFirstDay + to / perDay : ownDay_, QStringLiteral("Room%1").arg(room)};
  }
  // Along the axis across the time: where the cells start and their size.
  qint32 acrossStart() { return across() ? geometry().headerSize() : geometry().leftMarginCor(); }
  qint32 acrossCell() { return across() ? geometry().rowHeight() : geometry().columnWidth(); }
  // The row (column) across the time axis a pixel lies in, counted from the first shown.
  qint32 acrossIndex(qint32 pixel) { return qint32(std::floor(double(pixel - acrossStart()) / acrossCell())); }

  // A place as this test's lines show it.
  static QString said(qint32 minutes) {
    if (minutes < 0) return QStringLiteral("all day");
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
  }
  // Where the tip and the outline put the item, expected on the cell, whose row (column) across
  // the time axis holds the pixel inside.
  QString shownAt(const Cell& cell, qint32 inside) {
    ScheduleContext& c = context();
    const QString tip = c.lblToolTip && c.lblToolTip->isVisible() ? c.lblToolTip->text() : QString();
    const bool day = !days() || tip.contains(mv::model::formatDate(cell.day, control->DragFormatDate()));
    const bool room = !rooms() || tip.contains(QStringLiteral(": ") + cell.room);
    const QString tipSays = day && room ? said(minutesIn(tip)) : QStringLiteral("elsewhere (") + tip + u')';
    QString outlineSays = QStringLiteral("none");
    if (c.state.drag.OutlineDrawn && c.picScreen->hasOverlay()) {
      const QRect& o = c.state.drag.DragOutline;
      const qint32 from = along(o.topLeft()) - gridStart();
      if ((across() ? o.top() : o.left()) > inside || (across() ? o.bottom() : o.right()) < inside)
        outlineSays = QStringLiteral("elsewhere");
      else if (!across() && o.bottom() < gridStart() && o.top() >= geometry().headerSize())
        outlineSays = said(-1);
      else if (from % cellSize() != 0)
        outlineSays = QStringLiteral("off the cells");
      else
        outlineSays = said(firstShown_ + from / cellSize() * 30);
    }
    return QStringLiteral("tip ") + tipSays + QStringLiteral(", outline ") + outlineSays;
  }
  // What the Move? question said and where the item was stored, expected on the cell.
  QString moved(Qt::DropAction answer, const Cell& cell) {
    if (answer != Qt::MoveAction) return QStringLiteral("not dropped");
    const auto asked = prompt_.lastMessage();
    const QString to = asked.text.section(QStringLiteral("To: "), -1);
    const QString question = asked.title == QStringLiteral("Move?") ? said(minutesIn(to)) : QStringLiteral("none");
    const auto now = items().Count() == 1 ? items().Item(ItemKey(1)) : nullptr;
    QString stored = QStringLiteral("elsewhere");
    if (now && mv::OleDate::equal(now->StartDate(), cell.day) && now->Room() == cell.room)
      stored = now->IsEvent() ? said(-1) : said(qRound(now->GetStartTime() * 1440));
    if (now && !now->IsEvent() && now->Length() != length_) stored += QStringLiteral(" of %1 minutes").arg(now->Length());
    return QStringLiteral("question ") + question + QStringLiteral(", stored ") + stored;
  }

  bool wholeDay_ = false;
  double ownDay_ = kFirstDay + 1;
  qint32 ownRoom_ = 1;
  qint32 start_ = 0;       // of the item, in minutes
  qint32 dayEnd_ = 0;      // of the grid, in minutes
  qint32 firstShown_ = 0;  // the first time shown, in minutes
};

TEST_P(DragFromAnyPixel, LandsTheCellsThePointerMovedFromItsOwnStart) {
  const bool cut = GetParam().spot == AnyPixelCase::kCut;
  auto item = addItem();
  if (GetParam().spot == AnyPixelCase::kAtTheEnd) {
    QScrollBar* bar = across() ? hbar() : vbar();
    ASSERT_GT(bar->maximum(), 16);
    ASSERT_EQ(bar->value(), bar->maximum()) << "the grid scrolled to its end";
  } else {
    ASSERT_EQ(firstShown_, 480);
  }
  ASSERT_EQ(control->Zoom(), GetParam().zoom);
  if (GetParam().scrolledDown) {
    ASSERT_EQ(vbar()->value(), 1);
  }
  ASSERT_EQ(item->IsCutTop(), cut);
  const qint32 start = gridStart();
  const qint32 cell = cellSize();
  const QRect shown = box(*item);
  ASSERT_FALSE(shown.isEmpty());
  // Every pixel a press picks the item up by (the painted box, both edges included).
  const auto painted = item->Coordinates().FirstObject();
  const QRect held(QPoint(painted->Left(), painted->Top()), QPoint(painted->Right(), painted->Bottom()));
  // The item's own row (column) across the time axis, from the first shown.
  const qint32 ownAcross = acrossIndex(across() ? shown.center().y() : shown.center().x());
  const qint32 ownEdge = acrossStart() + ownAcross * acrossCell();
  if (across()) {
    ASSERT_EQ(ownAcross, 2);
    ASSERT_EQ(held.top(), ownEdge - 1) << "the box starts in the row above its own";
    ASSERT_EQ(held.bottom(), ownEdge + acrossCell()) << "and ends in the row below";
  } else {
    ASSERT_GT(held.left(), ownEdge) << "the box lies inside its column";
    ASSERT_LE(held.right(), ownEdge + acrossCell() - 1);
  }
  // The item's own start cell; for an item cut at its start the first one shown.
  const qint32 own = cut ? 0 : (start_ - firstShown_) / 30;
  const qint32 cellsShown = (dayEnd_ - firstShown_) / 30;
  const qint32 middle = across() ? shown.center().y() : shown.center().x();
  const qint32 first = along(shown.topLeft());
  const qint32 last = across() ? shown.right() : shown.bottom();
  // Where the item lands after moving cells along the time axis: its minutes, -1 all day. One
  // that would run past the grid's day ends with it.
  const auto landing = [&](qint32 cells) {
    const qint32 lands = own + cells;
    if (!across() && !cut && lands < 0) return -1;
    return std::min(std::max(0, firstShown_ + 30 * lands), dayEnd_ - length_);
  };

  // The presses: every pixel along the time axis on the item's middle row (column), dragged a day
  // (a room) on; with the time across also every other pixel row of the box, pressed on each
  // cell's first and last pixel, dragged a row up, none or down.
  struct Press {
    qint32 along;
    qint32 across;
  };
  std::vector<Press> presses;
  const qint32 firstPressed = std::max(start, first);
  for (qint32 pressed = firstPressed; pressed <= last; ++pressed) presses.push_back({pressed, middle});
  if (across()) {
    for (qint32 row = held.top(); row <= held.bottom(); ++row) {
      if (row == middle) continue;
      for (qint32 pressed = firstPressed; pressed <= last; ++pressed)
        if ((pressed - start) % cell == 0 || (pressed - start) % cell == cell - 1) presses.push_back({pressed, row});
    }
  }
  // The last row (column) across the time axis shown, at least in part, and the last one shown
  // whole, from the first shown; with the time across no further than the grid's last row.
  const qint32 screenEnd = across() ? context().state.layout.ScreenHeight : context().state.layout.ScreenWidth;
  qint32 lastShown = acrossIndex(screenEnd - 1);
  qint32 lastWhole = acrossIndex(screenEnd) - 1;
  if (across()) {
    const qint32 lastRow = geometry().totalRowCount() - 1 - geometry().firstVisibleRow();
    lastShown = std::min(lastShown, lastRow);
    lastWhole = std::min(lastWhole, lastRow);
  }
  // The item lands only on a row (column) shown.
  const auto outOfSight = [&](qint32 rows) { return ownAcross + rows < 0 || ownAcross + rows > lastShown; };

  struct Target {
    qint32 cells;  // moved along the time axis
    qint32 at;     // the pixel of the target cell the pointer is on
    qint32 rows;   // the rows (columns) the item moves across the time axis
    QPoint pointer;
  };
  const char* const pixelNames[] = {"first", "middle", "last"};
  const auto describe = [&](const Press& p, const Target& t) {
    return QStringLiteral("pressed %1 px into the item and %2 px across it, %3 cells, %4 rows, on the cell's %5 pixel")
        .arg(p.along - first)
        .arg(p.across - (across() ? held.top() : held.left()))
        .arg(t.cells)
        .arg(t.rows)
        .arg(QString::fromLatin1(pixelNames[t.at == 0 ? 0 : t.at == cell - 1 ? 2 : 1]));
  };
  QStringList wrong;
  qint32 drops = 0;
  for (const Press& p : presses) {
    const qint32 pressedCell = (p.along - start) / cell;
    const bool onMiddle = p.across == middle;
    const qint32 pressedAcross = acrossIndex(p.across);
    const bool edgeRow = across() && (p.across == held.top() || p.across == held.bottom());
    // A target for each move, on its cell's first, middle or last pixel in turn: each pixel of
    // the item is dragged onto all three, and each pixel of a cell onto a third of the targets.
    std::vector<Target> targets;
    // From the box's first and last pixel rows (in the rows above and below its own) the pointer
    // also goes to the first row shown, the last one shown whole and the last one shown: the
    // item's own row would lie above the grid from its last pixel row on the first row, and
    // below the rows shown from its first pixel row on the last one.
    std::vector<qint32> moves = onMiddle ? std::vector<qint32>{roomsPerDay()} : std::vector<qint32>{-1, 0, 1};
    if (edgeRow) {
      for (const qint32 row : {0, lastWhole, lastShown})
        if (std::find(moves.begin(), moves.end(), row - pressedAcross) == moves.end()) moves.push_back(row - pressedAcross);
    }
    for (const qint32 rows : moves) {
      // Across, the pointer moves the rows the item should, from the row pressed.
      const qint32 pointerRow = pressedAcross + rows;
      if (pointerRow < 0 || pointerRow > lastShown) continue;
      for (qint32 cells = -2; cells <= 2; ++cells) {
        const qint32 to = pressedCell + cells;
        if (to < 0 || to >= cellsShown) continue;  // the pointer would leave the cells
        const qint32 at = std::array{0, cell / 2, cell - 1}[std::size_t(p.along - start + cells + rows + 4) % 3];
        const qint32 alongAt = start + to * cell + at;
        // On the surface: the last row shown may be cut by its edge.
        const qint32 acrossAt = onMiddle ? p.across + rows * acrossCell()
                                         : std::min(acrossStart() + pointerRow * acrossCell() +
                                                        std::array{0, acrossCell() / 2,
                                                                   acrossCell() - 1}[std::size_t(cells + 2) % 3],
                                                    screenEnd - 1);
        targets.push_back({cells, at, rows, point(alongAt, acrossAt)});
      }
    }
    if (targets.empty()) continue;
    // Each press drags over every target. One press on each cell's first and last pixel (across:
    // on the box's first and last pixel rows and its own row's first and last) is released, on a
    // target that takes turns; the others are let go off the grid, so the item stays where it is.
    // From the box's first and last pixel rows the release takes turns between the first row
    // shown, on its first pixel, and the last rows shown, on their last pixel shown.
    const bool cellEdge = (p.along - start) % cell == 0 || (p.along - start) % cell == cell - 1;
    const bool acrossEdge = onMiddle || edgeRow || p.across == ownEdge || p.across == ownEdge + acrossCell() - 1;
    const bool drop = cellEdge && acrossEdge;
    if (drop) {
      std::vector<std::size_t> turns;
      for (std::size_t i = 0; i < targets.size(); ++i) {
        const qint32 pointerAt = across() ? targets[i].pointer.y() : targets[i].pointer.x();
        const qint32 pointerRow = pressedAcross + targets[i].rows;
        const bool firstPixel = pointerRow == 0 && pointerAt == acrossStart();
        const bool lastPixel = (pointerRow == lastWhole || pointerRow == lastShown) &&
                               pointerAt == std::min(acrossStart() + (pointerRow + 1) * acrossCell(), screenEnd) - 1;
        if (!edgeRow || firstPixel || lastPixel) turns.push_back(i);
      }
      if (turns.empty()) {
        turns.resize(targets.size());
        std::iota(turns.begin(), turns.end(), std::size_t(0));
      }
      const std::size_t last = turns[std::size_t(drops++) % turns.size()];
      std::rotate(targets.begin(), targets.begin() + std::ptrdiff_t(last) + 1, targets.end());
    }
    const QPoint grab = point(p.along, p.across);
    Qt::DropAction answer = Qt::IgnoreAction;
    prompt_.clear();
    {
      ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
        mv::DragSession session(surface(), drag.mimeData(), offered);
        session.moveTo(grab);
        for (const Target& t : targets) {
          session.moveTo(t.pointer);
          const qint32 lands = landing(t.cells);
          const QString expected = outOfSight(t.rows)
                                       ? QStringLiteral("tip elsewhere (Invalid!), outline none")
                                       : QStringLiteral("tip ") + said(lands) + QStringLiteral(", outline ") +
                                             said(lands < 0 ? -1 : std::max(firstShown_, lands));
          const qint32 inside = acrossStart() + (ownAcross + t.rows) * acrossCell() + acrossCell() / 2;
          const QString seen = shownAt(cellOn(t.rows), inside);
          if (seen != expected) wrong << describe(p, t) + QStringLiteral(": ") + seen + QStringLiteral(", not ") + expected;
        }
        if (drop) return answer = session.release();
        session.leave();
        return Qt::IgnoreAction;
      });
      press(grab);
      clock.advanceMs(1000);
      release(grab);
    }
    if (!drop) {
      ASSERT_EQ(items().Count(), 1);
      ASSERT_EQ(box(*items().Item(ItemKey(1))), shown);
      continue;
    }
    const Target& t = targets.back();
    // Released on its own place nothing changes and nothing is asked.
    const bool ownPlace = t.rows == 0 && landing(t.cells) == start_;
    const QString expected = ownPlace || outOfSight(t.rows) ? QStringLiteral("not dropped")
                                      : QStringLiteral("question ") + said(landing(t.cells)) +
                                            QStringLiteral(", stored ") + said(landing(t.cells));
    const QString got = moved(answer, cellOn(t.rows));
    if (got != expected) wrong << describe(p, t) + QStringLiteral(", dropped: ") + got + QStringLiteral(", not ") + expected;
    item = addItem();
    ASSERT_EQ(box(*item), shown);
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, the first:\n" << wrong.mid(0, 40).join(u'\n').toStdString();
}

constexpr auto kFirstShown = AnyPixelCase::kFirstShown;
constexpr auto kInTheDay = AnyPixelCase::kInTheDay;
constexpr auto kCut = AnyPixelCase::kCut;
constexpr auto kAtTheEnd = AnyPixelCase::kAtTheEnd;

INSTANTIATE_TEST_SUITE_P(
    Views, DragFromAnyPixel,
    testing::Values(AnyPixelCase{"DaysFirstShown", vmcNormalDayTopTimeLeft, kFirstShown},
                    AnyPixelCase{"DaysInTheDay", vmcNormalDayTopTimeLeft, kInTheDay},
                    AnyPixelCase{"DaysInTheDayZoomed", vmcNormalDayTopTimeLeft, kInTheDay, 0, 150},
                    AnyPixelCase{"DaysCut", vmcNormalDayTopTimeLeft, kCut},
                    AnyPixelCase{"DaysAtTheEnd", vmcNormalDayTopTimeLeft, kAtTheEnd},
                    AnyPixelCase{"DaysAtTheEndHalfAnHour", vmcNormalDayTopTimeLeft, kAtTheEnd, 30},
                    AnyPixelCase{"RoomsFirstShown", vmcNormalRoomTopTimeLeft, kFirstShown},
                    AnyPixelCase{"RoomsInTheDay", vmcNormalRoomTopTimeLeft, kInTheDay},
                    AnyPixelCase{"RoomsCut", vmcNormalRoomTopTimeLeft, kCut},
                    AnyPixelCase{"DayRoomsFirstShown", vmcNormalDayRoomTopTimeLeft, kFirstShown},
                    AnyPixelCase{"DayRoomsInTheDay", vmcNormalDayRoomTopTimeLeft, kInTheDay},
                    AnyPixelCase{"DayRoomsCut", vmcNormalDayRoomTopTimeLeft, kCut},
                    AnyPixelCase{"DayRowsFirstShown", vmcNormalDayLeftTimeTop, kFirstShown},
                    AnyPixelCase{"DayRowsInTheDay", vmcNormalDayLeftTimeTop, kInTheDay},
                    AnyPixelCase{"DayRowsInTheDayZoomed", vmcNormalDayLeftTimeTop, kInTheDay, 0, 150},
                    AnyPixelCase{"DayRowsInTheDayScrolledDown", vmcNormalDayLeftTimeTop, kInTheDay, 0, 100, true},
                    AnyPixelCase{"DayRowsCut", vmcNormalDayLeftTimeTop, kCut},
                    AnyPixelCase{"DayRowsAtTheEnd", vmcNormalDayLeftTimeTop, kAtTheEnd},
                    AnyPixelCase{"DayRowsAtTheEndHalfAnHour", vmcNormalDayLeftTimeTop, kAtTheEnd, 30},
                    AnyPixelCase{"RoomRowsFirstShown", vmcNormalRoomLeftTimeTop, kFirstShown},
                    AnyPixelCase{"RoomRowsInTheDay", vmcNormalRoomLeftTimeTop, kInTheDay},
                    AnyPixelCase{"RoomRowsInTheDayScrolledDown", vmcNormalRoomLeftTimeTop, kInTheDay, 0, 100, true},
                    AnyPixelCase{"RoomRowsCut", vmcNormalRoomLeftTimeTop, kCut},
                    AnyPixelCase{"DayRoomRowsFirstShown", vmcNormalDayRoomLeftTimeTop, kFirstShown},
                    AnyPixelCase{"DayRoomRowsInTheDay", vmcNormalDayRoomLeftTimeTop, kInTheDay},
                    AnyPixelCase{"DayRoomRowsInTheDayScrolledDown", vmcNormalDayRoomLeftTimeTop, kInTheDay, 0, 100, true},
                    AnyPixelCase{"DayRoomRowsCut", vmcNormalDayRoomLeftTimeTop, kCut}),
    [](const testing::TestParamInfo<AnyPixelCase>& info) { return std::string(info.param.name); });

// A multi-day activity of view 0 is drawn in the all-day band across its days, from the first one
// shown. Pressed on any of its days (each column's first, middle and last pixel in its box) and
// moved a column back, none or on over the band, it lands that many days from its own start,
// whichever day it was pressed on: the tip, the outline, the Move? question and the stored item
// agree, and it keeps its time and length. Its start may go before the first day shown (only the
// part in sight is framed) but not before MinDate ("Invalid!"), and not onto a day whose band a
// no-drop area refuses. Moved down onto a timed cell it becomes a one-day item there, under the
// pointer, as any item leaving the band does.
struct HeldActivityCase {
  const char* name;
  qint32 firstShown;     // days from MinDate to the first day shown
  qint32 start;          // days from MinDate to the activity's first day
  qint32 areaDay = -1;   // days from MinDate to a day with a no-drop hour; -1 none
  friend void PrintTo(const HeldActivityCase& c, std::ostream* os) { *os << c.name; }
};

class ActivityHeldByADay : public DragDrop, public testing::WithParamInterface<HeldActivityCase> {
 protected:
  ActivityHeldByADay() {
    control->setAllowActivities(true);
    // Every pixel of its box picks it up to drag, none to resize.
    control->setAllowItemResizing(ircNone);
    settle();
    if (GetParam().firstShown > 0) {
      hbar()->setValue(GetParam().firstShown);
      settle();
    }
    if (GetParam().areaDay >= 0) control->NoDropAreas()->Add(kFirstDay + GetParam().areaDay, QString(), 0.5, 60);
  }
  // 09:00 on its first day to 10:00 on its third.
  std::shared_ptr<CScheduleEl> addActivity() {
    items().Clear();
    return add(kFirstDay + GetParam().start, 9, 0, kLength);
  }
  static constexpr qint32 kDays = 3;
  static constexpr qint32 kLength = 2 * 1440 + 60;
};

TEST_P(ActivityHeldByADay, LandsTheDaysThePointerMovedFromItsOwnStart) {
  const HeldActivityCase& c = GetParam();
  const double own = kFirstDay + c.start;
  auto item = addActivity();
  ASSERT_TRUE(item->IsActivity());
  ASSERT_DOUBLE_EQ(geometry().firstVisibleDay(), kFirstDay + c.firstShown);
  const qint32 colW = geometry().columnWidth();
  const qint32 margin = geometry().leftMarginCor();
  const qint32 bandBottom = geometry().headerSize() + control->EventHeaderHeight();
  // Its first day's column, counted from the first shown (negative before it).
  const qint32 ownColumn = c.start - c.firstShown;
  const QRect shown = box(*item);
  ASSERT_FALSE(shown.isEmpty());
  ASSERT_LT(shown.bottom(), bandBottom) << "drawn in the band";
  ASSERT_EQ(shown.left(), margin + std::max(0, ownColumn) * colW + 1);
  ASSERT_EQ(shown.right(), margin + (ownColumn + kDays) * colW - 2) << "across its days";
  const qint32 columnsShown = (context().state.layout.ScreenWidth - margin) / colW;
  // A timed cell four rows into the grid, and its time.
  const qint32 timedRow = bandBottom + 4 * geometry().rowHeight();
  const qint32 timedAt = qRound(geometry().timeFromCor(margin, timedRow) * 1440);
  ASSERT_GE(timedAt, 0);

  enum Where { kBack, kSame, kOn, kTimedOn };
  const char* whereNames[] = {"a column back", "the same column", "a column on", "a timed cell a column on"};
  const char* pixelNames[] = {"first", "middle", "last"};
  QStringList wrong;
  qint32 n = 0;
  for (qint32 day = 0; day < kDays; ++day) {
    const qint32 pressedColumn = ownColumn + day;
    if (pressedColumn < 0) continue;  // not drawn
    for (qint32 pixel = 0; pixel < 3; ++pixel) {
      const qint32 columnLeft = margin + pressedColumn * colW;
      const qint32 x = std::clamp(columnLeft + std::array{0, colW / 2, colW - 1}[std::size_t(pixel)], shown.left(),
                                  shown.right());
      const QPoint grab(x, shown.center().y());
      for (const Where where : {kBack, kSame, kOn, kTimedOn}) {
        const qint32 moved = where == kBack ? -1 : where == kSame ? 0 : 1;
        const qint32 pointerColumn = pressedColumn + moved;
        if (pointerColumn < 0 || pointerColumn >= columnsShown) continue;  // off the grid
        const qint32 at = std::array{0, colW / 2, colW - 1}[std::size_t(n++ % 3)];
        const QPoint pointer(margin + pointerColumn * colW + at, where == kTimedOn ? timedRow + 5 : grab.y());
        const QString what = QStringLiteral("pressed on its day %1 at its column's %2 pixel, moved %3")
                                 .arg(day + 1)
                                 .arg(QString::fromLatin1(pixelNames[pixel]), QString::fromLatin1(whereNames[where]));
        item = addActivity();
        ASSERT_EQ(box(*item), shown);
        const int asked = boxes();
        AtRelease seen(context());
        const Qt::DropAction answer = pressHoldAndDrag(grab, pointer);
        if (!seen.seen) {
          wrong << what + QStringLiteral(": no drag");
          continue;
        }
        const bool timed = where == kTimedOn;
        // Over the band its start moves with the pointer; on a timed cell it starts under it.
        const double lands = timed ? geometry().firstVisibleDay() + pointerColumn : own + moved;
        const qint32 landsColumn = qint32(lands - geometry().firstVisibleDay());
        // The band of a day with a no-drop hour takes nothing.
        const bool noDrop = !timed && c.areaDay >= 0 && lands == kFirstDay + c.areaDay;
        QStringList got;
        QStringList expected;
        got << QStringLiteral("tip ") + seen.tip;
        if (lands < kFirstDay) {
          expected << QStringLiteral("tip Invalid!");
        } else {
          expected << QStringLiteral("tip Date: ") + mv::model::formatDate(lands, control->DragFormatDate()) +
                          (timed ? QStringLiteral("       Time: ") +
                                       mv::model::formatDate(timedAt / 1440.0, control->DragFormatTime())
                                 : QString());
        }
        got << QStringLiteral("outline ") +
                   (seen.outlined ? QStringLiteral("%1..%2, %3")
                                        .arg(seen.outline.left() - margin)
                                        .arg(seen.outline.right() - margin)
                                        .arg(seen.outline.bottom() < bandBottom ? QStringLiteral("band")
                                                                                : QStringLiteral("from %1").arg(seen.outline.top()))
                                  : QStringLiteral("none"));
        if (lands < kFirstDay || noDrop) {
          expected << QStringLiteral("outline none");
        } else if (timed) {
          expected << QStringLiteral("outline %1..%2, from %3")
                          .arg(landsColumn * colW + 2)
                          .arg((landsColumn + 1) * colW - 3)
                          .arg(timedRow);
        } else {
          // Only the part in sight is framed.
          expected << QStringLiteral("outline %1..%2, band")
                          .arg(std::max(0, landsColumn) * colW + 2)
                          .arg((landsColumn + kDays) * colW - 3);
        }
        const bool placed = lands >= kFirstDay && !noDrop && (timed || moved != 0);
        QString to = QStringLiteral("none");
        if (boxes() > asked && prompt_.lastMessage().title == QStringLiteral("Move?")) {
          const QString text = prompt_.lastMessage().text.section(QStringLiteral("To: "), -1);
          to = text.section(QStringLiteral("Date: "), 1).section(QStringLiteral("\r\n"), 0, 0) +
               QStringLiteral(" at %1").arg(minutesIn(text));
        }
        got << QStringLiteral("question ") + to;
        expected << QStringLiteral("question ") +
                        (placed ? mv::model::formatShortDate(lands) + QStringLiteral(" at %1").arg(timed ? timedAt : 540)
                                : QStringLiteral("none"));
        const auto now = items().Count() == 1 ? items().Item(ItemKey(1)) : nullptr;
        const auto stored = [](const std::shared_ptr<CScheduleEl>& i) {
          if (!i) return QStringLiteral("no one item");
          return QStringLiteral("%1 at %2 for %3 minutes%4")
              .arg(mv::model::formatShortDate(i->StartDate()))
              .arg(qRound(i->GetStartTime() * 1440))
              .arg(i->Length())
              .arg(i->IsActivity() ? QStringLiteral(", multi-day") : QString());
        };
        got << QStringLiteral("answer %1, stored ").arg(int(answer)) + stored(now);
        expected << QStringLiteral("answer %1, stored ").arg(int(placed ? Qt::MoveAction : Qt::IgnoreAction)) +
                        QStringLiteral("%1 at %2 for %3 minutes%4")
                            .arg(mv::model::formatShortDate(placed ? lands : own))
                            .arg(placed && timed ? timedAt : 540)
                            .arg(placed && timed ? 60 : kLength)
                            .arg(placed && timed ? QString() : QStringLiteral(", multi-day"));
        if (got != expected)
          wrong << what + QStringLiteral(":\n    ") + got.join(QStringLiteral("; ")) + QStringLiteral("\n not ") +
                       expected.join(QStringLiteral("; "));
      }
    }
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong:\n" << wrong.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Views, ActivityHeldByADay,
    testing::Values(HeldActivityCase{"InView", 0, 1}, HeldActivityCase{"StartedBeforeTheFirstDayShown", 2, 1},
                    HeldActivityCase{"StartedBeforeTheFirstDayShownOntoANoDropDay", 2, 1, 0},
                    HeldActivityCase{"FromMinDate", 0, 0}),
    [](const testing::TestParamInfo<HeldActivityCase>& info) { return std::string(info.param.name); });

}  // namespace
