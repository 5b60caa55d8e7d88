#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// How dates and times are kept in the databases: ISO date text and 24-hour time text, which sort
// and compare as text. A NULL or unreadable value reads as the type's default.
namespace kestavo::stored {

inline QVariant date(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
inline QVariant time(const QTime& t) {
  return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm"))) : QVariant();
}
inline QVariant dateTime(const QDateTime& dt) {
  return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm"))) : QVariant();
}

inline QDate toDate(const QVariant& v) { return QDate::fromString(v.toString(), Qt::ISODate); }
// "HH:mm" or "HH:mm:ss", read by hand: a load reads one per appointment.
inline QTime toTime(const QVariant& v) {
  const QString text = v.toString();
  auto two = [&](qsizetype at) {
    return text[at].isDigit() && text[at + 1].isDigit() ? text[at].digitValue() * 10 + text[at + 1].digitValue() : -1;
  };
  if ((text.size() != 5 && text.size() != 8) || text[2] != u':' || (text.size() == 8 && text[5] != u':')) return {};
  const int seconds = text.size() == 8 ? two(6) : 0;
  const QTime t(two(0), two(3), seconds);
  return t.isValid() ? t : QTime();
}
inline QDateTime toDateTime(const QVariant& v) {
  return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-ddTHH:mm"));
}
inline QString toText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
inline qint64 toInteger(const QVariant& v, qint64 fallback = 0) {
  if (v.isNull()) return fallback;
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  return ok ? n : fallback;
}

}  // namespace kestavo::stored
