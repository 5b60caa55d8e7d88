/*
 * Holds one room's data and moves it to and from XML. Changing the name or id marks the room
 * dirty, and a rename is also passed to the list slot and the owning collection. The two owned
 * sub-collections read and write their own child elements.
 */
#include "mvschedule/model/resources/CRoomEl.h"

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {
constexpr const char* kModule = "CRoomEl";
}

CRoomEl::CRoomEl()
    : extraProperties_(std::make_unique<CScheduleItemPropCol>()),
      extraFields_(std::make_unique<CScheduleExtraFieldCol>()) {
  extraFields_->setParent(this);
}

CRoomEl::~CRoomEl() {
  // An exception leaving a destructor would end the program, so the teardown runs inside this
  // wrapper.
  mv::ignoreErrors([&] {
    extraProperties_->Clear();
    extraFields_->Clear();
    extraFields_->setParent(nullptr);
  });
}

void CRoomEl::setId(qint32 id) {
  id_ = id;
  isDirty_ = true;
}

qint32 CRoomEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CRoomEl::setName(const QString& name) {
  // Checked before anything is stored, so a refused name leaves the old name and the dirty flag as
  // they were.
  const QString checked = mv::detail::checkedResourceName(name);
  const QString old = name_;
  name_ = checked;
  isDirty_ = true;
  slotNameChanged();
  // A room can have a parent before it is in that list; position 0 then means there is no rename
  // to pass on.
  if (parent_ && parent_->positionOf(this) > 0) parent_->roomRenamed(old, name_);
}

CRoomCol* CRoomEl::Parent() const { return parent_; }

void CRoomEl::setParent(CRoomCol* parent) { parent_ = parent; }

CScheduleExtraFieldDefCol* CRoomEl::OwnerExtraFieldDefs() const { return parent_ ? parent_->ExtraFields() : nullptr; }

void CRoomEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Room"));
    XmlList<XmlElement> children = element.Children();
    mv::detail::writeResourceChildren(children, *this);
    if (extraProperties_->Count() > 0) extraProperties_->SaveToFile(children.Add(QString()));
    if (extraFields_->Count() > 0) extraFields_->SaveToFile(children.Add(QString()));
  });
}

bool CRoomEl::LoadFromFile(const XmlElement& element, const CScheduleExtraFieldDefCol* definitions) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (mv::detail::readResourceChild(*this, Parent(), name, child.Text())) {
        continue;
      } else if (name == u"extraproperties") {
        extraProperties_->LoadFromFile(child);
      } else if (name == u"extrafields") {
        // Definitions from the caller win; otherwise the owner's are used, null for a room without
        // a parent.
        LoadExtraFieldValuesByName(*extraFields_, child,
                                   DefinedExtraFields(definitions ? definitions : OwnerExtraFieldDefs()));
      }
    }
    return true;
  });
}
