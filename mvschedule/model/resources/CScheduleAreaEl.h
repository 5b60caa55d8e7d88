#pragma once

#include <QPointer>
#include <QString>

#include "mvschedule/model/common/ElementList.h"

class CScheduleAreaCol;
class XmlElement;

// A marked part of the grid: any combination of a date, a room and a time span, with a colour and
// a text. Wildcards: date -3 (any date), room "" (any room), start time -2 with length 0 (any time).
class CScheduleAreaEl final : public mv::detail::ListSlot {
 public:
  static constexpr double kAnyDate = -3;
  static constexpr double kNoTime = -2;

  CScheduleAreaEl() = default;

  // Empty at creation; a change makes the parent raise Refresh.
  QString Text() const { return text_; }
  void setText(const QString& text);
  // Position in the parent's list; 0 without parent or when not in it.
  qint32 Index() const;
  // 0x00FF00 at creation (Add gives the collection's DefaultColor); the setter makes the parent
  // raise Refresh on a change.
  quint32 Color() const { return color_; }
  void setColor(quint32 color);
  // The day (time of day dropped), or -3 for any date.
  double StartDate() const { return startDate_; }
  // A room's name or position as text, or "" for any room; as stored.
  QString Room() const { return room_; }
  // "hh:nn"; for an area without a time the locale's short date text of the value -2.
  QString StartTime() const;
  // Minutes.
  qint32 Length() const { return length_; }

  // Library only.
  // The kind from the parts the area names: 1 date, 2 room, 3 time, 4 date and room, 5 date and
  // time, 6 room and time, 7 all three; unchanged when it names none; 0 at creation.
  qint32 ObjectType() const { return objectType_; }
  void CalculateObjectType();
  // The start cut to whole minutes; midnight for an area without a time.
  double GetStartTime() const;
  // The stored start: a time of day, or -2.
  double StartTimeValue() const { return startTime_; }
  // The date part of the value (-3 stays -3); recomputes ObjectType.
  void setStartDate(double date);
  void setRoom(const QString& room);
  void setLength(qint32 length);
  // A text the locale reads as a date or time: -2 stays -2, anything else gives its time of day;
  // recomputes ObjectType. Any other text raises 0x80040000 "Invalid property value!".
  void setStartTime(const QString& text);
  void setStartTimeValue(double time);
  CScheduleAreaCol* Parent() const;
  void setParent(CScheduleAreaCol* parent);
  // Names the element "Area" with "StartDate" (day number), "Room", "StartTime" (minutes since
  // midnight, -2880 without a time), "Length", "Color" and "Text".
  void SaveToFile(XmlElement element) const;
  // Reads those children (without the pairing test of Add). A failure ends the reading in the
  // box: False.
  bool LoadFromFile(const XmlElement& element);

 private:
  void refreshParent();

  double startDate_ = 0;
  QString room_;
  double startTime_ = 0;
  qint32 length_ = 0;
  quint32 color_ = 0x00FF00;
  QString text_;
  qint32 objectType_ = 0;
  QPointer<CScheduleAreaCol> parent_;
};
