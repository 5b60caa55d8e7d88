#pragma once

#include <QString>
#include <QtGlobal>

#include "mvschedule/lists/tasks/TaskListConstants.h"
#include "mvschedule/model/common/ElementList.h"

class CTaskColumnCol;
class XmlElement;

// One user column of a task list: its caption (also its key), how its cells are edited, its width.
class CTaskColumnEl final : public mv::detail::ListSlot {
 public:
  CTaskColumnEl() = default;

  // ctNoEdit, ctText, ctDate or ctTime; any other value is stored as ctNoEdit.
  TaskListColumnTypeConstants ColumnType() const { return columnType_; }
  void setColumnType(qint32 value);
  CTaskColumnCol* Parent() const { return parent_; }
  // Position in Parent from 1; 0 without Parent.
  qint32 Index() const { return static_cast<qint32>(slotPosition()); }
  // The header text and key; set when the column is made.
  const QString& Caption() const { return caption_; }
  // Pixels (0 for a column made outside Add); negative values are stored as 0. Redraws the list.
  qint32 Width() const { return width_; }
  void setWidth(qint32 value);

  // Library only.
  void setCaption(const QString& caption);
  void setParent(CTaskColumnCol* parent) { parent_ = parent; }
  // Left pixel before horizontal scrolling: 40 for the first column, then where the previous ends.
  qint32 Left() const { return left_; }
  void setLeft(qint32 value) { left_ = value; }
  // The name the columns' index finds the column under.
  const QString& Name() const { return caption_; }

  // Library only: names the element "Column" with Caption, ColumnType and Width (those that
  // differ from empty or 0, all with saveDefaults).
  void SaveToFile(XmlElement element, bool saveDefaults) const;
  // Library only: "caption", "columntype", "width". False after a failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

 private:
  QString caption_;
  TaskListColumnTypeConstants columnType_ = ctNoEdit;
  qint32 width_ = 0;
  qint32 left_ = 0;
  CTaskColumnCol* parent_ = nullptr;
};
