#pragma once

#include <QPointer>
#include <QString>

#include "mvschedule/model/common/ElementList.h"

class CCategoryCol;
class XmlElement;

// A named category with a colour.
class CCategoryEl final : public mv::detail::ListSlot {
 public:
  CCategoryEl() = default;

  // Free for the host; stores only.
  qint32 Id() const { return id_; }
  void setId(qint32 id) { id_ = id; }
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 itemData) { itemData_ = itemData; }
  // Position in the parent's list; 0 without parent or when not in it.
  qint32 Index() const;
  // 0x00BBGGRR or a system colour; 0xFF0000 at creation. A change sets IsDirty and raises the
  // parent's GoRefresh.
  quint32 Color() const { return color_; }
  void setColor(quint32 color);
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool dirty) { isDirty_ = dirty; }
  // Trimmed of spaces; empty raises 0x8004019A (410), numeric 0x8004019B (411), a character XML
  // cannot hold (a control character but tab, CR and LF; an unpaired surrogate; U+FFFE, U+FFFF)
  // 0x80040000 naming it. A change sets IsDirty and raises the parent's GoRefresh.
  QString Name() const { return name_; }
  void setName(const QString& name);

  // Library only: names the element "Category" with "Name", "Id", "Color" and "ItemData".
  void SaveToFile(XmlElement element) const;
  // Library only: reads "name" (a category in a collection is renamed through it), "id",
  // "itemdata" and "color". A failure ends the reading in the box: False.
  bool LoadFromFile(const XmlElement& element);

  // Library only: the owning collection.
  CCategoryCol* Parent() const;
  void setParent(CCategoryCol* parent);

 private:
  QString name_;
  quint32 color_ = 0xFF0000;
  qint32 id_ = 0;
  qint32 itemData_ = 0;
  bool isDirty_ = false;
  QPointer<CCategoryCol> parent_;
};
