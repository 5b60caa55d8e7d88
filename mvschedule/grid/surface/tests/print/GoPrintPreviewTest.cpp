/*
 * Checks the control's print preview, with a script standing in for the person at the dialogs, and
 * the helpers that carry printer settings and page ranges. The fixture holds a week with two
 * items; a test sets the script's callbacks, calls preview(), then reads what the script saw and
 * what the job did. Jobs go to a page recorder or, in the PDF fixture, to a real file. Two tests
 * run the same stretch again through print() and compare page counts or picture rectangles.
 * Callbacks must be set before preview(), since the results are read as soon as it returns.
 */
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PageRangeTarget.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "mvschedule/grid/surface/tests/support/PdfPages.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/grid/surface/tests/support/ScriptedPrintPreview.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/tests/support/QtPrinters.h"

namespace {

QVariant at(int h, int m) { return QVariant(QTime(h, m)); }
QVariant on(int y, int m, int d) { return QVariant(QDate(y, m, d)); }

// The areas of the pictures on each page: what a page shows, without its pixels.
std::vector<std::vector<QRect>> layoutOf(const PrintRecording& recording) {
  // Pages and pictures keep the order in which they were recorded, so index 1 is the second
  // printed page and two layouts can be compared with ==.
  std::vector<std::vector<QRect>> pages;
  for (const auto& page : recording.printed()) {
    pages.emplace_back();
    for (const auto& picture : page.pictures) pages.back().push_back(picture.area);
  }
  return pages;
}

// The printable area, in twips, of a PDF printer with these settings (what a preview of them shows).
QSize printableTwips(const CPrinterParameter& settings) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  configurePrinter(printer, settings);
  const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
  // An inch is 1440 twips, so a width of 7.5 inches gives 10800. The casts drop any fraction of a
  // twip.
  return QSize(int(inches.width() * 1440), int(inches.height() * 1440));
}

// A week of a small schedule, which takes several pages; its preview is answered by a script.
class PreviewFixture : public ScheduleFixture {
 public:
  PreviewFixture() {
    control->SetMinMaxDate(day(2002, 1, 1), day(2002, 12, 31));
    // Start times are fractions of a day and lengths are minutes: this item runs from 9:00 to
    // 10:30, the next from 13:00 to 14:00. Both lie inside the stretch that preview() and print()
    // ask for.
    control->ScheduleItems()->Add(QString(), day(2002, 3, 5), "Room1", 9.0 / 24, 90, "Site visit");
    control->ScheduleItems()->Add(QString(), day(2002, 3, 7), "Room2", 13.0 / 24, 60, "Quote");
  }

  bool preview(CPrinterParameter* settings = nullptr) {
    return control->GoPrintPreview(on(2002, 3, 4), on(2002, 3, 10), from, to, settings);
  }
  // The same stretch printed on the recorder.
  bool print(CPrinterParameter& settings) {
    return control->GoPrint(on(2002, 3, 4), on(2002, 3, 10), from, to, &settings);
  }

  // Read at each call of preview() and print(), so a test can change the printed hours beforehand
  // and both calls still cover the same stretch.
  QVariant from = at(8, 0);
  QVariant to = at(18, 0);

  ScriptedPrintPreview user;
};

// Jobs printed on the recorder.
class GoPrintPreview : public PreviewFixture {
 public:
  ScopedPageRecorder printer;
};

// Jobs printed through Qt.
class GoPrintPreviewPdf : public PreviewFixture {};

TEST_F(GoPrintPreview, ShowsThePagesTheJobPrintsOnTheHostsSettings) {
  CPrinterParameter settings;
  settings.setPaperSize(sppcA5);
  settings.setOrientation(2);
  to = at(23, 30);  // taller than the page
  user.pictureName = QStringLiteral("print-preview");
  // No print callback is set, so the script only looks at the preview and closes it, and the call
  // returns false.
  EXPECT_FALSE(preview(&settings));
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(user.orientation, QPageLayout::Landscape);
  EXPECT_EQ(user.pageSize.id(), QPageSize::A5);
  EXPECT_EQ(printer.recording.begun, 0) << "closing the preview printed nothing";

  // The same job on a recorder whose page is the preview's.
  printer.recording.pageTwips = printableTwips(settings);
  // A job sent straight to a printer names an installed one; the preview above got by without a
  // name.
  settings.setPrinterDeviceName(QStringLiteral("Office Laser"));
  ASSERT_TRUE(print(settings));
  // With a single page the comparison of page counts below would say little; the late end time set
  // above forces more.
  EXPECT_GT(printer.recording.printed().size(), 1u);
  EXPECT_EQ(user.pages, int(printer.recording.printed().size()));
  printer.recording.writeSnapshots(QStringLiteral("print-preview-recorded"), 1);
}

TEST_F(GoPrintPreview, PrintDialogChoiceReachesTheJob) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  user.print = [&](QPrinter& chosen) {
    chosen.setOutputFileName(folder.filePath(QStringLiteral("week.pdf")));
    chosen.setPageOrientation(QPageLayout::Landscape);
    chosen.setPageSize(QPageSize(QPageSize::A5));
    chosen.setCopyCount(3);
    // The range counts from 1 and includes both ends, so 2 to 3 means the entries at index 1 and 2
    // of the whole job's layout.
    chosen.setPrintRange(QPrinter::PageRange);
    chosen.setFromTo(2, 3);
  };
  // 6000 twips are a little over four inches, small enough for the week to need the three pages
  // asserted below.
  printer.recording.pageTwips = QSize(6000, 6000);
  EXPECT_TRUE(preview());
  EXPECT_EQ(printer.recording.begun, 1);
  EXPECT_EQ(printer.recording.ended, 1);
  EXPECT_EQ(printer.recording.copies, 3);
  EXPECT_EQ(printer.recording.paperSize, sppcA5);
  // Needed beside the next check, which an empty list would also pass with 0 equal to 0.
  EXPECT_FALSE(printer.recording.orientations.isEmpty());
  EXPECT_EQ(printer.recording.orientations.count(2), printer.recording.orientations.size());
  // Copied now because the second job below is recorded on the same recorder and replaces these
  // pages.
  const auto chosenPages = layoutOf(printer.recording);

  // Pages 2 and 3 of the whole job.
  CPrinterParameter whole;
  whole.setPrinterDeviceName(QStringLiteral("Office Laser"));
  whole.setOrientation(2);
  ASSERT_TRUE(print(whole));
  const auto allPages = layoutOf(printer.recording);
  // Stops the test before allPages[1] and allPages[2] would be read past the end.
  ASSERT_GE(allPages.size(), 3u);
  EXPECT_EQ(chosenPages, (std::vector<std::vector<QRect>>{allPages[1], allPages[2]}));
}

TEST_F(GoPrintPreview, PageSetupChoiceRedrawsThePreviewAndReachesTheJob) {
  user.pageSetup = [](QPrinter& page) {
    page.setPageOrientation(QPageLayout::Landscape);
    page.setPageSize(QPageSize(QPageSize::Legal));
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Only the file name is set here, so the Legal paper and landscape found in the job can only
  // have come from the page setup.
  user.print = [&](QPrinter& chosen) { chosen.setOutputFileName(folder.filePath(QStringLiteral("legal.pdf"))); };
  EXPECT_TRUE(preview());
  EXPECT_EQ(user.orientation, QPageLayout::Landscape);
  EXPECT_EQ(printer.recording.paperSize, sppcLegal);
  EXPECT_EQ(printer.recording.orientations.count(2), printer.recording.orientations.size());
}

TEST_F(GoPrintPreviewPdf, PrintedToPdfFromThePreviewIsWrittenPrivatelyWithThePreviewsPages) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("week.pdf"));
  user.print = [&](QPrinter& chosen) { chosen.setOutputFileName(path); };
  CPrinterParameter settings;
  settings.setPaperSize(sppcA4);
  ASSERT_TRUE(preview(&settings));
  EXPECT_EQ(pdfPageCount(path), user.pages);
  const QFileDevice::Permissions others =
      QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther;
  // The mask drops the owner's bits, so whatever remains is a right of the group or of others.
  // Owner read and write alone leaves nothing; an added group read would leave ReadGroup and fail.
  EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
  // Hidden files are listed too, so a temporary file left beside the PDF would show up here.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week.pdf"});
}

TEST_F(GoPrintPreview, NothingIsPrintedWhenThePreviewIsClosedOrItsJobCancelled) {
  enum Ending { UserCloses, HostCancelsInPrintStart };
  for (const Ending ending : {UserCloses, HostCancelsInPrintStart}) {
    SCOPED_TRACE(int(ending));
    // Owns the connection made below: it is destroyed at the end of each pass, so a cancelling
    // handler can't reach a later one.
    QObject scope;
    if (ending == HostCancelsInPrintStart)
      QObject::connect(control.get(), &Schedule::PrintStart, &scope, [](bool& cancel) { cancel = true; });
    user.print = [](QPrinter& chosen) { chosen.setOutputFileName(QStringLiteral("/nonexistent/never.pdf")); };
    if (ending == UserCloses) user.print = nullptr;
    EXPECT_FALSE(preview());
    // When the user closes the preview, the script ends it. When a print was chosen and PrintStart
    // cancels the job, the preview has to close by itself.
    EXPECT_EQ(user.closedItself, ending == HostCancelsInPrintStart);
    EXPECT_EQ(printer.recording.begun, 0);
    EXPECT_FALSE(context().state.flags.IsPrinting);
  }
}

TEST_F(GoPrintPreview, RangeErrorIsRaisedOnceThePreviewHasClosed) {
  user.print = [](QPrinter&) {};
  // The first date lies after the last. The low part of the expected number, 0x190, is 400, and
  // the error must come out of the GoPrintPreview call itself.
  EXPECT_EQ(raisedNumber([&] { control->GoPrintPreview(on(2002, 3, 10), on(2002, 3, 4), at(8, 0), at(18, 0)); }),
            qint32(0x80040190));
  EXPECT_TRUE(user.closedItself);
  EXPECT_EQ(printer.recording.begun, 0);
  // The control prints again at once.
  CPrinterParameter settings;
  // A job that succeeds right after the error shows that no printing state was left set.
  settings.setPrinterDeviceName(QStringLiteral("Office Laser"));
  EXPECT_TRUE(print(settings));
}

TEST_F(GoPrintPreview, RefusedFromAPrintEventAndFromItsOwnPreview) {
  // Starts as true so that the check for false also fails if the handler never runs.
  bool nested = true;
  QObject scope;
  QObject::connect(control.get(), &Schedule::PrintStart, &scope, [&](bool&) { nested = preview(); });
  CPrinterParameter settings;
  settings.setPrinterDeviceName(QStringLiteral("Office Laser"));
  EXPECT_TRUE(print(settings));
  EXPECT_FALSE(nested);
  EXPECT_EQ(user.shown, 0);

  // A preview's own job: its PrintStart may not open a second preview either.
  EXPECT_FALSE(preview());
  // Exactly one preview was shown: the outer one. A second one opened from the handler would make
  // this 2.
  EXPECT_EQ(user.shown, 1);
  EXPECT_FALSE(nested);
}

TEST_F(GoPrintPreview, InstalledPrintersAreListedAgainAfterThePreview) {
  QStringList during;
  QObject scope;
  QObject::connect(control.get(), &Schedule::PrintStart, &scope, [&](bool&) {
    // Printers are numbered from 1, so the loop includes Count() itself. The names are taken while
    // the preview's job runs, when its own entry is in the list.
    for (qint32 i = 1; i <= control->SchedulePrinters()->Count(); ++i)
      during.push_back(control->SchedulePrinters()->Item(i)->DeviceName());
  });
  preview();
  EXPECT_TRUE(during.contains(ScopedDialogPrinter::previewName()));
  ASSERT_EQ(control->SchedulePrinters()->Count(), 2);
  EXPECT_EQ(control->SchedulePrinters()->Item(2)->DeviceName(), QStringLiteral("Wall Printer"));
}

TEST(PrinterSettings, WhatIsSetUpOnAPrinterIsReadBack) {
  struct Case {
    qint32 copies, orientation;
    SchedulePrinterPaperBin bin;
    SchedulePrinterPagesizeConstants size;
    SchedulePrinterQualityConstants quality;
  };
  // Each setting takes more than one value over the four cases, so a reader that returned a fixed
  // default would fail in at least one of them.
  for (const Case& c : {Case{1, 1, sppbAuto, sppcLetter, spqHigh}, Case{4, 2, sppbManual, sppcA4, spqDraft},
                        Case{2, 1, sppbLower, sppcLegal, spqMedium}, Case{1, 2, sppbAuto, sppcA5, spqLow}}) {
    SCOPED_TRACE(c.size);
    CPrinterParameter wanted;
    wanted.setCopies(c.copies);
    wanted.setOrientation(c.orientation);
    wanted.setPaperBin(c.bin);
    wanted.setPaperSize(c.size);
    wanted.setPrintQuality(c.quality);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/somewhere/out.pdf"));
    configurePrinter(printer, wanted);
    CPrinterParameter read;
    // Filled in beforehand to prove that reading overwrites the name with an empty one rather than
    // leaving the old value.
    read.setPrinterDeviceName(QStringLiteral("stale"));
    readPrinterSettings(printer, read);
    EXPECT_EQ(read.Copies(), c.copies);
    EXPECT_EQ(read.Orientation(), c.orientation);
    EXPECT_EQ(read.PaperBin(), c.bin);
    EXPECT_EQ(read.PaperSize(), c.size);
    EXPECT_EQ(read.PrintQuality(), c.quality);
    EXPECT_EQ(read.PrinterDeviceName(), QString()) << "PDF output has no printer";
    EXPECT_EQ(read.OutputFileName(), QStringLiteral("/somewhere/out.pdf"));
  }
}

TEST(PrinterSettings, SizeWithoutAStandardNumberReadsAsTheUsersOwn) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QSizeF(101, 203), QPageSize::Millimeter));
  CPrinterParameter read;
  readPrinterSettings(printer, read);
  EXPECT_EQ(read.PaperSize(), sppcUser);
  // The user's own size carries no measurements, so configuring with it must leave the printer's
  // page size alone; falling back to some standard size would lose the 101 by 203 mm.
  configurePrinter(printer, read);
  EXPECT_EQ(printer.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(101, 203)) << "kept as it was";
}

// Sends a five-page job through a PageRangeTarget and checks what gets to the recorder behind it.
// The caller draws every page as usual and sees success from each call, even when none of its
// pages lie in the range.
TEST(PageRange, OnlyTheChosenPagesReachThePrinter) {
  struct Case {
    int first, last;
    QStringList printed;
  };
  // The job has five pages, so 4 to 9 is cut to pages 4 and 5, while 7 to 8 matches nothing.
  for (const Case& c : {Case{2, 3, {"page 2", "page 3"}}, Case{1, 1, {"page 1"}}, Case{4, 9, {"page 4", "page 5"}},
                        Case{7, 8, {}}}) {
    SCOPED_TRACE(c.first);
    PrintRecording recording;
    PageRangeTarget target(std::make_unique<PageRecorder>(recording), c.first, c.last);
    CPrinterParameter settings;
    ASSERT_TRUE(target.begin(settings));
    for (int page = 1; page <= 5; ++page) {
      // begin() already opens page 1, so newPage() is called only for pages 2 to 5.
      if (page > 1) {
        ASSERT_TRUE(target.newPage());
      }
      target.drawText(QPoint(0, 0), QStringLiteral("page %1").arg(page));
      target.fillBox(QRect(0, 0, 10, 10), Qt::red);
    }
    ASSERT_TRUE(target.end());
    QStringList printed;
    for (const auto& page : recording.printed()) printed += page.texts;
    EXPECT_EQ(printed, c.printed);
    // Each page of the range is a page of its own; a range past the end prints nothing at all.
    EXPECT_EQ(int(recording.printed().size()), int(c.printed.size()));
    // The recorder is closed exactly once, either ended or aborted. For 2 to 3 it is ended; for 7
    // to 8 it is aborted, although end() on the outer target still returned true.
    EXPECT_EQ(recording.ended + recording.aborted, 1);
    EXPECT_EQ(recording.aborted, c.printed.isEmpty() ? 1 : 0);
  }
}

}  // namespace
