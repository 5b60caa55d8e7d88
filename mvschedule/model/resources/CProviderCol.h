#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CProviderEl.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlList.h"

class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class XmlElement;

// The providers of a schedule. Names may repeat; lookups by name find the first.
class CProviderCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CProviderEl>;

  explicit CProviderCol(QObject* parent = nullptr);
  ~CProviderCol() override;

  // The first provider whose Id / ItemData equals Key, nullptr when none.
  ElementPtr FindByID(qint32 Key) const;
  ElementPtr FindByItemData(qint32 Key) const;
  // The providers' extra-field definitions; adding or removing one adds or removes a value in
  // every provider.
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_; }
  // The collection's own flag (Remove, the index setter, extra-field changes) or any provider's.
  bool IsDirty() const;
  // False also clears every provider's flag.
  void setIsDirty(bool dirty);
  // Text 344 ("Providers") at creation; a change raises GoRefresh.
  QString Name() const { return name_; }
  void setName(const QString& name);
  // Trims the name (410 empty, 411 numeric, a character XML cannot hold: raised as the Name
  // setter raises them); duplicates accepted. Places the provider at lIndex (0 appends; a bad
  // position shows the box and gives nullptr). ItemAdded unless SuppressEvents.
  ElementPtr Add(const QString& sName, quint32 lColor = 0xFF0000, qint32 lId = 0, qint32 lIndex = 0);
  // Heading of the scheduled bar: text 344 at creation. No event.
  QString CaptionScheduled() const { return captionScheduled_; }
  void setCaptionScheduled(const QString& caption) { captionScheduled_ = caption; }
  // Heading of the available bar: "Available" at creation. No event.
  QString CaptionAvailable() const { return captionAvailable_; }
  void setCaptionAvailable(const QString& caption) { captionAvailable_ = caption; }
  bool Exists(const QVariant& Key) const;
  // Unless SuppressEvents, removes the providers one by one; then an empty list.
  void Clear();
  qint32 Count() const;
  // By position (a bad one shows the box with "Index: "), nullptr for an empty text, else by
  // name (error 9 when no provider has it).
  ElementPtr Item(const QVariant& Key) const;
  // Renames the provider the key names (410, 411 and a character XML cannot hold raised, the
  // setter's other failures in the box); nullptr when the key names none. Returns the renamed
  // provider.
  ElementPtr Rename(const QVariant& Key, const QString& NewName);
  // A numeric key in 1..Count as itself, else 0; a name its first position, else 0.
  qint32 Index(const QVariant& Key) const;
  // Moves the provider the key names to position value (a bad position shows the box).
  void setIndex(const QVariant& Key, qint32 value);
  // By position or name (a bad key shows the box): its time slots cleared, it leaves the list
  // (keeping its Parent), NewIndex 0, IsDirty, ItemRemoved unless SuppressEvents.
  void Remove(const QVariant& Key);
  // lIndex after Add when above 0, else Count; 0 at creation and after Remove.
  qint32 NewIndex() const { return newIndex_; }

  // Library only.
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool suppress) { suppressEvents_ = suppress; }
  // Puts an existing provider at a position (0 appends; beyond Count + 1 raises error 9) and
  // makes the collection its parent; no checks, no flag, no event.
  ElementPtr AddObject(ElementPtr provider, qint32 position = 0);
  // Names the element "ScheduleProviders" with one "Provider" per provider.
  void SaveToFile(XmlElement element) const;
  // Adds a provider per child to those present, named and filled by the child. True, or False
  // after a failure (in the box).
  bool LoadFromFile(const XmlList<XmlElement>& children);

  using const_iterator = mv::detail::ElementList<CProviderEl>::const_iterator;
  const_iterator begin() const { return providers_.list.begin(); }
  const_iterator end() const { return providers_.list.end(); }

 signals:
  void ItemAdded();
  void ItemRemoved();
  void GoRefresh();

 private:
  friend class CProviderEl;
  qint32 positionOf(const CProviderEl* provider) const {
    return static_cast<qint32>(providers_.list.positionOf(provider));
  }
  void removeAt(qint32 position);
  void onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void onDefinitionRemoved(qint32 index);

  mv::detail::ResourceList<CProviderEl> providers_;
  CScheduleExtraFieldDefCol* extraFields_;
  QString name_;
  QString captionScheduled_;
  QString captionAvailable_;
  qint32 newIndex_ = 0;
  bool isDirty_ = false;
  bool suppressEvents_ = false;
};
