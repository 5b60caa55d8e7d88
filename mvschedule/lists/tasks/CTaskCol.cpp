/*
 * Keeps tasks in display order, with a second index from unique key to task that must change
 * together with the list. Tasks enter through AddObject and leave through takeAt, except in the
 * destructor; the public calls around these mark the list changed and ask for a redraw. Parent,
 * text colour and columns are obtained by emitting signals whose reference argument a listener
 * fills in. Positions are 1-based outside, while list_ counts from 0.
 */
#include "mvschedule/lists/tasks/CTaskCol.h"

#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CTaskCol";
}

CTaskCol::CTaskCol(QObject* parent) : QObject(parent), extraFields_(std::make_unique<CScheduleExtraFieldDefCol>()) {
  connect(extraFields_.get(), &CScheduleExtraFieldDefCol::AfterAdd, this, &CTaskCol::definitionAdded);
  connect(extraFields_.get(), &CScheduleExtraFieldDefCol::AfterRemove, this, &CTaskCol::definitionRemoved);
}

// Tasks may outlive the list through other holders, so each is released and detached from it.
// Errors are swallowed because an exception leaving a destructor ends the program.
CTaskCol::~CTaskCol() {
  suppressRefresh_ = true;
  mv::ignoreErrors([&] {
    keys_.clear();
    for (const ElementPtr& task : list_.takeAll()) {
      task->Release();
      task->setParent(nullptr);
    }
  });
  // Cut before the members are destroyed, so that the definitions can no longer reach handlers
  // that walk list_.
  extraFields_->disconnect(this);
}

// The listener has to be connected directly, since the answer is read as soon as emit returns;
// with nobody connected it stays null.
CTaskColumnCol* CTaskCol::GetColumnObject() {
  CTaskColumnCol* columns = nullptr;
  emit GetColumnObjectEvent(columns);
  return columns;
}

bool CTaskCol::IsDirty() const {
  if (isDirty_) return true;
  for (const ElementPtr& task : list_) {
    if (task->IsDirty()) return true;
  }
  return false;
}

// Setting marks just the list, but clearing also clears every task, as IsDirty would otherwise
// still find a dirty one.
void CTaskCol::setIsDirty(bool value) {
  if (value)
    isDirty_ = true;
  else
    ClearDirty();
}

void CTaskCol::ClearDirty() {
  for (const ElementPtr& task : list_) task->setIsDirty(false);
  isDirty_ = false;
}

void CTaskCol::setItemsChanged(bool value) {
  itemsChanged_ = value;
  if (value) isDirty_ = true;
}

quint32 CTaskCol::GetForeColor() {
  quint32 color = 0;
  emit GetForeColorEvent(color);
  return color;
}

QObject* CTaskCol::Parent() {
  QObject* parent = nullptr;
  emit GetParent(parent);
  return parent;
}

void CTaskCol::GoRefresh(qint32 lTaskIndex, qint32 lTaskItemIndex) {
  if (!suppressRefresh_) emit GoRefreshEvent(lTaskIndex, lTaskItemIndex);
}

CTaskCol::ElementPtr CTaskCol::AddObject(const ElementPtr& task, qint32 lIndex) {
  if (task->Parent() && task->Parent() != this) throw mv::detail::heldElsewhere();
  // A task that already names this list as parent but is not yet in it passes; one already listed
  // would otherwise appear twice.
  if (task->Parent() == this && positionOf(task.get()) > 0) throw mv::detail::heldElsewhere();
  // The colour first: a task in no list yet asks nobody for a redraw.
  task->setForeColor(GetForeColor());
  task->setParent(this);
  if (CScheduleExtraFieldCol* values = task->ExtraFields()) {
    SetupExtraFields(values, extraFields_.get());
    // A value brought from elsewhere that does not fit its field here is not kept.
    for (const auto& value : *values) {
      if (!value->IsValidValue(value->Value())) value->setValue(EmptyExtraFieldValue(value->DataType()));
    }
  }
  if (CTaskItemCol* cells = task->TaskItems()) {
    const CTaskColumnCol* columns = GetColumnObject();
    cells->UpdateSubItems(columns ? columns->Count() : 0);
  }
  const qint32 count = Count();
  // Tested before the list or the key index is touched, so a refused task leaves both as they
  // were. With 3 tasks, 0 and 4 append, 2 inserts before the second, and -1 or 5 throws.
  if (lIndex < 0 || lIndex > count + 1 || (count == 0 && lIndex > 1)) {
    task->setParent(nullptr);
    throw mv::model::subscriptOutOfRange();
  }
  // Keys identify a task across a drag: one that another task here has is drawn again.
  while (keys_.contains(task->UniqueKey())) task->setUniqueKey(Globals::GetRandomNumber());
  if (lIndex == 0 || lIndex == count + 1)
    list_.append(task);
  else
    list_.insert(lIndex - 1, task);
  // Stored after the loop above has settled the key, because takeAt later removes the entry by the
  // task's key.
  keys_.insert(task->UniqueKey(), task.get());
  return task;
}

// Redraws are held back while the task is set up, then the earlier setting is restored rather than
// false, so a caller's own suppression survives. On failure nothing is marked changed and null is
// returned.
CTaskCol::ElementPtr CTaskCol::Add(qint32 lIndex) {
  const bool suppressed = suppressRefresh_;
  suppressRefresh_ = true;
  ElementPtr task = mv::reportErrors(kModule, "Add", ElementPtr(), [&] { return AddObject(CTaskEl::create(), lIndex); });
  suppressRefresh_ = suppressed;
  if (!task) return nullptr;
  // The position the task took, wherever lIndex put it.
  newIndex_ = task->Index();
  setItemsChanged(true);
  GoRefresh(newIndex_, 0);
  emit ValidateAdd(newIndex_);
  return task;
}

CTaskCol::ElementPtr CTaskCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    return list_.at(Index - 1);
  });
}

// Gives the 1-based position, or 0 for a key that no task here has.
qint32 CTaskCol::GetUniqueIndex(qint32 UniqueKey) const {
  const CTaskEl* task = keys_.value(UniqueKey, nullptr);
  return task ? positionOf(task) : 0;
}

// The position must already be checked against Count(). The task is handed back so that it stays
// alive until the caller drops it.
CTaskCol::ElementPtr CTaskCol::takeAt(qint32 position) {
  ElementPtr task = list_.take(position - 1);
  keys_.remove(task->UniqueKey());
  task->Release();
  task->setParent(nullptr);
  return task;
}

void CTaskCol::Remove(qint32 Index) {
  // Listeners hear the index before it is checked; the range test then uses the count as they left
  // it.
  emit ValidateDelete(Index);
  mv::reportErrors(kModule, "Remove", [&] {
    if (Index < 1 || Index > Count()) throw mv::model::subscriptOutOfRange();
    takeAt(Index);
    newIndex_ = 0;
    setItemsChanged(true);
    GoRefresh(0, 0);
  });
}

void CTaskCol::Clear() {
  // One repaint for the whole list, not one per task.
  const qint32 count = Count();
  // The first task is taken each time, as the rest move up. The count fixed beforehand ends the
  // loop even if a listener adds tasks, and Count() is asked again after the signal because a
  // listener may remove some.
  for (qint32 i = 0; i < count && Count() > 0; ++i) {
    emit ValidateDelete(1);
    if (Count() > 0) takeAt(1);
  }
  newIndex_ = 0;
  setItemsChanged(true);
  GoRefresh(0, 0);
}

void CTaskCol::UpdateSubItems(const CTaskColumnCol* columns) {
  const qint32 count = columns ? columns->Count() : 0;
  for (const ElementPtr& task : list_) {
    if (CTaskItemCol* cells = task->TaskItems()) cells->UpdateSubItems(count);
  }
}

// Gives each task an empty value for the new definition, keeping values and definitions in step,
// since definitionRemoved drops them by shared position.
void CTaskCol::definitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterAdd", [&] {
    const QVariant empty = EmptyExtraFieldValue(definition->DataType());
    for (const ElementPtr& task : list_) {
      if (CScheduleExtraFieldCol* values = task->ExtraFields()) values->Add(empty, definition->DataType());
    }
    isDirty_ = true;
  });
}

void CTaskCol::definitionRemoved(qint32 index) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterRemove", [&] {
    for (const ElementPtr& task : list_) {
      CScheduleExtraFieldCol* values = task->ExtraFields();
      // Tasks holding fewer values than the index have nothing to drop and are skipped.
      if (values && values->Count() >= index) values->Remove(index);
    }
    isDirty_ = true;
  });
}

void CTaskCol::SaveToFile(XmlElement element, const CXMLTaskParameters& options) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Tasks"));
    XmlList<XmlElement> children = element.Children();
    // A given key limits the output to that one task; a key that is no number or matches no task
    // leaves the Tasks element without children.
    if (!options.ItemKey().isEmpty()) {
      const std::optional<qint32> key = mv::model::toLong(options.ItemKey());
      const qint32 position = key ? GetUniqueIndex(*key) : 0;
      if (position > 0) list_.at(position - 1)->SaveToFile(children.Add(QString()), options.SaveDefaults());
      return;
    }
    for (const ElementPtr& task : list_) task->SaveToFile(children.Add(QString()), options.SaveDefaults());
  });
}

bool CTaskCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    qint32 count = 0;
    // Counted before anything is added, so an oversized file leaves the list unchanged; counting
    // stops at the first child over the limit.
    for (auto it = children.begin(); it != children.end(); ++it) {
      if (++count > kMaxTasks)
        throw mv::MvError::plain(QStringLiteral("The file holds more than %1 tasks.").arg(kMaxTasks));
    }
    for (const XmlElement& child : children) {
      // A task whose read fails keeps what was read before the failure; the others still read.
      if (ElementPtr task = Add(0)) task->LoadFromFile(child, false);
    }
    return true;
  });
}
