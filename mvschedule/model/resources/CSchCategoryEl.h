#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// One further category of an appointment: the name chosen from one category group, or empty.
class CSchCategoryEl final : public mv::detail::ListSlot {
 public:
  CSchCategoryEl() = default;

  // Any text, no tests.
  QString Name() const { return name_; }
  void setName(const QString& name);

  // Library only: names the element "Category" with "Name" (also when empty).
  void SaveToFile(XmlElement element) const;
  // Library only: "name" sets the name unchanged. True.
  bool LoadFromFile(const XmlElement& element);

 private:
  QString name_;
};
