#pragma once

#include <QString>

#include "mvschedule/model/ElementList.h"

// One further category of an appointment: the name chosen from one category group, or empty.
class CSchCategoryEl final : public mv::detail::ListSlot {
 public:
  CSchCategoryEl() = default;

  // Any text, no tests.
  QString Name() const { return name_; }
  void setName(const QString& name);

 private:
  QString name_;
};
