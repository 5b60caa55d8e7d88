/*
 * Keeps one icon's name and a link to the list holding it, and carries the name to and from XML.
 * The position isn't stored but looked up in the parent at each call, so it follows insertions and
 * removals.
 */
#include "mvschedule/model/resources/CScheduleIconEl.h"

#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleIconEl";
}

CScheduleIconCol* CScheduleIconEl::Parent() const { return parent_; }

void CScheduleIconEl::setParent(CScheduleIconCol* parent) { parent_ = parent; }

qint32 CScheduleIconEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CScheduleIconEl::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}

void CScheduleIconEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleIcon"));
    element.Children().Add(QStringLiteral("Name"), name_);
  });
}

bool CScheduleIconEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // Children with other names are skipped; if "Name" occurs twice the last one wins, and without
    // one the old name stays.
    for (const XmlElement& child : element.Children()) {
      if (child.Name().toLower() == u"name") setName(child.Text());
    }
    return true;
  });
}
