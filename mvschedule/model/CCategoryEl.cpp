/*
 * Keeps a category's name and colour, marks it changed on each edit and has the owning collection
 * emit GoRefresh. Without a parent the edits still apply, but nothing is emitted and Index gives
 * 0.
 */
#include "mvschedule/model/CCategoryEl.h"

#include "mvschedule/model/CCategoryCol.h"
#include "mvschedule/model/ResourceList.h"

qint32 CCategoryEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CCategoryEl::setColor(quint32 color) {
  color_ = color;
  isDirty_ = true;
  if (parent_) emit parent_->GoRefresh();
}

void CCategoryEl::setName(const QString& name) {
  // Checked before anything is stored, so if the check throws, the old name stays.
  const QString checked = mv::detail::checkedResourceName(name);
  name_ = checked;
  isDirty_ = true;
  slotNameChanged();
  if (parent_) emit parent_->GoRefresh();
}

CCategoryCol* CCategoryEl::Parent() const { return parent_; }

void CCategoryEl::setParent(CCategoryCol* parent) { parent_ = parent; }
