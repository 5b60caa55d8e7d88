#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// One available time slot of a provider: a start time of day and a length in minutes.
class CProvTimeEl final : public mv::detail::ListSlot {
 public:
  CProvTimeEl() = default;

  // Minutes; not tested.
  qint32 Length() const { return length_; }
  // Library only: stores any value.
  void setLength(qint32 length) { length_ = length; }
  // The start as "hh:nn" (24-hour).
  QString StartTime() const;
  // Library only: a text the locale reads as a date or time gives the start its time of day;
  // any other text raises 0x80040000 "Invalid property value!".
  void setStartTime(const QString& text);
  // Library only: the time of day of a day count (whole seconds).
  void setStartTimeValue(double dateValue);
  // Library only: the start cut to whole minutes, as a time value.
  double GetStartTime() const;

  // Library only: names the element "Times" with "StartTime" (minutes since midnight) and "Length".
  void SaveToFile(XmlElement element) const;
  // Library only: reads "starttime" and "length"; False after a failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

 private:
  double start_ = 0;
  qint32 length_ = 0;
};
