#pragma once

#include <QHash>
#include <QObject>
#include <QtGlobal>
#include <memory>

#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/common/PositionedList.h"
#include "mvschedule/model/xml/XmlList.h"

class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class CTaskColumnCol;
class CXMLTaskParameters;
class XmlElement;

// The ordered tasks of a task list, positions 1..Count in insertion order. Positions come from
// the list's index and tasks are found by UniqueKey through a hash, so neither walks the list.
// Every change is told to the owning control through the signals; the control answers the
// questions (its columns, its text colour, itself) through the by-reference ones.
class CTaskCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CTaskEl>;

  explicit CTaskCol(QObject* parent = nullptr);
  ~CTaskCol() override;

  // The owning control's columns (nullptr when no handler answers).
  CTaskColumnCol* GetColumnObject();
  // True when the own flag or any task is dirty. False clears every task's flag too.
  bool IsDirty() const;
  void setIsDirty(bool value);
  // The typed field definitions every task has a value for.
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_.get(); }
  // Appends a new task (lIndex 0, or Count + 1) or inserts it before lIndex, with the control's
  // text colour and one empty cell per column; NewIndex = its position. A position outside
  // 0..Count + 1 is shown in the box and gives nullptr, nothing added.
  ElementPtr Add(qint32 lIndex = 0);
  // Removes every task: ValidateDelete(1) per task, then one GoRefresh.
  void Clear();
  qint32 Count() const { return list_.size(); }
  // The task at a position from 1; a bad position shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;
  // The position of the task with this UniqueKey; 0 when none has it.
  qint32 GetUniqueIndex(qint32 UniqueKey) const;
  // Raises ValidateDelete(Index), then takes the task out (its cells and extras released). A bad
  // position is shown in the box after the event.
  void Remove(qint32 Index);
  // The position the last Add gave its task; 0 after a removal.
  qint32 NewIndex() const { return newIndex_; }

  // Library only.
  void ClearDirty();
  bool ItemsChanged() const { return itemsChanged_; }
  void setItemsChanged(bool value);
  quint32 GetForeColor();
  QObject* Parent();
  bool SuppressRefresh() const { return suppressRefresh_; }
  void setSuppressRefresh(bool value) { suppressRefresh_ = value; }
  // Puts a task that is in no list at lIndex (as Add) with the control's text colour, extra-field
  // values for the definitions (values that do not fit their type become empty) and one cell per
  // column; a UniqueKey another task here has is drawn again. Throws error 9 for a bad lIndex
  // (the task then stays outside) and error 5 for a task another list holds.
  ElementPtr AddObject(const ElementPtr& task, qint32 lIndex);
  void GoRefresh(qint32 lTaskIndex, qint32 lTaskItemIndex);
  void setNewIndex(qint32 value) { newIndex_ = value; }
  // Gives every task one cell per column.
  void UpdateSubItems(const CTaskColumnCol* columns);
  // Position of this very task, 0 when it is not here.
  qint32 positionOf(const CTaskEl* task) const { return list_.indexOf(task) + 1; }

  // Library only: names the element "Tasks" with a "Task" per task (only the task whose UniqueKey
  // is the options' ItemKey when that is set).
  void SaveToFile(XmlElement element, const CXMLTaskParameters& options) const;
  // Library only: appends a task per child element, whatever its name, and reads it (cells only
  // for existing columns). More than kMaxTasks children in one list refuse the whole read (error
  // in the box, nothing added). True, or False when the read was refused.
  bool LoadFromFile(const XmlList<XmlElement>& children);
  // Most tasks one file or text may add.
  static constexpr qint32 kMaxTasks = 200000;

  using const_iterator = PositionedList<CTaskEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 signals:
  void GoRefreshEvent(qint32 lTaskIndex, qint32 lTaskItemIndex);
  void GetParent(QObject*& MyParent);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void GetForeColorEvent(quint32& lColor);
  void GetColumnObjectEvent(CTaskColumnCol*& Columns);

 private:
  void definitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void definitionRemoved(qint32 index);
  ElementPtr takeAt(qint32 position);

  PositionedList<CTaskEl> list_;
  QHash<qint32, CTaskEl*> keys_;
  std::unique_ptr<CScheduleExtraFieldDefCol> extraFields_;
  qint32 newIndex_ = 0;
  bool isDirty_ = false;
  bool itemsChanged_ = false;
  bool suppressRefresh_ = false;
};
