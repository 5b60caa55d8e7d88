/*
 * Stores an extra field's name and data type, calling slotNameChanged when the name changes.
 */
#include "mvschedule/model/CScheduleExtraFieldDefEl.h"

void CScheduleExtraFieldDefEl::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}

void CScheduleExtraFieldDefEl::setDataType(qint32 dataType) { dataType_ = normalisedDataType(dataType); }

qint32 CScheduleExtraFieldDefEl::normalisedDataType(qint32 dataType) {
  // Types outside sdtText to sdtDate become sdtText.
  return dataType >= sdtText && dataType <= sdtDate ? dataType : sdtText;
}
