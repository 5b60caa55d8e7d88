#include "mvschedule/model/resources/CProvTimeCol.h"

#include <QTime>
#include <algorithm>

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {
constexpr const char* kModule = "CProvTimeCol";

// A slot's start in whole minutes since midnight, as its "hh:nn" text shows it.
qint64 startMinutes(const CProvTimeEl& slot) {
  const QTime t = mv::OleDate::toTime(slot.GetStartTime());
  return t.hour() * 60 + t.minute();
}
}  // namespace

CProvTimeCol::CProvTimeCol(QObject* parent) : QObject(parent) {}

CProvTimeCol::~CProvTimeCol() = default;

CProvTimeCol::ElementPtr CProvTimeCol::Add(double pdtStartTime, qint32 plLength) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto slot = std::make_shared<CProvTimeEl>();
    slot->setStartTimeValue(pdtStartTime);
    slot->setLength(plLength);
    list_.append(slot);
    // A slot added after a merge may meet the merged ones.
    merged_ = false;
    return slot;
  });
}

void CProvTimeCol::Clear() {
  for (qint32 n = Count(); n > 0 && list_.size() > 0; --n) list_.takeAt(1);
  list_.takeAll();
}

qint32 CProvTimeCol::Count() {
  Refresh();
  return static_cast<qint32>(list_.size());
}

CProvTimeCol::ElementPtr CProvTimeCol::Item(qint32 Index) {
  Refresh();
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    return list_.at(Index);
  });
}

void CProvTimeCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(Index);
  });
}

void CProvTimeCol::Refresh() {
  if (merged_ || merging_) return;
  merging_ = true;
  mv::reportErrors(kModule, "Refresh", [&] {
    while (mergeOnce()) {
    }
    merged_ = true;
  });
  merging_ = false;
}

// Walks the slots from the first; the first pair that meets (overlapping, containing or
// touching) becomes one slot at the earlier position. Gives whether it merged a pair, so the
// walk starts again from the first slot.
bool CProvTimeCol::mergeOnce() {
  const qsizetype n = list_.size();
  for (qsizetype p = 1; p <= n; ++p) {
    CProvTimeEl& first = *list_.at(p);
    const qint64 s1 = startMinutes(first), e1 = s1 + first.Length();
    for (qsizetype q = p + 1; q <= n; ++q) {
      const CProvTimeEl& second = *list_.at(q);
      const qint64 s2 = startMinutes(second), e2 = s2 + second.Length();
      const bool meet =
          (s2 >= s1 && e2 <= e1) || (s2 <= s1 && e2 >= e1) || (s1 <= s2 && s2 <= e1) || (s2 <= s1 && s1 <= e2);
      if (!meet) continue;
      const qint64 start = std::min(s1, s2);
      first.setStartTimeValue(static_cast<double>(start) / 1440.0);
      first.setLength(static_cast<qint32>(std::max(e1, e2) - start));
      list_.takeAt(q);
      return true;
    }
  }
  return false;
}

void CProvTimeCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleTimes"));
    for (const ElementPtr& slot : list_) slot->SaveToFile(element.Children().Add(QString()));
  });
}

bool CProvTimeCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : children) {
      if (ElementPtr slot = Add(0, 60)) slot->LoadFromFile(child);
    }
    return true;
  });
}
