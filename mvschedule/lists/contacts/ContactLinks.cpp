/*
 * Turns text typed by a user into a mailto, http or https link, or into an invalid QUrl when the
 * text is refused, so callers need to test isValid() alone.
 */
#include "mvschedule/lists/contacts/ContactLinks.h"

#include <QRegularExpression>

namespace {

bool hasControlCharacters(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Covers C0, DEL and C1 controls, and invisible format characters such as U+202E, which
    // reverses the displayed text.
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || c.category() == QChar::Other_Format) return true;
  }
  return false;
}

}  // namespace

namespace ContactLinks {

QUrl MailUrl(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty() || hasControlCharacters(text)) return QUrl();
  const QUrl url = QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(text, "@"), QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

QUrl WebUrl(const QString& address) {
  QString text = address.trimmed();
  if (text.isEmpty() || hasControlCharacters(text)) return QUrl();
  // A scheme is letters, digits, "+", "-" and "." before a colon that no port number follows.
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(/|$))"));
  const QRegularExpressionMatch m = scheme.match(text);
  if (m.hasMatch()) {
    const QString name = m.captured(1).toLower();
    if (name != u"http" && name != u"https") return QUrl();
  } else {
    text.prepend(QStringLiteral("http://"));
  }
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return QUrl();
  const QString s = url.scheme().toLower();
  return s == u"http" || s == u"https" ? url : QUrl();
}

}  // namespace ContactLinks
