/*
 * Keeps an ordered list of icons that can be found by position or by name. Item, Exists and Remove
 * share one rule for keys: a key that converts to a number is a position, anything else is a name.
 * Icons hold a link to this collection, which is cleared when they are removed or the collection
 * ends, as callers may keep them longer.
 */
#include "mvschedule/model/resources/CScheduleIconCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleIconCol";
}

CScheduleIconCol::CScheduleIconCol(QObject* parent) : QObject(parent) {}

CScheduleIconCol::~CScheduleIconCol() {
  for (const ElementPtr& icon : list_.takeAll()) icon->setParent(nullptr);
}

// Names are not tested for duplicates; a lookup by name finds the first match.
CScheduleIconCol::ElementPtr CScheduleIconCol::Add(const QString& sName) {
  auto icon = std::make_shared<CScheduleIconEl>();
  icon->setParent(this);
  icon->setName(sName);
  list_.append(icon);
  newIndex_ = static_cast<qint32>(list_.size());
  return icon;
}

void CScheduleIconCol::Clear() {
  while (list_.size() > 0) Remove(1);
  list_.takeAll();
}

qint32 CScheduleIconCol::Count() const { return static_cast<qint32>(list_.size()); }

qint32 CScheduleIconCol::GetIndex(const QVariant& Key) const {
  // Returned without a range test, so callers check it with contains before using it.
  if (std::optional<qint32> pos = mv::model::toLong(Key)) return *pos;
  return static_cast<qint32>(list_.firstPosition(mv::model::variantText(Key)));
}

bool CScheduleIconCol::Exists(const QVariant& Key) const {
  if (std::optional<qint32> pos = mv::model::toLong(Key)) return list_.contains(*pos);
  return GetIndex(Key) > 0;
}

CScheduleIconCol::ElementPtr CScheduleIconCol::Item(const QVariant& Key) const {
  return mv::model::reportWithKey(kModule, "Item", "Index: ", Key, ElementPtr(), [&] {
    const qint32 pos = GetIndex(Key);
    if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
    return list_.at(pos);
  });
}

void CScheduleIconCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 pos = GetIndex(Key);
    if (!list_.contains(pos)) throw mv::model::subscriptOutOfRange();
    // takeAt hands back the pointer, which keeps the icon alive long enough to clear its parent.
    list_.takeAt(pos)->setParent(nullptr);
    newIndex_ = 0;
  });
}

void CScheduleIconCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleIcons"));
    for (const ElementPtr& icon : list_) icon->SaveToFile(element.Children().Add(QString()));
  });
}

bool CScheduleIconCol::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // Icons are appended to those already present. Each is in the list before its child is read
      // and the result of that read is not used, so an icon returning False keeps its place and
      // the loop goes on.
      Add(QString())->LoadFromFile(child);
    }
    return true;
  });
}
