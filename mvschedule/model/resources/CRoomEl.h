#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ExtraFieldOwner.h"

class CRoomCol;
class CScheduleExtraFieldCol;
class CScheduleItemPropCol;
class XmlElement;

// A room: a column or row of the room views. Appointments and areas name it in their Room.
class CRoomEl final : public mv::detail::ListSlot, public ExtraFieldOwner {
 public:
  CRoomEl();
  ~CRoomEl();

  CScheduleItemPropCol* ExtraProperties() const { return extraProperties_.get(); }
  // One value per definition of the collection's ExtraFields, kept in step by the collection.
  CScheduleExtraFieldCol* ExtraFields() const { return extraFields_.get(); }
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool dirty) { isDirty_ = dirty; }
  // Free for the host; the setter marks the room dirty.
  qint32 Id() const { return id_; }
  void setId(qint32 id);
  // Free for the host; stores only.
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 itemData) { itemData_ = itemData; }
  // Position in the parent's list; 0 without parent or when not in it.
  qint32 Index() const;
  // Trimmed of spaces; empty raises 0x8004019A (410), numeric 0x8004019B (411), a character XML
  // cannot hold (a control character but tab, CR and LF; an unpaired surrogate; U+FFFE, U+FFFF)
  // 0x80040000 naming it; marks the room dirty. Tests no uniqueness: a room in a collection is
  // renamed through CRoomCol::Rename.
  QString Name() const { return name_; }
  void setName(const QString& name);

  // Library only: the owning collection; it does not keep the collection alive.
  CRoomCol* Parent() const;
  void setParent(CRoomCol* parent);

  // Library only: names the element "Room" with "Name", "Id", "ItemData", then the extra
  // properties and extra-field values when there are any.
  void SaveToFile(XmlElement element) const;
  // Library only: reads "name" (a room in a collection is renamed through it), "id",
  // "itemdata", "extraproperties", "extrafields". Extra-field values go to the definition their
  // name gives: of `definitions` when given, else of the owning collection; with none defined,
  // they keep the file's order. A failure ends the reading in the box: False, and the room keeps
  // what it read so far.
  bool LoadFromFile(const XmlElement& element, const CScheduleExtraFieldDefCol* definitions = nullptr);

  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

 private:
  QString name_;
  qint32 id_ = 0;
  qint32 itemData_ = 0;
  bool isDirty_ = false;
  QPointer<CRoomCol> parent_;
  std::unique_ptr<CScheduleItemPropCol> extraProperties_;
  std::unique_ptr<CScheduleExtraFieldCol> extraFields_;
};
