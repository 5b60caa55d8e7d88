#pragma once

#include <QHash>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "mvschedule/grid/surface/print/CPrintFrameEl.h"

// The frames of a picture the print engine lays out, in the order they were added (the engine
// adds them column by column, so frame k = (column - 1) x rows + row). Positions are 1-based;
// failures show the error box under "CPrintFrameCol".
class CPrintFrameCol {
 public:
  using ElementPtr = std::shared_ptr<CPrintFrameEl>;
  using const_iterator = std::vector<ElementPtr>::const_iterator;

  // Library only: appends a frame at that position, without a picture.
  ElementPtr Add(qint32 row, qint32 column);
  // Library only: removes the frame at a position, with its picture.
  void Remove(qint32 Index);
  void Clear();
  qint32 Count() const { return static_cast<qint32>(frames_.size()); }
  ElementPtr Item(qint32 Index) const;
  // The first frame whose Row is lXCor and whose Column is lYCor; nullptr when there is none.
  ElementPtr ItemByCor(qint32 lXCor, qint32 lYCor) const;

  const_iterator begin() const { return frames_.begin(); }
  const_iterator end() const { return frames_.end(); }

 private:
  static quint64 key(qint32 row, qint32 column) { return (quint64(quint32(row)) << 32) | quint32(column); }
  void reindex();

  std::vector<ElementPtr> frames_;
  // Position (0-based) of the first frame at each cell, so a page looks its cells up directly.
  QHash<quint64, std::size_t> byCor_;
};
