#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CScheduleItemPropEl.h"
#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// An item's extra properties: name/value texts in order; names need not be unique.
class CScheduleItemPropCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CScheduleItemPropEl>;

  explicit CScheduleItemPropCol(QObject* parent = nullptr);
  ~CScheduleItemPropCol() override;

  // Appends a property; duplicate names are allowed.
  ElementPtr Add(const QString& sName, const QString& sValue);
  void Clear();
  qint32 Count() const;
  // Index(sName) above 0.
  bool Exists(const QString& sName) const;
  // By position, or by a name exactly one property has; anything else raises error 9.
  ElementPtr Item(const QVariant& Key) const;
  // Position of the first property of that name (without regard to case); 0 when none.
  qint32 Index(const QString& sName) const;
  // Removes the property Item(Key) would give; a bad key shows the box.
  void Remove(const QVariant& Key);
  // Library only: the position of the one property of that name; 0 for an empty name, no match
  // or a name two or more properties share.
  qint32 GetIndexFromName(const QString& name) const;

  // Library only: names the element "ExtraProperties" with one "ExtraProperty" per property.
  void SaveToFile(XmlElement element) const;
  // Library only: appends a property per child (not cleared first). True, or False after a
  // failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

  using const_iterator = mv::detail::ElementList<CScheduleItemPropEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  qint32 positionOfKey(const QVariant& Key) const;

  mv::detail::ElementList<CScheduleItemPropEl> list_{true};
};
