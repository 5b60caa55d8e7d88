/*
 * Exercises the ScheduleList day planner by driving real widgets with Qt test events and checking
 * rows, dates, settings, keys, editing, drawing and HTML export. The Planner fixture runs it alone
 * over its own CScheduleCol; PlannerInSchedule runs it inside a Schedule control, where settings
 * and events pass through the host. A ScriptedPrompt takes the place of message boxes, so tests
 * count and read what would have been shown, and a FakeClock moves the timers by hand. Inside a
 * test, one widget usually serves a table of cases, so every loop first puts back the state that
 * its cases depend on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "platform/ScriptedPrompt.h"
#include "platform/VirtualKeys.h"
#include "platform/testing/OutputNames.h"
#include "platform/testing/Snapshots.h"

namespace {

// Dates travel as OLE dates, a double that counts whole days: day(2024, 3, 12) gives 45363, the
// value of kDay. Adding or subtracting 1 therefore moves by one day.
double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
// A time of day is a fraction of a day, kept apart from the date: hm(8, 30) is 510 / 1440, about
// 0.354. hm(24, 0) gives 1.0, the end of the day, and does not wrap to 0.
double hm(int h, int m) { return (h * 60 + m) / 1440.0; }

// Turns a raised MvError into its number, so that a table can hold the expected error as plain
// data. 0 stands for "nothing was raised". Any other exception type passes through and fails the
// test.
template <class F>
qint32 raisedNumber(F&& call) {
  try {
    call();
  } catch (const mv::MvError& e) {
    return e.Number();
  }
  return 0;
}

QString timeOf(double t) {
  // Rows of activities carry a negative time. The limit of -0.5 lies well clear of rounding noise
  // around midnight, so a tiny negative value still reads as "00:00".
  if (t < -0.5) return QStringLiteral("act");
  const int m = int(std::lround(t * 1440.0));
  return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// A planner over its own appointment collection, sized like a small window, on 12 March 2024 within
// that year.
class Planner : public ::testing::Test {
 protected:
  // The date range is set before the displayed day, because the planner holds the day within its
  // range. The collection is handed over as a pointer to the fixture's own member, so whatever a
  // test adds to items is what the planner lists.
  Planner() {
    // The language is pinned because tests compare texts word for word, such as the one of error
    // 405. The destructor resets it, so the choice does not leak into later tests.
    SetResLanguage(QStringLiteral("en"));
    planner = std::make_unique<ScheduleList>();
    planner->resize(800, 500);
    planner->SetMinMaxDate(day(2024, 1, 1), day(2024, 12, 31));
    planner->setCollections(&items, nullptr, nullptr);
    planner->setDisplayDate(kDay);
  }
  ~Planner() override { SetResLanguage(QString()); }

  // Takes the start as hour and minute and the length in minutes. A length may run over several
  // days: 3 * 1440 from the day before at 10:00 still covers all of the displayed day.
  std::shared_ptr<CScheduleEl> add(double date, int h, int m, int length, const QString& text) {
    return items.Add(QString(), date, QString(), hm(h, m), length, text);
  }

  // Writes the rows in page order as times, with "*" after a row that holds an appointment.
  // "09:00" is thus an empty row of the time scale and "09:00*" an appointment at that time, so
  // one list comparison checks order, count and occupancy together.
  QStringList rowTimes() const {
    QStringList out;
    for (const auto& row : planner->DisplayItems())
      out << timeOf(row->StartTime()) + (row->ScheduleItem() ? QStringLiteral("*") : QString());
    return out;
  }

  // Finds the row by the identity of the appointment. Ask for it after scrolling or reloading,
  // since the row's Top() is a position on the page as it stands at that moment.
  std::shared_ptr<CListBoxEl> rowOf(const std::shared_ptr<CScheduleEl>& item) const {
    return planner->DisplayItems().GetObjectByScheduleItem(item.get());
  }

  // The middle of a row's text, right of its time.
  QPoint textPoint(const std::shared_ptr<CListBoxEl>& row) const {
    // Twenty pixels past ApptLeft() lies inside the appointment's text, where a click starts an
    // edit. A click further left, on the time, just selects the row.
    return {row->ApptLeft() + 20, row->Top() + planner->ItemHeight() / 2};
  }

  static constexpr double kDay = 45363;  // 12 March 2024
  // The order of these members matters, as they are destroyed from the last to the first. The
  // planner goes first, while the collection it points to and the prompt service still exist, and
  // the scope lets go of the prompt before the prompt itself is destroyed.
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope{&prompt};
  CScheduleCol items;
  std::unique_ptr<ScheduleList> planner;
};

// An appointment takes the place of the empty scale row at its time and does not stand beside it.
// Two at 8:00 give two "08:00*" rows and no bare "08:00", while one at 8:15 gets a row of its own
// between 08:00 and 09:00. One at 19:00, past the end of the scale, is still listed after it.
TEST_F(Planner, RowsHoldEachAppointmentOnItsOwnRowInTimeOrder) {
  struct Case {
    const char* name;
    bool timeScale;
    std::vector<std::pair<int, int>> appts;  // start h, m
    QStringList expected;
  };
  // Ten hours in steps of 60 minutes make eleven rows, as both 08:00 and 18:00 are shown. The case
  // without a scale adds 14:00 before 9:30, so that the order of the rows cannot come from the
  // order of adding.
  const std::vector<Case> cases = {
      {"scale only", true, {}, {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00",
                                "17:00", "18:00"}},
      {"two at 8:00 and one at 8:15", true, {{8, 0}, {8, 0}, {8, 15}},
       {"08:00*", "08:00*", "08:15*", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00",
        "17:00", "18:00"}},
      {"after the last row", true, {{19, 0}}, {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00",
                                               "15:00", "16:00", "17:00", "18:00", "19:00*"}},
      {"no scale", false, {{14, 0}, {9, 30}}, {"09:30*", "14:00*"}},
  };
  planner->setStartTime(hm(8, 0));
  planner->setDayLength(10);
  planner->setSetting("ScheduleIncrement", 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items.Clear();
    planner->setSetting("DisplayTimeScale", c.timeScale);
    for (auto [h, m] : c.appts) add(kDay, h, m, 30, QStringLiteral("x"));
    // Every case also holds an appointment on the next day, which must not turn up in the rows of
    // the displayed one.
    add(kDay + 1, 8, 0, 30, QStringLiteral("other day"));
    EXPECT_EQ(rowTimes(), c.expected);
  }
}

// The fair runs from 11 March 10:00 for 4320 minutes, to 14 March 10:00, so it covers the 12th as
// an activity. It stays out of the list until AllowActivities is on, and then comes before the
// timed rows. The event sits at 00:00 until AllowEvents is switched off.
TEST_F(Planner, ActivitiesAndEventsFollowTheirSwitches) {
  planner->setSetting("DisplayTimeScale", false);
  auto event = add(kDay, 0, 0, 0, QStringLiteral("Holiday"));
  event->setIsEvent(true);
  auto fair = add(kDay - 1, 10, 0, 3 * 1440, QStringLiteral("Trade fair"));
  add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  // The event flag was set after the item had been added, so the rows are rebuilt before they are
  // compared.
  planner->ReloadDisplayItems();
  ASSERT_TRUE(fair->IsActivity());
  EXPECT_EQ(rowTimes(), QStringList({"00:00*", "09:00*"}));
  planner->setSetting("AllowActivities", true);
  planner->ReloadDisplayItems();
  EXPECT_EQ(rowTimes(), QStringList({"act*", "00:00*", "09:00*"}));
  // No reload follows here: setting AllowEvents has to rebuild the rows by itself.
  planner->setSetting("AllowEvents", false);
  EXPECT_EQ(rowTimes(), QStringList({"act*", "09:00*"}));
}

// The second argument is a number of minutes added to the start, and the sum wraps at midnight:
// 23:30 plus 60 minutes reads "12:30a". In the twelve-hour format hour 0 is written as 12 with "a"
// and hour 12 as 12 with "p", so 11:45 plus 30 minutes gives "12:15p".
TEST_F(Planner, FormatTimeReadsTwelveAndTwentyFourHourClocks) {
  struct Case {
    int format;
    double start;
    int minutes;
    const char* expected;
  };
  const Case cases[] = {
      {1, hm(0, 0), 0, "12:00a"},  {1, hm(11, 45), 30, "12:15p"}, {1, hm(9, 5), 0, "9:05a"},
      {1, hm(12, 30), 0, "12:30p"}, {1, hm(23, 30), 60, "12:30a"}, {2, hm(0, 0), 0, "00:00"},
      {2, hm(14, 0), 5, "14:05"},   {2, hm(11, 45), 30, "12:15"},
  };
  for (const Case& c : cases) {
    planner->setSetting("TimeFormat", c.format);
    EXPECT_EQ(planner->FormatTime(c.start, c.minutes), QString::fromLatin1(c.expected))
        << c.format << " " << c.start << " " << c.minutes;
  }
}

// The footer shows the day of the year and the days that remain in it. 1 March 2024 is 31 + 29 + 1
// = 61, which leaves 366 - 61 = 305 in a leap year; 1 January 2023 leaves 364.
TEST_F(Planner, FooterCountsDaysGoneAndLeft) {
  // The range is widened to take in 2023, otherwise the first day of that year would be held back
  // to 1 January 2024.
  planner->SetMinMaxDate(day(2023, 1, 1), day(2024, 12, 31));
  struct Case {
    double date;
    const char* expected;
  };
  const Case cases[] = {{day(2024, 12, 31), "366/0"}, {day(2023, 1, 1), "1/364"}, {day(2024, 3, 1), "61/305"}};
  for (const Case& c : cases) {
    planner->setDisplayDate(c.date);
    EXPECT_EQ(planner->FooterText(), QString::fromLatin1(c.expected));
  }
  planner->setSetting("DisplayDayOfYear", false);
  EXPECT_EQ(planner->FooterText(), QString());
}

TEST_F(Planner, ZoomSetsTheHeaderFontSizes) {
  struct Case {
    int zoom;
    int stored;
    int sizes[4];
  };
  const Case cases[] = {
      {75, 75, {18, 12, 8, 8}}, {25, 25, {6, 4, 2, 2}}, {130, 125, {30, 20, 12, 12}},
      {10, 100, {24, 16, 10, 10}}, {200, 200, {48, 32, 20, 20}}, {201, 100, {24, 16, 10, 10}},
  };
  for (const Case& c : cases) {
    planner->setSetting("Zoom", c.zoom);
    EXPECT_EQ(planner->Setting("Zoom").toInt(), c.stored) << c.zoom;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(planner->HeaderFont(i).pointSize(), c.sizes[i]) << c.zoom << " font " << i;
  }
}

// A narrower planner gets smaller header fonts: both the date and the day name lose 2 points at a
// width of 500 and 4 points at 449, measured from the sizes at 600.
TEST_F(Planner, HeaderFontsFollowTheWidth) {
  struct Case {
    int width;
    int date;
    int day;
  };
  const Case cases[] = {{600, 24, 16}, {500, 22, 14}, {449, 20, 12}};
  // A hidden widget gets its resize event only once it is shown, so the planner is made visible
  // before the widths are tried.
  planner->show();
  for (const Case& c : cases) {
    planner->resize(c.width, 400);
    EXPECT_EQ(planner->HeaderFont(0).pointSize(), c.date) << c.width;
    EXPECT_EQ(planner->HeaderFont(1).pointSize(), c.day) << c.width;
    EXPECT_TRUE(planner->HeaderFont(0).bold());
  }
}

// Each refused call must raise its own number and also leave the old value readable, so a host
// that catches the error finds the planner as it was. The hexadecimal numbers are cast to qint32,
// since their top bit is set and Number() is compared as a signed value.
TEST_F(Planner, CheckedSettersRefuseAndKeepTheStoredValue) {
  struct Case {
    const char* name;
    std::function<void(ScheduleList&)> call;
    qint32 number;
    std::function<bool(ScheduleList&)> unchanged;
  };
  // 182624 is 2 January 2400 as an OLE date. DayLength is tried both through its own setter and by
  // name through setSetting, so that the check holds on either path.
  const Case cases[] = {
      {"MinDate after MaxDate", [](ScheduleList& p) { p.setMinDate(day(2025, 1, 1)); }, qint32(0x80040191),
       [](ScheduleList& p) { return p.MinDate() == day(2024, 1, 1); }},
      {"MaxDate before MinDate", [](ScheduleList& p) { p.setMaxDate(day(2023, 12, 31)); }, qint32(0x80040193),
       [](ScheduleList& p) { return p.MaxDate() == day(2024, 12, 31); }},
      {"MaxDate past 2400", [](ScheduleList& p) { p.setMaxDate(182624); }, qint32(0x800401A4),
       [](ScheduleList& p) { return p.MaxDate() == day(2024, 12, 31); }},
      {"range reversed", [](ScheduleList& p) { p.SetMinMaxDate(day(2024, 5, 1), day(2024, 4, 1)); },
       qint32(0x80040190), [](ScheduleList& p) { return p.MinDate() == day(2024, 1, 1); }},
      {"StartTime 08:30", [](ScheduleList& p) { p.setStartTime(hm(8, 30)); }, qint32(0x80040192),
       [](ScheduleList& p) { return p.Setting("StartTime").toDouble() == 0; }},
      {"DayLength 0", [](ScheduleList& p) { p.setDayLength(0); }, 9,
       [](ScheduleList& p) { return p.Setting("DayLength").toInt() == 24; }},
      {"DayLength 25", [](ScheduleList& p) { p.setSetting("DayLength", 25); }, 9,
       [](ScheduleList& p) { return p.Setting("DayLength").toInt() == 24; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raisedNumber([&] { c.call(*planner); }), c.number);
    EXPECT_TRUE(c.unchanged(*planner));
  }
  // Moving the start can shorten the day without an error, but lengthening the day cannot move the
  // start. From 15:00 a length of 10 would end at 25:00, so that call is refused and the 9 hours
  // stay.
  planner->setDayLength(10);
  EXPECT_EQ(raisedNumber([&] { planner->setStartTime(hm(15, 0)); }), 0);  // 9 hours left: DayLength 9
  EXPECT_EQ(planner->Setting("DayLength").toInt(), 9);
  EXPECT_EQ(raisedNumber([&] { planner->setDayLength(10); }), qint32(0x80040195));
  EXPECT_EQ(planner->Setting("DayLength").toInt(), 9);
  // 405 is the low part of the error number just raised: 0x0195 is 405.
  EXPECT_EQ(ResText(405), QStringLiteral("DayLength value can not cause overlap into the next day."));
}

// These settings replace a value outside their range without raising anything, unlike the checked
// setters above. An increment of 45 becomes 30 while 12 is accepted, and a first weekday of 9
// becomes 1.
TEST_F(Planner, SettersNormaliseTheirValues) {
  struct Case {
    const char* name;
    QVariant value;
    QVariant expected;
  };
  const Case cases[] = {
      {"ScheduleIncrement", 45, 30}, {"ScheduleIncrement", 12, 12}, {"FirstDayOfWeek", 9, 1},
      {"FirstDayOfWeek", 7, 7},      {"TextDisplay", 2, 0},         {"TextDisplay", 1, 1},
  };
  for (const Case& c : cases) {
    planner->setSetting(c.name, c.value);
    EXPECT_EQ(planner->Setting(c.name), c.expected) << c.name << " " << c.value.toString().toStdString();
  }
  // The day length is still 24 here, and only 4 hours remain after 20:00, so it is cut to 4.
  planner->setStartTime(hm(20, 0));
  EXPECT_EQ(planner->Setting("DayLength").toInt(), 4);
}

// A day past the range is moved to the range's end, and the signal carries the day that is really
// shown, not the one asked for. When it is the minimum that pushes the day forward, the day
// changes but the signal count stays at 1.
TEST_F(Planner, DateStaysInItsRangeAndAMovedMinimumRaisesNoDateChanged) {
  QSignalSpy changed(planner->events(), &DayPlannerEvents::DateChanged);
  planner->setDisplayDate(day(2030, 1, 1));
  EXPECT_EQ(planner->DisplayDate(), day(2024, 12, 31));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toDouble(), day(2024, 12, 31));
  // The first call makes the minimum equal to the shown day, which moves nothing. The maximum has
  // to grow before the last call, because a minimum of 1 February 2025 is refused while the
  // maximum is still 31 December 2024.
  planner->setMinDate(day(2024, 12, 31));
  planner->setMaxDate(day(2025, 6, 30));
  planner->setMinDate(day(2025, 2, 1));
  EXPECT_EQ(planner->DisplayDate(), day(2025, 2, 1));
  EXPECT_EQ(changed.count(), 1);
}

// Writes the settings to a bag, takes the bag through its text form and reads it into a fresh
// planner. Going through text also shows that numbers, colours, dates and emptied strings survive
// being written down.
TEST_F(Planner, PropertyBagRoundTrip) {
  planner->setSetting("Zoom", 75);
  planner->setStartTime(hm(7, 0));
  planner->setDayLength(12);
  planner->setSetting("ScheduleIncrement", 15);
  planner->setSetting("BackColor", quint32(0xF0F0FF));
  planner->setSetting("HeaderTitleLeftText", QStringLiteral("Visits"));
  planner->setSetting("HeaderSubTitleText", QString());
  planner->setSetting("AllowWeekMargin", true);
  planner->setSetting("FirstDayOfWeek", 2);
  planner->setSetting("AllowTaskDrops", true);  // not stored
  mv::PropertyBag bag;
  planner->WriteProperties(bag);
  EXPECT_TRUE(bag.contains(QStringLiteral("HeaderTitleLeftText")));
  EXPECT_TRUE(bag.contains(QStringLiteral("HeaderSubTitleText")));  // emptied, so stored
  EXPECT_TRUE(bag.contains(QStringLiteral("DisplayDate")));
  EXPECT_FALSE(bag.contains(QStringLiteral("AllowTaskDrops")));
  const mv::PropertyBag reread = mv::PropertyBag::fromText(bag.toText());

  ScheduleList loaded;
  // At a width of 800 the header date would have 24 points. The 18 checked at the end can
  // therefore only come from the stored zoom: 24 * 0.75 = 18.
  loaded.resize(800, 500);
  loaded.ReadProperties(reread);
  for (const char* name : {"Zoom", "StartTime", "DayLength", "ScheduleIncrement", "BackColor", "HeaderTitleLeftText",
                           "HeaderSubTitleText", "AllowWeekMargin", "FirstDayOfWeek"})
    EXPECT_EQ(loaded.Setting(name).toString(), planner->Setting(name).toString()) << name;
  // The switch was turned on in the first planner but is not part of the bag, so the fresh planner
  // keeps its own default.
  EXPECT_EQ(loaded.Setting("AllowTaskDrops").toBool(), false);
  EXPECT_EQ(loaded.MinDate(), day(2024, 1, 1));
  EXPECT_EQ(loaded.MaxDate(), day(2024, 12, 31));
  EXPECT_EQ(loaded.DisplayDate(), kDay);
  EXPECT_EQ(loaded.HeaderFont(0).pointSize(), 18);  // the stored zoom wins over the width
}

// A copy or drop allowed while moving was switched off stayed off for good once saved, because the
// bag got the values combined with AllowMove.
TEST_F(Planner, BagKeepsCopyAndInterWindowDropAsSetWhileMoveIsOff) {
  planner->setSetting("AllowMove", false);
  // Neither switch was touched: both are on by default, yet Setting() reads them as off, because
  // it gives the value combined with AllowMove.
  EXPECT_FALSE(planner->Setting("AllowCopy").toBool());
  EXPECT_FALSE(planner->Setting("AllowInterWindowDrop").toBool());
  mv::PropertyBag bag;
  planner->WriteProperties(bag);
  ScheduleList loaded;
  loaded.ReadProperties(bag);
  // The loaded planner has AllowMove off as well, so this reads False at first. Turning AllowMove
  // on then brings out the stored values, which shows that the bag held the switches themselves
  // and not the combined result.
  EXPECT_FALSE(loaded.Setting("AllowCopy").toBool());
  loaded.setSetting("AllowMove", true);
  EXPECT_TRUE(loaded.Setting("AllowCopy").toBool());
  EXPECT_TRUE(loaded.Setting("AllowInterWindowDrop").toBool());
}

// Left and Right turn the day and keep the selected row, and stop at the ends of the date range.
// Up and Down move the selection and stop at the first and last row. With nothing selected, Up
// starts at the last row and Down at the first. Home without Ctrl changes nothing.
TEST_F(Planner, KeysMoveTheDayAndTheSelection) {
  planner->setStartTime(hm(8, 0));
  planner->setDayLength(2);
  planner->setSetting("ScheduleIncrement", 60);  // rows 08:00, 09:00, 10:00
  planner->show();
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    double startDay;
    int startRow;  // 0: none selected
    double day;
    int row;
  };
  const double first = day(2024, 1, 1);
  const double last = day(2024, 12, 31);
  const Case cases[] = {
      {"Left", Qt::Key_Left, Qt::NoModifier, kDay, 1, kDay - 1, 1},
      {"Right", Qt::Key_Right, Qt::NoModifier, kDay, 1, kDay + 1, 1},
      {"Left on the first day", Qt::Key_Left, Qt::NoModifier, first, 1, first, 1},
      {"Right on the last day", Qt::Key_Right, Qt::NoModifier, last, 1, last, 1},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, kDay, 1, first, 1},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kDay, 1, last, 1},
      {"Home alone", Qt::Key_Home, Qt::NoModifier, kDay, 1, kDay, 1},
      {"Down", Qt::Key_Down, Qt::NoModifier, kDay, 1, kDay, 2},
      {"Up", Qt::Key_Up, Qt::NoModifier, kDay, 2, kDay, 1},
      {"Up on the first row", Qt::Key_Up, Qt::NoModifier, kDay, 1, kDay, 1},
      {"Down on the last row", Qt::Key_Down, Qt::NoModifier, kDay, 3, kDay, 3},
      {"Up with none selected", Qt::Key_Up, Qt::NoModifier, kDay, 0, kDay, 3},
      {"Down with none selected", Qt::Key_Down, Qt::NoModifier, kDay, 0, kDay, 1},
  };
  QList<int> keyDown;  // codes the host saw, modifier keys left out
  QObject::connect(planner->events(), &HostedViewEvents::KeyDown, [&](qint16& code, qint16&) {
    // QTest sends a separate key press for the modifier before the key itself, so Ctrl+Home would
    // otherwise be recorded as two codes. 16 and 17 are the virtual key codes of Shift and Ctrl.
    if (code != 16 && code != 17) keyDown << code;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    planner->setDisplayDate(c.startDay);
    // Rows are counted from 1, which leaves 0 free for "none selected". The row is looked up after
    // the day is set, because the rows belong to the displayed day.
    planner->setSelectedDisplayItem(c.startRow ? planner->DisplayItems().Item(c.startRow) : nullptr);
    keyDown.clear();
    QTest::keyClick(planner->surface(), Qt::Key(c.key), c.modifiers);
    EXPECT_EQ(keyDown.count(), 1);
    EXPECT_EQ(keyDown.value(0), mv::virtualKeyCode(c.key, c.modifiers));
    EXPECT_EQ(planner->DisplayDate(), c.day);
    ASSERT_TRUE(planner->SelectedDisplayItem());
    EXPECT_EQ(planner->SelectedDisplayItem()->Index(), c.row);
  }
}

// Delete does nothing on an empty row or while AllowDelete is off; otherwise it raises
// PromptDelete with the appointment itself. The keys act on the selection, so each step sets that
// first.
TEST_F(Planner, DeleteAndEnterGoToTheHost) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  planner->show();
  QSignalSpy deletes(planner->events(), &HostedViewEvents::PromptDelete);
  QList<qint32> edits;
  // The request to edit is raised by the collection, not by the planner's event object, and names
  // the appointment by its index.
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { edits << index; });
  planner->setSelectedDisplayItem(planner->DisplayItems().Item(1));  // an empty row
  QTest::keyClick(planner->surface(), Qt::Key_Delete);
  EXPECT_EQ(deletes.count(), 0);
  planner->setSelectedItem(visit);
  QTest::keyClick(planner->surface(), Qt::Key_Return);
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits.value(0), visit->Index());
  planner->setSetting("AllowDelete", false);
  QTest::keyClick(planner->surface(), Qt::Key_Delete);
  EXPECT_EQ(deletes.count(), 0);
  planner->setSetting("AllowDelete", true);
  QTest::keyClick(planner->surface(), Qt::Key_Delete);
  ASSERT_EQ(deletes.count(), 1);
  EXPECT_EQ(deletes.at(0).at(0).value<std::shared_ptr<CScheduleEl>>(), visit);
}

// Runs the planner on a clock that stands still until a test advances it, so delays can be checked
// to the millisecond without waiting. The base class is built first: the planner exists before the
// fake clock is installed and is destroyed after the clock has been taken down.
class PlannerOnClock : public Planner {
 protected:
  mv::FakeClock clock;
  mv::ScopedClock scopedClock{&clock};
};

// A click on the text waits 300 ms before the box opens, which leaves time for a second click to
// make it a double-click. The test stops at 299 ms, still closed, and adds the last millisecond to
// see it open.
TEST_F(PlannerOnClock, TextEditOpensOnlyAfterTheDelay) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  planner->show();
  planner->setSelectedItem(visit);
  const QPoint at = textPoint(rowOf(visit));
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(299);
  EXPECT_FALSE(planner->textBox()->isVisible());
  clock.advanceMs(1);
  ASSERT_TRUE(planner->textBox()->isVisible());
  EXPECT_EQ(planner->textBox()->text(), QStringLiteral("Visit"));
  // Esc discards the change.
  QStringList after;  // texts the host was handed
  QObject::connect(planner->events(), &HostedViewEvents::AfterEditText,
                   [&](qint32, QString& text, bool&) { after << text; });
  planner->textBox()->setText(QStringLiteral("Changed"));
  QTest::keyClick(planner->textBox(), Qt::Key_Escape);
  // Escape closes the box without handing the host anything: the list stays empty and the
  // appointment keeps its text. Enter, further down, calls the host exactly once with the new text
  // before the appointment holds it.
  EXPECT_FALSE(planner->textBox()->isVisible());
  EXPECT_EQ(after.count(), 0);
  EXPECT_EQ(visit->DisplayText(), QStringLiteral("Visit"));
  // Enter commits.
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(300);
  planner->textBox()->setText(QStringLiteral("Changed"));
  QTest::keyClick(planner->textBox(), Qt::Key_Return);
  EXPECT_EQ(after, QStringList{QStringLiteral("Changed")});
  EXPECT_EQ(visit->DisplayText(), QStringLiteral("Changed"));
}

// AfterEditText and AfterEditNotes give the host a cancel flag by reference. When it is set, the
// box closes but the appointment keeps its old value. Tab in the text box ends that edit and goes
// on to the notes even though the text was refused.
TEST_F(PlannerOnClock, CancelledEditsLeaveTheItemAndTabRunsFromTextToNotes) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  visit->setNotes(QStringLiteral("old notes"));
  planner->show();
  planner->setSelectedItem(visit);
  // The handlers read these flags through references, so the test can change the host's answer
  // halfway without connecting again.
  bool cancelText = true;
  bool cancelNotes = true;
  QObject::connect(planner->events(), &HostedViewEvents::AfterEditText,
                   [&](qint32, QString&, bool& cancel) { cancel = cancelText; });
  QObject::connect(planner->events(), &DayPlannerEvents::AfterEditNotes,
                   [&](qint32, QString&, bool& cancel) { cancel = cancelNotes; });
  QTest::keyClick(planner->surface(), Qt::Key_F2);
  // F2 goes through the same delay of 300 ms as a click on the text.
  clock.advanceMs(300);
  ASSERT_TRUE(planner->textBox()->isVisible());
  planner->textBox()->setText(QStringLiteral("Refused"));
  QTest::keyClick(planner->textBox(), Qt::Key_Tab);
  EXPECT_FALSE(planner->textBox()->isVisible());
  EXPECT_EQ(visit->DisplayText(), QStringLiteral("Visit"));
  ASSERT_TRUE(planner->notesBox()->isVisible());
  EXPECT_EQ(planner->notesBox()->geometry(), planner->NotesRect());
  EXPECT_EQ(planner->notesBox()->toPlainText(), QStringLiteral("old notes"));
  planner->notesBox()->setPlainText(QStringLiteral("refused notes"));
  QTest::keyClick(planner->notesBox(), Qt::Key_Return);
  EXPECT_FALSE(planner->notesBox()->isVisible());
  EXPECT_EQ(visit->Notes(), QStringLiteral("old notes"));
  cancelNotes = false;
  // The notes need no delay: a click inside their rectangle opens the box at once, without the
  // clock being advanced.
  const QPoint inNotes = planner->NotesRect().center();
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, inNotes);
  ASSERT_TRUE(planner->notesBox()->isVisible());
  planner->notesBox()->setPlainText(QStringLiteral("new notes"));
  QTest::keyClick(planner->notesBox(), Qt::Key_Return);
  EXPECT_EQ(visit->Notes(), QStringLiteral("new notes"));
}

// Leaving the notes box untouched wrote back what the box showed: CR LF as LF, a no-break space as
// a space. Notes the user left alone are stored as they were.
TEST_F(PlannerOnClock, UntouchedNotesAreStoredAsTheyWere) {
  // QPlainTextEdit::toPlainText() gives back neither of the special parts of this text: the CR LF
  // comes out as a single LF and U+00A0 as an ordinary space. Comparing the box with the stored
  // notes would thus see a change where the user made none.
  const QString notes = QStringLiteral(u"Call ahead:\r\n0161\u00A0555 0132");
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  visit->setNotes(notes);
  planner->show();
  planner->setSelectedItem(visit);
  QStringList after;
  QObject::connect(planner->events(), &DayPlannerEvents::AfterEditNotes,
                   [&](qint32, QString& text, bool&) { after << text; });
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, planner->NotesRect().center());
  ASSERT_TRUE(planner->notesBox()->isVisible());
  // Enter ends the edit like any commit, so the host is still called once, and the text it gets is
  // the original, not the box's version.
  QTest::keyClick(planner->notesBox(), Qt::Key_Return);
  EXPECT_FALSE(planner->notesBox()->isVisible());
  EXPECT_TRUE(visit->Notes() == notes);
  EXPECT_TRUE(after == QStringList{notes});
}

// The notes box opened over an appointment the host removed in BeforeEditNotes, and what was typed
// there went nowhere. It opens no more.
TEST_F(PlannerOnClock, TheNotesBoxDoesNotOpenForAnItemTheHostRemovesInBeforeEditNotes) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  visit->setNotes(QStringLiteral("notes"));
  planner->show();
  planner->setSelectedItem(visit);
  // The handler runs in the middle of opening the box. The test's own pointer keeps the removed
  // appointment alive, so the planner cannot rely on the object being gone; what counts is that it
  // no longer belongs to the collection.
  QObject::connect(planner->events(), &DayPlannerEvents::BeforeEditNotes,
                   [&](qint32 index, bool&) { items.Remove(index); });
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, planner->NotesRect().center());
  EXPECT_FALSE(planner->notesBox()->isVisible());
}

// GetTimeFromCor gives the time of the row under a height. Two negative results stand apart from
// times: -1 on the row of an activity, which has no time of day, and -2 above or below the list.
TEST_F(Planner, TimeUnderAPointAndTooltips) {
  planner->setSetting("AllowActivities", true);
  add(kDay - 1, 10, 0, 3 * 1440, QStringLiteral("Trade fair"));
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Display text"));
  visit->setSubject(QStringLiteral("Subject"));
  planner->show();
  planner->ReloadDisplayItems();
  const auto first = planner->DisplayItems().Item(1);
  const auto second = planner->DisplayItems().Item(2);
  EXPECT_EQ(planner->GetTimeFromCor(first->Top() + 1), -1);
  EXPECT_EQ(timeOf(planner->GetTimeFromCor(second->Top() + 1)), QStringLiteral("00:00"));
  EXPECT_EQ(planner->GetTimeFromCor(planner->ClientTop() - 1), -2);
  EXPECT_EQ(planner->GetTimeFromCor(planner->ClientTop() + planner->ClientHeight() + 1), -2);
  // Brings the 9:00 row onto the page before it is looked up, so that its Top() is a place where
  // the mouse can be moved.
  planner->setTopTime(hm(9, 0));
  const auto row = rowOf(visit);
  struct Case {
    int display;
    QString tip;
    const char* expected;
  };
  // Setting 0 shows the display text, 1 the subject and 2 nothing. In the last case the
  // appointment has a tip of its own, which wins over the subject although the setting asks for
  // the subject.
  const Case cases[] = {{0, QString(), "Display text"}, {1, QString(), "Subject"}, {2, QString(), ""},
                        {1, QStringLiteral("Own tip"), "Own tip"}};
  int x = 60;
  for (const Case& c : cases) {
    planner->setSetting("ToolTipTextDisplay", c.display);
    visit->setToolTipText(c.tip);
    QTest::mouseMove(planner->surface(), QPoint(++x, row->Top() + 2));  // a move needs a new point
    EXPECT_EQ(planner->surface()->toolTip(), QString::fromLatin1(c.expected)) << c.display;
  }
}

// The first click starts the delay of the text edit, and the double-click has to stop it again.
// Advancing by 1000 ms goes far past the 300 ms delay, so a timer left running would open the box
// here. The host is asked to edit exactly once.
TEST_F(PlannerOnClock, DoubleClickCancelsThePendingEditAndOpensTheHostsEditor) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  planner->show();
  planner->setSelectedItem(visit);
  QList<qint32> edits;
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { edits << index; });
  const QPoint at = textPoint(rowOf(visit));
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(planner->surface(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(planner->surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(1000);
  EXPECT_FALSE(planner->textBox()->isVisible());
  EXPECT_EQ(edits.count(), 1);
}

TEST_F(PlannerOnClock, ClickLeftOfTheTextSelectsWithoutEditing) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  planner->show();
  planner->ReloadDisplayItems();
  const auto row = rowOf(visit);
  // x = 20 lies in the time column, left of the text. The long wait afterwards shows that no
  // delayed edit was started at all, not merely that none had opened yet.
  QTest::mouseClick(planner->surface(), Qt::LeftButton, {}, QPoint(20, row->Top() + 2));
  clock.advanceMs(1000);
  EXPECT_EQ(planner->SelectedItem(), visit);
  EXPECT_FALSE(planner->textBox()->isVisible());
}

// Pressing the corner turns one page at once, then another every 250 ms: from 12 March the right
// corner gives the 13th, 14th, 15th and 16th. At the first day the repeat goes on without effect.
// Releasing the button stops it, which the further second at the end confirms.
TEST_F(PlannerOnClock, HoldingAPageCornerTurnsAPageEveryQuarterSecond) {
  planner->show();
  struct Case {
    const char* name;
    bool right;
    double start;
    std::vector<double> days;  // at press, after 250, 500 and 750 ms
  };
  const Case cases[] = {
      {"right", true, kDay, {kDay + 1, kDay + 2, kDay + 3, kDay + 4}},
      {"left", false, kDay, {kDay - 1, kDay - 2, kDay - 3, kDay - 4}},
      {"left stops at the first day", false, day(2024, 1, 2),
       {day(2024, 1, 1), day(2024, 1, 1), day(2024, 1, 1), day(2024, 1, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    planner->setDisplayDate(c.start);
    const QRect corner = c.right ? planner->RightCorner() : planner->LeftCorner();
    ASSERT_FALSE(corner.isNull());
    // The point is taken once, before the press. The pointer does not move while the button is
    // held, so the repeated turns have to come from the timer alone.
    const QPoint at = corner.center();
    QTest::mousePress(planner->surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(planner->DisplayDate(), c.days[0]);
    for (size_t i = 1; i < c.days.size(); ++i) {
      clock.advanceMs(250);
      EXPECT_EQ(planner->DisplayDate(), c.days[i]) << i;
    }
    QTest::mouseRelease(planner->surface(), Qt::LeftButton, {}, at);
    const double released = planner->DisplayDate();
    clock.advanceMs(1000);
    EXPECT_EQ(planner->DisplayDate(), released);
  }
}

// When the host cancels BeforeVerticalScroll, the bar goes back to its old value, and
// AfterVerticalScroll is raised neither for the move nor for putting it back.
TEST_F(Planner, CancelledScrollIsPutBack) {
  // At a height of 200 the rows do not fit, which gives the bar a range to scroll in.
  planner->resize(600, 200);
  planner->show();
  QScrollBar* bar = planner->scrollBar();
  ASSERT_GT(bar->maximum(), 2);
  QSignalSpy after(planner->events(), &HostedViewEvents::AfterVerticalScroll);
  auto connection = QObject::connect(planner->events(), &HostedViewEvents::BeforeVerticalScroll,
                                     [](bool& cancel) { cancel = true; });
  bar->setValue(2);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(after.count(), 0);
  QObject::disconnect(connection);
  bar->setValue(2);
  // The bar counts from 0 and the rows from 1, so a bar value of 2 puts row 3 at the top.
  EXPECT_EQ(planner->TopRow(), 3);
  EXPECT_EQ(after.count(), 1);
}

// The item lands on the day and time of the row that was hit, gets 30 minutes and becomes the
// selection. The dialog is switched off, because a modal dialog would hold the test until someone
// closed it.
TEST_F(Planner, DoubleClickOnAnEmptyRowAddsAnAppointmentThere) {
  planner->setSetting("AllowAddDialog", false);
  planner->show();
  // The day starts at midnight here and does not fit on the page, so the list is scrolled until
  // the 9:00 row is drawn and can be clicked.
  planner->setTopTime(hm(9, 0));
  const auto row = planner->DisplayItems().GetObject(hm(9, 0), true);
  ASSERT_TRUE(row);
  QTest::mouseDClick(planner->surface(), Qt::LeftButton, {}, QPoint(40, row->Top() + 2));
  ASSERT_EQ(items.Count(), 1);
  const auto added = items.Item(ItemKey(1));
  EXPECT_EQ(added->StartDate(), kDay);
  EXPECT_EQ(timeOf(added->StartTimeValue()), QStringLiteral("09:00"));
  EXPECT_EQ(added->Length(), 30);
  EXPECT_EQ(planner->SelectedItem(), added);
}

// Fewer rows (a longer increment, a shorter day) while the page is scrolled near the end of the old
// ones move the bar's end above its value. The rows stayed laid out at the old value: the page
// showed rows the bar had left, and a double-click or a drop found its row where none was drawn.
TEST_F(Planner, FewerRowsWhileScrolledToTheEndAreLaidOutWhereTheBarStands) {
  struct Case {
    const char* what;
    const char* setting;
    int from, to;
    bool scrolls;  // the rows still need the bar afterwards
  };
  // A day has hours * 60 / increment rows plus a closing one. Going from 30 to 60 minutes leaves
  // 25 of 49 rows, which fit; 15 to 30 minutes leaves 49 of 97, which still scroll; 24 to 10 hours
  // leaves 21 of 49 rows at 30 minutes.
  const Case cases[] = {
      {"30- to 60-minute rows, which all fit", "ScheduleIncrement", 30, 60, false},
      {"15- to 30-minute rows", "ScheduleIncrement", 15, 30, true},
      {"a day of 24 hours to one of 10", "DayLength", 24, 10, false},
  };
  planner->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One planner serves all cases, so both settings go back to the same values before the case
    // sets its own starting point.
    planner->setSetting("ScheduleIncrement", 30);
    planner->setSetting("DayLength", 24);
    planner->setSetting(c.setting, c.from);
    planner->ScrollDownBy(true);
    ASSERT_GT(planner->scrollBar()->value(), 0);
    planner->setSetting(c.setting, c.to);
    QScrollBar* bar = planner->scrollBar();
    // When the rows still need the bar, it must stand at its new end; when they all fit, it must
    // be back at 0.
    EXPECT_EQ(bar->value(), c.scrolls ? bar->maximum() : 0);
    const auto top = planner->DisplayItems().Item(planner->TopRow());
    // The first visible row must touch the top of the list, and a hit test just below that edge
    // must find the same row. The two checks tie the drawn layout to the one that the mouse is
    // matched against.
    EXPECT_EQ(top->Top(), planner->ClientTop());
    EXPECT_EQ(planner->GetDisplayItemFromCor(40, planner->ClientTop() + 1).get(), top.get());
    const auto last = planner->DisplayItems().Item(planner->DisplayItems().Count());
    EXPECT_LE(last->Top() + planner->ItemHeight(), planner->ClientTop() + planner->ClientHeight())
        << "the last row is drawn";
    EXPECT_EQ(planner->GetDisplayItemFromCor(40, last->Top() + 1).get(), last.get());
  }
}

// Blacking out covers the text with the colour and also takes away the notes area: NotesRect() is
// null, so even a direct call of EditNotes() opens nothing.
TEST_F(Planner, BlackedOutItemHidesItsTextAndNotes) {
  auto visit = add(kDay, 9, 0, 60, QStringLiteral("Secret"));
  visit->setNotes(QStringLiteral("notes"));
  visit->setBlackOut(true);
  // Colours are numbers with red in the lowest byte, 0xBBGGRR, so 0x0000FF is pure red and not
  // blue.
  planner->setSetting("BlackOutColor", quint32(0x0000FF));  // red
  planner->show();
  planner->setSelectedItem(visit);
  const auto row = rowOf(visit);
  // At density 1 one pixel of the picture is one unit of the widget, so the row's own coordinates
  // can be used to pick the pixel.
  const QImage picture = planner->picture(1);
  EXPECT_EQ(picture.pixelColor(row->ApptLeft() + 30, row->Top() + 3), QColor(Qt::red));
  EXPECT_TRUE(planner->NotesRect().isNull());
  planner->EditNotes();
  EXPECT_FALSE(planner->notesBox()->isVisible());
}

TEST_F(Planner, PictureIsSharpAtTwiceThePixelDensity) {
  planner->resize(400, 300);
  // The argument is the pixel density: 400 by 300 at 2 gives 800 by 600 device pixels.
  const QImage picture = planner->picture(2);
  EXPECT_EQ(picture.size(), QSize(800, 600));
  // The one-pixel frame is drawn crisp: at twice the density it covers two device pixels, no more.
  EXPECT_EQ(picture.pixelColor(0, 300), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(3, 300), QColor(Qt::white));
}

// An appointment carries the rectangle at which it was last drawn. One that is not on the page has
// its corner at -9999999 in both directions, so a stale rectangle cannot be taken for a visible
// one. The test scrolls away, comes back and changes the day to see the rectangles follow.
TEST_F(Planner, DrawnRectanglesFollowThePage) {
  auto shown = add(kDay, 9, 0, 60, QStringLiteral("Visit"));
  auto elsewhere = add(kDay + 1, 9, 0, 60, QStringLiteral("Tomorrow"));
  auto box = [](const std::shared_ptr<CScheduleEl>& item) {
    EXPECT_EQ(item->Coordinates().Count(), 1);
    const auto r = item->Coordinates().FirstObject();
    // Built from two corners, because the stored values are edges and not a width and a height.
    // Comparing corner with corner avoids the off-by-one of QRect, whose right() is left() +
    // width() - 1.
    return QRect(QPoint(r->Left(), r->Top()), QPoint(r->Right(), r->Bottom()));
  };
  planner->setTopTime(hm(8, 0));
  const auto row = rowOf(shown);
  EXPECT_EQ(box(shown), QRect(QPoint(14, row->Top()), QPoint(planner->PageWidth() - 6, row->Top() + planner->ItemHeight())));
  EXPECT_EQ(box(elsewhere).topLeft(), QPoint(-9999999, -9999999));
  // Scrolled out of view, and gone to another day: no rectangle stays behind.
  planner->setTopTime(hm(18, 0));
  EXPECT_EQ(box(shown).topLeft(), QPoint(-9999999, -9999999));
  planner->setTopTime(hm(8, 0));
  planner->setDisplayDate(kDay + 1);
  planner->setTopTime(hm(8, 0));
  EXPECT_EQ(box(shown).topLeft(), QPoint(-9999999, -9999999));
  EXPECT_EQ(box(elsewhere).left(), 14);
}

// The week beside the footer is the shown day's, weeks starting on the planner's first day: the
// system's (Monday under the locale the tests run in) at 0. It used to be a Sunday week at 0.
TEST_F(Planner, WeekTextNumbersTheShownDayWithTheFirstDayOfTheWeek) {
  // The cases with first day 0 follow the system, so their expected numbers hold only under a
  // Monday locale. A run under another locale stops here with a clear reason.
  ASSERT_EQ(QLocale::system().firstDayOfWeek(), Qt::Monday);
  // The cases reach from January 2021 to December 2026; within the fixture's 2024 range they would
  // all be moved to its ends.
  planner->SetMinMaxDate(day(2020, 1, 1), day(2027, 12, 31));
  planner->setSetting("AllowWeekMargin", true);
  // The expected numbers fit a week 1 that has at least four days in the new year. 29 December
  // 2025 is a Monday: the Monday week up to 4 January has four days in 2026 and is week 1, but the
  // Sunday week from 28 December to 3 January has just three and stays week 53. First day 1 is
  // Sunday and 2 is Monday.
  struct Case {
    QDate date;
    int firstDay;
    const char* text;
  } const cases[] = {
      {QDate(2025, 12, 29), 0, "w: 1"},  {QDate(2025, 12, 29), 2, "w: 1"},  {QDate(2025, 12, 29), 1, "w: 53"},
      {QDate(2025, 12, 28), 0, "w: 52"}, {QDate(2025, 12, 28), 1, "w: 53"}, {QDate(2026, 12, 31), 0, "w: 53"},
      {QDate(2026, 12, 31), 1, "w: 52"}, {QDate(2021, 1, 3), 0, "w: 53"},   {QDate(2021, 1, 3), 1, "w: 1"},
  };
  for (const Case& c : cases) {
    planner->setSetting("FirstDayOfWeek", c.firstDay);
    planner->setDisplayDate(mv::OleDate::fromDate(c.date));
    EXPECT_EQ(planner->WeekText(), QString::fromLatin1(c.text))
        << c.date.toString(Qt::ISODate).toStdString() << " first day " << c.firstDay;
  }
  // Without a caption the bare number remains. It is 1, from the last case: 3 January 2021 with
  // weeks that start on Sunday.
  planner->setSetting("WeekMarginCaption", QString());
  EXPECT_EQ(planner->WeekText(), QStringLiteral("1"));
  planner->setSetting("AllowWeekMargin", false);
  EXPECT_EQ(planner->WeekText(), QString());
}

// ---- Hosted in a Schedule ----

class PlannerInSchedule : public ::testing::Test {
 protected:
  // The control is shown at once, so that its views are laid out and get mouse and key events.
  // Adding by dialog starts switched off; tests that need the dialog turn it on and close it from
  // a WhenModal helper.
  PlannerInSchedule() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->setMaxDate(day(2024, 12, 31));
    control->setMinDate(day(2024, 1, 1));
    control->setAllowAddDialog(false);
    control->show();
  }
  ~PlannerInSchedule() override { SetResLanguage(QString()); }

  // Reaches the planner through the control's internal context. The cast is unchecked and takes
  // for granted that the day planner exists and is a ScheduleList; the first test of this fixture
  // asserts that it exists.
  ScheduleList& planner() { return *static_cast<ScheduleList*>(ScheduleContext::of(*control).dayPlanner.get()); }

  // The planner's day from a whole hour, in rows of an increment, scrolled to its end. The start
  // goes to midnight first, so that no day set on the way runs past it.
  void showDay(int startHour, int hours, ScheduleIncrementConstants increment) {
    control->setStartTime(QStringLiteral("00:00"));
    control->setDayLength(hours);
    control->setStartTime(QStringLiteral("%1:00").arg(startHour, 2, 10, QLatin1Char('0')));
    control->setScheduleIncrement(increment);
    planner().ScrollDownBy(true);
  }

  // The middle of the first row of a time (in minutes), brought onto the page when it is not drawn.
  QPoint drawnRowPoint(int minutes) {
    // Returns a point for the mouse, or a null point together with a recorded failure when there
    // is no drawn row. Minutes may go up to 1440, which is 1.0 as a time and finds the closing row
    // of a day that ends at midnight.
    ScheduleList& p = planner();
    const auto drawn = [&](const std::shared_ptr<CListBoxEl>& row) {
      // A row counts as drawn only when its whole height lies within the list; one cut off at the
      // bottom edge is scrolled to first.
      return row->Top() >= p.ClientTop() && row->Top() + p.ItemHeight() <= p.ClientTop() + p.ClientHeight();
    };
    auto row = p.DisplayItems().GetObject(minutes / 1440.0, false);
    if (row && !drawn(row)) {
      p.setTopTime(minutes / 1440.0);
      // Looked up again after scrolling, since the positions taken before belong to the old page.
      row = p.DisplayItems().GetObject(minutes / 1440.0, false);
    }
    EXPECT_TRUE(row && drawn(row)) << "the row is drawn";
    return row ? QPoint(40, row->Top() + p.ItemHeight() / 2) : QPoint();
  }

  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope{&prompt};
  std::unique_ptr<Schedule> control;
};

TEST_F(PlannerInSchedule, ViewNineShowsThePlannerWhichAddsAndDeletesThroughTheControl) {
  ASSERT_TRUE(ScheduleContext::of(*control).dayPlanner);
  control->setViewMode(vmcList);
  ScheduleList& p = planner();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.geometry(), control->rect());
  // Set before the spies exist, so that this change of day is not among the signals they count.
  p.setDisplayDate(day(2024, 3, 12));
  QSignalSpy added(control.get(), &Schedule::AfterAdd);
  QSignalSpy deleted(control.get(), &Schedule::AfterDelete);
  QSignalSpy dateChanged(control.get(), &Schedule::SelectedDateChanged);
  p.setTopTime(hm(10, 0));
  const auto row = p.DisplayItems().GetObject(hm(10, 0), true);
  ASSERT_TRUE(row);
  QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, QPoint(40, row->Top() + 2));
  ASSERT_EQ(added.count(), 1);
  ASSERT_EQ(control->ScheduleItems()->Count(), 1);
  const auto item = control->ScheduleItems()->Item(ItemKey(1));
  EXPECT_EQ(p.SelectedItem(), item);
  // The answer is queued before the key is pressed, because Delete asks its question inside the
  // key event and needs the reply there.
  prompt.answer(mv::prYes);
  QTest::keyClick(p.surface(), Qt::Key_Delete);
  EXPECT_EQ(deleted.count(), 1);
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);
  QTest::keyClick(p.surface(), Qt::Key_Right);
  ASSERT_GE(dateChanged.count(), 1);
  EXPECT_EQ(dateChanged.last().at(0).toDouble(), day(2024, 3, 13));
}

// The last row shows the end of the day ("12:00a" for a day that ends at midnight), where no item
// of the shown day starts. A double-click there, or Enter on it, adds an item where a drop on that
// row lands: one increment long, ending with the day; on the rows above, at the row's time. The item
// dialog opened for the new item shows those times. The double-click on "12:00a" added an item at
// 00:00 of the same day, at the top of the day and off the page.
TEST_F(PlannerInSchedule, AnItemAddedOnTheLastRowEndsWithTheDay) {
  struct Case {
    const char* what;
    int startHour;  // the planner's day
    int hours;
    ScheduleIncrementConstants increment;
    int row;  // the time of the row, in minutes
    bool enter;  // Enter on the selected row, else a double-click
    const char* from;  // the new item, as its dialog shows it
    const char* to;
  };
  // The start on a closing row is the end of the day minus one increment: 17:00 with 20-minute
  // rows gives 16:40. On the row above, the row's own time is used, which with 30-minute rows
  // comes to the same 16:30. An end at midnight is shown as 00:00, since a time field has no
  // 24:00.
  const Case cases[] = {
      {"12:00a, 30-minute rows", 0, 24, sch30Minute, 24 * 60, false, "23:30", "00:00"},
      {"Enter on 12:00a", 0, 24, sch30Minute, 24 * 60, true, "23:30", "00:00"},
      {"12:00a, 60-minute rows", 0, 24, sch60Minute, 24 * 60, false, "23:00", "00:00"},
      {"12:00a, 15-minute rows", 0, 24, sch15Minute, 24 * 60, false, "23:45", "00:00"},
      {"11:30p, the row above", 0, 24, sch30Minute, 23 * 60 + 30, false, "23:30", "00:00"},
      {"5:00p, the last row of 08:00 to 17:00", 8, 9, sch30Minute, 17 * 60, false, "16:30", "17:00"},
      {"Enter on 5:00p", 8, 9, sch30Minute, 17 * 60, true, "16:30", "17:00"},
      {"5:00p, 20-minute rows", 8, 9, sch20Minute, 17 * 60, false, "16:40", "17:00"},
      {"4:30p, the row above", 8, 9, sch30Minute, 16 * 60 + 30, false, "16:30", "17:00"},
  };
  control->setAllowAddDialog(true);
  control->setViewMode(vmcList);
  ScheduleList& p = planner();
  p.setDisplayDate(day(2024, 3, 12));
  CScheduleCol& items = *control->ScheduleItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items.Clear();
    // The same order as in showDay: at midnight every length up to 24 hours fits, and the start is
    // moved after that. Nine hours moved to 08:00 end at 17:00.
    control->setStartTime(QStringLiteral("00:00"));
    control->setDayLength(c.hours);
    control->setStartTime(QStringLiteral("%1:00").arg(c.startHour, 2, 10, QLatin1Char('0')));
    control->setScheduleIncrement(c.increment);
    p.ScrollDownBy(true);
    const auto last = p.DisplayItems().Item(p.DisplayItems().Count());
    // Both sides go through timeOf, so a day that ends at midnight compares as "24:00" with
    // "24:00" and rounding of the fractions plays no part.
    ASSERT_EQ(timeOf(last->StartTime()), timeOf(hm(c.startHour + c.hours, 0)));
    const auto row = p.DisplayItems().GetObject(c.row / 1440.0, false);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->Top() >= p.ClientTop() && row->Top() + p.ItemHeight() <= p.ClientTop() + p.ClientHeight())
        << "the row is drawn";
    const QPoint at(40, row->Top() + p.ItemHeight() / 2);
    QDate shownDate;
    QString shownFrom, shownTo;
    // Has to exist before the click: the dialog is modal, so the click or key does not return
    // until this code has read the fields and saved. The values are copied out and checked
    // afterwards.
    dialogtest::WhenModal<frmApptProperties> save([&](frmApptProperties& dialog) {
      const auto shown = [&](const char* name) {
        return dialog.findChild<QTimeEdit*>(QString::fromLatin1(name))->time().toString(QStringLiteral("HH:mm"));
      };
      shownDate = dialog.findChild<QDateEdit*>(QStringLiteral("dtpStartDate"))->date();
      shownFrom = shown("dtpStartTime");
      shownTo = shown("dtpEndTime");
      dialog.action("save")->trigger();
    });
    // The single click selects the row first, which is the row that Enter then acts on.
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
    if (c.enter) {
      QTest::keyClick(p.surface(), Qt::Key_Return);
    } else {
      QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(shownDate, QDate(2024, 3, 12));
    EXPECT_EQ(shownFrom, QString::fromLatin1(c.from));
    EXPECT_EQ(shownTo, QString::fromLatin1(c.to));
    ASSERT_EQ(items.Count(), 1);
    const auto added = items.Item(ItemKey(1));
    EXPECT_EQ(added->StartDate(), day(2024, 3, 12));
    EXPECT_EQ(timeOf(added->StartTimeValue()), QString::fromLatin1(c.from));
    // The increment's constants have their number of minutes as value, so the length can be
    // compared with the constant directly.
    EXPECT_EQ(added->Length(), c.increment);
    EXPECT_EQ(p.SelectedItem().get(), added.get());
  }
}

// A double-click or Enter on an empty row adds an item and opens its dialog. Cancelled there, by
// Escape or by closing the window, the item goes again without a question, as a new item of the
// grid does: the collection, the page and the selected row are as before the add. Saved, it stays
// at the row's time (on the last row, ending with the day). The dialog took the planner's new item
// for one that existed, and a cancel left an empty item behind.
TEST_F(PlannerInSchedule, TheDialogOfAJustAddedItemTakesItAwayWhenCancelledAndKeepsItWhenSaved) {
  // The three ways to leave the dialog. Escape and closing the window must both take the new item
  // away; saving must keep it.
  enum End { Escape, CloseWindow, Save };
  struct Case {
    const char* what;
    bool wholeDay;  // 00:00 to 24:00, else 08:00 to 17:00
    int row;        // the time of the row, in minutes
    bool enter;     // Enter on the selected row, else a double-click
    End end;
    const char* kept;  // the saved item's start
  };
  const Case cases[] = {
      {"double-click on 12:00a, Escape", true, 24 * 60, false, Escape, nullptr},
      {"Enter on 10:00a, the window closed", true, 10 * 60, true, CloseWindow, nullptr},
      {"Enter on 5:00p of 08:00 to 17:00, Escape", false, 17 * 60, true, Escape, nullptr},
      {"double-click on 12:30p of 08:00 to 17:00, the window closed", false, 12 * 60 + 30, false, CloseWindow, nullptr},
      {"double-click on 12:00a, saved", true, 24 * 60, false, Save, "23:30"},
      {"Enter on 12:30p of 08:00 to 17:00, saved", false, 12 * 60 + 30, true, Save, "12:30"},
  };
  control->setAllowAddDialog(true);
  control->setViewMode(vmcList);
  ScheduleList& p = planner();
  p.setDisplayDate(day(2024, 3, 12));
  CScheduleCol& items = *control->ScheduleItems();
  // Describes the whole collection as text, in order, with key, date, start and length. Equal
  // lists mean that the same items are there unchanged, not merely the same number of them.
  const auto collection = [&] {
    QStringList out;
    for (const auto& item : items)
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(item->UniqueKey())
                 .arg(mv::OleDate::toDate(item->StartDate()).toString(Qt::ISODate), timeOf(item->StartTimeValue()))
                 .arg(item->Length());
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items.Clear();
    // Two items that must come through every case untouched, one on the displayed day and one on
    // the next.
    items.Add(QString(), day(2024, 3, 12), QString(), hm(11, 0), 60, QStringLiteral("kept"));
    items.Add(QString(), day(2024, 3, 13), QString(), hm(10, 0), 30, QStringLiteral("the next day"));
    showDay(c.wholeDay ? 0 : 8, c.wholeDay ? 24 : 9, sch30Minute);
    // This may scroll the page and the click below changes the selection, so both come before the
    // state is recorded. Otherwise the comparison after the cancel would see differences that the
    // add did not cause.
    const QPoint at = drawnRowPoint(c.row);
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
    const QStringList before = collection();
    const qint32 topRow = p.TopRow();
    const auto selectedRow = p.SelectedDisplayItem();
    ASSERT_TRUE(selectedRow);
    const QImage page = p.grab().toImage();
    const int asked = prompt.messageCount();
    // Keeps the edited item alive after it has left the collection, so that its Parent() can still
    // be asked and must then be null.
    std::shared_ptr<CScheduleEl> edited;
    dialogtest::WhenModal<frmApptProperties> close([&](frmApptProperties& dialog) {
      edited = dialog.SelectedItem();
      switch (c.end) {
        case Escape:
          // The key goes to the field that has the focus, as it would for a user, and to the
          // dialog itself when no field has it.
          QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
          break;
        case CloseWindow:
          dialog.close();
          break;
        case Save:
          dialog.action("save")->trigger();
          break;
      }
    });
    if (c.enter) {
      QTest::keyClick(p.surface(), Qt::Key_Return);
    } else {
      QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, at);
    }
    ASSERT_TRUE(edited) << "the dialog opened";
    EXPECT_EQ(prompt.messageCount(), asked) << "no question";
    if (!c.kept) {
      EXPECT_EQ(edited->Parent(), nullptr);
      EXPECT_EQ(collection(), before);
      EXPECT_EQ(p.TopRow(), topRow);
      ASSERT_TRUE(p.SelectedDisplayItem());
      // Compared by time and not by pointer, because adding and removing an item may have rebuilt
      // the rows as new objects.
      EXPECT_EQ(timeOf(p.SelectedDisplayItem()->StartTime()), timeOf(selectedRow->StartTime()));
      EXPECT_EQ(p.SelectedItem(), nullptr);
      EXPECT_EQ(p.grab().toImage(), page) << "the page as before the add";
      continue;
    }
    ASSERT_EQ(items.Count(), before.size() + 1);
    // Keys are 1-based positions, so the count is the key of the last item. Two items existed
    // before the add, so the saved one is the third.
    const auto added = items.Item(ItemKey(items.Count()));
    EXPECT_EQ(added, edited);
    EXPECT_EQ(collection().mid(0, before.size()), before);
    EXPECT_EQ(added->StartDate(), day(2024, 3, 12));
    EXPECT_EQ(timeOf(added->StartTimeValue()), QString::fromLatin1(c.kept));
    EXPECT_EQ(added->Length(), 30);
    // Saving ends the item's life as a new one. This matters because a later cancel must not
    // remove it any more.
    EXPECT_FALSE(added->IsNew());
    EXPECT_EQ(p.SelectedItem(), added);
  }
}

// An item the planner added without its dialog (adding by dialog not allowed, or the host
// cancelling BeforeEdit) is kept; the dialog opened for it later edits an item that exists, and a
// cancel there leaves it.
TEST_F(PlannerInSchedule, AnItemAddedWithoutItsDialogStaysWhenADialogOpenedLaterIsCancelled) {
  struct Case {
    const char* what;
    bool dialogAllowed;  // adding by dialog, while the item is added
  };
  const Case cases[] = {{"adding by dialog not allowed", false}, {"BeforeEdit cancelled by the host", true}};
  control->setViewMode(vmcList);
  ScheduleList& p = planner();
  p.setDisplayDate(day(2024, 3, 12));
  CScheduleCol& items = *control->ScheduleItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items.Clear();
    showDay(8, 9, sch30Minute);
    const QPoint at = drawnRowPoint(12 * 60);
    control->setAllowAddDialog(c.dialogAllowed);
    // Connected in both cases, but it is the second that depends on it: there the dialog is
    // allowed and the host's cancel alone keeps it from opening. It is disconnected before the
    // later double-click, which has to open the dialog.
    const auto refuse = QObject::connect(control.get(), &Schedule::BeforeEdit, control.get(),
                                         [](qint32, bool& cancel) { cancel = true; });
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, at);
    QObject::disconnect(refuse);
    ASSERT_EQ(items.Count(), 1);
    const auto added = items.Item(ItemKey(1));
    control->setAllowAddDialog(true);
    std::shared_ptr<CScheduleEl> edited;
    dialogtest::WhenModal<frmApptProperties> cancel([&](frmApptProperties& dialog) {
      edited = dialog.SelectedItem();
      QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    });
    // The same point now hits the appointment, since its row took the place of the empty 12:00
    // row. The double-click therefore edits and adds nothing.
    QTest::mouseDClick(p.surface(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(p.surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(edited, added) << "the dialog opened for the item";
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Item(ItemKey(1)), added);
    EXPECT_EQ(timeOf(added->StartTimeValue()), QStringLiteral("12:00"));
  }
}

// The control copied DayLength into the planner before StartTime: a longer day for an earlier start
// set while another view was shown was refused against the planner's old, later start, and the
// switch to view 9 stopped with an error box, leaving the planner hidden.
TEST_F(PlannerInSchedule, EarlierStartAndLongerDaySetInAnotherViewReachThePlanner) {
  control->setStartTime(QStringLiteral("20:00"));
  control->setViewMode(vmcList);
  // A start of 20:00 leaves 4 hours of the day, and the planner has to know both values before the
  // control changes them behind its back in another view.
  EXPECT_EQ(planner().Setting("DayLength").toInt(), 4);
  control->setViewMode(vmcNormalDayTopTimeLeft);
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(10);
  // On this switch the start has to reach the planner first. Ten hours against the old start of
  // 20:00 would end at 30:00 and be refused; against 08:00 they end at 18:00.
  control->setViewMode(vmcList);
  EXPECT_EQ(prompt.messageCount(), 0);
  EXPECT_TRUE(planner().isVisible());
  EXPECT_EQ(planner().Setting("DayLength").toInt(), 10);
  EXPECT_EQ(timeOf(planner().Setting("StartTime").toDouble()), QStringLiteral("08:00"));
}

// Exports three days and checks the files, their escaping and the links between the days, then the
// two refusals. The export turns the planner through the days, so its displayed day and its
// Enabled setting must be back as they were afterwards.
TEST_F(PlannerInSchedule, HtmlPagesOfViewNineEscapeTheScheduleTextsAndRespectOverwrite) {
  control->setMinDate(day(2024, 3, 11));
  control->setMaxDate(day(2024, 3, 13));
  control->setViewMode(vmcList);
  planner().setDisplayDate(day(2024, 3, 12));
  auto item = control->ScheduleItems()->Add(QString(), day(2024, 3, 12), QString(), hm(9, 0), 60, QStringLiteral("x"));
  item->setDisplayText(QStringLiteral("<script>&\""));
  item->setNotes(QStringLiteral("a<b>"));
  QTemporaryDir dir;
  CHTMLParameters parameters;
  parameters.setUseFrames(true);
  parameters.setFileName(dir.path());
  QSignalSpy started(control.get(), &Schedule::HTMLStart);
  QSignalSpy done(control.get(), &Schedule::HTMLDone);
  ASSERT_TRUE(control->ExportHTML(parameters));
  EXPECT_EQ(started.count(), 1);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(planner().DisplayDate(), day(2024, 3, 12));
  EXPECT_TRUE(planner().Setting("Enabled").toBool());
  for (const char* name : {"2024-03-11.htm", "2024-03-12.htm", "2024-03-13.htm", "binder.bmp", "lcorner.bmp",
                           "rcorner.bmp", "vline.bmp", "1pixel.bmp"}) {
    const QFileInfo info(QDir(dir.path()).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(info.isFile()) << name;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions()) << name;  // private to the user
  }
  QFile page(QDir(dir.path()).filePath(QStringLiteral("2024-03-12.htm")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  // The time is the start and the start plus 60 minutes, in the twelve-hour format. The characters
  // <, >, & and the quotation mark come out as entities, so a display text cannot open a tag of
  // its own in the page.
  EXPECT_TRUE(text.contains(QStringLiteral("9:00a - 10:00a&nbsp; &lt;script&gt;&amp;&quot;</td>")));
  EXPECT_FALSE(text.contains(QStringLiteral("<script>&")));
  EXPECT_TRUE(text.contains(QStringLiteral(">a&lt;b&gt;</span>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"2024-03-11.htm\">")));
  EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"2024-03-13.htm\">")));
  // Closed here so that the same object can open the page again below and read it from the
  // beginning.
  page.close();
  // Without Overwrite an existing page stops the export before anything is written.
  item->setDisplayText(QStringLiteral("changed"));
  parameters.setOverwrite(false);
  EXPECT_FALSE(control->ExportHTML(parameters));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_FALSE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("changed")));
  // Frames are required.
  parameters.setUseFrames(false);
  // Overwriting is allowed again, so that the missing frames are the one reason left for the
  // refusal.
  parameters.setOverwrite(true);
  EXPECT_FALSE(control->ExportHTML(parameters));
  EXPECT_EQ(prompt.lastMessage().text, QStringLiteral("The 'UseFrames' parameter must be set in this viewmode!"));
}

// A file that cannot be opened gives a null string, which no test text equals, so a missing page
// fails the comparison that follows.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the file or empties an existing one. A failed ASSERT in here leaves this helper only;
// the calling test goes on with a failure recorded.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The planner over three days, 11 to 13 March 2024, showing the 12th, with one appointment.
class PlannerHtml : public PlannerInSchedule {
 protected:
  // The range of three days gives exactly three pages, and the displayed day is the middle one, so
  // the export has to turn both back and forward. The appointment's text has letters beyond ASCII
  // for the check of the encoding.
  PlannerHtml() {
    control->setMinDate(day(2024, 3, 11));
    control->setMaxDate(day(2024, 3, 13));
    control->setViewMode(vmcList);
    planner().setDisplayDate(day(2024, 3, 12));
    control->ScheduleItems()->Add(QString(), day(2024, 3, 12), QString(), hm(9, 0), 60, QStringLiteral("Größe"));
    parameters.setUseFrames(true);
    parameters.setFileName(folder.path());
    // Records the signals in one list, so a test can tell an export that was refused before it
    // began (empty), one that broke off (Start) and one that finished (Start, Done).
    QObject::connect(control.get(), &Schedule::HTMLStart, [this] { events << QStringLiteral("Start"); });
    QObject::connect(control.get(), &Schedule::HTMLDone, [this] { events << QStringLiteral("Done"); });
  }
  QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // QDir::System is needed because a link with a missing target is listed only with it; without
  // it, a dangling link would look like a free name.
  QStringList written() const { return QDir(folder.path()).entryList(QDir::Files | QDir::System, QDir::Name); }

  QTemporaryDir folder;
  QTemporaryDir outside;
  CHTMLParameters parameters;
  QStringList events;
};

// A refusal before anything is written says why in the error box, as the grid's export does:
// the host learns that its pages were not made.
TEST_F(PlannerHtml, RefusedNamesStopTheExportWithAnErrorBoxBeforeAnythingIsWritten) {
  // The link cases also show that Overwrite does not extend to links: the first has it on and is
  // refused all the same.
  struct Case {
    const char* label;
    const char* name;
    enum { LinkToFile, DanglingLink, File, Folder } kind;
    bool overwrite;
  };
  const Case cases[] = {
      {"a page's name links to a file outside", "2024-03-13.htm", Case::LinkToFile, true},
      {"a picture's name is a dangling link", "binder.bmp", Case::DanglingLink, false},
      {"a page exists and Overwrite is False", "2024-03-11.htm", Case::File, false},
      {"a folder stands under a page's name", "2024-03-12.htm", Case::Folder, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QString name = QString::fromLatin1(c.name);
    const QString target = QDir(outside.path()).filePath(name);
    // Only the first kind gets a real target. For the dangling link the target stays absent, so it
    // can be checked later that the export did not create it through the link.
    if (c.kind == Case::LinkToFile) writeAll(target, "outside");
    if (c.kind == Case::LinkToFile || c.kind == Case::DanglingLink) {
      ASSERT_TRUE(QFile::link(target, inFolder(name)));
    }
    if (c.kind == Case::File) writeAll(inFolder(name), "host's own");
    if (c.kind == Case::Folder) {
      ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    }
    const QStringList before = written();
    // The prompt keeps counting over all cases, so the difference is compared and not the total.
    const int boxes = prompt.messageCount();
    parameters.setOverwrite(c.overwrite);

    EXPECT_FALSE(control->ExportHTML(parameters));
    EXPECT_EQ(prompt.messageCount() - boxes, 1);
    EXPECT_TRUE(prompt.lastMessage().text.contains(name)) << qPrintable(prompt.lastMessage().text);
    EXPECT_EQ(written(), before);
    // Even HTMLStart is not raised, so the names are checked before the export announces itself.
    EXPECT_TRUE(events.isEmpty());
    if (c.kind == Case::LinkToFile) {
      EXPECT_EQ(readAll(target), QStringLiteral("outside"));
    }
    if (c.kind == Case::DanglingLink) {
      EXPECT_FALSE(QFileInfo::exists(target));
    }
    if (c.kind == Case::File) {
      EXPECT_EQ(readAll(inFolder(name)), QStringLiteral("host's own"));
    }
    EXPECT_EQ(planner().DisplayDate(), day(2024, 3, 12));
    EXPECT_TRUE(planner().Setting("Enabled").toBool());

    // Clears the folder for the next case. Removing a link takes away the link and leaves its
    // target.
    if (c.kind == Case::Folder) {
      ASSERT_TRUE(QDir(folder.path()).rmdir(name));
    } else {
      ASSERT_TRUE(QFile::remove(inFolder(name)));
    }
  }
}

// A host's handler of the day change runs between the pages and may plant a link under a name
// checked when the export started: each name is checked again right before it is written, so
// the export stops there with an error box and nothing outside the folder is touched. The pages
// written before stay, as the grid export's files written before its main page do.
TEST_F(PlannerHtml, ALinkPlantedByADayChangeHandlerDuringTheExportIsNeverWrittenThrough) {
  struct Case {
    const char* label;
    const char* name;
    bool dangling;
    bool overwrite;
    QStringList kept;
  };
  // The lists of kept files show the order of writing: the pages come first, day by day, and the
  // pictures after them. A link under the third page leaves two pages; one under binder.bmp leaves
  // all three and none of the pictures.
  const Case cases[] = {
      {"the next page, linked to a file outside", "2024-03-13.htm", false, true, {"2024-03-11.htm", "2024-03-12.htm"}},
      {"a picture, linked nowhere", "binder.bmp", true, false,
       {"2024-03-11.htm", "2024-03-12.htm", "2024-03-13.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QString name = QString::fromLatin1(c.name);
    const QString target = QDir(outside.path()).filePath(name);
    if (!c.dangling) writeAll(target, "outside");
    // Planted once, when the 12th is turned to; the planner turns back to it after the export.
    bool planted = false;
    QMetaObject::Connection plant = QObject::connect(control.get(), &Schedule::SelectedDateChanged, [&](double date) {
      if (!planted && mv::OleDate::equal(date, day(2024, 3, 12))) {
        planted = true;
        EXPECT_TRUE(QFile::link(target, inFolder(name)));
      }
    });
    parameters.setOverwrite(c.overwrite);
    const int boxes = prompt.messageCount();

    EXPECT_FALSE(control->ExportHTML(parameters));
    QObject::disconnect(plant);
    EXPECT_EQ(prompt.messageCount() - boxes, 1);
    EXPECT_TRUE(prompt.lastMessage().text.contains(name)) << qPrintable(prompt.lastMessage().text);
    EXPECT_TRUE(QFileInfo(inFolder(name)).isSymLink());
    if (c.dangling) {
      EXPECT_FALSE(QFileInfo::exists(target));
    } else {
      EXPECT_EQ(readAll(target), QStringLiteral("outside"));
    }
    QStringList kept = written();
    kept.removeAll(name);
    EXPECT_EQ(kept, c.kept);
    // Start without Done: the export was under way when it stopped, in contrast to the refusals
    // above, which raise neither.
    EXPECT_EQ(events, QStringList{QStringLiteral("Start")});
    EXPECT_EQ(planner().DisplayDate(), day(2024, 3, 12));
    EXPECT_TRUE(planner().Setting("Enabled").toBool());

    // Clears pages and link alike, since the next case must find its names free when its export
    // starts.
    for (const QString& file : written()) ASSERT_TRUE(QFile::remove(inFolder(file)));
    events.clear();
  }
}

// A host's handler of the day change swaps the export's folder itself for a link to another
// folder: the remaining pages went through the link, into the other folder. The export writes
// every file relative to the folder it opened at the start, so they all go on into that folder
// (moved aside by the handler), privately, and nothing reaches the link's target.
TEST_F(PlannerHtml, AFolderSwappedForALinkDuringTheExportIsNeverWrittenThrough) {
  const QString moved = folder.path() + QStringLiteral("-moved");
  bool swapped = false;
  QObject::connect(control.get(), &Schedule::SelectedDateChanged, [&](double date) {
    if (!swapped && mv::OleDate::equal(date, day(2024, 3, 12))) {
      swapped = true;
      // The folder is renamed to a name next to its old one, and the old path then leads to the
      // other folder. A writer that built its paths anew for every file would end up there.
      EXPECT_TRUE(QDir().rename(folder.path(), moved));
      EXPECT_TRUE(QFile::link(outside.path(), folder.path()));
    }
  });
  // Put back before the temporary folders remove themselves, whatever happens.
  const auto putBack = qScopeGuard([&] {
    if (!swapped) return;
    // Removes the link, not the folder behind it, which frees the old path for the rename back.
    QFile::remove(folder.path());
    QDir().rename(moved, folder.path());
  });

  EXPECT_TRUE(control->ExportHTML(parameters));
  ASSERT_TRUE(swapped);
  const auto entries = [](const QString& path) {
    // Hidden entries are listed too, so a temporary file left behind in either folder would show
    // up in the comparison.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    return QDir(path).entryList(all, QDir::Name).join(' ').toStdString();
  };
  EXPECT_EQ(entries(outside.path()), "");
  const QStringList all = {"1pixel.bmp",  "2024-03-11.htm", "2024-03-12.htm", "2024-03-13.htm",
                           "binder.bmp",  "lcorner.bmp",    "rcorner.bmp",    "vline.bmp"};
  EXPECT_EQ(entries(moved), all.join(' ').toStdString());
  for (const QString& name : all) {
    const QFileInfo info(QDir(moved).filePath(name));
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << name.toStdString();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions()) << name.toStdString();  // private
  }
  // The page of the 13th was written after the swap, so it shows that the export went on to
  // completion in the moved folder.
  const QString lastPage = readAll(QDir(moved).filePath(QStringLiteral("2024-03-13.htm")));
  EXPECT_TRUE(lastPage.contains(QStringLiteral("<a href=\"2024-03-12.htm\">")));
  EXPECT_EQ(events.join(' ').toStdString(), "Start Done");
}

// A browser reads a page without a declared encoding in its own default, which turns every
// letter beyond ASCII into two or three wrong ones.
TEST_F(PlannerHtml, DayPagesDeclareTheirEncoding) {
  ASSERT_TRUE(control->ExportHTML(parameters));
  const QString page = readAll(inFolder(QStringLiteral("2024-03-12.htm")));
  EXPECT_TRUE(page.startsWith(QStringLiteral("<html>\r\n<head><meta charset=\"utf-8\"></head>\r\n")));
  EXPECT_TRUE(page.contains(QStringLiteral("&nbsp; Größe</td>")));
}

// The day pages and pictures go through the writer every file of the library goes through: each
// row of the output table under the first day's page, beside the export's other files, is refused
// naming the page and why before anything is written, or written with the permissions the table
// says (a replaced page keeps its mode, group and access list; a new one is its owner's only).
TEST_F(PlannerHtml, APageIsWrittenOnlyToAFreeNameOrAPlainFileThisUserMayReplace) {
  const QStringList others{"2024-03-12.htm", "2024-03-13.htm", "1pixel.bmp", "binder.bmp",
                           "lcorner.bmp",    "rcorner.bmp",    "vline.bmp"};
  const OutputNames names(mv::files::Permissions::KeptOrPrivate, QStringLiteral("2024-03-11.htm"),
                          [&](const QString& where) {
                            for (const QString& name : others) writeAll(QDir(where).filePath(name), "old");
                          });
  // The other files already stand in the folder with old content, so without this the export would
  // be refused because of them and not because of the page under test.
  parameters.setOverwrite(true);
  names.check(
      [&](const QString& path) {
        // Just the folder is passed on. The page's name follows from the first day of the range,
        // 11 March, and so matches the name that the table prepares.
        parameters.setFileName(QFileInfo(path).path());
        return control->ExportHTML(parameters);
      },
      [&] { return prompt.messageCount(); }, [&] { return prompt.lastMessage().text; });
}

// ---- Pictures ----

TEST_F(Planner, PicturesLightAndDark) {
  planner->resize(900, 560);
  planner->setStartTime(hm(8, 0));
  planner->setDayLength(10);
  planner->setSetting("AllowActivities", true);
  planner->setSetting("AllowWeekMargin", true);
  auto a = add(kDay, 9, 0, 60, QStringLiteral("Visit Mrs Hale (kitchen plans)"));
  a->setNotes(QStringLiteral("Bring the catalogue and the price list.\nCall ahead: 0161 555 0132."));
  add(kDay, 9, 0, 30, QStringLiteral("Phone Mr Brandt"));
  add(kDay, 11, 30, 90, QStringLiteral("Showroom visit: Patel family"));
  add(kDay, 14, 0, 45, QStringLiteral("Blocked"))->setBlackOut(true);
  add(kDay - 1, 10, 0, 3 * 1440, QStringLiteral("Trade fair"));
  auto event = add(kDay, 0, 0, 0, QStringLiteral("Staff birthday"));
  event->setIsEvent(true);
  planner->ReloadDisplayItems();
  planner->setSelectedItem(a);
  // Four appointments of the day, the activity that covers it and the event make six. The
  // blacked-out appointment is counted like any other.
  EXPECT_EQ(planner->DayItemCount(), 6);
  // The count above is checked in every run; the pictures are drawn only when a folder for them
  // has been given.
  if (mv::snapshotFolder().isEmpty()) return;
  // Light has to come first, because the colours set for dark stay on the planner. The palette
  // alone is not enough for dark, since the planner's own colours are settings, again with red in
  // the lowest byte.
  for (bool dark : {false, true}) {
    planner->setPalette(dark ? mv::darkPalette() : QApplication::palette());
    if (dark) {
      planner->setSetting("BackColor", quint32(0x302D2D));
      planner->setSetting("ForeColor", quint32(0xDCDCDC));
      planner->setSetting("HilightBackColor", quint32(0x5A4A3A));
      planner->setSetting("EventHeaderColor", quint32(0x404060));
      planner->setSetting("HeaderDayColor", quint32(0xDCDCDC));
      planner->setSetting("HeaderLineColor", quint32(0xA0A0A0));
      planner->setSetting("HeaderDateColor", quint32(0xFFB080));
      planner->setSetting("HeaderSubTitleColor", quint32(0x8080FF));
    }
    const QImage image = planner->picture(2);
    EXPECT_TRUE(mv::saveSnapshot(image, dark ? QStringLiteral("dayplanner-dark") : QStringLiteral("dayplanner-light")));
  }
}

// The planner has no printed form: the control's print in view 9 says so and prints nothing.
TEST_F(PlannerInSchedule, PrintingInViewNineSaysItIsNotAvailableAndPrintsNothing) {
  control->setViewMode(vmcList);
  CPrinterParameter parameters;
  EXPECT_FALSE(control->GoPrint(day(2024, 3, 12), day(2024, 3, 12), hm(8, 0), hm(9, 0), &parameters));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().text, "Printing for his viewmode has not been implemented!");
  EXPECT_EQ(prompt.lastMessage().icon(), mv::piInformation);
}

// The host moves the selection while the text box is open: the edit ends and its text reaches the
// appointment it was opened for.
struct HostSelectionCase {
  const char* name;
  bool byRow;  // through setSelectedDisplayItem, else the control's setSelectedItem
  // GoogleTest finds this function through the type and prints the case by its name; otherwise it
  // would print the bytes of the struct.
  friend void PrintTo(const HostSelectionCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the hosted planner with the hand-moved clock, needed here because the edit opens after
// a delay. As in PlannerOnClock, the clock is installed once the widgets exist.
class PlannerEditWhileTheHostSelects : public PlannerInSchedule, public testing::WithParamInterface<HostSelectionCase> {
 protected:
  mv::FakeClock clock;
  mv::ScopedClock scopedClock{&clock};
};

TEST_P(PlannerEditWhileTheHostSelects, TheTypedTextGoesToTheItemTheEditWasOpenedFor) {
  CScheduleCol& items = *control->ScheduleItems();
  auto a = items.Add(QString(), day(2024, 3, 12), QString(), hm(9, 0), 60, QStringLiteral("A"));
  auto b = items.Add(QString(), day(2024, 3, 12), QString(), hm(10, 0), 60, QStringLiteral("B"));
  auto c = items.Add(QString(), day(2024, 3, 12), QString(), hm(11, 0), 60, QStringLiteral("C"));
  control->setViewMode(vmcList);
  ScheduleList& p = planner();
  QStringList after;
  QObject::connect(control.get(), &Schedule::AfterEditText,
                   [&](qint32 index, QString& text, bool&) { after << QStringLiteral("%1 %2").arg(index).arg(text); });
  control->setSelectedItem(a);
  QTest::keyClick(p.surface(), Qt::Key_F2);
  clock.advanceMs(300);
  ASSERT_TRUE(p.textBox()->isVisible());
  p.textBox()->setText(QStringLiteral("typed for A"));
  // Both ways of moving the selection end the edit of A. The difference is who hears of it first:
  // the planner's row or the control.
  if (GetParam().byRow) p.setSelectedDisplayItem(p.DisplayItems().GetObjectByScheduleItem(b.get()));
  else control->setSelectedItem(b);
  // Sent to a box that has already done its work. It must neither commit a second time nor write
  // the text to B, which is the selected item by now.
  QTest::keyClick(p.textBox(), Qt::Key_Return);
  EXPECT_FALSE(p.textBox()->isVisible());
  EXPECT_EQ(a->DisplayText(), QStringLiteral("typed for A"));
  EXPECT_EQ(b->DisplayText(), QStringLiteral("B"));
  EXPECT_EQ(c->DisplayText(), QStringLiteral("C"));
  // One entry with index 1 means that the host was called once, for A, the first item added.
  EXPECT_EQ(after, QStringList{QStringLiteral("1 typed for A")});
  EXPECT_EQ(p.SelectedItem(), b);
}

// The last argument turns the name of the case into part of the test's name, for which reason the
// names have no spaces.
INSTANTIATE_TEST_SUITE_P(HostSelects, PlannerEditWhileTheHostSelects,
                         testing::Values(HostSelectionCase{"TheControlsSelectedItem", false},
                                         HostSelectionCase{"ThePlannersSelectedRow", true}),
                         [](const testing::TestParamInfo<HostSelectionCase>& info) { return std::string(info.param.name); });

}  // namespace
