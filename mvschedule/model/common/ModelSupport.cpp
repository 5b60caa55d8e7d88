/*
 * Turns variants and file texts into numbers, positions, booleans and day counts, and writes
 * values back as text. Parsing rests on Globals: numericValue is the shared gate for toLong and
 * toBoolean, toDateValue the one for readDateText and readXmlTime. The optional-returning
 * conversions answer nullopt for input they cannot read, while readLong, readXmlTime and
 * readXmlDate throw and leave reporting to the caller. The error builders at the end return an
 * MvError without throwing it.
 */
#include "mvschedule/model/common/ModelSupport.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "mvschedule/model/common/Globals.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace mv::model {
namespace {

// No number starts with a letter, so names (nearly every key) skip the locale-aware parse.
bool startsWithLetter(const QString& text) {
  for (QChar c : text) {
    if (!c.isSpace()) return c.isLetter();
  }
  return false;
}

}  // namespace

bool isNumericText(const QString& text) { return !startsWithLetter(text) && Globals::ToDouble(text).has_value(); }

std::optional<double> numericValue(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    return startsWithLetter(text) ? std::nullopt : Globals::ToDouble(text);
  }
  // Globals::IsNumeric accepts booleans, so they are refused first; otherwise True could pass as a
  // position.
  if (value.typeId() == QMetaType::Bool || !Globals::IsNumeric(value)) return std::nullopt;
  return value.toDouble();
}

std::optional<qint32> toLong(const QVariant& key) {
  const std::optional<double> v = numericValue(key);
  if (!v) return std::nullopt;
  // Half to even: 2.5 becomes 2 and 3.5 becomes 4. The 64-bit result allows the range test before
  // narrowing.
  const qint64 rounded = roundHalfEven(*v);
  if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) {
    return std::nullopt;
  }
  return static_cast<qint32>(rounded);
}

qint32 readLong(const QString& text) {
  // ToLong gives nullopt both for no number and for one too large, so this test comes first to
  // tell error 13 from error 6.
  if (!Globals::ToDouble(text)) throw typeMismatch();
  const std::optional<qint32> r = Globals::ToLong(text);
  if (!r) throw MvError(6, QStringLiteral("Overflow"));
  return *r;
}

QString variantText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return QString();
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen significant digits drop binary residue: 0.1 + 0.2 reads 0.3.
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
      return Globals::DateText(Globals::ToDate(value).value_or(0));
    default:
      return value.toString();
  }
}

std::optional<bool> toBoolean(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (const std::optional<double> n = numericValue(value)) return *n != 0;
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return Globals::ToBoolean(value.toString());
}

std::optional<double> toDateValue(const QVariant& value) {
  if (!Globals::IsDate(value)) return std::nullopt;
  return Globals::ToDate(value);
}

std::optional<double> readDateText(const QString& text) { return toDateValue(QVariant(text)); }

QString colorText(quint32 color) {
  // "&h" and the upper-case hexadecimal digits without leading zeros, in one text.
  char16_t digits[8];
  // Digits are collected lowest first and copied out in reverse: 0xFF80 gives 0, 8, F, F and then
  // "&hFF80". Eight slots hold any 32-bit value, and the do-while makes 0 come out as "&h0".
  int n = 0;
  do {
    digits[n++] = u"0123456789ABCDEF"[color & 0x0F];
    color >>= 4;
  } while (color != 0);
  QString out(2 + n, Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  *o++ = u'&';
  *o++ = u'h';
  while (n > 0) *o++ = digits[--n];
  return out;
}

QString formatHhNn(double dateValue) { return OleDate::toTime(dateValue).toString(QStringLiteral("hh:mm")); }

QString formatShortDate(double dateValue, const QLocale& locale) {
  return locale.toString(OleDate::toDate(dateValue), Globals::ShortDateFormat(locale));
}

double datePart(double dateValue) { return Globals::GetDate(dateValue); }

double timePart(double dateValue) { return Globals::GetTime(dateValue); }

double wholeMinutes(double dateValue) {
  // Seconds are dropped, not rounded: 09:30:45 gives 09:30.
  const QTime t = OleDate::toTime(Globals::GetTime(dateValue));
  return OleDate::fromTime(QTime(t.hour(), t.minute()));
}

QString xmlMinutes(double dateValue) { return Globals::GetXMLDateFormat(dateValue, false, true); }

// Both flags round to the nearest day, so 45000.75 is written as 45001; pass a value without a
// time of day to keep its date.
QString xmlDay(double dateValue) { return Globals::GetXMLDateFormat(dateValue, true, true); }

double readXmlTime(const QString& text) {
  // A count of minutes becomes a date text first, as older readers did; the bound keeps it
  // inside the calendar, so no box comes from the conversion itself.
  if (const std::optional<double> minutes = Globals::ToDouble(text); minutes && std::fabs(*minutes) < 9e8) {
    // "570" becomes the text of 09:30 and then about 0.3958. Numbers beyond the bound fall to
    // toDateValue, which refuses plain numbers, and so end as error 13.
    if (const std::optional<double> d = Globals::ToDate(Globals::GetXMLDateFormat(*minutes, false, false))) return *d;
    throw typeMismatch();
  }
  if (const std::optional<double> d = toDateValue(text)) return *d;
  throw typeMismatch();
}

double readXmlDate(const QString& text) {
  // ToDate is called directly because toDateValue would refuse a plain day number such as "45000".
  const std::optional<double> d = Globals::ToDate(text);
  if (!d) throw typeMismatch();
  return Globals::GetDate(*d);
}

QString keyText(const QVariant& key) { return variantText(key); }

MvError subscriptOutOfRange() {
  return MvError(MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}
MvError invalidPropertyValue() {
  return MvError(MvError::kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}
MvError duplicateKey() {
  return MvError(457, QStringLiteral("This key is already associated with an element of this collection"));
}
MvError typeMismatch() { return MvError(13, QStringLiteral("Type mismatch")); }
MvError invalidPropertyText() { return MvError::plain(QStringLiteral("Invalid property value!")); }

}  // namespace mv::model
