/*
 * Holds one provider's plain values and owns its time slots, extra properties and extra-field
 * values from construction to destruction. The setters for name, Id and colour set the dirty flag,
 * while position and extra-field definitions are looked up through the parent. Saving writes the
 * plain values first and then gives each owned collection an element of its own; loading sends
 * each child to the matching reader by its lower-case name.
 */
#include "mvschedule/model/resources/CProviderEl.h"

#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {
constexpr const char* kModule = "CProviderEl";
}

CProviderEl::CProviderEl()
    : availableTimes_(std::make_unique<CProvTimeCol>()),
      extraProperties_(std::make_unique<CScheduleItemPropCol>()),
      extraFields_(std::make_unique<CScheduleExtraFieldCol>()) {
  extraFields_->setParent(this);
}

CProviderEl::~CProviderEl() {
  mv::ignoreErrors([&] {
    extraProperties_->Clear();
    extraFields_->Clear();
    // The values' pointer back to this provider is cleared while the provider is still whole;
    // extraFields_ itself is destroyed after this body.
    extraFields_->setParent(nullptr);
    availableTimes_->Clear();
  });
}

CProviderCol* CProviderEl::Parent() const { return parent_; }

void CProviderEl::setParent(CProviderCol* parent) { parent_ = parent; }

void CProviderEl::setColor(quint32 color) {
  color_ = color;
  isDirty_ = true;
}

void CProviderEl::setId(qint32 id) {
  id_ = id;
  isDirty_ = true;
}

// parent_ is a QPointer and turns null when the collection is destroyed, so a provider that
// outlives its collection gives 0.
qint32 CProviderEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CProviderEl::setName(const QString& name) {
  // A rejected name throws here, before the name or the flag changes. The base class is told only
  // once name_ holds the new text.
  name_ = mv::detail::checkedResourceName(name);
  isDirty_ = true;
  slotNameChanged();
}

CScheduleExtraFieldDefCol* CProviderEl::OwnerExtraFieldDefs() const {
  return parent_ ? parent_->ExtraFields() : nullptr;
}

void CProviderEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Provider"));
    XmlList<XmlElement> children = element.Children();
    mv::detail::writeResourceChildren(children, *this);
    availableTimes_->SaveToFile(children.Add(QString()));
    // Empty extra collections get no element, whereas the time slots above get one even when there
    // are none.
    if (extraProperties_->Count() > 0) extraProperties_->SaveToFile(children.Add(QString()));
    if (extraFields_->Count() > 0) extraFields_->SaveToFile(children.Add(QString()));
  });
}

bool CProviderEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      // Takes the plain values and returns true for a child it has handled. The parent is passed
      // along because a provider in a collection is renamed through it.
      if (mv::detail::readResourceChild(*this, Parent(), name, child.Text())) {
        continue;
      } else if (name == u"scheduletimes") {
        availableTimes_->LoadFromFile(child.Children());
      } else if (name == u"extraproperties") {
        extraProperties_->LoadFromFile(child);
      } else if (name == u"extrafields") {
        LoadExtraFieldValuesByName(*extraFields_, child, DefinedExtraFields(OwnerExtraFieldDefs()));
      }
    }
    return true;
  });
}
