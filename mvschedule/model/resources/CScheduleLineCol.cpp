/*
 * Owns the time lines and turns changes to them into Refresh. Each line points back to this
 * collection, so its own setters can raise the signal too.
 */
#include "mvschedule/model/resources/CScheduleLineCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleLineCol";
}

CScheduleLineCol::CScheduleLineCol(QObject* parent) : QObject(parent) {}

CScheduleLineCol::~CScheduleLineCol() = default;

CScheduleLineCol::ElementPtr CScheduleLineCol::Add(double pdtStartTime, quint32 plColor) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto line = std::make_shared<CScheduleLineEl>();
    // Set before the values so that their changes raise Refresh: Add(0.5, 255) raises it three
    // times, Add(0, 0) once.
    line->setParent(this);
    line->setStartTimeValue(pdtStartTime);
    line->setColor(plColor);
    list_.append(line);
    emit Refresh();
    return line;
  });
}

void CScheduleLineCol::Clear() {
  // The starting count bounds the loop even if a Refresh handler adds lines; the second test stops
  // it if a handler removes some.
  for (qint32 n = Count(); n > 0 && Count() > 0; --n) Remove(1);
  list_.takeAll();
}

qint32 CScheduleLineCol::Count() const { return static_cast<qint32>(list_.size()); }

CScheduleLineCol::ElementPtr CScheduleLineCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    return list_.at(Index);
  });
}

void CScheduleLineCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(Index)->setParent(nullptr);
    emit Refresh();
  });
}
