/*
 * Keeps the providers in one ordered list, found by position, name, Id or ItemData. Add builds a
 * provider and hands it to AddObject, which sets the parent and places it; Remove, and Clear while
 * events are on, go through removeAt, which sets the flag and raises the event. Changes to the
 * extra-field definitions arrive through two connected signals and are carried to the providers in
 * the list. Loading goes through Add as well, and then lets each provider read its own element.
 */
#include "mvschedule/model/resources/CProviderCol.h"

#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {
constexpr const char* kModule = "CProviderCol";
}

CProviderCol::CProviderCol(QObject* parent)
    : QObject(parent),
      extraFields_(new CScheduleExtraFieldDefCol(this)),
      name_(LoadResString(344)),
      captionScheduled_(LoadResString(344)),
      captionAvailable_(QStringLiteral("Available")) {
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterAdd, this, &CProviderCol::onDefinitionAdded);
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterRemove, this, &CProviderCol::onDefinitionRemoved);
}

CProviderCol::~CProviderCol() {
  mv::ignoreErrors([&] {
    // The definitions are a child object and outlive this body, so their signals are cut before
    // the providers go.
    disconnect(extraFields_, nullptr, this, nullptr);
    providers_.list.takeAll();
  });
}

CProviderCol::ElementPtr CProviderCol::FindByID(qint32 Key) const {
  return providers_.findBy(Key, &CProviderEl::Id, kModule, "FindByID");
}

CProviderCol::ElementPtr CProviderCol::FindByItemData(qint32 Key) const {
  return providers_.findBy(Key, &CProviderEl::ItemData, kModule, "FindByItemData");
}

bool CProviderCol::IsDirty() const {
  if (isDirty_) return true;
  for (const ElementPtr& provider : providers_.list) {
    if (provider->IsDirty()) return true;
  }
  return false;
}

void CProviderCol::setIsDirty(bool dirty) {
  isDirty_ = dirty;
  // True marks the collection alone; the providers' flags stay as they are.
  if (dirty) return;
  for (const ElementPtr& provider : providers_.list) provider->setIsDirty(false);
}

void CProviderCol::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  emit GoRefresh();
}

CProviderCol::ElementPtr CProviderCol::Add(const QString& sName, quint32 lColor, qint32 lId, qint32 lIndex) {
  // Checked outside reportErrors, so a bad name reaches the caller as an exception, while a
  // failure further down ends in the box.
  const QString name = mv::detail::checkedResourceName(sName);
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto provider = std::make_shared<CProviderEl>();
    // These setters mark the provider dirty, so IsDirty is true after Add although isDirty_ is not
    // set here.
    provider->setName(name);
    provider->setColor(lColor);
    provider->setId(lId);
    AddObject(provider, lIndex);
    // With three providers present, lIndex 2 gives NewIndex 2, while lIndex 0 appends and gives
    // the new Count, 4.
    newIndex_ = lIndex > 0 ? lIndex : Count();
    if (!suppressEvents_) emit ItemAdded();
    return provider;
  });
}

CProviderCol::ElementPtr CProviderCol::AddObject(ElementPtr provider, qint32 position) {
  // A provider already held by a list is refused before its parent is changed.
  if (provider->slotHeld()) throw mv::detail::heldElsewhere();
  provider->setParent(this);
  providers_.place(provider, position);
  return provider;
}

bool CProviderCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] { return providers_.index(Key) > 0; });
}

void CProviderCol::Clear() {
  if (!suppressEvents_) {
    // An ItemRemoved handler may change the list meanwhile: n limits the loop to the starting
    // count, and the second test stops it once the list is empty. Anything added meanwhile and
    // still there goes with takeAll.
    for (qint32 n = Count(); n > 0 && Count() > 0; --n) removeAt(1);
  }
  providers_.list.takeAll();
}

qint32 CProviderCol::Count() const { return providers_.count(); }

CProviderCol::ElementPtr CProviderCol::Item(const QVariant& Key) const {
  return providers_.item(Key, kModule, "Index: ");
}

CProviderCol::ElementPtr CProviderCol::Rename(const QVariant& Key, const QString& NewName) {
  // The lookup and the name check stand outside reportErrors, so their errors reach the caller.
  // The name is checked even when the key finds no provider.
  const qint32 position = providers_.renamePosition(Key, NewName);
  mv::detail::checkSavableName(NewName);
  if (position == 0) return nullptr;
  return mv::reportErrors(kModule, "Rename", ElementPtr(), [&] {
    ElementPtr provider = providers_.list.at(position);
    provider->setName(NewName);
    return provider;
  });
}

qint32 CProviderCol::Index(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Index [Get]", 0, [&] { return providers_.index(Key); });
}

void CProviderCol::setIndex(const QVariant& Key, qint32 value) {
  mv::reportErrors(kModule, "Index [Let]", [&] {
    if (!providers_.moveTo(Key, value)) return;
    isDirty_ = true;
    emit GoRefresh();
  });
}

void CProviderCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 position = providers_.removalPosition(Key);
    if (!providers_.list.contains(position)) throw mv::model::subscriptOutOfRange();
    removeAt(position);
  });
}

void CProviderCol::removeAt(qint32 position) {
  // Must come before takeAt, after which this position belongs to the next provider. A caller
  // still holding the provider finds it without slots.
  providers_.list.at(position)->AvailableTimes()->Clear();
  providers_.list.takeAt(position);
  newIndex_ = 0;
  isDirty_ = true;
  // Raised last, so a handler already sees the shorter list, NewIndex 0 and the dirty flag.
  if (!suppressEvents_) emit ItemRemoved();
}

void CProviderCol::onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterAdd", [&] {
    AddExtraFieldValueToEach(providers_.list, *definition);
    // Reached only when the step above succeeded; after a failure the flag is left alone.
    isDirty_ = true;
  });
}

void CProviderCol::onDefinitionRemoved(qint32 index) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterRemove", [&] {
    RemoveExtraFieldValueFromEach(providers_.list, index);
    isDirty_ = true;
  });
}

void CProviderCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleProviders"));
    // The child is added without a name because the provider's SaveToFile names it.
    for (const ElementPtr& provider : providers_.list) provider->SaveToFile(element.Children().Add(QString()));
  });
}

bool CProviderCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // A provider without "Name" keeps a random name.
    for (const XmlElement& child : children) {
      // Add raises ItemAdded before the child is read, so a handler still sees the random name. A
      // child without a colour keeps Add's default 0xFF0000, and one for which Add gives nullptr
      // is skipped.
      if (ElementPtr provider = Add(Globals::RandomString(40))) provider->LoadFromFile(child);
    }
    return true;
  });
}
