/*
 * Turns typed text into a date, or a date and time, and back into one fixed form. The parser tries
 * its date forms in the system locale and then the C locale, with ISO text as the last resort.
 * When editing ends the text is parsed and, if it holds a value, written again in the fixed form.
 * The value is not kept beside the text, so a read parses the box afresh.
 */
#include "kestavo/windows/DateField.h"

#include <QLocale>
#include <QRegularExpression>

namespace kestavo {
namespace {

// "hh:mm AM/PM", as the schedule writes an item's start time.
const QString kTimeFormat = QStringLiteral("hh:mm AP");

QStringList dateFormats() {
  return {DateField::dateFormat(), QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("M/d/yyyy"),
          QStringLiteral("yyyy-MM-dd")};
}

QStringList timeFormats() {
  return {kTimeFormat, QStringLiteral("h:mm AP"), QStringLiteral("h:mm:ss AP"), QStringLiteral("H:mm"),
          QStringLiteral("H:mm:ss")};
}

}  // namespace

DateField::DateField(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind) {
  setPlaceholderText(kind == Kind::Date ? dateFormat() : dateTimeFormat());
  connect(this, &QLineEdit::editingFinished, this, &DateField::normalise);
}

QString DateField::dateFormat() {
  // "M/d/yy" becomes "M/d/yyyy", while a form that has four already stays as it is.
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  // Two-digit years read back in the wrong century.
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
  return format;
}

QString DateField::dateTimeFormat() { return dateFormat() + u' ' + kTimeFormat; }

std::optional<QDateTime> DateField::parse(const QString& text, Kind kind) {
  const QString t = text.simplified();
  if (t.isEmpty()) return std::nullopt;
  const QLocale locales[] = {QLocale::system(), QLocale::c()};
  // The first form that fits wins: 03/04/2024 is 3 April where the system writes the day first,
  // though M/d/yyyy further down would make it 4 March.
  for (const QString& dateFormat : dateFormats()) {
    for (const QLocale& locale : locales) {
      if (kind == Kind::Date) {
        const QDate d = locale.toDate(t, dateFormat);
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
        continue;
      }
      for (const QString& timeFormat : timeFormats()) {
        const QDateTime dt = locale.toDateTime(t, dateFormat + u' ' + timeFormat);
        if (dt.isValid()) return dt;
      }
      // A date alone is that day at midnight.
      const QDate d = locale.toDate(t, dateFormat);
      if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
  }
  const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
  if (iso.isValid()) return kind == Kind::Date ? QDateTime(iso.date(), QTime(0, 0)) : iso;
  return std::nullopt;
}

std::optional<QDateTime> DateField::value() const { return parse(text(), kind_); }

QDate DateField::date() const {
  const auto v = value();
  return v ? v->date() : QDate();
}

void DateField::setValue(const QDateTime& value) {
  if (!value.isValid()) {
    clear();
    return;
  }
  const QString day = QLocale::system().toString(value.date(), dateFormat());
  // The C locale keeps AM and PM in English on any system; the parser tries that locale too.
  setText(kind_ == Kind::Date ? day : day + u' ' + QLocale::c().toString(value.time(), kTimeFormat));
}

void DateField::setDate(const QDate& date) { setValue(date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime()); }

void DateField::normalise() {
  // setText() does not raise editingFinished, so this rewrite cannot call itself again.
  if (const auto v = value()) setValue(*v);
}

}  // namespace kestavo
