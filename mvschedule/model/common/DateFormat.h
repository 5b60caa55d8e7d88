#pragma once

#include <QLocale>
#include <QString>

namespace mv::model {

// A date value written with one of the control's date/time format texts (HeaderDateFormat,
// DragFormatDate...), whose tokens are those hosts have always given:
//   d dd ddd dddd       day, two-digit day, short and long day name
//   ddddd dddddd        the locale's short and long date
//   w ww                day of the week (1 = Sunday), week of the year (1 January in week 1)
//   m mm mmm mmmm       month, two-digit month, short and long month name; right after an hour
//                       token m and mm are minutes
//   q y yy yyyy         quarter, day of the year, two- and four-digit year
//   h hh n nn s ss      hour, minute, second (one or two digits)
//   ttttt c             the locale's time; the short date and time
//   AM/PM am/pm A/P a/p AMPM   twelve-hour clock with that marker (AMPM: the locale's)
// Text in double quotes and a character after a backslash are copied; any other character is
// copied as it stands (separators, line breaks).
QString formatDate(double value, const QString& format, const QLocale& locale = QLocale::system());

}  // namespace mv::model
