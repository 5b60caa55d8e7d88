#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// Data types of extra fields.
enum ScheduleExtraDataTypes : qint32 {
  sdtText = 0,
  sdtNumber = 1,
  sdtBoolean = 2,
  sdtDate = 3,
};

// One extra-field definition: a name and a data type. Held by CScheduleExtraFieldDefCol.
class CScheduleExtraFieldDefEl final : public mv::detail::ListSlot {
 public:
  CScheduleExtraFieldDefEl() = default;

  // Empty at creation.
  QString Name() const { return name_; }
  void setName(const QString& name);
  // sdtText at creation.
  qint32 DataType() const { return dataType_; }
  // Library only: values outside 0 to 3 become sdtText.
  void setDataType(qint32 dataType);

  // Library only: names the element "ExtraField" with "DataType" and "Name".
  void SaveToFile(XmlElement element) const;
  // Library only: reads "datatype" and "name"; False after a failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

  // A data type outside 0 to 3 taken as sdtText.
  static qint32 normalisedDataType(qint32 dataType);

 private:
  QString name_;
  qint32 dataType_ = sdtText;
};
