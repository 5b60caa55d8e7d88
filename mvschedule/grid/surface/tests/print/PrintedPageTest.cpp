// What a printed stretch looks like on paper: put back together from its frames, the page is the
// control's own drawing of the same stretch in one piece.
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"
#include "mvschedule/grid/surface/tests/support/BusyWeek.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "mvschedule/grid/surface/tests/support/PdfPages.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/ColorRef.h"
#include "platform/testing/PixelChecks.h"
#include "platform/testing/Snapshots.h"

namespace {

QVariant at(int h, int m) { return QVariant(QTime(h, m)); }
QVariant on(int y, int m, int d) { return QVariant(QDate(y, m, d)); }

// The edges of the cells of page 1, in pixels: where the picture's columns (rows) start, and last
// where it ends.
std::vector<int> edgesOfPageOne(const PrintRecording& recording, bool across) {
  std::set<int> edges;
  for (const auto& picture : recording.printed().at(0).pictures) {
    const QRect area(picture.area.topLeft() / mv::kTwipsPerPixel, picture.area.size() / mv::kTwipsPerPixel);
    edges.insert(across ? area.left() : area.top());
    edges.insert(across ? area.left() + area.width() : area.top() + area.height());
  }
  return {edges.begin(), edges.end()};
}

// A shown control printing to a recorder whose one page holds the whole picture.
class PrintedPage : public ScheduleFixture {
 public:
  PrintedPage() {
    printer.recording.pageTwips = QSize(400000, 400000);
    parameters.setPrinterDeviceName(QStringLiteral("Office Laser"));
    control->show();
  }

  // The picture of page 1, put back together from its frames.
  QImage printed() const {
    const auto& pictures = printer.recording.printed().at(0).pictures;
    QRect all;
    for (const auto& picture : pictures)
      all |= QRect(picture.area.topLeft() / mv::kTwipsPerPixel, picture.area.size() / mv::kTwipsPerPixel);
    QImage image(all.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto& picture : pictures)
      painter.drawImage(QRect(picture.area.topLeft() / mv::kTwipsPerPixel, picture.area.size() / mv::kTwipsPerPixel),
                        picture.image);
    return image;
  }

  // The control's own drawing of `size` pixels, in one piece, as it prints (no selection), after
  // `show` brought the stretch's first cells to the top-left corner.
  QImage drawnInOnePiece(const QSize& size, const std::function<void()>& show) {
    control->setAllowScrollBars(false);
    control->resize(size);
    show();
    ScheduleContext& d = context();
    EXPECT_EQ(QSize(d.state.layout.ScreenWidth, d.state.layout.ScreenHeight), size);
    d.state.flags.IsPrinting = true;
    d.cache.SetDirty();
    d.refresh();
    const QImage& buffer = d.picScreen->buffer();
    QImage image = buffer.copy(QRect(QPoint(0, 0), size * buffer.devicePixelRatio()));
    d.state.flags.IsPrinting = false;
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }

  void useRooms(int count) { BusyWeek::useRooms(*control, count); }

  ScopedPageRecorder printer;
  CPrinterParameter parameters;
};

// The pixels where two pictures differ, in red on the first one, for people to look at.
QImage differences(const QImage& a, const QImage& b, int& count) {
  QImage out = a.convertToFormat(QImage::Format_RGB32);
  count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        out.setPixel(x, y, qRgb(255, 0, 0));
      }
  return out;
}

// The busy week in every grid view. Printed, each frame drawn apart, the page is what the control
// draws of the stretch at once: the all-day band as high as the stretch needs, with its events and
// activities, each activity's name once (a name wider than a column, an activity begun frames
// before a seam, were drawn again at every frame's left edge); hour labels, icons and texts whole
// where frames meet; items cut only at the stretch's edges.
TEST_F(PrintedPage, IsTheControlsOwnDrawingOfTheStretch) {
  BusyWeek::useRooms(*control, 4);
  ASSERT_NO_FATAL_FAILURE(BusyWeek::fill(*control));
  const double first = BusyWeek::first();

  struct Case {
    ViewModeConstants mode;
    QVariant a, b, c, d;  // GoPrint's stretch
    std::function<void()> show;  // the same stretch at the top-left corner
  };
  const QVariant firstDay = on(2002, 12, 26);
  const QVariant lastDay = on(2002, 12, 31);
  const auto showDayAndTime = [&] {
    control->ShowDay(first);
    control->ShowTime(8 / 24.0);
  };
  const auto showRoomAndTime = [&] {
    control->ShowRoom(1);
    control->ShowTime(8 / 24.0);
  };
  const auto showEarlierDayAndRoom = [&] {
    control->ShowDay(day(2002, 12, 20));
    control->ShowRoom(1);
  };
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, firstDay, lastDay, at(8, 0), at(18, 0), showDayAndTime},
      {vmcNormalRoomTopTimeLeft, 1, 4, at(8, 0), at(18, 0), showRoomAndTime},
      {vmcNormalDayRoomTopTimeLeft, firstDay, lastDay, at(8, 0), at(18, 0), showDayAndTime},
      {vmcNormalDayLeftTimeTop, firstDay, lastDay, at(8, 0), at(18, 0), showDayAndTime},
      {vmcNormalRoomLeftTimeTop, 1, 4, at(8, 0), at(18, 0), showRoomAndTime},
      {vmcNormalDayRoomLeftTimeTop, firstDay, lastDay, at(8, 0), at(18, 0), showDayAndTime},
      // A day to a row, the days from the 20th.
      {vmcNormalDayLeftRoomTopNoTime, on(2002, 12, 20), lastDay, 1, 4, showEarlierDayAndRoom},
      {vmcNormalDayTopRoomLeftNoTime, on(2002, 12, 20), lastDay, 1, 4, showEarlierDayAndRoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    control->setAllowScrollBars(true);
    control->resize(800, 600);
    control->setViewMode(c.mode);
    const bool timeTop = c.mode >= vmcNormalDayLeftTimeTop && c.mode <= vmcNormalDayRoomLeftTimeTop;
    control->setRowHeight(timeTop ? 44 : c.mode >= vmcNormalDayLeftRoomTopNoTime ? 70 : 20);
    ASSERT_TRUE(control->GoPrint(c.a, c.b, c.c, c.d, &parameters));
    const QImage page = printed();
    // The header row, the margin column and at least two frames each way.
    ASSERT_GE(printer.recording.printed()[0].pictures.size(), 9u);
    const QImage whole = drawnInOnePiece(page.size(), c.show);
    int differing = 0;
    const QImage marked = differences(page, whole, differing);
    EXPECT_EQ(differing, 0);
    if (differing > 0) {
      mv::saveSnapshot(marked, QStringLiteral("printed-page-differences-view%1").arg(c.mode));
      mv::saveSnapshot(whole, QStringLiteral("printed-page-in-one-piece-view%1").arg(c.mode));
    }
    EXPECT_TRUE(mv::saveSnapshot(page, QStringLiteral("printed-page-view%1").arg(c.mode)));
  }
}

// A host that cancels the scroll events still gets the stretch on paper: the frames' moves raise
// the events, but are no scrolls the host can keep the grid from. The page held the time margin
// alone (with vertical scrolls cancelled too, part of it) and GoPrint said it was printed.
TEST_F(PrintedPage, FramesArePrintedWhenTheHostCancelsTheScrollEvents) {
  BusyWeek::useRooms(*control, 2);
  ASSERT_NO_FATAL_FAILURE(BusyWeek::fill(*control));
  const auto print = [&] {
    return control->GoPrint(on(2002, 12, 26), on(2002, 12, 31), at(8, 0), at(18, 0), &parameters);
  };
  ASSERT_TRUE(print());
  const QImage freely = printed();
  const double firstDay = control->GetFirstVisibleDay();
  const double firstTime = control->GetFirstVisibleTime();
  struct Case {
    const char* label;
    bool across, down;
  };
  for (const Case& c : {Case{"across", true, false}, Case{"down", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.label);
    QObject scope;
    int cancelled = 0;
    if (c.across)
      QObject::connect(control.get(), &Schedule::BeforeHorizontalScroll, &scope, [&](bool& cancel) {
        cancel = true;
        ++cancelled;
      });
    if (c.down)
      QObject::connect(control.get(), &Schedule::BeforeVerticalScroll, &scope, [&](bool& cancel) {
        cancel = true;
        ++cancelled;
      });
    ASSERT_TRUE(print());
    EXPECT_GT(cancelled, 0);
    const QImage page = printed();
    int differing = 0;
    differences(page, freely, differing);
    EXPECT_EQ(page.size(), freely.size());
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(control->GetFirstVisibleDay(), firstDay);
    EXPECT_EQ(control->GetFirstVisibleTime(), firstTime);
  }
  EXPECT_EQ(boxes(), 0);
}

// A stretch ends in the closing line the control draws at the right of its last column, also
// where the grid goes on after it (days after the last printed one, rooms after the last printed
// room): the page lacked that one column of pixels.
TEST_F(PrintedPage, EndsInItsClosingBorderLineWhereTheGridGoesOn) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  useRooms(3);
  struct Case {
    ViewModeConstants mode;
    QVariant a, b;
    std::function<void()> show;
  };
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, on(2002, 3, 4), on(2002, 3, 10), [&] { control->ShowDay(day(2002, 3, 4)); }},
      {vmcNormalRoomTopTimeLeft, 1, 2, [&] { control->ShowRoom(1); }},
      {vmcNormalDayRoomTopTimeLeft, on(2002, 3, 4), on(2002, 3, 5), [&] { control->ShowDay(day(2002, 3, 4)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    control->setAllowScrollBars(true);
    control->resize(800, 600);
    control->setViewMode(c.mode);
    ASSERT_TRUE(control->GoPrint(c.a, c.b, at(8, 0), at(18, 0), &parameters));
    const QImage page = printed();
    const QImage whole = drawnInOnePiece(page.size(), [&] {
      c.show();
      control->ShowTime(8 / 24.0);
    });
    int differing = 0;
    differences(page, whole, differing);
    EXPECT_EQ(differing, 0);
    // The last column of pixels below the header row is the grid's colour.
    const QString grid = mv::ColorRef::toQColor(control->GridColor(), control->palette()).name();
    const int top = context().geometry().headerSize() + control->EventHeaderHeight();
    EXPECT_EQ(page.pixelColor(page.width() - 1, top + 5).name(), grid);
    EXPECT_EQ(page.pixelColor(page.width() - 1, page.height() - 5).name(), grid);
  }
}

// Views 0 to 2 ended a printed stretch without a closing line at the bottom, where views 3 to 7
// end in one, and an item running on past the stretch was left open there. The picture's last row
// of pixels is the grid's colour right across the grid, closing such an item too, whether the grid
// day goes on after the stretch or ends with it.
TEST_F(PrintedPage, TimeDownStretchEndsInAClosingLineThatClosesItsItems) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  useRooms(3);
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(10);
  control->setAppointmentShape(asNormal);
  control->setAllowEffects(false);
  const QColor fill(40, 160, 90);
  const quint32 fillRef = quint32(fill.red()) | quint32(fill.green()) << 8 | quint32(fill.blue()) << 16;
  // Both run on past the end of the stretch printed: noon, or the end of the grid day.
  for (const double start : {11.0, 17.0}) {
    auto item = control->ScheduleItems()->Add(QString(), day(2002, 3, 4), QStringLiteral("Room 1"), start / 24, 120, "");
    ASSERT_NE(item, nullptr);
    item->setBackColor(fillRef);
  }
  struct Case {
    ViewModeConstants mode;
    QVariant a, b;
    QTime to;
  };
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, on(2002, 3, 4), on(2002, 3, 6), QTime(12, 0)},
      {vmcNormalDayTopTimeLeft, on(2002, 3, 4), on(2002, 3, 6), QTime(18, 0)},
      {vmcNormalRoomTopTimeLeft, 1, 3, QTime(12, 0)},
      {vmcNormalDayRoomTopTimeLeft, on(2002, 3, 4), on(2002, 3, 4), QTime(18, 0)},
  };
  const QColor grid = mv::ColorRef::toQColor(control->GridColor(), control->palette());
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("view %1 to %2").arg(c.mode).arg(c.to.toString()).toStdString());
    control->setViewMode(c.mode);
    ASSERT_TRUE(control->GoPrint(c.a, c.b, c.to.addSecs(-4 * 3600), c.to, &parameters));
    const QImage page = printed();
    GridGeometry& g = context().geometry();
    const int last = page.height() - 1;
    int other = 0;
    for (int x = g.leftMarginCor(); x < page.width(); ++x) other += page.pixelColor(x, last) != grid ? 1 : 0;
    EXPECT_EQ(other, 0) << "pixels of the last row in another colour than the grid's";
    // The item in the first column, filled to the line that closes it.
    const int inItem = g.leftMarginCor() + g.columnWidth() * 3 / 4;
    EXPECT_EQ(page.pixelColor(inItem, last - 1), fill);
  }
}

// An item that ended with the printed stretch carried the "continues below" arrow, as if it ran
// on past the paper: it is drawn as when the stretch goes on after it.
TEST_F(PrintedPage, AnItemEndingWithTheStretchIsNotMarkedAsGoingOn) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  useRooms(1);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  control->setAllowEffects(false);
  ASSERT_NE(control->ScheduleItems()->Add(QString(), day(2002, 3, 4), QStringLiteral("Room 1"), 9 / 24.0, 60, "Visit"),
            nullptr);
  ASSERT_TRUE(control->GoPrint(1, 1, at(9, 0), at(10, 0), &parameters));
  const QImage endingWith = printed();
  ASSERT_TRUE(control->GoPrint(1, 1, at(9, 0), at(11, 0), &parameters));
  const QImage goingOn = printed();
  GridGeometry& g = context().geometry();
  // The item's first slot, where the arrow stands at its text's start.
  const QRect top(g.leftMarginCor(), g.headerSize() + control->EventHeaderHeight(), g.columnWidth(), g.rowHeight());
  EXPECT_TRUE(endingWith.copy(top) == goingOn.copy(top));
}

// View 6 with 24 rooms on A4 was one pixel wider than two sheets: a third sheet carried nothing
// but the closing right line; two pixels wider, the line and the row lines' ends beside it. A
// picture that runs past whole sheets by no whole pixel more than that closing edge takes no sheet
// of its own: with a sheet before it, the last sheet starts that much later and ends in the
// closing line; on a single sheet the edge is what is cut. Across and down alike.
TEST_F(PrintedPage, NoSheetCarriesNothingButTheClosingLine) {
  control->SetMinMaxDate(day(2002, 12, 1), day(2002, 12, 31));
  useRooms(24);
  control->setViewMode(vmcNormalDayLeftRoomTopNoTime);
  const auto print = [&] { return control->GoPrint(on(2002, 12, 1), on(2002, 12, 31), 1, 24, &parameters); };
  ASSERT_TRUE(print());
  const QSize picture = printed().size() * mv::kTwipsPerPixel;
  const int pixel = mv::kTwipsPerPixel;
  struct Case {
    const char* label;
    QSize page;
    int sheets;
  };
  // Two sheets that leave `past` twips of the picture (or one less) beyond them.
  const auto halfLess = [](int length, int past) { return (length - past + 1) / 2; };
  const Case cases[] = {
      {"a pixel wider than two sheets", {halfLess(picture.width(), pixel), 400000}, 2},
      {"a pixel wider than one sheet", {picture.width() - pixel, 400000}, 1},
      {"a pixel taller than two sheets", {400000, halfLess(picture.height(), pixel)}, 2},
      {"two pixels wider than two sheets", {halfLess(picture.width(), 2 * pixel), 400000}, 2},
      {"two pixels and most of a third wider", {halfLess(picture.width(), 3 * pixel - 1), 400000}, 2},
      {"two pixels and most of a third taller", {400000, halfLess(picture.height(), 3 * pixel - 1)}, 2},
      {"two pixels wider than one sheet", {picture.width() - 2 * pixel, 400000}, 1},
      {"three pixels wider than two sheets", {halfLess(picture.width(), 3 * pixel + 1), 400000}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    printer.recording.pageTwips = c.page;
    ASSERT_TRUE(print());
    const auto& pages = printer.recording.printed();
    ASSERT_EQ(int(pages.size()), c.sheets);
    if (c.sheets != 2) continue;
    // The last sheet ends where the picture does, in its closing line, right at its edge.
    int right = 0, bottom = 0;
    for (const auto& p : pages.back().pictures) {
      right = std::max(right, p.area.x() + p.area.width());
      bottom = std::max(bottom, p.area.y() + p.area.height());
    }
    EXPECT_TRUE(right == c.page.width() || bottom == c.page.height()) << right << ',' << bottom;
  }
}

// View 6 with 24 rooms on A4, printed to a PDF at each resolution a PDF is printed at: a picture
// two pixels wider than two sheets (the closing line and the row lines' ends beside it) printed a
// third sheet holding only those. It fills two sheets at every resolution; a room's width more
// takes a third.
class PrintedPdf : public ScheduleFixture {};

TEST_F(PrintedPdf, TwentyFourRoomsOnA4TwoPixelsPastTwoSheetsFillTwoAtEveryResolution) {
  Schedule& control = *this->control;
  control.show();
  control.SetMinMaxDate(day(2002, 12, 1), day(2002, 12, 31));
  BusyWeek::useRooms(control, 24);
  control.setViewMode(vmcNormalDayLeftRoomTopNoTime);
  QTemporaryDir dir;
  CPrinterParameter a4;
  a4.setPaperSize(sppcA4);
  a4.setOutputFileName(dir.filePath(QStringLiteral("probe.pdf")));
  const auto probe = QPrinterTarget::forPdf(a4.OutputFileName());
  ASSERT_TRUE(probe->begin(a4));
  const qint64 sheet = probe->pageSize().width();
  probe->abort();
  // The picture is the day margin and the rooms. Headers of a text of its own give a margin that
  // leaves a whole room width to two pixels past two sheets, whatever fonts this machine has.
  const qint64 wanted = (2 * sheet + mv::kTwipsPerPixel) / mv::kTwipsPerPixel + 1;
  GridGeometry& g = ScheduleContext::of(control).geometry();
  qint32 width = 0;
  for (int letters = 1; letters < 200 && width == 0; ++letters) {
    control.setHeaderDateFormat(QStringLiteral("\"%1\"").arg(QString(letters, u'i')));
    if ((wanted - g.leftMarginCor()) % 24 == 0) width = qint32((wanted - g.leftMarginCor()) / 24);
  }
  ASSERT_GT(width, 0) << "no font size gives the margin that is needed";
  for (const qint32 columns : {width, width + 1}) {
    control.setColumnWidth(columns);
    const qint64 past = (g.leftMarginCor() + 24 * qint64(g.columnWidth())) * mv::kTwipsPerPixel - 2 * sheet;
    SCOPED_TRACE(QStringLiteral("%1 twips past two sheets").arg(past).toStdString());
    for (const auto quality : {spqDraft, spqLow, spqMedium, spqHigh}) {
      SCOPED_TRACE(quality);
      CPrinterParameter parameters;
      parameters.setPaperSize(sppcA4);
      parameters.setPrintQuality(quality);
      parameters.setOutputFileName(dir.filePath(QStringLiteral("rooms-%1-%2.pdf").arg(columns).arg(-quality)));
      ASSERT_TRUE(control.GoPrint(on(2002, 12, 1), on(2002, 12, 31), 1, 24, &parameters));
      EXPECT_EQ(pdfPageCount(parameters.OutputFileName()), columns == width ? 2 : 3);
    }
  }
  EXPECT_EQ(boxes(), 0);
}

// A name in Arabic or Hebrew cut at its column's end lost its beginning, on screen and on paper:
// laid out left to right, its start (on the right) ran out of the box. Two names that start alike
// and end apart now show the same right part of their item, their start, and differ where they
// are cut, on the left.
TEST_F(PrintedPage, RightToLeftItemTextsStartAtTheirRightEdgeOnScreenAndOnPaper) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  useRooms(1);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  control->setColumnWidth(120);
  control->setAllowEffects(false);
  control->setAllowWordWrap(false);
  control->setTextDisplay(ttdcDisplayText);
  const QString names[] = {QStringLiteral("קורס הדרכה לעובדים חדשים"), QStringLiteral("קורס הדרכה למנהלים ותיקים")};
  std::vector<QImage> screens, papers;
  for (const QString& name : names) {
    control->ScheduleItems()->Clear();
    ASSERT_NE(control->ScheduleItems()->Add(QString(), day(2002, 3, 4), QStringLiteral("Room 1"), 9 / 24.0, 60, name), nullptr);
    ASSERT_GT(context().geometry().textWidth(name, FontRole::Font), control->ColumnWidth());
    ASSERT_TRUE(control->GoPrint(1, 1, at(9, 0), at(10, 0), &parameters));
    papers.push_back(printed());
    control->ShowRoom(1);
    control->ShowTime(9 / 24.0);
    context().cache.SetDirty();
    context().refresh();
    screens.push_back(context().picScreen->buffer().copy());
  }
  GridGeometry& g = context().geometry();
  const int left = g.leftMarginCor();
  const int top = g.headerSize() + control->EventHeaderHeight();
  const QRect start(left + g.columnWidth() / 2, top + 2, g.columnWidth() / 2 - 4, 2 * g.rowHeight() - 4);
  const QRect end(left + 4, top + 2, g.columnWidth() / 2 - 8, 2 * g.rowHeight() - 4);
  for (const auto* pictures : {&screens, &papers}) {
    SCOPED_TRACE(pictures == &screens ? "on screen" : "on paper");
    const qreal ratio = pictures->at(0).devicePixelRatio();
    const auto part = [&](const QImage& image, const QRect& r) {
      return image.copy(QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toRect());
    };
    EXPECT_TRUE(part(pictures->at(0), start) == part(pictures->at(1), start));
    EXPECT_FALSE(part(pictures->at(0), end) == part(pictures->at(1), end));
  }
  mv::saveSnapshot(papers[0], QStringLiteral("printed-page-right-to-left"));

}

// In view 6 a narrow item's icon, cut at the item's right edge, keeps one pixel past it, in the
// next room's column. Where a frame starts with that column, a grid line stood in place of the
// pixel: the item, drawn in the frame before, was left out of the frame that holds its last pixel.
TEST_F(PrintedPage, AnIconsLastPixelIsPrintedInTheFrameAfterItsItem) {
  control->SetMinMaxDate(day(2002, 12, 1), day(2002, 12, 31));
  control->setColumnWidth(120);
  control->setRowHeight(70);
  useRooms(4);
  control->setViewMode(vmcNormalDayLeftRoomTopNoTime);
  CScheduleCol& items = *control->ScheduleItems();
  // Eight side by side in room 3 on the 20th, 15 pixels wide each, the last one of a daily series
  // (its icon, cut at the item's right edge, which is the column's).
  const QString room3 = QStringLiteral("Room 3");
  for (int k = 0; k < 7; ++k) items.Add(QString(), day(2002, 12, 20), room3, 9 / 24.0, 60, QStringLiteral("Visit"));
  auto series = items.Add(QString(), day(2002, 12, 19), room3, 9 / 24.0, 60, QStringLiteral("Daily call"));
  ASSERT_NE(series, nullptr);
  CRecurrence pattern;
  pattern.setRecurrenceInterval(ricDaily);
  pattern.RecurrenceDay()->setDayInterval(1);
  pattern.setStartDate(day(2002, 12, 19));
  pattern.setEndType(recEndByInterval);
  pattern.setEndIterations(3);
  ASSERT_TRUE(items.AddRecurrence(series, &pattern));
  ASSERT_TRUE(control->GoPrint(on(2002, 12, 19), on(2002, 12, 21), 1, 4, &parameters));
  // A frame starts with room 4.
  const std::vector<int> edges = edgesOfPageOne(printer.recording, true);
  const int room4 = context().geometry().leftMarginCor() + 3 * 120;
  ASSERT_NE(std::find(edges.begin(), edges.end(), room4), edges.end());
  const QImage page = printed();
  const QImage whole = drawnInOnePiece(page.size(), [&] {
    control->ShowDay(day(2002, 12, 19));
    control->ShowRoom(1);
  });
  int differing = 0;
  differences(page, whole, differing);
  EXPECT_EQ(differing, 0);
}

// A date wider than its column printed cut at both ends ("4-Mar-200", "Vednesday"): it is drawn
// smaller, whole inside its cell, clear of the borders on either side.
TEST_F(PrintedPage, DayHeadersAreWholeInNarrowColumns) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters));
  const QImage page = printed();
  GridGeometry& g = context().geometry();
  const int left = g.leftMarginCor();
  const int width = g.columnWidth();
  const int height = g.dayHeaderSize();
  ASSERT_GT(g.textWidth(QStringLiteral("04-Mar-2002"), FontRole::DayRoomFont), width) << "too wide at its own size";
  const QColor ink = mv::ColorRef::toQColor(control->DayRoomForeColor(), control->palette());
  const QColor fill = mv::ColorRef::toQColor(control->DayRoomBackColor(), control->palette());
  for (int k = 0; k < 7; ++k) {
    const int x = left + k * width;  // the cell's left border; the next cell's is its right one
    EXPECT_TRUE(mv::hasInkNearer(page, QRect(x + 3, 2, width - 5, height - 4), ink, fill)) << k;
    EXPECT_FALSE(mv::hasInkNearer(page, QRect(x + 1, 2, 1, height - 4), ink, fill)) << k;
    EXPECT_FALSE(mv::hasInkNearer(page, QRect(x + width - 1, 2, 1, height - 4), ink, fill)) << k;
  }
}

// Frames of whole hours: every frame edge along the time axis but the stretch's start falls on an
// hour, so no hour's label is split, and the stretch ends on one (views 3 and 5 gave frames one
// slot wide, view 0 frames of five half hours).
TEST_F(PrintedPage, TimeFramesEndOnTheHour) {
  struct Case {
    ViewModeConstants mode;
    ScheduleIncrementConstants increment;
    QTime from, to;
    QTime printedTo;
  };
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, sch30Minute, QTime(8, 0), QTime(18, 0), QTime(18, 0)},
      {vmcNormalDayTopTimeLeft, sch15Minute, QTime(8, 0), QTime(18, 0), QTime(18, 0)},
      {vmcNormalDayTopTimeLeft, sch30Minute, QTime(8, 30), QTime(17, 30), QTime(18, 0)},
      {vmcNormalRoomTopTimeLeft, sch30Minute, QTime(0, 0), QTime(0, 30), QTime(1, 0)},
      {vmcNormalDayLeftTimeTop, sch30Minute, QTime(8, 0), QTime(18, 0), QTime(18, 0)},
      {vmcNormalDayRoomLeftTimeTop, sch15Minute, QTime(8, 0), QTime(17, 45), QTime(18, 0)},
  };
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  useRooms(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("view %1, %2 minutes, from %3").arg(c.mode).arg(c.increment).arg(c.from.toString()).toStdString());
    control->setViewMode(c.mode);
    control->setScheduleIncrement(c.increment);
    const bool roomsAcross = c.mode == vmcNormalRoomTopTimeLeft;
    const QVariant a = roomsAcross ? QVariant(1) : on(2002, 3, 4);
    const QVariant b = roomsAcross ? QVariant(3) : on(2002, 3, 5);
    ASSERT_TRUE(control->GoPrint(a, b, c.from, c.to, &parameters));
    const bool timeTop = c.mode >= vmcNormalDayLeftTimeTop;
    GridGeometry& g = context().geometry();
    const int cell = timeTop ? g.columnWidth() : g.rowHeight();
    const std::vector<int> edges = edgesOfPageOne(printer.recording, timeTop);
    ASSERT_GE(edges.size(), 3u);  // the header or margin, then the time's frames
    QStringList frameEdges;
    for (std::size_t i = 1; i < edges.size(); ++i) {
      ASSERT_EQ((edges[i] - edges[1]) % cell, 0);
      frameEdges << c.from.addSecs(60 * c.increment * (edges[i] - edges[1]) / cell).toString(QStringLiteral("hh:mm"));
    }
    EXPECT_EQ(frameEdges.back(), c.printedTo.toString(QStringLiteral("hh:mm")));
    for (int i = 1; i < frameEdges.size(); ++i) EXPECT_TRUE(frameEdges[i].endsWith(QLatin1String(":00"))) << frameEdges.join(' ').toStdString();
  }
}

// Each frame is drawn when its page is printed, not all of them first: a long stretch holds the
// frames of one page at a time.
TEST_F(PrintedPage, FramesAreDrawnWhenTheirPageIsPrinted) {
  control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  printer.recording.pageTwips = QSize(6000, 6000);
  int repaints = 0;
  QList<int> repaintsAtPage;
  QObject::connect(control.get(), &Schedule::Repaint, [&] { ++repaints; });
  QObject::connect(control.get(), &Schedule::PrintPageDone,
                   [&](qint32, qint32, qint32, bool&) { repaintsAtPage.push_back(repaints); });
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 1), on(2002, 3, 31), at(8, 0), at(18, 0), &parameters));
  const auto& pages = printer.recording.printed();
  ASSERT_GE(pages.size(), 10u);
  ASSERT_EQ(repaintsAtPage.size(), qsizetype(pages.size()));
  // Before each page is done, the frames it shows are drawn, and no others.
  for (std::size_t i = 0; i < pages.size(); ++i)
    EXPECT_EQ(repaintsAtPage[qsizetype(i)] - (i == 0 ? 0 : repaintsAtPage[qsizetype(i) - 1]), int(pages[i].pictures.size()))
        << "page " << i + 1;
}

}  // namespace

