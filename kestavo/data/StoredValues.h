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
inline QTime toTime(const QVariant& v) {
  const QString text = v.toString();
  const QTime t = QTime::fromString(text, QStringLiteral("HH:mm"));
  return t.isValid() ? t : QTime::fromString(text, QStringLiteral("HH:mm:ss"));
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
