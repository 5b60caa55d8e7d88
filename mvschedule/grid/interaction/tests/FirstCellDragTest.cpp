#include <QRegularExpression>

#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/resources/CRoomCol.h"

namespace {

// An item cut at its start edge: it starts above the first row shown (left of the first column
// with the time across), either because the grid is scrolled or because it starts before the
// grid's day. Grabbed in its first, second or third cell in sight, or on its very first pixel,
// and dragged a day on (a room in the room views), it lands at the first time shown plus the
// whole cells the pointer moved (back too, but not before midnight), and stays timed: an all-day
// event, which makes the band higher than a row, changes nothing. Only the pointer itself over
// the band makes it all-day. An item that starts on the first row shown lands the same way, also
// when grabbed on its top pixel; dragged back, its top edge goes into the band and it becomes
// all-day, or with the time across it starts before the first time shown. The tip, the outline, the Move? question and the stored item all say the same.
struct CutCase {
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
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class DragFromTheFirstCell : public DragDrop, public testing::WithParamInterface<CutCase> {
 protected:
  DragFromTheFirstCell() {
    const CutCase& c = GetParam();
    const bool beforeTheDay = c.grid == CutCase::kBeforeTheDay;
    control->setStartTime(beforeTheDay ? QStringLiteral("08:00") : QStringLiteral("00:00"));
    control->setDayLength(beforeTheDay ? 9 : 24);
    // Columns wide enough for the day to scroll across; two rooms of each day in sight.
    if (across()) control->setColumnWidth(40);
    control->setViewMode(c.view);
    settle();
  }

  bool across() const { return isTimeTopView(GetParam().view); }
  bool days() const { return GetParam().view != vmcNormalRoomTopTimeLeft && GetParam().view != vmcNormalRoomLeftTimeTop; }
  bool rooms() const { return GetParam().view != vmcNormalDayTopTimeLeft && GetParam().view != vmcNormalDayLeftTimeTop; }

  // The point's coordinate along the time axis, and a point from the two coordinates.
  qint32 along(QPoint p) const { return across() ? p.x() : p.y(); }
  QPoint point(qint32 alongTime, qint32 acrossTime) const {
    return across() ? QPoint(alongTime, acrossTime) : QPoint(acrossTime, alongTime);
  }
};

// The minutes of the time line in a question ("Time: 12:30 AM" or "Time: 00:30"); -1 without one.
qint32 minutesIn(const QString& text) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Time: (\\d\\d):(\\d\\d)( AM| PM)?")).match(text);
  if (!m.hasMatch()) return -1;
  const qint32 hour = m.captured(1).toInt() % (m.captured(3).isEmpty() ? 24 : 12);
  return (hour + (m.captured(3) == QStringLiteral(" PM") ? 12 : 0)) * 60 + m.captured(2).toInt();
}

enum Press { kFirstCell, kSecondCell, kThirdCell, kFirstPixel };
enum Move { kSameHeight, kTwoCellsOn, kTwoCellsBack, kOverTheBand };

TEST_P(DragFromTheFirstCell, LandsAtTheFirstTimeShownPlusTheCellsMovedAndIsAllDayOnlyOverTheBand) {
  const CutCase& c = GetParam();
  const bool cut = c.grid != CutCase::kOnTheFirstRow && c.grid != CutCase::kFromMidnight;
  const char* pressNames[] = {"first cell", "second cell", "third cell", "first pixel"};
  const char* moveNames[] = {"same height", "two cells on", "two cells back", "over the band"};
  const qint32 rowsAcross = c.view == vmcNormalDayRoomTopTimeLeft || c.view == vmcNormalDayRoomLeftTimeTop ? 2 : 1;
  for (const Press pressed : {kFirstCell, kSecondCell, kThirdCell, kFirstPixel}) {
    for (const Move moved : {kSameHeight, kTwoCellsOn, kTwoCellsBack, kOverTheBand}) {
      if (moved == kOverTheBand && across()) continue;
      // Back within the cells in sight.
      if (moved == kTwoCellsBack && pressed != kThirdCell) continue;
      SCOPED_TRACE(std::string(pressNames[pressed]) + ", " + moveNames[moved]);
      items().Clear();
      if (c.allDayEvent) {
        add(kFirstDay, 12, 0, 30)->setIsEvent(true);
      }
      const bool midnight = c.grid == CutCase::kPastMidnight || c.grid == CutCase::kFromMidnight;
      const qint32 firstShown = c.grid == CutCase::kFromMidnight ? 0 : c.grid == CutCase::kPastMidnight ? 30 : 480;
      const qint32 hour = midnight ? 0 : cut ? 7 : 8;
      auto item = add(kFirstDay + 1, hour, 0, 180);
      settle();
      if (c.grid != CutCase::kBeforeTheDay) {
        QScrollBar* bar = across() ? hbar() : vbar();
        ASSERT_GE(bar->maximum(), firstShown / 30);
        bar->setValue(firstShown / 30);
        settle();
      }
      GridGeometry& g = geometry();
      ASSERT_DOUBLE_EQ(g.firstVisibleTime(), firstShown / 1440.0);
      const qint32 band = across() ? 0 : control->EventHeaderHeight();
      if (c.allDayEvent && !across()) {
        ASSERT_GT(band, g.rowHeight()) << "the band is higher than a row";
      }
      const qint32 cellSize = across() ? g.columnWidth() : g.rowHeight();
      const qint32 gridStart = across() ? g.leftMarginCor() : g.headerSize() + band;
      const QRect shown = box(*item);
      ASSERT_FALSE(shown.isEmpty());
      ASSERT_EQ(item->IsCutTop(), cut);
      ASSERT_EQ(along(shown.topLeft()), gridStart) << "the item's start edge lies on the first row shown";

      const qint32 middle = across() ? shown.center().y() : shown.center().x();
      const QPoint grab =
          point(pressed == kFirstPixel ? gridStart : gridStart + pressed * cellSize + cellSize / 2, middle);
      const qint32 step = rowsAcross * (across() ? g.rowHeight() : g.columnWidth());
      QPoint pointer = grab + (across() ? QPoint(0, step) : QPoint(step, 0));
      const qint32 cellsOn = moved == kTwoCellsOn ? 2 : moved == kTwoCellsBack ? -2 : 0;
      pointer += across() ? QPoint(cellsOn * cellSize, 0) : QPoint(0, cellsOn * cellSize);
      if (moved == kOverTheBand) pointer.setY(g.headerSize() + band / 2);

      AtRelease atRelease(context());
      Qt::DropAction answer = Qt::IgnoreAction;
      ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
        mv::DragSession session(surface(), drag.mimeData(), offered);
        session.moveTo(grab);
        session.moveTo(pointer);
        return answer = session.release();
      });
      press(grab);
      clock.advanceMs(1000);
      release(grab);
      ASSERT_TRUE(atRelease.seen);

      const bool allDay = moved == kOverTheBand || (moved == kTwoCellsBack && !cut && !across());
      const qint32 lands = std::max(0, firstShown + 30 * cellsOn);
      const double day = days() ? kFirstDay + 2 : kFirstDay + 1;
      const QString room = rooms() && !days() ? QStringLiteral("Room2") : QStringLiteral("Room1");
      const QString time = QStringLiteral("Time: ");

      // The tip names the place, with the time where the item stays timed.
      if (days()) {
        EXPECT_TRUE(atRelease.tip.contains(mv::model::formatDate(day, control->DragFormatDate())))
            << atRelease.tip.toStdString();
      }
      if (rooms()) {
        EXPECT_TRUE(atRelease.tip.contains(QStringLiteral(": ") + room)) << atRelease.tip.toStdString();
      }
      if (allDay) {
        EXPECT_FALSE(atRelease.tip.contains(time)) << atRelease.tip.toStdString();
      } else {
        EXPECT_TRUE(atRelease.tip.endsWith(time + mv::model::formatDate(lands / 1440.0, control->DragFormatTime())))
            << atRelease.tip.toStdString();
      }
      // The outline frames the place: the band, or the cell of the time the item takes.
      ASSERT_TRUE(atRelease.outlined);
      if (allDay) {
        EXPECT_GE(atRelease.outline.top(), g.headerSize());
        EXPECT_LT(atRelease.outline.bottom(), gridStart);
      } else {
        // Only the part in sight of an item that lands before the first time shown.
        EXPECT_EQ(along(atRelease.outline.topLeft()), gridStart + std::max(0, cellsOn) * cellSize);
      }
      const qint32 pointerAcross = across() ? pointer.y() : pointer.x();
      const qint32 outlineFrom = across() ? atRelease.outline.top() : atRelease.outline.left();
      const qint32 outlineTo = across() ? atRelease.outline.bottom() : atRelease.outline.right();
      EXPECT_LE(outlineFrom, pointerAcross);
      EXPECT_GE(outlineTo, pointerAcross);
      // The question says it, and the item is stored so.
      EXPECT_EQ(answer, Qt::MoveAction);
      EXPECT_EQ(prompt_.lastMessage().title, "Move?");
      const QString to = prompt_.lastMessage().text.section(QStringLiteral("To: "), -1);
      if (allDay) {
        EXPECT_FALSE(to.contains(time)) << to.toStdString();
      } else {
        EXPECT_EQ(minutesIn(to), lands) << to.toStdString();
      }
      ASSERT_EQ(items().Count(), c.allDayEvent ? 2 : 1);
      const auto now = items().Item(ItemKey(items().Count()));
      EXPECT_EQ(now->IsEvent(), allDay);
      EXPECT_DOUBLE_EQ(now->StartDate(), day);
      EXPECT_EQ(now->Room(), room);
      if (!allDay) {
        EXPECT_EQ(qRound(now->GetStartTime() * 1440), lands);
        EXPECT_EQ(now->Length(), 180);
      }
    }
  }
}

constexpr auto kScrolledToEight = CutCase::kScrolledToEight;
constexpr auto kBeforeTheDay = CutCase::kBeforeTheDay;
constexpr auto kPastMidnight = CutCase::kPastMidnight;
constexpr auto kOnTheFirstRow = CutCase::kOnTheFirstRow;
constexpr auto kFromMidnight = CutCase::kFromMidnight;

INSTANTIATE_TEST_SUITE_P(
    Views, DragFromTheFirstCell,
    testing::Values(CutCase{"DaysScrolled", vmcNormalDayTopTimeLeft, kScrolledToEight, false},
                    CutCase{"DaysScrolledWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kScrolledToEight, true},
                    CutCase{"DaysBeforeTheDay", vmcNormalDayTopTimeLeft, kBeforeTheDay, false},
                    CutCase{"DaysBeforeTheDayWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kBeforeTheDay, true},
                    CutCase{"DaysPastMidnightWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kPastMidnight, true},
                    CutCase{"DaysOnTheFirstRow", vmcNormalDayTopTimeLeft, kOnTheFirstRow, false},
                    CutCase{"DaysOnTheFirstRowWithAnAllDayEvent", vmcNormalDayTopTimeLeft, kOnTheFirstRow, true},
                    CutCase{"RoomsScrolled", vmcNormalRoomTopTimeLeft, kScrolledToEight, false},
                    CutCase{"RoomsScrolledWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kScrolledToEight, true},
                    CutCase{"RoomsBeforeTheDay", vmcNormalRoomTopTimeLeft, kBeforeTheDay, false},
                    CutCase{"RoomsBeforeTheDayWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kBeforeTheDay, true},
                    CutCase{"RoomsOnTheFirstRowWithAnAllDayEvent", vmcNormalRoomTopTimeLeft, kOnTheFirstRow, true},
                    CutCase{"DayRoomsScrolled", vmcNormalDayRoomTopTimeLeft, kScrolledToEight, false},
                    CutCase{"DayRoomsScrolledWithAnAllDayEvent", vmcNormalDayRoomTopTimeLeft, kScrolledToEight, true},
                    CutCase{"DayRoomsBeforeTheDay", vmcNormalDayRoomTopTimeLeft, kBeforeTheDay, false},
                    CutCase{"DayRoomsBeforeTheDayWithAnAllDayEvent", vmcNormalDayRoomTopTimeLeft, kBeforeTheDay, true},
                    CutCase{"DayRoomsOnTheFirstRow", vmcNormalDayRoomTopTimeLeft, kOnTheFirstRow, false},
                    CutCase{"DayRowsScrolled", vmcNormalDayLeftTimeTop, kScrolledToEight, false},
                    CutCase{"DayRowsBeforeTheDay", vmcNormalDayLeftTimeTop, kBeforeTheDay, false},
                    CutCase{"DayRowsPastMidnight", vmcNormalDayLeftTimeTop, kPastMidnight, false},
                    CutCase{"DayRowsFromMidnight", vmcNormalDayLeftTimeTop, kFromMidnight, false},
                    CutCase{"RoomRowsScrolled", vmcNormalRoomLeftTimeTop, kScrolledToEight, false},
                    CutCase{"RoomRowsBeforeTheDay", vmcNormalRoomLeftTimeTop, kBeforeTheDay, false},
                    CutCase{"DayRoomRowsScrolled", vmcNormalDayRoomLeftTimeTop, kScrolledToEight, false},
                    CutCase{"DayRoomRowsBeforeTheDay", vmcNormalDayRoomLeftTimeTop, kBeforeTheDay, false},
                    CutCase{"DayRoomRowsFromMidnight", vmcNormalDayRoomLeftTimeTop, kFromMidnight, false}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace
