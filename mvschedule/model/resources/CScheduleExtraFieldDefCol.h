#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CScheduleExtraFieldDefEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ResourceList.h"

class XmlElement;

// The extra-field definitions of one collection of items. Non-empty names are unique without
// regard to case. The owning collection listens to AfterAdd / AfterRemove and keeps each of its
// items' values in step (one value per definition, position by position).
class CScheduleExtraFieldDefCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CScheduleExtraFieldDefEl>;

  explicit CScheduleExtraFieldDefCol(QObject* parent = nullptr);
  ~CScheduleExtraFieldDefCol() override;

  // Appends a definition (a data type outside 0..3 becomes sdtText) and raises AfterAdd. A name
  // another definition has shows the error box and returns nullptr, without event.
  ElementPtr Add(const QString& sName, qint32 lDataType = sdtText);
  // Removes every definition, each with AfterRemove(1).
  void Clear();
  qint32 Count() const;
  // A numeric key is returned as the position (no range test); otherwise the position of the
  // first definition of that name, 0 when none.
  qint32 GetIndex(const QVariant& Key) const;
  // By position (a bad one shows the box and gives nullptr), nullptr for an empty text, else by
  // name; a name no definition has raises error 9.
  ElementPtr Item(const QVariant& Key) const;
  // Removes by position or name; NewIndex 0; AfterRemove(position). A bad key shows the box.
  void Remove(const QVariant& Key);
  // Position of the last definition added; 0 at creation and after a removal.
  qint32 NewIndex() const { return newIndex_; }
  // Library only: changes with every change of the definitions (add, removal, rename) and
  // differs between collections, so a lookup cached at one stamp holds while it stays.
  quint64 changeStamp() const { return definitions_.list.stamp(); }

  // Library only: appends an existing definition, raising AfterAdd; a duplicate name shows the
  // box and gives nullptr.
  ElementPtr AddObject(ElementPtr definition);

  // Library only: names the element "ExtraFields" with one "ExtraField" child per definition.
  void SaveToFile(XmlElement element) const;
  // Library only: every child is a definition. One whose name is already here is merged into it
  // (the existing definition and every item's value stay as they are); the others are appended,
  // each with AfterAdd. True, or False after a failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

  using const_iterator = mv::detail::ElementList<CScheduleExtraFieldDefEl>::const_iterator;
  const_iterator begin() const { return definitions_.list.begin(); }
  const_iterator end() const { return definitions_.list.end(); }

 signals:
  // "This event is raised after an object is added to this collection."
  void AfterAdd(const std::shared_ptr<CScheduleExtraFieldDefEl>& oDefEl);
  // "This event is raised after an object has been removed from this collection."
  void AfterRemove(qint32 Index);

 private:
  void removeAt(qint32 position);

  mv::detail::ResourceList<CScheduleExtraFieldDefEl> definitions_;
  qint32 newIndex_ = 0;
};
