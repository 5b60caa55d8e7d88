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
};

struct Case {
  Path path;
  int from;  // the view before the switch (the two switch paths only)
  int to;    // the view with the band
};

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  const char* names[] = {"Switch", "HostSwitch", "Reload", "Range", "Resize", "Start"};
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
  }
  return all;
}

// A week in three rooms whose columns fit the control's width, so which days a view shows depends
// on the widths its fit leaves. On the last day: two all-day items and an appointment at 08:00 (the
// first time row) in Room2, and one more all-day item in Room3. The day needs three band rows, each
// room two.
class AllDayBand : public ItemPaintFixture, public testing::WithParamInterface<Case> {
 protected:
  AllDayBand() { build(); }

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
    const int row = geometry().eventItemHeight();
    EXPECT_EQ(band, rows * (row + 2) + row / 2);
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

  static constexpr double kLastDay = kFirstDay + 6;
  std::vector<std::shared_ptr<CScheduleEl>> allDay;
  std::shared_ptr<CScheduleEl> eight;
};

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
  }
  expectBandHoldsTheAllDayItems(to == vmcNormalDayTopTimeLeft ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, AllDayBand, testing::ValuesIn(cases()), nameOf);

}  // namespace
