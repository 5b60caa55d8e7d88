#pragma once

#include "mvschedule/model/xml/XmlFileOptions.h"

// The options of the task list's XML save or load.
class CXMLTaskParameters : public XmlFileOptions {
 public:
  // Values equal to their defaults are written too (True).
  bool SaveDefaults() const { return saveDefaults_; }
  void setSaveDefaults(bool value) { saveDefaults_ = value; }
  // The task list's columns are saved and loaded with the tasks (False).
  bool UseColumns() const { return useColumns_; }
  void setUseColumns(bool value) { useColumns_ = value; }

 private:
  bool saveDefaults_ = true;
  bool useColumns_ = false;
};
