/*
 * Checks how schedule areas and lines are added, matched against slots, changed and stored as XML.
 * An area names a date, a room and a time span, and a part left out is held as -3, an empty room
 * name or -2 with length 0. The parts that resolve fix the area's kind, and the schedule's view
 * mode decides which kinds Exists looks at. The area tests share one collection attached to a fake
 * schedule, since rooms cannot be resolved without one. The line tests need no schedule. Failures
 * show up either as a raised error number or as a counted message box.
 */
#include <QSignalSpy>
#include <QTime>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/tests/support/FakeSchedule.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "platform/OleDate.h"

namespace {

// Gives the time as a fraction of a day, so 09:00 is 0.375 and D + at(9, 0) is a full date and
// time.
double at(int h, int m) { return mv::OleDate::fromTime(QTime(h, m)); }
const double D = mv::OleDate::fromDate(QDate(2024, 3, 1));

class Areas : public ModelFixture {
 protected:
  // Attaching comes before any Add, because an unattached collection resolves no room and reports
  // kind 0.
  void SetUp() override { schedule.own(areas); }
  FakeSchedule schedule;
  CScheduleAreaCol areas;
};

// A negative length counts as no length, so -5 alone gets the same message as nothing at all.
TEST_F(Areas, AddRefusesMissingAndUnpairedParts) {
  struct Case {
    const char* what;
    double date;
    const char* room;
    double time;
    qint32 length;
    const char* text;
  } cases[] = {
      {"nothing", -3, "", -2, 0, "There must be at least one parameter specified!"},
      {"negative length only", -3, "", -2, -5, "There must be at least one parameter specified!"},
      {"time without length", -3, "", at(9, 0), 0, "The StartTime and Length must be specified as a pair!"},
      {"length without time", -3, "", -2, 30, "The StartTime and Length must be specified as a pair!"},
  };
  for (const Case& c : cases) {
    QString text;
    EXPECT_EQ(raisedNumber([&] { areas.Add(c.date, c.room, c.time, c.length); }, &text), mv::MvError::kBase) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  // A refused Add must leave nothing behind in the collection.
  EXPECT_EQ(areas.Count(), 0);
}

// Single parts give kinds 1 to 3 (date, room, time), pairs 4 to 6, and all three 7. A room may be
// given in another case or by position, while an unknown room with no other part gives 0.
TEST_F(Areas, KindFollowsTheNamedParts) {
  struct Case {
    const char* what;
    double date;
    const char* room;
    double time;
    qint32 length;
    qint32 kind;
  } cases[] = {
      {"date", D + at(14, 30), "", -2, 0, 1},    {"room", -3, "b", -2, 0, 2},
      {"room by position", -3, "3", -2, 0, 2},   {"unknown room", -3, "Z", -2, 0, 0},
      {"time", -3, "", at(8, 0), 60, 3},         {"date and room", D, "A", -2, 0, 4},
      {"date and time", D, "", at(8, 0), 60, 5}, {"room and time", -3, "A", at(8, 0), 60, 6},
      {"all", D, "A", at(8, 0), 60, 7},
  };
  for (const Case& c : cases) {
    auto area = areas.Add(c.date, c.room, c.time, c.length);
    EXPECT_EQ(area->ObjectType(), c.kind) << c.what;
  }
  EXPECT_DOUBLE_EQ(areas.Item(1)->StartDate(), D) << "the time of day is dropped";
  // Add was given no colour here, so the collection's default is used.
  EXPECT_EQ(areas.Item(1)->Color(), 0x00FF00u);
}

TEST_F(Areas, ExistsPerViewMode) {
  // One area of each kind, all covering 1 March 2024, room A, 09:00 for 60 minutes.
  const struct {
    double date;
    const char* room;
    double time;
    qint32 length;
  } parts[8] = {{},
                {D, "", -2, 0},
                {-3, "A", -2, 0},
                {-3, "", at(9, 0), 60},
                {D, "A", -2, 0},
                {D, "", at(9, 0), 60},
                {-3, "A", at(9, 0), 60},
                {D, "A", at(9, 0), 60}};
  // The kinds each view mode tests, as the text of kind digits.
  const char* tested[10] = {"1235", "236", "12357", "135", "236", "12357", "124", "124", "1234567", "1234567"};
  // Kinds start at 1; the empty entry at parts[0] only makes the index equal the kind.
  for (qint32 kind = 1; kind <= 7; ++kind) {
    // A fresh collection for each kind leaves a single area that can answer.
    CScheduleAreaCol one;
    schedule.own(one);
    auto area = one.Add(parts[kind].date, parts[kind].room, parts[kind].time, parts[kind].length);
    ASSERT_EQ(area->ObjectType(), kind);
    for (qint32 mode = 0; mode <= 9; ++mode) {
      schedule.viewMode = mode;
      const bool expected = QString(tested[mode]).contains(QString::number(kind));
      EXPECT_EQ(one.Exists(D, "A", at(9, 30), 15), expected) << "kind " << kind << " view mode " << mode;
    }
  }
}

// The area runs from 09:00 to 10:00 and both ends are open to neighbours: a slot from 10:00 or one
// ending at 09:00 is not covered. The time of day inside the date argument is ignored.
TEST_F(Areas, ExistsMatchesDayRoomAndStrictOverlap) {
  areas.Add(D, "", at(9, 0), 60);
  struct Case {
    double date;
    const char* room;
    double time;
    qint32 length;
    bool covered;
  } cases[] = {
      {D, "", at(9, 30), 15, true},      {D + at(18, 0), "B", at(9, 30), 15, true},  // any room, any time of that day
      {D, "", at(10, 0), 30, false},                                                 // only touches the end
      {D, "", at(8, 0), 60, false},                                                  // only touches the start
      {D + 1, "", at(9, 30), 15, false},
  };
  for (const Case& c : cases) EXPECT_EQ(areas.Exists(c.date, c.room, c.time, c.length), c.covered);
}

// A span of slots asks the areas once; the answer is that of asking for each slot alone.
TEST_F(Areas, SlotsOfASpanAnswerAsEachSlotAlone) {
  areas.Add(D, "", at(9, 0), 60);
  areas.Add(D + 1, "B", -2, 0);
  areas.Add(-3, "C", at(22, 30), 30);
  areas.Add(D + 2, "A", at(1, 0), 15);
  struct Span {
    double date;
    const char* room;
    double time;
    qint32 count;
  };
  // Several spans differ by one slot around an edge. From 07:00, four half-hour slots end at 09:00
  // and only touch the first area, while a fifth reaches into it. The last span starts at 23:00
  // and runs past midnight, so its later slot times exceed 1.
  const Span spans[] = {{D, "", at(7, 0), 4},   {D, "", at(7, 0), 5},  {D, "A", at(10, 0), 30},
                        {D + 1, "B", -2, 1},      {D + 1, "A", -2, 1},   {-3, "C", at(21, 0), 3},
                        {-3, "C", at(21, 0), 4},  {D + 2, "A", 0, 2},    {D + 2, "A", 0, 3},
                        {D + 3, "C", at(0, 0), 48}, {D + 3, "C", at(23, 0), 48}};
  for (qint32 mode = 0; mode <= 9; ++mode) {
    schedule.viewMode = mode;
    for (const Span& s : spans) {
      bool each = false;
      // Exists stands left of the || so that it is called for each slot, even after one has
      // matched.
      for (qint32 k = 0; k < s.count; ++k) each = areas.Exists(s.date, s.room, s.time + k * 30 / 1440.0, 30) || each;
      EXPECT_EQ(areas.ExistsInSlots(s.date, s.room, s.time, 30, s.count), each)
          << "view " << mode << " date " << s.date << " room " << s.room << " slots " << s.count;
    }
  }
  // Zero slots cover nothing, even at a start time inside an area.
  EXPECT_FALSE(areas.ExistsInSlots(D, "", at(9, 0), 30, 0));
}

// An area with only a time applies to every day and room, including queries that name neither; the
// end at 13:00 is still exclusive.
TEST_F(Areas, TimeAreaBlocksEveryDateAndRoom) {
  areas.Add(-3, "", at(12, 0), 60);
  for (double day : {D, D + 40, -3.0}) {
    for (const char* room : {"A", "C", ""}) EXPECT_TRUE(areas.Exists(day, room, at(12, 30), 10));
  }
  EXPECT_FALSE(areas.Exists(D, "A", at(13, 0), 10));
}

// A room name that does not resolve drops out of the kind, leaving a plain date area (kind 1) that
// blocks rooms A and C alike.
TEST_F(Areas, UnknownRoomAppliesToEveryRoom) {
  areas.Add(D, "Nowhere", -2, 0);
  EXPECT_EQ(areas.Item(1)->ObjectType(), 1);
  EXPECT_TRUE(areas.Exists(D, "A", at(9, 0), 30));
  EXPECT_TRUE(areas.Exists(D, "C", at(9, 0), 30));
}

// Without a schedule, lookups answer with null, 0 or false and show no message box.
TEST_F(Areas, WithoutAControlNothingResolves) {
  CScheduleAreaCol lonely;
  auto area = lonely.Add(-3, "A", -2, 0);
  EXPECT_EQ(area->ObjectType(), 0);
  EXPECT_EQ(lonely.GetMainSchedule(), nullptr);
  EXPECT_EQ(lonely.GetRoom("A"), 0);
  EXPECT_FALSE(lonely.Exists(D, "A", at(9, 0), 30));
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Areas, AreaWithoutTime) {
  auto area = areas.Add(D, "A");
  // The missing time has three faces: StartTime formats the raw -2 as a short date, GetStartTime
  // gives 0, and the XML holds minutes, -2 * 1440 = -2880.
  EXPECT_EQ(area->StartTime(), mv::model::formatShortDate(-2));
  EXPECT_DOUBLE_EQ(area->GetStartTime(), 0);
  EXPECT_TRUE(compact(xmlOf([&](XmlElement e) { area->SaveToFile(e); })).contains("<StartTime>-2880</StartTime>"));
  area->setStartTime(area->StartTime());
  EXPECT_DOUBLE_EQ(area->StartTimeValue(), -2) << "its own text reads back as no time";
  area->setStartTime("7:45 PM");
  EXPECT_EQ(area->StartTime(), "19:45");
  EXPECT_EQ(raisedNumber([&] { area->setStartTime("later"); }), mv::MvError::kBase);
}

// Add, each property change, Remove and Clear raise one Refresh apiece: 1 after the first Add, 3
// after colour and text, 6 after the second Add, Remove and Clear.
TEST_F(Areas, ChangesRaiseRefresh) {
  QSignalSpy refresh(&areas, &CScheduleAreaCol::Refresh);
  auto area = areas.Add(D);
  EXPECT_EQ(refresh.count(), 1);
  EXPECT_EQ(areas.NewIndex(), 1);
  area->setColor(255);
  area->setText("Closed");
  EXPECT_EQ(refresh.count(), 3);
  areas.Add(D + 1);
  areas.Remove(1);
  // The removed area stays usable through its handle but is detached, with no parent and index 0.
  EXPECT_EQ(area->Parent(), nullptr);
  EXPECT_EQ(area->Index(), 0);
  EXPECT_EQ(areas.NewIndex(), 0);
  areas.Clear();
  EXPECT_EQ(refresh.count(), 6);
  // Removing from the empty collection shows a message box instead of raising an error.
  areas.Remove(1);
  EXPECT_EQ(boxes(), 1);
}

// Missing parts must be stored as their markers, or a reloaded area would change kind. Start times
// are written in minutes, so 09:15 becomes 555.
TEST_F(Areas, WildcardsSurviveXml) {
  areas.setDefaultColor(0x0000FF);
  areas.Add(-3, "B", at(9, 15), 45)->setText("Lunch & more");
  areas.Add(D, "", -2, 0);
  areas.Add(-3, "", at(0, 0), 1440);
  const QString text = xmlOf([&](XmlElement e) { areas.SaveToFile(e, "OutsideAreas"); });
  EXPECT_TRUE(
      compact(text).contains("<OutsideAreas><Area><StartDate>-3</StartDate><Room>B</Room>"
                             "<StartTime>555</StartTime><Length>45</Length><Color>&amp;hFF</Color>"))
      << text.toStdString();
  EXPECT_TRUE(compact(text).contains("<StartTime>-2880</StartTime>"));

  CScheduleAreaCol back;
  schedule.own(back);
  XmlDoc doc;
  EXPECT_TRUE(back.LoadFromFile(rootOf(doc, text).Children()));
  ASSERT_EQ(back.Count(), 3);
  EXPECT_DOUBLE_EQ(back.Item(1)->StartDate(), -3);
  EXPECT_EQ(back.Item(1)->ObjectType(), 6);
  EXPECT_DOUBLE_EQ(back.Item(2)->StartTimeValue(), -2);
  EXPECT_EQ(back.Item(2)->ObjectType(), 1);
  // Saving the reloaded collection must give the same text, which also covers colours and the
  // escaped ampersand.
  EXPECT_EQ(xmlOf([&](XmlElement e) { back.SaveToFile(e, "OutsideAreas"); }), text);
}

// Element names match regardless of case, and other elements are skipped. An absent StartDate
// reads as 1 January 1980, not as the -3 marker, so the first area has both date and room and is
// kind 4.
TEST_F(Areas, ReaderTakesAreaAndNoDropAreaOnly) {
  XmlDoc doc;
  areas.LoadFromFile(rootOf(doc,
                            "<NoDropAreas><NODROPAREA><Room>A</Room></NODROPAREA><Other/>"
                            "<area><Length>30</Length></area></NoDropAreas>")
                         .Children());
  ASSERT_EQ(areas.Count(), 2);
  EXPECT_DOUBLE_EQ(areas.Item(1)->StartDate(), mv::OleDate::fromDate(QDate(1980, 1, 1)));
  EXPECT_EQ(areas.Item(1)->ObjectType(), 4);
  EXPECT_EQ(areas.Item(2)->Length(), 30) << "no pairing test while reading";
}

class Lines : public ModelFixture {};

TEST_F(Lines, AddThicknessAndStartTime) {
  CScheduleLineCol lines;
  QSignalSpy refresh(&lines, &CScheduleLineCol::Refresh);
  auto line = lines.Add(D + at(7, 45), 255);
  // A single Add on the line collection raises Refresh three times, unlike the one raised for an
  // area.
  EXPECT_EQ(refresh.count(), 3);
  EXPECT_EQ(line->StartTime(), "07:45");
  EXPECT_EQ(line->Color(), 255u);
  EXPECT_EQ(line->Thickness(), 4);
  // Thickness is clamped to 1 through 5, so 9 becomes 5 and -4 becomes 1.
  for (auto [set, got] : {std::pair{0, 1}, {9, 5}, {3, 3}, {-4, 1}}) {
    line->setThickness(set);
    EXPECT_EQ(line->Thickness(), got);
  }
  EXPECT_EQ(refresh.count(), 3) << "thickness raises nothing";
  line->setStartTime("7:45 PM");
  EXPECT_EQ(line->StartTime(), "19:45");
  EXPECT_EQ(refresh.count(), 4);
  EXPECT_EQ(raisedNumber([&] { line->setStartTime("x"); }), mv::MvError::kBase);
  lines.Remove(1);
  EXPECT_EQ(line->Parent(), nullptr);
  EXPECT_EQ(refresh.count(), 5);
  EXPECT_EQ(lines.Item(1), nullptr);
  // The box comes from Item(1) on the emptied collection; the bad start time raised an error
  // instead.
  EXPECT_EQ(boxes(), 1);
}

}  // namespace
