// The day planner's HTML pages: one page per day of its range, drawn like the binder, with links to
// the day before and after and the notes of a clicked appointment on the right page.
#include <QImageWriter>
#include <QPainter>
#include <QScopeGuard>

#include "mvschedule/grid/surface/html/CHTMLExport.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"
#include "platform/ReplaceFile.h"

namespace {

// ExportHTML steps the planner itself through its days, from minDate_ to maxDate_, and after each
// step dayPage turns the rows the list then holds into one string of markup, which is saved as
// that day's file. The page text is thus a picture of the live view: the displayed day must be set
// before dayPage runs, and the user's day and Enabled setting are put back at the end. The
// pictures the pages refer to by name are drawn in code by GetHTMLImage and saved once, after the
// last page. File names are checked before the first signal goes out or a byte is written.
const char* const kPictureNames[] = {"binder.bmp", "lcorner.bmp", "rcorner.bmp", "vline.bmp", "1pixel.bmp"};

// Item texts, header texts and locale names pass through here before they enter the markup, so
// that a "<" in a subject stays text.
QString esc(const QString& text) { return CHTMLExport::FormatHTML(text); }

}  // namespace

// The index is the position in kPictureNames, so names, sizes and the cases below must keep one
// order. The sizes are also written out in the img tags of dayPage and have to change with them.
// An index outside 0 to 4 gives a null image.
QImage ScheduleList::GetHTMLImage(int index) const {
  static const QSize sizes[] = {{30, 8}, {16, 10}, {15, 10}, {30, 2}, {1, 1}};
  if (index < 0 || index > 4) return QImage();
  QImage image(sizes[index], QImage::Format_RGB32);
  // White is the page's own background colour, so the parts left unpainted blend into it.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  switch (index) {
    case 0:  // a ring joining two holes
      // The holes are 8 wide at 0 and 22, and 22 + 8 ends at the picture's width of 30. The
      // one-pixel outline of drawRect adds one to each side, so the ring covers x 3 to 26 and y 1
      // to 7, just inside the 8 rows.
      p.fillRect(0, 0, 8, 8, Qt::black);
      p.fillRect(22, 0, 8, 8, Qt::black);
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(3, 1, 23, 6);
      break;
    // A triangle with its right angle at the bottom left. The far point (15, 9) is the last pixel
    // of a 16 by 10 picture; the next case mirrors it in a picture one pixel narrower.
    case 1:
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 9), QPoint(15, 9)}));
      break;
    case 2:
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawPolygon(QPolygon({QPoint(14, 0), QPoint(14, 9), QPoint(0, 9)}));
      break;
    // Used as a cell background, so the two-pixel piece repeats downward into an unbroken line. It
    // is as wide as the binder picture, which shares its column.
    case 3:
      p.drawLine(15, 0, 15, 1);
      break;
    // The pixel is black like the cells it is put in: it gives the thin rule cells some content
    // without showing up itself.
    default:
      image.setPixel(0, 0, qRgb(0, 0, 0));
      break;
  }
  return image;
}

bool ScheduleList::ExportHTML(const CHTMLParameters& parameters, qint32 textDisplay, CHTMLExport& events) {
  // Refused before any state is touched, so there is nothing to restore on this way out.
  if (!parameters.UseFrames()) {
    mv::PromptService::current().messageBox({QStringLiteral("The 'UseFrames' parameter must be set in this viewmode!"),
                                             QStringLiteral("Error!"), mv::pbOKOnly | mv::piExclamation});
    return false;
  }
  const double first = minDate_;
  // The number of steps between the days, not of pages: a range of 45000 to 45006 gives 6, and the
  // loops from 0 to 6 inclusive make seven pages. Equal dates give 0 and one page.
  const int days = int(maxDate_ - minDate_);
  const double shown = DisplayDate();
  const bool enabled = flag("Enabled");
  // Uses the values read above, before the export changes either. The day goes back first, while
  // Enabled is still off.
  auto restore = [&] {
    setDisplayDate(shown);
    setSetting("Enabled", enabled);
  };
  return mv::reportErrors("CHTMLExportList", "Build", false, [&] {
    // Opened once: the day changes reach host handlers between the pages, and one may swap the
    // folder for a link; the pages go on into the folder opened here.
    const mv::files::Folder folder(parameters.FileName());
    // Nothing is written over without Overwrite, and nothing that is no plain file (a link, a
    // folder) is replaced at all: a refusal says why before anything is written. Each name is
    // checked again right before it is written, since a handler may plant a link under it.
    const bool replace = parameters.Overwrite();
    // These loops must cover the same names as the saves below. No result is looked at here or
    // there, so a refusal can end the export only by an exception.
    for (int v = 0; v <= days; ++v) folder.checkWritable(CHTMLExport::GetFileNameFromDate(first + v), replace);
    for (const char* name : kPictureNames) folder.checkWritable(QString::fromLatin1(name), replace);
    mv::BusyPointer busy;
    setSetting("Enabled", false);
    // Runs on the normal return and when a save throws. It is declared after the busy pointer and
    // so is destroyed before it, which keeps the pointer busy while the old day comes back.
    const auto back = qScopeGuard(restore);
    // Sent only once all names have passed, so a refused export sends neither signal.
    emit events.HTMLStart();
    for (int v = 0; v <= days; ++v) {
      // Has to come before dayPage, which takes no date and reads DisplayDate() and rows_ instead.
      setDisplayDate(first + v);
      // The first day gets an empty previous name and the last an empty next one, which makes
      // dayPage leave out that corner. With a single day both are empty.
      const QString page = dayPage(textDisplay, v > 0 ? CHTMLExport::GetFileNameFromDate(first + v - 1) : QString(),
                                   v < days ? CHTMLExport::GetFileNameFromDate(first + v + 1) : QString());
      // The name comes from the day now displayed, while the links in the neighbouring pages are
      // built from first + v; the two agree as long as DisplayDate() returns the date just set.
      // The UTF-8 bytes match the charset the page declares.
      folder.save(CHTMLExport::GetFileNameFromDate(DisplayDate()), replace,
                  [&](QIODevice& out) { return out.write(page.toUtf8()) >= 0; }, mv::files::Permissions::KeptOrPrivate);
    }
    for (int i = 0; i < 5; ++i) {
      // The format is given to the writer by name, since a bare device has no file suffix to tell
      // it from.
      const QImage image = GetHTMLImage(i);
      folder.save(QString::fromLatin1(kPictureNames[i]), replace,
                  [&](QIODevice& out) { return QImageWriter(&out, "bmp").write(image); },
                  mv::files::Permissions::KeptOrPrivate);
    }
    // Sent before the guard runs: handlers still find the last exported day displayed and Enabled
    // off. An export that throws never gets here.
    emit events.HTMLDone();
    return true;
  });
}

// Builds the page top to bottom as one table row of three cells, the left page, the ring column
// and the right page, followed by the corner links, one hidden span per appointment row and the
// script. Nothing is written from here; the caller saves the string.
QString ScheduleList::dayPage(qint32 textDisplay, const QString& previous, const QString& next) {
  const QDate date = mv::OleDate::toDate(DisplayDate());
  const QLocale locale;
  QString out;
  auto line = [&](const QString& text) { out += text + QStringLiteral("\r\n"); };
  auto blanks = [&](int n) { line(QString(n, QLatin1Char(' '))); };
  const QString pixel = QStringLiteral("<img border=\"0\" src=\"1pixel.bmp\" width=\"1\" height=\"1\">");
  line(QStringLiteral("<html>"));
  line(QStringLiteral("<head><meta charset=\"utf-8\"></head>"));
  line(QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\"> "));
  line(QStringLiteral("  <center>"));
  line(QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
  line(QStringLiteral("  <tr><td bgcolor=\"#000000\">") + pixel + QStringLiteral("</td></tr>"));
  line(QStringLiteral("  </table>"));
  line(QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">"));
  line(QStringLiteral("    <tr>"));
  line(QStringLiteral("      <td width=\"50%\" valign=\"top\">"));
  blanks(8);
  line(QStringLiteral("          <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                      "height=\"60\">"));
  blanks(12);
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td rowspan=\"3\" valign=\"top\" nowrap><font face=\"Arial\" size=\"6\" "
                      "color=\"#800080\">%1</font></td>")
           .arg(date.day()));
  line(QStringLiteral("              <td width=\"90%\" valign=\"top\" nowrap><font face=\"Arial\" "
                      "size=\"5\"><b>%1</b></font></td>")
           .arg(esc(locale.toString(date, QStringLiteral("dddd")))));
  line(QStringLiteral("            </tr>"));
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td width=\"90%\" bgcolor=\"#000000\" height=\"1\" valign=\"top\" "
                      "nowrap>") +
       pixel +
       QStringLiteral("</td>"));
  line(QStringLiteral("            </tr>"));
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td width=\"90%\" valign=\"top\" nowrap><font face=\"Arial\" size=\"2\" "
                      "color=\"#FF0000\">%1</font></td>")
           .arg(esc(values_.value("HeaderSubTitleText").toString())));
  line(QStringLiteral("            </tr>"));
  blanks(12);
  blanks(12);
  line(QStringLiteral("<font face=\"Arial\" size=\"3\">"));
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td colspan=\"2\" height=\"1\" bgcolor=\"#000000\">") + pixel +
       QStringLiteral("</td>"));
  line(QStringLiteral("            </tr>"));
  line(QStringLiteral("          </table>"));
  blanks(8);
  blanks(10);
  line(QStringLiteral("            <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
  // Every row gives a line, so free times show too, with the row's time alone.
  for (const auto& row : rows_) {
    line(QStringLiteral("              <tr>"));
    const auto& item = row->ScheduleItem();
    if (!item) {
      line(QStringLiteral("              <td width=\"100%\" nowrap>%1</td>").arg(FormatTime(row->StartTime(), 0)));
    } else {
      const double start = item->StartTimeValue();
      // The key makes the name of the span written after the body: key 17 gives X17 here and
      // id="X17" there, so both must be built alike. The key is filled in by its own arg call, and
      // the three texts then go in together in one pass, so a "%4" inside a time or subject is not
      // taken for a placeholder.
      line(QStringLiteral("              <td width=\"100%\" nowrap onClick=\"appt_click(X%1.innerText);\">%2 - "
                          "%3&nbsp; %4</td>")
               .arg(item->UniqueKey())
               .arg(FormatTime(row->StartTime(), 0), FormatTime(start, item->Length()),
                    esc(textDisplay == 0 ? item->DisplayText() : item->Subject())));
    }
    line(QStringLiteral("              </tr>"));
  }
  line(QStringLiteral("            </table>"));
  blanks(10);
  line(QStringLiteral("        </font></td>"));
  line(QStringLiteral("      <td width=\"50\">"));
  blanks(8);
  line(QStringLiteral("          <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" height=\"100%\">"));
  // The heights of the line pieces add up to the whole column: 10 + 40 + 40 + 10 percent, with the
  // three rings set between them.
  const QString v10 =
      QStringLiteral("              <td height=\"10%\" align=\"center\" background=\"vline.bmp\">&nbsp;</td>");
  const QString v40 =
      QStringLiteral("              <td height=\"40%\" align=\"center\" background=\"vline.bmp\">&nbsp;</td>");
  const QString b = QStringLiteral(
      "              <td align=\"center\"><img border=\"0\" src=\"binder.bmp\" width=\"30\" height=\"8\"></td>");
  for (const QString& cell : {v10, b, v40, b, v40, b, v10}) {
    line(QStringLiteral("            <tr>"));
    line(cell);
    line(QStringLiteral("            </tr>"));
  }
  line(QStringLiteral("          </table>"));
  blanks(8);
  line(QStringLiteral("        <p>&nbsp;"));
  line(QStringLiteral("      </td>"));
  line(QStringLiteral("      <td width=\"50%\" valign=\"top\">"));
  blanks(8);
  line(QStringLiteral("          <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td width=\"100%\">"));
  blanks(8);
  line(QStringLiteral("          <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                      "height=\"60\">"));
  blanks(12);
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td valign=\"bottom\" nowrap><font face=\"Arial\" size=\"2\" "
                      "color=\"#C0C0C0\">%1</font></td>")
           .arg(esc(values_.value("HeaderTitleRightText").toString())));
  line(QStringLiteral("              <td align=\"right\" valign=\"top\" nowrap><font face=\"Arial\" "
                      "size=\"5\"><b>%1 %2</b></font></td>")
           .arg(esc(locale.toString(date, QStringLiteral("MMMM"))), date.toString(QStringLiteral("yyyy"))));
  line(QStringLiteral("            </tr>"));
  blanks(12);
  line(QStringLiteral("            <tr>"));
  line(QStringLiteral("              <td colspan=\"2\" height=\"1\" bgcolor=\"#000000\">") + pixel +
       QStringLiteral("</td>"));
  line(QStringLiteral("            </tr>"));
  line(QStringLiteral("          </table>"));
  blanks(8);
  line(QStringLiteral("            </td>"));
  line(QStringLiteral("            </tr>"));
  line(QStringLiteral("          </table>"));
  blanks(8);
  // Empty at first; appt_click fills it, finding it by this id.
  line(QStringLiteral("      <p><font face=\"Arial\" size=\"3\"><span id=\"myspan\"></span></font></td>"));
  line(QStringLiteral("    </tr>"));
  line(QStringLiteral("  </table>"));
  line(QStringLiteral("  </center>"));
  line(QStringLiteral("  <center>"));
  line(QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
  line(QStringLiteral("    <tr>"));
  // Without a previous day the cell stays but is empty, so the right corner keeps its place in the
  // second half of the row.
  line(QStringLiteral("      <td width=\"50%\" align=\"left\">") +
       (previous.isEmpty() ? QString()
                           : QStringLiteral("<a href=\"%1\"><img border=\"0\" src=\"lcorner.bmp\" width=\"16\" "
                                            "height=\"10\"></a>")
                                 .arg(previous)) +
       QStringLiteral("</td>"));
  line(QStringLiteral("      <td width=\"50%\" align=\"right\">") +
       (next.isEmpty() ? QString()
                       : QStringLiteral("<a href=\"%1\"><img border=\"0\" src=\"rcorner.bmp\" width=\"15\" "
                                        "height=\"10\"></a>")
                             .arg(next)) +
       QStringLiteral("</td>"));
  line(QStringLiteral("    </tr>"));
  line(QStringLiteral("    <tr>"));
  line(QStringLiteral("      <td width=\"100%\" align=\"left\" colspan=\"2\" bgcolor=\"#000000\">") + pixel +
       QStringLiteral("</td>"));
  line(QStringLiteral("    </tr>"));
  line(QStringLiteral("  </table>"));
  line(QStringLiteral("  </center>"));
  line(QStringLiteral("</body>"));
  // Goes over the same rows as the table above, so each clickable line has its span. The notes are
  // put in last, after the numeric key, so percent signs in them are left alone.
  for (const auto& row : rows_) {
    if (const auto& item = row->ScheduleItem())
      line(QStringLiteral("<span style=\"visibility:hidden\" id=\"X%1\">%2</span>")
               .arg(item->UniqueKey())
               .arg(esc(item->Notes())));
  }
  line(QStringLiteral("<script LANGUAGE=\"JavaScript\">"));
  line(QStringLiteral("function appt_click(sText) {"));
  // Assigning innerText puts the string in as plain text, so markup characters in it are not
  // parsed again.
  line(QStringLiteral("  myspan.innerText = sText;"));
  line(QStringLiteral("}"));
  line(QStringLiteral("</script>"));
  line(QStringLiteral("</html>"));
  return out;
}
