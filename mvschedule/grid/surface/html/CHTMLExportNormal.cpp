// The file set and the page frame of the grid export, and its details page.
#include "mvschedule/grid/surface/html/CHTMLExportNormal.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <map>
#include <optional>

#include "mvschedule/grid/surface/html/CHTMLExport.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "mvschedule/grid/surface/html/HtmlGridTable.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/ReplaceFile.h"

namespace {

using mv::files::accessError;
using mv::files::Folder;
using mv::files::Target;

constexpr char kModule[] = "CHTMLExportNormal";
const QString kCrLf = QStringLiteral("\r\n");
const QString kSite = QStringLiteral("https://www.morvellan.example/");

// The pieces: each is written followed by CR LF.
QString lines(std::initializer_list<QString> texts) {
  // An empty string in the list still gets its CR LF, which is how the pages below ask for a blank
  // line.
  QString result;
  for (const QString& text : texts) result += text + kCrLf;
  return result;
}

// Replaces the file only once the whole text is written.
void saveText(const Folder& folder, const QString& name, const QString& text) {
  // Converted before the save so that the count compared is bytes, not characters: "é" is one
  // character but two bytes. UTF-8 also has to agree with the charset that the page heads declare.
  const QByteArray bytes = text.toUtf8();
  folder.save(name, true, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

// The format is named because a bare device has no file extension from which the writer could
// choose one.
void saveImage(const Folder& folder, const QString& name, const QImage& image) {
  folder.save(name, true, [&](QIODevice& out) { return QImageWriter(&out, "bmp").write(image); });
}

// With and without a trailing separator the folder is the same one.
QString folderOf(QString name) {
  while (name.size() > 1 && (name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char('/')))) name.chop(1);
  // A name of one character is left alone, so "/" stays the root folder, while "out//" has become
  // "out" by now.
  return name;
}

// Wraps minutes past midnight, or below zero, into one day: 1380 + 120 = 1500 becomes 60, shown as
// "01:00 AM" in format 1 and "01:00" otherwise. The second modulo is needed because C++ keeps the
// sign of a negative remainder. The C locale keeps AM and PM the same on every system.
QString timeText(qint64 minutes, qint32 timeFormat) {
  const qint64 ofDay = ((minutes % 1440) + 1440) % 1440;
  const QTime time(int(ofDay / 60), int(ofDay % 60));
  return QLocale::c().toString(time, timeFormat == 1 ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm"));
}

// A colour that GetHTMLColor refuses is reported here and becomes an empty string, so the rest of
// the details page is still built.
QString colorText(quint32 value) {
  return mv::reportErrors(kModule, "GetHTMLColor", QString(), [&] { return CHTMLExport::GetHTMLColor(value); });
}

}  // namespace

// Keeps a reference only, so the owner must outlive the writer.
CHTMLExportNormal::CHTMLExportNormal(CHTMLExport& owner) : owner_(owner) {}

// Settles the target first, then writes the side pages of a frame set, and the main page last. A
// single page that exists and may not be replaced returns before the save, so its host sees
// neither HTMLStart nor HTMLDone. An error that leaves the lambda ends the export with False and
// also skips HTMLDone.
bool CHTMLExportNormal::Build(const CHTMLParameters& parameters) {
  return mv::reportErrors(kModule, "Build", false, [&]() -> bool {
    const HtmlSnapshot& s = owner_.state();
    // Taken once, so that the bottom frame and the main page of one export cannot show different
    // dates around midnight.
    const QString savedOn =
        QStringLiteral("Saved on ") + QLocale::system().toString(mv::Clock::current().now().date(), QLocale::ShortFormat);
    const bool frames = parameters.UseFrames();
    if (parameters.FileName().isEmpty()) throw accessError(QString(), QStringLiteral("no file name"));

    // Empty at first because the two modes build the folder in different ways; both branches fill
    // it before the save below.
    std::optional<Folder> folder;
    QString mainName;
    if (frames) {
      const QString path = folderOf(parameters.FileName());
      // Creates missing parent folders as well and accepts a folder that already exists.
      QDir().mkpath(path);
      folder.emplace(path);
      mainName = QStringLiteral("main.htm");
      // main.htm is the export's own page and always replaced; the others only with Overwrite.
      const QStringList names = parameters.Overwrite()
                                    ? QStringList{"top.htm", "main.htm", "bottom.htm", "index.htm", "madewith.bmp",
                                                  "details.htm"}
                                    : QStringList{"main.htm"};
      // Every file is replaced atomically; something that is no plain file (a pipe, a folder) is
      // refused, named with the reason, before anything is written.
      for (const QString& name : names) folder->checkWritable(name, true);
      if (parameters.Overwrite()) {
        // Each generated side page has its own error report, so a failure in one does not keep the
        // others or main.htm from being written.
        mv::reportErrors(kModule, "GenerateFramePage",
                         [&] { saveText(*folder, QStringLiteral("index.htm"), GenerateFramePage()); });
        mv::reportErrors(kModule, "GenerateTopFrame", [&] {
          saveText(*folder, QStringLiteral("top.htm"), GenerateTopFrame(parameters.PageTitle()));
        });
        mv::reportErrors(kModule, "GenerateBottomFrame",
                         [&] { saveText(*folder, QStringLiteral("bottom.htm"), GenerateBottomFrame(savedOn)); });
        mv::reportErrors(kModule, "GenerateDetailPage", [&] {
          saveText(*folder, QStringLiteral("details.htm"), GenerateDetailPage(parameters));
        });
        // Has no report of its own: an error raised here reaches the outer one and ends the export
        // before main.htm is written.
        saveImage(*folder, QStringLiteral("madewith.bmp"), CHTMLExport::FooterPicture());
      }
    } else {
      folder.emplace(Folder::holding(parameters.FileName()));
      mainName = Folder::nameOf(parameters.FileName());
      // A file without Overwrite is kept without a word, as the saved schedule keeps it.
      if (folder->state(mainName) == Target::File && !parameters.Overwrite()) return false;
      // Reached when the name is free, when the file may be replaced, or when something other than
      // a plain file holds the name.
      folder->checkWritable(mainName, true);
    }

    mv::BusyPointer busy;
    // The page of a frame set may be replaced in any case, a single page only with Overwrite.
    // HTMLStart is emitted from inside the callback, so a save that fails before calling it starts
    // no progress for the host.
    folder->save(mainName, frames || parameters.Overwrite(), [&](QIODevice& file) {
      const auto put = [&](const QString& text) { file.write(text.toUtf8()); };
      emit owner_.HTMLStart();

      // Built ahead of the header and kept until after the footer, which takes its width from this
      // table.
      HtmlGridTable table(s, frames);
      if (!parameters.TableOnly()) {
        // In a frame set the title is already shown by top.htm, so the main page gets an empty
        // one.
        put(pageHeader(frames ? QString() : parameters.PageTitle()) + kCrLf);
        put(parameters.HTMLHeader() + kCrLf);
      }
      table.write(put, [&](qint32 percent) { emit owner_.HTMLPercentDone(percent); });
      if (!parameters.TableOnly()) {
        put(parameters.HTMLFooter() + kCrLf);
        put(pageFooter(savedOn, frames, table.width()) + kCrLf);
      }
      return true;
    });
    // The pointer is restored before the signal, so a handler that shows a message does not run
    // under the busy pointer.
    busy.restore();
    emit owner_.HTMLDone();
    return true;
  });
}

// The three src names must stay equal to the file names that Build saves, or the frames load
// nothing. The outer rows are 32 pixels high and the middle one takes what is left.
QString CHTMLExportNormal::GenerateFramePage() const {
  return lines({
      QStringLiteral("<html>"),
      QStringLiteral("<head>"),
      QStringLiteral("<meta charset=\"utf-8\">"),
      QStringLiteral("</head>"),
      QStringLiteral("<frameset framespacing=\"0\" border=\"0\" rows=\"32,*,32\" frameborder=\"0\">"),
      QStringLiteral("  <frame name=\"top\" scrolling=\"no\" noresize target=\"middle\" marginwidth=\"0\" "
                     "marginheight=\"0\" src=\"top.htm\">"),
      QStringLiteral("  <frame name=\"middle\" target=\"bottom\" scrolling=\"auto\" noresize src=\"main.htm\">"),
      QStringLiteral("  <frame name=\"bottom\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\" noresize "
                     "src=\"bottom.htm\">"),
      QStringLiteral("  <noframes>"),
      QStringLiteral("  <body>"),
      QStringLiteral("  <p>This page uses frames, but your browser doesn't support them.</p>"),
      QStringLiteral("  </body>"),
      QStringLiteral("  </noframes>"),
      QStringLiteral("</frameset>"),
      QStringLiteral("</html>"),
  });
}

// The title is host text and is escaped before it goes into the markup; an empty title leaves an
// empty bar.
QString CHTMLExportNormal::GenerateTopFrame(const QString& title) const {
  return lines({
      QStringLiteral("<html>"),
      QStringLiteral("<head>"),
      QStringLiteral("<meta charset=\"utf-8\">"),
      QStringLiteral("</head>"),
      QStringLiteral("<body bgcolor=\"#FFFFFF\" topmargin=\"0\" leftmargin=\"0\">"),
      QStringLiteral("  <table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\" "
                     "bordercolorlight=\"#000000\">"),
      QStringLiteral("    <tr>"),
      QStringLiteral("      <td width=\"100%\"><p align=\"center\"><b><font face=\"Arial\" size=\"5\">") +
          CHTMLExport::FormatHTML(title) + QStringLiteral("</font></b></p></td>"),
      QStringLiteral("    </tr>"),
      QStringLiteral("  </table>"),
      QString(),
      QStringLiteral("</body>"),
      QStringLiteral("</html>"),
      QString(),
  });
}

// Passes 0 as the table width because footerBlock ignores it for frames and uses 100% instead.
QString CHTMLExportNormal::GenerateBottomFrame(const QString& savedOn) const {
  return lines({
             QStringLiteral("<html>"),
             QStringLiteral("<head>"),
             QStringLiteral("<meta charset=\"utf-8\">"),
             QStringLiteral("</head>"),
             QStringLiteral("<body bgcolor=\"#FFFFFF\" topmargin=\"0\" leftmargin=\"0\">"),
             QStringLiteral("<div align=\"right\">"),
         }) +
         footerBlock(savedOn, true, 0) + kCrLf +
         lines({QStringLiteral("</div>"), QStringLiteral("</body>"), QStringLiteral("</html>"), QString()});
}

QString CHTMLExportNormal::pageHeader(const QString& title) const {
  QString text = lines({
      QStringLiteral("<html>"),
      QStringLiteral("<head>"),
      QStringLiteral("<meta charset=\"utf-8\">"),
      QStringLiteral("<title>") + CHTMLExport::FormatHTML(title) + QStringLiteral("</title>"),
      QStringLiteral("</head>"),
      QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\" topmargin=\"0\" leftmargin=\"0\">"),
  });
  // An empty title leaves out the visible heading, but the title element above is still written,
  // without text. This piece has no CR LF of its own; Build adds it.
  if (!title.isEmpty())
    text += QStringLiteral("<dd align=\"left\"><p align=\"center\"><strong><big><big>") + CHTMLExport::FormatHTML(title) +
            QStringLiteral("</big></big></strong><br></p>");
  return text;
}

// The window name in the script is the same one the details page uses, so a further call loads
// into the window already open instead of adding another.
QString CHTMLExportNormal::pageFooter(const QString& savedOn, bool frames, qint32 tableWidth) const {
  QString text = lines({
      QStringLiteral("</div>"),
      QStringLiteral("<script LANGUAGE=\"JavaScript\">"),
      QStringLiteral("function detail_click() {"),
      QStringLiteral("  window.open(\"details.htm\", \"ScheduleDetails\", "
                     "\"height=200,width=250,dependent=1,alwaysRaised=1,titlebar=0,menubar=0,status=0,toolbar=0,"
                     "resizable=1,scrollbars=1\");"),
      QStringLiteral("}"),
      QStringLiteral("</script>"),
      QString(),
  });
  // With frames this block is left out here, since bottom.htm carries it.
  if (!frames) text += footerBlock(savedOn, false, tableWidth);
  return text + lines({QStringLiteral("</body>"), QStringLiteral("</html>")});
}

QString CHTMLExportNormal::footerBlock(const QString& savedOn, bool frames, qint32 tableWidth) const {
  // The quotes are part of the value, so both cases fit the same place marker: a table width of
  // 640 gives width="640", and the footer lines up with the table above it.
  const QString width = frames ? QStringLiteral("\"100%\"") : QStringLiteral("\"%1\"").arg(tableWidth);
  QString text;
  if (frames)
    text += lines({
        QStringLiteral("<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=%1 bordercolor=\"#FFFFFF\" "
                       "height=\"100%\" bordercolordark=\"#FFFFFF\" bordercolorlight=\"#000000\">")
            .arg(width),
        QStringLiteral("    <tr>"),
        QStringLiteral("      <td width=\"100%\" valign=\"bottom\">"),
        QStringLiteral("<div align=\"right\">"),
    });
  // Only the first line goes through arg. A percent sign followed by a quote, as in 100%, is no
  // place marker and stays as it is.
  text += lines({
      QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=%1>").arg(width),
      QStringLiteral("    <tr>"),
      QStringLiteral("      <td width=\"50%\" valign=\"bottom\"><font size=\"2\" style=\"FONT-STYLE: italic\">") +
          CHTMLExport::FormatHTML(savedOn) + QStringLiteral("</font></td>"),
      QStringLiteral("      <td width=\"50%\" valign=\"bottom\">"),
      QStringLiteral("        <p align=\"right\"><font size=\"2\" face=\"Arial\">Created by <a href=\"") + kSite +
          QStringLiteral("\" target=\"_blank\"><img border=\"0\" src=\"madewith.bmp\" alt=\"Generated with Morvellan "
                         "Schedule\" width=\"136\" height=\"15\"></a></font></td>"),
      QStringLiteral("    </tr>"),
      QStringLiteral("  </table>"),
  });
  if (frames) text += lines({QStringLiteral("</table>"), QString(), QString()});
  return text;
}

// Builds the whole page in memory: head, then a heading for each group with its entries below,
// then the script. The groups hold pointers into the owner's snapshot, which nothing here changes,
// so they stay valid until the page is done.
QString CHTMLExportNormal::GenerateDetailPage(const CHTMLParameters& parameters) const {
  const HtmlSnapshot& s = owner_.state();
  QString text = lines({
      QStringLiteral("<html>"),
      QStringLiteral("<head>"),
      QStringLiteral("<meta charset=\"utf-8\">"),
      QStringLiteral("<title>Schedule Details</title>"),
      QStringLiteral("</head>"),
      QStringLiteral("<body topmargin=\"0\" leftmargin=\"0\" bgcolor=\"#%1\" fgcolor=\"#%2\" > ")
          .arg(colorText(parameters.DetailWindowBackColor()), colorText(parameters.DetailWindowForeColor())),
  });
  const auto heading = [&](const QString& title) {
    text += QStringLiteral("<p><b><font face=\"Arial\" size=\"2\">----- ") + CHTMLExport::FormatHTML(title) +
            QStringLiteral(" -----</font></b></p>") + kCrLf;
  };
  // Picks the text that the grid is set to show and falls back to the noun in angle brackets, so
  // an appointment without text still gets a visible entry. Escaping has to come before the line
  // breaks are replaced, or the added <br> tags would be escaped too.
  const auto entry = [&](const HtmlItem& item, const QString& noun, bool withRoom) {
    QString label;
    if (s.textDisplay == 0 && !item.displayText.isEmpty())
      label = CHTMLExport::ReplaceLineBreaks(CHTMLExport::FormatHTML(item.displayText));
    else if (s.textDisplay == 1 && !item.subject.isEmpty())
      label = CHTMLExport::ReplaceLineBreaks(CHTMLExport::FormatHTML(item.subject));
    else
      label = QStringLiteral("&lt;") + CHTMLExport::FormatHTML(noun) + QStringLiteral("&gt;");
    // The sum is made in 64 bits, so a large length cannot overflow before timeText wraps it. A
    // start of 600 with length 90 gives "10:00 AM - 11:30 AM" in format 1.
    QString times = timeText(item.startMinutes, s.timeFormat) + QStringLiteral(" - ") +
                    timeText(qint64(item.startMinutes) + item.length, s.timeFormat);
    // Room positions count from 1 and 0 means none, hence the test and the minus 1. An index past
    // the list yields an empty name rather than a failure.
    if (withRoom && item.roomIndex > 0)
      times += QStringLiteral("&nbsp;(") + CHTMLExport::FormatHTML(s.rooms.value(item.roomIndex - 1)) + QLatin1Char(')');
    // Key and label go in through one arg call, so a label that itself contains "%1" or "%2" is
    // not filled in again. The key is the anchor name, by which a link can jump to this entry.
    text += lines({
        QStringLiteral("<a name='%1'><font face=\"Arial\" size=\"2\"><strong>%2</strong></font><br></a>")
            .arg(QString::number(item.key), label),
        QStringLiteral("<font face=\"Arial\" size=\"2\">&nbsp;%1</font><br><br>").arg(times),
    });
  };

  if (s.viewMode == 1 || s.viewMode == 4) {
    // One list for each room, in room order. Appointments without a listed room are left out, the
    // others keep their collection order. The index is used unchecked, so a roomIndex must not
    // exceed the number of rooms.
    std::vector<std::vector<const HtmlItem*>> byRoom(std::size_t(s.rooms.size()));
    for (const HtmlItem& item : s.items)
      if (item.roomIndex > 0) byRoom[std::size_t(item.roomIndex - 1)].push_back(&item);
    const QString noun = LoadResString(369);
    for (qsizetype r = 0; r < s.rooms.size(); ++r) {
      // Written even when the room has no appointments, whereas the date groups below exist only
      // for days that have some.
      heading(s.rooms[r]);
      for (const HtmlItem* item : byRoom[std::size_t(r)]) entry(*item, noun, false);
    }
  } else {
    // The map sorts the days in ascending order whatever the order of the items. Floor drops a
    // time part, so 38416.25 and 38416.75 fall under the same day, and whole numbers compare
    // exactly as keys.
    std::map<double, std::vector<const HtmlItem*>> byDate;
    for (const HtmlItem& item : s.items) byDate[std::floor(item.startDate)].push_back(&item);
    // These two views add the room name to each entry, because the heading gives only the date.
    const bool withRoom = s.viewMode == 2 || s.viewMode == 5;
    for (const auto& [date, items] : byDate) {
      // The date follows the system's language and long format, unlike the times, which use the C
      // locale.
      heading(QLocale::system().toString(mv::OleDate::toDate(date), QLocale::LongFormat));
      for (const HtmlItem* item : items) entry(*item, s.appointmentsSingular, withRoom);
    }
  }
  return text + lines({
                    QStringLiteral("<script LANGUAGE=\"JavaScript\">"),
                    QStringLiteral("function detail_click() {"),
                    QStringLiteral("  window.open(\"details.htm\", \"ScheduleDetails\", "
                                   "\"height=200,width=250,dependent=1,menubar=0,status=0,toolbar=0,resizable=1,"
                                   "scrollbars=1\");"),
                    QStringLiteral("}"),
                    QStringLiteral("</script>"),
                    QString(),
                    QStringLiteral("</body>"),
                    QStringLiteral("</html>"),
                    QString(),
                });
}
