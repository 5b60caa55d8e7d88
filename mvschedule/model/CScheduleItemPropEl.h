#pragma once

#include <QString>

#include "mvschedule/model/ElementList.h"

// One free name/value text pair of an item.
class CScheduleItemPropEl final : public mv::detail::ListSlot {
 public:
  CScheduleItemPropEl() = default;

  QString Name() const { return name_; }
  void setName(const QString& name);
  // The default member.
  QString Value() const { return value_; }
  void setValue(const QString& value) { value_ = value; }

 private:
  QString name_;
  QString value_;
};
