#pragma once

#include <QString>
#include <memory>

#include "mvschedule/lists/tasks/CTaskItemEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/xml/XmlList.h"

class CTaskEl;
class XmlElement;

// The cells of one task, in column order, without keys. A change of a cell's text is passed to the
// owning task, which asks its list for a redraw of that row.
class CTaskItemCol {
 public:
  using ElementPtr = std::shared_ptr<CTaskItemEl>;
  // No task stores more cells than this; a file or drag naming more gives the rest up.
  static constexpr qint32 kMaxCells = 4096;

  CTaskItemCol() = default;
  ~CTaskItemCol();
  CTaskItemCol(const CTaskItemCol&) = delete;
  CTaskItemCol& operator=(const CTaskItemCol&) = delete;

  // The owning task; nullptr once the task released its cells.
  CTaskEl* Parent() const { return parent_; }
  void setParent(CTaskEl* parent) { parent_ = parent; }
  qint32 Count() const { return static_cast<qint32>(list_.size()); }
  // The cell at a position from 1; a bad position shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;

  // Library only: appends a cell with the text and returns it; NewIndex = Count.
  ElementPtr Add(const QString& text);
  // Library only: removes the cell at a position (a bad one shows the box); NewIndex = 0.
  void Remove(qint32 position);
  void Clear();
  // Library only: every cell's text becomes empty.
  void ClearText();
  // Library only: cell k takes the text of the other's cell k, for every k the other has (cells
  // missing here are not made).
  void CopyItems(const CTaskItemCol* other);
  // Library only: appends empty cells or drops cells from the end until there is one per column.
  void UpdateSubItems(qint32 columnCount);
  // Library only: while True, text changes are not passed on.
  bool SkipUpdate() const { return skipUpdate_; }
  void setSkipUpdate(bool value) { skipUpdate_ = value; }
  qint32 NewIndex() const { return newIndex_; }
  // Library only: a cell's text changed (0 for a cell in no list yet).
  void GoRefresh(qint32 position);

  // Library only: names the element "TaskItems" with one "TaskItem" per cell.
  void SaveToFile(XmlElement element) const;
  // Library only: child k (whatever its name) is read into cell k; a missing cell is appended when
  // create is True (up to kMaxCells) and the child skipped otherwise. True.
  bool LoadFromFile(const XmlList<XmlElement>& children, bool create);

  using const_iterator = mv::detail::ElementList<CTaskItemEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  mv::detail::ElementList<CTaskItemEl> list_{false};
  CTaskEl* parent_ = nullptr;
  bool skipUpdate_ = false;
  qint32 newIndex_ = 0;
};
