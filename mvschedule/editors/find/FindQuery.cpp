/*
 * Decides whether one schedule item is found by a query, and turns typed search text into words.
 * Having words or not selects the path: with words the ticked text fields alone decide, without
 * them the item must pass the criteria and then any specified bounds. Field reading and comparison
 * are left to FindConditions, while time bounds are worked out here in whole minutes of the day.
 * The tests change nothing in the query, so one query can serve a whole run over many items.
 */
#include "mvschedule/editors/find/FindQuery.h"

#include <QSet>

#include "mvschedule/editors/find/FindConditions.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "platform/OleDate.h"

namespace {

constexpr int kMinutesPerDay = 1440;

// Drops the seconds, so a day fraction of 0.5 gives 720 and 12:00:40 compares equal to 12:00.
int minutesOfDay(double time) {
  const QTime t = mv::OleDate::toTime(time);
  return t.hour() * 60 + t.minute();
}

// The item's start as its start-time text reads: midnight for an all-day item.
int startMinutes(const CScheduleEl& item) { return item.IsEvent() ? 0 : minutesOfDay(item.GetStartTime()); }

// The second test lets a value a rounding error below the bound still count as on it.
bool onOrAfter(double value, double bound) { return value >= bound || mv::OleDate::equal(value, bound); }

}  // namespace

// "Dentist, x ,dentist" gives "Dentist" and "x": the first spelling is kept. "," gives a single
// empty word, since its second blank piece repeats the first.
QStringList FindQuery::GetTexts(const QString& searchText) {
  QStringList words;
  if (searchText.isEmpty()) return words;
  QSet<QString> seen;
  for (const QString& piece : searchText.split(u',')) {
    const QString word = piece.trimmed();
    // A repeated word adds nothing to the search; it is dropped without a word to the user.
    const QString folded = word.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    words.append(word);
  }
  return words;
}

// A query with no words, no criteria and no specified bounds finds every item.
bool FindQuery::matches(const CScheduleEl& item, const QDate& today) const {
  if (!words.isEmpty()) return matchesWords(item);
  if (!CheckAdvanced(item, today)) return false;
  return !specified || withinBounds(item);
}

// The category is converted to text once, ahead of the loop, because it is the same for each word.
// The first hit ends the search.
bool FindQuery::matchesWords(const CScheduleEl& item) const {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString category = inCategory ? mv::model::variantText(item.Category()) : QString();
  for (const QString& word : words) {
    if (inCategory && FindConditions::occursIn(word, category, cs)) return true;
    if (inNotes && FindConditions::occursIn(word, item.Notes(), cs)) return true;
    if (inSubject && FindConditions::occursIn(word, item.Subject(), cs)) return true;
    if (inDisplayText && FindConditions::occursIn(word, item.DisplayText(), cs)) return true;
  }
  return false;
}

bool FindQuery::CheckAdvanced(const CScheduleEl& item, const QDate& today) const {
  for (const FindCriterion& criterion : criteria) {
    const QVariant value = FindConditions::fieldValue(item, criterion.field);
    if (!FindConditions::check(criterion.code, value, criterion.value, today)) return false;
  }
  return true;
}

// An item at 23:00 lasting 60 minutes has end 1380 + 60 = 1440 and so fails whatever end time is
// set. Unset bounds are passed over.
bool FindQuery::withinBounds(const CScheduleEl& item) const {
  const int start = startMinutes(item);
  if (startTime && start < minutesOfDay(*startTime)) return false;
  if (endTime) {
    const int end = start + item.Length();
    // An item that runs past midnight ends on another day: no time of this day bounds it.
    if (end >= kMinutesPerDay || end > minutesOfDay(*endTime)) return false;
  }
  if (startDate && !onOrAfter(item.StartDate(), *startDate)) return false;
  // The arguments are swapped to ask whether StartDate is on or before endDate.
  if (endDate && !onOrAfter(*endDate, item.StartDate())) return false;
  return true;
}
