/*
 * Stores one name/value pair and carries it to and from XML. Only a changed name calls
 * slotNameChanged; the value is plain storage.
 */
#include "mvschedule/model/resources/CScheduleItemPropEl.h"

#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleItemPropEl";
}

void CScheduleItemPropEl::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}

void CScheduleItemPropEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraProperty"));
    element.Children().Add(QStringLiteral("Name"), name_);
    element.Children().Add(QStringLiteral("Value"), value_);
  });
}

bool CScheduleItemPropEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // Lower-casing makes "NAME" and "Name" equal. Unknown children are ignored, and a missing
      // one leaves its field as it was.
      const QString name = child.Name().toLower();
      if (name == u"name") {
        setName(child.Text());
      } else if (name == u"value") {
        setValue(child.Text());
      }
    }
    return true;
  });
}
