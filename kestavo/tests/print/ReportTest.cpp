// The report renderer: sections stacked down the page, groups started by new values, pages
// broken where a block no longer fits, growing fields, and a print that is stopped or fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "kestavo/print/Report.h"
#include "kestavo/print/ReportPrinting.h"
#include "kestavo/tests/support/ReportScript.h"
#include "kestavo/tests/support/WriterTable.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"

using namespace kestavo;

namespace {

// A page header of 500, a group by "room" of 300, a detail of 200 with the row's "what"; no
// margins, so positions read as designed.
ReportDesign smallDesign() {
  ReportDesign d;
  d.margins = {};
  d.pageHeader = {"PageHeader", 500, {ReportControl::label("Title", QRect(100, 50, 3000, 300), "Rooms", 12, true)}, {}};
  d.groupHeaders = {{"GroupHeader1", 300, {ReportControl::field("txtroom", QRect(0, 20, 3000, 270), "room")}, "room"}};
  ReportControl what = ReportControl::field("txtwhat", QRect(1000, 0, 4000, 180), "what");
  what.canGrow = true;
  d.detail = {"Detail", 200, {what}, {}};
  d.pageFooter = {"PageFooter", 100, {}, {}};
  return d;
}

QList<ReportRow> rowsOf(const QList<std::pair<QString, QString>>& pairs) {
  QList<ReportRow> rows;
  for (const auto& [room, what] : pairs) rows << ReportRow{{"room", room}, {"what", what}};
  return rows;
}

// Each laid-out text as "page section field text top".
QStringList trace(const ReportLayout& layout) {
  QStringList lines;
  for (const LaidOutItem& i : layout.items)
    lines << QStringLiteral("%1 %2 %3 %4 %5").arg(i.page).arg(i.section, i.field, i.text).arg(i.rect.top());
  return lines;
}

TEST(Report, SectionsStackDownThePageAndAGroupStartsAtEachNewValue) {
  const ReportLayout layout =
      layOutReport(smallDesign(), rowsOf({{"A", "one"}, {"A", "two"}, {"B", "three"}}), QSize(12000, 16000));
  EXPECT_EQ(layout.pageCount, 1);
  EXPECT_EQ(trace(layout), (QStringList{"0 PageHeader Title Rooms 50", "0 GroupHeader1 txtroom A 520",
                                        "0 Detail txtwhat one 800", "0 Detail txtwhat two 1000",
                                        "0 GroupHeader1 txtroom B 1220", "0 Detail txtwhat three 1500"}));
  EXPECT_EQ(layout.item("Title").rect, QRect(100, 50, 3000, 300));
  EXPECT_TRUE(layout.item("Title").font.bold());
  EXPECT_EQ(layout.item("Title").font.pointSizeF(), 12);
}

TEST(Report, AGroupHeaderMovesToTheNextPageWithItsFirstRow) {
  // Body from 500 to 1400: header, group and two details fill 500..1200; the next group (300)
  // and its row (200) no longer fit, so both start page 2 under its own page header.
  const ReportLayout layout =
      layOutReport(smallDesign(), rowsOf({{"A", "one"}, {"A", "two"}, {"B", "three"}}), QSize(12000, 1500));
  EXPECT_EQ(layout.pageCount, 2);
  EXPECT_EQ(trace(layout), (QStringList{"0 PageHeader Title Rooms 50", "0 GroupHeader1 txtroom A 520",
                                        "0 Detail txtwhat one 800", "0 Detail txtwhat two 1000",
                                        "1 PageHeader Title Rooms 50", "1 GroupHeader1 txtroom B 520",
                                        "1 Detail txtwhat three 800"}));
}

TEST(Report, WithoutRowsThePageHeaderStillPrints) {
  const ReportLayout layout = layOutReport(smallDesign(), {}, QSize(12000, 16000));
  EXPECT_EQ(layout.pageCount, 1);
  EXPECT_EQ(trace(layout), QStringList{"0 PageHeader Title Rooms 50"});
}

TEST(Report, ATextOfSeveralLinesGrowsItsFieldAndPushesTheNextRowDown) {
  const ReportLayout layout =
      layOutReport(smallDesign(), rowsOf({{"A", "Dana\r\n12 Elm Street\r\nSpringfield"}, {"A", "next"}}),
                   QSize(12000, 16000));
  const QList<LaidOutItem> details = layout.itemsOf("txtwhat");
  ASSERT_EQ(details.size(), 2);
  EXPECT_EQ(details[0].text, "Dana\n12 Elm Street\nSpringfield");
  EXPECT_GT(details[0].rect.height(), 2 * 180);
  EXPECT_EQ(details[1].rect.top(), details[0].rect.bottom() + 1 + (200 - 180));
}

TEST(Report, PagesKeepTheirMarginsAndADesignWiderThanTheSpaceBetweenIsScaledDown) {
  // Margins of 720; a title 3000 wide at 100 and a rule reaching to 11000.
  ReportDesign d = smallDesign();
  d.margins = QMargins(720, 720, 720, 720);
  d.pageHeader.controls << ReportControl::line("Rule", 100, 400, 10999);
  struct Case {
    int pageWidth;
    qreal scale;
  };
  const Case cases[] = {
      {11000 + 1440, 1.0},  // the design fits between the margins
      {9900 + 1440, 0.9},
  };
  const QList<ReportRow> rows = rowsOf({{"A", "one"}, {"A", "two\nthree"}, {"B", "four"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageWidth);
    const QSize page(c.pageWidth, 16000);
    const ReportLayout layout = layOutReport(d, rows, page);
    EXPECT_NEAR(layout.scale, c.scale, 1e-9);
    EXPECT_EQ(layout.origin, QPoint(720, 720));
    const QRect between(QPoint(720, 720), QPoint(page.width() - 721, page.height() - 721));
    for (const LaidOutItem& i : layout.items) EXPECT_TRUE(between.contains(i.rect)) << i.field.toStdString();
    const QRect rule = layout.item("Rule").rect;
    EXPECT_EQ(rule, QRect(layout.onPage(QPoint(100, 400)), layout.onPage(QPoint(10999, 400))));
    EXPECT_EQ(rule.right(), between.right());
    EXPECT_EQ(layout.item("Title").rect, QRect(QPoint(720 + qRound(100 * c.scale), 720 + qRound(50 * c.scale)),
                                               QSize(qRound(3000 * c.scale), qRound(300 * c.scale))));
    EXPECT_NEAR(layout.item("Title").font.pointSizeF(), 12 * c.scale, 1e-9);
    // Sections stack as they do without margins, in the design's twips.
    ReportDesign bare = d;
    bare.margins = {};
    const ReportLayout plain = layOutReport(bare, rows, QSize(20000, 20000));
    ASSERT_EQ(layout.items.size(), plain.items.size());
    for (qsizetype i = 0; i < plain.items.size(); ++i) {
      if (plain.items[i].line) continue;
      EXPECT_EQ(layout.items[i].rect, layout.onPage(plain.items[i].rect)) << i;
    }
  }
}

TEST(Report, TheBottomMarginBreaksThePageEarlier) {
  // 1400 high with margins of 100: the body runs from 500 to 1100, where the footer starts.
  ReportDesign d = smallDesign();
  d.margins = QMargins(100, 100, 100, 100);
  const ReportLayout layout = layOutReport(d, rowsOf({{"A", "one"}, {"A", "two"}, {"B", "three"}}), QSize(12000, 1400));
  EXPECT_EQ(layout.pageCount, 3);
  EXPECT_EQ(trace(layout), (QStringList{"0 PageHeader Title Rooms 150", "0 GroupHeader1 txtroom A 620",
                                        "0 Detail txtwhat one 900", "1 PageHeader Title Rooms 150",
                                        "1 Detail txtwhat two 600", "2 PageHeader Title Rooms 150",
                                        "2 GroupHeader1 txtroom B 620", "2 Detail txtwhat three 900"}));
}

// The font the layout measures with, in twips.
QFontMetricsF twipsMetrics(const QFont& font) {
  QFont sized = font;
  sized.setPixelSize(qRound(font.pointSizeF() * 20));
  return QFontMetricsF(sized);
}
qreal twipsWide(const QString& line, const QFont& font) { return twipsMetrics(font).horizontalAdvance(line); }

// A field of the row's "what" that grows with its text.
ReportControl growingField(const QString& name, const QRect& rect) {
  ReportControl field = ReportControl::field(name, rect, "what");
  field.canGrow = true;
  return field;
}

QString withoutSpaces(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

TEST(Report, ATextWiderThanItsFieldGoesOnFurtherLinesAndPushesWhatIsBelowItDown) {
  // A growing field 2000 wide with a label beside it, a label and a rule below it.
  ReportDesign d = smallDesign();
  const ReportControl notes = growingField("txtnotes", QRect(0, 0, 2000, 270));
  d.detail = {"Detail",
              700,
              {notes, ReportControl::label("Beside", QRect(2100, 0, 1000, 270), "beside"),
               ReportControl::label("Below", QRect(0, 300, 1000, 270), "below"),
               ReportControl::line("Rule", 0, 600, 3000)},
              {}};
  struct Case {
    const char* what;
    QString text;
    QStringList firstLines;  // how the text starts on paper, where the font does not decide it
  };
  const Case cases[] = {
      {"words", "Gate code 4417, dog in the yard; ring twice and wait at the side door for the owner to come round.",
       {}},
      {"a word wider than the field", QString(120, u'x'), {}},
      {"lines of their own", "Dana Whitfield\n\n12 Elm Street, Springfield, Illinois, across from the old mill",
       {"Dana Whitfield", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReportLayout layout = layOutReport(d, rowsOf({{"A", c.text}, {"A", "next"}}), QSize(12000, 16000));
    const QList<LaidOutItem> fields = layout.itemsOf("txtnotes");
    ASSERT_EQ(fields.size(), 2);
    const LaidOutItem field = fields[0];
    EXPECT_EQ(field.text, c.text);
    ASSERT_GE(field.lines.size(), 3);
    for (int i = 0; i < c.firstLines.size(); ++i) EXPECT_EQ(field.lines[i], c.firstLines[i]) << i;
    // Nothing lost, in order, each line inside the field; lines break between words, and a line
    // ends only where the next word would not fit on it.
    EXPECT_EQ(withoutSpaces(field.lines.join(QString())), withoutSpaces(c.text));
    for (const QString& line : field.lines) EXPECT_LE(twipsWide(line, notes.font()), 2000) << line.toStdString();
    if (c.text.contains(u' ') && !c.text.contains(u'\n')) {
      EXPECT_EQ(field.lines.join(u' '), c.text);
      for (int i = 0; i + 1 < field.lines.size(); ++i) {
        const QString longer = field.lines[i] + u' ' + field.lines[i + 1].section(u' ', 0, 0);
        EXPECT_GT(twipsWide(longer, notes.font()), 2000) << longer.toStdString();
      }
    }
    const int grown = field.rect.height() - 270;
    // A line's height for each line, so that none runs into the next.
    EXPECT_GE(field.rect.height(), int(field.lines.size()) * std::floor(twipsMetrics(notes.font()).lineSpacing()));
    EXPECT_EQ(layout.item("Beside").rect.top(), field.rect.top());
    EXPECT_EQ(layout.item("Below").rect.top(), field.rect.top() + 300 + grown);
    EXPECT_EQ(layout.item("Rule").rect.top(), field.rect.top() + 600 + grown);
    EXPECT_EQ(fields[1].rect.top(), field.rect.top() + 700 + grown);
    EXPECT_EQ(fields[1].lines, QStringList{"next"});
  }
}

TEST(Report, ASectionTallerThanAPageGoesOnOverTheNextPagesWithNothingLost) {
  ReportDesign d = smallDesign();
  d.detail = {"Detail",
              600,
              {ReportControl::label("When", QRect(0, 0, 900, 270), "9:00 AM"),
               growingField("txtnotes", QRect(1000, 0, 3000, 270)),
               ReportControl::label("After", QRect(1000, 300, 1000, 270), "after")},
              {}};
  QStringList words;
  for (int i = 0; i < 150; ++i) words << QStringLiteral("word%1").arg(i);
  // Body from 500 to 2900: the notes take about 90 lines of about 220 twips.
  const QSize page(12000, 3000);
  const ReportLayout layout = layOutReport(d, rowsOf({{"A", "short"}, {"A", words.join(u' ')}, {"A", "last"}}), page);
  ASSERT_GE(layout.pageCount, 4);
  QStringList printed;
  int previousPage = -1;
  for (const LaidOutItem& i : layout.itemsOf("txtnotes")) {
    if (i.text == words.join(u' ')) {
      EXPECT_GT(i.page, previousPage) << "one part per page";
      previousPage = i.page;
      printed += i.lines;
    }
    // Each part lies in the body of its page: below the page header, above the footer.
    EXPECT_GE(i.rect.top(), 500) << i.page;
    EXPECT_LE(i.rect.bottom(), 2900 - 1) << i.page;
  }
  EXPECT_EQ(printed.join(u' ').split(u' ', Qt::SkipEmptyParts), words);
  for (int p = 0; p < layout.pageCount; ++p) {
    int headers = 0;
    for (const LaidOutItem& i : layout.items) headers += i.page == p && i.field == "Title";
    EXPECT_EQ(headers, 1) << p;
  }
  // The long row starts beside its time, on the page of the short one; what follows it in its
  // section, and the next row, come after its last line.
  const QList<LaidOutItem> when = layout.itemsOf("When");
  ASSERT_EQ(when.size(), 3);
  EXPECT_EQ(when[1].page, 0);
  const QList<LaidOutItem> after = layout.itemsOf("After");
  const LaidOutItem lastPart = layout.itemsOf("txtnotes")[layout.itemsOf("txtnotes").size() - 2];
  EXPECT_EQ(after[1].page, lastPart.page);
  EXPECT_GT(after[1].rect.top(), lastPart.rect.bottom());
  EXPECT_EQ(when[2].page, layout.pageCount - 1);
  EXPECT_TRUE(when[2].page > after[1].page || when[2].rect.top() > after[1].rect.bottom());
}

class ReportPrint : public ::testing::Test {
 protected:
  ScopedPageRecorder printer;
  CPrinterParameter settings;
  QList<ReportRow> rows = rowsOf({{"A", "one"}, {"B", "two"}, {"C", "three"}, {"D", "four"}});
};

TEST_F(ReportPrint, PagesReachThePrinterWithTheirTexts) {
  printer.recording.pageTwips = QSize(12000, 1700);
  std::unique_ptr<PrintTarget> target = PrintTargetFactory::current().make(settings);
  ReportLayout layout;
  QList<int> told;
  EXPECT_EQ(printReport(smallDesign(), rows, *target, settings, [&](int done, int) { told << done; return true; }, &layout),
            ReportOutcome::Printed);
  ASSERT_EQ(layout.pageCount, 2);
  ASSERT_EQ(printer.recording.printed().size(), 2u);
  EXPECT_EQ(printer.recording.pages[0].texts, (QStringList{"Rooms", "A", "one", "B", "two"}));
  EXPECT_EQ(printer.recording.pages[1].texts, (QStringList{"Rooms", "C", "three", "D", "four"}));
  EXPECT_EQ(told, (QList<int>{1, 2}));
}

TEST_F(ReportPrint, StoppingAfterTheFirstPageDropsTheWholePrint) {
  printer.recording.pageTwips = QSize(12000, 1500);
  std::unique_ptr<PrintTarget> target = PrintTargetFactory::current().make(settings);
  EXPECT_EQ(printReport(smallDesign(), rows, *target, settings, [](int, int) { return false; }),
            ReportOutcome::Cancelled);
  EXPECT_EQ(printer.recording.aborted, 1);
  EXPECT_EQ(printer.recording.ended, 0);
  EXPECT_TRUE(printer.recording.printed().empty());
}

TEST_F(ReportPrint, APrinterThatCannotStartFails) {
  printer.recording.refuseBegin = true;
  std::unique_ptr<PrintTarget> target = PrintTargetFactory::current().make(settings);
  EXPECT_EQ(printReport(smallDesign(), rows, *target, settings), ReportOutcome::Failed);
}

TEST(ReportPdf, AStoppedPdfLeavesTheOldFileAndNoOther) {
  QTemporaryDir folder;
  const QString path = folder.filePath("rooms.pdf");
  CPrinterParameter settings;
  ASSERT_EQ(printReport(smallDesign(), rowsOf({{"A", "one"}}), *QPrinterTarget::forPdf(path), settings),
            ReportOutcome::Printed);
  EXPECT_EQ(ReportScript::pdfPageCount(path), 1);
  const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  EXPECT_EQ(printReport(smallDesign(), rowsOf({{"A", "one"}, {"B", "two"}}), *QPrinterTarget::forPdf(path), settings,
                        [](int, int) { return false; }),
            ReportOutcome::Cancelled);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"rooms.pdf"});
}

// Kestavo's printouts hold customers' names and addresses, yet a PDF that replaced a file kept the
// rights others had on it, as the library's PDFs do. Each row of the table is refused, naming the
// file and why, or written as a PDF that others cannot read.
TEST(ReportPdf, APrintoutIsWrittenOnlyToAFreeNameOrAPlainFileThatOthersCannotRead) {
  const OutputNames names(mv::files::Permissions::Confidential);
  const ReportJob job{QStringLiteral("Rooms"), smallDesign(), rowsOf({{"A", "one"}})};
  checkKestavoWriter(
      names,
      [&](const QString& path) {
        return ReportPrinting::printTo(nullptr, job, PrintDestination{QString(), path}) == ReportOutcome::Printed &&
               ReportScript::pdfPageCount(path) == 1;
      },
      {});
}

}  // namespace
