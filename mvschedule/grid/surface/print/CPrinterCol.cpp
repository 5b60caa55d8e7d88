/*
 * Holds the printers in a keyed list and keeps each one's parent pointer in step with its
 * membership: set once appended, cleared on leaving. Elements are shared and can outlive the list,
 * so a pointer left set would dangle.
 */
#include "mvschedule/grid/surface/print/CPrinterCol.h"

#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CPrinterCol";
}

CPrinterCol::~CPrinterCol() {
  mv::ignoreErrors([&] { releaseAll(); });
}

CPrinterCol::ElementPtr CPrinterCol::Item(const QVariant& Key) const { return printers_.item(Key, kModule, "Index: "); }

CPrinterCol::ElementPtr CPrinterCol::Add(const QString& deviceName) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    if (printers_.list.countOf(deviceName) > 0) throw mv::model::duplicateKey();
    auto printer = std::make_shared<CPrinterEl>(deviceName);
    printers_.list.append(printer);
    printer->parent_ = this;
    return printer;
  });
}

void CPrinterCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 position = printers_.removalPosition(Key);
    if (!printers_.list.contains(position)) throw mv::model::subscriptOutOfRange();
    printers_.list.at(position)->parent_ = nullptr;
    printers_.list.takeAt(position);
  });
}

void CPrinterCol::Clear() {
  // The count taken at the start bounds the loop, so it ends even when a Remove fails and its
  // printer stays; releaseAll then detaches what is left.
  for (qint32 n = Count(); n > 0 && Count() > 0; --n) Remove(1);
  releaseAll();
}

void CPrinterCol::releaseAll() {
  for (const ElementPtr& printer : printers_.list.takeAll()) printer->parent_ = nullptr;
}
