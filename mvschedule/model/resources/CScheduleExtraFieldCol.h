#pragma once

#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CScheduleExtraFieldEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ExtraFieldOwner.h"

class XmlElement;

class CScheduleExtraFieldDefCol;

// The extra-field values of one item, without keys: value i belongs to definition i of the
// owner's collection, so values are also found by the definition's name. A plain object, not a
// QObject: every appointment of a schedule with extra fields holds one.
class CScheduleExtraFieldCol {
 public:
  using ElementPtr = std::shared_ptr<CScheduleExtraFieldEl>;

  CScheduleExtraFieldCol() = default;
  ~CScheduleExtraFieldCol();
  CScheduleExtraFieldCol(const CScheduleExtraFieldCol&) = delete;
  CScheduleExtraFieldCol& operator=(const CScheduleExtraFieldCol&) = delete;

  // A numeric key exists between 1 and Count; a name when the owner's definitions know it.
  bool Exists(const QVariant& Key) const;
  qint32 Count() const;
  // By position, or by the definition's name; a bad key shows the box and gives nullptr.
  ElementPtr Item(const QVariant& Key) const;

  // Library only: appends a value (stored as text first, then given the data type).
  ElementPtr Add(const QVariant& value, qint32 dataType);
  // Library only: Add(QString(), sdtText) that many times, for a read that pads an item's
  // values; a few values share one allocation (which goes when the last of them goes).
  void addEmptyTexts(qint32 count);
  void reserve(qint32 count) { list_.reserve(count); }
  // Library only: removes the value at a position (a bad one shows the box); NewIndex 0.
  void Remove(qint32 position);
  // Library only: removes every value.
  void Clear();
  // Library only: position of the last value added; 0 at creation and after a removal.
  qint32 NewIndex() const { return newIndex_; }

  // Library only: the value at a position from 1 to Count, without the checks of Item.
  CScheduleExtraFieldEl& at(qint32 position) const { return *list_.at(position); }

  // Library only: the owning item; cleared by the owner when it ends.
  ExtraFieldOwner* Parent() const { return owner_; }
  void setParent(ExtraFieldOwner* owner) { owner_ = owner; }
  // The owner's definitions, nullptr without owner or owning collection.
  CScheduleExtraFieldDefCol* Definitions() const;

  // Library only: names the element "ExtraFields" with one "ExtraField" child per value.
  void SaveToFile(XmlElement element) const;
  // Library only: appends a text value per child (not cleared first). True, or False after a
  // failure (shown in the box).
  bool LoadFromFile(const XmlElement& element);

  using const_iterator = mv::detail::ElementList<CScheduleExtraFieldEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  friend class CScheduleExtraFieldEl;
  // N empty text values in one allocation.
  template <std::size_t N>
  void addEmptyTextBlock();
  qint32 positionOf(const CScheduleExtraFieldEl* value) const { return static_cast<qint32>(list_.positionOf(value)); }

  mv::detail::ElementList<CScheduleExtraFieldEl> list_{false};
  ExtraFieldOwner* owner_ = nullptr;
  qint32 newIndex_ = 0;
};

// The value a new definition gives every existing item: "" for text, 0 for numbers and dates,
// False for booleans.
QVariant EmptyExtraFieldValue(qint32 dataType);

// What a collection of items does when its definitions change: a definition added gives every
// item one more value of its type (empty); the definition at `index` removed takes value `index`
// from every item that has it (items added after a definition hold fewer values).
template <class Items, class Definition>
void AddExtraFieldValueToEach(const Items& items, const Definition& definition) {
  const QVariant empty = EmptyExtraFieldValue(definition.DataType());
  for (const auto& item : items) item->ExtraFields()->Add(empty, definition.DataType());
}
template <class Items>
void RemoveExtraFieldValueFromEach(const Items& items, qint32 index) {
  for (const auto& item : items) {
    if (item->ExtraFields()->Count() >= index) item->ExtraFields()->Remove(index);
  }
}

// Brings an item's values in line with the definitions: pads with empty text values, drops
// values from the end, then gives each value the data type of the definition at its position.
void SetupExtraFields(CScheduleExtraFieldCol* values, const CScheduleExtraFieldDefCol* definitions);
