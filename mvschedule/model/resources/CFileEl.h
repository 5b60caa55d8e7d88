#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// One file attached to an appointment.
class CFileEl final : public mv::detail::ListSlot {
 public:
  CFileEl() = default;

  QString FileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }

  // Library only: names the element "File" with "FileName" when the name is not empty.
  void SaveToFile(XmlElement element) const;
  // Library only: reads "filename". True.
  bool LoadFromFile(const XmlElement& element);

 private:
  QString fileName_;
};
