/*
 * Prints ranges of months from the month view onto a recording printer and checks the pages, the
 * order of the print events and that the view ends up as it began. The MonthPrint fixture writes
 * print events and view events into one shared log, so a test compares a whole sequence and
 * notices an event that should have stayed silent. Its two cancel switches are read inside the
 * event handlers and so steer a print already under way. HostedMonthPrint goes through the
 * Schedule control instead, and one test swaps the recorder for PDF files and counts their pages.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "mvschedule/views/tests/month/MonthFixture.h"
#include "platform/MvError.h"

namespace {

// The error number a call raised; 0 when it raised none.
qint32 raised(const std::function<void()>& call) {
  try {
    // Only MvError is turned into a number; another kind of exception leaves this helper and
    // cannot pass for an expected error.
    call();
  } catch (const mv::MvError& e) {
    return e.Number();
  }
  return 0;
}

// Counts page objects by searching the file's text, which works only while the PDF keeps its page
// dictionaries uncompressed. A file that cannot be opened gives -1, which no expected count
// matches.
int pdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise add
  // to the count.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return int(QString::fromLatin1(file.readAll()).count(page));
}

// The month view of 2026 showing June, on a recording printer with letter-like portrait pages,
// logging the view's print events.
class MonthPrint : public MonthFixture {
 protected:
  MonthPrint() {
    parameters.setPrinterDeviceName(QStringLiteral("office laser"));
    // Done before the handlers below are connected, so whatever this move to June raises stays out
    // of the log.
    view->SetCurDate(6, 2026);
    MonthViewEvents* e = view->events();
    QObject::connect(view.get(), &ScheduleMonth::PrintStart, [this](bool& cancel) {
      log << QStringLiteral("start");
      // Read when the event fires, not when the handler is connected, so a test can set the switch
      // after the fixture is built.
      cancel = cancelStart;
    });
    QObject::connect(view.get(), &ScheduleMonth::PrintProgess, [this](qint32 percent, bool& cancel) {
      // The month is read while the event runs and so shows where the view stands at that moment,
      // such as month 4 at 33 percent in a print from March to May.
      log << QStringLiteral("progress %1 month %2").arg(percent).arg(view->Month());
      cancel = cancelProgress;
    });
    QObject::connect(view.get(), &ScheduleMonth::PrintDone, [this] { log << QStringLiteral("done"); });
    QObject::connect(view.get(), &ScheduleMonth::PrintCancel, [this] { log << QStringLiteral("cancel"); });
    // Printing takes the view through other months. This handler and the two below would log any
    // date, scroll or selection event that leaks out on the way, and the expected sequence would
    // no longer match.
    QObject::connect(e, &MonthViewEvents::SelectedDateChanged, [this](double) { log << QStringLiteral("date"); });
    QObject::connect(e, &MonthViewEvents::BeforeVerticalScroll, [this](bool&) { log << QStringLiteral("scroll"); });
    QObject::connect(e, &MonthViewEvents::SelectedItemChange,
                     [this](std::shared_ptr<CScheduleEl> item) { log << (item ? "select" : "unselect"); });
  }

  // Gives false when the print was cancelled or refused because another is running; bad arguments
  // raise MvError instead.
  bool print(double from, double to) { return view->GoPrint(from, to, parameters, nullptr, printerList); }
  const std::vector<PrintRecording::Page>& pages() const { return printer.recording.printed(); }

  ScopedPageRecorder printer;
  CPrinterParameter parameters;
  CPrinterCol printerList;
  QStringList log;
  bool cancelStart = false;
  bool cancelProgress = false;
};

TEST_F(MonthPrint, MidMarchToEarlyMayPrintsThreeMonthsOnePerPage) {
  const QRect surface = view->surface()->geometry();
  ASSERT_TRUE(print(day(2026, 3, 15), day(2026, 5, 2)));
  // The percentage is the share of months finished, cut to a whole number: 1 of 3 gives 33 and 2
  // of 3 gives 66, not 67. The first month has no progress entry.
  EXPECT_EQ(log, QStringList({"start", "progress 33 month 4", "progress 66 month 5", "done"}));
  ASSERT_EQ(pages().size(), 3u);
  std::vector<QImage> months;
  for (const auto& page : pages()) {
    // One month fills the printable area, drawn at the page's size in screen pixels; the engine
    // may hand the page its neighbours too, wholly outside it.
    std::vector<PrintRecording::Picture> seen;
    for (const auto& picture : page.pictures)
      if (picture.area.intersects(QRect(0, 0, 12000, 16000))) seen.push_back(picture);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].area, QRect(0, 0, 12000, 16000));
    // The image keeps the page's proportions: 800 * 16000 / 12000 = 1066.67, cut to 1066.
    EXPECT_EQ(seen[0].image.size(), QSize(800, 1066));
    months.push_back(seen[0].image);
  }
  EXPECT_NE(months[0], months[1]);
  EXPECT_NE(months[1], months[2]);
  printer.recording.writeSnapshots(QStringLiteral("month-print"), 1);
  // The view is back as it was.
  EXPECT_EQ(view->Month(), 6);
  EXPECT_EQ(view->surface()->geometry(), surface);
  EXPECT_TRUE(view->surface()->isVisible());
  EXPECT_FALSE(view->IsPrinting());
  // Putting the widget's geometry back is not enough: the layout must be worked out for the screen
  // width again, or the cells would keep the sizes used for the page.
  EXPECT_EQ(view->layout().in.surfaceWidth, surface.width());
  EXPECT_EQ(prompt_.messageCount(), 0);
}

// Each month is drawn when its page is printed, not all first: a long range holds one page.
TEST_F(MonthPrint, MonthsAreDrawnAsTheirPagesPrint) {
  // The last round has d = 28, so its second appointment falls on the 29th and all twenty stay
  // within April.
  for (int d = 1; d <= 28; d += 3) {
    add(day(2026, 4, d), 9, 0, 60, QStringLiteral("Site visit %1").arg(d));
    add(day(2026, 4, d + 1), 13, 30, 90, QStringLiteral("Quote for customer %1").arg(d));
  }
  add(day(2026, 5, 4), 8, 0, 3 * 1440, QStringLiteral("Trade fair"));
  QList<int> pagesBegun;
  // Notes how many pages exist at each progress event, the one just begun included. If the months
  // were all drawn before printing, the three counts would be equal.
  QObject::connect(view.get(), &ScheduleMonth::PrintProgess,
                   [this, &pagesBegun](qint32, bool&) { pagesBegun.push_back(int(pages().size())); });
  ASSERT_TRUE(print(day(2026, 3, 1), day(2026, 6, 1)));
  // April is drawn for page 2, May for page 3, June for page 4.
  EXPECT_EQ(pagesBegun, (QList<int>{2, 3, 4}));
  EXPECT_EQ(pages().size(), 4u);
  printer.recording.writeSnapshots(QStringLiteral("month-print-appointments"), 3);
}

TEST_F(MonthPrint, SingleMonthRaisesNoProgress) {
  // Both days lie in July, and progress is told only from the second month on, so start and done
  // are all that remain.
  ASSERT_TRUE(print(day(2026, 7, 10), day(2026, 7, 20)));
  EXPECT_EQ(log, QStringList({"start", "done"}));
  EXPECT_EQ(pages().size(), 1u);
}

// A range starting in MinDate's month printed nothing when MinDate was not the 1st: the month's
// 1st was compared with MinDate itself.
TEST_F(MonthPrint, RegressionFirstMonthPrintsWhenMinDateIsNotTheFirst) {
  view->SetMinMaxDate(day(2026, 1, 15), day(2026, 3, 10));
  ASSERT_TRUE(print(day(2026, 1, 20), day(2026, 3, 5)));
  EXPECT_EQ(pages().size(), 3u);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(MonthPrint, BadArgumentsAreRaisedAndChangeNothing) {
  struct Case {
    const char* what;
    double from, to;
    const char* device;
    qint32 number;
  };
  // NaN compares false with every number, so a plain check against the range would let it through.
  const double nan = std::nan("");
  // The fixture's range is the year 2026, so the first two rows lie one day outside it. Infinity
  // is also later than MaxDate, yet it must give the "no date" number and not 9, which means that
  // check has to come before the range check.
  const Case cases[] = {
      {"start before MinDate's month", day(2025, 12, 31), day(2026, 2, 1), "office laser", 9},
      {"end after MaxDate's month", day(2026, 3, 1), day(2027, 1, 1), "office laser", 9},
      {"start after end", day(2026, 5, 1), day(2026, 4, 30), "office laser", qint32(0x80040190)},
      {"start no date", nan, day(2026, 4, 30), "office laser", qint32(0x80040198)},
      {"end no date", day(2026, 4, 1), INFINITY, "office laser", qint32(0x80040198)},
      {"unknown printer", day(2026, 4, 1), day(2026, 4, 2), "Basement Plotter", qint32(0x8004019F)},
  };
  for (const Case& c : cases) {
    parameters.setPrinterDeviceName(QString::fromLatin1(c.device));
    EXPECT_EQ(raised([&] { print(c.from, c.to); }), c.number) << c.what;
    EXPECT_EQ(view->Month(), 6) << c.what;
    EXPECT_FALSE(view->IsPrinting()) << c.what;
  }
  // Looked at once after all six cases: each was turned down before PrintStart was raised and
  // before a document was begun.
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(MonthPrint, LandscapeGivesAWiderThanHighPage) {
  parameters.setOrientation(2);
  ASSERT_TRUE(print(day(2026, 4, 1), day(2026, 4, 1)));
  // Has to stop the test here, since the next line would read the first element of an empty
  // vector.
  ASSERT_FALSE(pages().empty());
  const auto& picture = pages()[0].pictures.at(0);
  EXPECT_EQ(picture.area.size(), QSize(16000, 12000));
  EXPECT_GT(picture.image.width(), picture.image.height());
}

TEST_F(MonthPrint, CancelEndsWithoutPrintingAndPutsTheViewBack) {
  struct Case {
    const char* what;
    bool inStart;
    QStringList log;
  };
  const Case cases[] = {
      {"in PrintStart", true, {"start", "cancel"}},
      {"in PrintProgess", false, {"start", "progress 33 month 4", "cancel"}},
  };
  const QRect surface = view->surface()->geometry();
  for (const Case& c : cases) {
    log.clear();
    cancelStart = c.inStart;
    cancelProgress = !c.inStart;
    EXPECT_FALSE(print(day(2026, 3, 1), day(2026, 5, 1))) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
    // The months are drawn as their pages print: a cancel there drops the document begun.
    EXPECT_EQ(printer.recording.ended, 0) << c.what;
    // This holds for the second case too, where March already had its page when April's progress
    // event cancelled.
    EXPECT_TRUE(pages().empty()) << c.what;
    EXPECT_EQ(view->Month(), 6) << c.what;
    EXPECT_EQ(view->surface()->geometry(), surface) << c.what;
    EXPECT_TRUE(view->surface()->isVisible()) << c.what;
    EXPECT_FALSE(view->IsPrinting()) << c.what;
  }
}

TEST_F(MonthPrint, PrintingLeavesNothingSelectedAndRaisesNoMonthEvents) {
  auto item = add(day(2026, 6, 10), 9, 0, 30, QStringLiteral("Visit"));
  view->setSelectedItem(item);
  ASSERT_EQ(view->SelectedItem(), item);
  // Drops whatever selecting the item logged, so that the comparison below sees the print alone.
  log.clear();
  ASSERT_TRUE(print(day(2026, 6, 1), day(2026, 7, 1)));
  // Only the dropped selection is told, once the view is put back.
  EXPECT_EQ(log, QStringList({"start", "progress 50 month 7", "done", "unselect"}));
  EXPECT_EQ(view->SelectedItem(), nullptr);
  EXPECT_EQ(view->Month(), 6);
}

TEST_F(MonthPrint, SecondPrintWhilePrintingIsRefused) {
  // Starts as true so that the test also fails if the handler does not run.
  bool inner = true;
  // The second print is asked for while the first is still inside PrintStart. It must be refused
  // before it raises PrintStart itself, or this handler would call itself without end.
  QObject::connect(view.get(), &ScheduleMonth::PrintStart,
                   [&](bool&) { inner = print(day(2026, 2, 1), day(2026, 2, 1)); });
  ASSERT_TRUE(print(day(2026, 4, 1), day(2026, 4, 1)));
  EXPECT_FALSE(inner);
  EXPECT_EQ(printer.recording.begun, 1);
}

TEST_F(MonthPrint, PdfFileGetsOnePagePerMonth) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The production printers (the recorder puts them back too when it goes): a PDF file needs no
  // installed printer.
  PrintTargetFactory::install(nullptr);
  parameters.setPrinterDeviceName(QString());
  for (const qint32 orientation : {1, 2}) {
    // Each orientation gets its own file, so a print that wrote nothing cannot pass on the pages
    // left by the other.
    const QString target = folder.filePath(QStringLiteral("months%1.pdf").arg(orientation));
    parameters.setOrientation(orientation);
    parameters.setOutputFileName(target);
    ASSERT_TRUE(print(day(2026, 3, 15), day(2026, 5, 2))) << orientation;
    EXPECT_EQ(pdfPageCount(target), 3) << orientation;
  }
  EXPECT_EQ(prompt_.messageCount(), 0);
}

// The month view as a control hosts it.
class HostedMonthPrint : public ::testing::Test {
 protected:
  HostedMonthPrint() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    control->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
    parameters.setPrinterDeviceName(QStringLiteral("Wall Printer"));
  }
  // The control is destroyed by hand so that it is gone before the language is put back; left to
  // the members' own destruction it would go only after this body.
  ~HostedMonthPrint() override {
    control.reset();
    SetResLanguage(QString());
  }

  // The order of the members matters: scope_ takes the address of prompt_, and control comes last
  // so that it is built after the prompt and printer it relies on.
  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  ScopedPageRecorder printer;
  CPrinterParameter parameters;
  std::unique_ptr<Schedule> control;
};

TEST_F(HostedMonthPrint, ControlInViewEightPrintsTheMonths) {
  control->setViewMode(vmcMonth);
  control->setSelectorStartDate(day(2026, 8, 12));
  auto* view = control->findChild<ScheduleMonth*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Month(), 8);
  int viewEvents = 0;
  QObject::connect(view, &ScheduleMonth::PrintDone, [&] { ++viewEvents; });
  ASSERT_TRUE(control->GoPrint(QDate(2026, 3, 15), QDate(2026, 5, 2), QTime(0, 0), QTime(0, 0), &parameters));
  EXPECT_EQ(printer.recording.printed().size(), 3u);
  EXPECT_EQ(printer.recording.deviceName, QStringLiteral("Wall Printer"));
  // One event for the whole print, not one for each of the three months.
  EXPECT_EQ(viewEvents, 1);
  EXPECT_EQ(view->Month(), 8);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

}  // namespace
