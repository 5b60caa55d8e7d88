// The table writers of the grid views: the cell table, the placing of the appointments, and the
// rows of the HTML table written from it.
#include "mvschedule/grid/surface/html/HtmlGridTable.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/grid/surface/html/CHTMLExport.h"
#include "mvschedule/model/common/DateFormat.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

constexpr char kModule[] = "CHTMLExportNormal";
const QString kCrLf = QStringLiteral("\r\n");

// The names stand in view order, 0 to 5. A view outside that range is clamped to the first or last
// name, so the lookup stays inside the array.
const char* writerName(qint32 view) {
  static const char* const names[] = {"WriteHTMLTimeLeftDayOnly", "WriteHTMLTimeLeftRoomOnly",
                                      "WriteHTMLTimeLeftBoth",    "WriteHTMLTimeTopDayOnly",
                                      "WriteHTMLTimeTopRoomOnly", "WriteHTMLTimeTopBoth"};
  return names[std::clamp(view, 0, 5)];
}

QString num(qint64 value) { return QString::number(value); }

}  // namespace

// Keeps a reference to the snapshot, which therefore has to outlive the table. The axis sizes are
// worked out once here, and the later methods rely on them.
HtmlGridTable::HtmlGridTable(const HtmlSnapshot& state, bool linked) : s_(state), linked_(linked) {
  const double first = std::floor(s_.minDate);
  // Both end days count: a range from 100.25 to 102.5 gives 102 - 100 + 1 = 3 days. A range that
  // ends before it starts gives 0.
  days_ = std::max<qint32>(0, qint32(std::floor(s_.maxDate) - first) + 1);
  rooms_ = qint32(s_.rooms.size());
  // The day length is in hours and the increment in minutes: 10 hours at 15 minutes make 600 / 15
  // = 40 slots. A remainder shorter than one increment gets no slot.
  slots_ = s_.scheduleIncrement > 0 ? std::max(0, s_.dayLength * 60 / s_.scheduleIncrement) : 0;
  switch (s_.viewMode) {
    case 1:
    case 4:
      others_ = rooms_;
      break;
    case 2:
    case 5:
      // One entry for each pair of day and room, with the rooms of one day next to each other.
      // load, headerRows and bodyRow rely on this order.
      others_ = days_ * rooms_;
      break;
    default:
      others_ = days_;
  }
}

// Views 0 to 2 run the time down the rows, views 3 to 5 across the columns. bodyRows and
// bodyColumns swap the two axes accordingly.
bool HtmlGridTable::timeDown() const { return s_.viewMode <= 2; }
qint32 HtmlGridTable::bodyRows() const { return timeDown() ? slots_ : others_; }
qint32 HtmlGridTable::bodyColumns() const { return timeDown() ? others_ : slots_; }
qint32 HtmlGridTable::width() const { return s_.leftMargin + bodyColumns() * s_.columnWidth; }

// Sets up an empty cell table, places the appointments with load, and only then writes text,
// because a cell's span is final only after the last appointment is placed.
void HtmlGridTable::write(const std::function<void(const QString&)>& flush,
                          const std::function<void(qint32)>& progress) {
  mv::reportErrors(kModule, writerName(s_.viewMode), [&] {
    const bool ready = mv::reportErrors(kModule, "InitApptArray", false, [&] {
      try {
        // Assigning fresh cells also clears what an earlier write left behind. A failed allocation
        // is thrown again as an MvError that names the table's size.
        cells_.assign(std::size_t(std::max(others_, 0)) * std::size_t(std::max(slots_, 0)), Cell{});
      } catch (const std::exception& e) {
        throw mv::MvError(mv::MvError::kBase, QString::fromLocal8Bit(e.what()) + kCrLf + QStringLiteral("DebugInt: 1") +
                                                  kCrLf + QStringLiteral("ColCount: ") + num(bodyColumns()) + kCrLf +
                                                  QStringLiteral("RowCount: ") + num(bodyRows()));
      }
      return true;
    });
    // False is the fallback when the cell table could not be made. Without cells neither load nor
    // dataCell may run.
    if (!ready) return;
    progress(5);
    load();
    progress(10);

    QString text = tableStart() + headerRows();
    const qint32 rows = bodyRows();
    for (qint32 row = 0; row < rows; ++row) {
      text += bodyRow(row);
      flush(text);
      text.clear();
      // Maps the rows onto 10 to 100: with 10 rows the first reports 10 + 90 * 1 / 10 = 19 and the
      // last 100. With no rows the loop is skipped, and so is the division.
      progress(qint32(std::nearbyint(10 + 90.0 * (row + 1) / rows)));
    }
    // The text is empty here after a body row was flushed. In a table without rows it still holds
    // the table start and the header rows.
    flush(text + QStringLiteral("</table>") + kCrLf);
  });
}

// Turns each appointment's date, room and start into a position on the two axes and hands it to
// place. Appointments outside the table are left out without a message. Items are taken in
// snapshot order, which matters where they overlap.
void HtmlGridTable::load() {
  const double first = std::floor(s_.minDate);
  const bool needsRoom = s_.viewMode != 0 && s_.viewMode != 3;
  const qint32 increment = s_.scheduleIncrement;
  for (std::size_t i = 0; i < s_.items.size(); ++i) {
    // Each item has its own error wrapper, so a failure is reported for that item and the loop
    // goes on with the next.
    mv::reportErrors(kModule, "LoadScheduleItem", [&] {
      const HtmlItem& item = s_.items[i];
      const double dayOffset = std::floor(item.startDate) - first;
      // Compared as a double before the cast below, so a date far outside the range never reaches
      // the conversion to qint32.
      if (dayOffset < 0 || dayOffset >= days_) return;
      // Room numbers count from 1. An item below that has no column or row in a view with rooms,
      // while views 0 and 3 still show it.
      if (needsRoom && item.roomIndex < 1) return;
      const qint32 dayIndex = qint32(dayOffset);
      qint32 other = dayIndex;
      if (s_.viewMode == 1 || s_.viewMode == 4) other = item.roomIndex - 1;
      // With 3 rooms, day index 2 and room 2 give 2 * 3 + 2 - 1 = 7.
      if (s_.viewMode == 2 || s_.viewMode == 5) other = dayIndex * rooms_ + item.roomIndex - 1;
      // Toward zero: a start a little before the first slot still lands in it.
      const qint32 slot = (item.startMinutes - s_.firstSlotMinutes) / increment;
      // place and cell index the table without a check of their own, so both positions have to be
      // in range from here on.
      if (other < 0 || other >= others_ || slot < 0 || slot >= slots_) return;
      // Rounded up to whole slots: 45 minutes at an increment of 30 give (45 + 29) / 30 = 2. An
      // appointment no longer than one increment, even of length 0, takes one slot.
      const qint32 count = item.length > increment ? (item.length + increment - 1) / increment : 1;
      place(qint32(i), other, slot, count);
    });
  }
}

// Keeps the table well formed however appointments meet: a cell is free, a start with a span, or
// covered by the start before it. A span stops at the end of the day; an appointment that starts
// under another one's span lengthens that span; starts swallowed by a span lengthen it too.
void HtmlGridTable::place(qint32 item, qint32 other, qint32 slot, qint32 count) {
  // Walks back from a covered slot to the start that covers it. The walk ends at slot 0 at the
  // latest, because the loop below covers only slots after an owner.
  qint32 owner = slot;
  while (!cell(other, owner).free) --owner;
  Cell& start = cell(other, owner);
  qint32 end = std::min(slot + count, slots_);
  if (start.start) end = std::max(end, owner + start.span);
  // `end` may grow while the loop runs. If a new item at slot 1 covers 2 slots and an old start at
  // slot 2 spans 5, `end` goes from 3 to 7, the old start becomes a covered cell and the new span
  // is 6.
  for (qint32 k = owner + 1; k < end; ++k) {
    Cell& covered = cell(other, k);
    if (covered.start) end = std::max(end, std::min(k + covered.span, slots_));
    covered.start = false;
    covered.free = false;
  }
  start.span = end - owner;
  start.start = true;
  // An item that begins under another's span only lengthens it, and the owner's item stays the one
  // shown. Of two items with the same start slot, the later one is shown.
  if (owner == slot) start.item = item;
}

QString HtmlGridTable::color(quint32 value) const {
  return mv::reportErrors(kModule, "GetHTMLColor", QString(), [&] { return CHTMLExport::GetHTMLColor(value); });
}

QString HtmlGridTable::tableStart() const {
  return mv::reportErrors(kModule, "GetHTMLTableStart", QString(), [&] {
    const QString back = color(s_.backColor);
    return QStringLiteral(
               "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#%1\" bordercolor=\"#000000\" "
               "bordercolordark=\"#%1\" height = \"%2\" width=\"%3\">")
               .arg(back, num(qint64(s_.rowHeight) * (bodyRows() + 1)), num(width())) +
           kCrLf;
  });
}

// The corner has to fill the space where the headings of both axes meet: two header rows in view
// 2, two label columns in view 5, otherwise a single cell.
QString HtmlGridTable::cornerCell() const {
  const QString cell = QStringLiteral(
                           "valign=\"top\" align=\"left\" bgcolor=\"#C0C0C0\" bordercolor=\"#C0C0C0\" "
                           "bordercolorlight=\"#000000\" bordercolordark=\"#C0C0C0\" width=\"%1\" height=\"%2\"")
                           .arg(num(s_.leftMargin), num(s_.rowHeight));
  if (s_.viewMode == 2) return QStringLiteral("     <td ") + cell + QStringLiteral(" rowspan=\"2\">&nbsp;</td>");
  if (s_.viewMode == 5) return QStringLiteral("     <td ") + cell + QStringLiteral(" colspan=\"2\">&nbsp;</td>");
  return QStringLiteral("    <td ") + cell + QStringLiteral(">&nbsp;</td>") + kCrLf;
}

QString HtmlGridTable::headerCell(const QString& text, qint32 width, qint32 height, qint32 rowSpan,
                                  qint32 colSpan) const {
  return mv::reportErrors(kModule, "GetHTMLCell", QString(), [&] {
    QString span;
    // At most one span attribute is written, and colSpan is looked at first. A span of 1 needs no
    // attribute.
    if (colSpan > 1)
      span = QStringLiteral("colspan=\"%1\"").arg(colSpan);
    else if (rowSpan > 1)
      span = QStringLiteral("rowspan=\"%1\"").arg(rowSpan);
    // All values go in through one arg call, which replaces the markers in a single pass. With
    // chained calls, a "%1" inside a room name would be taken for a marker.
    return QStringLiteral(
               "    <td width=\"%1\" height=\"%2\" align=\"center\" bgcolor=\"#C0C0C0\" bordercolordark=\"#C0C0C0\" "
               "%3><font face=\"Arial\" size=\"2\">%4</font></td>")
               .arg(num(width), num(height), span,
                    CHTMLExport::ReplaceLineBreaks(CHTMLExport::FormatHTML(text))) +
           kCrLf;
  });
}

QString HtmlGridTable::timeCell(qint32 slot, qint32 width, bool centred) const {
  return mv::reportErrors(kModule, "GetHTMLTimeCell", QString(), [&] {
    const qint64 minutes = s_.firstSlotMinutes + qint64(slot) * s_.scheduleIncrement;
    const qint64 hourOfDay = (minutes / 60) % 24;
    // With a first slot at 480 and an increment of 30, slot 11 is minute 810: "13:30" in format 2
    // and "1:30 pm" in format 1. In format 1, hour 0 of either half day is written as 12, so
    // midnight reads "12:00 am".
    qint64 hour = s_.timeFormat == 2 ? hourOfDay : hourOfDay % 12;
    if (s_.timeFormat == 1 && hour == 0) hour = 12;
    QString time = num(hour) + QLatin1Char(':') + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (s_.timeFormat == 1) time += hourOfDay >= 12 ? QStringLiteral(" pm") : QStringLiteral(" am");
    return QStringLiteral(
               "    <td width=\"%1\" height=\"%2\" align=\"%3\" bgcolor=\"#C0C0C0\" bordercolordark=\"#C0C0C0\">%4</td>")
               .arg(num(width), num(s_.rowHeight),
                    centred ? QStringLiteral("center") : QStringLiteral("right"), time) +
           kCrLf;
  });
}

QString HtmlGridTable::dateText(qint32 dayIndex) const {
  return mv::model::formatDate(std::floor(s_.minDate) + dayIndex, s_.headerDateFormat);
}

// Takes a room number from 1, while the list counts from 0.
QString HtmlGridTable::roomText(qint32 roomIndex) const { return s_.rooms.value(roomIndex - 1); }

QString HtmlGridTable::headerRows() const {
  const qint32 col = s_.columnWidth;
  const qint32 row = s_.rowHeight;
  const QString open = QStringLiteral("  <tr>") + kCrLf;
  const QString close = QStringLiteral("  </tr>") + kCrLf;
  QString text = open + cornerCell();
  switch (s_.viewMode) {
    case 0:
      for (qint32 d = 0; d < days_; ++d) text += headerCell(dateText(d), col, row, 1, 1);
      break;
    case 1:
      for (qint32 r = 1; r <= rooms_; ++r) text += headerCell(roomText(r), col, row, 1, 1);
      break;
    case 2:
      for (qint32 d = 0; d < days_; ++d) text += headerCell(dateText(d), 2 * col, row, 1, rooms_);
      // The second header row gets no corner cell, because the corner's rowspan of 2 already
      // reaches into it.
      text += close + open;
      for (qint32 d = 0; d < days_; ++d)
        for (qint32 r = 1; r <= rooms_; ++r) text += headerCell(roomText(r), col, row, 1, 1);
      break;
    default:
      for (qint32 t = 0; t < slots_; ++t) text += timeCell(t, col, true);
  }
  return text + close;
}

QString HtmlGridTable::bodyRow(qint32 row) {
  const qint32 col = s_.columnWidth;
  QString text = QStringLiteral("  <tr>") + kCrLf;
  if (timeDown()) {
    text += timeCell(row, s_.leftMargin, false);
    for (qint32 other = 0; other < others_; ++other) text += dataCell(other, row);
  } else {
    if (s_.viewMode == 3) text += headerCell(dateText(row), col, s_.rowHeight, 1, 1);
    if (s_.viewMode == 4) text += headerCell(roomText(row + 1), col, s_.rowHeight, 1, 1);
    if (s_.viewMode == 5) {
      // The date is written only on the first row of a day and spans its rooms. With 3 rooms, row
      // 4 gives 4 % 3 = 1: no date, and the second room of day index 1. Without rooms there are no
      // body rows, so the remainder is never taken by 0.
      if (row % rooms_ == 0) text += headerCell(dateText(row / rooms_), 2 * col, s_.rowHeight, rooms_, 1);
      text += headerCell(roomText(row % rooms_ + 1), col, s_.rowHeight, 1, 1);
    }
    for (qint32 slot = 0; slot < slots_; ++slot) text += dataCell(row, slot);
  }
  return text + QStringLiteral("  </tr>") + kCrLf;
}

QString HtmlGridTable::dataCell(qint32 other, qint32 slot) {
  return mv::reportErrors(kModule, "GetHTMLDataCell", QString(), [&] {
    const Cell& c = cell(other, slot);
    // A covered cell writes nothing, since the span of the start before it already fills its
    // place. An extra cell here would push the rest of the row out of line.
    if (!c.free) return QString();
    if (!c.start)
      return QStringLiteral("    <td width=\"%1\" height=\"%2\">&nbsp;</td>").arg(num(s_.columnWidth), num(s_.rowHeight)) +
             kCrLf;
    const HtmlItem& item = s_.items.at(std::size_t(c.item));
    const QString spanName = timeDown() ? QStringLiteral("rowspan") : QStringLiteral("colspan");
    QString content = QStringLiteral("&nbsp;");
    QString back = color(s_.blackOutColor);
    // A blacked-out appointment keeps its span but shows only the black-out colour, without text,
    // anchor or link.
    if (!item.blackOut) {
      back = color(item.backColor);
      const QString key = num(item.key);
      const QString link =
          linked_ ? QStringLiteral("onclick=\"detail_click();\" href='details.htm#%1'").arg(key) : QString();
      const QString text = item.displayText.isEmpty() ? QStringLiteral("&nbsp;")
                                                      : CHTMLExport::ReplaceLineBreaks(CHTMLExport::FormatHTML(item.displayText));
      content = QStringLiteral(
                    "<font face=\"Arial\" size=\"2\" color=\"#%1\"><a name='%2' child='ScheduleDetails' %3 "
                    "target='ScheduleDetails'>%4</a></font>")
                    .arg(color(item.foreColor), key, link, text);
    }
    return QStringLiteral(
               "    <td valign=\"top\" align=\"left\" bgcolor=\"#%1\" bordercolor=\"#000000\" width=\"%2\" %3=\"%4\" "
               "height=\"%5\">%6</td>")
               .arg(back, num(s_.columnWidth), spanName, num(c.span), num(s_.rowHeight), content) +
           kCrLf;
  });
}
