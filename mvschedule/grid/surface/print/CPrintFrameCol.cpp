/*
 * Keeps the frames in a vector and, beside it, a hash from each cell to the position of its first
 * frame. Add extends both, while Remove rebuilds the hash because later positions shift. ItemByCor
 * uses a stored position without a range check, so whatever changes the vector must bring the hash
 * up to date.
 */
#include "mvschedule/grid/surface/print/CPrintFrameCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CPrintFrameCol";
}

CPrintFrameCol::ElementPtr CPrintFrameCol::Add(qint32 row, qint32 column) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto frame = std::make_shared<CPrintFrameEl>(row, column);
    frames_.push_back(frame);
    // A position already stored is written back, so a second frame for cell (2, 3) leaves
    // ItemByCor on the first.
    byCor_.insert(key(row, column), byCor_.value(key(row, column), frames_.size() - 1));
    return frame;
  });
}

void CPrintFrameCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    frames_.erase(frames_.begin() + (Index - 1));
    reindex();
  });
}

void CPrintFrameCol::Clear() {
  frames_.clear();
  byCor_.clear();
}

CPrintFrameCol::ElementPtr CPrintFrameCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    return frames_[std::size_t(Index - 1)];
  });
}

CPrintFrameCol::ElementPtr CPrintFrameCol::ItemByCor(qint32 lXCor, qint32 lYCor) const {
  const auto found = byCor_.constFind(key(lXCor, lYCor));
  return found == byCor_.constEnd() ? nullptr : frames_[*found];
}

void CPrintFrameCol::reindex() {
  byCor_.clear();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const quint64 k = key(frames_[i]->Row(), frames_[i]->Column());
    if (!byCor_.contains(k)) byCor_.insert(k, i);
  }
}
