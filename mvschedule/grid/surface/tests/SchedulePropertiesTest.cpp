/*
 * Checks what the control's property setters store, which errors and signals they raise, and what
 * they pass on to the hosted views. A table runs one-off value rules, each on a new Schedule,
 * while the other tests follow sequences on the fixture's control, where earlier assignments
 * matter. Signal spies count notifications, so a spy's place in a test decides which assignments
 * it sees. The expected values rest on the defaults of a new control, such as the year 2002 as
 * date range, 10 point text and a zoom of 100.
 */
#include <functional>

#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"

namespace {

class ScheduleProperties : public ScheduleFixture {};

// Value rules of the setters: what an assignment leaves, and the error it raises (0: none).
TEST_F(ScheduleProperties, ValueRules) {
  // One rule: act makes the assignments, read fetches the property afterwards, and error is the
  // number act must raise. Leaving error out means that nothing may be raised.
  struct Case {
    const char* what;
    std::function<void(Schedule&)> act;
    std::function<QVariant(Schedule&)> read;
    QVariant expected;
    qint32 error = 0;
  };
  // Most refusals are numbered from this base, for example base + 403. DayLength 0 is the
  // exception and raises a bare 9.
  const qint32 base = mv::MvError::kBase;
  const Case cases[] = {
      {"MaxDate 1 January 2400 is accepted", [](Schedule& s) { s.setMaxDate(day(2400, 1, 1)); },
       [](Schedule& s) { return s.MaxDate(); }, day(2400, 1, 1)},
      {"MaxDate 2 January 2400 raises 420", [](Schedule& s) { s.setMaxDate(day(2400, 1, 2)); },
       [](Schedule& s) { return s.MaxDate(); }, day(2002, 12, 31), base + 420},
      {"MaxDate before MinDate raises 403", [](Schedule& s) { s.setMaxDate(day(2001, 12, 31)); },
       [](Schedule& s) { return s.MaxDate(); }, day(2002, 12, 31), base + 403},
      {"MinDate after MaxDate raises 401", [](Schedule& s) { s.setMinDate(day(2003, 1, 1)); },
       [](Schedule& s) { return s.MinDate(); }, day(2002, 1, 1), base + 401},
      {"MinDate keeps the date part", [](Schedule& s) { s.setMinDate(day(2002, 2, 1) + 0.75); },
       [](Schedule& s) { return s.MinDate(); }, day(2002, 2, 1)},
      {"SetMinMaxDate moves the range in one step",
       [](Schedule& s) { s.SetMinMaxDate(day(2003, 1, 1), day(2003, 12, 31)); },
       [](Schedule& s) { return s.MinDate(); }, day(2003, 1, 1)},
      {"SetMinMaxDate with max before min raises 400",
       [](Schedule& s) { s.SetMinMaxDate(day(2003, 1, 2), day(2003, 1, 1)); }, [](Schedule& s) { return s.MinDate(); },
       day(2002, 1, 1), base + 400},
      {"SetMinMaxDate past 1 January 2400 raises 420",
       [](Schedule& s) { s.SetMinMaxDate(day(2399, 1, 1), day(2400, 1, 2)); }, [](Schedule& s) { return s.MaxDate(); },
       day(2002, 12, 31), base + 420},
      {"StartTime half past eight raises 402", [](Schedule& s) { s.setStartTime("08:30"); },
       [](Schedule& s) { return s.StartTime(); }, "12:00 AM", base + 402},
      {"StartTime that is no time raises the plain error", [](Schedule& s) { s.setStartTime("soon"); },
       [](Schedule& s) { return s.StartTime(); }, "12:00 AM", base},
      {"StartTime 8:00 with 24 hours cuts DayLength to 16", [](Schedule& s) { s.setStartTime("08:00"); },
       [](Schedule& s) { return s.DayLength(); }, 16},
      {"StartTime reads in the 24-hour format",
       [](Schedule& s) {
         // The format is set first, and the text is read back in it: 8:00 PM is accepted as input
         // and returned as 20:00.
         s.setTimeFormat(Hour24);
         s.setStartTime("8:00 PM");
       },
       [](Schedule& s) { return s.StartTime(); }, "20:00"},
      {"DayLength 17 after 8:00 raises 405",
       [](Schedule& s) {
         // Starting at 8:00 leaves 24 - 8 = 16 hours in the day, so DayLength drops to 16. A
         // length of 17 would end at hour 25, so it is refused and 16 stays.
         s.setStartTime("08:00");
         s.setDayLength(17);
       },
       [](Schedule& s) { return s.DayLength(); }, 16, base + 405},
      {"DayLength 0 raises error 9", [](Schedule& s) { s.setDayLength(0); }, [](Schedule& s) { return s.DayLength(); },
       24, 9},
      {"ScheduleIncrement 7 stores 30",
       [](Schedule& s) {
         // Stores a valid 15 minutes first, so that reading 30 shows the unknown 7 being replaced
         // by a fallback and not merely ignored.
         s.setScheduleIncrement(sch15Minute);
         s.setScheduleIncrement(static_cast<ScheduleIncrementConstants>(7));
       },
       [](Schedule& s) { return s.ScheduleIncrement(); }, 30},
      {"Zoom 130 stores 125", [](Schedule& s) { s.setZoom(130); }, [](Schedule& s) { return s.Zoom(); }, 125},
      {"Zoom 20 stores 100", [](Schedule& s) { s.setZoom(20); }, [](Schedule& s) { return s.Zoom(); }, 100},
      {"ViewMode 12 stores 0",
       [](Schedule& s) {
         // Moves away from mode 0 first; an unknown mode must go back to 0, not keep the mode in
         // force.
         s.setViewMode(vmcNormalDayRoomTopTimeLeft);
         s.setViewMode(static_cast<ViewModeConstants>(12));
       },
       [](Schedule& s) { return s.ViewMode(); }, 0},
      {"FirstDayOfWeek 9 stores 1", [](Schedule& s) { s.setFirstDayOfWeek(9); },
       [](Schedule& s) { return s.FirstDayOfWeek(); }, 1},
      {"SelTab 5 with provider times shown reads 1", [](Schedule& s) { s.setSelTab(5); },
       [](Schedule& s) { return s.SelTab(); }, 1},
      {"SelTab reads 0 without provider times",
       [](Schedule& s) {
         // Tab 2 is chosen while provider times are shown; with both kinds switched off there is
         // no tab to report and the property reads 0.
         s.setSelTab(2);
         s.setShowProviderAvailableTime(false);
         s.setShowProviderScheduledTime(false);
       },
       [](Schedule& s) { return s.SelTab(); }, 0},
      {"AllowCopy follows AllowMove", [](Schedule& s) { s.setAllowMove(false); },
       [](Schedule& s) { return s.AllowCopy(); }, false},
      {"AllowCopy comes back with AllowMove",
       [](Schedule& s) {
         // Switching moving off hides AllowCopy without losing it, so the value returns once
         // moving is allowed again.
         s.setAllowMove(false);
         s.setAllowMove(true);
       },
       [](Schedule& s) { return s.AllowCopy(); }, true},
      {"AutoColumnFit switches column resizing off", [](Schedule& s) { s.setAutoColumnFit(true); },
       [](Schedule& s) { return s.AllowColumnResizing(); }, false},
      {"AllowAdd off switches drag and double-click adding off", [](Schedule& s) { s.setAllowAdd(false); },
       [](Schedule& s) { return s.AllowAddDrag() || s.AllowDblClickAdd(); }, false},
      {"AllowItemResizing 7 stores 0",
       [](Schedule& s) { s.setAllowItemResizing(static_cast<ItemResizingConstants>(7)); },
       [](Schedule& s) { return s.AllowItemResizing(); }, 0},
      {"TabOrder 0 stores 2",
       [](Schedule& s) {
         // Chooses another order first, so the 2 read afterwards must come from the fallback for
         // the invalid 0.
         s.setTabOrder(tocAbsolute);
         s.setTabOrder(static_cast<TabOrderConstants>(0));
       },
       [](Schedule& s) { return s.TabOrder(); }, 2},
      {"CategoryBarWidth 0 stores 1", [](Schedule& s) { s.setCategoryBarWidth(0); },
       [](Schedule& s) { return s.CategoryBarWidth(); }, 1},
      {"CategoryBarWidth 51 stores 50", [](Schedule& s) { s.setCategoryBarWidth(51); },
       [](Schedule& s) { return s.CategoryBarWidth(); }, 50},
      {"AppointmentBorderWidth -5 stores 0",
       [](Schedule& s) {
         // Starts from 4 to show that a negative width is clamped to 0 and does not leave the old
         // width. The case below covers the upper limit, where 12 becomes 10.
         s.setAppointmentBorderWidth(4);
         s.setAppointmentBorderWidth(-5);
       },
       [](Schedule& s) { return s.AppointmentBorderWidth(); }, 0},
      {"AppointmentBorderWidth 12 stores 10", [](Schedule& s) { s.setAppointmentBorderWidth(12); },
       [](Schedule& s) { return s.AppointmentBorderWidth(); }, 10},
      {"TextDisplay 2 stores 0",
       [](Schedule& s) {
         s.setTextDisplay(ttdcSubject);
         s.setTextDisplay(static_cast<TextDisplayConstants>(2));
       },
       [](Schedule& s) { return s.TextDisplay(); }, 0},
      {"DisplayMinutes 0 stores 2", [](Schedule& s) { s.setDisplayMinutes(static_cast<MVDisplayMinuteConstants>(0)); },
       [](Schedule& s) { return s.DisplayMinutes(); }, 2},
      {"TimeLayout 5 stores 0",
       [](Schedule& s) {
         s.setTimeLayout(tiMinute);
         s.setTimeLayout(static_cast<TimeLayoutConstants>(5));
       },
       [](Schedule& s) { return s.TimeLayout(); }, 0},
      {"A blank alarm caption stores text 342", [](Schedule& s) { s.setDefaultDialogAlarmText("   "); },
       [](Schedule& s) { return s.DefaultDialogAlarmText(); }, "Alarm"},
      {"Captions are trimmed", [](Schedule& s) { s.setDefaultDialogSubjectText("  Topic "); },
       [](Schedule& s) { return s.DefaultDialogSubjectText(); }, "Topic"},
      {"An empty drag date format stores the default", [](Schedule& s) { s.setDragFormatDate(""); },
       [](Schedule& s) { return s.DragFormatDate(); }, "mm/dd/yyyy"},
      {"An empty singular word reads text 369", [](Schedule& s) { s.setAppointmentsSingular(""); },
       [](Schedule& s) { return s.AppointmentsSingular(); }, "Appointment"},
      {"AllowTimeSelector follows AllowSelector",
       [](Schedule& s) {
         // The time selector is switched on explicitly, so the false read at the end can only come
         // from AllowSelector being off.
         s.setAllowTimeSelector(true);
         s.setAllowSelector(false);
       },
       [](Schedule& s) { return s.AllowTimeSelector(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new control for each case keeps one rule's assignments from reaching the next.
    Schedule s;
    EXPECT_EQ(raisedNumber([&] { c.act(s); }), c.error);
    // Read even after an error, because a refused assignment must leave the old value: MaxDate is
    // still 31 December 2002 after the 420 and 403 errors.
    EXPECT_EQ(c.read(s), c.expected);
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleProperties, ViewModeRaisesItsEventOnEveryAssignmentAndRestartsTheSelector) {
  QSignalSpy changes(control.get(), &Schedule::ViewModeChange);
  control->setViewMode(static_cast<ViewModeConstants>(12));
  ASSERT_EQ(changes.count(), 1);
  // The signal carries the mode that was stored, 0, and not the 12 that was assigned.
  EXPECT_EQ(changes.at(0).at(0).value<ViewModeConstants>(), vmcNormalDayTopTimeLeft);
  control->setSelectorStartDate(day(2002, 1, 5));
  control->setSelectorStartTime(0.5);
  // Assigns the mode already in force: the event still comes, and the selector returns from 5
  // January at 0.5 to MinDate and time 0.
  control->setViewMode(vmcNormalDayTopTimeLeft);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(control->SelectorStartDate(), day(2002, 1, 1));
  EXPECT_EQ(control->SelectorStartTime(), 0);
}

TEST_F(ScheduleProperties, ColumnWidthRaisesItsEventWithTheStoredWidth) {
  QSignalSpy resized(control.get(), &Schedule::AfterColumnResize);
  control->setColumnWidth(1);
  ASSERT_EQ(resized.count(), 1);
  // The smallest width depends on the font: 2 * 10 = 20 with the default size. The event must
  // report this width, not the 1 that was asked for.
  const qint32 smallest = 2 * control->Font().pointSize();
  EXPECT_EQ(resized.at(0).at(0).toInt(), smallest);
  EXPECT_EQ(control->ColumnWidth(), smallest);
  // Even an unchanged width raises the event again, so a handler can't take it as proof of a
  // change.
  control->setColumnWidth(smallest);
  EXPECT_EQ(resized.count(), 2);
}

TEST_F(ScheduleProperties, ZoomRescalesEveryFontFromItsBaseSize) {
  // Sizes are worked out from the base: 10 * 150 / 100 = 15 and 12 * 150 / 100 = 18. Going back to
  // 100 must give exactly 10 and 12, with no error carried over from the scaled sizes.
  control->setZoom(150);
  EXPECT_EQ(control->Font().pointSize(), 15);
  EXPECT_EQ(control->TimeFont().pointSize(), 18);
  EXPECT_EQ(control->DayRoomFont().pointSize(), 15);
  control->setZoom(100);
  EXPECT_EQ(control->Font().pointSize(), 10);
  EXPECT_EQ(control->TimeFont().pointSize(), 12);
  // A font set while zoomed takes effect at its own size and is the base of the next zoom.
  control->setZoom(50);
  QFont larger = control->Font();
  larger.setPointSize(20);
  control->setFont(larger);
  EXPECT_EQ(control->Font().pointSize(), 20);
  // With 20 as the base, a zoom of 200 gives 40. Had the font been read as already scaled by the
  // zoom of 50, its base would be 40 and the result 80.
  control->setZoom(200);
  EXPECT_EQ(control->Font().pointSize(), 40);
}

TEST_F(ScheduleProperties, SelectorPerViewMode) {
  // With a third room, room 2 has a neighbour on both sides and 4 is the first number out of
  // range.
  control->Rooms()->Add("Room3");
  // What the selector must read in a view after the same date, room and time have been assigned;
  // an axis the view lacks reads its "none" value.
  struct Case {
    ViewModeConstants mode;
    double date;
    qint32 room;
    double time;
  };
  // The "none" values where the view has no such axis: -3, 0 and -2.
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, day(2002, 1, 3), 0, 0.375},
      {vmcNormalRoomTopTimeLeft, -3, 2, 0.375},
      {vmcNormalDayRoomTopTimeLeft, day(2002, 1, 3), 2, 0.375},
      {vmcNormalDayLeftTimeTop, day(2002, 1, 3), 0, 0.375},
      {vmcNormalRoomLeftTimeTop, -3, 2, 0.375},
      {vmcNormalDayLeftRoomTopNoTime, day(2002, 1, 3), 2, -2},
      {vmcNormalDayTopRoomLeftNoTime, day(2002, 1, 3), 2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // All cases share one control. The mode change restarts the selector, so positions from the
    // previous case don't carry over.
    control->setViewMode(c.mode);
    control->setSelectorStartDate(day(2002, 1, 3));
    control->setSelectorStartRoom(2);
    control->setSelectorStartTime(0.375);
    EXPECT_EQ(control->SelectorStartDate(), c.date);
    EXPECT_EQ(control->SelectorStartRoom(), c.room);
    EXPECT_DOUBLE_EQ(control->SelectorStartTime(), c.time);
    // Out of range: nothing changes.
    control->setSelectorStartRoom(0);
    control->setSelectorStartRoom(4);
    control->setSelectorStartDate(day(2003, 1, 1));
    EXPECT_EQ(control->SelectorStartRoom(), c.room);
    EXPECT_EQ(control->SelectorStartDate(), c.date);
  }
  // The last view in the table has both a date and a room axis, so the -3 and 0 read here come
  // from the switch and not from the view.
  control->setAllowSelector(false);
  EXPECT_EQ(control->SelectorStartDate(), -3);
  EXPECT_EQ(control->SelectorStartRoom(), 0);
  EXPECT_EQ(control->SelectorStartTime(), -2);
  EXPECT_EQ(control->SelectorCellLength(), 0);
}

TEST_F(ScheduleProperties, SelectedItemChangeOnEverySetInTheGridButNotOfTheSameItemInHostedViews) {
  auto item = control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  QSignalSpy changed(control.get(), &Schedule::SelectedItemChange);
  control->setSelectedItem(item);
  // Selecting the same item again in the grid still raises the event, which makes two.
  control->setSelectedItem(item);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(control->SelectedItem(), item);
  control->setSelectedItem(nullptr);
  // Clearing raises the event only when something was selected, so the second null adds nothing
  // and the count stops at three.
  control->setSelectedItem(nullptr);
  EXPECT_EQ(changed.count(), 3);

  control->setViewMode(vmcMonth);
  // Drops whatever the view switch raised. From here the same item set twice counts once, unlike
  // in the grid, and the month view must receive the selection.
  changed.clear();
  control->setSelectedItem(item);
  control->setSelectedItem(item);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(views.month->selected, item);
}

TEST_F(ScheduleProperties, EnabledFalseClearsTheSelectedItem) {
  auto item = control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  control->setSelectedItem(item);
  // The spy starts after the selection, so the one event counted below comes from disabling the
  // control.
  QSignalSpy changed(control.get(), &Schedule::SelectedItemChange);
  control->setEnabled(false);
  EXPECT_FALSE(control->Enabled());
  // Both the control's own property and Qt's widget state must follow.
  EXPECT_FALSE(control->isEnabled());
  EXPECT_EQ(control->SelectedItem(), nullptr);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ScheduleProperties, HostedViewsGetTheSettingsTheyUse) {
  // A day-planner setting reaches the planner in any view; a month setting only in view 8.
  control->setListHeaderTitleColor(0x123456);
  // The planner receives the colour while the grid is showing, under a key without the "List"
  // prefix of the setter.
  EXPECT_EQ(views.dayPlanner->settings.value("HeaderTitleColor"), 0x123456u);
  control->setMonthHeaderBackColor(0x654321);
  // The control keeps the month colour to itself while the grid is showing, and hands it over on
  // the switch to vmcMonth below.
  EXPECT_FALSE(views.month->settings.contains("HeaderBackColor"));
  control->setAllowDragToFile(true);
  EXPECT_FALSE(views.month->settings.contains("AllowDragToFile"));
  EXPECT_FALSE(views.dayPlanner->settings.contains("AllowDragToFile"));

  control->setViewMode(vmcMonth);
  // The switch hands the month view what it shows with, this setting among them.
  EXPECT_EQ(views.month->settings.value("HeaderBackColor"), 0x654321u);
  control->setAllowDragFromFile(true);
  EXPECT_EQ(views.month->settings.value("AllowDragFromFile"), true);
  // Only the month view is on display, so this setting must not reach the planner.
  EXPECT_FALSE(views.dayPlanner->settings.contains("AllowDragFromFile"));
  // Combined switches arrive combined.
  EXPECT_EQ(views.month->settings.value("AllowCopy"), true);
  control->setAllowMove(false);
  control->setAllowCopy(false);
  // Assigning true while moving is off must still send false, because the view gets the
  // combination of both switches and not the last value assigned.
  control->setAllowCopy(true);
  EXPECT_EQ(views.month->settings.value("AllowCopy"), false);
  control->setMinDate(day(2002, 2, 1));
  // A new date limit reaches the view on display at once, without another view switch.
  EXPECT_EQ(views.month->minDate, day(2002, 2, 1));
}

TEST_F(ScheduleProperties, ContainerIsToldOnceOfEachChangeAndNotOfANoOp) {
  QSignalSpy notices(control.get(), &Schedule::propertyChanged);
  control->setBackColor(0x00FF00);
  control->setBackColor(0x00FF00);
  control->setAllowFind(true);
  control->setEventsFrozen(true);
  control->setCategoryBarWidth(5);
  // Five assignments give three notices. The last of them is for EventsFrozen, so assigning
  // CategoryBarWidth 5 afterwards added none.
  ASSERT_EQ(notices.count(), 3);
  EXPECT_EQ(notices.at(0).at(0).toString(), "BackColor");
  EXPECT_EQ(notices.at(2).at(0).toString(), "EventsFrozen");
  // Starts the count again to show that reading a property sends no notice.
  notices.clear();
  (void)control->EventsFrozen();
  EXPECT_EQ(notices.count(), 0);
}

TEST_F(ScheduleProperties, IsDirtyFalseClearsItemsCategoriesAndRooms) {
  control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  EXPECT_TRUE(control->IsDirty());
  // Assigning true to a control that is already dirty must leave it so; only the false below
  // clears the state.
  control->setIsDirty(true);
  EXPECT_TRUE(control->IsDirty());
  control->setIsDirty(false);
  EXPECT_FALSE(control->IsDirty());
  // A change to the rooms alone makes the control dirty again, so the flag follows the collections
  // and is not just a stored value.
  control->Rooms()->Add("Room3");
  EXPECT_TRUE(control->IsDirty());
}

}  // namespace

namespace {

// While a print job renders, the guarded setters store nothing and raise nothing.
TEST_F(ScheduleProperties, SettersAreRefusedWhilePrinting) {
  QSignalSpy changes(control.get(), &Schedule::ViewModeChange);
  QSignalSpy notices(control.get(), &Schedule::propertyChanged);
  // Set before printing starts, to a date other than the default 1 January. The check at the end
  // can then tell a kept value from a reset one and from the refused 5 January.
  control->setSelectorStartDate(day(2002, 1, 2));
  // Sets the flag directly instead of running a print job. It is cleared before the checks, so the
  // getters are read in the normal state.
  context().state.flags.IsPrinting = true;
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  control->setZoom(150);
  // The new range is valid in itself and would be accepted outside printing, so MinDate staying in
  // 2002 is due to the flag alone.
  control->SetMinMaxDate(day(2003, 1, 1), day(2003, 12, 31));
  control->setSelectorStartDate(day(2002, 1, 5));
  control->setSelectorCellLength(3);
  control->setBackColor(0x0000FF);
  control->setColumnWidth(90);
  context().state.flags.IsPrinting = false;
  EXPECT_EQ(control->ViewMode(), vmcNormalDayTopTimeLeft);
  EXPECT_EQ(control->Zoom(), 100);
  EXPECT_EQ(control->MinDate(), day(2002, 1, 1));
  EXPECT_EQ(control->SelectorStartDate(), day(2002, 1, 2));
  EXPECT_EQ(control->SelectorCellLength(), 0);
  EXPECT_EQ(control->BackColor(), 0xC0FFFFu);
  EXPECT_EQ(control->ColumnWidth(), 60);
  EXPECT_EQ(changes.count(), 0);
  // This spy was already listening when the selector date was set before printing, so the zero
  // also shows that moving the selector sends no property notice.
  EXPECT_EQ(notices.count(), 0);
}

}  // namespace
