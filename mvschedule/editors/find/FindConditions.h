#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class CScheduleEl;

// The searchable fields of the find dialog's Advanced page and the 30 condition codes that test
// them. Values stay typed: an item's date is its day count, a time its day fraction, the length a
// number, the all-day flag a boolean; only the texts a person reads are formatted.
namespace FindConditions {

enum class FieldKind { Text, Date, Time, Number, Boolean };

enum Field : qint32 {
  fldSubject = 1,
  fldDisplayText = 2,
  fldCategory = 3,
  fldNotes = 4,
  fldDate = 5,
  fldTime = 6,
  fldLength = 7,
  fldRoom = 8,
  fldAllDay = 9,
};
inline constexpr qint32 kFieldCount = 9;

// Kind of a field 1 to 9; Text for any other number.
FieldKind kindOf(qint32 field);
// The field's caption in the user's language ("Subject", "Display Text", ...); empty outside 1-9.
QString fieldCaption(qint32 field);

// The codes a kind offers, in the order of the condition list: text 1-5, date 6-19, time 20-22,
// number 23-28, boolean 29-30.
QList<qint32> codesFor(FieldKind kind);
// The label of a code ("contains", "today", ">=", ...); empty outside 1-30.
QString conditionLabel(qint32 code);
// Which value input a code needs: the text box for 1-5 and 23-28, the date picker for 17-19, the
// time picker for 20-22, the True/False list for 29-30, none for 6-16.
enum class ValueInput { None, Text, Date, Time, Boolean };
ValueInput inputFor(qint32 code);

// The item's value of a field: QString for the text fields, the day count of StartDate, the time
// of day of StartTime (midnight for an all-day item, as its start-time text reads), the Length as
// qint32, IsEvent as bool. Invalid outside 1-9.
QVariant fieldValue(const CScheduleEl& item, qint32 field);

// Whether value v passes code against the criterion's value c; today is the day the relative
// date codes count from (weeks run Sunday to Saturday). A c that does not read as what the code
// needs (a number for 23-28, a date for 17-19, a time for 20-22, a boolean for 29-30) fails, as
// does a code outside 1-30. Texts compare without regard to case; an empty c occurs only in a
// non-empty v.
bool check(qint32 code, const QVariant& v, const QVariant& c, const QDate& today);

// Whether needle occurs in text: an empty needle occurs in every non-empty text.
bool occursIn(const QString& needle, const QString& text, Qt::CaseSensitivity cs);

}  // namespace FindConditions
