/*
 * Paints the date and room headers, the time margin, the event band and the corner tabs, and
 * checks the result by pixels, by raised signals or by state left in the context. MarginPaint
 * wraps each paint call; HeaderPaint shortens the captions and TimeMarginPaint starts at 08:00.
 * Handlers connected to the Before...HeaderDraw signals run in the middle of a paint and change a
 * cell through the references they get. Header heights depend on the font, so positions are taken
 * from geometry() after a test has set its format and view.
 */
#include <QCoreApplication>
#include <QSignalSpy>

#include "mvschedule/grid/layout/paint/MarginPainter.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/layout/paint/TimeMarginPainter.h"
#include "mvschedule/grid/layout/tests/support/PainterFixture.h"
#include "mvschedule/model/resources/CProviderCol.h"

namespace {

constexpr double kMinDate = 37257;  // 1 January 2002
// This and kButtonShadow go through color() before being compared with a pixel.
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kButtonShadow = 0x80000010;

class MarginPaint : public PainterFixture {
 protected:
  MarginPaint() {
    // The tests compute positions as multiples of these sizes: column k starts 100 * k pixels from
    // the left margin, row k 30 * k pixels below the band.
    control->setColumnWidth(100);
    control->setRowHeight(30);
  }
  // Each call gives a new painter over the same context, so tab rectangles, layout and selection
  // outlast it.
  MarginPainter painter() { return MarginPainter(context()); }
  void paintHeaders() {
    paint([&](QPainter& p) { painter().DrawHeaders(p); });
  }
  void paintTimeMargin() {
    paint([&](QPainter& p) { painter().DrawTimeMargin(p); });
  }
  void paintTabs(bool cornerOnly = false) {
    paint([&](QPainter& p) { painter().DrawTabs(p, cornerOnly); });
  }
  int marginWidth() { return context().state.layout.TimeMarginWidth; }
  // The first time row starts here, under the headers and the event band.
  int bandBottom() { return geometry().headerSize() + control->EventHeaderHeight(); }
};

// Short one-line captions, so that a cell's left part shows only its background.
class HeaderPaint : public MarginPaint {
 protected:
  HeaderPaint() { control->setHeaderDateFormat("d"); }
  // A point inside date cell k of view 0, left of its centred caption.
  QColor dayCell(int k) { return at(geometry().leftMarginCor() + k * 100 + 5, geometry().headerSize() / 2); }
};

TEST_F(HeaderPaint, DateHeaderEventRecoloursOneCellAndItsSettersWaitForThePaintToEnd) {
  int raised = 0;
  QObject::connect(control.get(), &Schedule::BeforeDateHeaderDraw, control.get(),
                   [&](double date, QString&, quint32& back, quint32&) {
                     // The count also varies the colour set below, so each call of the setter is a
                     // real change and not a repeat of the last value.
                     ++raised;
                     // Writing through the reference recolours this one cell; its neighbours keep
                     // the button face.
                     if (date == kMinDate + 1) back = kRed;
                     // A host that restyles from inside the event: the next picture shows it.
                     control->setDayRoomBackColor(kBlue + raised);
                   });
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  paintHeaders();
  EXPECT_EQ(raised, geometry().visibleDayCount());
  // Setters called during the paint may not start another one at once. The refresh waits for the
  // event loop, which runs in processEvents() below.
  EXPECT_EQ(repaints.count(), 0);
  const QColor face = color(kButtonFace);
  EXPECT_EQ(dayCell(0), face);
  EXPECT_EQ(dayCell(1), color(kRed));
  EXPECT_EQ(dayCell(2), face);
  EXPECT_EQ(dayCell(3), face);
  QCoreApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1);  // one refresh for all the setters called during the paint
}

TEST_F(HeaderPaint, HostForeColourReachesTheCaptionExceptInDatesDownTheLeft) {
  // In the flat style the outline takes the host's fore colour, which shows that the handler's
  // value arrived even where the caption ignores it.
  control->setDayRoomAppearance(acFlat);
  control->setHeaderDateFormat("dddd");
  QObject::connect(control.get(), &Schedule::BeforeDateHeaderDraw, control.get(),
                   [](double, QString&, quint32&, quint32& fore) { fore = kRed; });
  struct Case {
    ViewModeConstants mode;
    bool captionRed;
  };
  for (const Case& c : {Case{vmcNormalDayTopTimeLeft, true}, Case{vmcNormalDayLeftTimeTop, false}}) {
    control->setViewMode(c.mode);
    paintHeaders();
    const bool across = c.mode == vmcNormalDayTopTimeLeft;
    const int x = across ? geometry().leftMarginCor() : 0;
    const int y = across ? 0 : geometry().headerSize();
    // dayHeaderSize() is the thickness of the date header: its height when dates run across, its
    // width when they run down the left.
    const QRect cell =
        across ? QRect(x, 0, 100, geometry().dayHeaderSize()) : QRect(0, y, geometry().dayHeaderSize(), 30);
    EXPECT_EQ(at(cell.left(), cell.center().y()), color(kRed)) << c.mode;  // the outline
    // Two pixels off each side remove the red outline, so any red still found comes from the
    // caption.
    const QRect inside = cell.adjusted(2, 2, -2, -2);
    if (c.captionRed)
      EXPECT_TRUE(hasInk(inside, color(kRed), color(control->DayRoomBackColor()))) << c.mode;
    else
      EXPECT_FALSE(contains(inside, color(kRed))) << c.mode;
  }
}

TEST_F(HeaderPaint, RoomHeaderEventsNameEachVisibleRoomOnce) {
  roomCount(3);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  QStringList seen;
  QObject::connect(control.get(), &Schedule::BeforeRoomHeaderDraw, control.get(),
                   [&](qint32 room, QString& caption, quint32&, quint32&) {
                     seen << QStringLiteral("%1 %2").arg(room).arg(caption);
                   });
  scroll(1, 0);  // from the second room
  paintHeaders();
  // The first of the three rooms is scrolled out and raises nothing. Comparing whole lists checks
  // order and duplicates as well.
  EXPECT_EQ(seen, (QStringList{"2 Room2", "3 Room3"}));
}

// A room name wider than its column was centred and cut at both ends ("3ob O'Neil "Bobby"").
TEST_F(HeaderPaint, ARoomNameTooWideForItsColumnEndsInAnEllipsisAndKeepsItsFirstLetter) {
  const QString name = QStringLiteral("Bob O'Neil \"Bobby\" Marchetti-Longname");
  control->Rooms()->Clear();
  control->Rooms()->Add(name);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  paintHeaders();
  // The caption's place in the first room's cell (100 wide), clear of its borders.
  const int left = geometry().leftMarginCor() + 2;
  const int top = geometry().dayHeaderSize() + 2;
  const QRect place(left, top, 100 - 4, geometry().roomHeaderSize() - 4);
  const QFont font = control->DayRoomFont();
  // The place is 100 - 4 = 96 pixels wide, and the text gets 4 less, 92. The same font and elide
  // mode tell what the header should show.
  const QString shown = QFontMetricsF(font).elidedText(name, Qt::ElideRight, place.width() - 4);
  // If the font were small enough for the whole name to fit, the comparison would prove nothing,
  // so the test stops here unless the text was really cut.
  ASSERT_TRUE(shown.startsWith(u'B')) << shown.toStdString();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // That text drawn alone in the same place puts its ink in the same columns.
  const QColor back = color(control->DayRoomBackColor());
  // Same size as the painted image, so that column numbers in the two can be compared directly.
  QImage alone(image.size(), QImage::Format_ARGB32_Premultiplied);
  alone.fill(back);
  {
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(color(control->DayRoomForeColor()));
    p.drawText(QRect(place.topLeft(), QSize(place.width(), place.height() + 4)), Qt::AlignHCenter | Qt::AlignTop,
               shown);
  }
  // The first and last columns of the place that hold ink.
  const auto inkColumns = [&](const QImage& picture) {
    // Scans column by column and leaves a column at its first inked pixel. Faint blends close to
    // the background do not count as ink, and a place without ink gives -1 for both ends.
    int first = -1, last = -1;
    for (int x = place.left(); x <= place.right(); ++x)
      for (int y = place.top(); y <= place.bottom(); ++y)
        if (mv::colourDistance2(picture.pixelColor(x, y), back) > 3 * 40 * 40) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return std::pair(first, last);
  };
  const auto [first, last] = inkColumns(image);
  const auto [wantFirst, wantLast] = inkColumns(alone);
  // Rules out an empty reference picture (-1) and a text that already touches the left edge, where
  // a cut would go unnoticed.
  ASSERT_GT(wantFirst, place.left());
  EXPECT_NEAR(first, wantFirst, 1);
  EXPECT_NEAR(last, wantLast, 1);
}

TEST_F(HeaderPaint, DaysOfViewTwoScrolledIntoTheirSecondRoomStartWithThatRoom) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  scroll(1, 0);  // the first column is Room2 of the first day
  QStringList rooms;
  QList<double> dates;
  QObject::connect(control.get(), &Schedule::BeforeRoomHeaderDraw, control.get(),
                   [&](qint32 room, QString&, quint32&, quint32&) { rooms << QString::number(room); });
  QObject::connect(control.get(), &Schedule::BeforeDateHeaderDraw, control.get(),
                   [&](double date, QString&, quint32&, quint32&) { dates << date; });
  paintHeaders();
  // With two rooms a day the columns from the second on are Room2, then Room1 and Room2 of the
  // next day, and so on. Just the start of the list is compared, as its length depends on the
  // surface width.
  EXPECT_EQ(rooms.mid(0, 4), (QStringList{"2", "1", "2", "1"}));
  EXPECT_EQ(dates.mid(0, 2), (QList<double>{kMinDate, kMinDate + 1}));
  // The first date reaches back over its first room, out of sight: its cell ends after Room2.
  const int left = geometry().leftMarginCor();
  const int y = geometry().dayHeaderSize() / 2;
  // A whole day is 200 pixels wide. With 100 of them scrolled away, its closing edge falls on
  // pixel 99, and the pixel before it must still be plain.
  EXPECT_EQ(at(left + 99, y), color(kButtonShadow));
  EXPECT_NE(at(left + 98, y), color(kButtonShadow));
}

TEST_F(MarginPaint, FailingPainterShowsItsErrorBoxOnceNotAtEveryPaint) {
  const auto fail = [] { throw mv::MvError(5, "Invalid procedure call"); };
  // run() has to catch the error, as an exception leaving it would fail the test. The second
  // failure under the same name shows no new box, while another name gets its own.
  paint::run(context(), "DrawHeadersDayTop", fail);
  paint::run(context(), "DrawHeadersDayTop", fail);
  EXPECT_EQ(boxes(), 1);
  paint::run(context(), "DrawTimeMarginLeft", fail);
  EXPECT_EQ(boxes(), 2);
}

TEST_F(MarginPaint, TabsAreShortWithADotOrFullHeightWithACheck) {
  control->Providers()->Add("P1");
  control->setSelTab(1);
  control->setAllowEventHeader(false);
  control->setForeColor(kBlue);
  // A one-line date header 20 pixels high, and the default two-line one.
  control->setHeaderDateFormat("d");
  QFont font = control->DayRoomFont();
  // Text height varies with the installed fonts, so the size is searched in quarter points until
  // the header is 20 pixels high. The assertion below stops the test if no size fits.
  for (qreal size = 6; size <= 16 && geometry().headerSize() != 20; size += 0.25) {
    font.setPointSizeF(size);
    control->setDayRoomFont(font);
  }
  ASSERT_EQ(geometry().headerSize(), 20);
  paintTabs();
  // Points into the shared state, so after the second paint the same pointer shows the new
  // rectangles.
  const QRect* tabs = context().state.paint.TabRects;
  const int right = marginWidth();
  // A header of 20 pixels leaves 20 / 2 = 10 for each of the two tabs.
  EXPECT_EQ(tabs[0], QRect(right - 16, 0, 16, 10));
  EXPECT_EQ(tabs[1], QRect(right - 16, 10, 16, 10));
  // SelTab counts from 1 and the rectangles from 0, so tab 1 is tabs[0]. It carries the dot, in
  // ForeColor.
  EXPECT_EQ(at(tabs[0].center().x(), tabs[0].center().y()), color(kBlue));
  EXPECT_FALSE(contains(tabs[1], color(kBlue)));
  EXPECT_EQ(at(0, 20), color(kBlue));  // the line under the corner

  control->setHeaderDateFormat("dddd\rdd-mmm-yyyy");
  // Two tabs of 16 pixels need 32. From that height on they keep their full size, and the check
  // mark replaces the dot.
  ASSERT_GE(geometry().headerSize(), 32);
  paintTabs();
  EXPECT_EQ(tabs[0], QRect(right - 16, 0, 16, 16));
  EXPECT_EQ(tabs[1], QRect(right - 16, 16, 16, 16));
  EXPECT_FALSE(contains(tabs[0], color(kBlue)));
  // The check mark: something other than the button face in the middle 8 x 8 pixels.
  const auto marked = [&](const QRect& tab) {
    for (int y = tab.top() + 4; y < tab.top() + 12; ++y)
      for (int x = tab.left() + 4; x < tab.left() + 12; ++x)
        if (at(x, y) != color(kButtonFace)) return true;
    return false;
  };
  EXPECT_TRUE(marked(tabs[0]));
  EXPECT_FALSE(marked(tabs[1]));
}

TEST_F(MarginPaint, CornerWithoutProvidersHasNoTabsAndNoLine) {
  control->setForeColor(kBlue);
  // An arbitrary rectangle, so that a write by the painter would show.
  context().state.paint.TabRects[0] = QRect(1, 2, 3, 4);
  paintTabs();
  EXPECT_EQ(at(2, 2), color(control->OtherAreaBackColor()));
  // One row more than the corner's own height is searched, to include the place where the line
  // would be.
  EXPECT_FALSE(contains(QRect(0, 0, marginWidth(), bandBottom() + 1), color(kBlue)));
  EXPECT_EQ(context().state.paint.TabRects[0], QRect(1, 2, 3, 4));  // kept as last drawn
}

TEST_F(MarginPaint, EventBandWithoutHeightIsALineUnderTheHeadersEndingWithTheLastColumn) {
  // Without event headers the band has no height, and its line falls on the first pixel row under
  // the headers.
  control->setAllowEventHeader(false);
  control->setForeColor(kBlue);
  control->SetMinMaxDate(kMinDate, kMinDate + 2);  // three days of 100 pixels
  scroll(1, 0);                                    // the last two shown
  paint([&](QPainter& p) { painter().DrawEventHeader(p); });
  const int left = geometry().leftMarginCor();
  const int y = geometry().headerSize();
  EXPECT_EQ(at(left + 10, y), color(kBlue));
  // Two of the three days are left after scrolling, 2 * 100 pixels, so the line's last pixel is
  // 199. White beyond it is the untouched image.
  EXPECT_EQ(at(left + 199, y), color(kBlue));
  EXPECT_EQ(at(left + 200, y), QColor(Qt::white));
  EXPECT_EQ(at(left + 10, y + 1), QColor(Qt::white));
}

// Increment 30, scrolled to 08:00: a full line at each hour, a tick at the half hour.
class TimeMarginPaint : public MarginPaint {
 protected:
  TimeMarginPaint() { scroll(0, 16); }
  // A full line shows the shadow colour at both ends of the margin, a tick at the right end alone.
  bool fullLine(int y) { return at(1, y) == color(kButtonShadow) && at(marginWidth() - 2, y) == color(kButtonShadow); }
  bool tickOnly(int y) { return at(1, y) != color(kButtonShadow) && at(marginWidth() - 2, y) == color(kButtonShadow); }
  // The right part of slot k, where its minutes are written.
  bool minutesWritten(int k) {
    const int y = bandBottom() + k * 30;
    // The search starts right of this column and skips the slot's first two pixel rows and the
    // margin's right border, so lines and ticks are not taken for digits.
    const int tick = qRound(marginWidth() * 0.65);
    const QColor back = color(control->TimeBackColor());
    for (int yy = y + 2; yy < y + 29; ++yy)
      for (int x = tick + 1; x < marginWidth() - 1; ++x)
        if (at(x, yy) != back) return true;
    return false;
  }
};

TEST_F(TimeMarginPaint, HoursHaveFullLinesAndHalfHoursTicks) {
  paintTimeMargin();
  const int y0 = bandBottom();
  EXPECT_TRUE(fullLine(y0));        // 08:00
  EXPECT_TRUE(tickOnly(y0 + 30));   // 08:30
  EXPECT_TRUE(fullLine(y0 + 60));   // 09:00
  EXPECT_TRUE(minutesWritten(0));   // 00 beside the large 8
  EXPECT_FALSE(minutesWritten(1));  // mdcFirstOnly: the half hour stays blank
  // The half hour now gets its minutes too, which shows that the blank above came from the setting
  // and not from a lack of space.
  control->setDisplayMinutes(mdcShowAll);
  paintTimeMargin();
  EXPECT_TRUE(minutesWritten(1));
}

TEST_F(TimeMarginPaint, ViewStartingAtHalfPastHasATickAtItsTop) {
  // Slot 17 is 08:30. The line's kind follows the time and not the position: the top row gets a
  // tick, and 09:00 one row lower the full line.
  scroll(0, 17);
  paintTimeMargin();
  EXPECT_TRUE(tickOnly(bandBottom()));
  EXPECT_TRUE(fullLine(bandBottom() + 30));
}

TEST_F(TimeMarginPaint, MinuteLayoutHasFullLinesEverywhere) {
  control->setTimeLayout(tiMinute);
  paintTimeMargin();
  // In this layout the half hours at k = 1 and 3 get the same full line as the hours.
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(fullLine(bandBottom() + k * 30)) << k;
}

TEST_F(TimeMarginPaint, TimeSelectorPointsAtTheMiddleOfTheSelectedRow) {
  control->setAllowTimeSelector(true);
  control->setTimeSelectorColor(kRed);
  context().state.selection.SelectedRow = 18;  // 09:00, the third row shown
  paintTimeMargin();
  // Row 18 less the 16 scrolled away is row 2, and 15 is half its height. The arrow is 13 pixels
  // high, from 7 above that middle to 5 below, with its tip at x = 7 in the seventh pixel row.
  const int top = bandBottom() + 2 * 30 + 15 - 7;
  EXPECT_EQ(at(1, top), color(kRed));
  EXPECT_EQ(at(1, top + 12), color(kRed));
  EXPECT_NE(at(1, top + 13), color(kRed));
  EXPECT_EQ(at(7, top + 6), color(kRed));
  EXPECT_NE(at(8, top + 6), color(kRed));
}

TEST_F(MarginPaint, TopBandScrolledToHalfPastEndsItsFirstHourCellAtTheHour) {
  control->setViewMode(vmcNormalDayLeftTimeTop);
  const int left = geometry().leftMarginCor();
  const int y = geometry().headerSize() / 4;  // in the hour cells
  // The first hour has two slots of 100 pixels in view when the grid starts on the hour, and one
  // when it starts at half past.
  for (int h : {16, 17}) {                    // from 08:00, from 08:30
    scroll(h, 0);
    paintTimeMargin();
    // The raised edge's shadow closes the first hour cell: after two slots, or after one.
    const int end = left + (h == 16 ? 200 : 100) - 1;
    EXPECT_EQ(at(end, y), color(kButtonShadow)) << h;
    // The edge is one pixel wide, so the shadow must not begin earlier.
    EXPECT_NE(at(end - 1, y), color(kButtonShadow)) << h;
  }
}

TEST(HourLabel, TwelveHourClockShowsMidnightAndNoonAsTwelve) {
  // The first argument is minutes since midnight, and the minutes past the hour are dropped: 810
  // is hour 13, shown as 13 - 12 = 1 on the twelve-hour clock.
  EXPECT_EQ(hourLabel(0, Hour12), "12");
  EXPECT_EQ(hourLabel(12 * 60, Hour12), "12");
  EXPECT_EQ(hourLabel(13 * 60 + 30, Hour12), "1");
  EXPECT_EQ(hourLabel(13 * 60 + 30, Hour24), "13");
  EXPECT_EQ(hourLabel(0, Hour24), "0");
}

TEST_F(MarginPaint, HeaderAndMarginColoursFollowADarkPalette) {
  QPalette dark = control->palette();
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Mid, QColor(0x20, 0x20, 0x20));
  // The default colours are looked up in the control's palette, so it has to be in place before
  // the paint.
  control->setPalette(dark);
  control->setHeaderDateFormat("d");
  paintHeaders();
  // Five pixels in is left of the short centred caption, where the header shows its bare
  // background.
  EXPECT_EQ(at(geometry().leftMarginCor() + 5, geometry().headerSize() / 2), QColor(0x35, 0x35, 0x35));
  EXPECT_TRUE(hasInk(QRect(geometry().leftMarginCor(), 0, 100, geometry().headerSize()), QColor(0xEE, 0xEE, 0xEE),
                     QColor(0x35, 0x35, 0x35)));
  paintTimeMargin();
  // The time margin takes its background from the same palette entry as the headers; 15 pixels
  // down is the middle of the first row, away from its lines.
  EXPECT_EQ(at(5, bandBottom() + 15), QColor(0x35, 0x35, 0x35));
}

}  // namespace
