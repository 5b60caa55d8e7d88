/*
 * Holds the file name of one attachment as plain text, without testing it or opening the file.
 */
#pragma once

#include <QString>

#include "mvschedule/model/ElementList.h"

// One file attached to an appointment.
class CFileEl final : public mv::detail::ListSlot {
 public:
  CFileEl() = default;

  QString FileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }

 private:
  QString fileName_;
};
