/*
 * Keeps the definitions of extra fields, with positions from 1, and signals each addition and
 * single removal. Add builds a definition and leaves the checks to AddObject. Remove and Clear
 * both use removeAt, which keeps newIndex_ and AfterRemove in step.
 */
#include "mvschedule/model/CScheduleExtraFieldDefCol.h"

#include "mvschedule/model/ModelSupport.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleExtraFieldDefCol";
}

CScheduleExtraFieldDefCol::CScheduleExtraFieldDefCol(QObject* parent) : QObject(parent) {}

CScheduleExtraFieldDefCol::~CScheduleExtraFieldDefCol() = default;

CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::Add(const QString& sName, qint32 lDataType) {
  auto definition = std::make_shared<CScheduleExtraFieldDefEl>();
  definition->setName(sName);
  definition->setDataType(lDataType);
  return AddObject(std::move(definition));
}

CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::AddObject(ElementPtr definition) {
  return mv::reportErrors(kModule, "AddObject", ElementPtr(), [&] {
    if (!definition) throw mv::model::subscriptOutOfRange();
    // Unnamed definitions are exempt, so several can stand side by side.
    if (!definition->Name().isEmpty() && list_.countOf(definition->Name()) > 0) throw mv::model::duplicateKey();
    list_.append(definition);
    // Set before the signal, so an AfterAdd handler already sees the new position.
    newIndex_ = static_cast<qint32>(list_.size());
    emit AfterAdd(definition);
    return definition;
  });
}

void CScheduleExtraFieldDefCol::Clear() {
  // Runs at most as often as there were entries at the start, so a handler that adds entries on
  // AfterRemove cannot keep it going. Each signal carries position 1.
  for (qsizetype n = list_.size(); n > 0 && list_.size() > 0; --n) removeAt(1);
  // Takes out what handlers may have added meanwhile, without AfterRemove.
  list_.takeAll();
}

qint32 CScheduleExtraFieldDefCol::Count() const { return static_cast<qint32>(list_.size()); }

qint32 CScheduleExtraFieldDefCol::GetIndex(const QVariant& Key) const {
  // A numeric key is returned as it is, without checking that the position exists.
  if (std::optional<qint32> pos = mv::model::toLong(Key)) return *pos;
  return static_cast<qint32>(list_.firstPosition(Key.toString()));
}

CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::Item(const QVariant& Key) const {
  if (std::optional<qint32> pos = mv::model::toLong(Key)) {
    return mv::model::reportWithKey(kModule, "Item", "Index: ", Key, ElementPtr(), [&] {
      if (!list_.contains(*pos)) throw mv::model::subscriptOutOfRange();
      return list_.at(*pos);
    });
  }
  const QString name = mv::model::variantText(Key);
  if (name.isEmpty()) return nullptr;
  const qsizetype pos = list_.firstPosition(name);
  if (pos == 0) throw mv::model::subscriptOutOfRange();
  return list_.at(pos);
}

void CScheduleExtraFieldDefCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    // Unlike a plain position lookup this also takes a name; an unknown one gives 0 and is refused
    // below.
    const qint32 pos = GetIndex(Key);
    if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
    removeAt(pos);
  });
}

void CScheduleExtraFieldDefCol::removeAt(qint32 position) {
  list_.takeAt(position);
  newIndex_ = 0;
  emit AfterRemove(position);
}
