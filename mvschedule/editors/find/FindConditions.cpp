/*
 * Holds the rules for searching appointments by field, condition and value. A field number leads
 * through kindOf to a kind, and codesFor lists the condition codes of that kind; conditionLabel
 * and inputFor say how to show a code and which value to ask for. fieldValue then takes the value
 * from an item and check tests it against the wanted one. The code ranges (text 1-5, date 6-19,
 * time 20-22, number 23-28, boolean 29-30) are repeated in several functions and must stay in
 * step.
 */
#include "mvschedule/editors/find/FindConditions.h"

#include <optional>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/OleDate.h"

namespace FindConditions {
namespace {

struct FieldRow {
  int textId;
  FieldKind kind;
};

// Field numbers start at 1, so field n is row n - 1. The rows must keep the order of the cases in
// fieldValue.
constexpr FieldRow kFields[kFieldCount] = {
    {323, FieldKind::Text},    {330, FieldKind::Text}, {318, FieldKind::Text},
    {345, FieldKind::Text},    {302, FieldKind::Date}, {303, FieldKind::Time},
    {308, FieldKind::Number},  {307, FieldKind::Text}, {343, FieldKind::Boolean},
};

// Gives nothing for a missing or unreadable value, which makes the condition fail in check.
std::optional<QDate> dateOf(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  const auto day = Globals::ToDate(value);
  if (!day) return std::nullopt;
  return mv::OleDate::toDate(*day);
}

// Minutes after midnight of a time (the date part, if any, ignored).
std::optional<int> minutesOf(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  const auto when = Globals::ToDate(value);
  if (!when) return std::nullopt;
  const QTime time = mv::OleDate::toTime(*when);
  // Seconds are dropped, so 9:30:45 counts as 570 and equals 9:30.
  return time.hour() * 60 + time.minute();
}

std::optional<qint32> numberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Int) return value.toInt();
  return mv::model::toLong(value);
}

std::optional<bool> booleanOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  return mv::model::toBoolean(value);
}

// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0. A Wednesday goes back
// 3 days, and a Sunday stays.
QDate sundayOf(const QDate& day) { return day.addDays(-(day.dayOfWeek() % 7)); }

bool inWeek(const QDate& day, const QDate& weekStart) {
  return day >= weekStart && day <= weekStart.addDays(6);
}

int monthsBetween(const QDate& from, const QDate& to) {
  // Counts calendar months and ignores the day: 31 January to 1 February is 1, and December to the
  // next January is 12 - 11 = 1.
  return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

bool checkText(qint32 code, const QString& v, const QString& c) {
  switch (code) {
    case 1:
      return occursIn(c, v, Qt::CaseInsensitive);
    case 2:
      return v.compare(c, Qt::CaseInsensitive) == 0;
    case 3:
      // With an empty c this holds only for an empty v, because occursIn finds an empty text in
      // any text that is not empty.
      return !occursIn(c, v, Qt::CaseInsensitive);
    case 4:
      return v.isEmpty();
    default:  // 5
      return !v.isEmpty();
  }
}

bool checkDate(qint32 code, const QDate& v, const QVariant& c, const QDate& today) {
  // Positive for days past: yesterday gives 1, tomorrow -1.
  const qint64 d = v.daysTo(today);
  const QDate thisWeek = sundayOf(today);
  switch (code) {
    case 6:
      return d == 1;
    case 7:
      return d == 0;
    case 8:
      return d == -1;
    case 9:
      // Today and the six days before it; code 10 takes today and the six days after. Codes 11 to
      // 13 use whole weeks from Sunday to Saturday instead.
      return d >= 0 && d < 7;
    case 10:
      return d > -7 && d <= 0;
    case 11:
      return inWeek(v, thisWeek.addDays(-7));
    case 12:
      return inWeek(v, thisWeek);
    case 13:
      return inWeek(v, thisWeek.addDays(7));
    case 14:
      return monthsBetween(v, today) == 1;
    case 15:
      return monthsBetween(v, today) == 0;
    case 16:
      return monthsBetween(v, today) == -1;
    default: {  // 17-19
      const auto other = dateOf(c);
      // Only codes 17 to 19 read c, so a wanted date that can't be read matters only to them.
      if (!other) return false;
      if (code == 17) return v == *other;
      return code == 18 ? v >= *other : v <= *other;
    }
  }
}

bool compareNumbers(qint32 code, qint32 v, qint32 c) {
  switch (code) {
    case 23:
      return v == c;
    case 24:
      return v != c;
    case 25:
      return v > c;
    case 26:
      return v < c;
    case 27:
      return v >= c;
    default:  // 28
      return v <= c;
  }
}

}  // namespace

FieldKind kindOf(qint32 field) {
  // A number outside the table counts as text, while fieldCaption gives an empty caption for it.
  return field >= 1 && field <= kFieldCount ? kFields[field - 1].kind : FieldKind::Text;
}

QString fieldCaption(qint32 field) {
  return field >= 1 && field <= kFieldCount ? LoadResString(kFields[field - 1].textId) : QString();
}

QList<qint32> codesFor(FieldKind kind) {
  auto range = [](qint32 first, qint32 last) {
    QList<qint32> codes;
    for (qint32 code = first; code <= last; ++code) codes.append(code);
    return codes;
  };
  switch (kind) {
    case FieldKind::Text:
      return range(1, 5);
    case FieldKind::Date:
      return range(6, 19);
    case FieldKind::Time:
      return range(20, 22);
    case FieldKind::Number:
      return range(23, 28);
    case FieldKind::Boolean:
      return range(29, 30);
  }
  return {};
}

QString conditionLabel(qint32 code) {
  if (code >= 1 && code <= 19) return LoadResString(607 + code);
  // Times share the last three date captions: 20 gives 624, as 17 does with 607 + 17. The
  // comparisons match as well: equal, not before, not after.
  if (code >= 20 && code <= 22) return LoadResString(604 + code);
  static const char* const kSigns[] = {"=", "<>", ">", "<", ">=", "<="};
  if (code >= 23 && code <= 28) return QString::fromLatin1(kSigns[code - 23]);
  // Booleans use only the first two signs, "=" for 29 and "<>" for 30.
  if (code == 29 || code == 30) return QString::fromLatin1(kSigns[code - 29]);
  return QString();
}

ValueInput inputFor(qint32 code) {
  if ((code >= 1 && code <= 5) || (code >= 23 && code <= 28)) return ValueInput::Text;
  if (code >= 17 && code <= 19) return ValueInput::Date;
  if (code >= 20 && code <= 22) return ValueInput::Time;
  if (code == 29 || code == 30) return ValueInput::Boolean;
  // Codes 6 to 16 end up here; they are measured from today and need no value.
  return ValueInput::None;
}

QVariant fieldValue(const CScheduleEl& item, qint32 field) {
  switch (field) {
    case fldSubject:
      return item.Subject();
    case fldDisplayText:
      return item.DisplayText();
    case fldCategory:
      return mv::model::variantText(item.Category());
    case fldNotes:
      return item.Notes();
    case fldDate:
      return item.StartDate();
    case fldTime:
      // An all-day item counts as starting at 0.0, which is midnight in an OLE date.
      return item.IsEvent() ? 0.0 : item.GetStartTime();
    case fldLength:
      return item.Length();
    case fldRoom:
      return item.Room();
    case fldAllDay:
      return item.IsEvent();
    default:
      return QVariant();
  }
}

bool check(qint32 code, const QVariant& v, const QVariant& c, const QDate& today) {
  if (code >= 1 && code <= 5) return checkText(code, mv::model::variantText(v), mv::model::variantText(c));
  if (code >= 6 && code <= 19) {
    const auto day = dateOf(v);
    return day && checkDate(code, *day, c, today);
  }
  if (code >= 20 && code <= 22) {
    const auto mine = minutesOf(v);
    const auto other = minutesOf(c);
    if (!mine || !other) return false;
    if (code == 20) return *mine == *other;
    return code == 21 ? *mine >= *other : *mine <= *other;
  }
  if (code >= 23 && code <= 28) {
    const auto mine = numberOf(v);
    const auto other = numberOf(c);
    // Both sides must be numbers. If one is not, even "<>" fails.
    return mine && other && compareNumbers(code, *mine, *other);
  }
  if (code == 29 || code == 30) {
    const auto mine = booleanOf(v);
    const auto other = booleanOf(c);
    // For code 30 with true against false, the inner comparison is false and so is code == 29,
    // which makes the condition hold.
    return mine && other && ((*mine == *other) == (code == 29));
  }
  return false;
}

bool occursIn(const QString& needle, const QString& text, Qt::CaseSensitivity cs) {
  // Qt finds an empty string in every text, even an empty one; here an empty text contains
  // nothing.
  if (needle.isEmpty()) return !text.isEmpty();
  return text.contains(needle, cs);
}

}  // namespace FindConditions
