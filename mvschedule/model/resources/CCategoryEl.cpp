/*
 * Holds a category's values and passes changes on to the collection that owns it. The setters
 * leave early when nothing changes, so setting the same value neither marks the category dirty nor
 * causes a refresh. The parent pointer becomes null when the collection is destroyed, which is why
 * it is tested before use.
 */
#include "mvschedule/model/resources/CCategoryEl.h"

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {
constexpr const char* kModule = "CCategoryEl";
}

qint32 CCategoryEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CCategoryEl::setColor(quint32 color) {
  if (color_ == color) return;
  color_ = color;
  isDirty_ = true;
  if (parent_) emit parent_->GoRefresh();
}

void CCategoryEl::setName(const QString& name) {
  // Compared after trimming: setting " Red " on a category named "Red" changes nothing.
  const QString checked = mv::detail::checkedResourceName(name);
  if (name_ == checked) return;
  name_ = checked;
  isDirty_ = true;
  slotNameChanged();
  if (parent_) emit parent_->GoRefresh();
}

CCategoryCol* CCategoryEl::Parent() const { return parent_; }

void CCategoryEl::setParent(CCategoryCol* parent) { parent_ = parent; }

void CCategoryEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Category"));
    mv::detail::writeResourceChildren(element.Children(), *this);
  });
}

bool CCategoryEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      mv::detail::readResourceChild(*this, Parent(), child.Name().toLower(), child.Text());
    }
    return true;
  });
}
