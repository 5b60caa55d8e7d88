#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "mvschedule/grid/surface/print/CPrinterEl.h"
#include "mvschedule/model/resources/ResourceList.h"

// The installed printers in the system's order, each under its device name as key (unique
// without regard to case). Failures are shown in the error box under "CPrinterCol".
class CPrinterCol {
 public:
  using ElementPtr = std::shared_ptr<CPrinterEl>;
  using const_iterator = mv::detail::ElementList<CPrinterEl>::const_iterator;

  CPrinterCol() = default;
  ~CPrinterCol();
  CPrinterCol(const CPrinterCol&) = delete;
  CPrinterCol& operator=(const CPrinterCol&) = delete;

  qint32 Count() const { return printers_.count(); }
  // A key that converts to a 32-bit integer is a 1-based position (outside the list: the box with
  // "Index: " and the key, then nullptr); an empty text gives nullptr; any other text the first
  // printer of that DeviceName without regard to case, raising error 9 when there is none.
  ElementPtr Item(const QVariant& Key) const;

  const_iterator begin() const { return printers_.list.begin(); }
  const_iterator end() const { return printers_.list.end(); }

  // Library only.
  // Appends a printer of that name. A name already in the list (without regard to case) shows
  // the box (error 457) and gives nullptr; the list stays as it was.
  ElementPtr Add(const QString& deviceName);
  // Removes the printer at a position or under a name; its Parent is cleared first. A key that
  // names none shows the box.
  void Remove(const QVariant& Key);
  // Removes the first printer as often as there are printers, then starts an empty list.
  void Clear();

 private:
  // Empties the list without a box, each printer's Parent cleared.
  void releaseAll();

  mv::detail::ResourceList<CPrinterEl> printers_;
};
