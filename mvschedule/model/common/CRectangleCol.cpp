/*
 * Stores shared rectangles in a plain vector and turns 1-based positions into vector slots through
 * ListPosition::check. Adding runs without the error box, while reading and removing by position
 * report their failures through mv::reportErrors.
 */
#include "mvschedule/model/common/CRectangleCol.h"

#include "mvschedule/model/common/ListPosition.h"
#include "platform/ErrorBox.h"

std::shared_ptr<CRectangleEl> CRectangleCol::Add(qint32 lLeft, qint32 lTop, qint32 lRight, qint32 lBottom) {
  auto rectangle = std::make_shared<CRectangleEl>(lLeft, lTop, lRight, lBottom);
  items_.push_back(rectangle);
  newIndex_ = Count();
  return rectangle;
}

void CRectangleCol::Clear() { items_.clear(); }

std::shared_ptr<CRectangleEl> CRectangleCol::Item(qint32 Index) const {
  return mv::reportErrors("CRectangleCol", "Item", std::shared_ptr<CRectangleEl>(),
                          [&] { return items_[ListPosition::check(Index, items_.size())]; });
}

void CRectangleCol::Remove(qint32 Index) {
  mv::reportErrors("CRectangleCol", "Remove", [&] {
    // The position is checked before the erase, so a bad one leaves both the list and newIndex_
    // untouched.
    items_.erase(items_.begin() + ListPosition::check(Index, items_.size()));
    newIndex_ = 0;
  });
}
