/*
 * Checks which frames of the appointment editor are visible, how tall it gets and where its
 * separator lines fall, for various view modes, switches and item states. The fixture gives the
 * editor the control's collections and one item; tests then change a setting and read back child
 * widgets, found by name, or CurrentLayout(). Expected heights are sums in twips, at 15 to the
 * pixel, so a row of 375 is 25 pixels.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QTimeEdit>

#include "mvschedule/editors/appointment/EditorLayout.h"
#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/PropertyBag.h"

namespace {

using Frames = std::array<bool, 7>;  // subject, room, time, priority, display text, provider, category

class EditorLayoutTest : public EditorFixture {
 protected:
  EditorLayoutTest() {
    item = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 30);
    editor.setCategories(control->Categories());
    editor.setProviders(control->Providers());
    editor.setRooms(control->Rooms());
    editor.setSelectedItem(item);
  }

  Frames shown() const {
    Frames f{};
    const char* names[] = {"fraSubject", "fraRoom", "fraTime", "fraPriorityAlarm", "fraDisplayText", "fraProvider",
                           "fraCategory"};
    for (size_t i = 0; i < f.size(); ++i) f[i] = editor.findChild<QFrame*>(names[i])->isVisibleTo(&editor);
    return f;
  }
  // The editor is not shown here, so isVisible() would be false for every child; isVisibleTo()
  // tells whether the child would appear along with the editor.
  bool pickerShown(const char* name) const { return editor.findChild<QWidget*>(name)->isVisibleTo(&editor); }

  // Declared before the editor, so the editor is destroyed first, while the item and the base
  // fixture's control still exist.
  std::shared_ptr<CScheduleEl> item;
  ScheduleProperties editor;
};

struct LayoutCase {
  const char* name;
  std::function<void(ScheduleProperties&)> setup;
  qint32 heightTwips;
  Frames frames;
};

TEST_F(EditorLayoutTest, SwitchSetsGiveTheControlHeightAndTheVisibleFrames) {
  auto allOff = [](ScheduleProperties& e) {
    e.setAllowWarning(false);
    e.setAllowSubject(false);
    e.setAllowRoom(false);
    e.setAllowTime(false);
    e.setAllowDate(false);
    e.setAllowPriority(false);
    e.setAllowAlarm(false);
    e.setAllowDisplayText(false);
    e.setAllowProvider(false);
    e.setAllowCategory(false);
    e.setAllowCustomButton(false);
  };
  // The header's height is measured in pixels and turned into twips; one 20 pixels high would add
  // 300 to the padding.
  const qint32 warning = EditorLayout::kWarningPadding + editor.findChild<QWidget*>("hdrWarning")->height() * 15;
  const LayoutCase cases[] = {
      // Three gaps of 120 twips count whether or not their groups show.
      {"all off", allOff, 360, {false, false, false, false, false, false, false}},
      {"view 2, defaults",
       [](ScheduleProperties& e) { e.setViewMode(2); },
       warning + 375 + 375 + 120 + 855 + 120 + 495 + 120 + 1575 + 375 + 375,
       {true, true, true, true, true, true, true}},
      {"view 0 hides the room", [](ScheduleProperties& e) { e.setViewMode(0); },
       warning + 375 + 120 + 855 + 120 + 495 + 120 + 1575 + 375 + 375, {true, false, true, true, true, true, true}},
      {"view 3 hides the room", [](ScheduleProperties& e) { e.setViewMode(3); },
       warning + 375 + 120 + 855 + 120 + 495 + 120 + 1575 + 375 + 375, {true, false, true, true, true, true, true}},
      {"only the custom button shows the category frame",
       [&](ScheduleProperties& e) {
         // Everything goes off first, so the 375 on top of the three gaps comes from the button
         // alone: 735 in all.
         allOff(e);
         e.setAllowCustomButton(true);
       },
       360 + 375, {false, false, false, false, false, false, true}},
      {"date without time keeps the time frame",
       [&](ScheduleProperties& e) {
         // The time group counts its full 855 even with the time switched off, which gives 1215.
         allOff(e);
         e.setAllowDate(true);
       },
       360 + 855, {false, false, true, false, false, false, false}},
      {"alarm alone keeps the priority frame",
       [&](ScheduleProperties& e) {
         allOff(e);
         e.setAllowWarning(true);
         e.setAllowAlarm(true);
       },
       360 + warning + 495, {false, false, false, true, false, false, false}},
  };
  // Each case gets a new editor, since switches turned off by one case would otherwise carry over
  // into the next.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScheduleProperties fresh;
    fresh.setCategories(control->Categories());
    fresh.setProviders(control->Providers());
    fresh.setRooms(control->Rooms());
    fresh.setSelectedItem(item);
    c.setup(fresh);
    EXPECT_EQ(fresh.HeightTwips(), c.heightTwips);
    Frames f{};
    // The names must stand in the order of Frames, because index i pairs each one with its
    // expected flag.
    const char* names[] = {"fraSubject", "fraRoom", "fraTime", "fraPriorityAlarm", "fraDisplayText", "fraProvider",
                           "fraCategory"};
    for (size_t i = 0; i < f.size(); ++i) f[i] = fresh.findChild<QFrame*>(names[i])->isVisibleTo(&fresh);
    EXPECT_EQ(f, c.frames);
  }
}

TEST_F(EditorLayoutTest, TheWidgetIsAsTallAsItsTwips) {
  editor.setViewMode(2);
  EXPECT_EQ(editor.findChild<QFrame*>("fraWarning")->height() + editor.findChild<QFrame*>("fraMain")->height(),
            editor.height());
  // The widget may be taller than its twips ask for, but not shorter.
  EXPECT_GE(editor.height(), editor.HeightTwips() / 15);
}

TEST_F(EditorLayoutTest, AnAllDayItemShowsNoTimePickersAndNoEndDate) {
  editor.setAllowActivities(true);
  editor.setViewMode(2);
  EXPECT_TRUE(pickerShown("dtpStartTime"));
  EXPECT_TRUE(pickerShown("dtpEndDate"));
  item->setIsEvent(true);
  // The flag was set on the item and not through the editor, so the editor is refreshed before the
  // pickers are read.
  editor.Refresh();
  EXPECT_FALSE(pickerShown("dtpStartTime"));
  EXPECT_FALSE(pickerShown("dtpEndTime"));
  EXPECT_FALSE(pickerShown("dtpEndDate"));
  EXPECT_TRUE(pickerShown("dtpStartDate"));
}

TEST_F(EditorLayoutTest, RoomViewsShowNoDatesAndPutTheTimesInTheirPlace) {
  editor.setViewMode(1);
  EXPECT_FALSE(pickerShown("dtpStartDate"));
  EXPECT_FALSE(pickerShown("dtpEndDate"));
  // A hidden picker still has its geometry, so the date's x can serve as the reference for the
  // time that takes its place.
  EXPECT_EQ(editor.findChild<QTimeEdit*>("dtpStartTime")->x(), editor.findChild<QDateEdit*>("dtpStartDate")->x());
  editor.setViewMode(2);
  EXPECT_GT(editor.findChild<QTimeEdit*>("dtpStartTime")->x(), editor.findChild<QDateEdit*>("dtpStartDate")->x());
}

TEST_F(EditorLayoutTest, ASeriesEditShowsOnlyTheSeriesHeaderInTheTimeFrame) {
  auto other = addItem(day(2002, 3, 5), QStringLiteral("Room2"), timeOf(10, 0), 30);
  other->setGroupId(item->GroupId());
  editor.setViewMode(2);
  editor.setUseRecurrentSeries(true);
  EXPECT_FALSE(pickerShown("dtpStartDate"));
  EXPECT_FALSE(pickerShown("dtpStartTime"));
  EXPECT_FALSE(editor.findChild<QFrame*>("fraRoom")->isVisibleTo(&editor));
  auto* header = editor.findChild<QWidget*>("hdrRecurrenceMsg");
  EXPECT_TRUE(header->isVisibleTo(&editor));
  EXPECT_GE(editor.findChild<QFrame*>("fraTime")->height(), header->height());
  const EditorLayout::Result& r = editor.CurrentLayout();
  // Taking off the warning and the time frame's top leaves the height from that frame down. The
  // header's own height stands where the usual 855 would, followed by 3060 for the gaps and the
  // groups below.
  EXPECT_EQ(r.height - r.warningHeight - r.time.top, header->height() * 15 + 120 + 495 + 120 + 1575 + 375 + 375);
}

TEST_F(EditorLayoutTest, SeparatorLinesSitBelowTheirGroups) {
  editor.setViewMode(2);
  const EditorLayout::Result& r = editor.CurrentLayout();
  EXPECT_TRUE(r.line1Placed);
  // Each line sits 60 twips into the 120 gap below its group: 810 for the first and 1785 for the
  // second.
  EXPECT_EQ(r.line1Top, 375 + 375 + 60);
  EXPECT_EQ(r.line2Top, 375 + 375 + 120 + 855 + 60);
  editor.setAllowSubject(false);
  EXPECT_EQ(editor.CurrentLayout().line1Top, 375 + 60);
  // Without group A the first line keeps its place.
  const int y = editor.findChild<QWidget*>("Line1")->y();
  editor.setAllowRoom(false);
  EXPECT_FALSE(editor.CurrentLayout().line1Placed);
  // With subject and room both off, the 435 is still the value from the layout before, when the
  // room row alone stood above the line.
  EXPECT_EQ(editor.CurrentLayout().line1Top, 375 + 60);
  EXPECT_EQ(editor.findChild<QWidget*>("Line1")->y(), y);
}

// The rule is a static function, so it is asked directly, without the editor. Only the first row
// expects a button: view 0, allowed, with neither series nor group set.
TEST_F(EditorLayoutTest, RecurrenceButtonFollowsViewAndSeries) {
  struct Case {
    qint32 view;
    bool allow, series, group, visible;
  } cases[] = {{0, true, false, false, true}, {1, true, false, false, false}, {4, true, false, false, false},
               {2, false, false, false, false}, {2, true, true, false, false}, {9, true, false, true, false}};
  for (const Case& c : cases)
    EXPECT_EQ(EditorLayout::recurrenceButtonVisible(c.view, c.allow, c.series, c.group), c.visible) << c.view;
}

}  // namespace
