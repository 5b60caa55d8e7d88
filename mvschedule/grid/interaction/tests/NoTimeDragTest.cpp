#include <cmath>

#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/model/common/DateFormat.h"

namespace {

// Views 6 and 7 draw an item in the cell of its day and room, from a pixel above that cell, and a
// press up to a pixel past its right and bottom edges picks it up, so some of the pixels it is
// held by lie in the cells beside its own. Dragged, the item moves from its own cell by the days
// and rooms the pointer moved, and keeps its time and length: these views show no time. An
// 08:00-17:00 grid day, five rooms, the item in the third of them on the third day shown; or the
// grid scrolled a day and a room on (twenty rooms), the item a day and a room further.
struct NoTimeCase {
  const char* name;
  ViewModeConstants view;
  bool scrolled;
  friend void PrintTo(const NoTimeCase& c, std::ostream* os) { *os << c.name; }
};

class NoTimeDrag : public DragDrop, public testing::WithParamInterface<NoTimeCase> {
 protected:
  NoTimeDrag() {
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    control->Rooms()->Clear();
    for (int i = 1; i <= (scrolled() ? 20 : 5); ++i) control->Rooms()->Add(QStringLiteral("Room%1").arg(i));
    control->setViewMode(GetParam().view);
    control->setColumnWidth(40);
    // Small: each drag repaints it.
    control->resize(420, 300);
    settle();
    if (scrolled()) {
      hbar()->setValue(1);
      vbar()->setValue(1);
      settle();
    }
  }

  bool scrolled() const { return GetParam().scrolled; }
  // The item's day and room, the third of each shown.
  double ownDay() const { return kFirstDay + 2 + (scrolled() ? 1 : 0); }
  QString roomOn(qint32 rooms) const { return QStringLiteral("Room%1").arg(3 + (scrolled() ? 1 : 0) + rooms); }
  bool daysDown() const { return GetParam().view == vmcNormalDayLeftRoomTopNoTime; }
  QSize cellSize() { return QSize(geometry().columnWidth(), geometry().rowHeight()); }
  // The pixels of a move by days and rooms.
  QPoint step(qint32 days, qint32 rooms) {
    const QSize cell = cellSize();
    return daysDown() ? QPoint(rooms * cell.width(), days * cell.height())
                      : QPoint(days * cell.width(), rooms * cell.height());
  }
  // The first pixel of the cell a point lies in.
  QPoint cellOf(QPoint p) {
    const QSize cell = cellSize();
    const auto first = [](int at, int origin, int size) {
      return origin + int(std::floor(double(at - origin) / size)) * size;
    };
    return QPoint(first(p.x(), geometry().leftMarginCor(), cell.width()),
                  first(p.y(), geometry().headerSize(), cell.height()));
  }

  // Presses the item at grab, holds it and drags it to pointer, where the button goes up.
  void dragTo(QPoint grab, QPoint pointer) {
    seen_ = std::make_unique<AtRelease>(context());
    answer_ = pressHoldAndDrag(grab, pointer);
  }

  std::unique_ptr<AtRelease> seen_;
  Qt::DropAction answer_ = Qt::IgnoreAction;
};

struct Move {
  const char* name;
  qint32 days;
  qint32 rooms;
};
constexpr Move kMoves[] = {{"a day on", 1, 0}, {"a room on", 0, 1}, {"a day back", -1, 0}, {"a room back", 0, -1}};
// Start times of a 60-minute item: inside the grid day, and two that end after it.
constexpr qint32 kStarts[] = {600, 990, 1080};

// The item pressed on each kind of pixel it is held by (across: its cell's first and last pixel
// and the column right of the cell; down: the row above the cell, the cell's first and last row
// and the row below it), dragged a day or a room on or back through the control's own press and
// hold, released on the first, middle or last pixel of the pointer's target cell, the item at
// 10:00, 16:30 or 18:00 in turn: the tip, the outline, the question and the stored item name the
// item's own cell moved by the pointer's days and rooms, at its own time and length.
TEST_P(NoTimeDrag, MovesTheItemsOwnCellByTheCellsThePointerMovedAndKeepsItsTime) {
  const double ownDay = this->ownDay();
  const QString display = control->Rooms()->DisplayName();
  ASSERT_DOUBLE_EQ(geometry().firstVisibleDay(), kFirstDay + (scrolled() ? 1 : 0));
  ASSERT_EQ(geometry().firstVisibleRoom(), scrolled() ? 2 : 1);
  const QSize size = cellSize();
  const QPoint spots[] = {QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2),
                          QPoint(size.width() - 1, size.height() - 1)};
  const char* spotNames[] = {"first pixel", "middle pixel", "last pixel"};
  auto item = add(ownDay, 10, 0, 60, roomOn(0));
  const auto painted = item->Coordinates().FirstObject();
  ASSERT_TRUE(painted && painted->Left() != CMoreApptCorCol::kOffScreen);
  const QRect held(QPoint(painted->Left(), painted->Top()), QPoint(painted->Right(), painted->Bottom()));
  const QPoint own = cellOf(held.center());
  ASSERT_EQ(own, QPoint(geometry().leftMarginCor(), geometry().headerSize()) + step(2, 2));
  ASSERT_EQ(held.left(), own.x());
  ASSERT_EQ(held.top(), own.y() - 1) << "drawn from a pixel above its cell";
  ASSERT_EQ(held.bottom(), own.y() + size.height()) << "held by the first pixel row below its cell";
  ASSERT_EQ(held.right(), own.x() + size.width()) << "held by the first pixel column right of its cell";
  const qint32 xs[] = {held.left(), own.x() + size.width() - 1, held.right()};
  const qint32 ys[] = {held.top(), own.y(), own.y() + size.height() - 1, held.bottom()};

  qint32 n = 0;
  for (qint32 ix = 0; ix < 3; ++ix) {
    for (qint32 iy = 0; iy < 4; ++iy, ++n) {
      const Move& m = kMoves[(ix + iy) % 4];
      const qint32 start = kStarts[n % 3];
      const qint32 spot = (n + n / 3) % 3;  // with the start, every pairing
      const QPoint grab(xs[ix], ys[iy]);
      SCOPED_TRACE(QStringLiteral("pressed at (%1, %2) from its cell, %3, released on the %4, %5 minutes")
                       .arg(grab.x() - own.x())
                       .arg(grab.y() - own.y())
                       .arg(QString::fromLatin1(m.name), QString::fromLatin1(spotNames[spot]))
                       .arg(start)
                       .toStdString());
      items().Clear();
      add(ownDay, start / 60, start % 60, 60, roomOn(0));
      const QPoint pointer = cellOf(grab) + step(m.days, m.rooms) + spots[spot];
      ASSERT_TRUE(surface()->rect().contains(pointer));
      const int asked = boxes();
      dragTo(grab, pointer);

      const double day = ownDay + m.days;
      const QString room = roomOn(m.rooms);
      ASSERT_TRUE(seen_->seen) << "picked up and dropped";
      const QString tip = QStringLiteral("Date: ") + mv::model::formatDate(day, control->DragFormatDate()) +
                          QStringLiteral("  ") + display + QStringLiteral(": ") + room;
      EXPECT_EQ(seen_->tip.toStdString(), tip.toStdString());
      EXPECT_TRUE(seen_->outlined);
      EXPECT_EQ(seen_->outline, QRect(own + step(m.days, m.rooms), size));
      EXPECT_EQ(answer_, Qt::MoveAction);
      EXPECT_EQ(boxes(), asked + 1) << "one question";
      if (boxes() == asked + 1) {
        EXPECT_EQ(prompt_.lastMessage().title, "Move?");
        const QString text = prompt_.lastMessage().text;
        const QString to = QStringLiteral("\r\nDate: ") + mv::model::formatShortDate(day) + QStringLiteral("\r\n") +
                           display + QStringLiteral(": ") + room;
        EXPECT_EQ(text.section(QStringLiteral("To: "), -1).toStdString(), to.toStdString());
        EXPECT_FALSE(text.contains(QStringLiteral("Time"))) << text.toStdString();
      }
      ASSERT_EQ(items().Count(), 1);
      const auto now = items().Item(ItemKey(1));
      EXPECT_DOUBLE_EQ(now->StartDate(), day);
      EXPECT_EQ(now->Room().toStdString(), room.toStdString());
      EXPECT_FALSE(now->IsEvent());
      EXPECT_EQ(qRound(now->GetStartTime() * 1440), start);
      EXPECT_EQ(now->Length(), 60);
    }
  }
}

// An item that ends after the grid day, dragged within its own cell, has not moved: nothing is
// asked and it stays as it is.
TEST_P(NoTimeDrag, AnItemEndingAfterTheGridDayReleasedOnItsOwnCellStaysAsItIs) {
  for (const qint32 start : {990, 1080}) {
    SCOPED_TRACE(start);
    items().Clear();
    auto item = add(ownDay(), start / 60, start % 60, 60, roomOn(0));
    const QRect shown = box(*item);
    ASSERT_FALSE(shown.isEmpty());
    const QPoint own = cellOf(shown.center());
    const int asked = boxes();
    dragTo(shown.center(), own + QPoint(cellSize().width() - 1, cellSize().height() - 1));
    ASSERT_TRUE(seen_->seen);
    EXPECT_EQ(seen_->outline, QRect(own, cellSize()));
    EXPECT_EQ(answer_, Qt::IgnoreAction);
    EXPECT_EQ(boxes(), asked) << prompt_.lastMessage().text.toStdString();
    ASSERT_EQ(items().Count(), 1);
    EXPECT_EQ(items().Item(ItemKey(1)), item);
    EXPECT_DOUBLE_EQ(item->StartDate(), ownDay());
    EXPECT_EQ(item->Room(), roomOn(0));
    EXPECT_EQ(qRound(item->GetStartTime() * 1440), start);
    EXPECT_EQ(item->Length(), 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, NoTimeDrag,
                         testing::Values(NoTimeCase{"DaysDown", vmcNormalDayLeftRoomTopNoTime, false},
                                         NoTimeCase{"DaysAcross", vmcNormalDayTopRoomLeftNoTime, false},
                                         NoTimeCase{"DaysDownScrolled", vmcNormalDayLeftRoomTopNoTime, true},
                                         NoTimeCase{"DaysAcrossScrolled", vmcNormalDayTopRoomLeftNoTime, true}),
                         [](const testing::TestParamInfo<NoTimeCase>& info) { return std::string(info.param.name); });

}  // namespace
