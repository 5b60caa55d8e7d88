/*
 * Keeps the ordered extra-field definitions of a collection and announces each addition and
 * removal by signal, so that listeners can adjust the items' values. Additions from Add and
 * LoadFromFile meet in AddObject, which tests the name, and removals from Remove and Clear meet in
 * removeAt. The list and NewIndex are updated before a signal goes out, so a slot sees the new
 * state.
 */
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleExtraFieldDefCol";
}

CScheduleExtraFieldDefCol::CScheduleExtraFieldDefCol(QObject* parent) : QObject(parent) {}

CScheduleExtraFieldDefCol::~CScheduleExtraFieldDefCol() = default;

// Name and type are set before AddObject, since AfterAdd listeners read the type to create
// matching values.
CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::Add(const QString& sName, qint32 lDataType) {
  auto definition = std::make_shared<CScheduleExtraFieldDefEl>();
  definition->setName(sName);
  definition->setDataType(lDataType);
  return AddObject(std::move(definition));
}

CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::AddObject(ElementPtr definition) {
  return mv::reportErrors(kModule, "AddObject", ElementPtr(), [&] {
    if (!definition) throw mv::model::subscriptOutOfRange();
    // Empty names skip the test, so several unnamed definitions can exist side by side.
    if (!definition->Name().isEmpty() && definitions_.list.countOf(definition->Name()) > 0)
      throw mv::model::duplicateKey();
    definitions_.list.append(definition);
    newIndex_ = static_cast<qint32>(definitions_.list.size());
    emit AfterAdd(definition);
    return definition;
  });
}

void CScheduleExtraFieldDefCol::Clear() {
  // The number of rounds is fixed at the start, so a slot that adds definitions during AfterRemove
  // cannot keep the loop running; the second test covers a slot that removes some. Whatever is
  // left then goes without a signal.
  for (qsizetype n = definitions_.list.size(); n > 0 && definitions_.list.size() > 0; --n) removeAt(1);
  definitions_.list.takeAll();
}

qint32 CScheduleExtraFieldDefCol::Count() const { return static_cast<qint32>(definitions_.list.size()); }

qint32 CScheduleExtraFieldDefCol::GetIndex(const QVariant& Key) const {
  return definitions_.getIndex(mv::model::variantText(Key));
}

CScheduleExtraFieldDefCol::ElementPtr CScheduleExtraFieldDefCol::Item(const QVariant& Key) const {
  return definitions_.item(Key, kModule, "Index: ");
}

void CScheduleExtraFieldDefCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    // GetIndex does no range test on numbers and gives 0 for an unknown name, so the position must
    // be checked before removeAt.
    const qint32 pos = GetIndex(Key);
    if (!definitions_.list.contains(pos)) throw mv::model::subscriptOutOfRange();
    removeAt(pos);
  });
}

void CScheduleExtraFieldDefCol::removeAt(qint32 position) {
  definitions_.list.takeAt(position);
  newIndex_ = 0;
  emit AfterRemove(position);
}

void CScheduleExtraFieldDefCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraFields"));
    for (const ElementPtr& definition : definitions_.list) definition->SaveToFile(element.Children().Add(QString()));
  });
}

bool CScheduleExtraFieldDefCol::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // Read completely before it is added, so the duplicate test and the AfterAdd listeners get
      // the final name and type.
      auto definition = std::make_shared<CScheduleExtraFieldDefEl>();
      definition->LoadFromFile(child);  // a failure is shown; the definition keeps what it read
      // Merged by name: reading a file into items that already carry these fields keeps their values.
      if (!definition->Name().isEmpty() && definitions_.list.countOf(definition->Name()) > 0) continue;
      AddObject(definition);
    }
    return true;
  });
}
