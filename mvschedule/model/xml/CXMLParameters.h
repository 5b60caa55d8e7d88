#pragma once

#include <QString>

// The options of an XML write or read: a plain record, every member a stored value without checks.
// Holds what the appointment writers and readers honour; the control's export and import carry
// their further options (file, text, collection switches) in the same record.
class CXMLParameters {
 public:
  // Values equal to their defaults are written too (True). False leaves them out of the
  // appointment collection and the appointments.
  bool SaveDefaults() const { return saveDefaults_; }
  void setSaveDefaults(bool value) { saveDefaults_ = value; }
  // Appointment start times are written in universal time and read back into local time (False).
  bool EmployGMT() const { return employGMT_; }
  void setEmployGMT(bool value) { employGMT_ = value; }
  // Library only (empty). A write then holds only the appointment whose UniqueKey is this number;
  // a read is a dropped file: each appointment is offered through BeforeDragFromFile and
  // AfterDragFromFile, and further categories, files and icons are not read.
  const QString& ItemKey() const { return itemKey_; }
  void setItemKey(const QString& value) { itemKey_ = value; }

 private:
  bool saveDefaults_ = true;
  bool employGMT_ = false;
  QString itemKey_;
};
