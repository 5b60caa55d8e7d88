#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// One free name/value text pair of an item.
class CScheduleItemPropEl final : public mv::detail::ListSlot {
 public:
  CScheduleItemPropEl() = default;

  QString Name() const { return name_; }
  void setName(const QString& name);
  // The default member.
  QString Value() const { return value_; }
  void setValue(const QString& value) { value_ = value; }

  // Library only: names the element "ExtraProperty" with "Name" and "Value".
  void SaveToFile(XmlElement element) const;
  // Library only: reads "name" and "value". True.
  bool LoadFromFile(const XmlElement& element);

 private:
  QString name_;
  QString value_;
};
