#include "mvschedule/model/CCategoryEl.h"

#include "mvschedule/model/CCategoryCol.h"
#include "mvschedule/model/ResourceList.h"
#include "mvschedule/model/XmlElement.h"

namespace {
constexpr const char* kModule = "CCategoryEl";
}

qint32 CCategoryEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CCategoryEl::setColor(quint32 color) {
  color_ = color;
  isDirty_ = true;
  if (parent_) emit parent_->GoRefresh();
}

void CCategoryEl::setName(const QString& name) {
  const QString checked = mv::detail::checkedResourceName(name);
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
    XmlList<XmlElement> children = element.Children();
    children.Add(QStringLiteral("Name"), name_);
    children.Add(QStringLiteral("Id"), QString::number(id_));
    children.Add(QStringLiteral("Color"), mv::model::colorText(color_));
    children.Add(QStringLiteral("ItemData"), QString::number(itemData_));
  });
}

bool CCategoryEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"name") {
        const QString text = child.Text();
        if (text.trimmed().isEmpty()) continue;
        if (parent_ && Index() > 0) {
          parent_->Rename(Index(), text);
        } else {
          setName(text);
        }
      } else if (name == u"id") {
        setId(mv::model::readLong(child.Text()));
      } else if (name == u"itemdata") {
        setItemData(mv::model::readLong(child.Text()));
      } else if (name == u"color") {
        setColor(static_cast<quint32>(mv::model::readLong(child.Text())));
      }
    }
    return true;
  });
}
