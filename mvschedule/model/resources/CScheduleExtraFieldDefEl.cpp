/*
 * Stores the name and data type of one extra field and reads and writes them as XML. Both ways of
 * setting the type, by caller or by file, pass through normalisedDataType, so the stored type is
 * one of the four known ones.
 */
#include "mvschedule/model/resources/CScheduleExtraFieldDefEl.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleExtraFieldDefEl";
}

void CScheduleExtraFieldDefEl::setName(const QString& name) {
  // An unchanged name sends no notice to the list. Uniqueness is not tested here but when the
  // definition is added.
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}

void CScheduleExtraFieldDefEl::setDataType(qint32 dataType) { dataType_ = normalisedDataType(dataType); }

qint32 CScheduleExtraFieldDefEl::normalisedDataType(qint32 dataType) {
  // Both 4 and -1 become sdtText, for example.
  return dataType >= sdtText && dataType <= sdtDate ? dataType : sdtText;
}

void CScheduleExtraFieldDefEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraField"));
    element.Children().Add(QStringLiteral("DataType"), QString::number(dataType_));
    element.Children().Add(QStringLiteral("Name"), name_);
  });
}

bool CScheduleExtraFieldDefEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // Tags match in any case, and a missing one leaves its field as it was.
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"datatype") {
        setDataType(mv::model::readLong(child.Text()));
      } else if (name == u"name") {
        setName(child.Text());
      }
    }
    return true;
  });
}
