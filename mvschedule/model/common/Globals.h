#pragma once

#include <QFont>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>
#include <optional>

// The stateless helpers every control, dialog and collection of the library shares. Dates are OLE
// day counts (platform/OleDate.h), colours 0x00BBGGRR (platform/ColorRef.h). Unless a line says
// otherwise, a failure is shown in the shared error box as module "Globals" with the function's
// name as procedure, and the value named after "error:" is returned.
namespace Globals {

inline constexpr double kTolerance = 1e-11;

// ---- Dates, times and numbers --------------------------------------------------------------

// Midnight of the same day (time rounded to the second first). Error: 0.
double GetDate(double date);
// The time of day alone, to the second, on day 0. Error: 0.
double GetTime(double date);
// True on Saturday and Sunday. Error: false.
bool IsWeekend(double date);
// start <= date <= end, or date equal to start or end within the tolerance. Error: false.
bool InDateRange(double date, double start, double end);
// Mode 0: a equals b within the tolerance. Mode 1: b lies before a (not equal). Mode 2: b lies
// before a or equals it. Other modes: false.
bool DateMatch(double a, double b, qint32 mode);
bool NumberMatch(double a, double b, qint32 mode);
// 24 for time format 2 (Hour24), otherwise 12.
qint32 GetMaxHour(qint32 timeFormat);
// value when it is 1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30 or 60 minutes, otherwise defaultValue.
qint32 GetScheduleIncrement(qint32 value, qint32 defaultValue);
// 0 when b <= 0 or a < 0; a when b divides a > 0; otherwise the smallest multiple of b above a
// (so 0 gives b). Error (overflow): the largest multiple of b that fits in 32 bits.
qint32 GetNextMultiple(qint32 a, qint32 b);
// a when a == b; 0 when either is 0; otherwise the first multiple of the larger that the smaller
// divides. Error (overflow): the largest multiple of the larger that fits in 32 bits.
qint32 GetLCM(qint32 a, qint32 b);
// Week of the year: week 1 holds 4 January, weeks start on firstDayOfWeek (0 or 1 Sunday .. 7
// Saturday). Late December inside next year's week 1 gives 1; early January before this year's
// week 1 gives the last week of the year before. Error (first day outside 0..7): 0.
qint32 GetWeekNumber(double date, qint32 firstDayOfWeek);
// A first day of the week as the views store it (0 the system's, 1 Sunday .. 7 Saturday) as the
// day it stands for, 1 Sunday .. 7 Saturday; a value outside 0..7 gives the system's as well.
qint32 ResolveFirstDayOfWeek(qint32 stored);
// Local time to universal time with the offset in force at that local date and time (to the
// minute). Pass -1 for the values not given; the first given of date, time, dateTime decides: a
// date comes back as GetDate of the shift, a time as GetTime of it (offset of today's date), a
// date-time whole. All three -1: throws mv::MvError 0x80040000 "One parameter must be specified!"
// to the caller. The three-argument form uses QTimeZone::systemTimeZone(). Error: 0.
double ConvertToGMT(double date, double time, double dateTime);
double ConvertToGMT(double date, double time, double dateTime, const QTimeZone& zone);
// Universal time to local time with the offset in force at that instant; otherwise as ConvertToGMT.
double ConvertFromGMT(double date, double time, double dateTime);
double ConvertFromGMT(double date, double time, double dateTime, const QTimeZone& zone);
// The text the XML writers store and the readers convert back. Both flags: the whole day number
// (rounded half to even). Date flag: DateText of the value. Time flag: whole minutes from day 0.
// Neither: DateText of a date value (IsDate), else the value as minutes from day 0 as DateText.
// A value is a number, a date (QDate, QTime, QDateTime) or a text. Error: the empty text.
QString GetXMLDateFormat(const QVariant& value, bool dateFlag, bool timeFlag);
// A date (kind 0) or time (kind 1) format of the library as a date-picker display format.
// Other kinds: the format unchanged.
QString ConvertToDatePickerFormat(const QString& format, qint32 kind, bool fourDigitYear);

// ---- Colours -------------------------------------------------------------------------------

// 0x80000000 + n (n = 0 to 24) gives the current value of system colour n; other values unchanged.
quint32 GetMappedColor(quint32 color);
// The colour as the system draws it: 0x00BBGGRR as it is, 0x02BBGGRR as 0x00BBGGRR, system
// colours resolved; anything else (palette indexes included, there are no palettes here)
// cannot be translated and gives kNoColor.
inline constexpr quint32 kNoColor = 0xFFFFFFFFu;
quint32 TranslateColor(quint32 color);

// ---- Texts and identifiers -----------------------------------------------------------------

// Trimmed of leading and trailing blanks; from the first CR LF on replaced by "...".
QString FormatMultilineText(const QString& text);
// Cut before the first CR or LF, with "..." appended when anything was cut.
QString FormatToOneLine(const QString& text);
// FormatMultilineText of the text, shortened until it fits 80 per cent of the primary screen's
// width in the given font, its last three characters then being "...". Error (no screen): empty.
QString FormatToolTip(const QString& text, const QFont& font);
// The digits of the text formatted with a numeric mask ("0" digit or zero, "#" digit or nothing,
// "\x" and "..." literal, anything else literal); beyond ten digits " x" and the rest follow.
// No digits: the empty text.
QString FormatPhoneText(const QString& text, const QString& mask);
// count capital letters (20 when count <= 0).
QString RandomString(qint32 count);
// 2^30 x r rounded, r uniform in [0, 1); never reports. The generator starts from a seed of its
// own in each process, so two programs draw different numbers.
qint32 GetRandomNumber();
// Seeds the generator of RandomString and GetRandomNumber from the clock (mv::Clock)...
void Randomize();
// ...or from a given seed, for repeatable runs.
void Randomize(quint64 seed);
// A new GUID as upper-case 8-4-4-4-12 hexadecimal groups without braces.
QString GetGUID();
// "7.5.101": written as the version of saved files.
QString GetVersionNumber();
// True when the text converts to a 32-bit integer (ToLong); never reports.
bool IsLong(const QString& text);
bool IsLongText(const QString& text);
// True when the text converts to a boolean ("True", "False" in any case, or a number).
bool IsBoolean(const QString& text);
// The text as a boolean; false when it does not convert.
bool GetBoolean(const QString& text);

// ---- Sets ----------------------------------------------------------------------------------

// True when an element equals value: numbers (and numeric texts) by value, dates within the
// tolerance, anything else as texts without regard to case. Error: false.
bool InSet(const QVariant& value, const QVariantList& set);

// ---- Environment ---------------------------------------------------------------------------

// Sets the module flags. Text is drawn as Unicode everywhere here, so UnicodeAvailable becomes
// true and IsWin9x stays false. Both are false until the first call.
void CheckUnicode();
bool UnicodeAvailable();
bool IsWin9x();
// Always true.
bool IsCompiled();

// ---- Conversions the readers share ---------------------------------------------------------
// None of these reports; a failed conversion is nullopt or false.

// A number text: optional sign, decimal digits in the C or system locale, or "&h" hexadecimal /
// "&o" octal (read as a 32-bit pattern). Infinities and NaN are refused.
std::optional<double> ToDouble(const QString& text);
// ToDouble rounded half to even, when it fits in 32 bits.
std::optional<qint32> ToLong(const QString& text);
// A boolean text: "True"/"False" in any case, or a number (non-zero is true).
std::optional<bool> ToBoolean(const QString& text);
// A date value as a day count: numbers and numeric texts as day counts, QDate/QTime/QDateTime,
// and date or time texts in the system or C locale, ISO 8601 and the common clock forms.
std::optional<double> ToDate(const QVariant& value);
// True for numbers, booleans and numeric texts.
bool IsNumeric(const QVariant& value);
// True for QDate, QTime, QDateTime and texts that read as a date or time (not plain numbers).
bool IsDate(const QVariant& value);
// The system locale's text of a date: the time alone on day 0, the date alone at midnight,
// otherwise both. Years always have four digits, times their seconds, so ToDate reads it back.
QString DateText(double date);
// The locale's short date format with a four-digit year: a date a person reads names its century
// (1/1/2400, not 1/1/00) and reads back to the same day.
QString ShortDateFormat(const QLocale& locale);

}  // namespace Globals
