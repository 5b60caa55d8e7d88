#include <QRegularExpression>

#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/model/common/DateFormat.h"

namespace {

// The minutes of the time line in a question ("Time: 12:30 AM" or "Time: 00:30"); -1 without one.
qint32 minutesIn(const QString& text) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Time: (\\d\\d):(\\d\\d)( AM| PM)?")).match(text);
  if (!m.hasMatch()) return -1;
  const qint32 hour = m.captured(1).toInt() % (m.captured(3).isEmpty() ? 24 : 12);
  return (hour + (m.captured(3) == QStringLiteral(" PM") ? 12 : 0)) * 60 + m.captured(2).toInt();
}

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
    GridGeometry& g = geometry();
    const double day = days() ? kFirstDay + 2 : kFirstDay + 1;
    const QString room = rooms() && !days() ? QStringLiteral("Room2") : QStringLiteral("Room1");
    const QString time = QStringLiteral("Time: ");
    const QString& tip = seen_->tip;
    if (days()) {
      EXPECT_TRUE(tip.contains(mv::model::formatDate(day, control->DragFormatDate()))) << tip.toStdString();
    }
    if (rooms()) {
      EXPECT_TRUE(tip.contains(QStringLiteral(": ") + room)) << tip.toStdString();
    }
    if (allDay) {
      EXPECT_FALSE(tip.contains(time)) << tip.toStdString();
    } else {
      EXPECT_TRUE(tip.endsWith(time + mv::model::formatDate(lands / 1440.0, control->DragFormatTime())))
          << tip.toStdString();
    }
    ASSERT_TRUE(seen_->outlined);
    const QRect& outline = seen_->outline;
    if (allDay) {
      EXPECT_GE(outline.top(), g.headerSize());
      EXPECT_LT(outline.bottom(), gridStart());
    } else {
      EXPECT_EQ(along(outline.topLeft()), outlineStart);
    }
    const qint32 pointerAcross = across() ? pointer.y() : pointer.x();
    EXPECT_LE(across() ? outline.top() : outline.left(), pointerAcross);
    EXPECT_GE(across() ? outline.bottom() : outline.right(), pointerAcross);
    EXPECT_EQ(answer_, Qt::MoveAction);
    EXPECT_EQ(prompt_.lastMessage().title, "Move?");
    const QString to = prompt_.lastMessage().text.section(QStringLiteral("To: "), -1);
    if (allDay) {
      EXPECT_FALSE(to.contains(time)) << to.toStdString();
    } else {
      EXPECT_EQ(minutesIn(to), lands) << to.toStdString();
    }
    const auto now = items().Item(ItemKey(items().Count()));
    EXPECT_EQ(now->IsEvent(), allDay);
    EXPECT_DOUBLE_EQ(now->StartDate(), day);
    EXPECT_EQ(now->Room(), room);
    if (!allDay) {
      EXPECT_EQ(qRound(now->GetStartTime() * 1440), lands);
      EXPECT_EQ(now->Length(), 180);
    }
  }

  ViewModeConstants view_ = vmcNormalDayTopTimeLeft;
  std::unique_ptr<AtRelease> seen_;
  Qt::DropAction answer_ = Qt::IgnoreAction;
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

}  // namespace
