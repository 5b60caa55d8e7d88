#pragma once

#include <QString>

#include "mvschedule/model/common/ElementList.h"

class CTaskItemCol;
class XmlElement;

// One cell of a task: the text shown under one column.
class CTaskItemEl final : public mv::detail::ListSlot {
 public:
  CTaskItemEl() = default;

  // Position in its cells from 1; 0 while in none.
  qint32 Index() const { return static_cast<qint32>(slotPosition()); }
  // Empty at creation. Setting it asks the owning task's list to redraw the row, unless the cells
  // are being reshaped (SkipUpdate).
  const QString& Text() const { return text_; }
  void setText(const QString& text);

  // Library only: the cells' SkipUpdate; False without cells.
  bool SkipUpdate() const;
  CTaskItemCol* Parent() const { return parent_; }
  void setParent(CTaskItemCol* parent) { parent_ = parent; }

  // Library only: names the element "TaskItem" with one child "Text" (also when empty).
  void SaveToFile(XmlElement element) const;
  // Library only: a child "text" (any case) sets Text. True.
  bool LoadFromFile(const XmlElement& element);

 private:
  QString text_;
  CTaskItemCol* parent_ = nullptr;
};
