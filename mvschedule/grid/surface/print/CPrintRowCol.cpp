/*
 * Keeps the lengths as a plain ordered list and adds them up on demand, so no stored total or
 * offset has to follow an insertion or removal. Item and Remove check the position before they
 * touch the vector.
 */
#include "mvschedule/grid/surface/print/CPrintRowCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CPrintRowCol";
}

CPrintRowCol::ElementPtr CPrintRowCol::Add(qint32 lLength, qint32 lIndex) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    if (lIndex < 0 || lIndex > Count() + 1) throw mv::model::subscriptOutOfRange();
    auto row = std::make_shared<CPrintRowEl>(lLength);
    if (lIndex == 0 || lIndex == Count() + 1)
      rows_.push_back(row);
    else
      rows_.insert(rows_.begin() + (lIndex - 1), row);
    return row;
  });
}

CPrintRowCol::ElementPtr CPrintRowCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    return rows_[std::size_t(Index - 1)];
  });
}

void CPrintRowCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    rows_.erase(rows_.begin() + (Index - 1));
  });
}

qint64 CPrintRowCol::TotalLength() const { return StartOf(Count() + 1); }

// With lengths 100, 200 and 300, StartOf(3) gives 300; an Index of 1 or less gives 0, and one
// beyond the end gives the total, which TotalLength relies on.
qint64 CPrintRowCol::StartOf(qint32 Index) const {
  qint64 sum = 0;
  for (qint32 i = 1; i < Index && i <= Count(); ++i) sum += rows_[std::size_t(i - 1)]->Length();
  return sum;
}
