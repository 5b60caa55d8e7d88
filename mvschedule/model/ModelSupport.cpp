/*
 * Turns loosely typed values and text into numbers, dates and booleans, writes and reads their XML
 * forms, and builds shared errors. Number text goes through textNumber, and toLong and readLong
 * round its result through roundToLong. Date text goes through readDateText, which tries the
 * default locale and then the C locale. Functions returning an optional give nullopt for
 * unreadable input, while readLong, readXmlTime and readXmlDate throw.
 */
#include "mvschedule/model/ModelSupport.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace mv::model {
namespace {

bool isHexForm(const QString& t) {
  // Three to ten characters means "&h" and one to eight digits, which fit in 32 bits.
  if (t.size() < 3 || t.size() > 10 || t[0] != u'&' || (t[1] != u'h' && t[1] != u'H')) return false;
  for (qsizetype i = 2; i < t.size(); ++i) {
    // toLatin1 squeezes a character into one byte, so the second test is needed to turn away
    // anything beyond ASCII.
    if (!std::isxdigit(static_cast<unsigned char>(t[i].toLatin1())) || t[i].unicode() > 0x7f) return false;
  }
  return true;
}

// Decimal text with '.' as separator, or empty when it is no decimal number.
QString normalisedDecimal(const QString& trimmed) {
  const QChar localeSep = QLocale().decimalPoint().isEmpty() ? QChar(u'.') : QLocale().decimalPoint()[0];
  QString t = trimmed;
  // With a decimal comma, "1,5" becomes "1.5". Grouped numbers fail: "1.234,5" turns into
  // "1.234.5", which the pattern refuses.
  if (localeSep != u'.') t.replace(localeSep, u'.');
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
  return re.match(t).hasMatch() ? t : QString();
}

std::optional<double> textNumber(const QString& text) {
  const QString t = text.trimmed();
  if (isHexForm(t)) {
    bool ok = false;
    const quint32 bits = t.mid(2).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Eight digits give the full pattern, so &hFFFFFFFF is -1 as in the files.
    return static_cast<double>(static_cast<qint32>(bits));
  }
  const QString d = normalisedDecimal(t);
  if (d.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(d, &ok);
  // Text such as "1e999" fits the pattern but is too large for a double, so it counts as no
  // number.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<qint32> roundToLong(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // Must come before the cast, since converting an out-of-range double to an integer is undefined.
  if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) return std::nullopt;
  return static_cast<qint32>(r);
}

// Bool is not in the list, so True does not pass as a number or a position.
bool isNumberType(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Date and time patterns tried for a text, locale forms first. Two-digit years are also tried as
// four-digit patterns so "3/1/24" does not land in 1924.
QStringList datePatterns(const QLocale& loc) {
  QStringList dates;
  for (const QString& f : {loc.dateFormat(QLocale::ShortFormat), loc.dateFormat(QLocale::LongFormat)}) {
    QString four = f;
    // A format that already has "yyyy" is left alone; replacing its "yy" pairs would give eight
    // letters.
    if (!four.contains(QStringLiteral("yyyy"))) four.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    dates << four << f;
  }
  dates << QStringLiteral("yyyy-MM-dd") << QStringLiteral("M/d/yyyy") << QStringLiteral("d.M.yyyy");
  // Keeps the first of equal patterns, so the locale's forms stay in front.
  dates.removeDuplicates();
  return dates;
}

QStringList timePatterns(const QLocale& loc) {
  QStringList times{loc.timeFormat(QLocale::ShortFormat), loc.timeFormat(QLocale::LongFormat),
                    QStringLiteral("H:mm"),     QStringLiteral("H:mm:ss"),   QStringLiteral("h:mm AP"),
                    QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mmAP"), QStringLiteral("h AP")};
  times.removeDuplicates();
  return times;
}

// Tries a time, then a date, then both together, and the first match wins. Order decides unclear
// text: "3/4/2024" is 3 April where the locale's form is d/M/yyyy, and 4 March where it is
// M/d/yyyy.
std::optional<double> readWith(const QLocale& loc, const QString& t) {
  const QStringList dates = datePatterns(loc);
  const QStringList times = timePatterns(loc);
  for (const QString& f : times) {
    QTime time = loc.toTime(t, f);
    if (time.isValid()) return OleDate::fromTime(time);
  }
  for (const QString& f : dates) {
    QDate date = loc.toDate(t, f);
    if (date.isValid()) return OleDate::fromDate(date);
  }
  for (const QString& d : dates) {
    for (const QString& tf : times) {
      // Takes both the usual space and the ISO form, as in "2024-03-01T08:30".
      for (const QString& sep : {QStringLiteral(" "), QStringLiteral("T")}) {
        QDateTime dt = loc.toDateTime(t, d + sep + tf);
        if (dt.isValid()) return OleDate::fromDateAndTime(dt.date(), dt.time());
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool isNumericText(const QString& text) { return textNumber(text).has_value(); }

std::optional<double> numericValue(const QVariant& value) {
  if (isNumberType(value)) return value.toDouble();
  if (value.typeId() == QMetaType::QString) return textNumber(value.toString());
  return std::nullopt;
}

// Decides whether a collection key is a position. Both the number 3 and the text " 3 " give 3;
// "abc", an empty key or a number outside 32 bits gives nullopt.
std::optional<qint32> toLong(const QVariant& key) {
  if (!key.isValid() || key.isNull()) return std::nullopt;
  const std::optional<double> v = numericValue(key);
  if (!v) return std::nullopt;
  return roundToLong(*v);
}

// Tells two failures apart: "abc" is a type mismatch, while "3000000000" reads as a number but
// overflows.
qint32 readLong(const QString& text) {
  const std::optional<double> v = textNumber(text);
  if (!v) throw typeMismatch();
  const std::optional<qint32> r = roundToLong(*v);
  if (!r) throw MvError(6, QStringLiteral("Overflow"));
  return *r;
}

QString variantText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return QString();
    case QMetaType::Bool:
      // Written out because QVariant's own text would be "true" or "false" in lower case.
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen digits hide binary rounding noise, so 0.1 + 0.2 gives "0.3".
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
      return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QTime:
      return QLocale().toString(value.toTime(), QLocale::ShortFormat);
    default:
      return value.toString();
  }
}

std::optional<bool> toBoolean(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (isNumberType(value)) return value.toDouble() != 0;
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString t = value.toString().trimmed();
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  // Numeric text counts as well: "0" is false and "-1" is true. Other text, empty included, gives
  // nullopt.
  if (std::optional<double> n = textNumber(t)) return *n != 0;
  return std::nullopt;
}

std::optional<double> readDateText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (std::optional<double> v = readWith(QLocale(), t)) return v;
  // The second pass is skipped when the default locale is C, as it would repeat the first.
  if (QLocale() != QLocale::c()) return readWith(QLocale::c(), t);
  return std::nullopt;
}

// Plain numbers are not taken as dates and give nullopt, as do invalid date and time values.
std::optional<double> toDateValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().isValid() ? std::optional<double>(OleDate::fromDate(value.toDate())) : std::nullopt;
    case QMetaType::QDateTime:
      return value.toDateTime().isValid() ? std::optional<double>(OleDate::fromDateTime(value.toDateTime()))
                                          : std::nullopt;
    case QMetaType::QTime:
      return value.toTime().isValid() ? std::optional<double>(OleDate::fromTime(value.toTime())) : std::nullopt;
    case QMetaType::QString:
      return readDateText(value.toString());
    default:
      return std::nullopt;
  }
}

// Digits are not padded: 255 gives "&hFF". textNumber reads the result back to the same 32 bits,
// though as a signed value.
QString colorText(quint32 color) { return QStringLiteral("&h") + QString::number(color, 16).toUpper(); }

// Without an AM/PM mark in the format the hours run from 00 to 23, so five past one in the
// afternoon is "13:05".
QString formatHhNn(double dateValue) { return OleDate::toTime(dateValue).toString(QStringLiteral("hh:mm")); }

QString formatShortDate(double dateValue) {
  return QLocale().toString(OleDate::toDate(dateValue), QLocale::ShortFormat);
}

double datePart(double dateValue) { return OleDate::fromDate(OleDate::toDate(dateValue)); }

double timePart(double dateValue) {
  const QTime t = OleDate::toTime(dateValue);
  // Rebuilt from whole seconds, which drops the milliseconds.
  return OleDate::fromTime(QTime(t.hour(), t.minute(), t.second()));
}

// Cuts the seconds and does not round, so 08:30:59 becomes 08:30.
double wholeMinutes(double dateValue) {
  const QTime t = OleDate::toTime(dateValue);
  return OleDate::fromTime(QTime(t.hour(), t.minute()));
}

QString xmlMinutes(double dateValue) {
  // Minutes counted from day 0 along the calendar: day part times 1440 plus the time of day.
  const QDate day = OleDate::toDate(dateValue);
  const QTime t = OleDate::toTime(dateValue);
  const qint64 days = OleDate::baseDate().daysTo(day);
  // Day 2 at 01:30 gives 2 * 1440 + 60 + 30 = 2970; seconds are dropped. readXmlTime turns 2970
  // back into the same day and time.
  return QString::number(days * 1440 + t.hour() * 60 + t.minute());
}

// Rounds instead of cutting, so 45000.75 gives 45001. A caller that wants the day itself must
// remove the time first.
QString xmlDay(double dateValue) { return QString::number(roundHalfEven(dateValue)); }

// Reads a number as minutes from the base date and anything else as date or time text.
double readXmlTime(const QString& text) {
  const QString t = text.trimmed();
  if (std::optional<double> n = textNumber(t); n && !t.contains(u':')) {
    const qint64 minutes = roundHalfEven(*n);
    // Rounds down for negatives too, where plain division would go towards zero. For -1 it gives
    // day -1 and rest 1439, which is 23:59 on the day before.
    const qint64 days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const qint64 rest = minutes - days * 1440;
    // The rest lies between 0 and 1439 minutes, so addSecs cannot wrap past midnight.
    return OleDate::fromDateAndTime(OleDate::baseDate().addDays(days), QTime(0, 0).addSecs(rest * 60));
  }
  if (std::optional<double> d = readDateText(t)) return *d;
  throw typeMismatch();
}

double readXmlDate(const QString& text) {
  const QString t = text.trimmed();
  // A number here counts days, not minutes as in readXmlTime; date text below loses its time part.
  if (std::optional<double> n = textNumber(t)) return static_cast<double>(roundHalfEven(*n));
  if (std::optional<double> d = readDateText(t)) return datePart(*d);
  throw typeMismatch();
}

QString keyText(const QVariant& key) { return variantText(key); }

// These functions build and return the error; throwing it is left to the caller.
MvError subscriptOutOfRange() { return MvError(MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range")); }
MvError invalidPropertyValue() { return MvError(MvError::kInvalidPropertyValue, QStringLiteral("Invalid property value")); }
MvError duplicateKey() {
  return MvError(457, QStringLiteral("This key is already associated with an element of this collection"));
}
MvError typeMismatch() { return MvError(13, QStringLiteral("Type mismatch")); }
MvError invalidPropertyText() { return MvError::plain(QStringLiteral("Invalid property value!")); }

}  // namespace mv::model
