#include <QScrollBar>
#include <string>
#include <vector>

#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"

namespace {

// How the control comes to show the band in the view under test.
enum class Path {
  Switch,      // from another view (or the same one) by ViewMode
  HostSwitch,  // the same while nothing is drawn, as a host switches and sets its range at once
  Reload,      // the host clears the items and adds them again while nothing is drawn
  Range,       // the host widens the range from one day to the week and reloads, as a host's week tab does
  Resize,      // the control gets narrower
  Start,       // a new control, its items added before its first paint
  Scroll,      // columns of their own width, the horizontal bar moved on to the last day
};

struct Case {
  Path path;
  int from;  // the view before the switch (the two switch paths only)
  int to;    // the view with the band
};

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  const char* names[] = {"Switch", "HostSwitch", "Reload", "Range", "Resize", "Start", "Scroll"};
  std::string name = names[int(c.path)];
  if (c.path == Path::Switch || c.path == Path::HostSwitch) name += "From" + std::to_string(c.from);
  return name + "To" + std::to_string(c.to);
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int to = vmcNormalDayTopTimeLeft; to <= vmcNormalDayRoomTopTimeLeft; ++to) {
    for (Path path : {Path::Switch, Path::HostSwitch}) {
      for (int from = vmcNormalDayTopTimeLeft; from <= vmcList; ++from) all.push_back({path, from, to});
    }
    for (Path path : {Path::Reload, Path::Range, Path::Resize, Path::Start}) all.push_back({path, to, to});
    // View 1 scrolls rooms; its band holds the items of every day.
    if (to != vmcNormalRoomTopTimeLeft) all.push_back({Path::Scroll, to, to});
  }
  return all;
}

// A week in three rooms whose columns fit the control's width, so which days a view shows depends
// on the widths its fit leaves. On the last day: two all-day items and an appointment at 08:00 (the
// first time row) in Room2, and one more all-day item in Room3. The day needs three band rows, each
// room two.
class AllDayWeek : public ItemPaintFixture {
 protected:
  AllDayWeek() { build(); }

  void build() {
    control->SetMinMaxDate(kFirstDay, kLastDay);
    control->setAutoColumnFit(true);
    addItems();
  }
  void addItems() {
    allDay = {event("first", "Room2"), event("second", "Room2"), event("third", "Room3")};
    eight = add(kLastDay, 8 * 60, 60, QStringLiteral("Room2"), QStringLiteral("eight"));
  }
  std::shared_ptr<CScheduleEl> event(const char* text, const char* room) {
    auto item = add(kLastDay, 9 * 60, 30, QString::fromLatin1(room), QString::fromLatin1(text));
    item->setIsEvent(true);
    return item;
  }
  // A host's change: nothing drawn meanwhile, one paint at the end.
  template <class F>
  void unseen(F&& change) {
    control->setAutoRedraw(false);
    change();
    control->setAutoRedraw(true);
  }
  // A host's reload: the clear is not reported back to it, the items come back one by one.
  void reload() {
    control->setEventsFrozen(true);
    control->ScheduleItems()->Clear(false);
    control->setEventsFrozen(false);
    addItems();
  }

  // The band has the rows the view's busiest column needs and half a row, and holds every all-day
  // box; the 08:00 box starts right below it, and a click there finds that appointment.
  void expectBandHoldsTheAllDayItems(int rows) {
    const int header = geometry().headerSize();
    const int band = control->EventHeaderHeight();
    EXPECT_EQ(band, bandOf(rows));
    for (const auto& item : allDay) {
      const std::string text = item->DisplayText().toStdString();
      ASSERT_FALSE(offScreen(*item)) << text;
      EXPECT_GE(box(*item).top(), header) << text;
      EXPECT_LT(box(*item).bottom(), header + band) << text;
    }
    ASSERT_FALSE(offScreen(*eight));
    const QRect timed = box(*eight);
    EXPECT_EQ(timed.top(), header + band);
    const auto hit = control->HitTest(timed.center().x(), header + band + 2);
    EXPECT_EQ(hit ? hit->DisplayText().toStdString() : std::string(), "eight");
  }

  // The band's height for this many rows, as the view lays it out.
  int bandOf(int rows) {
    const int row = geometry().eventItemHeight();
    return rows * (row + 2) + row / 2;
  }

  static constexpr double kLastDay = kFirstDay + 6;
  std::vector<std::shared_ptr<CScheduleEl>> allDay;
  std::shared_ptr<CScheduleEl> eight;
};

class AllDayBand : public AllDayWeek, public testing::WithParamInterface<Case> {};

// Regression: the band was worked out before the column fit of the same paint, for the days the
// earlier widths showed, and stayed half a row high over a day with all-day items further right.
TEST_P(AllDayBand, HoldsEveryAllDayItemAboveTheFirstTimeRow) {
  const Case& c = GetParam();
  const auto to = ViewModeConstants(c.to);
  switch (c.path) {
    case Path::Switch:
      control->setViewMode(ViewModeConstants(c.from));
      control->setViewMode(to);
      break;
    case Path::HostSwitch:
      control->setViewMode(ViewModeConstants(c.from));
      unseen([&] { control->setViewMode(to); });
      break;
    case Path::Reload:
      control->setViewMode(to);
      unseen([&] { reload(); });
      break;
    case Path::Range:
      control->setViewMode(to);
      unseen([&] {
        control->SetMinMaxDate(kLastDay, kLastDay);
        reload();
      });
      unseen([&] {
        control->SetMinMaxDate(kFirstDay, kLastDay);
        reload();
      });
      break;
    case Path::Resize:
      control->setViewMode(to);
      surface(1600, 600);
      surface(800, 600);
      break;
    case Path::Start:
      control = std::make_unique<Schedule>();
      control->setAllowScrollBars(false);
      control->setAutoRedraw(false);
      setUpRows();
      control->setViewMode(to);
      build();
      control->setAutoRedraw(true);
      break;
    case Path::Scroll:
      control->setAutoColumnFit(false);
      control->setNoHorzScroll(false);
      surface(400, 600);
      control->setViewMode(to);
      paint();
      ASSERT_LT(control->GetFirstVisibleDay() + 3, kLastDay) << "the last day starts out of view";
      context().hScroll->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
  }
  expectBandHoldsTheAllDayItems(to == vmcNormalDayTopTimeLeft ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, AllDayBand, testing::ValuesIn(cases()), nameOf);

// A host's change to the items while nothing is drawn (AutoRedraw off), in view 0.
enum class Change {
  Added,       // one more all-day item on the last day, all-day before it joins
  Removed,     // one of the last day's all-day items
  MadeAllDay,  // the 08:00 appointment becomes all-day
};

struct ChangeCase {
  Change change;
  int rows;  // the band rows the last day needs afterwards (three before)
};

std::string changeName(const testing::TestParamInfo<ChangeCase>& info) {
  const char* names[] = {"Added", "Removed", "MadeAllDay"};
  return names[int(info.param.change)];
}

// The band and the cells below it follow the change at once: a host reads EventHeaderHeight or
// maps a point before the next paint has laid anything out.
class BandBeforeThePaint : public AllDayWeek, public testing::WithParamInterface<ChangeCase> {
 protected:
  BandBeforeThePaint() {
    paint();
    EXPECT_EQ(control->EventHeaderHeight(), bandOf(3));
    control->setAutoRedraw(false);
    switch (GetParam().change) {
      case Change::Added: {
        auto item = CScheduleEl::create();
        item->setStartDate(kLastDay);
        item->setRoom(QStringLiteral("Room1"));
        item->setIsEvent(true);
        control->ScheduleItems()->AddObject(item, 0, false);
        break;
      }
      case Change::Removed:
        control->ScheduleItems()->Remove(ItemKey(allDay.front()->Index()));
        break;
      case Change::MadeAllDay:
        eight->setIsEvent(true);
        break;
    }
  }
  // A point in the last day's column.
  int lastDayX() { return geometry().columnLeft(6) + geometry().columnWidth() / 2; }
};

TEST_P(BandBeforeThePaint, EventHeaderHeightHasTheRowsTheItemsNowNeed) {
  EXPECT_EQ(control->EventHeaderHeight(), bandOf(GetParam().rows));
}

TEST_P(BandBeforeThePaint, APointMapsToTheBandOrTheFirstRowAsTheItemsNowNeed) {
  const int bandBottom = geometry().headerSize() + bandOf(GetParam().rows);
  EXPECT_EQ(control->GetTimeFromCor(lastDayX(), bandBottom - 1), -1);
  EXPECT_EQ(control->GetTimeFromCor(lastDayX(), bandBottom + 1), 8 / 24.0);
  EXPECT_EQ(control->GetDayFromCor(lastDayX(), bandBottom + 1), kLastDay);
}

INSTANTIATE_TEST_SUITE_P(EveryChange, BandBeforeThePaint,
                         testing::Values(ChangeCase{Change::Added, 4}, ChangeCase{Change::Removed, 2},
                                         ChangeCase{Change::MadeAllDay, 4}),
                         changeName);

}  // namespace
