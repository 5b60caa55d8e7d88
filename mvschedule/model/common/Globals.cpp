#include "mvschedule/model/common/Globals.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QScreen>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "platform/Clock.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace Globals {
namespace {

constexpr const char* kModule = "Globals";
// Held in 64 bits so that the range tests and products below are worked out without 32-bit
// overflow.
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();
constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();

// These build an error and do not throw it; the caller throws, inside a mv::reportErrors body that
// names the procedure and the fallback value.
mv::MvError invalidCall() { return mv::MvError(5, QStringLiteral("Invalid procedure call or argument")); }
mv::MvError overflow() { return mv::MvError(6, QStringLiteral("Overflow")); }
mv::MvError typeMismatch() { return mv::MvError(13, QStringLiteral("Type mismatch")); }

// Day counts outside 1 January 100 .. 31 December 9999 are not dates.
bool inDateRange(double d) { return std::isfinite(d) && d > -657435.0 && d < 2958466.0; }

// NaN and infinities fail here too. Call it before a day count reaches the calendar conversions,
// and inside a reportErrors body, since it throws.
void checkDate(double d) {
  if (!inDateRange(d)) throw overflow();
}

// A day count as a wall-clock date and time. UTC is only a container here: no zone rules apply.
QDateTime wallClock(double d) { return QDateTime(mv::OleDate::toDate(d), mv::OleDate::toTime(d), Qt::UTC); }

// Takes only the date and time fields and ignores the zone, so the argument must carry the wall
// clock in its fields, as the results of wallClock do.
double fromWallClock(const QDateTime& dt) { return mv::OleDate::fromDateAndTime(dt.date(), dt.time()); }

// Date and time parts are read to the whole second, as the calendar functions of hosts do.
QDateTime toSecond(double d) {
  const QDateTime dt = wallClock(d);
  const int ms = dt.time().msec();
  // Half a second or more moves up, and the addition carries: 23:59:59.600 gains 400 ms and
  // becomes midnight of the next day. GetDate, GetTime and DateText all round here, so they agree
  // on which day such a value belongs to.
  return ms >= 500 ? dt.addMSecs(1000 - ms) : dt.addMSecs(-ms);
}

// ---- date texts ----

// The locale's long time without its time-zone name.
QString timeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  for (QChar c : format) {
    // Text between quotes is literal in a Qt format, so a "t" there is kept. The quotes themselves
    // stay in the output because the result is used as a format again.
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out += c;
  }
  // Dropping the zone leaves a blank behind: "H:mm:ss t" has become "H:mm:ss " and is trimmed to
  // "H:mm:ss".
  return out.simplified();
}

// The order is the priority. A text that both locales could read, such as 03/04/2024, gets the day
// and month order of the system locale; the C locale only catches what that one refuses.
QList<QLocale> parseLocales() {
  QList<QLocale> locales{QLocale::system()};
  if (QLocale::system() != QLocale::c()) locales.append(QLocale::c());
  return locales;
}

// Two-digit years follow the usual window: 00 to 29 are 2000 to 2029.
QDate fixTwoDigitYear(QDate date, const QString& format) {
  // Qt places a two-digit year in the 1900s, so 25 arrives as 1925 and leaves as 2025, while 30
  // stays 1930. A format with "yyyy" is left alone, because a year written as 1925 there means
  // 1925.
  if (date.isValid() && !format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy")) &&
      date.year() < 1930)
    return date.addYears(100);
  return date;
}

// The first format that reads the whole text wins: for each locale the short form with a
// four-digit year, then its own short and long forms. The ISO form comes last, after both locales
// have failed.
std::optional<QDate> parseDatePart(const QString& text) {
  for (const QLocale& locale : parseLocales()) {
    for (const QString& format : {ShortDateFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                                  locale.dateFormat(QLocale::LongFormat)}) {
      const QDate date = fixTwoDigitYear(locale.toDate(text, format), format);
      if (date.isValid()) return date;
    }
  }
  const QDate iso = QLocale::c().toDate(text, QStringLiteral("yyyy-MM-dd"));
  if (iso.isValid()) return iso;
  return std::nullopt;
}

// Locale formats go first, then fixed clock forms that work whatever the system locale is. A form
// must match the whole text, so "2:30 PM" fails "H:mm" and goes on to "h:mm AP".
std::optional<QTime> parseTimePart(const QString& text) {
  for (const QLocale& locale : parseLocales()) {
    for (const QString& format : {timeFormat(locale), locale.timeFormat(QLocale::ShortFormat)}) {
      const QTime time = locale.toTime(text, format);
      if (time.isValid()) return time;
    }
  }
  static const char* const kClockForms[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP",
                                            "H:mm:ss.zzz"};
  for (const char* format : kClockForms) {
    const QTime time = QLocale::c().toTime(text, QString::fromLatin1(format));
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

// A date, a time, or a date and a time separated by blanks or ISO's "T".
std::optional<double> parseDateText(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // The whole text is tried as a date and then as a time before it is split, so a long date that
  // contains blanks is not cut apart.
  if (auto date = parseDatePart(text)) return mv::OleDate::fromDate(*date);
  if (auto time = parseTimePart(text)) return mv::OleDate::fromTime(*time);
  // Each blank or "T" is tried as the border, because the date may hold blanks itself: "5 March
  // 2024 14:30" fails at "5" and "5 March" and succeeds after "2024". The bounds leave at least
  // one character on both sides.
  for (qsizetype i = 1; i + 1 < text.size(); ++i) {
    if (!text[i].isSpace() && text[i] != QLatin1Char('T')) continue;
    const auto date = parseDatePart(text.left(i).trimmed());
    if (!date) continue;
    const auto time = parseTimePart(text.mid(i + 1).trimmed());
    if (time) return mv::OleDate::fromDateAndTime(*date, *time);
  }
  return std::nullopt;
}

// Judges the stored type and not the content: a string "12" is no number here and goes through the
// text branch of numericValue.
bool isNumberType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

bool isDateType(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

bool isTextType(const QVariant& value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
         value.typeId() == QMetaType::QChar;
}

// The common reading behind IsNumeric, ToDate and InSet. QDate, QTime and QDateTime values give
// nullopt, which keeps dates and numbers apart for the callers.
std::optional<double> numericValue(const QVariant& value) {
  if (isNumberType(value)) {
    // A boolean counts as -1 or 0, as stored booleans do.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    return value.toDouble();
  }
  if (isTextType(value)) return ToDouble(value.toString());
  return std::nullopt;
}

// Whole minutes from day 0 to a day count (minute boundaries crossed, as calendar differences count).
qint64 minutesFromDayZero(double d) {
  const QDateTime base(mv::OleDate::baseDate(), QTime(0, 0), Qt::UTC);
  const qint64 ms = base.msecsTo(wallClock(d));
  // Rounds down on both sides of day 0. Plain division would cut towards zero: -1 ms must give -1,
  // and does through (1 + 59999) / 60000 = 1, while -60000 ms gives -1 as well.
  return ms >= 0 ? ms / 60000 : -((-ms + 59999) / 60000);
}

// The sum is made on the calendar and not on the double. Before day 0 the fraction of an OLE date
// still counts forward from midnight, so -1.25 is 06:00 and adding minutes / 1440 to it would move
// the clock backwards.
double addMinutes(double d, qint64 minutes) { return fromWallClock(wallClock(d).addSecs(minutes * 60)); }

// ---- time zones ----

// The zone's offset in whole minutes at a wall-clock time read as local (toGmt) or universal time.
qint64 offsetMinutes(const QTimeZone& zone, const QDateTime& wall, bool wallIsLocal) {
  // Local fields are given the zone itself, so the offset is the one in force at that local time;
  // otherwise the same fields name a UTC instant. Around a clock change the two can differ.
  const QDateTime at = wallIsLocal ? QDateTime(wall.date(), wall.time(), zone)
                                   : QDateTime(wall.date(), wall.time(), Qt::UTC);
  // Offsets come in seconds: 19800 gives 330 minutes. Rounding matters for historical offsets that
  // are not whole minutes.
  return mv::roundHalfEven(zone.offsetFromUtc(at) / 60.0);
}

double shiftZone(double date, double time, double dateTime, const QTimeZone& zone, bool toGmt,
                 const char* procedure) {
  // -1 marks an argument that was not given, so a day count of -1 cannot be converted. When
  // several are given, the first of date, time and dateTime decides and the others are ignored.
  const auto given = [](double v) { return !mv::OleDate::equal(v, -1.0); };
  if (!given(date) && !given(time) && !given(dateTime))
    throw mv::MvError::plain(QStringLiteral("One parameter must be specified!"));
  return mv::reportErrors(kModule, procedure, 0.0, [&] {
    // offsetDay: the day whose offset applies; none for the value's own day.
    const auto shift = [&](double value, std::optional<QDate> offsetDay) {
      // The value is shifted with its own date and time; offsetDay changes only the day on which
      // the offset is looked up. In a zone 120 minutes ahead, 14:00 local becomes 12:00 universal
      // time through -120, and +120 leads back.
      checkDate(value);
      const QDateTime wall = wallClock(value);
      const QDateTime offsetAt(offsetDay.value_or(wall.date()), wall.time(), Qt::UTC);
      const qint64 offset = offsetMinutes(zone, offsetAt, toGmt);
      return addMinutes(value, toGmt ? -offset : offset);
    };
    // The shift may cross midnight, and the date follows: a plain date is midnight, so in a zone
    // two hours ahead it becomes 22:00 of the day before and that earlier date is returned.
    if (given(date)) return GetDate(shift(date, std::nullopt));
    // A time of day has no date of its own; today's offset is the one that applies to it.
    if (given(time)) return GetTime(shift(time, mv::Clock::current().now().date()));
    return shift(dateTime, std::nullopt);
  });
}

// ---- random numbers ----

std::mt19937_64& generator() {
  // Seeded once per process from the system's entropy before the first number: keys travel
  // between programs in drags and files, and two programs must not draw the same ones.
  static std::mt19937_64 engine = [] {
    QRandomGenerator* system = QRandomGenerator::system();
    std::seed_seq seed{system->generate(), system->generate(), system->generate(), system->generate()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

// Uniform in [0, 1), never 1.
double nextUniform() { return static_cast<double>(generator()() >> 11) * 0x1.0p-53; }

// ---- phone masks ----

struct MaskToken {
  QChar placeholder;  // '0' or '#', null for a literal
  // The text to show as it stands; empty for a placeholder.
  QString literal;
};

// Splits a mask into digit placeholders and literals, in mask order. Only 0, #, the backslash and
// the double quote are special; any other character is a literal of its own.
QList<MaskToken> tokenizeMask(const QString& mask) {
  QList<MaskToken> tokens;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      tokens.append({c, {}});
    } else if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
      // Steps over the escaped character, so a backslash before 0 gives a literal zero and no
      // placeholder. A backslash at the very end has nothing to escape and is shown itself.
      tokens.append({QChar(), QString(mask[++i])});
    } else if (c == QLatin1Char('"')) {
      const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
      // A quote that is never closed takes the rest of the mask. Setting i to the closing quote
      // lets the loop's own step pass it; otherwise it would open a new quoted run.
      const qsizetype stop = end < 0 ? mask.size() : end;
      tokens.append({QChar(), mask.mid(i + 1, stop - i - 1)});
      i = stop;
    } else {
      tokens.append({QChar(), QString(c)});
    }
  }
  return tokens;
}

// A whole number through the digit placeholders of a mask: filled from the right, the first
// placeholder takes any digits left over, "0" shows a zero where no digit is left, "#" nothing.
QString formatWithMask(qint64 number, const QString& mask) {
  // Zero has no digits, so "#" shows nothing for it and "0" shows a zero. The number must not be
  // negative, as its sign would take up a placeholder like a digit.
  const QString digits = number == 0 ? QString() : QString::number(number);
  if (mask.isEmpty()) return digits.isEmpty() ? QStringLiteral("0") : digits;
  const QList<MaskToken> tokens = tokenizeMask(mask);
  QStringList parts(tokens.size());
  qsizetype next = digits.size() - 1;
  qsizetype firstPlaceholder = -1;
  // The leftmost placeholder is the last one reached when filling from the right, so it has to be
  // known beforehand to take the digits left over.
  for (qsizetype i = 0; i < tokens.size() && firstPlaceholder < 0; ++i)
    if (!tokens[i].placeholder.isNull()) firstPlaceholder = i;
  // 12345 through "00-00" places 5, 4 and 3 from the right, and the first placeholder takes the
  // remaining "12", giving "123-45". 7 through "000" gives "007". Literals stay even where the
  // placeholders around them are empty.
  for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
    const MaskToken& token = tokens[i];
    if (token.placeholder.isNull()) {
      parts[i] = token.literal;
    } else if (i == firstPlaceholder && next >= 1) {
      parts[i] = digits.left(next + 1);
      next = -1;
    } else if (next >= 0) {
      parts[i] = digits[next--];
    } else if (token.placeholder == QLatin1Char('0')) {
      parts[i] = QStringLiteral("0");
    }
  }
  return parts.join(QString());
}

// An optional sign and up to 15 ASCII digits, read exactly; nullopt for anything else.
std::optional<double> plainWholeNumber(const QString& text) {
  qsizetype i = 0;
  const bool negative = text.startsWith(u'-');
  if (negative || text.startsWith(u'+')) i = 1;
  const qsizetype digits = text.size() - i;
  if (digits < 1 || digits > 15) return std::nullopt;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < u'0' || u > u'9') return std::nullopt;
    value = value * 10 + (u - u'0');
  }
  return negative ? -static_cast<double>(value) : static_cast<double>(value);  // "-0" stays -0
}

// Covers the digits of both bases; the caller refuses a digit that is not below its base, such as
// 8 in an octal number.
int digitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

bool unicodeAvailable = false;
bool isWin9x = false;

}  // namespace

// ---- Dates, times and numbers ----

double GetDate(double date) {
  // A whole day count is its own date (most dates read from files); no calendar is asked.
  if (std::trunc(date) == date && inDateRange(date)) return date + 0.0;
  // Reached by values with a time of day and by those that are not dates, NaN included, which
  // raise the overflow error. Rounding to the second comes first, so the last half second of a day
  // belongs to the next date.
  return mv::reportErrors(kModule, "GetDate", 0.0, [&] {
    checkDate(date);
    return mv::OleDate::fromDate(toSecond(date).date());
  });
}

double GetTime(double date) {
  return mv::reportErrors(kModule, "GetTime", 0.0, [&] {
    checkDate(date);
    return mv::OleDate::fromTime(toSecond(date).time());
  });
}

bool IsWeekend(double date) {
  return mv::reportErrors(kModule, "IsWeekend", false, [&] {
    checkDate(date);
    // Qt numbers Monday 1 to Sunday 7, so this one test covers Saturday and Sunday.
    return toSecond(date).date().dayOfWeek() >= Qt::Saturday;
  });
}

// Tests a span given by the caller, unlike inDateRange, which tests the calendar's limits. Both
// ends belong to the span, and the tolerant comparison keeps a value that misses an end only by
// floating-point noise.
bool InDateRange(double date, double start, double end) {
  return (start <= date && date <= end) || mv::OleDate::equal(date, start) || mv::OleDate::equal(date, end);
}

bool DateMatch(double a, double b, qint32 mode) {
  const bool same = std::fabs(a - b) < kTolerance;
  if (mode == 0) return same;
  // Values within the tolerance are made identical first, so noise cannot decide the order. Mode 1
  // then asks whether b lies before a, and mode 2 whether it lies before or matches: with a = 5
  // and b = 3 both are true, with equal values only mode 2. Other modes give false.
  const double c = same ? b : a;
  if (mode == 1) return b < c;
  if (mode == 2) return b <= c;
  return false;
}

bool NumberMatch(double a, double b, qint32 mode) { return DateMatch(a, b, mode); }

qint32 GetMaxHour(qint32 timeFormat) { return timeFormat == 2 ? 24 : 12; }

qint32 GetScheduleIncrement(qint32 value, qint32 defaultValue) {
  // All of these divide 60. Any other value, such as 0 or 7, gives the default, which is returned
  // unchecked.
  static constexpr qint32 kIncrements[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
  return std::find(std::begin(kIncrements), std::end(kIncrements), value) != std::end(kIncrements) ? value
                                                                                                     : defaultValue;
}

qint32 GetNextMultiple(qint32 a, qint32 b) {
  if (b <= 0 || a < 0) return 0;
  if (a > 0 && a % b == 0) return a;
  // Zero is not taken as a multiple of itself: with b = 5, 0 gives 5, 7 gives 10, and 10 was
  // already returned as it is. The sum may pass the 32-bit range, hence the wider type.
  const qint64 next = (static_cast<qint64>(a) / b + 1) * b;
  if (next <= kInt32Max) return static_cast<qint32>(next);
  // The largest multiple that fits is the fallback for the overflow error: for b = 1000 it is
  // 2147483000. The body exists only to throw, so that the error goes through reportErrors.
  const qint32 lastFitting = static_cast<qint32>(kInt32Max / b * b);
  return mv::reportErrors(kModule, "GetNextMultiple", lastFitting, []() -> qint32 { throw overflow(); });
}

qint32 GetLCM(qint32 a, qint32 b) {
  // Equal arguments return at once, including two zeros. With the zero test after it, neither the
  // gcd nor the division below ever meets a zero.
  if (a == b) return a;
  if (a == 0 || b == 0) return 0;
  // Larger and smaller go by signed value, and the result takes the sign of the larger: -4 and 6
  // give 6 x 2 = 12, while -4 and -6 give -4 x 3 = -12. In 64 bits the product of two 32-bit
  // values always fits.
  const qint64 larger = std::max(a, b);
  const qint64 smaller = std::min(a, b);
  // The first multiple k x larger that smaller divides: k = |smaller| / gcd.
  const qint64 k = std::llabs(smaller) / std::gcd(std::llabs(larger), std::llabs(smaller));
  const qint64 lcm = larger * k;
  if (lcm >= kInt32Min && lcm <= kInt32Max) return static_cast<qint32>(lcm);
  // The last multiple in range on the side of the sign of larger, used as the fallback for the
  // overflow error.
  const qint32 lastFitting = static_cast<qint32>((larger > 0 ? kInt32Max : kInt32Min) / larger * larger);
  return mv::reportErrors(kModule, "GetLCM", lastFitting, []() -> qint32 { throw overflow(); });
}

namespace {
// The first day of week 1 of a year: the week (starting on firstDay, 1 Sunday .. 7 Saturday) that
// holds 4 January.
QDate weekOneStart(int year, int firstDay) {
  const QDate jan4(year, 1, 4);
  // Qt's Monday 1 to Sunday 7 becomes Sunday 1 to Saturday 7. 4 January 2024 is a Thursday, so 5;
  // with weeks from Monday (2) the next line steps back 3 days to 1 January, with weeks from
  // Sunday (1) 4 days to 31 December.
  const int weekday = jan4.dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
  return jan4.addDays(-((weekday - firstDay + 7) % 7));
}
}  // namespace

qint32 GetWeekNumber(double date, qint32 firstDayOfWeek) {
  return mv::reportErrors(kModule, "GetWeekNumber", 0, [&] {
    // 0 is accepted and means Sunday here; it does not ask the locale, as ResolveFirstDayOfWeek
    // does.
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7) throw invalidCall();
    checkDate(date);
    const int firstDay = firstDayOfWeek == 0 ? 1 : firstDayOfWeek;
    const QDate day = toSecond(date).date();
    // The 4 January rule holds on both sides of New Year: late December may already be week 1
    // of the next year, early January may still be the last week of the year before.
    if (day >= weekOneStart(day.year() + 1, firstDay)) return 1;
    // With weeks from Monday, week 1 of 2023 starts on 2 January. 1 January 2023 lies before it,
    // so the count starts at 3 January 2022: 363 days / 7 = 51, and the result is week 52.
    QDate start = weekOneStart(day.year(), firstDay);
    if (day < start) start = weekOneStart(day.year() - 1, firstDay);
    return static_cast<qint32>(1 + start.daysTo(day) / 7);
  });
}

qint32 ResolveFirstDayOfWeek(qint32 stored) {
  if (stored >= 1 && stored <= 7) return stored;
  // Anything outside 1 to 7 stands for the system's setting. Qt's Monday 1 becomes 2 and its
  // Sunday 7 becomes 1, the numbering GetWeekNumber takes.
  return static_cast<qint32>(QLocale::system().firstDayOfWeek()) % 7 + 1;
}

double ConvertToGMT(double date, double time, double dateTime) {
  return ConvertToGMT(date, time, dateTime, QTimeZone::systemTimeZone());
}

double ConvertToGMT(double date, double time, double dateTime, const QTimeZone& zone) {
  return shiftZone(date, time, dateTime, zone, true, "ConvertToGMT");
}

double ConvertFromGMT(double date, double time, double dateTime) {
  return ConvertFromGMT(date, time, dateTime, QTimeZone::systemTimeZone());
}

double ConvertFromGMT(double date, double time, double dateTime, const QTimeZone& zone) {
  return shiftZone(date, time, dateTime, zone, false, "ConvertFromGMT");
}

QString GetXMLDateFormat(const QVariant& value, bool dateFlag, bool timeFlag) {
  return mv::reportErrors(kModule, "GetXMLDateFormat", QString(), [&] {
    // Evaluated only in the branches that need a date, because it throws for a value that is none.
    const auto asDate = [&] {
      const auto d = ToDate(value);
      if (!d) throw typeMismatch();
      return *d;
    };
    if (dateFlag && timeFlag) return QString::number(mv::roundHalfEven(asDate()));
    if (dateFlag) return DateText(asDate());
    if (timeFlag) return QString::number(minutesFromDayZero(asDate()));
    // IsDate refuses number texts, so with no flag set "90" is read as minutes from day 0 and
    // becomes the text for 01:30. This is the way back from the minute count that timeFlag alone
    // produces.
    if (IsDate(value)) return DateText(asDate());
    const auto minutes = numericValue(value);
    // The bound keeps the products with 60 and 1000 inside 64 bits during the addition; checkDate
    // then applies the much narrower calendar range.
    if (!minutes || std::fabs(*minutes) > 1e13) throw typeMismatch();
    const double d = addMinutes(0.0, mv::roundHalfEven(*minutes));
    checkDate(d);
    return DateText(d);
  });
}

QString ConvertToDatePickerFormat(const QString& format, qint32 kind, bool fourDigitYear) {
  QString out = format;
  if (kind == 0) {
    // In date picker formats a lower-case m means minutes, so months need the capital: "mm/dd/yy"
    // becomes "MM/dd/yy", and "MM/dd/yyyy" with fourDigitYear. The test for "yyyy" keeps a long
    // year from being doubled.
    out.replace(QLatin1Char('m'), QLatin1Char('M'));
    if (fourDigitYear && out.contains(QLatin1String("yy"), Qt::CaseInsensitive) &&
        !out.contains(QLatin1String("yyyy"), Qt::CaseInsensitive))
      out.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  } else if (kind == 1) {
    const bool twelveHour = out.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                            out.contains(QLatin1String("A/P"), Qt::CaseInsensitive) ||
                            out.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    // The case of h must agree with the marker: h counts to 12 and H to 24. "h:mm:ss AM/PM" ends
    // as "h:mm tt" and "h:mm:ss" as "H:mm", since the seconds are dropped in both cases.
    if (twelveHour) {
      out.replace(QLatin1String("AM/PM"), QLatin1String("tt"), Qt::CaseInsensitive);
      out.replace(QLatin1String("A/P"), QLatin1String("tt"), Qt::CaseInsensitive);
      out.replace(QLatin1String("ap"), QLatin1String("t"));
      out.replace(QLatin1Char('H'), QLatin1Char('h'));
    } else {
      out.remove(QLatin1String("AM/PM"), Qt::CaseInsensitive);
      out.remove(QLatin1String("A/P"), Qt::CaseInsensitive);
      out.replace(QLatin1Char('h'), QLatin1Char('H'));
    }
    out.remove(QLatin1String(":ss"));
  }
  return out;
}

// ---- Colours ----

quint32 GetMappedColor(quint32 color) {
  return mv::reportErrors(kModule, "GetMappedColor", 0u, [&] { return mv::ColorRef::resolve(color); });
}

quint32 TranslateColor(quint32 color) {
  return mv::reportErrors(kModule, "TranslateColor", 0u, [&] {
    // The top byte tells the kind of colour. 0x00 is a plain colour and passes through, 0x02 is
    // stripped so that 0x02112233 gives 0x00112233, and 0x80 is looked up if it names a system
    // colour. The rest give kNoColor.
    switch (color >> 24) {
      case 0x00: return color;
      case 0x02: return color & 0x00FFFFFFu;
      case 0x80: return mv::ColorRef::isSystemColor(color) ? mv::ColorRef::resolve(color) : kNoColor;
      default: return kNoColor;
    }
  });
}

// ---- Texts and identifiers ----

QString FormatMultilineText(const QString& text) {
  // Only blanks are trimmed, not tabs or line breaks, so a text that begins with a line break
  // still shows as "..." alone.
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == QLatin1Char(' ')) ++first;
  while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
  QString out = text.mid(first, last - first);
  // Only the pair counts as a line break here; a single "\n" stays in the text. FormatToOneLine
  // cuts at either character and trims nothing.
  const qsizetype pair = out.indexOf(QLatin1String("\r\n"));
  if (pair >= 0) out = out.left(pair) + QLatin1String("...");
  return out;
}

QString FormatToOneLine(const QString& text) {
  const auto it = std::find_if(text.begin(), text.end(),
                               [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
  if (it == text.end()) return text;
  return text.left(it - text.begin()) + QLatin1String("...");
}

QString FormatToolTip(const QString& text, const QFont& font) {
  return mv::reportErrors(kModule, "FormatToolTip", QString(), [&] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) throw invalidCall();
    const double limit = screen->geometry().width() * 0.8;
    const QFontMetrics metrics(font);
    const QString t = FormatMultilineText(text);
    const auto fits = [&](qsizetype n) { return metrics.boundingRect(QRect(), 0, t.left(n)).width() <= limit; };
    if (fits(t.size())) return t;
    // Widths grow with the prefix, so the longest prefix that fits is found by halving; the cut
    // never goes below three characters.
    qsizetype n = t.size();
    if (n > 3) {
      // From here on t.left(lo) fits and t.left(hi + 1) does not, until both meet at the longest
      // prefix that fits. The whole text was already found too wide, so hi starts one below its
      // length.
      qsizetype lo = 3, hi = n - 1;  // t.left(hi + 1) does not fit
      if (!fits(lo)) {
        n = 3;
      } else {
        while (lo < hi) {
          // Rounded up so that mid is above lo; rounded down, lo = mid would repeat forever once
          // hi is lo + 1.
          const qsizetype mid = lo + (hi - lo + 1) / 2;
          if (fits(mid)) lo = mid;
          else hi = mid - 1;
        }
        n = lo;
      }
    }
    // A text of one or two characters that is too wide has no room for the dots.
    if (n < 3) return QString();
    // The dots replace the last three characters of the prefix, so n = 10 shows seven characters
    // and "...", and n = 3 only the dots.
    return t.left(n - 3) + QLatin1String("...");
  });
}

QString FormatPhoneText(const QString& text, const QString& mask) {
  return mv::reportErrors(kModule, "FormatPhoneText", QString(), [&] {
    QString digits;
    for (QChar c : text)
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    if (digits.isEmpty()) return QString();
    // The first ten digits go through the mask and the rest become an extension: 555123456789 with
    // "(000) 000-0000" gives "(555) 123-4567 x89". As a number the head loses its leading zeros,
    // which "0" placeholders put back.
    const QString head = digits.left(10);
    QString out = formatWithMask(head.toLongLong(), mask);
    if (digits.size() > 10) out += QLatin1String(" x") + digits.mid(10);
    return out;
  });
}

QString RandomString(qint32 count) {
  return mv::reportErrors(kModule, "RandomString", QString(), [&] {
    const qint32 n = count <= 0 ? 20 : count;
    QString out(n, Qt::Uninitialized);
    // The factor stays below 25 and rounds to 0 to 25, so the letters run from A to Z. The string
    // starts uninitialized, so every position must be written. A count of 0 or less gave 20 above.
    for (qint32 i = 0; i < n; ++i) out[i] = QChar(65 + mv::roundToInt(25 * nextUniform()));
    return out;
  });
}

// The product stays below 2^30 and can at most round up to it, so the result is never negative and
// fits 32 bits.
qint32 GetRandomNumber() { return mv::roundToInt(std::ldexp(nextUniform(), 30)); }

void Randomize() {
  // The previous state goes into the seed too, so two collections made within the same tick do
  // not replay each other's numbers.
  const QDateTime now = mv::Clock::current().now();
  // Must be drawn before the engine is reseeded below, or the old state would be lost to the new
  // seed.
  const quint64 previous = generator()();
  const quint64 ms = static_cast<quint64>(now.toMSecsSinceEpoch());
  const quint64 ticks = static_cast<quint64>(mv::Clock::current().tickCount());
  // seed_seq uses 32 bits of each value, so the 64-bit ones are passed in halves.
  std::seed_seq seed{static_cast<quint32>(ms), static_cast<quint32>(ms >> 32), static_cast<quint32>(ticks),
                     static_cast<quint32>(previous), static_cast<quint32>(previous >> 32)};
  generator().seed(seed);
}

// The same seed replays the same numbers from RandomString and GetRandomNumber. GetGUID takes its
// value from QUuid and is not affected.
void Randomize(quint64 seed) { generator().seed(seed); }

QString GetGUID() {
  return mv::reportErrors(kModule, "GetGUID", QString(), [] {
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull()) return QStringLiteral("00000000-0000-0000-0000-000000000000");
    return uuid.toString(QUuid::WithoutBraces).toUpper();
  });
}

QString GetVersionNumber() { return QStringLiteral("7.5.101"); }

// Accepts whatever ToLong can round into range, so " 7 ", "&hFF" and "2.4" all pass, not only
// plain whole numbers.
bool IsLong(const QString& text) { return ToLong(text).has_value(); }
bool IsLongText(const QString& text) { return IsLong(text); }
// Numbers count as booleans too, so "5" passes and reads as true. GetBoolean turns unreadable text
// into false, so ask here first when the difference matters.
bool IsBoolean(const QString& text) { return ToBoolean(text).has_value(); }
bool GetBoolean(const QString& text) { return ToBoolean(text).value_or(false); }

// ---- Sets ----

bool InSet(const QVariant& value, const QVariantList& set) {
  return mv::reportErrors(kModule, "InSet", false, [&] {
    // At most one of number and date is set, because a text that reads as a number is not a date
    // for IsDate.
    const auto number = IsNumeric(value) ? numericValue(value) : std::nullopt;
    const auto date = IsDate(value) ? ToDate(value) : std::nullopt;
    const QString text = value.toString();
    for (const QVariant& element : set) {
      // Elements of the same kind are compared by value and never again as text: "1.0" matches 1,
      // and a true boolean matches -1. Elements of another kind fall through to the text
      // comparison.
      if (number && IsNumeric(element)) {
        if (numericValue(element) == number) return true;
        continue;
      }
      if (date && IsDate(element)) {
        const auto other = ToDate(element);
        if (other && DateMatch(*date, *other, 0)) return true;
        continue;
      }
      if (QString::compare(text, element.toString(), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
  });
}

// ---- Environment ----

void CheckUnicode() { unicodeAvailable = true; }
bool UnicodeAvailable() { return unicodeAvailable; }
bool IsWin9x() { return isWin9x; }
bool IsCompiled() { return true; }

// ---- Conversions ----

std::optional<double> ToDouble(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("&o"), Qt::CaseInsensitive)) {
    const int base = text[1].toLower() == QLatin1Char('h') ? 16 : 8;
    QString digits = text.mid(2);
    // A closing "&" is allowed, so "&hFF&" gives 255.
    if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
    if (digits.isEmpty()) return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
      const int digit = digitValue(c);
      if (digit < 0 || digit >= base) return std::nullopt;
      value = value * base + static_cast<quint64>(digit);
      // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
      // "&hFFFFFFFF" just passes and becomes -1 through the signed cast.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Up to eight hexadecimal digits are the full 32-bit pattern.
    return static_cast<double>(static_cast<qint32>(static_cast<quint32>(value)));
  }
  // Files and keys are mostly plain whole numbers, names and GUIDs: those are settled here without
  // the locales, which are slow to ask. No locale writes a finite number with a Latin letter other
  // than the exponent's.
  if (const std::optional<double> whole = plainWholeNumber(text)) return whole;
  // This also turns away "inf" and "nan" before a parser could accept them.
  if (std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) && u != u'e' && u != u'E';
      }))
    return std::nullopt;
  static const QLocale cLocale = QLocale::c();
  bool ok = false;
  // The C locale goes first, so "1.234" is a little over one even where the system writes
  // thousands with a point. The system locale sees only what the C locale refuses.
  double value = cLocale.toDouble(text, &ok);
  if (!ok) value = QLocale::system().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<qint32> ToLong(const QString& text) {
  const auto value = ToDouble(text);
  if (!value) return std::nullopt;
  const qint64 rounded = mv::roundHalfEven(*value);
  // The range is tested after rounding, so 2147483647.4 still gives the largest value.
  if (rounded < kInt32Min || rounded > kInt32Max) return std::nullopt;
  return static_cast<qint32>(rounded);
}

std::optional<bool> ToBoolean(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  const auto number = ToDouble(text);
  if (!number) return std::nullopt;
  // Any number but zero is true, so -1 and 2 both are.
  return *number != 0;
}

std::optional<double> ToDate(const QVariant& value) {
  std::optional<double> d;
  switch (value.typeId()) {
    case QMetaType::QDate:
      d = value.toDate().isValid() ? std::optional(mv::OleDate::fromDate(value.toDate())) : std::nullopt;
      break;
    case QMetaType::QTime:
      d = value.toTime().isValid() ? std::optional(mv::OleDate::fromTime(value.toTime())) : std::nullopt;
      break;
    case QMetaType::QDateTime:
      d = value.toDateTime().isValid() ? std::optional(mv::OleDate::fromDateTime(value.toDateTime()))
                                       : std::nullopt;
      break;
    default:
      // Numbers win over date texts: "45000" is taken as a day count, and only text that is no
      // number is parsed as a date or time.
      d = numericValue(value);
      if (!d && isTextType(value)) d = parseDateText(value.toString());
  }
  if (d && !inDateRange(*d)) return std::nullopt;
  return d;
}

bool IsNumeric(const QVariant& value) { return numericValue(value).has_value(); }

bool IsDate(const QVariant& value) {
  if (isDateType(value)) return ToDate(value).has_value();
  // Narrower than ToDate, which accepts numbers as day counts. GetXMLDateFormat and InSet rely on
  // this to tell "45000" from a written date.
  if (!isTextType(value) || ToDouble(value.toString())) return false;
  const auto d = parseDateText(value.toString());
  return d && inDateRange(*d);
}

QString ShortDateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // "M/d/yy" becomes "M/d/yyyy". The test matters because replacing inside "yyyy" would double it.
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return format;
}

QString DateText(double date) {
  if (!inDateRange(date)) return QString();
  const QLocale locale = QLocale::system();
  // Rounded once before the split, so the day and time shown belong together. The formats are the
  // ones parseDatePart and parseTimePart try first.
  const QDateTime dt = toSecond(date);
  const QString time = locale.toString(dt.time(), timeFormat(locale));
  // A value on day 0 is taken as a time without a date, so 0 itself shows as midnight and not as
  // the base date. On other days midnight is left out.
  if (dt.date() == mv::OleDate::baseDate()) return time;
  const QString day = locale.toString(dt.date(), ShortDateFormat(locale));
  return dt.time() == QTime(0, 0) ? day : day + QLatin1Char(' ') + time;
}

}  // namespace Globals
