#pragma once

#include <QtGlobal>

#include "mvschedule/model/recurrence/RecurrencePart.h"

class CRecurrence;
class XmlElement;

enum RecurrenceMonthConstants : qint32 { rmcMonthInterval = 1, rmcMonthOrdinal = 2 };
enum RecurrenceMonthOrdinalDayConstants : qint32 {
  rmodDay = 0,
  rmodWeekday = 1,
  rmodWeekendDay = 2,
  rmodSunday = 3,
  rmodMonday = 4,
  rmodTuesday = 5,
  rmodWednesday = 6,
  rmodThursday = 7,
  rmodFriday = 8,
  rmodSaturday = 9
};
enum RecurrenceMonthOrdinalConstants : qint32 { rmoFirst = 1, rmoSecond = 2, rmoThird = 3, rmoFourth = 4, rmoLast = 5 };

// Monthly part of a recurrence pattern. Default: the first Monday of every month.
class CRecurrenceMonth : public RecurrencePart {
 public:
  // rmcMonthInterval (default): day DayInterval of every MonthInterval months; rmcMonthOrdinal:
  // the DayOrdinal DayPosition. Any other value becomes rmcMonthInterval.
  qint32 RecurrenceMode() const { return recurrenceMode_; }
  void setRecurrenceMode(qint32 value);
  // Step in months; 0 or below becomes 1. Default 1.
  qint32 MonthInterval() const { return monthInterval_; }
  void setMonthInterval(qint32 value);
  // Day of the month for rmcMonthInterval; 0 or below becomes 1. Default 1.
  qint32 DayInterval() const { return dayInterval_; }
  void setDayInterval(qint32 value);
  // rmodDay .. rmodSaturday (0 to 9); anything else becomes rmodWeekday. Default rmodMonday.
  qint32 DayPosition() const { return dayPosition_; }
  void setDayPosition(qint32 value);
  // rmoFirst .. rmoLast (1 to 5); anything else becomes rmoFourth. Default rmoFirst.
  qint32 DayOrdinal() const { return dayOrdinal_; }
  void setDayOrdinal(qint32 value);

  // Always true.
  bool IsValid() const { return true; }

  // Writes the part's values as children of element / reads them back through the setters.
  // ImportXML shows the error box and gives false on a value that does not read.
  void ExportXML(XmlElement& element) const;
  bool ImportXML(const XmlElement& element);

 private:
  qint32 recurrenceMode_ = rmcMonthInterval;
  qint32 monthInterval_ = 1;
  qint32 dayInterval_ = 1;
  qint32 dayPosition_ = rmodMonday;
  qint32 dayOrdinal_ = rmoFirst;
};
