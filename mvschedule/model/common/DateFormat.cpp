/*
 * Writes a date value in two passes. The format text is first cut into tokens, each a literal or a
 * field with its letter count, and then the tokens are written in order from the date and time
 * parts of the value. Two choices depend on other tokens and so need the whole list: whether m
 * means month or minute, settled at the end of the first pass, and whether hours run to 12 or 24,
 * settled before the second.
 */
#include "mvschedule/model/common/DateFormat.h"

#include <QDate>
#include <QTime>
#include <vector>

#include "platform/OleDate.h"

namespace mv::model {

namespace {

enum class Kind { Literal, Day, Week, Month, Minute, Quarter, Year, Hour, Second, LongTime, DateTime, AmPm };

// For a field, count is the number of letters taken and selects the form: a Month of 2 is a
// two-digit number, one of 3 a short name.
struct Token {
  Kind kind;
  int count = 1;
  QString text;  // the literal, or the AM/PM marker as written
};

// Length of the run of one letter (either case) starting at i.
int runLength(const QString& format, int i) {
  const QChar letter = format.at(i).toLower();
  int n = 0;
  while (i + n < format.size() && format.at(i + n).toLower() == letter) ++n;
  return n;
}

// No marker is the beginning of another, so the order in which they are tried does not matter.
const QString kAmPmMarkers[] = {QStringLiteral("AM/PM"), QStringLiteral("A/P"), QStringLiteral("AMPM")};

std::vector<Token> tokenize(const QString& format) {
  std::vector<Token> tokens;
  // Joins neighbouring literals into one token, since plain characters arrive one at a time.
  auto literal = [&](const QString& text) {
    if (!tokens.empty() && tokens.back().kind == Kind::Literal) {
      tokens.back().text += text;
    } else {
      tokens.push_back({Kind::Literal, 1, text});
    }
  };
  for (int i = 0; i < format.size();) {
    const QChar c = format.at(i);
    const QChar lower = c.toLower();
    if (c == QLatin1Char('"')) {
      const int close = format.indexOf(QLatin1Char('"'), i + 1);
      // Without a closing quote the rest of the format is literal, and i then passes the end,
      // which stops the loop.
      const int end = close < 0 ? format.size() : close;
      literal(format.mid(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      // A backslash at the very end has nothing to copy and is dropped.
      if (i + 1 < format.size()) literal(format.mid(i + 1, 1));
      i += 2;
      continue;
    }
    if (lower == QLatin1Char('a')) {
      bool matched = false;
      for (const QString& marker : kAmPmMarkers) {
        if (format.mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
          tokens.push_back({Kind::AmPm, 1, format.mid(i, marker.size())});
          i += marker.size();
          matched = true;
          break;
        }
      }
      // An a that starts no marker is ordinary text; only this one character is taken, so the next
      // is examined afresh.
      if (!matched) literal(format.mid(i++, 1));
      continue;
    }
    const int n = runLength(format, i);
    Kind kind = Kind::Literal;
    // A run longer than its field allows is split, and the rest is read as a new token: eight d's
    // give the long date followed by a two-digit day.
    int used = n;
    switch (lower.unicode()) {
      case 'd': kind = Kind::Day; used = std::min(n, 6); break;
      case 'w': kind = Kind::Week; used = std::min(n, 2); break;
      case 'm': kind = Kind::Month; used = std::min(n, 4); break;
      case 'n': kind = Kind::Minute; used = std::min(n, 2); break;
      case 'q': kind = Kind::Quarter; used = 1; break;
      // Three y's stay one token and are written as a four-digit year, like four.
      case 'y': kind = Kind::Year; used = n >= 3 ? std::min(n, 4) : n; break;
      case 'h': kind = Kind::Hour; used = std::min(n, 2); break;
      case 's': kind = Kind::Second; used = std::min(n, 2); break;
      case 't':
        // Fewer than five t's are not a field and are copied as text.
        if (n >= 5) {
          kind = Kind::LongTime;
          used = 5;
        }
        break;
      case 'c': kind = Kind::DateTime; used = 1; break;
      default: break;
    }
    if (kind == Kind::Literal) {
      // Takes a single character even from a longer run, so each keeps the case it was written in.
      literal(format.mid(i, 1));
      ++i;
      continue;
    }
    tokens.push_back({kind, used, {}});
    i += used;
  }
  // m and mm right after an hour (separators between them do not count) are minutes.
  const Token* previous = nullptr;
  for (Token& token : tokens) {
    if (token.kind == Kind::Literal) continue;
    if (token.kind == Kind::Month && token.count <= 2 && previous && previous->kind == Kind::Hour)
      token.kind = Kind::Minute;
    // Remembers the kind after the change above, so in "h:m m" the first m becomes minutes and the
    // second, now following a Minute, stays a month.
    previous = &token;
  }
  return tokens;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString number(int value, int count) { return count >= 2 ? twoDigits(value) : QString::number(value); }

// Week of the year with 1 January in week 1 and weeks starting on Sunday.
int weekOfYear(const QDate& date) {
  const QDate first(date.year(), 1, 1);
  // The offset is the number of days in week 1 before 1 January. If that day is a Saturday, the
  // offset is 6: 1 January gives (0 + 6) / 7 + 1 = 1, and Sunday the 2nd gives (1 + 6) / 7 + 1 =
  // 2.
  const int offset = first.dayOfWeek() % 7;  // Sunday 0
  return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

QString ampmText(const QString& marker, bool pm, const QLocale& locale) {
  if (marker.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) return pm ? locale.pmText() : locale.amText();
  // The first letter of the marker sets the case of the whole text, so "a/p" gives "p" at 15:00.
  const bool upper = marker.at(0).isUpper();
  QString text;
  // Only A/P has three characters; AMPM has already returned, so the other branch is AM/PM.
  if (marker.size() == 3) {
    text = pm ? QStringLiteral("P") : QStringLiteral("A");
  } else {
    text = pm ? QStringLiteral("PM") : QStringLiteral("AM");
  }
  return upper ? text : text.toLower();
}

}  // namespace

QString formatDate(double value, const QString& format, const QLocale& locale) {
  const QDate date = mv::OleDate::toDate(value);
  const QTime time = mv::OleDate::toTime(value);
  const std::vector<Token> tokens = tokenize(format);
  bool twelveHour = false;
  // The marker usually stands after the hour, so all tokens are scanned before any hour is
  // written.
  for (const Token& token : tokens) twelveHour = twelveHour || token.kind == Kind::AmPm;
  QString out;
  for (const Token& token : tokens) {
    switch (token.kind) {
      case Kind::Literal:
        out += token.text;
        break;
      case Kind::Day:
        if (token.count <= 2) {
          out += number(date.day(), token.count);
        } else if (token.count == 3) {
          out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        } else if (token.count == 4) {
          out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else {
          out += locale.toString(date, token.count == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
        }
        break;
      case Kind::Week:
        // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so adding 1
        // gives Sunday 1, Monday 2 and Saturday 7.
        out += QString::number(token.count == 1 ? date.dayOfWeek() % 7 + 1 : weekOfYear(date));
        break;
      case Kind::Month:
        if (token.count <= 2) {
          out += number(date.month(), token.count);
        } else {
          out += locale.monthName(date.month(), token.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        }
        break;
      case Kind::Minute:
        out += number(time.minute(), token.count);
        break;
      case Kind::Quarter:
        // Integer division groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1
        // = 2.
        out += QString::number((date.month() - 1) / 3 + 1);
        break;
      case Kind::Year:
        if (token.count == 1) {
          out += QString::number(date.dayOfYear());
        } else if (token.count == 2) {
          out += twoDigits(date.year() % 100);
        } else {
          out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        }
        break;
      case Kind::Hour: {
        int hour = time.hour();
        // Hours 0 and 12 both leave remainder 0 and are written as 12; 13 becomes 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += number(hour, token.count);
        break;
      }
      case Kind::Second:
        out += number(time.second(), token.count);
        break;
      case Kind::LongTime:
        out += locale.toString(time, QLocale::LongFormat);
        break;
      case Kind::DateTime:
        out += locale.toString(date, QLocale::ShortFormat);
        // A time of exactly midnight is left out, so such a value shows its date alone.
        if (time.msecsSinceStartOfDay() != 0) out += QLatin1Char(' ') + locale.toString(time, QLocale::ShortFormat);
        break;
      case Kind::AmPm:
        out += ampmText(token.text, time.hour() >= 12, locale);
        break;
    }
  }
  return out;
}

}  // namespace mv::model
