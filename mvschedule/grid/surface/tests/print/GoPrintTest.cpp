#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/layout/paint/ItemPainter.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/tests/support/BusyWeek.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "mvschedule/grid/surface/tests/support/PdfPages.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "mvschedule/model/tests/support/QtPrinters.h"
#include "platform/testing/FilesAsNobody.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/OutputNames.h"
#include "platform/testing/WriterHook.h"

namespace {

QVariant at(int h, int m) { return QVariant(QTime(h, m)); }
QVariant on(int y, int m, int d) { return QVariant(QDate(y, m, d)); }

// A shown control on a recording printer whose pages are large enough for the whole picture, so
// the cells of page 1 give the picture's columns and rows.
class GoPrint : public ScheduleFixture {
 public:
  GoPrint() {
    printer.recording.pageTwips = QSize(400000, 400000);
    parameters.setPrinterDeviceName(QStringLiteral("office laser"));
    control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
  }

  void useRooms(int count) { BusyWeek::useRooms(*control, count); }

  // The picture's column widths and row heights in pixels, from the cells drawn on page 1.
  std::pair<QList<int>, QList<int>> layoutOfPageOne() const {
    std::set<int> xs, ys;
    int right = 0, bottom = 0;
    for (const auto& picture : printer.recording.printed().at(0).pictures) {
      xs.insert(picture.area.left());
      ys.insert(picture.area.top());
      right = std::max(right, picture.area.left() + picture.area.width());
      bottom = std::max(bottom, picture.area.top() + picture.area.height());
    }
    xs.insert(right);
    ys.insert(bottom);
    const auto sizes = [](const std::set<int>& edges) {
      QList<int> out;
      for (auto it = std::next(edges.begin()); it != edges.end(); ++it) out.push_back((*it - *std::prev(it)) / 15);
      return out;
    };
    return {sizes(xs), sizes(ys)};
  }

  // What a host sees of the control's place on the grid.
  struct Shown {
    qint32 screenWidth, screenHeight, hValue, vValue, selectedRow, selectedCol, selectedCount;
    QRect surface;
    bool surfaceVisible, isPrinting, autoRedraw, hideHeader, hideMargin, hideEvents;
    bool operator==(const Shown&) const = default;
  };
  Shown shown() {
    ScheduleContext& d = context();
    return {d.state.layout.ScreenWidth,
            d.state.layout.ScreenHeight,
            d.hScroll->value(),
            d.vScroll->value(),
            d.state.selection.SelectedRow,
            d.state.selection.SelectedCol,
            d.state.selection.SelectedRowColCount,
            d.picScreen->geometry(),
            !d.picScreen->isHidden(),
            d.state.flags.IsPrinting,
            control->AutoRedraw(),
            d.state.layout.HideHeader,
            d.state.layout.HideLeftMargin,
            d.state.layout.HideEventHeader};
  }

  ScopedPageRecorder printer;
  CPrinterParameter parameters;
};

void PrintTo(const GoPrint::Shown& s, std::ostream* os) {
  *os << "screen " << s.screenWidth << 'x' << s.screenHeight << " bars " << s.hValue << '/' << s.vValue << " sel "
      << s.selectedRow << ',' << s.selectedCol << '+' << s.selectedCount << " printing " << s.isPrinting << " redraw "
      << s.autoRedraw << " visible " << s.surfaceVisible << " hide " << s.hideHeader << s.hideMargin << s.hideEvents;
}

TEST_F(GoPrint, WithoutPrinterParametersRaisesInEveryView) {
  useRooms(2);
  for (int mode = 0; mode <= 9; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    QString text;
    try {
      control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 0), nullptr);
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), mv::MvError::kBase) << mode;
      text = e.Description();
    }
    EXPECT_EQ(text, "PrinterParamters must be set!") << mode;
  }
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(GoPrint, RangeErrorsAreRaisedAndLeaveTheControlAsItWas) {
  struct Case {
    int mode;
    int rooms;
    QVariant a, b, c, d;
    qint32 number;
    QString tail;  // the end of the description
  };
  const qint32 nine = mv::MvError::kSubscriptOutOfRange;
  const qint32 base = mv::MvError::kBase;
  const Case cases[] = {
      {1, 0, 1, 1, at(8, 0), at(9, 0), base + 416, ""},
      {6, 0, on(2002, 3, 4), on(2002, 3, 4), 1, 1, base + 416, ""},
      {1, 3, "Nobody", 2, at(8, 0), at(9, 0), nine, "\r\n:5:Data: 0"},
      {1, 3, 1, 4, at(8, 0), at(9, 0), nine, "\r\n:6:Data: 0"},
      {1, 3, 3, "Room 2", at(8, 0), at(9, 0), base + 406, ""},
      {4, 3, 1, 2, at(9, 0), at(8, 0), base + 409, ""},
      {0, 1, "soon", on(2002, 3, 4), at(8, 0), at(9, 0), base + 408, ""},
      {0, 1, on(2001, 12, 31), on(2002, 3, 4), at(8, 0), at(9, 0), nine, ":10:Data: " + mv::model::variantText(on(2001, 12, 31))},
      {0, 1, on(2002, 3, 4), on(2003, 1, 1), at(8, 0), at(9, 0), nine, ":11:Data: " + mv::model::variantText(on(2003, 1, 1))},
      {0, 1, on(2002, 3, 5), on(2002, 3, 4), at(8, 0), at(9, 0), base + 400, ""},
      {5, 2, on(2002, 3, 4), on(2002, 3, 4), at(10, 0), at(9, 30), base + 409, ""},
      {6, 4, on(2002, 3, 4), on(2002, 3, 4), 5, 1, nine, ":17:Data: 0:Room Count:4"},
      {7, 4, on(2002, 3, 4), on(2002, 3, 4), "Room 3", 9, nine, ":18:Data: 0"},
      {7, 4, on(2002, 3, 4), on(2002, 3, 4), 3, 2, base + 406, ""},
  };
  for (const Case& c : cases) {
    useRooms(c.rooms);
    control->setViewMode(ViewModeConstants(c.mode));
    control->setStartTime(QStringLiteral("06:00"));
    control->setDayLength(12);
    if (c.number == nine && c.mode == 0) {
      // Out of the grid day as well: the date is tested first.
    }
    const Shown before = shown();
    QString description;
    qint32 number = 0;
    try {
      control->GoPrint(c.a, c.b, c.c, c.d, &parameters);
    } catch (const mv::MvError& e) {
      number = e.Number();
      description = e.Description();
    }
    EXPECT_EQ(number, c.number) << c.mode << ' ' << c.tail.toStdString();
    EXPECT_TRUE(description.endsWith(c.tail)) << description.toStdString();
    EXPECT_EQ(shown(), before) << c.mode;
  }
  EXPECT_EQ(boxes(), 0);
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(GoPrint, TimesOutsideTheGridDayAreOutOfRange) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(8);
  const QVariant d = on(2002, 3, 4);
  EXPECT_EQ(raisedNumber([&] { control->GoPrint(d, d, at(7, 30), at(9, 0), &parameters); }), 9);
  EXPECT_EQ(raisedNumber([&] { control->GoPrint(d, d, at(8, 0), at(16, 30), &parameters); }), 9);
  // Equal times inside the day pass the checks.
  EXPECT_TRUE(control->GoPrint(d, d, at(9, 0), at(9, 0), &parameters));
}

TEST_F(GoPrint, UnreadableTimeShowsTheBoxAndReturnsFalse) {
  control->setViewMode(vmcNormalDayLeftTimeTop);
  control->setAutoRedraw(false);
  EXPECT_FALSE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), "abc", at(9, 0), &parameters));
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains("The vStartTimeRoom parameter is not in range!\r\n:1:Data: abc"));
  EXPECT_FALSE(control->AutoRedraw());
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(GoPrint, UnknownPrinterIsRefused) {
  parameters.setPrinterDeviceName(QStringLiteral("Basement Plotter"));
  EXPECT_EQ(raisedNumber([&] { control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 0), &parameters); }),
            mv::MvError::kBase + 415);
}

// The frames are drawn as the page is laid out, so the progress counts the whole job at once.
TEST_F(GoPrint, OneDayOneSlotIsFourFramesWithProgressToAHundred) {
  control->setScheduleIncrement(sch60Minute);
  QList<qint32> progress;
  QObject::connect(control.get(), &Schedule::PrintProgess, [&](qint32 percent, bool&) { progress.push_back(percent); });
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 0), &parameters));
  EXPECT_EQ(progress, (QList<qint32>{25, 50, 75, 100}));
  ASSERT_EQ(printer.recording.printed().size(), 1u);
  EXPECT_EQ(printer.recording.printed()[0].pictures.size(), 4u);
  const auto [columns, rows] = layoutOfPageOne();
  GridGeometry& g = context().geometry();
  EXPECT_EQ(columns, (QList<int>{g.leftMarginCor(), g.columnWidth()}));
  EXPECT_EQ(rows, (QList<int>{g.headerSize() + control->EventHeaderHeight(), g.rowHeight()}));
}

TEST_F(GoPrint, TenRoomsThreeToAFrameShowRoomsOneToThreeFourToSixSevenToNineAndTen) {
  useRooms(10);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  // Four columns less the time margin hold three whole rooms and part of a fourth.
  control->setColumnWidth(100);
  ASSERT_LT(context().geometry().leftMarginCor(), 100);
  control->setAppointmentShape(asNormal);
  control->setAllowEffects(false);
  control->setTextDisplay(ttdcSubject);
  // One item per room, each in a colour of its own.
  const auto colourOf = [](int room) { return QColor::fromHsv(room * 33, 255, 255); };
  for (int room = 1; room <= 10; ++room) {
    auto item = control->ScheduleItems()->Add(QString(), day(2002, 1, 1), QStringLiteral("Room %1").arg(room), 0, 30, "");
    ASSERT_NE(item, nullptr);
    const QColor c = colourOf(room);
    item->setBackColor(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
  }
  printer.recording.pageTwips = QSize(20000, 4000);
  ASSERT_TRUE(control->GoPrint(1, 10, at(0, 0), at(0, 30), &parameters));

  const auto [columns, rows] = layoutOfPageOne();
  const int width = context().geometry().columnWidth();
  ASSERT_EQ(columns.size(), 5);
  EXPECT_EQ(columns.mid(1), (QList<int>{3 * width, 3 * width, 3 * width, width}));
  // The rooms each frame column shows, read from the colours of the slot's cells.
  QList<QList<int>> shownRooms;
  for (const auto& picture : printer.recording.printed()[0].pictures) {
    if (picture.area.left() == 0 || picture.area.top() == 0) continue;  // margin column or header row
    QList<int> roomsInFrame;
    // The colours drawn may differ from the stored ones by rounding.
    // The middle of the first slot: the frame holds the whole hour.
    const int y = context().geometry().rowHeight() / 2;
    for (int x = width / 2; x < picture.image.width(); x += width) {
      const QColor pixel = picture.image.pixelColor(x, y);
      for (int room = 1; room <= 10; ++room) {
        const QColor want = colourOf(room);
        if (std::abs(pixel.red() - want.red()) + std::abs(pixel.green() - want.green()) +
                std::abs(pixel.blue() - want.blue()) <
            12)
          roomsInFrame.push_back(room);
      }
    }
    shownRooms.push_back(roomsInFrame);
  }
  EXPECT_EQ(shownRooms, (QList<QList<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10}}));
  printer.recording.writeSnapshots(QStringLiteral("print-rooms"), 1);
}

TEST_F(GoPrint, CancelInPrintStartPrintsNothing) {
  int cancels = 0;
  QObject::connect(control.get(), &Schedule::PrintStart, [](bool& cancel) { cancel = true; });
  QObject::connect(control.get(), &Schedule::PrintCancel, [&] { ++cancels; });
  EXPECT_FALSE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 0), &parameters));
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(printer.recording.begun, 0);
}

// However a job ends, the control is back where it was and answers at once.
TEST_F(GoPrint, ControlIsPutBackAfterEveryEnding) {
  enum Ending { Printed, CancelAtStart, CancelInRendering, CancelAtPage, PrinterFails, EmptyStretch };
  control->show();
  control->setStartTime(QStringLiteral("06:00"));
  control->ShowDay(day(2002, 6, 3));
  control->ShowTime(10.0 / 24);
  control->setSelectorStartDate(day(2002, 6, 4));
  for (Ending ending : {Printed, CancelAtStart, CancelInRendering, CancelAtPage, PrinterFails, EmptyStretch}) {
    const Shown before = shown();
    const double firstDay = control->GetFirstVisibleDay();
    const double firstTime = control->GetFirstVisibleTime();
    QObject scope;
    QObject::connect(control.get(), &Schedule::PrintStart, &scope, [&](bool& cancel) { cancel = ending == CancelAtStart; });
    QObject::connect(control.get(), &Schedule::PrintProgess, &scope,
            [&](qint32 percent, bool& cancel) { cancel = ending == CancelInRendering && percent >= 20; });
    QObject::connect(control.get(), &Schedule::PrintPageDone, &scope,
            [&](qint32, qint32, qint32, bool& cancel) { cancel = ending == CancelAtPage; });
    printer.recording.refuseBegin = ending == PrinterFails;
    const QVariant to = ending == EmptyStretch ? at(8, 10) : at(12, 0);
    const bool printed = control->GoPrint(on(2002, 3, 4), on(2002, 3, 12), at(8, 0), to, &parameters);
    EXPECT_EQ(printed, ending == Printed) << ending;
    EXPECT_EQ(shown(), before) << ending;
    EXPECT_EQ(control->GetFirstVisibleDay(), firstDay) << ending;
    EXPECT_EQ(control->GetFirstVisibleTime(), firstTime) << ending;
    // Usable at once: a setter takes effect.
    control->setColumnWidth(70 + ending);
    EXPECT_EQ(control->ColumnWidth(), 70 + ending) << ending;
    control->setColumnWidth(60);
  }
  EXPECT_EQ(boxes(), 1);  // the printer that could not start
}

TEST_F(GoPrint, NestedGoPrintFromAnyPrintEventIsRefusedAndTheJobGoesOn) {
  const QVariant d = on(2002, 3, 4);
  for (int where = 0; where < 3; ++where) {
    QObject scope;
    QList<bool> nested;
    const auto again = [&] {
      const Shown during = shown();
      const auto first = control->SchedulePrinters()->Item(1);
      ASSERT_NE(first, nullptr);
      nested.push_back(control->GoPrint(d, d, at(8, 0), at(9, 0), &parameters));
      // Nothing of the running job changed, and the printer list was not refilled.
      EXPECT_EQ(shown(), during);
      EXPECT_EQ(first->Index(), 1);
    };
    if (where == 0) QObject::connect(control.get(), &Schedule::PrintStart, &scope, [&](bool&) { again(); });
    if (where == 1) QObject::connect(control.get(), &Schedule::PrintProgess, &scope, [&](qint32, bool&) { if (nested.isEmpty()) again(); });
    if (where == 2)
      QObject::connect(control.get(), &Schedule::PrintPageDone, &scope, [&](qint32, qint32, qint32, bool&) { again(); });
    printer.recording.begun = 0;
    EXPECT_TRUE(control->GoPrint(d, d, at(8, 0), at(12, 0), &parameters)) << where;
    EXPECT_EQ(nested, QList<bool>{false}) << where;
    EXPECT_EQ(printer.recording.begun, 1) << where;
    EXPECT_FALSE(context().state.flags.IsPrinting);
  }
}

TEST_F(GoPrint, FrozenEventsPrintWithoutAnyPrintEvent) {
  int events = 0;
  QObject::connect(control.get(), &Schedule::PrintStart, [&](bool&) { ++events; });
  QObject::connect(control.get(), &Schedule::PrintProgess, [&](qint32, bool&) { ++events; });
  QObject::connect(control.get(), &Schedule::PrintPageDone, [&](qint32, qint32, qint32, bool&) { ++events; });
  QObject::connect(control.get(), &Schedule::PrintDone, [&] { ++events; });
  control->setEventsFrozen(true);
  EXPECT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 5), at(8, 0), at(9, 0), &parameters));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(printer.recording.ended, 1);
}

TEST_F(GoPrint, PrintDoneFollowsAPrintedJob) {
  int done = 0;
  QObject::connect(control.get(), &Schedule::PrintDone, [&] { ++done; });
  EXPECT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 5), at(8, 0), at(9, 0), &parameters));
  EXPECT_EQ(done, 1);
}

TEST_F(GoPrint, TimeRangeShorterThanOneSlotPrintsNothing) {
  const Shown before = shown();
  EXPECT_FALSE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(8, 10), &parameters));
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(GoPrint, EqualTimesPrintAWholeDayOfSlots) {
  control->setScheduleIncrement(sch60Minute);
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(0, 0), at(0, 0), &parameters));
  const auto rows = layoutOfPageOne().second;
  int slotCount = 0;
  for (int i = 1; i < rows.size(); ++i) slotCount += rows[i] / context().geometry().rowHeight();
  EXPECT_EQ(slotCount, 24);
}

TEST_F(GoPrint, EveryViewPrintsItsStretch) {
  useRooms(3);
  for (int mode = 0; mode <= 7; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    const bool roomsAcross = mode == 1 || mode == 4;
    const bool noTime = mode >= 6;
    const QVariant a = roomsAcross ? QVariant(1) : on(2002, 3, 4);
    const QVariant b = roomsAcross ? QVariant(3) : on(2002, 3, 6);
    const QVariant c = noTime ? QVariant(1) : at(8, 0);
    const QVariant d = noTime ? QVariant(3) : at(10, 0);
    printer.recording.ended = 0;
    EXPECT_TRUE(control->GoPrint(a, b, c, d, &parameters)) << mode;
    EXPECT_EQ(printer.recording.ended, 1) << mode;
    EXPECT_FALSE(printer.recording.printed().empty()) << mode;
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(GoPrint, MonthAndDayPlannerViewsPrintThemselves) {
  int events = 0;
  QObject::connect(control.get(), &Schedule::PrintStart, [&](bool&) { ++events; });
  QObject::connect(control.get(), &Schedule::PrintDone, [&] { ++events; });
  control->setViewMode(vmcMonth);
  views.month->printResult = true;
  EXPECT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 4, 20), at(0, 0), at(0, 0), &parameters));
  ASSERT_EQ(views.month->printed.size(), 1u);
  EXPECT_EQ(views.month->printed[0].startDate, day(2002, 3, 4));
  EXPECT_EQ(views.month->printed[0].endDate, day(2002, 4, 20));
  EXPECT_EQ(views.month->printed[0].parameters, &parameters);
  EXPECT_EQ(views.month->printed[0].printers, control->SchedulePrinters());

  control->setViewMode(vmcList);
  EXPECT_FALSE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 30), &parameters));
  ASSERT_EQ(views.dayPlanner->printed.size(), 1u);
  EXPECT_NEAR(views.dayPlanner->printed[0].endTime, 9.5 / 24, 1e-9);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(GoPrint, PrintPageInfoCannotChangeWhilePrinting) {
  control->setPrintPageInfo(true);
  bool seen = false;
  QObject::connect(control.get(), &Schedule::PrintProgess, [&](qint32, bool&) {
    control->setPrintPageInfo(false);
    seen = control->PrintPageInfo();
  });
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 4), at(8, 0), at(9, 0), &parameters));
  EXPECT_TRUE(seen);
  EXPECT_EQ(printer.recording.printed()[0].texts, QStringList{"[1, 1]"});
}

class GoPrintPdf : public ScheduleFixture {};

TEST_F(GoPrintPdf, SmallScheduleIsWrittenAsPdfAndReadBack) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("week.pdf"));
  control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 9.0 / 24, 90, "Site visit");
  control->ScheduleItems()->Add(QString(), day(2002, 3, 7), "Room2", 13.0 / 24, 60, "Quote");
  CPrinterParameter parameters;
  parameters.setPaperSize(sppcA4);
  parameters.setOrientation(2);
  parameters.setOutputFileName(path);
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters));
  EXPECT_GE(pdfPageCount(path), 1);

  // The same job on the recorder, for people to look at.
  ScopedPageRecorder printer;
  printer.recording.pageTwips = QSize(15000, 10000);
  parameters.setOutputFileName(QString());
  parameters.setPrinterDeviceName(QStringLiteral("Office Laser"));
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters));
  EXPECT_EQ(int(printer.recording.printed().size()), pdfPageCount(path));
  printer.recording.writeSnapshots(QStringLiteral("print-week"), 2);
}

// Files in a folder as the test sees them, hidden ones (a left-behind temporary file) included.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// An output file that cannot be written is refused before any frame is drawn (a folder under its
// name was found out only after the whole job), and the box names the file and says why; before,
// it said "The printer could not start the document." or "The pages could not be printed.".
TEST_F(GoPrintPdf, AnUnwritableOutputFileIsRefusedBeforeDrawingWithItsNameAndTheReason) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Others may look into the folder: the check as nobody is then about the inner folder's rights.
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
  const QString locked = folder.filePath(QStringLiteral("read-only"));
  ASSERT_TRUE(QDir().mkdir(locked));
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("week.pdf"))));
  struct Case {
    QString path;
    QString reason;
  };
  const Case cases[] = {
      {folder.filePath(QStringLiteral("no such folder/week.pdf")), QStringLiteral("no such folder")},
      {QDir(locked).filePath(QStringLiteral("week.pdf")), QStringLiteral("no permission to write in its folder")},
      {folder.filePath(QStringLiteral("week.pdf")), QStringLiteral("it is a folder")},
  };
  control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 9.0 / 24, 90, "Site visit");
  int drawn = 0;
  QObject::connect(control.get(), &Schedule::PrintProgess, [&](qint32, bool&) { ++drawn; });
  CPrinterParameter parameters;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    parameters.setOutputFileName(c.path);
    const int before = boxes();
    bool printed = true;
    {
      FilesAsNobody nobody;
      printed = control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters);
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(drawn, 0);
    ASSERT_EQ(boxes() - before, 1);
    const QString text = prompt_.lastMessage().text;
    EXPECT_TRUE(text.contains(c.path)) << text.toStdString();
    EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
  }
  EXPECT_EQ(filesIn(folder.path()), QStringList());
  EXPECT_EQ(filesIn(locked), QStringList());
}

// A named pipe or a device node under OutputFileName was replaced by the PDF and the job called
// printed; a name of 248 to 255 bytes was refused ("File name too long": the temporary name was
// eight bytes longer); someone else's file in a sticky folder was found out only after the whole
// job was drawn, and blamed on the folder's rights. Anything but a free name or a plain file this
// user may replace is refused before a frame is drawn, named with the true reason and left as it
// is; every name the file system takes prints.
TEST_F(GoPrintPdf, OnlyAFreeNameOrAPlainFileThisUserMayReplaceIsPrintedTo) {
  control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 9.0 / 24, 90, "Site visit");
  int drawn = 0;
  QObject::connect(control.get(), &Schedule::PrintProgess, [&](qint32, bool&) { ++drawn; });
  CPrinterParameter parameters;
  const OutputNames names(mv::files::Permissions::KeptOrPrivate);
  names.check(
      [&](const QString& path) {
        drawn = 0;
        parameters.setOutputFileName(path);
        const bool printed = control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters);
        if (printed) {
          EXPECT_GE(pdfPageCount(path), 1);
        } else if (!path.contains(QStringLiteral("full disk"))) {
          // Only a full disk is found out while the pages are written.
          EXPECT_EQ(drawn, 0);
        }
        return printed;
      },
      [&] { return boxes(); }, [&] { return prompt_.lastMessage().text; });
}

// The PDF's folder swapped for a link once the temporary file was made in it: the temporary file
// was opened again by its path, so the pages went into the link's target while an empty file took
// the name, and the job said True. The pages go into the file made, the job is not reported as
// printed while the path does not lead to it, and nothing reaches the link's target or is left
// behind.
TEST_F(GoPrintPdf, AFolderSwappedForALinkWhileThePdfIsWrittenGetsNothingThroughItAndNoSuccess) {
  control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 9.0 / 24, 90, "Site visit");
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString folder = base.filePath(QStringLiteral("prints"));
  const QString moved = base.filePath(QStringLiteral("moved"));
  const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkdir(folder) && QDir().mkdir(elsewhere));
  const QString path = QDir(folder).filePath(QStringLiteral("week.pdf"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
  }
  bool swapped = false;
  const WriterHook hook(mv::files::Folder::Step::TemporaryMade,
                        [&] { swapped = QDir().rename(folder, moved) && QFile::link(elsewhere, folder); });
  CPrinterParameter parameters;
  parameters.setOutputFileName(path);
  EXPECT_FALSE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), at(8, 0), at(18, 0), &parameters));
  ASSERT_TRUE(swapped);
  ASSERT_EQ(boxes(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains(path)) << prompt_.lastMessage().text.toStdString();
  EXPECT_TRUE(prompt_.lastMessage().text.contains(QStringLiteral("its folder was moved or replaced")))
      << prompt_.lastMessage().text.toStdString();
  EXPECT_EQ(filesIn(elsewhere), QStringList());
  EXPECT_EQ(filesIn(moved), QStringList{"week.pdf"});
  QFile old(QDir(moved).filePath(QStringLiteral("week.pdf")));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "the old file");
}

// A disk that fills up while the PDF is written: Qt's PDF writer did not say so at the end of the
// document, and a cut-short file took the place of the old one. Whether the disk fills before a new
// page or before the end, the old file stays as it was, nothing else is left behind, and the box
// names the file and the full disk. Needs small file systems of its own (root with the right to
// mount), mounted where no other program sees them and gone with the test's process.
TEST_F(GoPrintPdf, AFullDiskKeepsTheOldFileAndSaysSo) {
  struct Case {
    const char* label;
    int lastDay;  // of February 2002, printed from the 1st
    qint64 bytes;
  };
  for (int d = 1; d <= 28; ++d)
    control->ScheduleItems()->Add(QString(), day(2002, 2, d), "Room1", 9.0 / 24, 90, QStringLiteral("Visit %1").arg(d));
  for (const Case& c : {Case{"full before a new page", 28, 96 * 1024}, Case{"full at the end", 1, 12 * 1024}}) {
    SCOPED_TRACE(c.label);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    if (!mountSmallVolume(folder.path(), c.bytes))
      GTEST_SKIP() << "no small file system of our own: " << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { unmountSmallVolume(folder.path()); });
    const QString path = folder.filePath(QStringLiteral("february.pdf"));
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("the old file");
    }
    CPrinterParameter parameters;
    parameters.setOutputFileName(path);
    const int before = boxes();
    EXPECT_FALSE(control->GoPrint(on(2002, 2, 1), on(2002, 2, c.lastDay), at(8, 0), at(18, 0), &parameters));
    ASSERT_EQ(boxes() - before, 1);
    const QString text = prompt_.lastMessage().text;
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("the disk is full"))) << text.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("february.pdf")});
  }
}

// Each frame draws only the items near the part it copies: every item must still be printed in
// its own cells, whichever frame holds them (the first, one cut by a frame edge, the last), and
// the all-day band in the header row.
TEST_F(GoPrint, EveryItemIsPrintedInItsOwnCellsWhicheverFrameHoldsThem) {
  control->setAppointmentShape(asNormal);
  control->setAllowEffects(false);
  control->setTextDisplay(ttdcSubject);
  control->setColumnWidth(120);
  const auto rgb = [](const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; };
  struct Placed {
    int day;            // printed column, from 0
    int first, length;  // slotCount from 8:00
    QColor colour;
  };
  GridGeometry& g = context().geometry();
  const int increment = control->ScheduleIncrement();
  const int slotCount = 10 * 60 / increment;
  // First slot, a stretch over the middle, and the last slotCount of the second day.
  const Placed items[] = {{0, 0, 1, QColor(230, 40, 40)},
                          {0, slotCount / 2 - 2, 4, QColor(40, 200, 40)},
                          {1, slotCount - 2, 2, QColor(40, 40, 230)}};
  for (const Placed& p : items) {
    auto item = control->ScheduleItems()->Add(QString(), day(2002, 3, 4 + p.day), QString(),
                                              (8 * 60 + p.first * increment) / 1440.0, p.length * increment, "");
    ASSERT_NE(item, nullptr);
    item->setBackColor(rgb(p.colour));
  }
  const QColor eventColour(200, 40, 200);
  auto event = control->ScheduleItems()->Add(QString(), day(2002, 3, 4), QString(), 0, 30, "");
  ASSERT_NE(event, nullptr);
  event->setIsEvent(true);
  event->setBackColor(rgb(eventColour));
  ASSERT_TRUE(control->GoPrint(on(2002, 3, 4), on(2002, 3, 5), at(8, 0), at(18, 0), &parameters));
  ASSERT_EQ(printer.recording.printed().size(), 1u);
  const auto [columns, rows] = layoutOfPageOne();
  ASSERT_GE(rows.size(), 3);  // the header row and at least two frames of slotCount

  // The printed picture's pixel at (x, y), whichever frame holds it.
  const auto pixelAt = [&](int x, int y) {
    for (const auto& picture : printer.recording.printed()[0].pictures) {
      const QRect area(picture.area.topLeft() / 15, picture.area.size() / 15);
      if (!area.contains(x, y)) continue;
      const qreal ratio = picture.image.devicePixelRatio();
      return picture.image.pixelColor(int((x - area.left()) * ratio), int((y - area.top()) * ratio));
    }
    return QColor();
  };
  const auto similar = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };
  const int margin = columns.at(0);
  const int top = rows.at(0);
  for (int column = 0; column < 2; ++column) {
    for (int slot = 0; slot < slotCount; ++slot) {
      QColor want;
      for (const Placed& p : items)
        if (p.day == column && slot >= p.first && slot < p.first + p.length) want = p.colour;
      // A little right of the column's middle, clear of the category bar and the caption.
      const QColor got = pixelAt(margin + column * g.columnWidth() + g.columnWidth() * 3 / 4,
                                 top + slot * g.rowHeight() + g.rowHeight() / 2);
      const bool any = std::any_of(std::begin(items), std::end(items), [&](const Placed& p) { return similar(got, p.colour); });
      if (want.isValid()) {
        EXPECT_TRUE(similar(got, want)) << "column " << column << " slot " << slot << ' ' << got.name().toStdString();
      } else {
        EXPECT_FALSE(any) << "column " << column << " slot " << slot << ' ' << got.name().toStdString();
      }
    }
  }
  // The all-day band lies below the day headers, in the header row.
  EXPECT_TRUE(similar(pixelAt(margin + g.columnWidth() * 3 / 4, g.headerSize() + control->EventHeaderHeight() / 2 + 1), eventColour));
  printer.recording.writeSnapshots(QStringLiteral("print-items"), 1);
}

// A frame paints only the items that can reach the part of the surface it copies. Painted with
// every item in every frame instead, each frame comes out the same, pixel for pixel: events of
// every frame column, activities that run across frame columns, items cut by frame rows, icons
// reaching below their items, and the last days and hours, which the grid cannot scroll to the
// surface's left or top edge (the busy week's grid day ends where the print does).
TEST_F(GoPrint, FramesShowWhatTheyShowWhenEveryItemIsPaintedInEveryFrame) {
  useRooms(2);
  ASSERT_NO_FATAL_FAILURE(BusyWeek::fill(*control));
  printer.recording.pageTwips = QSize(20000, 10000);
  bool everyItem = false;
  bool repainting = false;
  int repainted = 0;
  QObject::connect(control.get(), &Schedule::Repaint, [&] {
    if (!everyItem || repainting || !context().state.flags.IsPrinting) return;
    // The frame's surface painted again, every item drawn.
    repainting = true;
    ++repainted;
    context().renderer().items().setCopiedArea(QRect());
    context().cache.SetDirty();
    context().refresh();
    repainting = false;
  });
  for (ViewModeConstants mode : {vmcNormalDayTopTimeLeft, vmcNormalDayRoomTopTimeLeft}) {
    SCOPED_TRACE(mode);
    control->setViewMode(mode);
    const auto print = [&](bool every) {
      everyItem = every;
      repainted = 0;
      EXPECT_TRUE(control->GoPrint(on(2002, 12, 26), on(2002, 12, 31), at(8, 0), at(18, 0), &parameters));
      std::vector<PrintRecording::Picture> pictures;
      for (const auto& page : printer.recording.printed())
        pictures.insert(pictures.end(), page.pictures.begin(), page.pictures.end());
      return pictures;
    };
    const std::vector<PrintRecording::Picture> kept = print(false);
    const std::vector<PrintRecording::Picture> all = print(true);
    EXPECT_GE(repainted, int(all.size()));
    ASSERT_EQ(kept.size(), all.size());
    ASSERT_GT(kept.size(), 12u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].area, all[i].area) << i;
      EXPECT_TRUE(kept[i].image == all[i].image) << "frame " << i << " at " << kept[i].area.x() << ',' << kept[i].area.y();
    }
  }
  printer.recording.writeSnapshots(QStringLiteral("print-frames"), 1);
}

}  // namespace
