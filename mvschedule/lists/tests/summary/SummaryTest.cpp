/*
 * Checks the schedule summary from its settings up to its painted picture. Settings tests work on
 * a summary of their own, while the others use the fixture's pair and read results from
 * properties, signals, scroll bars or single pixels. Columns are numbered through across the days:
 * with nine shown hours in 30-minute steps a day has 18, so column 18 is both the end of the first
 * day and the start of the second. Many selection tests turn on that double meaning, and on
 * whether a length counts the hidden night between two days. Where pixels are read, the colours
 * are set first and Refresh is called before the look at the picture.
 */
#include <climits>
#include <functional>

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "mvschedule/lists/tests/summary/SummaryFixture.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/tests/support/ScopedTimeZone.h"
#include "platform/ColorRef.h"
#include "platform/PropertyBag.h"
#include "platform/testing/PixelChecks.h"
#include "platform/testing/Snapshots.h"

namespace {

// ---- Increments and widths ----

TEST(SummaryIncrementTest, IncrementsFollowTheirRules) {
  // One row is a list of setter calls in order, then the two increments expected after the last of
  // them.
  struct Case {
    const char* name;
    std::vector<std::pair<char, qint32>> steps;  // 'S' ScheduleIncrement, 's' SubIncrement
    qint32 scheduleIncrement;
    qint32 subIncrement;
  };
  // The order of the calls matters, as each setter may move the other value. Setting 15 pulls a
  // sub-increment of 30 down to 15, while setting the sub-increment to 30 lifts an increment of 10
  // to 30. After 20 and then 15 the result is 60 and 15, since 20 would leave a remainder of 5.
  const Case cases[] = {
      {"7 is no increment", {{'S', 7}}, 60, 30},
      {"sub-increment 7 is none either", {{'s', 7}}, 60, 30},
      {"20 then 15", {{'S', 20}, {'s', 15}}, 60, 15},
      {"30 then 15 pulls the sub-increment down", {{'s', 30}, {'S', 15}}, 15, 15},
      {"sub-increment above the increment", {{'S', 10}, {'s', 30}}, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScheduleSummary summary;
    for (const auto& [which, value] : c.steps) {
      if (which == 'S')
        summary.setScheduleIncrement(value);
      else
        summary.setSubIncrement(value);
    }
    EXPECT_EQ(summary.ScheduleIncrement(), c.scheduleIncrement);
    EXPECT_EQ(summary.SubIncrement(), c.subIncrement);
    // A major column is divided into whole minor columns, so the increment must be a multiple of
    // the sub-increment: 60 and 30 give two.
    EXPECT_EQ(summary.ScheduleIncrement() % summary.SubIncrement(), 0);
  }
}

// In these cases the minor width comes out even and the major width is twice that: 30 gives 16 and
// 32, 35 gives 18 and 36. Zero and negative widths end at the smallest pair, 2 and 4, so a column
// never vanishes.
TEST(SummaryIncrementTest, ColumnWidthsAreWholeMultiplesOfTheRatio) {
  struct Case {
    qint32 width;
    qint32 major;
    qint32 minor;
  };
  // 60 / 30 minutes: a ratio of 2.
  const Case cases[] = {{30, 32, 16}, {32, 32, 16}, {33, 32, 16}, {35, 36, 18}, {1, 4, 2}, {0, 4, 2}, {-5, 4, 2}};
  for (const Case& c : cases) {
    ScheduleSummary summary;
    summary.setMajorColumnWidth(c.width);
    EXPECT_EQ(summary.MajorColumnWidth(), c.major) << c.width;
    EXPECT_EQ(summary.MinorColumnWidth(), c.minor) << c.width;
  }
  // The starting width has not been through the setter: it reads 30, although setting 30 gives 32.
  // Tests that count pixels therefore set the width themselves.
  ScheduleSummary untouched;
  EXPECT_EQ(untouched.MajorColumnWidth(), 30);
}

// Values from a bag need the same care as values from the setters, because the column ratio is a
// division by the sub-increment. Here 0 and 45 give way to 30 and 60, and a width of 0 still
// leaves a minor column of at least one pixel.
TEST(SummaryIncrementTest, IncrementsAndWidthFromABagAreCheckedSoNoRatioIsZero) {
  SetResLanguage(QStringLiteral("en"));
  mv::ScriptedPrompt prompt;
  // In place before the summary is built, so a message box raised while the bag is read would be
  // counted too.
  mv::ScopedPromptService scope(&prompt);
  mv::PropertyBag bag;
  bag.WriteProperty("SubIncrement", 0);
  bag.WriteProperty("ScheduleIncrement", 45);
  bag.WriteProperty("MajorColumnWidth", 0);
  ScheduleSummary summary(bag);
  EXPECT_EQ(summary.SubIncrement(), 30);
  EXPECT_EQ(summary.ScheduleIncrement(), 60);
  EXPECT_GE(summary.MinorColumnWidth(), 1);
  ScopedFakeViews views;
  Schedule schedule;
  // Binding, sizing and painting make use of the ratio and the widths, so a bad value that got
  // through would show here.
  summary.setScheduleObject(&schedule);
  summary.resize(500, 200);
  summary.Refresh();
  EXPECT_EQ(prompt.messageCount(), 0);
  SetResLanguage(QString());
}

TEST(SummaryIncrementTest, SettingsSurviveTheBag) {
  ScheduleSummary summary;
  summary.setSubIncrement(15);
  summary.setMajorColumnWidth(40);
  summary.setAllAttendeeText("Everyone");
  summary.setUseDefaultBarColor(0);
  mv::PropertyBag bag;
  summary.WriteProperties(bag);
  // The default passed is true, so reading false shows that the value really was written to the
  // bag.
  EXPECT_EQ(bag.ReadProperty("AllowLegend", true).toBool(), false);
  ScheduleSummary again(bag);
  EXPECT_EQ(again.SubIncrement(), 15);
  EXPECT_EQ(again.ScheduleIncrement(), 60);
  // Compared with the first summary and not with 40, since the setter may round the width it is
  // given.
  EXPECT_EQ(again.MajorColumnWidth(), summary.MajorColumnWidth());
  EXPECT_EQ(again.AllAttendeeText(), "Everyone");
  EXPECT_EQ(again.UseDefaultBarColor(), 0u);
}

// ---- Without a schedule ----

TEST(SummaryUnboundTest, ShowsTheNoticeAndAnswersNeutrally) {
  SetResLanguage(QStringLiteral("en"));
  ScheduleSummary summary;
  summary.resize(400, 120);
  // Connected before the first Refresh, so the count of one covers that paint alone.
  QSignalSpy repaints(&summary, &ScheduleSummary::Repaint);
  summary.Refresh();
  EXPECT_EQ(repaints.count(), 1);
  EXPECT_FALSE(summary.HorizontalBar()->isVisible());
  const QImage& picture = summary.Picture();
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(5, 60), QColor(Qt::white));
  // The notice is drawn, centred in the top band.
  bool ink = false;
  // Looks through the middle half of the 400 pixels and stops at the first pixel that is not
  // white. One is enough, so the test does not depend on the font.
  for (int x = 100; x < 300 && !ink; ++x)
    for (int y = 2; y < 18 && !ink; ++y) ink = picture.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(ink);
  // With no schedule the date and time both read -3, which cannot be taken for a time of day, and
  // the length reads 0. The slot questions answer false.
  EXPECT_EQ(summary.SelectBarDate(), -3);
  EXPECT_EQ(summary.SelectBarTime(), -3);
  EXPECT_EQ(summary.SelectBarLength(), 0);
  EXPECT_FALSE(summary.SearchNextFreeSlot());
  EXPECT_FALSE(summary.SlotIsFree());
  SetResLanguage(QString());
}

// ---- Bound ----

class SummaryTest : public SummaryFixture {};

TEST_F(SummaryTest, BindingImposesTheSubIncrementOnTheSchedule) {
  Schedule other;
  // Starts at 15 minutes so that the change to the summary's 30 can be seen. A later change of the
  // sub-increment reaches the bound schedule as well.
  other.setScheduleIncrement(sch15Minute);
  summary->setScheduleObject(&other);
  EXPECT_EQ(other.ScheduleIncrement(), sch30Minute);
  summary->setSubIncrement(10);
  EXPECT_EQ(other.ScheduleIncrement(), sch10Minute);
  // Binds the fixture's schedule again before the local one goes out of scope, because the summary
  // outlives this test body.
  summary->setScheduleObject(schedule.get());
}

// Setting a width of 30 gives major columns of 32 pixels and minor ones of 16. Ninety minutes are
// three steps, so the bar covers 3 * 16 = 48 pixels: lm + 48 is its last pixel and lm + 49 is
// outside it.
TEST_F(SummaryTest, AnItemOf90MinutesSpansItsRowAndTheTotalsRow) {
  schedule->SetMinMaxDate(minDate, minDate);
  schedule->setDayLength(8);
  summary->setMajorColumnWidth(30);
  summary->setDefaultBarColor(0x000000FFu);  // red
  summary->setSummaryBarColor(0x0000FF00u);  // green
  summary->setSelectBarTime(timeOf(13, 0));    // the select bars stand well away
  book(minDate, timeOf(8, 0), 90, "Ann");
  summary->Refresh();
  const int lm = summary->LeftMarginWidth();
  // The totals row comes directly under the header and is one line high; the provider rows start
  // below it.
  const int annTop = summary->HeaderHeight() + summary->LineHeight();
  const int annY = annTop + summary->RowHeight() / 2;
  const int totalsY = summary->HeaderHeight() + summary->RowHeight() / 2;
  EXPECT_EQ(pixel(lm + 1, annY), QColor(Qt::red));
  EXPECT_EQ(pixel(lm + 48, annY), QColor(Qt::red));
  EXPECT_NE(pixel(lm + 49, annY), QColor(Qt::red));
  EXPECT_EQ(pixel(lm + 1, totalsY), QColor(Qt::green));
  EXPECT_EQ(pixel(lm + 48, totalsY), QColor(Qt::green));
  EXPECT_NE(pixel(lm + 49, totalsY), QColor(Qt::green));
  // Bob's row stays free.
  EXPECT_NE(pixel(lm + 10, annY + summary->RowHeight()), QColor(Qt::red));
}

TEST_F(SummaryTest, EachProviderRowTakesItsProvidersColourWhenAsked) {
  summary->setUseDefaultBarColor(0);
  book(minDate, timeOf(9, 0), 60, "Bob");
  summary->Refresh();
  const int lm = summary->LeftMarginWidth();
  // The middle of the second provider row, one and a half rows below the top of the first.
  const int bobY = summary->HeaderHeight() + summary->LineHeight() + summary->RowHeight() * 3 / 2;
  // The item starts at 09:00, 60 minutes after the shown start of day 0; five pixels more lie
  // inside its bar.
  const int x = summary->Columns().xOf(0, 60) + 5;
  EXPECT_EQ(pixel(x, bobY), QColor(Qt::red));  // Bob's colour 0x0000FF
  EXPECT_GT(x, lm);
}

// The item keeps the name Carl although the schedule has no such provider. Until the unassigned
// row is switched on it does not count in the totals row either, so the totals agree with the rows
// that are shown.
TEST_F(SummaryTest, AnItemOfAnUnknownProviderShowsOnlyWithTheUnassignedRow) {
  summary->setSummaryBarColor(0x0000FF00u);
  summary->setSelectBarTime(timeOf(13, 0));
  ASSERT_TRUE(book(minDate, timeOf(8, 0), 60, "Carl"));
  // Makes sure the name was stored as given; otherwise the missing bar below would prove nothing.
  ASSERT_EQ(schedule->ScheduleItems()->Item(1)->Provider().toString(), "Carl");
  summary->Refresh();
  const int totalsY = summary->HeaderHeight() + summary->RowHeight() / 2;
  // Not const, because the margin is measured again once the unassigned row has been added.
  int x = summary->LeftMarginWidth() + 5;
  EXPECT_NE(pixel(x, totalsY), QColor(Qt::green));
  summary->setAllowUnassigned(true);
  // "<Unassigned>" widens the margin.
  x = summary->LeftMarginWidth() + 5;
  EXPECT_EQ(pixel(x, totalsY), QColor(Qt::green));
  // The unassigned row follows Ann and Bob, so its middle is two and a half rows down.
  const int unassignedY = summary->HeaderHeight() + summary->LineHeight() + summary->RowHeight() * 5 / 2;
  EXPECT_EQ(pixel(x, unassignedY), QColor(Qt::blue));  // DefaultBarColor 0xFF0000
}

TEST_F(SummaryTest, AnItemIsHeldWithinItsDaysShownHours) {
  summary->setSummaryBarColor(0x0000FF00u);
  // 16:00 for three hours on the first day ends at 17:00 there; 06:00 for three hours on the
  // second day starts at 08:00 there.
  book(minDate, timeOf(16, 0), 180, "Ann");
  // Two of its three hours lie before 08:00, which leaves 08:00 to 09:00, columns 18 and 19.
  book(minDate + 1, timeOf(6, 0), 180, "Ann");
  summary->Refresh();
  const SummaryColumns& c = summary->Columns();
  const int totalsY = summary->HeaderHeight() + summary->RowHeight() / 2;
  // Column 18 is where day one ends, so two pixels to the left of it is the last shown half hour,
  // 16:30 to 17:00.
  const int dayEnd = c.xOfColumn(18);
  EXPECT_EQ(pixel(dayEnd - 2, totalsY), QColor(Qt::green));
  // Day two starts free (the first item does not run into it); its 08:00-09:00 is busy.
  EXPECT_EQ(pixel(c.xOfColumn(18) + 3, totalsY), QColor(Qt::green));
  // Column 20 is 09:00 on day two. The first item would cover columns 16 to 21 if its six steps
  // ran on past the end of its day, so a free column 20 shows that it was cut at 17:00.
  EXPECT_NE(pixel(c.xOfColumn(20) + 3, totalsY), QColor(Qt::green));
  // The second item is not drawn at the end of day one.
  EXPECT_EQ(pixel(c.xOfColumn(16) + 3, totalsY), QColor(Qt::green));
}

TEST_F(SummaryTest, AnItemBeforeTheShownHoursIsNotDrawnInThePreviousDay) {
  summary->setSummaryBarColor(0x0000FF00u);
  // From 05:00 to 06:00, wholly before the shown hours, so there is nothing of it to draw.
  book(minDate + 1, timeOf(5, 0), 60, "Ann");
  summary->Refresh();
  const SummaryColumns& c = summary->Columns();
  const int totalsY = summary->HeaderHeight() + summary->RowHeight() / 2;
  // Columns 14 to 17 are the last two hours of day one and 18 and 19 the first hour of day two,
  // the places on either side of the hidden night.
  for (int column : {14, 15, 16, 17, 18, 19})
    EXPECT_NE(pixel(c.xOfColumn(column) + 3, totalsY), QColor(Qt::green)) << column;
}

TEST_F(SummaryTest, TheHorizontalBarIsEnabledOnlyWhenTheDaysDoNotFit) {
  schedule->SetMinMaxDate(minDate, minDate);
  schedule->setDayLength(8);
  struct Case {
    int width;
    bool enabled;
  };
  for (const Case& c : {Case{700, false}, Case{250, true}}) {
    summary->resize(c.width, 300);
    summary->Refresh();
    // What is left for columns once the vertical bar and the name margin are taken off the width.
    const qint32 gridWidth = c.width - summary->VerticalBar()->width() - summary->LeftMarginWidth();
    EXPECT_EQ(summary->HorizontalBar()->isEnabled(), c.enabled) << c.width;
    if (c.enabled) {
      // The bar counts major columns. One day of eight hours has eight, so a grid with room for
      // four whole ones can scroll by 8 - 4 = 4.
      EXPECT_EQ(summary->HorizontalBar()->maximum(), 8 - gridWidth / summary->MajorColumnWidth());
    }
  }
  // The bar is enabled after the 250-pixel case. It is switched off by hand to show that locking
  // the summary does not switch it on again.
  summary->HorizontalBar()->setEnabled(false);
  summary->setLocked(true);
  EXPECT_FALSE(summary->HorizontalBar()->isEnabled());
}

// While redrawing is off, neither an explicit Refresh nor a changed colour paints. Switching it on
// makes up for both with a single repaint.
TEST_F(SummaryTest, AutoRedrawOffPaintsNothingAndOnRepaintsOnce) {
  QSignalSpy repaints(summary.get(), &ScheduleSummary::Repaint);
  summary->setAutoRedraw(false);
  summary->Refresh();
  summary->setBackColor(0x00123456u);
  EXPECT_EQ(repaints.count(), 0);
  summary->setAutoRedraw(true);
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(SummaryTest, AppointmentsAreReadAgainAtRefresh) {
  summary->setSummaryBarColor(0x0000FF00u);
  // Moves the select bars to column 10, away from the pixel that is read in the first hour.
  summary->setSelectBarTime(timeOf(13, 0));
  book(minDate, timeOf(8, 0), 60, "Ann");
  const int totalsY = summary->HeaderHeight() + summary->RowHeight() / 2;
  const int x = summary->LeftMarginWidth() + 5;
  summary->HorizontalBar()->setValue(0);
  // Booking alone does not change the picture: the new item appears with the next Refresh, and
  // clearing the items likewise shows after one.
  EXPECT_NE(pixel(x, totalsY), QColor(Qt::green));
  summary->Refresh();
  EXPECT_EQ(pixel(x, totalsY), QColor(Qt::green));
  schedule->ScheduleItems()->Clear();
  summary->Refresh();
  EXPECT_NE(pixel(x, totalsY), QColor(Qt::green));
}

TEST_F(SummaryTest, ACaptionChangedBeforeDrawingIsTheOneDrawn) {
  QStringList seen;
  QObject::connect(summary.get(), &ScheduleSummary::BeforeDrawProvider, [&](QString& caption, qint32 index) {
    // Takes the caption down before changing it. It arrives by reference, so what the handler
    // writes goes back to the summary. Rows are numbered from 1 and announced once each, from top
    // to bottom.
    seen << QStringLiteral("%1 %2").arg(index).arg(caption);
    if (index == 2) caption = "A much longer caption for Bob";
  });
  summary->Refresh();
  EXPECT_EQ(seen, QStringList({"1 Ann", "2 Bob"}));
}

// Reads the captions back from the picture by scanning the time band column by column and joining
// inked columns into runs. Each run is then measured: too narrow means a cut caption, too wide
// means two that ran together.
TEST_F(SummaryTest, TimeCaptionsThatWouldRunTogetherAreThinnedOut) {
  // Columns a third as wide as a caption: one in every column would be cut or run into the next.
  const QFont font = summary->Font();
  const QFontMetrics fm(font);
  // The widest advance bounds a caption from above and the narrowest ink bounds it from below.
  // Both come from the full hours 9 to 16 in the summary's own font and time format.
  int widest = 0, narrowestInk = INT_MAX;
  for (int h = 9; h < 17; ++h) {
    const QString caption = mv::model::formatDate(timeOf(h, 0), summary->TimeFormat());
    widest = std::max(widest, fm.horizontalAdvance(caption));
    narrowestInk = std::min(narrowestInk, fm.tightBoundingRect(caption).width());
  }
  summary->setMajorColumnWidth(widest / 3);
  // The setter may round the width, so this makes sure a caption is still wider than two columns,
  // since the thinning out would not be needed otherwise.
  ASSERT_LT(2 * summary->MajorColumnWidth(), widest);
  summary->Refresh();
  const QImage& picture = summary->Picture();
  const QColor ink = mv::ColorRef::toQColor(summary->ForeColor(), summary->palette());
  const QColor fill = mv::ColorRef::toQColor(summary->MarginColor(), summary->palette());
  const int lm = summary->LeftMarginWidth();
  const int gridRight = summary->Surface()->width();
  // Nine shown hours make nine major columns, which is the distance from one day line to the next.
  const int dayWidth = 9 * summary->MajorColumnWidth();
  // The time band above the column lines, without the 2-pixel line where each day ends. Inked
  // columns closer than a quarter caption belong to one caption.
  const int top = summary->LineHeight() + 2;
  const int bottom = summary->HeaderHeight() - 4;
  QList<QPair<int, int>> captions;  // first and last inked column
  for (int x = lm + 1; x < gridRight - 1; ++x) {
    const bool dayLine = (x - lm) % dayWidth < 2;
    if (dayLine || !mv::hasInkNearer(picture, QRect(x, top, 1, bottom - top + 1), ink, fill)) continue;
    // With a widest caption of 40 pixels, a gap of more than 10 starts a new run and a smaller
    // one, as between two letters, extends the last.
    if (captions.isEmpty() || x - captions.last().second > widest / 4)
      captions.append({x, x});
    else
      captions.last().second = x;
  }
  // One cut by the grid's right end says nothing.
  if (!captions.isEmpty() && captions.last().second > gridRight - widest) captions.removeLast();
  // Every caption drawn is whole and stands apart.
  ASSERT_GE(captions.size(), 2);
  for (const auto& [first, last] : captions) {
    // The two pixels below and the one above leave room for the difference between measured and
    // painted text.
    EXPECT_GE(last - first + 1, narrowestInk - 2) << first;
    EXPECT_LE(last - first + 1, widest + 1) << first;
  }
}

TEST_F(SummaryTest, ProviderRowsAndTheSelectionFollowADarkPaletteUnlessTheHostFixedTheirColours) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(10, 0));
  summary->setSelectBarLength(120);
  summary->setPalette(mv::darkPalette());
  summary->Refresh();
  // The palette's base colour is the expected ground for the name margin and for the selection, as
  // long as no colour has been set for them.
  const QColor window = summary->palette().color(QPalette::Base);
  const QColor text = mv::ColorRef::toQColor(summary->ForeColor(), summary->palette());
  const int lm = summary->LeftMarginWidth();
  const int annTop = summary->HeaderHeight() + summary->LineHeight();
  // Where Ann's name stands, drawn in by two pixels at the top and bottom to keep clear of the
  // row's edges.
  const QRect annName(22, annTop + 2, lm - 22, summary->RowHeight() - 4);
  // The middle of column 5, 10:30 to 11:00. The selection runs from 10:00 for 120 minutes, columns
  // 4 to 7, so the point is well inside it.
  const QPoint inSelection(summary->Columns().xOfColumn(5) + summary->Columns().minorWidth() / 2,
                           annTop + summary->RowHeight() / 2);
  EXPECT_EQ(pixel(lm - 3, annTop + summary->RowHeight() / 2), window);
  EXPECT_TRUE(mv::hasInkNearer(summary->Picture(), annName, text, window));
  EXPECT_EQ(pixel(inSelection.x(), inSelection.y()), window);

  // Colours the host set stay as they are, white too, and survive the bag.
  summary->setLeftMarginColor(0x00FFFFFFu);
  summary->setSelectBackColor(0x00FFFFFFu);
  mv::PropertyBag bag;
  summary->WriteProperties(bag);
  ScheduleSummary restored(bag);
  // The same size as the first summary, so that the margin and the points measured there hold for
  // both in the loop below.
  restored.resize(summary->size());
  restored.setPalette(mv::darkPalette());
  restored.setScheduleObject(schedule.get());
  // The selection is set again here, so the test does not rely on the bag for it.
  restored.setSelectBarDate(minDate);
  restored.setSelectBarTime(timeOf(10, 0));
  restored.setSelectBarLength(120);
  for (ScheduleSummary* shown : {summary.get(), &restored}) {
    shown->Refresh();
    const QImage& picture = shown->Picture();
    EXPECT_EQ(picture.pixelColor(lm - 3, annTop + summary->RowHeight() / 2), QColor(Qt::white));
    // On a ground fixed to white the name has to be dark to be read, although the palette's own
    // text is light.
    EXPECT_TRUE(mv::hasInkNearer(picture, annName, Qt::black, Qt::white));
    EXPECT_EQ(picture.pixelColor(inSelection), QColor(Qt::white));
  }
}

// ---- Selection ----
// ---- Selection ----

TEST_F(SummaryTest, SelectBarsReadTheirDayBoundariesByTheDirectionTheyLastMoved) {
  struct Case {
    const char* name;
    qint32 start;  // left bar before the drag
    double date;
    double time;
  };
  // Both cases end on column 18 and differ in the direction of the last move. Starting at 17, the
  // bar moves right and reads as day 0 at 17:00; starting at 20, it moves left and reads as day 1
  // at 08:00.
  const Case cases[] = {
      {"dragged right onto a day start: the end of the day before", 17, 0, timeOf(17, 0)},
      {"dragged left onto a day start: the start of that day", 20, 1, timeOf(8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Turns a column into a date and time: 20 / 18 is day 1, and the remainder of 2 steps is
    // 09:00.
    summary->setSelectBarDate(minDate + c.start / 18);
    summary->setSelectBarTime(timeOf(8, 0) + (c.start % 18) * 30 / 1440.0);
    summary->setSelectBarLength(120);
    ASSERT_EQ(summary->LeftColumn(), c.start);
    dragBar(c.start, 18);
    EXPECT_EQ(summary->LeftColumn(), 18);
    EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate + c.date);
    EXPECT_NEAR(summary->SelectBarTime(), c.time, 1e-9);
  }
}

// A press away from the bars starts a new selection. Column 18 then reads as 08:00 on the second
// day and not as 17:00 on the first, because the step selected is the one to its right.
TEST_F(SummaryTest, APressSelectsOneStepAtThePressedColumn) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(10, 30));
  // 10:30 is 150 minutes after 08:00, so the left bar stands on column 5, clear of the column
  // pressed below.
  ASSERT_EQ(summary->LeftColumn(), 5);
  QSignalSpy changes(summary.get(), &ScheduleSummary::SelectionChanged);
  press(columnPoint(18) + QPoint(3, 0));
  release(columnPoint(18) + QPoint(3, 0));
  EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate + 1);
  EXPECT_NEAR(summary->SelectBarTime(), timeOf(8, 0), 1e-9);
  EXPECT_EQ(summary->SelectBarLength(), 30);
  ASSERT_GE(changes.count(), 1);
  // The third argument of the signal is the length, which must agree with the property.
  EXPECT_EQ(changes.last().at(2).toInt(), 30);
}

// The right bar starts on column 8, four steps of 30 minutes after 10:00. Dragged to column 2,
// beyond the left bar on 4, it stops at 5 and leaves the smallest selection, one step.
TEST_F(SummaryTest, TheRightBarStaysRightOfTheLeftBar) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(10, 0));
  summary->setSelectBarLength(120);
  ASSERT_EQ(summary->RightColumn(), 8);
  dragBar(8, 2);
  EXPECT_EQ(summary->LeftColumn(), 4);
  EXPECT_EQ(summary->RightColumn(), 5);
  EXPECT_EQ(summary->SelectBarLength(), 30);
}

TEST_F(SummaryTest, LengthsAreWholeStepsAndCountTheHiddenNight) {
  struct Case {
    double time;
    qint32 length;
    qint32 read;
  };
  // A length of 10 becomes one full step and 95 becomes three. In the last case 18:00 falls in the
  // hidden night, so the 120 minutes are laid out in shown time; read back, the night counts too,
  // and 16:00 to 09:00 is 17 hours.
  const Case cases[] = {
      {timeOf(8, 0), 10, 30},
      {timeOf(8, 0), 95, 90},
      {timeOf(16, 0), 120, 17 * 60},  // 16:00 on, two hours of shown time end at 09:00 the next day
  };
  summary->setSelectBarDate(minDate);
  for (const Case& c : cases) {
    summary->setSelectBarTime(c.time);
    summary->setSelectBarLength(c.length);
    EXPECT_EQ(summary->SelectBarLength(), c.read) << c.length;
  }
}

// The host still hears of the press, but the left bar stays on column 0 instead of going to 10.
TEST_F(SummaryTest, LockedTakesMouseDownButMakesNoSelection) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(8, 0));
  summary->setLocked(true);
  QSignalSpy downs(summary.get(), &ScheduleSummary::MouseDown);
  press(columnPoint(10));
  release(columnPoint(10));
  EXPECT_EQ(downs.count(), 1);
  EXPECT_EQ(summary->LeftColumn(), 0);
}

TEST_F(SummaryTest, DraggingABarRepaintsOnlyTheColumnsItCrossed) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(9, 0));
  summary->setSelectBarLength(60);
  summary->Refresh();
  // The full paint, kept as the measure for the small one.
  const QRect whole = summary->LastPaintRect();
  const QPoint start = columnPoint(2);
  moveFree(start);
  press(start);
  // The bar is still held here, and the dirty area is read before the release so that nothing
  // painted by the release can take its place.
  moveHeld(columnPoint(3));
  const QRect dirty = summary->LastPaintRect();
  release(columnPoint(3));
  EXPECT_EQ(summary->LeftColumn(), 3);
  // One column was crossed, so the area is that column and the bar's own width on either side. The
  // two checks below set its least extent: too small an area would leave traces of the bar at its
  // old place.
  EXPECT_LT(dirty.width(), 3 * summary->MinorColumnWidth());
  EXPECT_LT(dirty.width(), whole.width() / 4);
  EXPECT_LE(dirty.left(), summary->Columns().xOfColumn(2) - 2);
  EXPECT_GE(dirty.right(), summary->Columns().xOfColumn(3) + 3);
}

TEST_F(SummaryTest, AProviderClickNeedsPressAndReleaseOnOneProviderRow) {
  std::vector<qint32> clicks;
  QObject::connect(summary.get(), &ScheduleSummary::ProviderClick, [&](qint32 row, qint16, qint16) { clicks.push_back(row); });
  // Switched on before the rows are measured, so that the third row exists.
  summary->setAllowUnassigned(true);
  const int x = 10;
  const int totals = summary->HeaderHeight() + 3;
  const int ann = summary->HeaderHeight() + summary->LineHeight() + 3;
  const int bob = ann + summary->RowHeight();
  const int unassigned = bob + summary->RowHeight();
  struct Case {
    int pressY;
    int releaseY;
    std::vector<qint32> expected;
  };
  // Ann and Bob report 1 and 2, and the unassigned row reports 0. The totals row sends no click,
  // nor does a press on Ann that is released on Bob.
  const Case cases[] = {{ann, ann, {1}}, {bob, bob, {2}}, {unassigned, unassigned, {0}}, {totals, totals, {}}, {ann, bob, {}}};
  for (const Case& c : cases) {
    clicks.clear();
    press(QPoint(x, c.pressY));
    release(QPoint(x, c.releaseY));
    EXPECT_EQ(clicks, c.expected) << c.pressY << " " << c.releaseY;
  }
}

TEST_F(SummaryTest, CtrlArrowsMoveByWholeDays) {
  // Narrow enough that the seven days do not fit, as the bar must be enabled for the keys to
  // scroll.
  summary->resize(300, 300);
  summary->Refresh();
  QScrollBar* bar = summary->HorizontalBar();
  ASSERT_TRUE(bar->isEnabled());
  QSignalSpy scrolls(summary.get(), &ScheduleSummary::HScroll);
  const qint32 perDay = summary->Columns().majorPerDay();  // 9
  QTest::keyClick(summary.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), perDay);
  QTest::keyClick(summary.get(), Qt::Key_Right);
  EXPECT_EQ(bar->value(), perDay + 1);
  // From 10, one column into day two, this goes back to that day's start at 9 and not by nine
  // columns to 1.
  QTest::keyClick(summary.get(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), perDay);
  QTest::keyClick(summary.get(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(summary.get(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(summary.get(), Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  // Six of the keys could move the bar, and the Ctrl+Left pressed at 0 changes nothing and sends
  // no signal, which leaves five.
  EXPECT_EQ(scrolls.count(), 5);
}

TEST_F(SummaryTest, ShowTimeAndShowProviderScrollOnlyWhenNeeded) {
  summary->resize(300, 100);
  summary->Refresh();
  QScrollBar* bar = summary->HorizontalBar();
  // 08:30 on the first day is already in view, so the bar stays where it is.
  summary->ShowTime(minDate, timeOf(8, 30), 30);
  EXPECT_EQ(bar->value(), 0);
  summary->ShowTime(minDate + 3, timeOf(12, 0), 60);
  const qint32 later = bar->value();
  EXPECT_GT(later, 0);
  // A date before the first day scrolls to the very beginning. An unknown provider leaves the
  // vertical bar alone.
  summary->ShowTime(minDate - 10, timeOf(8, 0));
  EXPECT_EQ(bar->value(), 0);
  summary->ShowProvider("Nobody");
  EXPECT_EQ(summary->VerticalBar()->value(), 0);
}

// The search starts one step after the present selection and keeps its length, so from a free
// 08:00 it goes to 08:30, still 60 minutes long. When nothing is free it returns false and leaves
// the selection and the signal alone.
TEST_F(SummaryTest, SearchNextFreeSlotMovesOneStepOrReturnsFalse) {
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(8, 0));
  summary->setSelectBarLength(60);
  QSignalSpy changes(summary.get(), &ScheduleSummary::SelectionChanged);
  EXPECT_TRUE(summary->SearchNextFreeSlot());
  EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate);
  EXPECT_NEAR(summary->SelectBarTime(), timeOf(8, 30), 1e-9);
  EXPECT_EQ(summary->SelectBarLength(), 60);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(summary->SlotIsFree());

  // Every room busy all week: nothing is free.
  for (int d = 0; d < 7; ++d)
    for (const auto& room : *schedule->Rooms()) book(minDate + d, timeOf(8, 0), 9 * 60, "Ann", room->Name());
  // Drops the signal of the successful search, so the count below belongs to the failing one.
  changes.clear();
  EXPECT_FALSE(summary->SearchNextFreeSlot());
  EXPECT_NEAR(summary->SelectBarTime(), timeOf(8, 30), 1e-9);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(summary->SlotIsFree());
}

// Column 32 is 24:00 on the first day and 08:00 on the second. Whichever way the left bar came to
// it, the search must go on to a later column and give a time on the second day.
TEST_F(SummaryTest, TheNextFreeSlotNeverLiesBeforeTheSelectionOfADayEndingAtMidnight) {
  schedule->setDayLength(16);  // 08:00 to 24:00, 32 columns a day
  summary->Refresh();
  struct Case {
    const char* name;
    std::function<void()> select;
    qint32 left;    // the left bar's column, with the selection's length
    qint32 length;
    qint32 nextLeft;
    double nextTime;
  };
  const Case cases[] = {
      {"the last step of the day", [&] { summary->setSelectBarTime(timeOf(23, 30)); }, 31, 30, 32, timeOf(8, 0)},
      {"a left bar dragged right onto the next day's start",
       [&] {
         summary->setSelectBarTime(timeOf(23, 0));
         // The right bar goes first, from 31 to 33, which leaves room for the left one to move
         // from 30 to 32 with a step between them.
         dragBar(31, 33);
         dragBar(30, 32);
       },
       32, 30, 33, timeOf(8, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    summary->ShowDateTime(minDate, timeOf(8, 0));
    // Sets date, time and length afresh, so the second case does not start from where the first
    // one's search ended.
    summary->setSelectBarDate(minDate);
    summary->setSelectBarTime(timeOf(8, 0));
    summary->setSelectBarLength(30);
    c.select();
    ASSERT_EQ(summary->LeftColumn(), c.left);
    EXPECT_EQ(summary->SelectBarLength(), c.length);
    EXPECT_TRUE(summary->SlotIsFree());
    ASSERT_TRUE(summary->SearchNextFreeSlot());
    EXPECT_EQ(summary->LeftColumn(), c.nextLeft);
    EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate + 1);
    EXPECT_NEAR(summary->SelectBarTime(), c.nextTime, 1e-9);
    EXPECT_EQ(summary->SelectBarLength(), 30);
    // Found slots keep the length of one step, so the right bar stands on the next column.
    EXPECT_EQ(summary->RightColumn(), c.nextLeft + 1);
  }
}

// A span that ended exactly at 24:00 was taken to cross the night after it and came out one step
// long; a right bar on a day boundary read as the next day's start when it had last moved left.
TEST_F(SummaryTest, ASelectionEndingAtMidnightKeepsItsLength) {
  schedule->setDayLength(16);  // 08:00 to 24:00, 32 columns a day
  summary->Refresh();
  struct Case {
    const char* name;
    double time;
    qint32 before;  // a length set first, so the right bar comes from further right
    qint32 length;
    qint32 right;
  };
  // From 23:00, column 30, both 60 and 540 minutes end on column 32, once as 24:00 and once as
  // 08:00 the next day. The column alone cannot tell them apart, so the length set must decide how
  // it reads. For 25 hours the end is 24:00 on the second day, column 64.
  const Case cases[] = {
      {"the last hour", timeOf(23, 0), 0, 60, 32},
      {"the last two hours", timeOf(22, 0), 0, 120, 32},
      {"the evening", timeOf(16, 0), 0, 480, 32},
      {"shortened from the next morning", timeOf(23, 0), 600, 60, 32},
      {"to the next day's start", timeOf(23, 0), 0, 540, 32},
      {"over the night to 09:00", timeOf(23, 0), 0, 600, 34},
      {"a day and an hour", timeOf(23, 0), 0, 25 * 60, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    summary->setSelectBarDate(minDate);
    summary->setSelectBarTime(c.time);
    // Starts from one step, so each length under test is a real change and must send its signal.
    summary->setSelectBarLength(30);
    // Setting 600 first puts the right bar on column 34, so that it reaches 32 from the right; in
    // the other cases it comes from the left.
    if (c.before > 0) summary->setSelectBarLength(c.before);
    // Created after the preparation, so it counts just the one setter call below.
    QSignalSpy changes(summary.get(), &ScheduleSummary::SelectionChanged);
    summary->setSelectBarLength(c.length);
    EXPECT_EQ(summary->RightColumn(), c.right);
    EXPECT_EQ(summary->SelectBarLength(), c.length);
    EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate);
    EXPECT_NEAR(summary->SelectBarTime(), c.time, 1e-9);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][2].toInt(), c.length);
  }

  // The free hour at the end of a busy day is found with its length.
  for (const auto& room : *schedule->Rooms()) book(minDate, timeOf(8, 0), 15 * 60, "Ann", room->Name());
  // The rooms are booked from 08:00 for 15 hours, up to 23:00. The one place left on this day for
  // 60 minutes is columns 30 to 32, and it ends exactly at midnight.
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(8, 0));
  summary->setSelectBarLength(60);
  ASSERT_TRUE(summary->SearchNextFreeSlot());
  EXPECT_DOUBLE_EQ(summary->SelectBarDate(), minDate);
  EXPECT_NEAR(summary->SelectBarTime(), timeOf(23, 0), 1e-9);
  EXPECT_EQ(summary->SelectBarLength(), 60);
  EXPECT_EQ(summary->RightColumn(), 32);
  EXPECT_TRUE(summary->SlotIsFree());
}

// On a day starting at 00:00 and shorter than 24 hours the hidden night lies before midnight, and a
// span reaching the next day's start was stretched by a night (15:00 + 540 minutes on a day to 16:00
// read 1020). Every span from a column of two days to a day boundary after it, the end of a day or
// the start of the next, reads back as set, for days starting at 00:00, 06:00 and 08:00 of every
// length the schedule takes, in zones whose clocks change forward and back by an hour and by half
// an hour, and one half an hour off the hour, whatever the zone of the machine running it.
TEST_F(SummaryTest, EverySpanEndingAtADayBoundaryReadsBackAsSet) {
  // Values only: neither control paints.
  schedule->setAutoRedraw(false);
  summary->setAutoRedraw(false);
  const struct {
    const char* zone;
    QDate first;  // the clocks change on the next day
    qint32 before, after;  // minutes from UTC at noon on either day
  } days[] = {
      {"America/New_York", {2026, 3, 7}, -300, -240},
      {"America/New_York", {2026, 10, 31}, -240, -300},
      {"Europe/Berlin", {2026, 3, 28}, 60, 120},
      {"Pacific/Auckland", {2026, 4, 4}, 780, 720},
      {"Australia/Lord_Howe", {2026, 4, 4}, 660, 630},
      {"Australia/Lord_Howe", {2026, 10, 3}, 630, 660},
      {"Asia/Kolkata", {2026, 3, 7}, 330, 330},
  };
  QStringList wrong;
  for (const auto& d : days) {
    // Lives for one round of the loop, so each entry runs in its own zone.
    const ScopedTimeZone zone(d.zone);
    // Qt reads TZ afresh as it converts a local time: these are days of that zone.
    const auto offset = [](const QDate& day) { return QDateTime(day, QTime(12, 0)).offsetFromUtc() / 60; };
    // Confirms that the clocks really change between the two days, from -300 to -240 minutes in
    // the first entry. Without this, missing zone data would let the lengths pass untested.
    ASSERT_EQ(offset(d.first), d.before) << d.zone;
    ASSERT_EQ(offset(d.first.addDays(1)), d.after) << d.zone;
    const double first = mv::OleDate::fromDate(d.first);
    schedule->SetMinMaxDate(first, first + 1);
    for (const qint32 start : {0, 6 * 60, 8 * 60}) {
      // A shown day may not run past midnight: a start of 00:00 allows up to 24 hours, 06:00 up to
      // 18 and 08:00 up to 16.
      for (qint32 hours = 9; hours <= 24 && start + hours * 60 <= 1440; ++hours) {
        schedule->setStartTime(QTime(0, 0).addSecs(start * 60).toString(QStringLiteral("hh:mm")));
        schedule->setDayLength(hours);
        const qint32 perDay = hours * 2;
        // Minutes from midnight of the first day: the ends of both days, the starts of the next.
        const qint32 boundaries[] = {start + hours * 60, 1440 + start, 1440 + start + hours * 60, 2880 + start};
        // Goes through the columns of both days. With 18 a day, column 20 is day 1, two steps in.
        for (qint32 column = 0; column < 2 * perDay; ++column) {
          const qint32 day = column / perDay;
          const qint32 minutes = start + (column % perDay) * 30;
          for (const qint32 boundary : boundaries) {
            // Clock minutes from the column to the boundary, hidden night included. For an 08:00
            // start and nine hours, column 20 is 1440 + 540 = 1980 and the second day ends at
            // 2460, which gives 480.
            const qint32 length = boundary - (day * 1440 + minutes);
            // Boundaries at or before the column give no span to select.
            if (length <= 0) continue;
            summary->setSelectBarDate(first + day);
            summary->setSelectBarTime(minutes / 1440.0);
            summary->setSelectBarLength(length);
            // Rounds up to whole days, so a day's end and the next day's start give the same
            // column. With start 480 and 18 columns a day, 1020 gives 1979 / 1440 = 1 and 1920
            // gives 2879 / 1440 = 1, both column 18.
            const qint32 right = (boundary - start + 1439) / 1440 * perDay;
            // Dates are whole numbers and can be compared exactly; times are fractions and get a
            // tolerance.
            const bool asSet = summary->LeftColumn() == column && summary->RightColumn() == right &&
                               summary->SelectBarDate() == first + day &&
                               std::abs(summary->SelectBarTime() - minutes / 1440.0) < 1e-9 &&
                               summary->SelectBarLength() == length;
            if (!asSet)
              wrong << QStringLiteral("%1 %2, day %3:%4 for %5 h, column %6 + %7 minutes: columns %8-%9, length %10")
                           .arg(QLatin1String(d.zone), d.first.toString(Qt::ISODate))
                           .arg(start / 60)
                           .arg(start % 60, 2, 10, QChar('0'))
                           .arg(hours)
                           .arg(column)
                           .arg(length)
                           .arg(summary->LeftColumn())
                           .arg(summary->RightColumn())
                           .arg(summary->SelectBarLength());
          }
        }
      }
    }
  }
  // Failures are gathered over the whole run and the first five are printed, which keeps the
  // message readable when many combinations fail together.
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, the first: " << wrong.mid(0, 5).join("; ").toStdString();
}

// A host setting the date before the time got the day before: the date moved the left bar right onto
// a day start, which then read as the end of the day before; and 24:00 as the bar reads it, written
// back, went to the start of the day.
TEST_F(SummaryTest, TheDateAndTimeReadAsSetInEitherOrder) {
  schedule->setDayLength(16);  // 08:00 to 24:00
  const double day = minDate + 2;
  // Fills the day before, so a search that started from there by mistake would not hit on a free
  // slot in it.
  for (const auto& room : *schedule->Rooms()) book(day - 1, timeOf(8, 0), 16 * 60, "Ann", room->Name());
  struct Order {
    const char* name;
    std::function<void(ScheduleSummary&, double time)> set;
  };
  // The orders bring the left bar to its place from both sides: from the start of the range it
  // moves right, from the later selection it moves left. The last one writes back what it has just
  // read, which must change nothing.
  const Order orders[] = {
      {"date, then time",
       [&](ScheduleSummary& s, double time) {
         s.setSelectBarDate(day);
         s.setSelectBarTime(time);
       }},
      {"time, then date",
       [&](ScheduleSummary& s, double time) {
         s.setSelectBarTime(time);
         s.setSelectBarDate(day);
       }},
      {"date, then time, from a later selection",
       [&](ScheduleSummary& s, double time) {
         s.setSelectBarDate(day + 3);
         s.setSelectBarTime(timeOf(15, 0));
         s.setSelectBarDate(day);
         s.setSelectBarTime(time);
       }},
      {"time read back and written again",
       [&](ScheduleSummary& s, double time) {
         s.setSelectBarTime(time);
         s.setSelectBarDate(day);
         s.setSelectBarTime(s.SelectBarTime());
         s.setSelectBarDate(s.SelectBarDate());
       }},
  };
  // 1.0 is 24:00, the end of the day, and must stay so instead of becoming 0 or the start of the
  // next day.
  for (const double time : {timeOf(10, 0), 1.0}) {
    for (const Order& order : orders) {
      SCOPED_TRACE(testing::Message() << order.name << " at " << time * 24);
      // A new summary for each order, because the direction in which a bar last moved would
      // otherwise carry over from the order before.
      ScheduleSummary fresh;
      fresh.resize(700, 300);
      fresh.setScheduleObject(schedule.get());
      order.set(fresh, time);
      EXPECT_DOUBLE_EQ(fresh.SelectBarDate(), day);
      EXPECT_NEAR(fresh.SelectBarTime(), time, 1e-9);
      if (time == 1.0) continue;
      fresh.setSelectBarLength(60);
      EXPECT_EQ(fresh.SelectBarLength(), 60);
      // The day before is booked whole: the search goes on from one step after the selection.
      ASSERT_TRUE(fresh.SearchNextFreeSlot());
      EXPECT_DOUBLE_EQ(fresh.SelectBarDate(), day);
      // One step after 10:00 on the same day, with the length of 60 minutes kept.
      EXPECT_NEAR(fresh.SelectBarTime(), timeOf(10, 30), 1e-9);
      EXPECT_EQ(fresh.SelectBarLength(), 60);
    }
  }
}

TEST_F(SummaryTest, Pictures) {
  const QString providers[] = {"Ann", "Bob"};
  for (int d = 0; d < 4; ++d) {
    // Four items a day, two hours apart and 60 or 90 minutes long, with Ann and Bob taking turns.
    // Odd days start an hour later, so the latest item ends at 16:30, still within the shown
    // hours.
    for (int h = 0; h < 4; ++h) book(minDate + d, timeOf(8 + 2 * h + (d % 2), 0), 60 + 30 * (h % 2), providers[(d + h) % 2]);
  }
  // Added after the summary was bound, with a name long enough to widen the margin, which the last
  // check relies on.
  schedule->Providers()->Add("Carla Mendes-Whitaker", 0x00008000u);
  book(minDate, timeOf(13, 0), 150, "Carla Mendes-Whitaker");
  summary->setSelectBarDate(minDate);
  summary->setSelectBarTime(timeOf(10, 0));
  summary->setSelectBarLength(90);
  summary->resize(760, 220);
  summary->show();
  // The callback repaints the summary so that each picture shows its present state.
  mv::writeSnapshots(*summary, "summary-busy", [&] { summary->Refresh(); });
  EXPECT_GT(summary->LeftMarginWidth(), 100);
}

}  // namespace
