#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>

class CScheduleEl;

// One row of the Advanced page's criteria list: a field (1-9), a condition code (1-30) and the
// value the condition compares with (a text, a day count, a time of day or a boolean; invalid when
// the code takes none).
struct FindCriterion {
  qint32 field = 0;
  qint32 code = 0;
  QVariant value;
};

// What one press of Find looks for. With at least one word an item is found when a word occurs in
// one of the ticked text fields, and nothing else is asked of it. With no word it must pass every
// criterion and, when bounds are given (More Choices "Specified"), each bound that is set.
class FindQuery {
 public:
  // The search words of a search text: split at every ",", each piece trimmed. An empty text
  // gives no words; a blank piece gives the empty word (which occurs in every non-empty field). A
  // word that repeats an earlier one without regard to case is dropped.
  static QStringList GetTexts(const QString& searchText);

  QStringList words;
  bool matchCase = false;
  // Ticked fields of the words page.
  bool inDisplayText = true;
  bool inSubject = true;
  bool inCategory = true;
  bool inNotes = true;

  QList<FindCriterion> criteria;

  // More Choices bounds: start at or after startTime, end (start plus length, on the same day) at
  // or before endTime, StartDate on or after startDate, on or before endDate. Times are day
  // fractions compared to the minute, dates day counts.
  bool specified = false;
  std::optional<double> startTime;
  std::optional<double> endTime;
  std::optional<double> startDate;
  std::optional<double> endDate;

  // Whether the item is found; today is the day the relative date conditions count from.
  bool matches(const CScheduleEl& item, const QDate& today) const;

  bool matchesWords(const CScheduleEl& item) const;
  // Every criterion passes (an empty list passes every item).
  bool CheckAdvanced(const CScheduleEl& item, const QDate& today) const;
  bool withinBounds(const CScheduleEl& item) const;
};
