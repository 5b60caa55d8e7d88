/*
 * Runs an HTML export by handing the work to the grid writer for views 0 to 5, and holds static
 * helpers for text, colours and the footer badge. The writer gets this object by reference, reads
 * the copied state from it and emits the progress signals through it, so it is created and used up
 * within one Build call.
 */
#include "mvschedule/grid/surface/html/CHTMLExport.h"

#include <QPainter>

#include "mvschedule/grid/surface/html/CHTMLExportNormal.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

CHTMLExport::CHTMLExport(HtmlSnapshot snapshot, QObject* parent) : QObject(parent), state_(std::move(snapshot)) {}

bool CHTMLExport::Build(const CHTMLParameters& parameters) {
  return mv::reportErrors("CHTMLExport", "Build", false, [&] {
    switch (state_.viewMode) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        return CHTMLExportNormal(*this).Build(parameters);
      case 8:
        mv::PromptService::current().messageBox(
            {QStringLiteral("Printing for month mode is not currently implemented!"), QStringLiteral("Error!"),
             mv::pbOKOnly | mv::piExclamation});
        return false;
      default:
        return false;
    }
  });
}

QString CHTMLExport::GetFileNameFromDate(double date) {
  return mv::OleDate::toDate(date).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".htm");
}

QString CHTMLExport::ReplaceLineBreaks(const QString& text) {
  QString result = text;
  // The pair goes first; otherwise its CR and LF would each turn into a break of their own.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  result.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  result.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return result;
}

// Works in one pass over the characters, so the "&" of an entity just added is not escaped again:
// a<b&c becomes a&lt;b&amp;c.
QString CHTMLExport::FormatHTML(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '<':
        result += QStringLiteral("&lt;");
        break;
      case '>':
        result += QStringLiteral("&gt;");
        break;
      case '"':
        result += QStringLiteral("&quot;");
        break;
      case '&':
        result += QStringLiteral("&amp;");
        break;
      default:
        result += c;
    }
  }
  return result;
}

QString CHTMLExport::GetHTMLColor(quint32 color) {
  if (color > 0xFFFFFF)
    throw mv::MvError(mv::MvError::kInvalidPropertyValue,
                      QStringLiteral("The colour %1 is a system colour and has no HTML value.")
                          .arg(color, 8, 16, QLatin1Char('0'))
                          .toUpper());
  // Padding to six digits keeps the three cuts aligned: 0x885533 gives "885533" and returns
  // "335588", while 0xFF gives "0000FF" and returns "FF0000".
  const QString bgr = QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')).toUpper();
  return bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

// The size must match the width and height that footerBlock writes into the image tag.
QImage CHTMLExport::FooterPicture() {
  QImage badge(136, 15, QImage::Format_RGB32);
  badge.fill(QColor(0x33, 0x55, 0x88));
  QPainter painter(&badge);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(badge.rect(), Qt::AlignCenter, QStringLiteral("MvSchedule"));
  return badge;
}
