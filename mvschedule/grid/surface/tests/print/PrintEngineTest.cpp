/*
 * Builds pictures from small cells, prints them with CPrint and checks which pages come out, what
 * they hold and what remains after a failure. A picture starts as column and row lengths; Refresh
 * turns these into frames, each frame is given a picture drawn on the engine's canvas, and GoPrint
 * cuts the whole into pages. The first group of tests reads the pages back from a recorder
 * standing in for the printer, the second writes real PDF files. Page and progress signals carry a
 * cancel flag by reference, through which a handler can stop the job. GoPrint leaves the frame
 * list empty, so a picture has to be built again before another print.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>

#include "mvschedule/grid/surface/print/CPrint.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "mvschedule/grid/surface/tests/support/PdfPages.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/QtPrinters.h"

namespace {

// A picture of `across` x `down` cells of a given size in twips, each frame filled with its own
// colour, ready to print.
class PrintEngine : public ModelFixture {
 protected:
  // Lengths go in at index 0, which appends, so the lists keep their order. Refresh must come
  // before the loop, since it makes the frames that the loop fills. With `pictures` false the
  // frames exist but hold no picture. The hue comes from the cell's place: column 2, row 1 gives 2
  // * 40 + 7 = 87.
  void makePicture(const QList<qint32>& widths, const QList<qint32>& heights, bool pictures = true) {
    for (qint32 w : widths) engine.Columns().Add(w, 0);
    for (qint32 h : heights) engine.Rows().Add(h, 0);
    engine.Refresh();
    if (!pictures) return;
    for (const CPrintFrameCol::ElementPtr& frame : engine.Frames()) {
      engine.setCanvasSize(QSize(20, 20));
      engine.Canvas().fill(QColor::fromHsv((frame->Column() * 40 + frame->Row() * 7) % 360, 200, 200));
      frame->setPicture(engine.Canvas());
    }
  }
  PrintEngine() {
    params.setPrinterDeviceName(QStringLiteral("Office Laser"));
    engine.setDeviceName(QStringLiteral("Office Laser"));
  }

  // Declared ahead of the engine, so it is constructed before it and destroyed after it.
  ScopedPageRecorder printer;
  CPrinterParameter params;
  CPrint engine;
};

// One PrintPageDone signal: the running page number, then the page's place across (x) and down
// (y), all counted from 1.
struct PageDone {
  qint32 page, x, y;
  bool operator==(const PageDone&) const = default;
};
// GoogleTest finds this by argument lookup and uses it in failure messages; page 2 at (1, 2) reads
// 2[1,2].
void PrintTo(const PageDone& p, std::ostream* os) { *os << p.page << '[' << p.x << ',' << p.y << ']'; }

// Index 0 appends, 1 to the count inserts before that position, and count + 1 appends as well. Any
// other index tried here returns null, shows one message box and leaves the list as it was.
TEST_F(PrintEngine, RowListAddTakesAppendAndInsertPositionsOnly) {
  struct Case {
    QList<qint32> before;
    qint32 index;
    QList<qint32> after;
    bool added;
  };
  const Case cases[] = {
      {{}, 0, {7}, true},          {{}, 1, {7}, true},         {{}, 2, {}, false},
      {{1, 2}, 3, {1, 2, 7}, true}, {{1, 2}, 1, {7, 1, 2}, true}, {{1, 2}, 2, {1, 7, 2}, true},
      {{1, 2}, 4, {1, 2}, false},  {{1, 2}, -1, {1, 2}, false},
  };
  for (const Case& c : cases) {
    CPrintRowCol rows;
    for (qint32 length : c.before) rows.Add(length, 0);
    // Taken as a difference, so that boxes shown by earlier cases do not count.
    const int boxesBefore = boxes();
    EXPECT_EQ(rows.Add(7, c.index) != nullptr, c.added) << c.index;
    EXPECT_EQ(boxes() - boxesBefore, c.added ? 0 : 1) << c.index;
    QList<qint32> lengths;
    for (const auto& row : rows) lengths.push_back(row->Length());
    EXPECT_EQ(lengths, c.after) << c.index;
    EXPECT_EQ(rows.TotalLength(), std::accumulate(c.after.begin(), c.after.end(), qint64(0)));
  }
}

TEST_F(PrintEngine, RefreshNumbersFramesColumnByColumn) {
  makePicture({10, 20, 30}, {5, 6}, false);
  ASSERT_EQ(engine.Frames().Count(), 6);
  for (qint32 k = 1; k <= 6; ++k) {
    const auto frame = engine.Frames().Item(k);
    // With two rows, frame 3 is column 2, row 1: (2 - 1) * 2 + 1 = 3.
    EXPECT_EQ((frame->Column() - 1) * 2 + frame->Row(), k);
    EXPECT_EQ(engine.Frames().ItemByCor(frame->Row(), frame->Column()), frame);
  }
  // ItemByCor takes the row first. There is no row 3 but there is a column 3, so swapped arguments
  // would find a frame here.
  EXPECT_EQ(engine.Frames().ItemByCor(3, 1), nullptr);
}

TEST_F(PrintEngine, PictureOneAndAHalfByTwoPointTwoPagesPrintsSixPagesDownThenAcross) {
  const QSize page = printer.recording.pageTwips;
  // Two columns of 0.75 page and two rows of 1.1 page.
  makePicture({page.width() * 3 / 4, page.width() * 3 / 4}, {page.height() * 11 / 10, page.height() * 11 / 10});
  engine.setPrintPageInfo(true);
  std::vector<PageDone> done;
  QList<qint32> progress;
  // The handlers hold references to this test's locals and stay connected as long as the engine
  // lives, so it must not print after the test body ends.
  QObject::connect(&engine, &CPrint::PrintPageDone, [&](qint32 p, qint32 x, qint32 y, bool&) { done.push_back({p, x, y}); });
  QObject::connect(&engine, &CPrint::PrintProgess, [&](qint32 percent, bool&) { progress.push_back(percent); });

  ASSERT_TRUE(engine.GoPrint(params));

  const std::vector<PageDone> expected{{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 1}, {5, 2, 2}, {6, 2, 3}};
  EXPECT_EQ(done, expected);
  const auto& pages = printer.recording.printed();
  ASSERT_EQ(pages.size(), 6u);
  const QStringList stamps{"[1, 1]", "[1, 2]", "[1, 3]", "[2, 1]", "[2, 2]", "[2, 3]"};
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].texts, QStringList{stamps[int(i)]});
  // The first page holds the top-left frame at the corner; the page below it continues the picture.
  ASSERT_FALSE(pages[0].pictures.empty());
  EXPECT_EQ(pages[0].pictures.front().area.topLeft(), QPoint(0, 0));
  // Page 2 spans heights 1.0 to 2.0, which both rows touch (0 to 1.1 and 1.1 to 2.2), and widths 0
  // to 1.0, which both columns touch: four frames, listed down each column.
  ASSERT_EQ(pages[1].pictures.size(), 4u);
  // Areas are relative to the page, so a frame begun one page higher has a negative top; the
  // second row starts 0.1 page down.
  EXPECT_EQ(pages[1].pictures[0].area.top(), -page.height());
  EXPECT_EQ(pages[1].pictures[1].area.top(), page.height() * 11 / 10 - page.height());
  EXPECT_EQ(printer.recording.ended, 1);
  // Integer arithmetic: six pages of four frames give 100 / 24 = 4, halved to 2, so the first
  // report is 52.
  EXPECT_EQ(progress.front(), 50 + 100 / (6 * 4) / 2);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(engine.Frames().Count(), 0);
  printer.recording.writeSnapshots(QStringLiteral("print-engine"));
}

TEST_F(PrintEngine, PictureExactlyOnePageWidePrintsOnePageColumn) {
  const QSize page = printer.recording.pageTwips;
  // The halves add up to the page width, or one twip less if it is odd. Reaching the edge must not
  // open a second page.
  makePicture({page.width() / 2, page.width() / 2}, {100});
  ASSERT_TRUE(engine.GoPrint(params));
  EXPECT_EQ(printer.recording.printed().size(), 1u);
}

TEST_F(PrintEngine, FrameWithoutPictureLeavesItsCellBlank) {
  makePicture({100, 100}, {100}, false);
  engine.setCanvasSize(QSize(5, 5));
  // Frame 2 is the second column of the only row, hence the area starting at x = 100. The 5 by 5
  // canvas does not set the printed size; the cell does.
  engine.Frames().Item(2)->setPicture(engine.Canvas());
  ASSERT_TRUE(engine.GoPrint(params));
  ASSERT_EQ(printer.recording.printed().size(), 1u);
  const auto& pictures = printer.recording.printed()[0].pictures;
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].area, QRect(100, 0, 100, 100));
}

TEST_F(PrintEngine, CancelInPageDoneAfterPageTwoDropsTheDocument) {
  const QSize page = printer.recording.pageTwips;
  makePicture({page.width() * 3 / 4, page.width() * 3 / 4}, {page.height() * 11 / 10, page.height() * 11 / 10});
  int cancels = 0;
  QList<qint32> pagesDone;
  QObject::connect(&engine, &CPrint::PrintPageDone, [&](qint32 p, qint32, qint32, bool& cancel) {
    pagesDone.push_back(p);
    // The flag is set only for page 2, so page 1 passes and pages 3 to 6 are never reported.
    cancel = p == 2;
  });
  QObject::connect(&engine, &CPrint::PrintCancel, [&] { ++cancels; });
  EXPECT_FALSE(engine.GoPrint(params));
  EXPECT_EQ(pagesDone, (QList<qint32>{1, 2}));
  EXPECT_EQ(cancels, 1);
  // The document is aborted instead of ended, and page 1, although already done, is dropped with
  // it.
  EXPECT_EQ(printer.recording.aborted, 1);
  EXPECT_EQ(printer.recording.ended, 0);
  EXPECT_TRUE(printer.recording.printed().empty());
  EXPECT_EQ(engine.Frames().Count(), 0);
}

TEST_F(PrintEngine, CancelInProgressDropsTheDocument) {
  makePicture({100, 100}, {100, 100});
  int cancels = 0;
  // Every report asks to cancel, yet PrintCancel must be raised just once.
  QObject::connect(&engine, &CPrint::PrintProgess, [&](qint32, bool& cancel) { cancel = true; });
  QObject::connect(&engine, &CPrint::PrintCancel, [&] { ++cancels; });
  EXPECT_FALSE(engine.GoPrint(params));
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(printer.recording.aborted, 1);
  EXPECT_EQ(engine.Frames().Count(), 0);
}

TEST_F(PrintEngine, PrinterIsFoundWithoutRegardToCaseAndAnUnknownOneIsRefused) {
  engine.setDeviceName(QStringLiteral("wall PRINTER"));
  EXPECT_EQ(engine.GetPrinterIndex(), 1);
  engine.setDeviceName(QStringLiteral("Basement Plotter"));
  EXPECT_EQ(engine.GetPrinterIndex(), -1);
  makePicture({100}, {100});
  CPrinterParameter p;
  p.setPrinterDeviceName(QStringLiteral("Basement Plotter"));
  // An unknown printer raises an error instead of returning false. This happens before a document
  // is begun, and the frames are cleared all the same.
  EXPECT_EQ(raisedNumber([&] { engine.GoPrint(p); }), mv::MvError::kBase + 415);
  EXPECT_EQ(printer.recording.begun, 0);
  EXPECT_EQ(engine.Frames().Count(), 0);
}

TEST_F(PrintEngine, PagesGoToAGivenTargetWhateverTheDeviceName) {
  makePicture({100}, {100});
  // Declared before the target that records into it, so it outlives that target.
  PrintRecording own;
  PageRecorder target(own);
  engine.setDeviceName(QStringLiteral("Basement Plotter"));
  EXPECT_TRUE(engine.GoPrint(CPrinterParameter(), &target));
  EXPECT_EQ(own.printed().size(), 1u);
  EXPECT_EQ(own.ended, 1);
  EXPECT_EQ(printer.recording.begun, 0);
}

TEST_F(PrintEngine, PrinterThatCannotStartShowsTheBoxAndPrintsNothing) {
  makePicture({100}, {100});
  printer.recording.refuseBegin = true;
  // Unlike an unknown printer, a refused start raises no error: GoPrint returns false after one
  // message box.
  EXPECT_FALSE(engine.GoPrint(params));
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(engine.Frames().Count(), 0);
}

TEST_F(PrintEngine, OrientationIsSetAgainBeforeEachNextPage) {
  const QSize page = printer.recording.pageTwips;
  // Two rows of exactly one page height make two pages, so the orientation is recorded twice.
  makePicture({100}, {page.height(), page.height()});
  params.setOrientation(2);
  ASSERT_TRUE(engine.GoPrint(params));
  EXPECT_EQ(printer.recording.printed().size(), 2u);
  EXPECT_EQ(printer.recording.orientations, (QList<qint32>{2, 2}));
}

class PdfOutput : public ModelFixture {
 protected:
  // A failed assertion here is fatal, and GoogleTest then skips the test body.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    target = folder.filePath(QStringLiteral("week.pdf"));
    engine.Columns().Add(15000, 0);  // wider than A4 less its margins, narrower than twice that
    engine.Rows().Add(2000, 0);
    engine.Refresh();
    engine.setCanvasSize(QSize(40, 20));
    engine.Canvas().fill(Qt::darkCyan);
    engine.Frames().Item(1)->setPicture(engine.Canvas());
    parameters.setPaperSize(sppcA4);
    parameters.setOutputFileName(target);
  }

  // Deletes the folder with its contents when destroyed; as the first member it goes last, after
  // the engine.
  QTemporaryDir folder;
  QString target;
  CPrint engine;
  CPrinterParameter parameters;
};

TEST_F(PdfOutput, PdfIsWrittenPrivatelyWithEveryPage) {
  engine.setPrintPageInfo(true);
  ASSERT_TRUE(engine.GoPrint(parameters));
  // 15000 twips are about 10.4 inches and A4 is about 8.3 wide, so the single row needs two
  // sheets.
  EXPECT_EQ(pdfPageCount(target), 2);
  // The mask leaves out the owner's bits; the group and others must have neither read nor write
  // access.
  EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  // Nothing but the PDF is left in the folder.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"week.pdf"});
}

TEST_F(PdfOutput, CancelledPdfLeavesTheOldFileAndNoOther) {
  {
    // The inner block closes the file, so its content is on disk before printing starts.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QObject::connect(&engine, &CPrint::PrintPageDone, [](qint32, qint32, qint32, bool& cancel) { cancel = true; });
  EXPECT_FALSE(engine.GoPrint(parameters));
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // Cancelling must neither truncate nor replace the target. The listing includes hidden files, so
  // a partial output left behind would show up too.
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"week.pdf"});
}

}  // namespace
