#pragma once

#include <QtGlobal>

#include "mvschedule/model/recurrence/RecurrencePart.h"
#include <array>

class CRecurrence;
class XmlElement;

// Weekly part of a recurrence pattern. The day flags count from the system's first day of the
// week: UseSun is the first day of the week, UseSat the seventh.
class CRecurrenceWeek : public RecurrencePart {
 public:
  // Step in weeks, at least 1 (0 or below becomes 1). Default 1.
  qint32 WeekInterval() const { return weekInterval_ > 0 ? weekInterval_ : 1; }
  void setWeekInterval(qint32 value);

  // Default False each.
  bool UseSun() const { return days_[0]; }
  void setUseSun(bool value) { setDay(0, value); }
  bool UseMon() const { return days_[1]; }
  void setUseMon(bool value) { setDay(1, value); }
  bool UseTue() const { return days_[2]; }
  void setUseTue(bool value) { setDay(2, value); }
  bool UseWed() const { return days_[3]; }
  void setUseWed(bool value) { setDay(3, value); }
  bool UseThu() const { return days_[4]; }
  void setUseThu(bool value) { setDay(4, value); }
  bool UseFri() const { return days_[5]; }
  void setUseFri(bool value) { setDay(5, value); }
  bool UseSat() const { return days_[6]; }
  void setUseSat(bool value) { setDay(6, value); }
  // Flag of the k-th day of the week, k from 0 (UseSun) to 6 (UseSat); false outside.
  bool UseDay(int k) const { return k >= 0 && k < 7 && days_[k]; }
  void setDay(int k, bool value);

  // True when at least one day flag is set.
  bool IsValid() const;

  // Writes the part's values as children of element / reads them back through the setters.
  // ImportXML shows the error box and gives false on a value that does not read.
  void ExportXML(XmlElement& element) const;
  bool ImportXML(const XmlElement& element);

 private:
  qint32 weekInterval_ = 1;
  std::array<bool, 7> days_{};
};
