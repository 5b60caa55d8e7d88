/*
 * Checks the sizes and counts that the grid's geometry works out from fonts, view mode, zoom,
 * rooms, categories and providers. Most tests change a setting on the control and read the result
 * from geometry(); some write straight into the context's layout state to see when a cached size
 * is used and when it is measured again. Such direct writes bypass the setters, so a cached value
 * stays as it was until the cache is marked dirty. Expected heights that depend on a font are
 * built from its measured line height, not from fixed pixels.
 */
#include <QFontMetricsF>

#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "platform/Numeric.h"

namespace {

class GridMetrics : public GridFixture {
 protected:
  // Takes the font by value, so the control's own font stays unchanged until the copy is set on
  // it.
  static QFont sized(QFont font, qreal points) {
    font.setPointSizeF(points);
    return font;
  }
  // Font heights differ between machines, so expected sizes are computed from this measurement.
  qreal lineOf(const QFont& font) const { return QFontMetricsF(font).height(); }
};

TEST_F(GridMetrics, SmallestColumnWidthAt825PointsIsHalvedWhereTimeRunsAcross) {
  control->setFont(sized(control->Font(), 8.25));
  // Indexed by view mode. Modes 3, 4 and 5 run time across and need only half of the 16 pixels.
  const qint32 expected[] = {16, 16, 16, 8, 8, 8, 16, 16};
  for (int mode = 0; mode <= 7; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    EXPECT_EQ(geometry().minColumnWidth(), expected[mode]) << "view " << mode;
  }
}

TEST_F(GridMetrics, DayRoomFontSizeIsHandedToTheRooms) {
  control->setDayRoomFont(sized(control->DayRoomFont(), 8.25));
  // The rooms take the size in tenths of a point: 8.25 gives 82.5, handed over as 82 and not
  // rounded up.
  EXPECT_EQ(control->Rooms()->FontSize(), 82);
}

TEST_F(GridMetrics, TimeLabelsAcrossTakeOneLineOnlyForWholeSlotLabels) {
  struct Case {
    ScheduleIncrementConstants increment;
    TimeLayoutConstants layout;
    bool oneLine;
  };
  // Half-hour slots labelled by the hour need a second line. With a line of 15 pixels, one line
  // gives a header of 17 and two lines give 34.
  const Case cases[] = {{sch60Minute, tlHour, true}, {sch30Minute, tiMinute, true}, {sch30Minute, tlHour, false}};
  control->setViewMode(vmcNormalDayLeftTimeTop);
  const qreal line = lineOf(control->Font());
  for (const Case& c : cases) {
    control->setScheduleIncrement(c.increment);
    control->setTimeLayout(c.layout);
    const qint32 expected = c.oneLine ? mv::roundToInt(line + 2) : mv::roundToInt(2 * line + 4);
    EXPECT_EQ(geometry().headerSize(), expected) << c.increment << " minutes, layout " << c.layout;
  }
}

TEST_F(GridMetrics, RoomHeadersDownTheLeftWithoutRoomsAreFourPixelsWide) {
  control->setViewMode(vmcNormalDayTopRoomLeftNoTime);
  roomCount(0);
  // An empty room list still leaves a narrow margin, not zero.
  EXPECT_EQ(geometry().leftMarginCor(), 4);
}

TEST_F(GridMetrics, HiddenHeaderCountsNothingAndTheCachedHeightComesBack) {
  const qint32 height = geometry().headerSize();
  ASSERT_GT(height, 0);
  // Set without marking the cache dirty: the flag has to be honoured at once and must not
  // overwrite the cached height, which is expected back below.
  context().state.layout.HideHeader = true;
  EXPECT_EQ(geometry().headerSize(), 0);
  context().state.layout.HideHeader = false;
  EXPECT_EQ(geometry().headerSize(), height);
}

TEST_F(GridMetrics, CachedSizesAreMeasuredAgainOnlyOnceMarkedDirty) {
  const qint32 margin = geometry().leftMarginCor();
  context().state.layout.TimeMarginWidth += 10;
  EXPECT_EQ(geometry().leftMarginCor(), margin);
  // Without this call the ten extra pixels would go on being ignored.
  context().cache.SetDirty();
  EXPECT_EQ(geometry().leftMarginCor(), margin + 10);
}

TEST_F(GridMetrics, GridDayFromEightForSixteenHoursEndsExactlyAtMidnight) {
  control->setStartTime(QStringLiteral("08:00"));
  EXPECT_EQ(geometry().startTime(), 8 / 24.0);
  // The end is 1.0 and does not wrap round to 0, which would put it before the start. Sixteen
  // hours of half-hour slots make the 32 below.
  EXPECT_EQ(geometry().endTime(), 1.0);
  EXPECT_EQ(geometry().totalTimeCount(), 32);
  control->setViewMode(vmcMonth);
  EXPECT_EQ(geometry().endTime(), 0);
}

TEST_F(GridMetrics, TotalsFollowTheAxesOfEachView) {
  struct Case {
    ViewModeConstants mode;
    qint32 columns;
    qint32 rows;
  };
  // 365 days, 2 rooms, 48 slots.
  const Case cases[] = {{vmcNormalDayTopTimeLeft, 365, 48},   {vmcNormalRoomTopTimeLeft, 2, 48},
                        {vmcNormalDayRoomTopTimeLeft, 730, 48}, {vmcNormalDayLeftTimeTop, 48, 365},
                        {vmcNormalRoomLeftTimeTop, 48, 2},    {vmcNormalDayRoomLeftTimeTop, 48, 730},
                        {vmcNormalDayLeftRoomTopNoTime, 2, 365}, {vmcNormalDayTopRoomLeftNoTime, 365, 2},
                        {vmcMonth, 0, 0},                     {vmcList, 0, 0}};
  for (const Case& c : cases) {
    control->setViewMode(c.mode);
    EXPECT_EQ(geometry().totalColumnCount(), c.columns) << "view " << c.mode;
    EXPECT_EQ(geometry().totalRowCount(), c.rows) << "view " << c.mode;
  }
}

TEST_F(GridMetrics, AllDayBandIsHalfAnItemRowUntilAnAllDayItemNeedsARow) {
  const qint32 item = geometry().eventItemHeight();
  EXPECT_EQ(control->EventHeaderHeight(), item / 2);

  auto event = control->ScheduleItems()->Add(QStringLiteral("holiday"), day(2002, 1, 1), QString(), 0, 30, QString());
  event->setIsEvent(true);
  // The all-day item gets one row with 2 pixels of spacing, and the empty half row stays below the
  // items' share. With an item height of 20 the band grows from 10 to 32. No flag is set by hand,
  // so the change to the item itself has to renew the height.
  EXPECT_EQ(control->EventHeaderHeight(), (item + 2) + item / 2);

  control->setAllowEventHeader(false);
  EXPECT_EQ(control->EventHeaderHeight(), 0);
}

TEST_F(GridMetrics, BandIsWorkedOutAgainOnlyOnceMarkedStale) {
  const qint32 band = control->EventHeaderHeight();
  // The layout field is the stored result itself: a value put there is returned as it stands until
  // the flag asks for a new calculation.
  context().state.layout.EventHeaderHeight = band + 50;
  EXPECT_EQ(control->EventHeaderHeight(), band + 50);
  context().cache.IsDirtyEventHeaderHeight = true;
  EXPECT_EQ(control->EventHeaderHeight(), band);
}

TEST_F(GridMetrics, SetupFontRaisesTheRowHeightButNeverLowersIt) {
  control->setTimeFont(sized(control->TimeFont(), 40));
  // The row has to hold one line of the time font and 4 pixels more.
  const qint32 tall = mv::roundToInt(lineOf(control->TimeFont()) + 4);
  EXPECT_EQ(context().settings.RowHeight, tall);
  control->setTimeFont(sized(control->TimeFont(), 6));
  // A smaller font leaves the height reached before, so the order matters: the large font must
  // come first.
  EXPECT_EQ(context().settings.RowHeight, tall);
}

TEST_F(GridMetrics, TimeSelectorAddsSevenPixelsToTheTimeMargin) {
  const qint32 margin = context().state.layout.TimeMarginWidth;
  control->setAllowTimeSelector(true);
  EXPECT_EQ(context().state.layout.TimeMarginWidth, margin + 7);
  // The seven pixels are part of TimeMarginWidth, so what remains of the left margin is just the
  // bars.
  EXPECT_EQ(geometry().leftMarginCor() - context().state.layout.TimeMarginWidth,
            geometry().categoryBarsSize() + geometry().categoryOtherBarsSize(0));
}

TEST_F(GridMetrics, LeftMarginHoldsTheBarsOfTheSelectedTab) {
  for (int i = 1; i <= 30; ++i) control->Categories()->Add(QStringLiteral("c%1").arg(i), 0xFF);
  for (int i = 1; i <= 40; ++i) control->Providers()->Add(QStringLiteral("p%1").arg(i));
  // One-letter captions keep the bars, not the text, in charge of the widths.
  control->Categories()->setName(QStringLiteral("C"));
  control->Providers()->setCaptionAvailable(QStringLiteral("A"));
  control->Providers()->setCaptionScheduled(QStringLiteral("S"));
  context().cache.SetDirty();
  const qint32 timeMargin = context().state.layout.TimeMarginWidth;
  // 30 bars of 5 pixels, 2 pixels of frame; the captions are narrower.
  EXPECT_EQ(geometry().categoryBarsSize(), 152);
  EXPECT_EQ(geometry().leftMarginCor(), timeMargin + 152);
  control->setSelTab(2);
  // 40 bars of 5 pixels and 2 of frame. Available and scheduled stand side by side on this tab,
  // hence 404 in the margin.
  EXPECT_EQ(geometry().providerAvailableWidth(), 202);
  EXPECT_EQ(geometry().leftMarginCor(), timeMargin + 404);
  control->setViewMode(vmcNormalDayLeftTimeTop);
  EXPECT_EQ(geometry().providerAvailableWidth(), 0);
}

// Zoom 25 of a 2-pixel column rounded to 0 and every count divided by it.
TEST_F(GridMetrics, ZoomedTinyCellsKeepOnePixelAndCountWithoutErrors) {
  // A tiny font keeps the smallest allowed column width from raising the 2 pixels set next; the
  // assertion below confirms it.
  control->setFont(sized(control->Font(), 1));
  control->setColumnWidth(2);
  control->setZoom(25);
  ASSERT_EQ(control->ColumnWidth(), 2);
  // Zoom changes the drawn width only, not the property, and the result is held at 1 so that it
  // can be divided by.
  EXPECT_EQ(geometry().columnWidth(), 1);
  EXPECT_GE(geometry().rowHeight(), 1);
  for (int mode = 0; mode <= 7; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    EXPECT_GT(geometry().visibleColumnCount(), 0) << "view " << mode;
    EXPECT_GT(geometry().visibleRowCount(), 0) << "view " << mode;
    // The results do not matter here; the calls must merely get through without an error, which
    // the final check on boxes() covers.
    geometry().timeFromCor(400, 300);
    geometry().dayFromCor(400, 300, true);
  }
  EXPECT_EQ(boxes(), 0);
}

}  // namespace

namespace {

TEST_F(GridMetrics, UserModeIsTheContainersAndTrueWithoutOne) {
  EXPECT_TRUE(geometry().isUserMode());
  QWidget designer;
  control->setParent(&designer);
  EXPECT_TRUE(geometry().isUserMode());
  // A plain parent without this property counts as user mode; only its value turns the mode off.
  designer.setProperty("UserMode", false);
  EXPECT_FALSE(geometry().isUserMode());
  // A QWidget deletes its children, so the control must leave the local parent before that goes
  // out of scope, as the fixture still uses it.
  control->setParent(nullptr);
}

}  // namespace
