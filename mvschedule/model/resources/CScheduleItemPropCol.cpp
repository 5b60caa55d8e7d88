/*
 * Keeps name/value pairs in order and finds them by position or name. Item and Remove resolve
 * their key through positionOfKey, where 0 stands for no usable match and fails the range test,
 * since positions start at 1. Exists and Index take the first match instead.
 */
#include "mvschedule/model/resources/CScheduleItemPropCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleItemPropCol";
}

CScheduleItemPropCol::CScheduleItemPropCol(QObject* parent) : QObject(parent) {}

CScheduleItemPropCol::~CScheduleItemPropCol() = default;

CScheduleItemPropCol::ElementPtr CScheduleItemPropCol::Add(const QString& sName, const QString& sValue) {
  auto property = std::make_shared<CScheduleItemPropEl>();
  property->setName(sName);
  property->setValue(sValue);
  list_.append(property);
  return property;
}

void CScheduleItemPropCol::Clear() {
  while (list_.size() > 0) list_.takeAt(1);
  list_.takeAll();
}

qint32 CScheduleItemPropCol::Count() const { return static_cast<qint32>(list_.size()); }

bool CScheduleItemPropCol::Exists(const QString& sName) const { return Index(sName) > 0; }

qint32 CScheduleItemPropCol::Index(const QString& sName) const {
  return static_cast<qint32>(list_.firstPosition(sName));
}

qint32 CScheduleItemPropCol::GetIndexFromName(const QString& name) const {
  // A name two properties share gives 0, so a key never picks one of them silently, although Index
  // would return the first.
  if (name.isEmpty() || list_.countOf(name) != 1) return 0;
  return static_cast<qint32>(list_.firstPosition(name));
}

qint32 CScheduleItemPropCol::positionOfKey(const QVariant& Key) const {
  // Numbers go first: the key "2" means the second property, even if another property is named
  // "2".
  if (std::optional<qint32> pos = mv::model::toLong(Key)) return *pos;
  return GetIndexFromName(mv::model::variantText(Key));
}

CScheduleItemPropCol::ElementPtr CScheduleItemPropCol::Item(const QVariant& Key) const {
  const qint32 pos = positionOfKey(Key);
  // Unlike Remove, this lets the error reach the caller instead of showing the box.
  if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
  return list_.at(pos);
}

void CScheduleItemPropCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 pos = positionOfKey(Key);
    if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(pos);
  });
}

void CScheduleItemPropCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraProperties"));
    // The child is added without a name because the property names its own element.
    for (const ElementPtr& property : list_) property->SaveToFile(element.Children().Add(QString()));
  });
}

bool CScheduleItemPropCol::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // A child becomes a property whatever its element name; one with neither name nor value
      // gives an empty pair.
      auto property = std::make_shared<CScheduleItemPropEl>();
      property->LoadFromFile(child);
      list_.append(property);
    }
    return true;
  });
}
