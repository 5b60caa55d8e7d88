/*
 * Stores one category name, tells the list slot when it changes, and reads and writes it as a
 * child of its element.
 */
#include "mvschedule/model/resources/CSchCategoryEl.h"

#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CSchCategoryEl";
}

void CSchCategoryEl::setName(const QString& name) {
  // The comparison is case-sensitive, so going from "Red" to "red" still counts as a change.
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}

void CSchCategoryEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Category"));
    element.Children().Add(QStringLiteral("Name"), name_);
  });
}

bool CSchCategoryEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      if (child.Name().toLower() == u"name") setName(child.Text());
    }
    return true;
  });
}
