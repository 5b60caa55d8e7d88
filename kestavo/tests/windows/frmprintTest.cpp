// Printing from Kestavo: the print dialog and the consultants' schedule, the customer's
// appointment sheet, the preview, and the commands that start them.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <sys/stat.h>

#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/ReportPreviewDialog.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/tests/support/ReportScript.h"
#include "kestavo/windows/frmprint.h"
#include "mvschedule/grid/surface/print/PrinterSettings.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"
#include "mvschedule/grid/surface/tests/support/PageRecorder.h"
#include "platform/testing/Snapshots.h"
#include "platform/tests/support/PixelProbe.h"

using namespace kestavo;

namespace {

// Base of the printing tests. A test fixes the preview's answer through report (printTo, saveAs or
// cancel) before it clicks a print button, because the checks right after the click already read
// the result. The recording printers take the pages; a test that needs a real PDF file resets
// printer first and names the file with saveAs.
class Printing : public MainWindowFixture {
 protected:
  // The dialog was built with a pointer to the main window, so it goes first, while the window
  // still exists; the base class tears down its part afterwards.
  void TearDown() override {
    dialog.reset();
    MainWindowFixture::TearDown();
  }

  // Each call replaces the dialog of the call before, so a reference kept from an earlier call
  // dangles. The dialog is shown with show(), which returns at once and leaves the test free to
  // drive it.
  frmprint& openDialog() {
    dialog = std::make_unique<frmprint>(folders, window.get());
    dialog->show();
    return *dialog;
  }
  // Each appointment on the printed schedule as "consultant|day|time|first line", in print order,
  // read from where the layout put the group headers and details.
  static QStringList printedSchedule(const ReportLayout& layout) {
    QStringList lines;
    // Consultant and day stand once in their group headers, so the last value seen carries over to
    // the details below. A line is complete when txtroomid turns up, which relies on the time
    // being laid out before it: after the headers "Alice" and a day, "9:00 AM" and "a1-9" give one
    // line, and "3:00 PM" and "a1-15" give the next with the same consultant and day.
    QString room, day, time;
    for (const LaidOutItem& i : layout.items) {
      if (i.field == "txtroomname") room = i.text;
      if (i.field == "txtstartdate") day = i.text;
      if (i.field == "txtstarttime") time = i.text;
      if (i.field == "txtroomid") lines << QStringList{room, day, time, i.text.section(u'\n', 0, 0)}.join(u'|');
    }
    return lines;
  }
  // Uses the date field's own format, so the expected texts follow it whatever it is.
  static QString shortDate(const QDate& d) { return d.toString(DateField::dateFormat()); }

  // A proposal with every field the sheet shows.
  static ProposalRow customer() {
    ProposalRow r;
    r.name = "Dana Whitfield";
    r.address1 = "12 Elm Street";
    r.address2 = "Apt 4";
    r.city = "Springfield";
    r.state = "IL";
    r.zip = "62701";
    r.hphone = "555-0100";
    r.wphone = "555-0101";
    r.email = "dana@example.org";
    r.saleseng = "Alice";
    r.insnotes = "Side door; dog in yard";
    // Type 2 prints as "New System". The text in typother takes its place on the sheet when the
    // type is 0.
    r.typjob = 2;
    r.typother = "Boiler swap";
    // Slot i is the check mark in Field(13 + i): slots 0, 3, 6 and 7 put an X in Field13, Field16,
    // Field19 and Field20, and slot 1 leaves Field14 empty.
    r.equipment = {1, 0, 0, 1, 0, 0, 1, 1};
    // The two free equipment names print as the captions beside the last two check marks, Label20
    // and Label21.
    r.otheq1 = "Gas fireplace";
    r.otheq2 = "Water heater";
    r.ques4 = "15 years";
    r.ques5 = "Any";
    r.ques6 = "City Power";
    r.ques7 = "Radio";
    r.appoint = QDateTime(QDate(2024, 3, 7), QTime(14, 30));
    return r;
  }

  // Every print goes to the recording printers, unless a test lets it reach a real PDF.
  std::optional<ScopedPageRecorder> printer{std::in_place};
  // Answers the preview in place of a user and keeps an entry for each print that was tried,
  // failed ones included, with its job, layout and outcome. A cancelled preview adds no entry.
  ReportScript report;
  std::unique_ptr<frmprint> dialog;
};

TEST_F(Printing, TheDialogListsTheConsultantsAndShowsTodayInBothDates) {
  addConsultants({"Bob", "alice", "Carl"});
  frmprint& d = openDialog();
  EXPECT_EQ(d.windowTitle(), "Print");
  EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "Print Sales Consultant Schedule");
  ASSERT_EQ(d.cmbconsultant()->count(), 3);
  // The names were added as Bob, alice, Carl; a plain character order would put the lower-case
  // "alice" last, so this shows that case is ignored in sorting. The first name is also the one
  // selected.
  EXPECT_EQ(d.cmbconsultant()->itemText(0), "alice");
  EXPECT_EQ(d.cmbconsultant()->itemText(2), "Carl");
  EXPECT_EQ(d.cmbconsultant()->currentText(), "alice");
  EXPECT_EQ(d.fpdtime(2)->date(), kToday);
  EXPECT_EQ(d.fpdtime(3)->date(), kToday);
  QStringList captions;
  // The ampersands mark the keyboard mnemonics in a caption and are no part of the words compared.
  for (int i = 0; i < 3; ++i) captions << d.vbtprint(i)->text().remove(u'&');
  EXPECT_EQ(captions, (QStringList{"Close", "Print Selected Consultant", "Print All Consultants"}));
}

TEST_F(Printing, AllConsultantsPrintGroupedByConsultantDayAndTimeIntoAPdf) {
  const QDate d1 = kToday, d2 = kToday.addDays(1);
  // Stored out of order in consultant, day and time, so that the printed order cannot come from
  // the order of storing.
  storeAppointment(d2, QTime(9, 0), "Bob", "b2-9");
  storeAppointment(d1, QTime(15, 0), "Alice", "a1-15");
  storeAppointment(d1, QTime(8, 30), "Bob", "b1-8");
  storeAppointment(d2, QTime(8, 0), "Alice", "a2-8");
  storeAppointment(d1, QTime(9, 0), "Alice", "a1-9");
  storeAppointment(d2.addDays(1), QTime(9, 0), "Alice", "after the range");
  // Roomid is the text that prints beside the time. Its lines are separated by CR LF in the
  // database and come back from the layout with a plain line feed.
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = Subject || char(13) || char(10) || '12 Elm Street'");
  // Ends the recording, so that this print reaches a real PDF file.
  printer.reset();
  frmprint& d = openDialog();
  // The start date stays on today, which makes the range d1 to d2 with both ends included; the
  // appointment a day after d2 must not print.
  d.fpdtime(3)->setDate(d2);
  const QString pdf = temp_.filePath("schedule.pdf");
  report.saveAs(pdf);
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);

  ASSERT_EQ(report.printed.size(), 1u);
  EXPECT_EQ(report.printed[0].outcome, ReportOutcome::Printed);
  const ReportLayout& layout = report.last();
  EXPECT_EQ(printedSchedule(layout),
            (QStringList{"Alice|" + shortDate(d1) + "|9:00 AM|a1-9", "Alice|" + shortDate(d1) + "|3:00 PM|a1-15",
                         "Alice|" + shortDate(d2) + "|8:00 AM|a2-8", "Bob|" + shortDate(d1) + "|8:30 AM|b1-8",
                         "Bob|" + shortDate(d2) + "|9:00 AM|b2-9"}));
  // One header for each consultant, and one for each day within a consultant: two consultants
  // times two days gives four day headers.
  EXPECT_EQ(layout.itemsOf("txtroomname").size(), 2);
  EXPECT_EQ(layout.itemsOf("txtstartdate").size(), 4);
  // Each appointment prints its start time beside every line of its text.
  const LaidOutItem first = layout.item("txtroomid");
  EXPECT_EQ(first.text, "a1-9\n12 Elm Street");
  EXPECT_EQ(first.rect.left(), layout.onPage(QPoint(3960, 0)).x());
  EXPECT_EQ(layout.item("txtstarttime").rect.left(), layout.onPage(QPoint(1530, 0)).x());
  EXPECT_EQ(layout.item("Label1").text, "Sales Consultant Schedule");
  EXPECT_EQ(layout.item("Label1").rect, layout.onPage(QRect(3420, 90, 4500, 360)));

  EXPECT_EQ(ReportScript::pdfPageCount(pdf), layout.pageCount);
  // The file holds customers' data, so group and others get neither read nor write permission on
  // it.
  EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  // A print closes the dialog.
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(Printing, AnAllDayAppointmentPrintsAllDayFirstInItsDay) {
  // Regression: an all-day appointment printed as a timed one, at the time it kept.
  storeAppointment(kToday, QTime(9, 0), "Alice", "timed");
  AppointmentRow allDay;
  allDay.startDate = kToday;
  // The kept time is later than the timed appointment's 9:00, so sorting by it would put this row
  // second. The expected order therefore shows that all-day rows go first.
  allDay.startTime = QTime(14, 0);
  allDay.length = 30;
  allDay.roomname = "Alice";
  allDay.description = allDay.roomid = "all day";
  allDay.allDay = true;
  QList<AppointmentRow> rows = {allDay};
  ScheduleDb(folders.dataFolder).store(rows);
  // The all-day row got its Roomid above, so just the timed one still needs its text set.
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = Subject WHERE Subject = 'timed'");
  frmprint& d = openDialog();
  report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  ASSERT_EQ(report.printed.size(), 1u);
  EXPECT_EQ(printedSchedule(report.last()),
            (QStringList{"Alice|" + shortDate(kToday) + "|All day|all day",
                         "Alice|" + shortDate(kToday) + "|9:00 AM|timed"}));
}

// Read as an SQL LIKE pattern, "50%" would match "500 Club" as well; that "percent" alone prints
// shows that the sign is taken literally. "Alice" must also find the row stored as "ALICE", which
// comes first because 11:00 is before 12:00.
TEST_F(Printing, TheSelectedConsultantIsMatchedWithoutRegardToCaseAndLiterally) {
  addConsultants({"50%", "500 Club", "Alice"});
  storeAppointment(kToday, QTime(9, 0), "50%", "percent");
  storeAppointment(kToday, QTime(10, 0), "500 Club", "club");
  storeAppointment(kToday, QTime(11, 0), "ALICE", "shouting");
  storeAppointment(kToday, QTime(12, 0), "Alice", "alice");
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = Subject");
  struct Case {
    QString consultant;
    QStringList printed;
  };
  const Case cases[] = {
      {"50%", {"percent"}},
      {"Alice", {"shouting", "alice"}},
  };
  for (const Case& c : cases) {
    // A print closes the dialog, so each case opens a fresh one.
    frmprint& d = openDialog();
    d.cmbconsultant()->setCurrentText(c.consultant);
    report.printTo("Office Laser");
    QTest::mouseClick(d.vbtprint(frmprint::btSelected), Qt::LeftButton);
    QStringList printed;
    for (const LaidOutItem& i : report.last().itemsOf("txtroomid")) printed << i.text;
    EXPECT_EQ(printed, c.printed) << c.consultant.toStdString();
    EXPECT_EQ(printer->recording.deviceName, "Office Laser");
  }
}

// The stored appointment makes the point: an empty selection must match no one, and must not fall
// back to printing everybody. The report still comes out as one page.
TEST_F(Printing, WithoutConsultantsTheSelectedScheduleHasOnlyItsHeading) {
  storeAppointment(kToday, QTime(9, 0), "Alice", "a");
  frmprint& d = openDialog();
  EXPECT_EQ(d.cmbconsultant()->count(), 0);
  report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btSelected), Qt::LeftButton);
  ASSERT_EQ(report.printed.size(), 1u);
  EXPECT_EQ(report.last().pageCount, 1);
  EXPECT_TRUE(report.last().itemsOf("txtroomid").isEmpty());
  ASSERT_EQ(printer->recording.printed().size(), 1u);
  EXPECT_EQ(printer->recording.pages[0].texts, QStringList{"Sales Consultant Schedule"});
}

TEST_F(Printing, CancellingThePreviewPrintsNothingAndKeepsTheDialog) {
  addConsultants({"Alice"});
  frmprint& d = openDialog();
  report.cancel();
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  // The preview did open, and begun at 0 shows that no print job was even started, as opposed to
  // one started and then dropped.
  EXPECT_EQ(report.previews, 1);
  EXPECT_TRUE(report.printed.empty());
  EXPECT_EQ(printer->recording.begun, 0);
  // The dialog stays open after a cancel, so the user can change the choice and print again; its
  // Close button still works afterwards.
  EXPECT_TRUE(d.isVisible());
  QTest::mouseClick(d.vbtprint(frmprint::btClose), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(Printing, ADateThatIsNoDateIsReportedAndNothingPrints) {
  frmprint& d = openDialog();
  // Field 3 is the end date. The dates are checked before the preview opens, hence no preview, and
  // the dialog stays open for a correction.
  d.fpdtime(3)->setText("someday");
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  EXPECT_EQ(report.previews, 0);
  EXPECT_EQ(prompt.lastMessage().text, "Enter the start date and the end date of the schedule to print.");
  EXPECT_TRUE(d.isVisible());
}

TEST_F(Printing, APrinterThatCannotStartIsReported) {
  // Makes the recording printer refuse to start the job. The failure still reaches report.printed,
  // with the outcome Failed, and the message names both the report and the printer chosen.
  printer->recording.refuseBegin = true;
  frmprint& d = openDialog();
  report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  ASSERT_EQ(report.printed.size(), 1u);
  EXPECT_EQ(report.printed[0].outcome, ReportOutcome::Failed);
  EXPECT_EQ(prompt.lastMessage().text, "Sales Consultant Schedule could not be printed to Office Laser.");
  EXPECT_TRUE(d.isVisible());
}

// A PDF that could not be written was reported only as "Sales Consultant Schedule could not be
// printed to <path>.". The box also says why, as the schedule control's own box does, and what
// stands under the name is left as it is.
TEST_F(Printing, APdfThatCannotBeWrittenIsReportedWithTheFileAndWhy) {
  printer.reset();
  const QString pipe = temp_.filePath("schedule.pdf");
  // Opening a pipe for writing waits until something reads from it, so a print that simply opened
  // this path could hang instead of failing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString folder = makeFolder("schedule-folder.pdf");
  const std::pair<QString, const char*> cases[] = {{pipe, "it is a named pipe"}, {folder, "it is a folder"}};
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path.toStdString());
    // The messages and prints of the first case would otherwise count in the second, where exactly
    // one print and its own message are expected.
    prompt.clear();
    report.printed.clear();
    frmprint& d = openDialog();
    report.saveAs(path);
    QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
    ASSERT_EQ(report.printed.size(), 1u);
    EXPECT_EQ(report.printed[0].outcome, ReportOutcome::Failed);
    const QString text = prompt.lastMessage().text;
    // The first line names the report and the file; the reason follows after the line break.
    EXPECT_TRUE(text.startsWith("Sales Consultant Schedule could not be printed to " + path + ".\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(why))) << text.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir() == (path == folder));
  }
  // lstat looks at the entry itself and does not follow links, so this shows that the pipe still
  // stands there and was not replaced by an ordinary file or a link.
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(Printing, TheSheetShowsTheFormWhereTheReportPutsIt) {
  form().fill(customer());
  // The expected text of Field25 is read back from this field, so the check follows the format in
  // which the field shows a date and time.
  form().appointment()->setValue(QDateTime(QDate(2024, 3, 7), QTime(14, 30)));
  report.printTo("Office Laser");
  // Button 17 is "Print Current Appointment"; it prints what the form shows now, without the row
  // having been stored first.
  click(17);
  ASSERT_EQ(report.printed.size(), 1u);
  const ReportLayout& l = report.last();
  EXPECT_EQ(l.pageCount, 1);
  struct Expected {
    const char* field;
    QString text;
    // Left, top, width and height in the design's units, turned into page positions by onPage
    // before comparing. Tops written as a sum share the offset 1185 of the fields from Field2 on:
    // Field2 stands at 1185 + 90 = 1275.
    QRect rect;
  };
  const Expected expected[] = {
      {"Label1", "Sales Appointment for:", {90, 90, 3150, 270}},
      {"Field1", "Alice", {3510, 90, 4860, 270}},
      {"Field25", form().appointment()->text(), {3510, 630, 5850, 270}},
      {"Field2", "Dana Whitfield", {2340, 1185 + 90, 4230, 270}},
      {"Field4", "Apt 4", {2340, 1185 + 810, 4230, 270}},
      {"Field7", "62701", {9360, 1185 + 1170, 1350, 270}},
      {"Field9", "555-0101", {8010, 1185 + 1530, 2970, 270}},
      {"Field10", "dana@example.org", {2340, 1185 + 1890, 4230, 270}},
      {"Field11", "Side door; dog in yard", {90, 1185 + 2520, 11160, 270}},
      {"Field12", "New System", {1710, 1185 + 3240, 3510, 270}},
      {"Field13", "X", {180, 1185 + 4050, 270, 270}},
      {"Field14", "", {180, 1185 + 4410, 270, 270}},
      {"Field16", "X", {2430, 1185 + 4410, 270, 270}},
      {"Field19", "X", {6930, 1185 + 4050, 270, 270}},
      {"Label20", "Gas fireplace", {7380, 1185 + 4050, 2520, 270}},
      {"Field20", "X", {6930, 1185 + 4410, 270, 270}},
      {"Label21", "Water heater", {7380, 1185 + 4410, 2520, 270}},
      {"Field21", "15 years", {3330, 1185 + 5040, 3510, 270}},
      {"Field22", "Any", {3330, 1185 + 5400, 3510, 270}},
      {"Field23", "City Power", {3330, 1185 + 5760, 3510, 270}},
      {"Field24", "Radio", {3330, 1185 + 6120, 3510, 270}},
  };
  for (const Expected& e : expected) {
    const LaidOutItem item = l.item(QLatin1String(e.field));
    EXPECT_EQ(item.text, e.text) << e.field;
    EXPECT_EQ(item.rect, l.onPage(e.rect)) << e.field;
  }
  // Without this, an empty date field would match an empty Field25 and the comparison above would
  // prove nothing.
  EXPECT_FALSE(form().appointment()->text().isEmpty());
  EXPECT_TRUE(l.item("Field1").font.bold());
  // Type shrinks or grows with the layout: at a scale of 0.9 the 12 points of the design would be
  // 10.8 on the page.
  EXPECT_EQ(l.item("Field1").font.pointSizeF(), 12 * l.scale);
  EXPECT_EQ(l.item("Field13").font.family(), "Arial");
  // A line is kept as a rectangle spanned by its two end points. Both corners count as inside a
  // QRect, so a horizontal line has the height 1.
  EXPECT_EQ(l.item("Line1").rect, QRect(l.onPage(QPoint(90, 990)), l.onPage(QPoint(11250, 990))));
  EXPECT_EQ(l.item("Line6").rect, QRect(l.onPage(QPoint(180, 1185 + 9000)), l.onPage(QPoint(11250, 1185 + 9000))));
  ASSERT_EQ(printer->recording.printed().size(), 1u);
  EXPECT_TRUE(printer->recording.pages[0].texts.contains("Dana Whitfield"));
  printer->recording.writeSnapshots("kestavo-appointment-sheet", 1);
}

// The paper of a PDF printed with these settings, and the printable area on it, in twips.
struct Paper {
  QSize size;
  QRect printable;
};
// The printer here is just asked for its page layout; nothing is printed with it.
Paper pdfPaper(const CPrinterParameter& settings) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  configurePrinter(printer, settings);
  const QPageLayout page = printer.pageLayout();
  // An inch has 1440 twips, so a page of 8.5 by 11 inches becomes 12240 by 15840.
  const auto twips = [](const QRectF& inches) { return QRectF(inches.topLeft() * 1440, inches.size() * 1440).toRect(); };
  return {twips(page.fullRect(QPageLayout::Inch)).size(), twips(page.paintRect(QPageLayout::Inch))};
}

TEST_F(Printing, BothPrintoutsKeepTheirInkClearOfThePapersEdgeAndTheirTextsWhole) {
  // 15 / 25.4 * 1440 is 850.4, rounded down.
  constexpr int kClear = 850;  // 15 mm, in twips
  const Paper paper = pdfPaper(CPrinterParameter());
  ASSERT_FALSE(paper.printable.isEmpty());
  // The recorded image covers the printable area and not the whole paper, so the recorder gets the
  // size of that area.
  printer->recording.pageTwips = paper.printable.size();
  // Where the ink of the first page lies on the paper, in twips.
  const auto inkOnPaper = [&] {
    const QImage& page = printer->recording.pages.at(0).image;
    const QRect ink = mv::test::ink(page);
    // Twips per pixel of the recorded image. The printable area's own offset is added to every
    // edge: at 10 twips per pixel and an offset of 500, ink that starts at pixel 40 lies at 500 +
    // 400 = 900 on the paper. The right and bottom edges add one pixel first, because QRect counts
    // its last pixel as inside.
    const double scale = double(paper.printable.width()) / page.width();
    return QRect(QPoint(paper.printable.left() + int(ink.left() * scale), paper.printable.top() + int(ink.top() * scale)),
                 QPoint(paper.printable.left() + int((ink.right() + 1) * scale),
                        paper.printable.top() + int((ink.bottom() + 1) * scale)));
  };

  const QString consultant = "Bob O'Neil \"Bobby\"";
  // Mixes a per cent sign, quotes, a character that takes two UTF-16 units, and right-to-left
  // text, each of which could be altered or lost between the database and the page.
  const QString text = "50% off, \"quoted\" \U0001F527 \u05E9\u05DC\u05D5\u05DD";
  addConsultants({consultant});
  storeAppointment(kToday, QTime(9, 0), consultant, text);
  frmprint& d = openDialog();
  report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  ProposalRow sheet = customer();
  sheet.name = consultant;
  sheet.insnotes = text;
  form().fill(sheet);

  for (const char* printout : {"schedule", "sheet"}) {
    SCOPED_TRACE(printout);
    // The schedule was printed by the click before the loop; the sheet is printed here, after the
    // schedule's page has been checked. On both passes the recording is expected to hold one page,
    // that of the latest print.
    if (QLatin1String(printout) == "sheet") click(17);
    ASSERT_EQ(printer->recording.printed().size(), 1u);
    EXPECT_TRUE(printer->recording.pages[0].texts.contains(consultant));
    EXPECT_TRUE(printer->recording.pages[0].texts.contains(text));
    const QRect ink = inkOnPaper();
    EXPECT_GE(ink.left(), kClear);
    EXPECT_GE(ink.top(), kClear);
    EXPECT_GE(paper.size.width() - ink.right(), kClear);
    EXPECT_GE(paper.size.height() - ink.bottom(), kClear);
  }
}

// The words of a text, without its spaces and punctuation.
QStringList wordsOf(const QString& text) {
  // Without the Unicode option \w matches ASCII letters, digits and the underscore, so "O'Neil"
  // gives the two words O and Neil, and "4417," gives 4417. Comparing words this way does not
  // depend on where a line was wrapped.
  static const QRegularExpression word(QStringLiteral("\\w+"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured();
  return words;
}

// True when `words` stand in `among` in that order, others between them allowed.
bool inOrder(const QStringList& words, const QStringList& among) {
  qsizetype at = 0;
  for (const QString& w : words) {
    at = among.indexOf(w, at);
    if (at < 0) return false;
    ++at;
  }
  return true;
}

// One paper to print on: the name becomes part of the test's name, so it must keep to letters and
// digits; mm is the size that the rendered pages must have.
struct PaperCase {
  const char* name;
  SchedulePrinterPagesizeConstants size;
  QSizeF mm;
};

// Printing already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class PrintingOnPaper : public Printing, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PrintingOnPaper, LongTextsWrapInsideTheMarginsAndEveryWordIsPrinted) {
  // Regression: a long subject, consultant name or note ran to 3.6 mm from the paper's right edge
  // and was cut off mid-word ("... gate code 4417, dog in the yard" was on no page).
  const PaperCase paper = GetParam();
  const QString consultant =
      "Alexandra Konstantinopoulou Whitfield, Senior Residential Comfort Advisor for the Northern and Western "
      "Territories, Springfield Regional Office, Heating Ventilation and Air Conditioning Division, Certified "
      "Installer Liaison for Weekend and Evening Appointments across the Greater Lakeshore Metropolitan Area";
  const QString subject = "Annual furnace inspection and humidifier filter replacement; the customer also asks for a "
                          "quote on a two stage heat pump because the blower is loud, gate code 4417, dog in the yard";
  // Has line breaks of its own and one line too long for the paper, so kept breaks and wrapping
  // are tested together.
  const QString display = "Dana Whitfield\r\n12 Elm Street, Apartment 4, the rear entrance beside the garage off the "
                          "alley behind the bakery on Market Street\r\nSpringfield, IL 62701\r\n555-0100";
  const QString notes =
      "Customer works nights and asked that nobody call before noon on weekdays; the old furnace was installed "
      "around 1998 and has been serviced twice since then by another company. She wants a price for replacing "
      "the furnace and the outdoor unit together, and a second price for a heat pump with a backup strip. The "
      "basement stairs are narrow and steep, so measure the opening before quoting, the blower is loud, gate "
      "code 4417, dog in the yard";
  // Guards the test itself: texts edited down to a shorter length might fit without wrapping, and
  // the checks below would then say little.
  ASSERT_GE(consultant.size(), 300);
  ASSERT_GE(subject.size(), 170);
  ASSERT_GE(notes.size(), 430);
  addConsultants({consultant});
  storeAppointment(kToday, QTime(9, 0), consultant, subject);
  const qint64 second = storeAppointment(kToday, QTime(10, 0), consultant, "Dana Whitfield");
  // Just the second appointment gets the display text; the first is left as stored and must print
  // its subject.
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = ? WHERE scheduleid = ?", {display, second});
  ProposalRow sheet = customer();
  sheet.saleseng = consultant;
  sheet.name = "Dana Whitfield-Okonkwo and Bartholomew Whitfield, care of the Springfield Housing Cooperative";
  sheet.address1 = "12 Elm Street, Apartment 4, the rear entrance beside the garage off the alley";
  sheet.insnotes = notes;
  sheet.otheq1 = "Whole house dehumidifier for the finished basement and the crawl space";
  sheet.ques5 = "Any brand with a ten year parts warranty and a local service technician";
  const QString schedulePdf = temp_.filePath("schedule.pdf");
  const QString sheetPdf = temp_.filePath("sheet.pdf");

  // Letter is the paper the program prints on: its own PDFs. The same jobs go to A4 as well.
  const bool letter = paper.size == sppcLetter;
  // For Letter the two clicks write the PDFs themselves. For A4 the recorder stays in place to
  // take the clicks, and the jobs it was given are printed again below, with A4 settings, into the
  // same two file names.
  if (letter) printer.reset();
  frmprint& d = openDialog();
  letter ? report.saveAs(schedulePdf) : report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  form().fill(sheet);
  letter ? report.saveAs(sheetPdf) : report.printTo("Office Laser");
  click(17);
  // The order matters further down: entry 0 is the schedule and entry 1 the sheet.
  ASSERT_EQ(report.printed.size(), 2u);
  if (!letter) {
    CPrinterParameter settings;
    settings.setPaperSize(paper.size);
    for (const auto& [printed, pdf] : {std::pair{0, schedulePdf}, std::pair{1, sheetPdf}}) {
      const ReportJob& job = report.printed[std::size_t(printed)].job;
      ASSERT_EQ(printReport(job.design, job.rows, *QPrinterTarget::forPdf(pdf), settings), ReportOutcome::Printed);
    }
  }
  // The long texts took several lines each.
  EXPECT_GE(report.printed[0].layout.item("txtroomname").lines.size(), 3);
  EXPECT_GE(report.printed[0].layout.item("txtroomid").lines.size(), 2);
  EXPECT_GE(report.printed[1].layout.item("Field1").lines.size(), 3);
  EXPECT_GE(report.printed[1].layout.item("Field11").lines.size(), 3);

  const std::pair<QString, QStringList> pdfs[] = {
      {schedulePdf, {consultant, subject, QString(display).replace("\r\n", " ")}},
      {sheetPdf, {consultant, notes, sheet.name, sheet.address1, sheet.otheq1, sheet.ques5}},
  };
  constexpr int kDpi = 72;
  constexpr double kClearMm = 15;
  // At 72 dots per inch a pixel is 0.35 mm. Letter's 215.9 mm are 612 pixels, and 15 mm are 42.5,
  // so the ink may start at pixel 43 (15.2 mm) but not at 42 (14.8 mm).
  const auto mm = [](int pixels) { return pixels * 25.4 / kDpi; };
  for (const auto& [pdf, texts] : pdfs) {
    SCOPED_TRACE(QFileInfo(pdf).fileName().toStdString());
    const QList<QImage> pages = ReportScript::pdfPictures(pdf, kDpi);
    ASSERT_FALSE(pages.isEmpty()) << "pdftoppm (poppler-utils) did not render the PDF";
    for (qsizetype p = 0; p < pages.size(); ++p) {
      const QImage& page = pages[p];
      // The tolerance of 1 mm takes up the rounding to whole pixels: A4's 210 mm are 595.3 of
      // them.
      EXPECT_NEAR(mm(page.width()), paper.mm.width(), 1) << "page " << p;
      EXPECT_NEAR(mm(page.height()), paper.mm.height(), 1) << "page " << p;
      const QRect ink = mv::test::ink(page);
      // A blank page fails here, since it has no ink whose margins could be measured.
      ASSERT_FALSE(ink.isEmpty()) << "page " << p;
      EXPECT_GE(mm(ink.left()), kClearMm) << "page " << p;
      EXPECT_GE(mm(ink.top()), kClearMm) << "page " << p;
      // Counts the blank pixels right of the ink: with a width of 612 and the last ink at 568, 43
      // remain, or 15.2 mm.
      EXPECT_GE(mm(page.width() - 1 - ink.right()), kClearMm) << "page " << p;
      EXPECT_GE(mm(page.height() - 1 - ink.bottom()), kClearMm) << "page " << p;
    }
    // Every word typed, in its order, in the PDF's own text.
    const QStringList printed = wordsOf(ReportScript::pdfText(pdf));
    ASSERT_FALSE(printed.isEmpty()) << "pdftotext (poppler-utils) read no text";
    for (const QString& text : texts)
      EXPECT_TRUE(inOrder(wordsOf(text), printed))
          << text.toStdString() << "\n---\n" << printed.join(u' ').toStdString();
  }
}

// Runs the test above once for each paper; the function at the end names the runs Letter and A4
// instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Papers, PrintingOnPaper,
                         ::testing::Values(PaperCase{"Letter", sppcLetter, {215.9, 279.4}},
                                           PaperCase{"A4", sppcA4, {210, 297}}),
                         [](const ::testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.name); });

TEST_F(Printing, AVeryLongConsultantNameKeepsTheDialogNarrowAndShowsWholeInItsTip) {
  // 19 characters and 281 more make 300. The run of x has no space, so it offers no place to break
  // a line.
  const QString longName = "Bob O'Neil \"Bobby\" " + QString(281, u'x');
  addConsultants({longName, "Alice"});
  storeAppointment(kToday, QTime(9, 0), longName, "long");
  frmprint& d = openDialog();
  QApplication::processEvents();
  EXPECT_LE(d.width(), 600);
  EXPECT_LE(d.sizeHint().width(), 600);
  QComboBox* box = d.cmbconsultant();
  // The item must still hold the whole name: what is shortened is the drawing, not the data, and
  // printing uses the data.
  const int at = box->findText(longName);
  ASSERT_GE(at, 0);
  EXPECT_EQ(box->itemData(at, Qt::ToolTipRole).toString(), longName);
  box->setCurrentIndex(at);
  EXPECT_EQ(box->toolTip(), longName);
  // The box shows the name's start and "…", as a box holding just that text would.
  d.vbtprint(frmprint::btClose)->setFocus();
  QStyleOptionComboBox option;
  option.initFrom(box);
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  // The room for the text is the style's edit field less two pixels. Working it out from the style
  // keeps the test independent of font and platform theme.
  const QString shown = box->fontMetrics().elidedText(longName, Qt::ElideRight, field.width() - 2);
  // Makes sure that the name was really shortened and that a readable start is left; otherwise the
  // two pictures could agree without showing an ellipsis.
  ASSERT_TRUE(shown.startsWith("Bob O'Neil")) << shown.toStdString();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  QComboBox plain(&d);
  plain.addItem(shown);
  // Same parent, place and size, so the text is the one thing that could differ. That it covers
  // the real box does no harm: grab renders the widget itself, not the screen.
  plain.setGeometry(box->geometry());
  plain.show();
  EXPECT_EQ(box->grab().toImage(), plain.grab().toImage());
  // The whole name is what prints.
  report.printTo("Office Laser");
  QTest::mouseClick(d.vbtprint(frmprint::btSelected), Qt::LeftButton);
  ASSERT_EQ(report.printed.size(), 1u);
  EXPECT_EQ(report.last().item("txtroomname").text, longName);
  EXPECT_EQ(report.last().item("txtroomid").text, "long");
}

TEST_F(Printing, TheConsultantListDropsOpenWithinTheDialogAndEndsLongNamesInAnEllipsis) {
  // Regression: the list dropped open as wide as the screen for a 300-character name, cut off.
  const QString longName = "Alexandra Konstantinopoulou Whitfield " + QString(262, u'x');
  addConsultants({"Alice", longName, "Bob"});
  frmprint& d = openDialog();
  // The position of the popup is compared with the dialog's place on the screen, so the dialog
  // must really be there first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QComboBox* box = d.cmbconsultant();
  const int at = box->findText(longName);
  ASSERT_GE(at, 0);
  box->showPopup();
  // The view sits inside a top-level container, and it is the container whose size and place count
  // on the screen.
  QWidget* popup = box->view()->window();
  ASSERT_TRUE(popup->isVisible());
  const QRect dialog = d.geometry();
  const QRect list = popup->geometry();
  // The list is at least as wide as its box and may grow past the box on the right, but not past
  // the dialog.
  EXPECT_GE(list.width(), box->width());
  EXPECT_LE(list.left(), box->mapToGlobal(QPoint(0, 0)).x());
  EXPECT_LE(list.right(), dialog.right()) << "list " << list.right() << ", dialog " << dialog.right();
  // The long name shows its start and "…", as a row holding just that text would; its tip is whole.
  QAbstractItemView* view = box->view();
  const QModelIndex index = box->model()->index(at, 0);
  EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), longName);
  const QRect row = view->visualRect(index);
  ASSERT_FALSE(row.isEmpty());
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.rect = row;
  option.text = longName;
  option.features |= QStyleOptionViewItem::HasDisplay;
  const QRect text = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
  // The margin that Qt's item delegate keeps on each side of the text. With a text area of 200
  // pixels and a margin of 3, 194 are left for the name.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const QString shown = view->fontMetrics().elidedText(longName, Qt::ElideRight, text.width() - 2 * margin);
  ASSERT_TRUE(shown.startsWith("Alexandra")) << shown.toStdString();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  const QImage elided = view->viewport()->grab(row).toImage();
  // The same row is pictured twice in the same open popup, first with the whole name and then with
  // the text already shortened, so that selection and colours are equal in both. The whole name is
  // put back afterwards.
  box->setItemText(at, shown);
  const QImage expected = view->viewport()->grab(row).toImage();
  box->setItemText(at, longName);
  EXPECT_EQ(elided, expected);
  box->hidePopup();
}

TEST_F(Printing, ASheetWithoutAJobTypeShowsTheOtherJobAndLeavesTheFormAsItWas) {
  ProposalRow r = customer();
  r.typjob = 0;
  form().fill(r);
  // Read back from the form and not taken from r, so that whatever the form itself makes of a row
  // on filling does not count as a change by the print.
  const ProposalRow before = form().row();
  report.printTo("Office Laser");
  click(18);
  ASSERT_EQ(report.printed.size(), 1u);
  // With job type 0 the sheet falls back to the free text in typother. The fallback belongs to the
  // sheet alone; the form's own type must still be 0 afterwards.
  EXPECT_EQ(report.last().item("Field12").text, "Boiler swap");
  EXPECT_EQ(form().row(), before);
  EXPECT_EQ(form().row().typjob, 0);
}

TEST_F(Printing, EverySheetWritesEveryFieldAfresh) {
  form().fill(customer());
  report.printTo("Office Laser");
  click(17);
  // Everything but the name stays at its default, so any value of the first customer left on the
  // second sheet would show up.
  ProposalRow next;
  next.name = "Lee Park";
  form().fill(next);
  // Emptied by hand so that Field25 has nothing to print.
  form().appointment()->setText(QString());
  click(17);
  ASSERT_EQ(report.printed.size(), 2u);
  const ReportLayout& l = report.last();
  EXPECT_EQ(l.item("Field2").text, "Lee Park");
  for (const char* field : {"Field1", "Field25", "Field13", "Field16", "Field19", "Field20", "Label20", "Label21", "Field24"})
    EXPECT_EQ(l.item(QLatin1String(field)).text, "") << field;
}

TEST_F(Printing, ThePrintCommandsAndButtonsAreWhereTheOfficeLooksWithHints) {
  auto* print = window->findChild<QAction*>("mnuprint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text().remove(u'&'), "Print");
  EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
  EXPECT_EQ(print->statusTip(), "Print Schedule");
  const std::pair<int, const char*> buttons[] = {
      {16, "Print Schedule"}, {17, "Print Current Appointment"}, {18, "Print Current Appoint."}};
  for (const auto& [index, caption] : buttons) {
    ASSERT_NE(button(index), nullptr) << index;
    EXPECT_EQ(button(index)->text().remove(u'&'), caption);
    EXPECT_FALSE(button(index)->statusTip().isEmpty()) << index;
  }
  // In the order of their pages: Open/Export Data, then Print Current Appointment, then Clear Data.
  EXPECT_LT(button(13)->x(), button(17)->x());
  EXPECT_LT(button(17)->x(), button(21)->x());
  window->SSTab1()->setCurrentIndex(frmmain::pgSurvey);
  // A page of the tab control gets its final layout when it is shown, so the positions of its
  // buttons are read after the switch and a round of events.
  QApplication::processEvents();
  EXPECT_LT(button(19)->x(), button(18)->x());
  EXPECT_EQ(button(16)->parentWidget(), button(15)->parentWidget());
}

TEST_F(Printing, CtrlPAndPrintScheduleStoreTheScheduleFirstThenOpenTheDialog) {
  addConsultants({"Alice"});
  open();
  window->activateWindow();
  // A keyboard shortcut takes effect in the active window, so Ctrl+P would be lost before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const std::function<void()> commands[] = {
      [&] { QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier); },
      [&] { click(16); },
  };
  int stored = 0;
  for (const auto& command : commands) {
    // The counter also moves the time on, 9:00 in the first pass and 10:00 in the second, so the
    // two appointments do not overlap at the start.
    addItem(kToday, QTime(9 + stored, 0), "Alice");
    // The new item exists in the schedule on screen but not yet in the database, so the rise
    // checked inside the dialog must come from the print command.
    ASSERT_EQ(storedCount(), stored);
    int shown = 0;
    // The command does not return until the modal dialog closes, so the checks are queued
    // beforehand and run in the dialog's own event loop. They must close the dialog, or the
    // command would wait forever.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<frmprint*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      ++shown;
      EXPECT_EQ(storedCount(), stored + 1);
      QTest::mouseClick(d->vbtprint(frmprint::btClose), Qt::LeftButton);
    });
    command();
    // Stays 0 if no print dialog was the active modal window, because the failed assertion leaves
    // just the lambda and not the test.
    EXPECT_EQ(shown, 1);
    ++stored;
  }
}

TEST_F(Printing, ThePreviewOffersEveryPrinterAndAPdfAndShowsThePages) {
  // A job without rows still gives a page, with the heading, so the preview has something to show.
  ReportJob job{"Sales Consultant Schedule", scheduleReportDesign(), {}};
  ReportPreviewDialog preview(job, window.get());
  QStringList choices;
  for (int i = 0; i < preview.cmbdestination()->count(); ++i) choices << preview.cmbdestination()->itemText(i);
  EXPECT_EQ(choices, (QStringList{"Office Laser", "Wall Printer", "PDF File"}));
  preview.show();
  QApplication::processEvents();
  EXPECT_EQ(preview.preview()->pageCount(), 1);
  // The preview opens at a zoom of its own; zooming in has to start from there and go up.
  const qreal fitted = preview.preview()->zoomFactor();
  QTest::keySequence(&preview, QKeySequence::ZoomIn);
  EXPECT_GT(preview.preview()->zoomFactor(), fitted);
  preview.cmbdestination()->setCurrentIndex(1);
  QTest::mouseClick(preview.findChild<QPushButton*>("btnprint"), Qt::LeftButton);
  EXPECT_EQ(preview.result(), QDialog::Accepted);
  EXPECT_EQ(preview.destination().printer, "Wall Printer");
  // A destination is either a printer or a file: with a printer chosen, the file name stays empty.
  EXPECT_TRUE(preview.destination().pdfFile.isEmpty());
}

TEST_F(Printing, SnapshotsLightAndDark) {
  if (mv::snapshotFolder().isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS is not set";
  // The first name, the one shown, is longer than the box.
  addConsultants({"Alice Marchetti", "Bob", "Aaron O'Neil \"Bobby\" Bartholomew-Fitzgerald of the Northern Territory"});
  frmprint& d = openDialog();
  storeAppointment(kToday, QTime(9, 0), "Alice Marchetti", "Dana Whitfield");
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = 'Dana Whitfield' || char(13) || char(10) || "
                                  "'12 Elm Street' || char(13) || char(10) || 'Springfield, IL 62701'");
  // Built the way the dialog's report is, for today alone; std::nullopt in place of a name asks
  // for all consultants.
  ReportJob job{"Sales Consultant Schedule", scheduleReportDesign(),
                scheduleReportRows(ScheduleDb(folders.dataFolder).loadForReport(kToday, kToday, std::nullopt))};
  ReportPreviewDialog preview(job, window.get());
  preview.show();
  for (bool dark : {false, true}) {
    const QPalette p = dark ? mv::darkPalette() : QApplication::palette();
    d.setPalette(p);
    preview.setPalette(p);
    QApplication::processEvents();
    const QString suffix = dark ? "-dark" : "-light";
    EXPECT_TRUE(mv::saveSnapshot(d.grab(), "kestavo-print" + suffix));
    EXPECT_TRUE(mv::saveSnapshot(preview.grab(), "kestavo-print-preview" + suffix));
  }
}

// Both printouts as real PDFs, for people to render and look at.
TEST_F(Printing, PrintoutsAsPdfs) {
  const QString folder = mv::snapshotFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS is not set";
  // The snapshot folder may not exist yet, and both PDFs are written straight into it.
  QDir().mkpath(folder);
  const QString bob = "Bob O'Neil \"Bobby\"";
  const QString hebrew = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
  addConsultants({"Alice Marchetti", bob});
  storeAppointment(kToday, QTime(9, 0), "Alice Marchetti", "Dana Whitfield");
  storeAppointment(kToday, QTime(10, 30), bob, "50% deposit, \"quoted\" \U0001F527 " + hebrew);
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET Roomid = Subject || char(13) || char(10) || '12 Elm Street' || "
                                  "char(13) || char(10) || 'Springfield, IL 62701'");
  // Without the recorder the two prints below write real files.
  printer.reset();
  frmprint& d = openDialog();
  report.saveAs(QDir(folder).filePath("kestavo-schedule.pdf"));
  QTest::mouseClick(d.vbtprint(frmprint::btAll), Qt::LeftButton);
  ProposalRow sheet = customer();
  sheet.name = bob;
  sheet.insnotes = "Gate code 50% \"4411\" \U0001F527\n" + hebrew;
  form().fill(sheet);
  // Set after the fill, which would otherwise put the row's own appointment into the field.
  form().appointment()->setValue(QDateTime(kToday, QTime(10, 30)));
  report.saveAs(QDir(folder).filePath("kestavo-appointment-sheet.pdf"));
  click(17);
  ASSERT_EQ(report.printed.size(), 2u);
  for (const ReportScript::Printed& p : report.printed) EXPECT_EQ(p.outcome, ReportOutcome::Printed);
}

}  // namespace
