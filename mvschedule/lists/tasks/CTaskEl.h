#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <memory>

#include "mvschedule/model/common/LiveCount.h"
#include "mvschedule/model/resources/ExtraFieldOwner.h"

class CScheduleExtraFieldCol;
class CScheduleExtraFieldDefCol;
class CScheduleItemPropCol;
class CTaskCol;
class CTaskColumnCol;
class CTaskItemCol;
class XmlElement;
template <class T>
class PositionedList;

// One task of a task list: a few host values, one cell text per column, typed extra-field values
// and free extra properties. Held by shared_ptr: a host may keep a task after it left its list,
// but its cells, extra fields and extra properties are gone then.
class CTaskEl final : public mv::LiveCount, public ExtraFieldOwner {
 public:
  // A new task outside any list, with its own UniqueKey and empty cells.
  static std::shared_ptr<CTaskEl> create();
  ~CTaskEl();
  CTaskEl(const CTaskEl&) = delete;
  CTaskEl& operator=(const CTaskEl&) = delete;

  // A host value; no effect on the display (0). Sets IsDirty.
  qint32 Id() const { return id_; }
  void setId(qint32 value);
  // 0 to 100 (0); values outside are clamped. 100 means done: ticked and struck through. Sets IsDirty.
  qint32 PercentComplete() const { return percentComplete_; }
  void setPercentComplete(qint32 value);
  // A host value (0). Sets IsDirty.
  qint32 Priority() const { return priority_; }
  void setPriority(qint32 value);
  // Free text (empty). Sets IsDirty.
  const QString& Notes() const { return notes_; }
  void setNotes(const QString& value);
  // The row's text colour, 0x00BBGGRR or a system colour (0); the list's ForeColor replaces it when
  // the task is put into a list. Sets IsDirty and redraws the row.
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 value);
  // Set by the setters above; not by cells, extra fields or extra properties.
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool value) { isDirty_ = value; }
  // Drawn at creation (0 to 2^30); never saved. A list that already holds the key draws again.
  qint32 UniqueKey() const { return uniqueKey_; }
  void setUniqueKey(qint32 value) { uniqueKey_ = value; }
  // The list that holds the task; nullptr while in none.
  CTaskCol* Parent() const { return parent_; }
  // Position in Parent from 1; 0 without Parent.
  qint32 Index() const;
  // The cells; nullptr after the task was removed from its list.
  CTaskItemCol* TaskItems() const { return items_.get(); }
  CScheduleExtraFieldCol* ExtraFields() const { return extraFields_.get(); }
  CScheduleItemPropCol* ExtraProperties() const { return extraProperties_.get(); }
  // The task written as a document of its own (defaults included); empty after a failure.
  QString GetXML() const;

  // Library only: path of the drag temp file the task was read from.
  const QString& TempFileName() const { return tempFileName_; }
  void setTempFileName(const QString& value) { tempFileName_ = value; }
  // Library only: top pixel of the row at its last drawing.
  qint32 RowTop() const { return rowTop_; }
  void setRowTop(qint32 value) { rowTop_ = value; }
  // Library only: a drag of this task started in its list.
  bool IsDragged() const { return isDragged_; }
  void setIsDragged(bool value) { isDragged_ = value; }
  // Library only: a new task outside any list with this one's cells, extra properties, extra-field
  // values and host values (dirty, with its own UniqueKey).
  std::shared_ptr<CTaskEl> Clone() const;
  // Library only: the bubble-tip text: a "caption: text" line per cell, date and time cells
  // formatted, empty ones "<Unassigned>".
  QString toString(const CTaskColumnCol* columns, const QString& dateFormat, const QString& timeFormat) const;
  // Library only: lets go of the cells, extra fields and extra properties.
  void Release();
  void setParent(CTaskCol* parent) { parent_ = parent; }

  // Library only: names the element "Task" and writes the fields that differ from their defaults
  // (all with saveDefaults), the cells, the extra properties and the extra-field values.
  void SaveToFile(XmlElement element, bool saveDefaults) const;
  // Library only: reads the fields; create is handed to the cells' reader. Extra-field values
  // are matched to the list's definitions by name; a value that does not fit its field's type is
  // refused. False after a failure (shown in the box); fields read before it stay.
  bool LoadFromFile(const XmlElement& element, bool create);

  // ExtraFieldOwner: the definitions of the holding list.
  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

  // Library only: the text of cell k changed.
  void cellChanged(qint32 position);

 private:
  CTaskEl();
  friend class PositionedList<CTaskEl>;

  qint32 id_ = 0;
  qint32 percentComplete_ = 0;
  qint32 priority_ = 0;
  QString notes_;
  quint32 foreColor_ = 0;
  bool isDirty_ = false;
  qint32 uniqueKey_ = 0;
  CTaskCol* parent_ = nullptr;
  std::unique_ptr<CTaskItemCol> items_;
  std::unique_ptr<CScheduleExtraFieldCol> extraFields_;
  std::unique_ptr<CScheduleItemPropCol> extraProperties_;
  QString tempFileName_;
  qint32 rowTop_ = 0;
  bool isDragged_ = false;
  std::ptrdiff_t listPos_ = -1;
};
