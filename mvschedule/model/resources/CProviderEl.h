#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ExtraFieldOwner.h"

class CProviderCol;
class CProvTimeCol;
class CScheduleExtraFieldCol;
class CScheduleItemPropCol;
class XmlElement;

// A provider: a person or resource that carries out appointments, with a colour and available
// time slots. No setter raises an event.
class CProviderEl final : public mv::detail::ListSlot, public ExtraFieldOwner {
 public:
  CProviderEl();
  ~CProviderEl();

  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool dirty) { isDirty_ = dirty; }
  CProvTimeCol* AvailableTimes() const { return availableTimes_.get(); }
  CScheduleItemPropCol* ExtraProperties() const { return extraProperties_.get(); }
  // One value per definition of the collection's ExtraFields, kept in step by the collection.
  CScheduleExtraFieldCol* ExtraFields() const { return extraFields_.get(); }
  // The collection it was added to; it stays after the provider is removed.
  CProviderCol* Parent() const;
  // Library only.
  void setParent(CProviderCol* parent);
  // 0 at creation (Add gives 0xFF0000 unless told otherwise); the setter marks the provider dirty.
  quint32 Color() const { return color_; }
  void setColor(quint32 color);
  // Free for the host; the setter marks the provider dirty.
  qint32 Id() const { return id_; }
  void setId(qint32 id);
  // Free for the host; stores only.
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 itemData) { itemData_ = itemData; }
  // Position in the parent's list; 0 without parent or when not in it (also after removal).
  qint32 Index() const;
  // Trimmed of spaces; empty raises 0x8004019A (410), numeric 0x8004019B (411), a character XML
  // cannot hold (a control character but tab, CR and LF; an unpaired surrogate; U+FFFE, U+FFFF)
  // 0x80040000 naming it; marks dirty.
  QString Name() const { return name_; }
  void setName(const QString& name);

  // Library only: names the element "Provider" with "Name", "Id", "Color", "ItemData", the
  // time slots, then the extra properties and extra-field values when there are any.
  void SaveToFile(XmlElement element) const;
  // Library only: reads "name" (renamed through the collection when in one), "id",
  // "itemdata", "color", "scheduletimes", "extraproperties", "extrafields". Extra-field values go
  // to the collection's definition their name gives; with none defined, they keep the file's
  // order. A failure ends the reading in the box: False.
  bool LoadFromFile(const XmlElement& element);

  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

 private:
  QString name_;
  quint32 color_ = 0;
  qint32 id_ = 0;
  qint32 itemData_ = 0;
  bool isDirty_ = false;
  QPointer<CProviderCol> parent_;
  std::unique_ptr<CProvTimeCol> availableTimes_;
  std::unique_ptr<CScheduleItemPropCol> extraProperties_;
  std::unique_ptr<CScheduleExtraFieldCol> extraFields_;
};
