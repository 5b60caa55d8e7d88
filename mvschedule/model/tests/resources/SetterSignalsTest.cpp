/*
 * Checks that property setters on the resource collections and their elements raise their signal
 * once for a real change and not for a repeated value. Each table row pairs a maker of a signal
 * spy with a setter call, and one loop runs every row the same way. Element setters are watched on
 * the owning collection, so those rows also cover the path from element to collection.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class SetterSignals : public ModelFixture {};

// Each setter that raises an event does so once on a change and not at all when the value stays.
TEST_F(SetterSignals, OnceOnChangeNeverOnNoOp) {
  CRoomCol rooms;
  CCategoryCol cats;
  auto cat = cats.Add("Red", 1);
  CProviderCol providers;
  CScheduleAreaCol areas;
  auto area = areas.Add(45000);
  CScheduleLineCol lines;
  auto line = lines.Add(0.25, 1);

  struct Case {
    const char* what;
    // A maker rather than a finished spy: it connects only when its row runs, so signals from
    // earlier rows on the same collection, such as the three on cats, are not counted.
    std::function<QSignalSpy*()> spy;
    std::function<void()> set;
  };
  // Each row needs a value that differs from what the object holds at that point, or the first
  // call would raise nothing.
  Case cases[] = {
      {"room display name", [&] { return new QSignalSpy(&rooms, &CRoomCol::Refresh); },
       [&] { rooms.setDisplayName("Doctors"); }},
      {"category collection name", [&] { return new QSignalSpy(&cats, &CCategoryCol::GoRefresh); },
       [&] { cats.setName("Kinds"); }},
      {"category name", [&] { return new QSignalSpy(&cats, &CCategoryCol::GoRefresh); },
       [&] { cat->setName(" Blue "); }},
      {"category colour", [&] { return new QSignalSpy(&cats, &CCategoryCol::GoRefresh); }, [&] { cat->setColor(2); }},
      {"provider collection name", [&] { return new QSignalSpy(&providers, &CProviderCol::GoRefresh); },
       [&] { providers.setName("Staff"); }},
      {"area colour", [&] { return new QSignalSpy(&areas, &CScheduleAreaCol::Refresh); }, [&] { area->setColor(3); }},
      {"area text", [&] { return new QSignalSpy(&areas, &CScheduleAreaCol::Refresh); },
       [&] { area->setText("Closed"); }},
      {"line colour", [&] { return new QSignalSpy(&lines, &CScheduleLineCol::Refresh); }, [&] { line->setColor(4); }},
      {"line start time", [&] { return new QSignalSpy(&lines, &CScheduleLineCol::Refresh); },
       [&] { line->setStartTime("18:30"); }},
  };
  for (Case& c : cases) {
    std::unique_ptr<QSignalSpy> spy(c.spy());
    c.set();
    EXPECT_EQ(spy->count(), 1) << c.what;
    // Same value again: the total has to stay at 1.
    c.set();
    EXPECT_EQ(spy->count(), 1) << c.what << " again";
  }
}

}  // namespace
