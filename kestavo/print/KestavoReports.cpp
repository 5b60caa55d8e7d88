/*
 * Describes two printed reports as sections of positioned controls and supplies the rows that
 * layOutReport runs through them. The schedule's fields name columns, and those names must match
 * the keys that scheduleReportRows inserts, since nothing else ties the two together. The
 * appointment sheet works the other way: its values are written into the design as label text, and
 * a single empty row only makes its detail print.
 */
#include "kestavo/print/KestavoReports.h"

#include "kestavo/windows/DateField.h"

namespace kestavo {

namespace {

// A rectangle from left, top, width and height in twips.
QRect tw(int left, int top, int width, int height) { return QRect(left, top, width, height); }

// What the office typed goes on further lines where it is longer than its place: none of it is lost.
ReportControl growing(ReportControl control) {
  // Growing text is wrapped to its control's width. Each control that starts at or below its
  // designed bottom moves down by the growth, and the section gets taller with it; controls beside
  // it stay where they are.
  control.canGrow = true;
  return control;
}

}  // namespace

ReportDesign scheduleReportDesign() {
  ReportDesign d;
  d.pageHeader = {QStringLiteral("PageHeader"), 795,
                  {ReportControl::label(QStringLiteral("Label1"), tw(3420, 90, 4500, 360),
                                        QStringLiteral("Sales Consultant Schedule"), 14.25, true)},
                  {}};
  // The order is the nesting: a new roomname prints both headers, a new startdate under the same
  // roomname only the second. Each row is compared only with the one before it, so unsorted rows
  // would repeat headers.
  d.groupHeaders = {
      {QStringLiteral("GroupHeader1"), 315,
       {growing(ReportControl::field(QStringLiteral("txtroomname"), tw(0, 0, 3510, 270), QStringLiteral("roomname"), 12,
                                     true))},
       QStringLiteral("roomname")},
      {QStringLiteral("GroupHeader2"), 585,
       {ReportControl::field(QStringLiteral("txtstartdate"), tw(990, 90, 1440, 270), QStringLiteral("startdate"), 12,
                             true)},
       QStringLiteral("startdate")},
  };
  // Only the text grows. The time stays level with its first line, and further lines make this
  // row's detail taller.
  d.detail = {QStringLiteral("Detail"), 480,
              {ReportControl::field(QStringLiteral("txtstarttime"), tw(1530, 0, 1710, 270), QStringLiteral("starttime")),
               growing(ReportControl::field(QStringLiteral("txtroomid"), tw(3960, 0, 5040, 270),
                                            QStringLiteral("roomid")))},
              {}};
  d.pageFooter = {QStringLiteral("PageFooter"), 15, {}, {}};
  return d;
}

QList<ReportRow> scheduleReportRows(const QList<AppointmentRow>& appointments) {
  QList<ReportRow> rows;
  rows.reserve(appointments.size());
  for (const AppointmentRow& a : appointments) {
    ReportRow row;
    row.insert(QStringLiteral("roomname"), a.roomname);
    // The layout compares this formatted text, not the date itself, to decide when a new day group
    // starts.
    row.insert(QStringLiteral("startdate"), a.startDate.toString(DateField::dateFormat()));
    // An all-day appointment keeps a time only for when it stops being one.
    row.insert(QStringLiteral("starttime"),
               a.allDay ? QStringLiteral("All day") : a.startTime.toString(QStringLiteral("h:mm AP")));
    // The printed column holds the display text. An appointment typed on the grid while the
    // schedule shows subjects, without a customer, has only its subject: that is its text.
    const QString text = a.roomid.trimmed();
    // Text of nothing but spaces counts as empty here. Line breaks inside the text survive the
    // trimming and start new lines in print.
    row.insert(QStringLiteral("roomid"), text.isEmpty() ? a.subject.trimmed() : text);
    rows << row;
  }
  return rows;
}

ReportDesign appointmentSheetDesign(const ProposalRow& p, const QString& appointment) {
  ReportDesign d;
  // The layout measures the page header with an empty row, so a column field there would print
  // nothing. That is why the consultant and the appointment go in as label text.
  const auto bold = [](const char* name, const QRect& rect, const QString& text) {
    return ReportControl::label(QLatin1String(name), rect, text, 12, true);
  };
  // Every field is written here, before anything is laid out: the header shows this sheet's
  // consultant and time, and nothing of an earlier sheet stays.
  d.pageHeader = {QStringLiteral("PageHeader"), 1185,
                  {bold("Label1", tw(90, 90, 3150, 270), QStringLiteral("Sales Appointment for:")),
                   growing(bold("Field1", tw(3510, 90, 4860, 270), p.saleseng)),
                   bold("Label26", tw(90, 630, 3060, 270), QStringLiteral("Scheduled Appointment:")),
                   growing(bold("Field25", tw(3510, 630, 5850, 270), appointment)),
                   ReportControl::line(QStringLiteral("Line1"), 90, 990, 11250)},
                  {}};

  QList<ReportControl> c;
  // Both helpers append to c, the list that becomes the detail section. This one is for fixed
  // captions and marks, which do not grow.
  const auto text = [&](const char* name, const QRect& rect, const QString& value, bool isBold = false) {
    c << ReportControl::label(QLatin1String(name), rect, value, 9.75, isBold);
  };
  const auto typed = [&](const char* name, const QRect& rect, const QString& value) {
    c << growing(ReportControl::label(QLatin1String(name), rect, value));
  };
  text("Label2", tw(90, 90, 1710, 270), QStringLiteral("Customer Name:"));
  typed("Field2", tw(2340, 90, 4230, 270), p.name);
  text("Label3", tw(90, 450, 1710, 270), QStringLiteral("Address:"));
  typed("Field3", tw(2340, 450, 4230, 270), p.address1);
  text("Label4", tw(90, 810, 1710, 270), QStringLiteral("Address:"));
  typed("Field4", tw(2340, 810, 4230, 270), p.address2);
  text("Label5", tw(90, 1170, 1710, 270), QStringLiteral("City:"));
  typed("Field5", tw(2340, 1170, 3510, 270), p.city);
  text("Label6", tw(6120, 1170, 720, 270), QStringLiteral("State:"));
  typed("Field6", tw(7020, 1170, 990, 270), p.state);
  text("Label7", tw(8460, 1170, 720, 270), QStringLiteral("Zip:"));
  typed("Field7", tw(9360, 1170, 1350, 270), p.zip);
  text("Label8", tw(90, 1530, 1710, 270), QStringLiteral("Home Phone:"));
  typed("Field8", tw(2340, 1530, 3510, 270), p.hphone);
  text("Label9", tw(6120, 1530, 1710, 270), QStringLiteral("Work Phone:"));
  typed("Field9", tw(8010, 1530, 2970, 270), p.wphone);
  text("Label10", tw(90, 1890, 1710, 270), QStringLiteral("Email:"));
  typed("Field10", tw(2340, 1890, 4230, 270), p.email);
  text("Label11", tw(90, 2250, 1710, 270), QStringLiteral("Notes:"));
  // Long notes push down everything below them by their full growth; the gap before the next row
  // is not used up. If they grow by 600 twips, "Type of Job:" moves from 3240 to 3840.
  typed("Field11", tw(90, 2520, 11160, 270), p.insnotes);

  // A proposal without a job type shows the other job type's text; the form is left as it is.
  QString job;
  switch (p.typjob) {
    case 1: job = QStringLiteral("Replacement"); break;
    case 2: job = QStringLiteral("New System"); break;
    case 3: job = QStringLiteral("New Construction"); break;
    // Any number other than 1 to 3 ends here, so the free text prints for those as well.
    default: job = p.typother; break;
  }
  text("Label12", tw(90, 3240, 1350, 270), QStringLiteral("Type of Job:"));
  typed("Field12", tw(1710, 3240, 3510, 270), job);
  text("Label13", tw(90, 3690, 2520, 270), QStringLiteral("Equipment Interested in:"));

  struct Box {
    const char* label;
    const char* caption;
    int labelLeft;
    const char* field;
    int fieldLeft;
    int top;
  };
  // Four columns of two rows, in the same order as p.equipment: entry i describes equipment[i].
  // The last two have no fixed caption, and the loop fills it from the proposal.
  static const Box boxes[8] = {
      {"Label14", "Air Conditioner", 630, "Field13", 180, 4050}, {"Label15", "Heat Pump", 630, "Field14", 180, 4410},
      {"Label16", "Furnace", 2880, "Field15", 2430, 4050},       {"Label17", "Air Cleaner", 2880, "Field16", 2430, 4410},
      {"Label18", "Humidifier", 5130, "Field17", 4680, 4050},    {"Label19", "Zoning", 5130, "Field18", 4680, 4410},
      {"Label20", "", 7380, "Field19", 6930, 4050},              {"Label21", "", 7380, "Field20", 6930, 4410},
  };
  for (int i = 0; i < 8; ++i) {
    const Box& b = boxes[i];
    // Only the value 1 counts as ticked; any other number prints as an empty box.
    const bool ticked = p.equipment[std::size_t(i)] == 1;
    QString caption = QLatin1String(b.caption);
    // The typed name of other equipment prints only when its box is ticked, so text left in otheq1
    // or otheq2 beside an unticked box stays off the sheet.
    if (i == 6) caption = ticked ? p.otheq1 : QString();
    if (i == 7) caption = ticked ? p.otheq2 : QString();
    // These two captions are typed text and may grow. Growth of the one at 4050 moves the whole
    // row at 4410, in all four columns, because the layout looks only at vertical positions.
    if (i >= 6) {
      typed(b.label, tw(b.labelLeft, b.top, 2520, 270), caption);
    } else {
      text(b.label, tw(b.labelLeft, b.top, 1440, 270), caption);
    }
    text(b.field, tw(b.fieldLeft, b.top, 270, 270), ticked ? QStringLiteral("X") : QString(), true);
  }

  text("Label22", tw(90, 5040, 3060, 270), QStringLiteral("Approximate Age of Equipment:"));
  typed("Field21", tw(3330, 5040, 3510, 270), p.ques4);
  text("Label23", tw(90, 5400, 3060, 270), QStringLiteral("Equipment Brand Interested in:"));
  typed("Field22", tw(3330, 5400, 3510, 270), p.ques5);
  text("Label24", tw(90, 5760, 3060, 270), QStringLiteral("Local Utility Companies:"));
  typed("Field23", tw(3330, 5760, 3510, 270), p.ques6);
  text("Label25", tw(90, 6120, 3060, 270), QStringLiteral("How did you hear about our Company:"));
  typed("Field24", tw(3330, 6120, 3510, 270), p.ques7);
  // Numbering starts at 2 because the page header already has Line1, so these become Line2 to
  // Line6. They move down with any growth above them.
  int line = 2;
  for (int top : {7560, 7920, 8280, 8640, 9000})
    c << ReportControl::line(QStringLiteral("Line%1").arg(line++), 180, top, 11250);

  // With nothing grown, the sheet takes 1185 for the header, 9270 here and 45 for the footer,
  // 10500 twips in all. A detail too tall for the page continues on the next one.
  d.detail = {QStringLiteral("Detail"), 9270, c, {}};
  d.pageFooter = {QStringLiteral("PageFooter"), 45, {}, {}};
  return d;
}

// The layout places a detail once per row, so an empty list would print only the page header and
// footer. The row can be empty because no control of the sheet names a column.
QList<ReportRow> appointmentSheetRows() { return {ReportRow()}; }

}  // namespace kestavo
