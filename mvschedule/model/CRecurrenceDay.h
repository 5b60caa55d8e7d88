#pragma once

#include <QtGlobal>

class CRecurrence;
class XmlElement;

enum RecurrenceDayConstants : qint32 { rdcDayInterval = 1, rdcDayWeekdays = 2 };

// Daily part of a recurrence pattern.
class CRecurrenceDay {
 public:
  // rdcDayInterval (default): every DayInterval days; rdcDayWeekdays: Monday to Friday. Any other
  // value becomes rdcDayInterval.
  qint32 RecurrenceMode() const { return recurrenceMode_; }
  void setRecurrenceMode(qint32 value);
  // Step in days, at least 1 (0 or below becomes 1). Default 1.
  qint32 DayInterval() const { return dayInterval_ > 0 ? dayInterval_ : 1; }
  void setDayInterval(qint32 value);

  bool IsValid() const;

  // The owning pattern; null once it ended.
  // Writes the part's values as children of element / reads them back through the setters.
  // ImportXML shows the error box and gives false on a value that does not read.
  void ExportXML(XmlElement& element) const;
  bool ImportXML(const XmlElement& element);

  CRecurrence* Parent() const { return parent_; }
  void setParent(CRecurrence* parent) { parent_ = parent; }

 private:
  void changed();

  qint32 recurrenceMode_ = rdcDayInterval;
  qint32 dayInterval_ = 1;
  CRecurrence* parent_ = nullptr;
};
