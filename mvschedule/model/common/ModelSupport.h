#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/ErrorBox.h"
#include "platform/MvError.h"

// Value conversions and standard errors shared by the model's collections: how a variant key
// becomes a position, which names count as numeric, the text forms written to files.
namespace mv::model {

// True when the text is a number as names and keys understand it (Globals::ToDouble): the one
// numeric test of names, keys and positions.
bool isNumericText(const QString& text);

// The number a numeric text or numeric variant stands for; nullopt for anything else.
std::optional<double> numericValue(const QVariant& value);

// A key that converts to a 32-bit integer (fractions rounded half to even); nullopt for texts
// that are no number, for empty variants and for values outside the 32-bit range.
std::optional<qint32> toLong(const QVariant& key);

// A text read from a file as a 32-bit integer: decimal (rounded half to even) or "&h" hexadecimal
// whose eight digits give the full bit pattern. Throws error 13 for no number, 6 for overflow.
qint32 readLong(const QString& text);

// The text form of a value: texts as they are, booleans "True"/"False", numbers in shortest form,
// dates in the locale's short form.
QString variantText(const QVariant& value);

// The boolean a value converts to ("True", "False" in any case, or a number); nullopt otherwise.
std::optional<bool> toBoolean(const QVariant& value);

// The day count of a value that is a date (Globals::IsDate): a date/time variant, or a text that
// reads as a date, a time or both. nullopt otherwise; plain numbers are not dates.
std::optional<double> toDateValue(const QVariant& value);
std::optional<double> readDateText(const QString& text);

// A colour as files carry it: "&h" and the hexadecimal digits in capitals without leading zeros.
QString colorText(quint32 color);

// Time of day of a day count as "hh:nn" (24-hour).
QString formatHhNn(double dateValue);
// A day count as a person reads a date without time, in texts and messages: the locale's short
// form with a four-digit year (Globals::ShortDateFormat).
QString formatShortDate(double dateValue, const QLocale& locale = QLocale::system());

// The date part and the time of day of a day count (times before the base day count forward).
double datePart(double dateValue);
double timePart(double dateValue);
// A time value cut to whole minutes.
double wholeMinutes(double dateValue);

// Whole minutes from day 0 to the value, as files store times ("570" for 09:30, "-2880" for -2).
QString xmlMinutes(double dateValue);
// Whole day number of a date, as files store dates.
QString xmlDay(double dateValue);
// A stored time back as a day count: a count of minutes, or an old date/time text.
double readXmlTime(const QString& text);
// A stored date back as a day count: a day number, or an old date text.
double readXmlDate(const QString& text);

// The key text that error boxes show after "Key: " or "Index: ".
QString keyText(const QVariant& key);

// Runs a procedure under the reporting convention, adding a line break, the label ("Key: ",
// "Index: ") and the key to the description in the box.
template <typename R, typename F>
R reportWithKey(const char* module, const char* procedure, const char* label, const QVariant& key, R fallback,
                F&& body) {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    auto [number, description] = describeException(e);
    showErrorBox(number, description + QStringLiteral("\r\n") + QLatin1String(label) + keyText(key),
                 QString::fromLatin1(module), QString::fromLatin1(procedure));
    return fallback;
  }
}

// Standard run-time errors raised to callers.
MvError subscriptOutOfRange();   // 9
MvError invalidPropertyValue();  // 380
MvError duplicateKey();          // 457
MvError typeMismatch();          // 13
// 0x80040000 with the fixed text "Invalid property value!".
MvError invalidPropertyText();

}  // namespace mv::model
