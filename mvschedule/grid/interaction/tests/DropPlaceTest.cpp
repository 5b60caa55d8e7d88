#include "mvschedule/grid/interaction/AddDragGesture.h"
#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/Rescheduler.h"
#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/ClockTimer.h"

using namespace Globals;

namespace {

using mv::deliver;

constexpr qint32 kLastDays = 4;  // the range is the first day and the four after it

// The item's place under the pointer: the grab offset lies along the time axis.
QPoint pointerFor(ScheduleContext& c, QPoint place) {
  const qint32 offset = c.state.drag.DragGrabOffset;
  return isTimeTopView(c.viewMode()) ? place + QPoint(offset, 0) : place + QPoint(0, offset);
}

// ---- A release just past the last day or row ----

// A release a few pixels past the last column or row of the range (the strip that the column fit
// leaves, or the empty grid below the last row) lands on no day: the lookup there gives the zero
// date. Below the last slot of the grid day no time lies. Both are refused with the tip
// "Invalid!"; on the last day itself the same drag lands.
struct PastLastCase {
  const char* name;
  ViewModeConstants view;
  bool fit;     // AutoColumnFit: the columns fill the width but for a strip narrower than one
  bool allDay;  // the dragged item is all-day (drawn in the views with the time on the left), else
                // timed 10:00-11:00
  enum Where { kOnTheLastDay, kPastTheLastDay, kBelowTheLastSlot } where;
  friend void PrintTo(const PastLastCase& c, std::ostream* os) { *os << c.name; }
};

class DropPastTheLastDay : public DragDrop, public testing::WithParamInterface<PastLastCase> {
 protected:
  DropPastTheLastDay() {
    control->setMaxDate(kFirstDay + kLastDays);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    control->setAutoColumnFit(GetParam().fit);
    control->setViewMode(GetParam().view);
    settle();
  }

  bool daysAcross() const {
    const ViewModeConstants v = GetParam().view;
    return v == vmcNormalDayTopTimeLeft || v == vmcNormalDayRoomTopTimeLeft || v == vmcNormalDayTopRoomLeftNoTime;
  }
  // The first pixel past the last column (days across) or the last row (days down).
  qint32 endOfDays() {
    GridGeometry& g = geometry();
    if (daysAcross()) return g.leftMarginCor() + g.totalColumnCount() * g.columnWidth();
    const qint32 top = g.headerSize() + (isTimeLeftView(GetParam().view) ? control->EventHeaderHeight() : 0);
    return top + g.totalRowCount() * g.rowHeight();
  }
  qint32 spaceAfterDays() {
    const ScheduleState::Layout& l = context().state.layout;
    return (daysAcross() ? l.ScreenWidth : l.ScreenHeight) - endOfDays();
  }
};

TEST_P(DropPastTheLastDay, IsRefusedAsAnInvalidPlaceWhileTheLastDayTakesTheItem) {
  const PastLastCase& c = GetParam();
  auto item = add(kFirstDay + 1, 10, 0, 60);
  item->setIsEvent(c.allDay);
  settle();
  // The column fit leaves a strip only where the width is no multiple of the columns.
  for (int width = 800; width < 840 && spaceAfterDays() < 4; ++width) {
    control->resize(width, 600);
    settle();
  }
  ASSERT_GE(spaceAfterDays(), 4);
  ASSERT_EQ(hbar()->value(), hbar()->minimum());
  ASSERT_EQ(vbar()->value(), vbar()->minimum());
  ASSERT_FALSE(box(*item).isEmpty());

  GridGeometry& g = geometry();
  const qint32 end = endOfDays();
  const qint32 along = c.where == PastLastCase::kPastTheLastDay ? end + 2 : end - 3;  // or on its last pixels
  // Across the days' axis: the 11:00 slot, the all-day band, or the second room.
  qint32 place = 0;
  switch (c.view) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      place = c.allDay ? g.headerSize() + control->EventHeaderHeight() / 2 : g.rowTop(6) + g.rowHeight() / 2;
      break;
    case vmcNormalDayRoomLeftTimeTop:
      place = g.columnLeft(6) + g.columnWidth() / 2;
      break;
    case vmcNormalDayLeftRoomTopNoTime:
      place = g.columnLeft(1) + g.columnWidth() / 2;
      break;
    default:
      place = g.rowTop(1) + g.rowHeight() / 2;
      break;
  }
  // Below the last slot of the grid day lies no time.
  if (c.where == PastLastCase::kBelowTheLastSlot)
    place = g.headerSize() + control->EventHeaderHeight() + g.totalRowCount() * g.rowHeight() + 2;
  const QPoint target = daysAcross() ? QPoint(along, place) : QPoint(place, along);
  const bool rooms = c.view != vmcNormalDayTopTimeLeft;

  AtRelease release(context());
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return answer = deliver(surface(), drag.mimeData(), offered, pointerFor(context(), target));
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);

  ASSERT_EQ(items().Count(), 1);
  const auto now = items().Item(ItemKey(1));
  if (c.where != PastLastCase::kOnTheLastDay) {
    EXPECT_EQ(release.tip.toStdString(), "Invalid!");
    EXPECT_FALSE(release.outlined);
    EXPECT_EQ(answer, Qt::IgnoreAction);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(now, item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay + 1);
    EXPECT_EQ(item->Room(), "Room1");
    EXPECT_EQ(item->IsEvent(), c.allDay);
    EXPECT_EQ(item->GetStartTime(), 600 / 1440.0);
    return;
  }
  EXPECT_TRUE(release.tip.startsWith("Date: ")) << release.tip.toStdString();
  EXPECT_TRUE(release.outlined);
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  EXPECT_DOUBLE_EQ(now->StartDate(), kFirstDay + kLastDays);
  if (rooms) {
    EXPECT_EQ(now->Room(), "Room2");
  }
  EXPECT_EQ(now->IsEvent(), c.allDay);
}

constexpr auto kOnTheLastDay = PastLastCase::kOnTheLastDay;
constexpr auto kPastTheLastDay = PastLastCase::kPastTheLastDay;
constexpr auto kBelowTheLastSlot = PastLastCase::kBelowTheLastSlot;

INSTANTIATE_TEST_SUITE_P(
    Views, DropPastTheLastDay,
    testing::Values(PastLastCase{"DaysTimedPastTheStrip", vmcNormalDayTopTimeLeft, true, false, kPastTheLastDay},
                    PastLastCase{"DaysAllDayPastTheLastColumn", vmcNormalDayTopTimeLeft, false, true, kPastTheLastDay},
                    PastLastCase{"DaysTimedBelowTheLastSlot", vmcNormalDayTopTimeLeft, false, false, kBelowTheLastSlot},
                    PastLastCase{"DaysTimedOnTheLastDay", vmcNormalDayTopTimeLeft, true, false, kOnTheLastDay},
                    PastLastCase{"DayRoomsTimedPastTheStrip", vmcNormalDayRoomTopTimeLeft, true, false, kPastTheLastDay},
                    PastLastCase{"DayRoomsAllDayPastTheStrip", vmcNormalDayRoomTopTimeLeft, true, true, kPastTheLastDay},
                    PastLastCase{"DayRoomsTimedPastTheLastColumn", vmcNormalDayRoomTopTimeLeft, false, false,
                                 kPastTheLastDay},
                    PastLastCase{"DayRoomsAllDayPastTheLastColumn", vmcNormalDayRoomTopTimeLeft, false, true,
                                 kPastTheLastDay},
                    PastLastCase{"DayRoomsTimedBelowTheLastSlot", vmcNormalDayRoomTopTimeLeft, true, false,
                                 kBelowTheLastSlot},
                    PastLastCase{"DayRoomsTimedOnTheLastDay", vmcNormalDayRoomTopTimeLeft, true, false, kOnTheLastDay},
                    PastLastCase{"DayRoomsAllDayOnTheLastDay", vmcNormalDayRoomTopTimeLeft, false, true, kOnTheLastDay},
                    PastLastCase{"DayRowsTimedBelowTheLastRow", vmcNormalDayRoomLeftTimeTop, true, false, kPastTheLastDay},
                    PastLastCase{"DayRowsTimedBelowTheLastRowNoFit", vmcNormalDayRoomLeftTimeTop, false, false,
                                 kPastTheLastDay},
                    PastLastCase{"DayRowsTimedOnTheLastDay", vmcNormalDayRoomLeftTimeTop, false, false, kOnTheLastDay},
                    PastLastCase{"NoTimeRowsTimedBelowTheLastRow", vmcNormalDayLeftRoomTopNoTime, true, false,
                                 kPastTheLastDay},
                    PastLastCase{"NoTimeRowsTimedBelowTheLastRowNoFit", vmcNormalDayLeftRoomTopNoTime, false, false,
                                 kPastTheLastDay},
                    PastLastCase{"NoTimeRowsTimedOnTheLastDay", vmcNormalDayLeftRoomTopNoTime, false, false,
                                 kOnTheLastDay},
                    PastLastCase{"NoTimeColumnsTimedPastTheStrip", vmcNormalDayTopRoomLeftNoTime, true, false,
                                 kPastTheLastDay},
                    PastLastCase{"NoTimeColumnsTimedPastTheLastColumn", vmcNormalDayTopRoomLeftNoTime, false, false,
                                 kPastTheLastDay},
                    PastLastCase{"NoTimeColumnsTimedOnTheLastDay", vmcNormalDayTopRoomLeftNoTime, true, false,
                                 kOnTheLastDay}),
    [](const testing::TestParamInfo<PastLastCase>& info) { return std::string(info.param.name); });

// ---- Held in a scroll zone ----

// The drag rests in the zone at the right or bottom edge: each tick of the drag timer scrolls one
// step, and no move follows, as none comes from Qt while the pointer rests. The release there
// lands where the tip and the outline said last, or is refused where they say it is.
struct HeldCase {
  const char* name;
  bool right;      // the right edge (a day a step), else the bottom edge (a slot a step)
  int ticks;       // -1: until the grid scrolls no further
  int areaAhead;   // -1: no no-drop area; else 18:00 to midnight on the day this many after the
                   // one under the pointer as the drag arrives
  bool refused;
  friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

class HeldInAScrollZone : public DragDrop, public testing::WithParamInterface<HeldCase> {
 protected:
  HeldInAScrollZone() {
    control->setMaxDate(kFirstDay + 9);
    control->setColumnWidth(150);
    if (GetParam().right) {
      control->setStartTime(QStringLiteral("08:00"));
      control->setDayLength(12);
    }
    settle();
  }
};

TEST_P(HeldInAScrollZone, TheReleaseLandsWhereTheRefreshedTipAndOutlineSay) {
  const HeldCase& c = GetParam();
  // The all-day item of the first day leaves the view with the first step: the band then shrinks
  // and moves every slot up.
  add(kFirstDay, 9, 0, 30)->setIsEvent(true);
  auto item = add(kFirstDay, c.right ? 18 : 10, 0, 30);
  ASSERT_FALSE(box(*item).isEmpty());
  QScrollBar* bar = c.right ? hbar() : vbar();
  const int first = bar->value();
  ASSERT_LT(first, bar->maximum()) << "the grid can scroll";
  const ScheduleState::Layout& l = context().state.layout;
  const QPoint pointer = c.right ? QPoint(l.ScreenWidth - 3, box(*item).center().y())
                                 : QPoint(box(*item).center().x(), l.ScreenHeight - 3);
  GridGeometry& g = geometry();
  const double arrival = kFirstDay + (pointer.x() - g.leftMarginCor()) / g.columnWidth();
  if (c.areaAhead >= 0) control->NoDropAreas()->Add(arrival + c.areaAhead, QString(), 18 / 24.0, 360);
  settle();

  AtRelease release(context());
  Qt::DropAction answer = Qt::IgnoreAction;
  int steps = 0;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(surface(), drag.mimeData(), offered);
    EXPECT_EQ(session.moveTo(pointer), Qt::MoveAction) << "the edge takes the item before it scrolls";
    for (int tick = 0; c.ticks < 0 ? tick < 60 : tick < c.ticks; ++tick) clock.advanceMs(200);
    steps = bar->value() - first;
    return answer = session.release();
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);
  EXPECT_EQ(steps, c.ticks < 0 ? bar->maximum() - first : c.ticks);
  if (c.right && c.ticks < 0) {
    const qint32 lastColumnEnd = g.leftMarginCor() + (g.totalColumnCount() - bar->value()) * g.columnWidth();
    ASSERT_GT(pointer.x(), lastColumnEnd) << "the pointer rests past the last day";
  }

  ASSERT_EQ(items().Count(), 2);
  const auto now = items().Item(ItemKey(2));
  if (c.refused) {
    EXPECT_FALSE(release.outlined);
    EXPECT_EQ(answer, Qt::IgnoreAction);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(now, item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
    EXPECT_EQ(item->GetStartTime(), c.right ? 18 / 24.0 : 10 / 24.0);
    return;
  }
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  // The tip named the place the item went to, and the outline framed it.
  const QString when = QStringLiteral("Date: ") + mv::model::formatDate(now->StartDate(), control->DragFormatDate()) +
                       QString(7, u' ') + QStringLiteral("Time: ") +
                       mv::model::formatDate(now->GetStartTime(), control->DragFormatTime());
  EXPECT_EQ(release.tip.toStdString(), when.toStdString());
  ASSERT_TRUE(release.outlined);
  const qint32 row = qint32(std::lround((now->GetStartTime() - g.startTime()) * 1440)) / control->ScheduleIncrement();
  EXPECT_EQ(release.outline.top(), g.rowTop(row));
  const qint32 column = qint32(std::lround(now->StartDate() - control->MinDate()));
  EXPECT_GE(release.outline.left(), g.columnLeft(column));
  EXPECT_LT(release.outline.right(), g.columnLeft(column) + g.columnWidth());
  EXPECT_GE(pointer.x(), g.columnLeft(column));
  EXPECT_LT(pointer.x(), g.columnLeft(column) + g.columnWidth());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, HeldInAScrollZone,
    testing::Values(HeldCase{"RightOneDay", true, 1, -1, false}, HeldCase{"RightThreeDays", true, 3, -1, false},
                    HeldCase{"RightOntoANoDropEvening", true, 2, 2, true},
                    HeldCase{"RightPastTheLastDay", true, -1, -1, true}, HeldCase{"BottomTwoSlots", false, 2, -1, false},
                    HeldCase{"BottomIntoANoDropEvening", false, -1, 0, true}),
    [](const testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// A task or a contact held at the right edge is taken there on the last day shown; the grid then
// scrolls under the resting pointer until it can go no further, and the pointer rests past the
// last day. No move follows, so the release comes after the last move Qt saw taken: the drop's own
// check of the place refuses it, with no host event, no question and nothing added.
TEST_F(DragDrop, ATaskOrAContactReleasedPastTheLastDayAfterTheGridScrolledIsRefused) {
  control->setMaxDate(kFirstDay + 9);
  control->setColumnWidth(150);
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(12);
  control->setAllowTaskDrops(true);
  control->setAllowContactDrops(true);
  control->setAllowAddDialog(false);
  settle();
  QStringList log;
  QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                   [&](std::shared_ptr<CTaskEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                       qint32, qint32&, bool&) { log << QStringLiteral("DragDropTask"); });
  QObject::connect(control.get(), &Schedule::DragDropContact, control.get(),
                   [&](std::shared_ptr<CContactEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                       qint32, qint32&, bool&) { log << QStringLiteral("DragDropContact"); });
  QObject::connect(control.get(), &Schedule::AfterAdd, control.get(),
                   [&](qint32) { log << QStringLiteral("AfterAdd"); });
  // The data a task list and a contact list put on their drags.
  CTempFile taskFile;
  const QString taskPath = taskFile.CreateTempFile(true);
  taskFile.SaveTaskTempFile(*CTaskEl::create());
  QMimeData task;
  task.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(taskPath)));
  task.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  CContactCol contacts;
  CTempFile contactFile;
  const QString contactPath = contactFile.CreateTempFile(true);
  contactFile.SaveContactTempFile(*contacts.Add("Ann", "", "Berg"));
  QMimeData contact;
  contact.setData(DragFormatMimeType(ContactFileFormat), CreateByteArrayInternal(TempFileRecord(contactPath)));
  contact.setData(DragFormatMimeType(ContactMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  struct Case {
    const char* what;
    const QMimeData* data;
  };
  const Case cases[] = {{"a task", &task}, {"a contact", &contact}};
  GridGeometry& g = geometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    hbar()->setValue(hbar()->minimum());
    settle();
    ASSERT_LT(hbar()->value(), hbar()->maximum()) << "the grid can scroll";
    const QPoint pointer(context().state.layout.ScreenWidth - 3, cell(0, 4).y());
    ASSERT_TRUE(g.dayInRange(pointer.x(), pointer.y())) << "a day of the range lies under the arrival";
    mv::DragSession session(surface(), c.data, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(session.moveTo(pointer), Qt::CopyAction) << "the last day shown takes it";
    for (int tick = 0; tick < 60; ++tick) clock.advanceMs(200);
    EXPECT_EQ(hbar()->value(), hbar()->maximum());
    const qint32 lastColumnEnd = g.leftMarginCor() + (g.totalColumnCount() - hbar()->value()) * g.columnWidth();
    ASSERT_GT(pointer.x(), lastColumnEnd) << "the pointer rests past the last day";
    EXPECT_EQ(session.release(), Qt::IgnoreAction);
    settle();
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(items().Count(), 0);
    EXPECT_EQ(boxes(), 0);
  }
}

// ---- No place of the grid under the pointer ----

QString shownTip(ScheduleContext& c) {
  return c.lblToolTip && c.lblToolTip->isVisible() ? c.lblToolTip->text() : QString();
}

// The drag first rests on the item's own place, where the tip names it, then moves onto a point
// that is no place of the grid: over the margin left of the first column or the header above the
// first row (also where the grid is scrolled, so that days, rooms or times lie before them), or
// past the last room. The tip says "Invalid!" at once, not the place it named last; nothing is
// outlined and the release drops nothing. Over a no-drop area the tip still names the place.
struct NoPlaceCase {
  const char* name;
  ViewModeConstants view;
  enum Where { kLeftMargin, kHeader, kPastTheLastRoom, kNoDropArea } where;
  bool scrolled;  // the bar along the axis the point lies before is one step on
  friend void PrintTo(const NoPlaceCase& c, std::ostream* os) { *os << c.name; }
};

class NoPlaceUnderThePointer : public DragDrop, public testing::WithParamInterface<NoPlaceCase> {
 protected:
  NoPlaceUnderThePointer() {
    // Twenty days, wide columns and tall rows: the views with days or times along an axis scroll.
    control->setMaxDate(kFirstDay + 19);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    control->setColumnWidth(150);
    control->setRowHeight(40);
    control->setViewMode(GetParam().view);
    settle();
  }
};

TEST_P(NoPlaceUnderThePointer, TheTipSaysInvalidAtOnceNotTheLastPlace) {
  const NoPlaceCase& c = GetParam();
  auto item = add(kFirstDay + 1, 8, 30, 60);
  if (c.where == NoPlaceCase::kNoDropArea) control->NoDropAreas()->Add(kFirstDay + 1, QString(), 12 / 24.0, 60);
  if (c.scrolled) {
    QScrollBar* bar = c.where == NoPlaceCase::kLeftMargin ? hbar() : vbar();
    ASSERT_LT(bar->minimum(), bar->maximum()) << "the grid scrolls";
    bar->setValue(bar->minimum() + 1);
  }
  settle();
  ASSERT_FALSE(box(*item).isEmpty());
  GridGeometry& g = geometry();
  const ScheduleState::Layout& l = context().state.layout;
  ASSERT_GT(g.leftMarginCor(), 4);
  ASSERT_GT(g.headerSize(), 4);
  const QPoint own = box(*item).center();
  const bool across = c.view == vmcNormalRoomTopTimeLeft;
  QPoint target;
  switch (c.where) {
    case NoPlaceCase::kLeftMargin: target = QPoint(g.leftMarginCor() / 2, own.y()); break;
    case NoPlaceCase::kHeader: target = QPoint(own.x(), g.headerSize() / 2); break;
    case NoPlaceCase::kPastTheLastRoom:
      target = across ? QPoint(g.columnLeft(g.totalColumnCount()) + 2, own.y())
                      : QPoint(own.x(), g.rowTop(g.totalRowCount()) + 2);
      ASSERT_LT(across ? target.x() : target.y(), across ? l.ScreenWidth : l.ScreenHeight);
      break;
    case NoPlaceCase::kNoDropArea: target = cell(1, 8); break;  // 12:00 on the item's day
  }

  const QString date = mv::model::formatDate(kFirstDay + 1, control->DragFormatDate());
  const bool days = c.view != vmcNormalRoomTopTimeLeft && c.view != vmcNormalRoomLeftTimeTop;
  QString hostSaw;
  QObject::connect(control.get(), &Schedule::BeforeDragTip, control.get(), [&](QString& prompt) { hostSaw = prompt; });
  AtRelease release(context());
  QString named, there;
  Qt::DropAction overThere = Qt::CopyAction, answer = Qt::CopyAction;
  bool outlinedThere = true;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(surface(), drag.mimeData(), offered);
    EXPECT_EQ(session.moveTo(own), Qt::MoveAction);
    named = shownTip(context());
    overThere = session.moveTo(c.where == NoPlaceCase::kNoDropArea ? pointerFor(context(), target) : target);
    there = shownTip(context());
    EXPECT_EQ(hostSaw, there) << "the host's BeforeDragTip gets the text";
    outlinedThere = surface() && context().picScreen->hasOverlay();
    return answer = session.release();
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);

  EXPECT_TRUE(named.contains(days ? date : QStringLiteral("Room1"))) << named.toStdString();
  EXPECT_EQ(overThere, Qt::IgnoreAction);
  if (c.where == NoPlaceCase::kNoDropArea) {
    const QString noon = QStringLiteral("Time: ") + mv::model::formatDate(0.5, control->DragFormatTime());
    EXPECT_TRUE(there.contains(date) && there.endsWith(noon)) << there.toStdString();
  } else {
    EXPECT_EQ(there.toStdString(), "Invalid!");
  }
  EXPECT_EQ(release.tip, there);
  EXPECT_FALSE(outlinedThere);
  EXPECT_FALSE(release.outlined);
  EXPECT_EQ(answer, Qt::IgnoreAction);
  EXPECT_EQ(boxes(), 0);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1)), item);
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay + 1);
  EXPECT_EQ(item->Room(), "Room1");
  EXPECT_EQ(item->GetStartTime(), 510 / 1440.0);
}

constexpr auto kLeftMargin = NoPlaceCase::kLeftMargin;
constexpr auto kHeader = NoPlaceCase::kHeader;

INSTANTIATE_TEST_SUITE_P(
    Views, NoPlaceUnderThePointer,
    testing::Values(NoPlaceCase{"DaysTimeMargin", vmcNormalDayTopTimeLeft, kLeftMargin, false},
                    NoPlaceCase{"DaysDayHeader", vmcNormalDayTopTimeLeft, kHeader, false},
                    NoPlaceCase{"DaysTimeMarginScrolledADay", vmcNormalDayTopTimeLeft, kLeftMargin, true},
                    NoPlaceCase{"DaysDayHeaderScrolledASlot", vmcNormalDayTopTimeLeft, kHeader, true},
                    NoPlaceCase{"RoomsTimeMargin", vmcNormalRoomTopTimeLeft, kLeftMargin, false},
                    NoPlaceCase{"RoomsRoomHeader", vmcNormalRoomTopTimeLeft, kHeader, false},
                    NoPlaceCase{"RoomsPastTheLastRoom", vmcNormalRoomTopTimeLeft, NoPlaceCase::kPastTheLastRoom, false},
                    NoPlaceCase{"DayRoomsTimeMargin", vmcNormalDayRoomTopTimeLeft, kLeftMargin, false},
                    NoPlaceCase{"DayRoomsHeader", vmcNormalDayRoomTopTimeLeft, kHeader, false},
                    NoPlaceCase{"DayRoomsTimeMarginScrolledARoom", vmcNormalDayRoomTopTimeLeft, kLeftMargin, true},
                    NoPlaceCase{"DayRowsDayMargin", vmcNormalDayLeftTimeTop, kLeftMargin, false},
                    NoPlaceCase{"DayRowsTimeHeader", vmcNormalDayLeftTimeTop, kHeader, false},
                    NoPlaceCase{"DayRowsDayMarginScrolledASlot", vmcNormalDayLeftTimeTop, kLeftMargin, true},
                    NoPlaceCase{"DayRowsTimeHeaderScrolledADay", vmcNormalDayLeftTimeTop, kHeader, true},
                    NoPlaceCase{"RoomRowsRoomMargin", vmcNormalRoomLeftTimeTop, kLeftMargin, false},
                    NoPlaceCase{"RoomRowsTimeHeader", vmcNormalRoomLeftTimeTop, kHeader, false},
                    NoPlaceCase{"RoomRowsPastTheLastRoom", vmcNormalRoomLeftTimeTop, NoPlaceCase::kPastTheLastRoom,
                                false},
                    NoPlaceCase{"DayRoomRowsMargin", vmcNormalDayRoomLeftTimeTop, kLeftMargin, false},
                    NoPlaceCase{"DayRoomRowsTimeHeader", vmcNormalDayRoomLeftTimeTop, kHeader, false},
                    NoPlaceCase{"DayRoomRowsTimeHeaderScrolledARoom", vmcNormalDayRoomLeftTimeTop, kHeader, true},
                    NoPlaceCase{"NoTimeRowsDayMargin", vmcNormalDayLeftRoomTopNoTime, kLeftMargin, false},
                    NoPlaceCase{"NoTimeRowsRoomHeader", vmcNormalDayLeftRoomTopNoTime, kHeader, false},
                    NoPlaceCase{"NoTimeRowsRoomHeaderScrolledADay", vmcNormalDayLeftRoomTopNoTime, kHeader, true},
                    NoPlaceCase{"NoTimeColumnsRoomMargin", vmcNormalDayTopRoomLeftNoTime, kLeftMargin, false},
                    NoPlaceCase{"NoTimeColumnsDayHeader", vmcNormalDayTopRoomLeftNoTime, kHeader, false},
                    NoPlaceCase{"NoTimeColumnsRoomMarginScrolledADay", vmcNormalDayTopRoomLeftNoTime, kLeftMargin,
                                true},
                    NoPlaceCase{"DaysANoDropAreaNamesThePlace", vmcNormalDayTopTimeLeft, NoPlaceCase::kNoDropArea,
                                false}),
    [](const testing::TestParamInfo<NoPlaceCase>& info) { return std::string(info.param.name); });

// ---- An item that would run past the end of the grid day ----

// A 60-minute item dragged onto the last slot (16:30) of a grid day that ends at 17:00 starts half
// an hour earlier: the tip names 16:00, the outline frames 16:00 to 17:00, the question and the
// stored item say 16:00. A no-drop area over 16:00, which the item takes there, refuses it.
struct DayEndCase {
  const char* name;
  ViewModeConstants view;
  bool noDropAtFour;
  friend void PrintTo(const DayEndCase& c, std::ostream* os) { *os << c.name; }
};

class PastTheEndOfTheDay : public DragDrop, public testing::WithParamInterface<DayEndCase> {
 protected:
  PastTheEndOfTheDay() {
    control->setMaxDate(kFirstDay + 4);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    // The eighteen slots fit across in the views with the time on top.
    if (isTimeTopView(GetParam().view)) control->setColumnWidth(30);
    control->setViewMode(GetParam().view);
    settle();
  }
};

TEST_P(PastTheEndOfTheDay, TheItemLandsWhereTheTipAndTheOutlineSay) {
  const DayEndCase& c = GetParam();
  const bool timeTop = isTimeTopView(c.view);
  const bool days = c.view != vmcNormalRoomTopTimeLeft && c.view != vmcNormalRoomLeftTimeTop;
  const bool rooms = c.view != vmcNormalDayTopTimeLeft && c.view != vmcNormalDayLeftTimeTop;
  auto item = add(kFirstDay + 1, 10, 0, 60);
  if (c.noDropAtFour)
    control->NoDropAreas()->Add(kFirstDay + 2, rooms ? QStringLiteral("Room2") : QString(), 16 / 24.0, 30);
  settle();
  ASSERT_FALSE(box(*item).isEmpty());
  GridGeometry& g = geometry();
  ASSERT_EQ(g.totalTimeCount(), 18);
  // The 16:30 cell of the third day, in Room2 where the view has rooms.
  const qint32 slot = 17;
  const qint32 other = days && rooms ? 2 * 2 + 1 : days ? 2 : 1;
  const QPoint place = timeTop ? QPoint(g.columnLeft(slot) + g.columnWidth() / 2, g.rowTop(other) + g.rowHeight() / 2)
                               : QPoint(g.columnLeft(other) + g.columnWidth() / 2, g.rowTop(slot) + g.rowHeight() / 2);
  ASSERT_TRUE(QRect(0, 0, context().state.layout.ScreenWidth, context().state.layout.ScreenHeight).contains(place));
  ASSERT_DOUBLE_EQ(g.timeFromCor(place.x(), place.y()), 990 / 1440.0);
  if (days) {
    ASSERT_DOUBLE_EQ(g.dayFromCor(place.x(), place.y()), kFirstDay + 2);
  }
  if (rooms) {
    ASSERT_EQ(g.roomFromCor(place.x(), place.y()), 2);
  }

  AtRelease release(context());
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return answer = deliver(surface(), drag.mimeData(), offered, pointerFor(context(), place));
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);

  // The tip names the place the drop puts the item at, also where an area refuses it.
  const QString four = mv::model::formatDate(16 / 24.0, control->DragFormatTime());
  EXPECT_TRUE(release.tip.endsWith(QStringLiteral("Time: ") + four)) << release.tip.toStdString();
  if (days) {
    EXPECT_TRUE(release.tip.contains(mv::model::formatDate(kFirstDay + 2, control->DragFormatDate())));
  }
  if (rooms) {
    EXPECT_TRUE(release.tip.contains(QStringLiteral("Room2"))) << release.tip.toStdString();
  }
  ASSERT_EQ(items().Count(), 1);
  const auto now = items().Item(ItemKey(1));
  if (c.noDropAtFour) {
    EXPECT_FALSE(release.outlined);
    EXPECT_EQ(answer, Qt::IgnoreAction);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(now, item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay + 1);
    EXPECT_EQ(item->GetStartTime(), 600 / 1440.0);
    return;
  }
  ASSERT_TRUE(release.outlined);
  if (timeTop) {
    EXPECT_EQ(release.outline.left(), g.columnLeft(16));
    EXPECT_EQ(release.outline.right(), g.columnLeft(18) - 1);
  } else {
    EXPECT_EQ(release.outline.top(), g.rowTop(16));
    EXPECT_EQ(release.outline.bottom(), g.rowTop(18) - 1);
  }
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  EXPECT_TRUE(prompt_.lastMessage().text.endsWith(QStringLiteral("Time: ") + four))
      << prompt_.lastMessage().text.toStdString();
  EXPECT_DOUBLE_EQ(now->StartDate(), days ? kFirstDay + 2 : kFirstDay + 1);
  EXPECT_EQ(now->Room(), rooms ? "Room2" : "Room1");
  EXPECT_EQ(now->GetStartTime(), 960 / 1440.0);
  EXPECT_EQ(now->Length(), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Views, PastTheEndOfTheDay,
    testing::Values(DayEndCase{"Days", vmcNormalDayTopTimeLeft, false},
                    DayEndCase{"Rooms", vmcNormalRoomTopTimeLeft, false},
                    DayEndCase{"DayRooms", vmcNormalDayRoomTopTimeLeft, false},
                    DayEndCase{"DayRows", vmcNormalDayLeftTimeTop, false},
                    DayEndCase{"RoomRows", vmcNormalRoomLeftTimeTop, false},
                    DayEndCase{"DayRoomRows", vmcNormalDayRoomLeftTimeTop, false},
                    DayEndCase{"DaysANoDropAreaAtFour", vmcNormalDayTopTimeLeft, true},
                    DayEndCase{"DayRoomRowsANoDropAreaAtFour", vmcNormalDayRoomLeftTimeTop, true}),
    [](const testing::TestParamInfo<DayEndCase>& info) { return std::string(info.param.name); });

// ---- An item longer than the grid day ----

// A 600-minute item has no place in a grid day of 08:00 to 17:00. Dragged one day on (one room on
// where the view has no days), the tip says "Invalid!" at the first move there, as the host's
// BeforeDragTip sees it; nothing is outlined, the release drops nothing and asks nothing.
class LongerThanTheGridDay : public DragDrop, public testing::WithParamInterface<ViewModeConstants> {
 protected:
  LongerThanTheGridDay() {
    control->setMaxDate(kFirstDay + 4);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    // The eighteen slots fit across in the views with the time on top.
    if (isTimeTopView(GetParam())) control->setColumnWidth(30);
    control->setViewMode(GetParam());
    settle();
  }
};

TEST_P(LongerThanTheGridDay, TheTipSaysInvalidAtOnceAndTheDropIsRefused) {
  const ViewModeConstants view = GetParam();
  const bool days = view != vmcNormalRoomTopTimeLeft && view != vmcNormalRoomLeftTimeTop;
  const bool rooms = view != vmcNormalDayTopTimeLeft && view != vmcNormalDayLeftTimeTop;
  auto item = add(kFirstDay + 1, 8, 0, 600);
  settle();
  ASSERT_FALSE(box(*item).isEmpty());
  GridGeometry& g = geometry();
  ASSERT_EQ(g.totalTimeCount(), 18);
  // The 08:00 cell of the third day in Room1, or of Room2 where the view has no days.
  const qint32 other = days && rooms ? 2 * 2 : days ? 2 : 1;
  const QPoint place = isTimeTopView(view)
                           ? QPoint(g.columnLeft(0) + g.columnWidth() / 2, g.rowTop(other) + g.rowHeight() / 2)
                           : QPoint(g.columnLeft(other) + g.columnWidth() / 2, g.rowTop(0) + g.rowHeight() / 2);
  ASSERT_DOUBLE_EQ(g.timeFromCor(place.x(), place.y()), 480 / 1440.0);
  if (days) {
    ASSERT_DOUBLE_EQ(g.dayFromCor(place.x(), place.y()), kFirstDay + 2);
  } else {
    ASSERT_EQ(g.roomFromCor(place.x(), place.y()), 2);
  }

  QString hostSaw;
  QObject::connect(control.get(), &Schedule::BeforeDragTip, control.get(), [&](QString& prompt) { hostSaw = prompt; });
  AtRelease release(context());
  QString tip;
  bool outlined = true;
  Qt::DropAction over = Qt::CopyAction, answer = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(surface(), drag.mimeData(), offered);
    over = session.moveTo(pointerFor(context(), place));
    tip = shownTip(context());
    outlined = context().picScreen->hasOverlay();
    return answer = session.release();
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);

  EXPECT_EQ(tip.toStdString(), "Invalid!");
  EXPECT_EQ(hostSaw, tip);
  EXPECT_EQ(over, Qt::IgnoreAction);
  EXPECT_FALSE(outlined);
  EXPECT_EQ(release.tip, tip);
  EXPECT_FALSE(release.outlined);
  EXPECT_EQ(answer, Qt::IgnoreAction);
  EXPECT_EQ(boxes(), 0);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1)).get(), item.get());
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay + 1);
  EXPECT_EQ(item->Room(), "Room1");
  EXPECT_EQ(item->GetStartTime(), 480 / 1440.0);
  EXPECT_EQ(item->Length(), 600);
}

std::string viewName(const testing::TestParamInfo<ViewModeConstants>& info) {
  const char* names[] = {"Days", "Rooms", "DayRooms", "DayRows", "RoomRows", "DayRoomRows"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Views, LongerThanTheGridDay,
                         testing::Values(vmcNormalDayTopTimeLeft, vmcNormalRoomTopTimeLeft, vmcNormalDayRoomTopTimeLeft,
                                         vmcNormalDayLeftTimeTop, vmcNormalRoomLeftTimeTop,
                                         vmcNormalDayRoomLeftTimeTop),
                         viewName);

// ---- An item grabbed inside, released at the first column ----

// With the time across, an item grabbed inside and released with the pointer on the first visible
// column starts at or left of that column. It lands at the time the tip names (before the grid
// day or the scrolled-out part, where it was grabbed deep enough), and the outline frames the part
// of it in sight.
struct FirstColumnCase {
  const char* name;
  ViewModeConstants view;
  qint32 scrolled;  // columns (half hours) scrolled out of sight on the left
  qint32 length;    // minutes; the press at the item's middle grabs it that far in
  qint32 lands;     // the start the drop takes, in minutes
  friend void PrintTo(const FirstColumnCase& c, std::ostream* os) { *os << c.name; }
};

class AtTheFirstColumn : public DragDrop, public testing::WithParamInterface<FirstColumnCase> {
 protected:
  AtTheFirstColumn() {
    control->setMaxDate(kFirstDay + 4);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    // Narrow enough for the eighteen slots to fit across, or wide enough to scroll.
    control->setColumnWidth(GetParam().scrolled > 0 ? 60 : 30);
    control->setViewMode(GetParam().view);
    settle();
  }
};

TEST_P(AtTheFirstColumn, TheItemLandsWhereTheTipAndTheOutlineSay) {
  const FirstColumnCase& c = GetParam();
  const bool days = c.view != vmcNormalRoomLeftTimeTop;
  const bool rooms = c.view != vmcNormalDayLeftTimeTop;
  auto item = add(kFirstDay + 1, 12, 0, c.length);
  settle();
  if (c.scrolled > 0) {
    ASSERT_GE(hbar()->maximum(), c.scrolled);
    hbar()->setValue(c.scrolled);
    settle();
  }
  GridGeometry& g = geometry();
  const qint32 first = 480 + 30 * c.scrolled;
  ASSERT_DOUBLE_EQ(g.firstVisibleTime(), first / 1440.0);
  ASSERT_FALSE(box(*item).isEmpty());
  // Just inside the first visible column, on the third day and in Room2 where the view has them.
  const qint32 left = g.leftMarginCor();
  const qint32 other = days && rooms ? 2 * 2 + 1 : days ? 2 : 1;
  const QPoint pointer(left + 3, g.rowTop(other) + g.rowHeight() / 2);

  AtRelease release(context());
  Qt::DropAction answer = Qt::IgnoreAction;
  qint32 grab = 0;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    grab = context().state.drag.DragGrabOffset;
    return answer = deliver(surface(), drag.mimeData(), offered, pointer);
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);
  // Held in its first cell (60 minutes: the middle is that cell's last pixel) or its third.
  ASSERT_EQ(grab, (c.length == 60 ? 0 : 2) * g.columnWidth()) << "the whole cells from the item's start to the press";

  const QString time = mv::model::formatDate(c.lands / 1440.0, control->DragFormatTime());
  EXPECT_TRUE(release.tip.endsWith(QStringLiteral("Time: ") + time)) << release.tip.toStdString();
  ASSERT_TRUE(release.outlined);
  EXPECT_EQ(release.outline.left(), left);
  EXPECT_EQ(release.outline.right(), left + (c.lands + c.length - first) / 30 * g.columnWidth() - 1);
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  EXPECT_TRUE(prompt_.lastMessage().text.endsWith(QStringLiteral("Time: ") + time))
      << prompt_.lastMessage().text.toStdString();
  const auto now = items().Item(ItemKey(1));
  EXPECT_DOUBLE_EQ(now->StartDate(), days ? kFirstDay + 2 : kFirstDay + 1);
  EXPECT_EQ(now->Room(), rooms ? "Room2" : "Room1");
  EXPECT_EQ(now->GetStartTime(), c.lands / 1440.0);
  EXPECT_EQ(now->Length(), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Views, AtTheFirstColumn,
    testing::Values(FirstColumnCase{"DayRows", vmcNormalDayLeftTimeTop, 0, 60, 480},
                    FirstColumnCase{"RoomRows", vmcNormalRoomLeftTimeTop, 0, 60, 480},
                    FirstColumnCase{"DayRoomRows", vmcNormalDayRoomLeftTimeTop, 0, 60, 480},
                    FirstColumnCase{"DayRowsGrabbedDeeperBeforeTheGridDay", vmcNormalDayLeftTimeTop, 0, 150, 420},
                    FirstColumnCase{"DayRowsScrolledOutOfSight", vmcNormalDayLeftTimeTop, 2, 150, 480},
                    FirstColumnCase{"DayRoomRowsScrolledOutOfSight", vmcNormalDayRoomLeftTimeTop, 2, 150, 480}),
    [](const testing::TestParamInfo<FirstColumnCase>& info) { return std::string(info.param.name); });

// ---- A new item from a task, a contact or other data ----

// A task, a contact or other data dragged from elsewhere and released on a pixel of the grid adds
// an item where the drag tip and the outline said: on each row's (column's) first and last pixel,
// so also the first row's top pixel, at that row's time (other data of an hour on the last row an
// hour before the grid day ends), also while all-day drags are off. Over the band's last pixel
// nothing is taken. The host's drop event names the same time. The item is as long as the outline
// framed: text, which names no length, one increment, also where its drag first reached the grid
// past the grid day's end and after a drag of an hour. An 08:00-17:00 grid, the cross axis on its
// second column (row).
class AddedFromADrop : public DragDrop, public testing::WithParamInterface<ViewModeConstants> {
 protected:
  AddedFromADrop() {
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    control->setColumnWidth(30);
    control->setAllowTaskDrops(true);
    control->setAllowContactDrops(true);
    control->setAllowOtherDrops(true);
    control->setAllowInterWindowDrop(true);
    control->setAllowAddDialog(false);
    control->setViewMode(GetParam());
    settle();
  }
};

TEST_P(AddedFromADrop, LandsWhereTheTipAndTheOutlineSaidOnEveryRowsFirstAndLastPixel) {
  const ViewModeConstants view = GetParam();
  const bool across = isTimeTopView(view);
  GridGeometry& g = geometry();
  ASSERT_EQ(g.totalTimeCount(), 18);
  ASSERT_DOUBLE_EQ(g.firstVisibleTime(), 480 / 1440.0);
  const qint32 start = across ? g.leftMarginCor() : g.headerSize() + control->EventHeaderHeight();
  const qint32 cell = across ? g.columnWidth() : g.rowHeight();
  const qint32 crossAt = across ? g.headerSize() + g.rowHeight() + g.rowHeight() / 2
                                : g.leftMarginCor() + g.columnWidth() + g.columnWidth() / 2;
  const auto pointAt = [&](qint32 along) { return across ? QPoint(along, crossAt) : QPoint(crossAt, along); };
  const double day = g.dayFromCor(pointAt(start).x(), pointAt(start).y());
  const qint32 room = g.roomFromCor(pointAt(start).x(), pointAt(start).y());

  // The three kinds of data, each time from a temp file of its list where it has one.
  CTempFile lists;
  auto task = CTaskEl::create();
  CContactCol contacts;
  auto contact = contacts.Add(QStringLiteral("Ann"), QString(), QStringLiteral("Berg"));
  enum Kind { kTask, kContact, kOther, kOtherHour, kText };
  struct Dragged {
    Kind kind;
    const char* name;
    bool fromPastTheEnd = false;  // the drag reaches the grid past the grid day's end first
  };
  // Text first, before any drag left a length behind; again after an hour of other data.
  const Dragged draggedData[] = {{kText, "text first past the grid day's end", true},
                                 {kTask, "task"},
                                 {kContact, "contact"},
                                 {kOther, "other data"},
                                 {kOtherHour, "other data of an hour"},
                                 {kText, "text after other data of an hour"}};
  const QPoint pastTheEnd = pointAt(start + 18 * cell + 2);
  ASSERT_TRUE(surface()->rect().contains(pastTheEnd));
  ASSERT_EQ(g.timeFromCor(pastTheEnd.x(), pastTheEnd.y()), -2) << "no time lies there";
  const auto dataOf = [&](Kind kind) {
    auto data = std::make_unique<QMimeData>();
    if (kind == kText) {
      data->setText(QStringLiteral("Call Berg"));
      return data;
    }
    if (kind == kOther || kind == kOtherHour) {
      data->setData(DragFormatMimeType(ObjectLengthFormat),
                    control->CreateByteArray(kind == kOther ? QStringLiteral("30") : QStringLiteral("60")));
      return data;
    }
    const QString path = lists.CreateTempFile(true);
    if (kind == kTask)
      lists.SaveTaskTempFile(*task);
    else
      lists.SaveContactTempFile(*contact);
    data->setData(DragFormatMimeType(kind == kTask ? TaskFileFormat : ContactFileFormat),
                  CreateByteArrayInternal(TempFileRecord(path)));
    data->setData(DragFormatMimeType(kind == kTask ? TaskMarkerFormat : ContactMarkerFormat),
                  CreateByteArrayInternal(MarkerRecord()));
    return data;
  };
  double hostSaw = -3;
  QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                   [&](std::shared_ptr<CTaskEl>, double, qint32, double time, qint32&, DragOperationConstants, qint32,
                       qint32, qint32&, bool&) { hostSaw = time; });
  QObject::connect(control.get(), &Schedule::DragDropContact, control.get(),
                   [&](std::shared_ptr<CContactEl>, double, qint32, double time, qint32&, DragOperationConstants,
                       qint32, qint32, qint32&, bool&) { hostSaw = time; });
  QObject::connect(control.get(), &Schedule::DragDropOtherObject, control.get(),
                   [&](double, qint32, double time, qint32&, DragOperationConstants, qint32, qint32, qint32&,
                       bool&) { hostSaw = time; });

  // A time as this test's lines show it: minutes, "all day", or "none".
  const auto said = [](qint32 minutes) {
    return minutes == -1 ? QStringLiteral("all day") : minutes < 0 ? QStringLiteral("none") : QString::number(minutes);
  };
  struct Spot {
    QString name;
    qint32 along;
    qint32 row;  // -1: the band
    bool allDayDragsOff = false;
  };
  std::vector<Spot> spots;
  if (!across) {
    spots.push_back({QStringLiteral("the band's last pixel"), start - 1, -1});
    // The first row's top pixel is no all-day place, also where nothing may be dragged there.
    spots.push_back({QStringLiteral("the first row's top pixel, all-day drags off"), start, 0, true});
  }
  for (qint32 row = 0; row < 18; ++row) {
    spots.push_back({QStringLiteral("row %1's first pixel").arg(row), start + row * cell, row});
    spots.push_back({QStringLiteral("row %1's last pixel").arg(row), start + (row + 1) * cell - 1, row});
  }
  QStringList wrong;
  for (const Dragged& dragged : draggedData) {
    const Kind kind = dragged.kind;
    for (const Spot& spot : spots) {
      items().Clear();
      hostSaw = -3;
      control->setAllowEventDrag(!spot.allDayDragsOff);
      const QPoint at = pointAt(spot.along);
      const auto data = dataOf(kind);
      mv::DragSession session(surface(), data.get(), Qt::CopyAction | Qt::MoveAction);
      if (dragged.fromPastTheEnd) session.moveTo(pastTheEnd);
      session.moveTo(at);
      ScheduleContext& c = context();
      const QString tip = c.lblToolTip && c.lblToolTip->isVisible() ? c.lblToolTip->text() : QString();
      const bool other = kind == kOther || kind == kOtherHour || kind == kText;
      // The outline: the item's own, or for other data the span of the new item.
      qint32 outlined = -2;
      if (c.picScreen->hasOverlay()) {
        const QPoint from = other ? c.state.addDrag.Anchor : c.state.drag.DragOutline.topLeft();
        const qint32 first = across ? from.x() : from.y();
        outlined = first < start ? -1 : (first - start) % cell != 0 ? -3 : 480 + (first - start) / cell * 30;
      }
      const Qt::DropAction answer = session.release();
      settle();
      const qint32 tipSays = tip.contains(QStringLiteral("Time: ")) ? minutesIn(tip) : tip.isEmpty() ? -2 : -1;
      qint32 added = -2;
      qint32 addedLength = 0;
      if (items().Count() == 1) {
        const auto item = items().Item(ItemKey(1));
        const bool days = view != vmcNormalRoomTopTimeLeft && view != vmcNormalRoomLeftTimeTop;
        const bool place = (!days || mv::OleDate::equal(item->StartDate(), day)) &&
                           (room == 0 || item->Room() == QStringLiteral("Room%1").arg(room));
        added = !place ? -3 : item->IsEvent() ? -1 : qRound(item->GetStartTime() * 1440);
        addedLength = item->Length();
      }
      // An hour on the last row would run past the grid day: it starts that much earlier.
      const qint32 lands = spot.row < 0 ? -2 : std::min(480 + spot.row * 30, kind == kOtherHour ? 960 : 990);
      const QString expected = QStringLiteral("tip %1, outline %2, host %3, added %4 for %5 minutes")
                                   .arg(said(spot.row < 0 ? -1 : lands), said(lands), said(spot.row < 0 ? -3 : lands),
                                        said(lands))
                                   .arg(spot.row < 0 ? 0 : kind == kOtherHour ? 60 : 30);
      const QString seen = QStringLiteral("tip %1, outline %2, host %3, added %4 for %5 minutes")
                               .arg(said(tipSays), said(outlined), said(qint32(hostSaw < 0 ? std::lround(hostSaw) : std::lround(hostSaw * 1440))),
                                    said(added))
                               .arg(addedLength);
      if (seen != expected || (spot.row < 0) != (answer == Qt::IgnoreAction))
        wrong << QStringLiteral("%1 on %2: %3, not %4")
                     .arg(QString::fromLatin1(dragged.name), spot.name, seen, expected);
    }
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, the first:\n" << wrong.mid(0, 30).join(u'\n').toStdString();
}

// Other data dragged onto the grid day's last cell (16:30) of an 08:00-17:00 grid, where the host
// gives it 30, 60 or 90 minutes in DragOverOtherObject, also against the length the data names,
// and beside a no-drop area at 15:30: where the pointer rests after a move from noon the
// tip, the outline, the answer and the added item take the host's length. An item that would run
// past 17:00 starts that much earlier; one that then takes 15:30 is refused at rest, the tip says
// "Invalid!" and nothing is outlined, dropped or added. A host that answers no effect refuses the
// point too, while the tip names it.
TEST_P(AddedFromADrop, TheHostsLengthHoldsForTipOutlineAnswerAndItemOnTheLastCell) {
  const ViewModeConstants view = GetParam();
  const bool across = isTimeTopView(view);
  GridGeometry& g = geometry();
  ASSERT_EQ(g.totalTimeCount(), 18);
  const qint32 start = across ? g.leftMarginCor() : g.headerSize() + control->EventHeaderHeight();
  const qint32 cell = across ? g.columnWidth() : g.rowHeight();
  const qint32 crossAt = across ? g.headerSize() + g.rowHeight() + g.rowHeight() / 2
                                : g.leftMarginCor() + g.columnWidth() + g.columnWidth() / 2;
  // The middle of the cell at minutes since midnight.
  const auto pointAt = [&](qint32 minutes) {
    const qint32 along = start + (minutes - 480) / 30 * cell + cell / 2;
    return across ? QPoint(along, crossAt) : QPoint(crossAt, along);
  };
  ASSERT_TRUE(surface()->rect().contains(pointAt(990)));
  ASSERT_DOUBLE_EQ(g.timeFromCor(pointAt(990).x(), pointAt(990).y()), 990 / 1440.0);
  const bool rooms = view != vmcNormalDayTopTimeLeft && view != vmcNormalDayLeftTimeTop;
  const double day = g.placeDayFromCor(pointAt(990).x(), pointAt(990).y());
  const qint32 room = g.roomFromCor(pointAt(990).x(), pointAt(990).y());

  struct Answer {
    qint32 length;
    qint32 effect;
  };
  Answer hostGives{};
  QObject::connect(control.get(), &Schedule::DragOverOtherObject, control.get(),
                   [&](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32& effect) {
                     length = hostGives.length;
                     effect = hostGives.effect;
                   });
  QString dropSaw;
  QObject::connect(control.get(), &Schedule::DragDropOtherObject, control.get(),
                   [&](double, qint32, double time, qint32& length, DragOperationConstants, qint32, qint32, qint32&,
                       bool&) { dropSaw = QStringLiteral("%1 for %2").arg(std::lround(time * 1440)).arg(length); });

  struct Row {
    const char* data;  // what the dragged data names
    qint32 names;      // its own length, 0 for none
  };
  const Row data[] = {{"text", 0}, {"data of 90 minutes", 90}};
  QStringList wrong;
  for (const Row& dragged : data) {
    // The last answer refuses the point: nothing is outlined or dropped, the tip names the place.
    for (const Answer answerOfHost : {Answer{30, 1}, Answer{60, 1}, Answer{90, 1}, Answer{90, 0}}) {
      const qint32 host = answerOfHost.length;
      for (const bool area : {false, true}) {
        items().Clear();
        control->NoDropAreas()->Clear();
        if (area)
          control->NoDropAreas()->Add(day, rooms ? QStringLiteral("Room%1").arg(room) : QString(), 930 / 1440.0, 30);
        settle();
        hostGives = answerOfHost;
        dropSaw = QStringLiteral("none");
        QMimeData mime;
        if (dragged.names == 0)
          mime.setText(QStringLiteral("Call Berg"));
        else
          mime.setData(DragFormatMimeType(ObjectLengthFormat),
                       control->CreateByteArray(QString::number(dragged.names)));
        mv::DragSession session(surface(), &mime, Qt::CopyAction | Qt::MoveAction);
        session.moveTo(pointAt(720));
        const Qt::DropAction atRest = session.moveTo(pointAt(990));
        ScheduleContext& c = context();
        const QString tip = shownTip(c);
        QString outline = QStringLiteral("none");
        if (c.picScreen->hasOverlay()) {
          const QPoint anchor = c.state.addDrag.Anchor;
          outline = QStringLiteral("%1 for %2")
                        .arg(480 + ((across ? anchor.x() : anchor.y()) - start) / cell * 30)
                        .arg(c.mouse().addDrag().spanLength());
        }
        const Qt::DropAction answer = session.release();
        settle();
        QString added = QStringLiteral("none");
        if (items().Count() == 1) {
          const auto item = items().Item(ItemKey(1));
          added = QStringLiteral("%1 for %2").arg(qRound(item->GetStartTime() * 1440)).arg(item->Length());
        }
        const QString tipSays = tip.contains(QStringLiteral("Time: ")) ? QString::number(minutesIn(tip)) : tip;
        const auto line = [](const QString& tipText, const QString& frame, Qt::DropAction rest, const QString& drop,
                             Qt::DropAction released, const QString& item) {
          return QStringLiteral("tip %1, outline %2, at rest %3, drop event %4, release %5, added %6")
              .arg(tipText, frame)
              .arg(int(rest))
              .arg(drop)
              .arg(int(released))
              .arg(item);
        };
        const qint32 lands = std::min(990, 1020 - host);
        const bool refused = area && lands <= 930;
        const QString there = QStringLiteral("%1 for %2").arg(lands).arg(host);
        const QString none = QStringLiteral("none");
        const QString named = refused ? QStringLiteral("Invalid!") : QString::number(lands);
        const QString expected = refused || answerOfHost.effect == 0
                                     ? line(named, none, Qt::IgnoreAction, none, Qt::IgnoreAction, none)
                                     : line(named, there, Qt::CopyAction, there, Qt::CopyAction, there);
        const QString seen = line(tipSays, outline, atRest, dropSaw, answer, added);
        if (seen != expected)
          wrong << QStringLiteral("%1, host %2%3%4: %5, not %6")
                       .arg(QString::fromLatin1(dragged.data))
                       .arg(host)
                       .arg(answerOfHost.effect == 0 ? QStringLiteral(" refusing") : QString())
                       .arg(area ? QStringLiteral(" beside a no-drop area") : QString(), seen, expected);
      }
    }
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong:\n" << wrong.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Views, AddedFromADrop,
                         testing::Values(vmcNormalDayTopTimeLeft, vmcNormalRoomTopTimeLeft, vmcNormalDayRoomTopTimeLeft,
                                         vmcNormalDayLeftTimeTop, vmcNormalRoomLeftTimeTop,
                                         vmcNormalDayRoomLeftTimeTop),
                         viewName);

// A host may give text a length in DragOverOtherObject. It is asked at each new point with the
// text's own length, one increment; the frame shows its answer, and a drop where the pointer
// rests (a second move there, as a key pressed during the drag brings) adds the item it asked for.
TEST_F(DragDrop, TextTakesTheLengthTheHostGaveItWhereThePointerRests) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(9);
  control->setAllowOtherDrops(true);
  control->setAllowInterWindowDrop(true);
  control->setAllowAddDialog(false);
  settle();
  QList<qint32> asked;
  qint32 dropped = 0;
  QObject::connect(control.get(), &Schedule::DragOverOtherObject, control.get(),
                   [&](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32&) {
                     asked << length;
                     length = 90;
                   });
  QObject::connect(control.get(), &Schedule::DragDropOtherObject, control.get(),
                   [&](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32&,
                       bool&) { dropped = length; });
  GridGeometry& g = geometry();
  const QPoint first(g.columnLeft(1) + g.columnWidth() / 2, g.rowTop(2) + g.rowHeight() / 2);  // 09:00
  const QPoint rests = first + QPoint(0, g.rowHeight());                                           // 09:30
  QMimeData data;
  data.setText(QStringLiteral("Call Berg"));
  mv::DragSession session(surface(), &data, Qt::CopyAction | Qt::MoveAction);
  session.moveTo(first);
  session.moveTo(rests);
  session.moveTo(rests);
  EXPECT_EQ(context().mouse().addDrag().spanLength(), 90) << "the frame";
  EXPECT_EQ(session.release(), Qt::CopyAction);
  settle();

  EXPECT_EQ(asked, (QList<qint32>{30, 30}));
  EXPECT_EQ(dropped, 90);
  ASSERT_EQ(items().Count(), 1);
  const auto item = items().Item(ItemKey(1));
  EXPECT_EQ(qRound(item->GetStartTime() * 1440), 570);
  EXPECT_EQ(item->Length(), 90);
}

// ---- A drag timer at an end of the grid ----

// The pointer rests in a scroll zone where the grid can scroll no further: at its first column or
// row, where no bar scrolls, or past the last day once the right edge has scrolled to its end.
// The drag timer goes on ticking; a tick then moves nothing, repaints nothing and leaves the
// outline and the tip as they were.
struct AtAnEndCase {
  const char* name;
  enum Edge { kLeft, kTop, kLeftNoBar, kRightAfterTheEnd } edge;
  friend void PrintTo(const AtAnEndCase& c, std::ostream* os) { *os << c.name; }
};

class AtAnEnd : public DragDrop, public testing::WithParamInterface<AtAnEndCase> {
 protected:
  AtAnEnd() {
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    if (GetParam().edge == AtAnEndCase::kLeftNoBar) {
      control->setMaxDate(kFirstDay + 2);
    } else {
      control->setMaxDate(kFirstDay + 9);
      control->setColumnWidth(150);
      control->setRowHeight(40);
    }
    settle();
  }
};

TEST_P(AtAnEnd, ATickOfTheDragTimerChangesAndRepaintsNothing) {
  const AtAnEndCase& c = GetParam();
  auto item = add(kFirstDay, 9, 0, 30);
  ASSERT_FALSE(box(*item).isEmpty());
  GridGeometry& g = geometry();
  const ScheduleState::Layout& l = context().state.layout;
  const QPoint own = box(*item).center();
  QPoint at;
  switch (c.edge) {
    case AtAnEndCase::kLeft:
    case AtAnEndCase::kLeftNoBar: at = QPoint(g.leftMarginCor() + 3, own.y() + 2 * g.rowHeight()); break;  // 10:00
    case AtAnEndCase::kTop: at = QPoint(own.x(), g.headerSize() + control->EventHeaderHeight() + 3); break;
    case AtAnEndCase::kRightAfterTheEnd: at = QPoint(l.ScreenWidth - 3, own.y()); break;
  }
  QScrollBar* bar = c.edge == AtAnEndCase::kTop ? vbar() : hbar();
  if (c.edge == AtAnEndCase::kLeftNoBar) {
    ASSERT_FALSE(bar->isEnabled() && bar->minimum() < bar->maximum()) << "no bar scrolls";
  } else {
    ASSERT_LT(bar->minimum(), bar->maximum()) << "the bar scrolls";
    ASSERT_EQ(bar->value(), bar->minimum());
  }
  int repaints = 0;
  QObject::connect(control.get(), &Schedule::Repaint, control.get(), [&] { ++repaints; });

  AtRelease release(context());
  int moved = -1, repainted = -1;
  QString tipBefore, tipAfter;
  QRect outlineBefore, outlineAfter;
  Qt::DropAction answer = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(surface(), drag.mimeData(), offered);
    session.moveTo(at);
    // To the end first: the right edge scrolls a day a tick until it can no more.
    if (c.edge == AtAnEndCase::kRightAfterTheEnd) {
      for (int tick = 0; tick < 20 && bar->value() < bar->maximum(); ++tick) clock.advanceMs(200);
      EXPECT_EQ(bar->value(), bar->maximum());
    }
    settle();
    EXPECT_TRUE(context().dragOutline->isActive()) << "the drag timer runs";
    const int value = bar->value();
    tipBefore = shownTip(context());
    outlineBefore = context().picScreen->hasOverlay() ? context().state.drag.DragOutline : QRect();
    repaints = 0;
    // Less than the second the tip stays for.
    for (int tick = 0; tick < 4; ++tick) {
      clock.advanceMs(200);
      settle();
    }
    repainted = repaints;
    moved = bar->value() - value;
    tipAfter = shownTip(context());
    outlineAfter = context().picScreen->hasOverlay() ? context().state.drag.DragOutline : QRect();
    return answer = session.release();
  });
  holdToDrag(*item);
  ASSERT_TRUE(release.seen);

  EXPECT_EQ(moved, 0);
  EXPECT_EQ(repainted, 0);
  EXPECT_EQ(tipAfter, tipBefore);
  EXPECT_EQ(outlineAfter, outlineBefore);
  if (c.edge == AtAnEndCase::kRightAfterTheEnd) {
    EXPECT_EQ(tipAfter.toStdString(), "Invalid!");
    EXPECT_EQ(answer, Qt::IgnoreAction);
    return;
  }
  // Where it rests the item lands, as the tip and the outline say.
  EXPECT_FALSE(outlineAfter.isEmpty());
  EXPECT_TRUE(tipAfter.startsWith(QStringLiteral("Date: "))) << tipAfter.toStdString();
  EXPECT_EQ(answer, Qt::MoveAction);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AtAnEnd,
    testing::Values(AtAnEndCase{"LeftAtTheFirstDay", AtAnEndCase::kLeft},
                    AtAnEndCase{"TopAtTheFirstSlot", AtAnEndCase::kTop},
                    AtAnEndCase{"LeftWhereNoBarScrolls", AtAnEndCase::kLeftNoBar},
                    AtAnEndCase{"RightPastTheLastDayAtTheEnd", AtAnEndCase::kRightAfterTheEnd}),
    [](const testing::TestParamInfo<AtAnEndCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The last guard: whatever the drag-over and the drop let through, rescheduling at a point past
// the last day places nothing (the day lookup there answers the zero date), asks nothing, and
// answers False to the source.
TEST_F(DragDrop, ReschedulingPastTheLastDayPlacesNothing) {
  control->setMaxDate(kFirstDay + kLastDays);
  const ViewModeConstants views[] = {vmcNormalDayTopTimeLeft, vmcNormalDayRoomTopTimeLeft, vmcNormalDayRoomLeftTimeTop,
                                     vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime};
  auto item = add(kFirstDay + 1, 10, 0, 60);
  for (const ViewModeConstants view : views) {
    SCOPED_TRACE(view);
    control->setViewMode(view);
    settle();
    GridGeometry& g = geometry();
    const bool across = view == vmcNormalDayTopTimeLeft || view == vmcNormalDayRoomTopTimeLeft ||
                        view == vmcNormalDayTopRoomLeftNoTime;
    const QPoint past = across ? QPoint(g.leftMarginCor() + g.totalColumnCount() * g.columnWidth() + 2,
                                        g.headerSize() + control->EventHeaderHeight() + 1)
                               : QPoint(g.leftMarginCor() + 1, g.headerSize() + g.totalRowCount() * g.rowHeight() + 2);
    ASSERT_LT(across ? past.x() : past.y(), across ? context().state.layout.ScreenWidth : context().state.layout.ScreenHeight);
    const auto data = dragDataOf(*control, item);
    QString path, room;
    qint32 length = 0;
    double start = 0;
    bool isEvent = false;
    ParseByteArray(*data, ScheduleItemFileFormat, path, length, room, start, isEvent);
    CTempFile file;
    file.setFileName(path);
    qint32 effect = DropTarget::kMove;
    EXPECT_FALSE(Rescheduler(context(), file).RescheduleAppt(past.x(), past.y(), false, dragMove, effect));
    EXPECT_FALSE(file.ConfirmTempFile(false)) << "the source is told to keep its item";
    context().dragSource().complete(Qt::IgnoreAction);
    EXPECT_EQ(boxes(), 0);
    ASSERT_EQ(items().Count(), 1);
    EXPECT_EQ(items().Item(ItemKey(1)), item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay + 1);
  }
}

}  // namespace
