#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

#include "mvschedule/grid/surface/print/CPrintRowEl.h"

// The row heights (or column widths) of a picture the print engine lays out, top to bottom (left
// to right). Positions are 1-based; failures show the error box under "CPrintRowCol" and the
// member returns nothing or 0.
class CPrintRowCol {
 public:
  using ElementPtr = std::shared_ptr<CPrintRowEl>;
  using const_iterator = std::vector<ElementPtr>::const_iterator;

  // A new element of lLength twips at lIndex: 0 or Count + 1 appends, 1 to Count inserts before
  // that position; anything else is error 9 (shown in the box) and gives nullptr.
  ElementPtr Add(qint32 lLength, qint32 lIndex = 0);
  void Clear() { rows_.clear(); }
  qint32 Count() const { return static_cast<qint32>(rows_.size()); }
  // nullptr (after the box) for a position outside the list.
  ElementPtr Item(qint32 Index) const;
  void Remove(qint32 Index);
  // The sum of all lengths.
  qint64 TotalLength() const;
  // The sum of the lengths before position Index (1-based): where that row starts.
  qint64 StartOf(qint32 Index) const;

  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }

 private:
  std::vector<ElementPtr> rows_;
};
