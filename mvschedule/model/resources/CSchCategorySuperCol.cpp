/*
 * Keeps an ordered list of uniquely named category groups and signals additions and removals. Add
 * goes through AddObject, while Remove and Clear share removeAt, so a removal made there is
 * signalled after the list has changed.
 */
#include "mvschedule/model/resources/CSchCategorySuperCol.h"

#include "mvschedule/model/text/ResStrings.h"

namespace {
constexpr const char* kModule = "CSchCategorySuperCol";
}

CSchCategorySuperCol::CSchCategorySuperCol(QObject* parent) : QObject(parent) {}

CSchCategorySuperCol::~CSchCategorySuperCol() = default;

CSchCategorySuperCol::ElementPtr CSchCategorySuperCol::Add(const QString& sName) {
  // Tested outside the wrapper, so this error reaches the caller, while a duplicate name thrown by
  // AddObject is reported and gives a null result.
  if (mv::model::isNumericText(sName)) throw ResError(411);
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto group = std::make_shared<CCategoryCol>();
    group->setName(sName);
    AddObject(group, 0);
    emit ItemAdded();
    return group;
  });
}

CSchCategorySuperCol::ElementPtr CSchCategorySuperCol::AddObject(ElementPtr group, qint32 position) {
  if (groups_.list.countOf(group->Name()) > 0) throw mv::model::duplicateKey();
  groups_.place(group, position);
  return group;
}

bool CSchCategorySuperCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] { return groups_.index(Key) > 0; });
}

void CSchCategorySuperCol::Clear() {
  // n caps the passes at the starting count, so a listener that adds groups on ItemRemoved cannot
  // keep the loop running; the second test stops it when a listener has removed some. Leftovers
  // then go without a signal.
  for (qint32 n = Count(); n > 0 && Count() > 0; --n) removeAt(1);
  groups_.list.takeAll();
}

qint32 CSchCategorySuperCol::Count() const { return groups_.count(); }

CSchCategorySuperCol::ElementPtr CSchCategorySuperCol::Item(const QVariant& Key) const {
  return groups_.item(Key, kModule, "Index: ");
}

void CSchCategorySuperCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 position = groups_.removalPosition(Key);
    if (!groups_.list.contains(position)) throw mv::model::subscriptOutOfRange();
    removeAt(position);
  });
}

void CSchCategorySuperCol::removeAt(qint32 position) {
  groups_.list.takeAt(position);
  emit ItemRemoved(position);
}

CSchCategorySuperCol::ElementPtr CSchCategorySuperCol::Rename(const QVariant& Key, const QString& NewName) {
  const qint32 position = groups_.renamePosition(Key, NewName);
  if (position == 0) return nullptr;
  return mv::reportErrors(kModule, "Rename", ElementPtr(), [&] {
    // The group's own position is left out, so group 2 can go from "Red" to "RED".
    if (groups_.nameTakenByOther(NewName, position)) throw mv::model::duplicateKey();
    ElementPtr group = groups_.list.at(position);
    group->setName(NewName);
    return group;
  });
}

qint32 CSchCategorySuperCol::Index(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Index [Get]", 0, [&] { return groups_.index(Key); });
}

void CSchCategorySuperCol::setIndex(const QVariant& Key, qint32 value) {
  mv::reportErrors(kModule, "Index [Let]", [&] { groups_.moveTo(Key, value); });
}
