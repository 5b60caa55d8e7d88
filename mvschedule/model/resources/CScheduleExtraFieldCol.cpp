/*
 * Keeps the extra-field values of one item in a list whose positions match those of the owner's
 * definitions. Names are not stored here: a lookup by name asks the definitions for a position and
 * then uses it on the list. Values are appended as text and given their data type afterwards, by
 * Add or by SetupExtraFields. Each value has a raw pointer back to this list, which has to be
 * cleared whenever the value leaves.
 */
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"

#include <array>

#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleExtraFieldCol";
}

CScheduleExtraFieldCol::~CScheduleExtraFieldCol() {
  // Callers may still hold shared pointers to the values, so each back pointer is cleared before
  // the list is gone.
  for (const ElementPtr& value : list_.takeAll()) value->setParent(nullptr);
}

CScheduleExtraFieldDefCol* CScheduleExtraFieldCol::Definitions() const {
  return owner_ ? owner_->OwnerExtraFieldDefs() : nullptr;
}

bool CScheduleExtraFieldCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] {
    // A number is tested against the values held here, a name only against the definitions.
    if (std::optional<qint32> pos = mv::model::toLong(Key)) return list_.contains(*pos);
    const CScheduleExtraFieldDefCol* definitions = Definitions();
    return definitions && definitions->GetIndex(Key) > 0;
  });
}

qint32 CScheduleExtraFieldCol::Count() const { return static_cast<qint32>(list_.size()); }

CScheduleExtraFieldCol::ElementPtr CScheduleExtraFieldCol::Item(const QVariant& Key) const {
  return mv::model::reportWithKey(kModule, "Item", "Index: ", Key, ElementPtr(), [&] {
    // Position 0 is never in the list, so an unknown name and missing definitions both end in the
    // subscript error below.
    qint32 pos = 0;
    if (std::optional<qint32> p = mv::model::toLong(Key)) {
      pos = *p;
    } else if (const CScheduleExtraFieldDefCol* definitions = Definitions()) {
      pos = definitions->GetIndex(Key);
    }
    if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
    return list_.at(pos);
  });
}

CScheduleExtraFieldCol::ElementPtr CScheduleExtraFieldCol::Add(const QVariant& value, qint32 dataType) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto element = std::make_shared<CScheduleExtraFieldEl>();
    element->setValue(value);  // still text-typed, so this stores the text form
    element->setDataType(dataType);
    element->setParent(this);
    list_.append(element);
    newIndex_ = static_cast<qint32>(list_.size());
    return element;
  });
}

template <std::size_t N>
void CScheduleExtraFieldCol::addEmptyTextBlock() {
  // The pointers made from this block share its one reference count while pointing at single
  // elements, so holding one value keeps all N in memory.
  const auto block = std::make_shared<std::array<CScheduleExtraFieldEl, N>>();
  for (CScheduleExtraFieldEl& element : *block) {
    // What Add stores for the empty text: a text value holding "" (never a null text).
    element.setValueText(QString());
    element.setParent(this);
    list_.append(ElementPtr(block, &element));
  }
}

void CScheduleExtraFieldCol::addEmptyTexts(qint32 count) {
  if (count <= 0) return;
  list_.reserve(list_.size() + count);
  // A load pads every item's values: one allocation for a few of them, not one each.
  for (; count >= 4; count -= 4) addEmptyTextBlock<4>();
  // The loop leaves 0 to 3, so at most one of these runs: a count of 11 gives two blocks of four
  // and one of three.
  if (count == 3) addEmptyTextBlock<3>();
  if (count == 2) addEmptyTextBlock<2>();
  if (count == 1) addEmptyTextBlock<1>();
  newIndex_ = static_cast<qint32>(list_.size());
}

void CScheduleExtraFieldCol::Remove(qint32 position) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!list_.contains(position)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(position)->setParent(nullptr);
    newIndex_ = 0;
  });
}

// Goes through Remove so that each value loses its back pointer and NewIndex returns to 0.
void CScheduleExtraFieldCol::Clear() {
  while (list_.size() > 0) Remove(1);
  list_.takeAll();
}

void CScheduleExtraFieldCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraFields"));
    for (const ElementPtr& value : list_) value->SaveToFile(element.Children().Add(QString()));
  });
}

bool CScheduleExtraFieldCol::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // The value is in the list before its child is read, so a failed read leaves an empty text
      // and later values keep their positions. All stay text-typed until SetupExtraFields runs.
      if (ElementPtr value = Add(QString(), sdtText)) value->LoadFromFile(child);
    }
    return true;
  });
}

QVariant EmptyExtraFieldValue(qint32 dataType) {
  switch (dataType) {
    case sdtNumber:
    case sdtDate:
      return QVariant(0);
    case sdtBoolean:
      return QVariant(false);
    default:
      return QVariant(QString());
  }
}

// With 2 values and 4 definitions two empty texts are appended; with 5 values and 4 definitions
// the fifth is dropped.
void SetupExtraFields(CScheduleExtraFieldCol* values, const CScheduleExtraFieldDefCol* definitions) {
  mv::reportErrors("Globals", "SetupExtraFields", [&] {
    if (!values || !definitions) return;
    while (values->Count() < definitions->Count()) values->Add(QString(), sdtText);
    while (values->Count() > definitions->Count()) values->Remove(values->Count());
    // Both counts are equal here, so this iterator needs no end test. Setting the type does not
    // convert the stored value: the text "5" stays a text under sdtNumber.
    auto definition = definitions->begin();
    for (const auto& value : *values) value->setDataType((*definition++)->DataType());
  });
}
