#pragma once

#include <memory>
#include <vector>

#include "mvschedule/model/common/CRectangleEl.h"

// A list of rectangles, positions from 1, no keys. Raises no events.
class CRectangleCol {
 public:
  using List = std::vector<std::shared_ptr<CRectangleEl>>;

  // Appends a new rectangle; NewIndex becomes Count.
  std::shared_ptr<CRectangleEl> Add(qint32 lLeft, qint32 lTop, qint32 lRight, qint32 lBottom);
  // Empties the list; NewIndex stays.
  void Clear();
  qint32 Count() const { return static_cast<qint32>(items_.size()); }
  // The rectangle at 1-based Index; a bad position is shown in the error box and gives nullptr.
  std::shared_ptr<CRectangleEl> Item(qint32 Index) const;
  // Removes the rectangle at 1-based Index and sets NewIndex to 0; a bad position is shown in the
  // error box and changes nothing.
  void Remove(qint32 Index);
  // Count after the last Add, 0 after a Remove; 0 when new.
  qint32 NewIndex() const { return newIndex_; }

  List::const_iterator begin() const { return items_.begin(); }
  List::const_iterator end() const { return items_.end(); }

 private:
  List items_;
  qint32 newIndex_ = 0;
};
