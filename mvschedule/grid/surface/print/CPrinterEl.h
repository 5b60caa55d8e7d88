#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class CPrinterCol;

// An installed printer, as an element of a CPrinterCol. A host may keep one after it left its list.
class CPrinterEl final : public mv::detail::ListSlot {
 public:
  explicit CPrinterEl(QString deviceName = QString()) : deviceName_(std::move(deviceName)) {}

  // 1-based position in the list that holds it; 0 when it belongs to none.
  qint32 Index() const { return static_cast<qint32>(slotPosition()); }
  // The system's name of the printer; any text is stored, and the list finds it under the new name.
  QString DeviceName() const { return deviceName_; }
  void setDeviceName(const QString& value) {
    deviceName_ = value;
    slotNameChanged();
  }

  // Library only: the holding list, cleared when the printer leaves it; never keeps it alive.
  CPrinterCol* Parent() const { return parent_; }

 private:
  friend class CPrinterCol;

  QString deviceName_;
  CPrinterCol* parent_ = nullptr;
};
