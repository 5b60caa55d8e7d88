/*
 * Holds one extra-field value and checks it against its data type when it is set. The name is not
 * stored: it is looked up on each call, from the value's position in its list to the definition at
 * the same position. Loading uses the same setter as callers do, so the data type in force at that
 * moment decides what is accepted.
 */
#include "mvschedule/model/resources/CScheduleExtraFieldEl.h"

#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleExtraFieldEl";
}

qint32 CScheduleExtraFieldEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

bool CScheduleExtraFieldEl::IsValidValue(const QVariant& vValue) const {
  switch (dataType_) {
    case sdtText:
      return true;
    case sdtNumber:
      return mv::model::numericValue(vValue).has_value();
    case sdtBoolean:
      // The value is turned into text first, so booleans are judged by their text form.
      return mv::model::toBoolean(QVariant(mv::model::variantText(vValue))).has_value();
    case sdtDate:
      return mv::model::toDateValue(vValue).has_value();
    default:
      return false;
  }
}

QString CScheduleExtraFieldEl::Name() const {
  if (!parent_) return QString();
  const CScheduleExtraFieldDefCol* definitions = parent_->Definitions();
  const qint32 index = Index();
  // A list can hold more values than there are definitions: the third value with two definitions
  // has no name.
  if (!definitions || index < 1 || index > definitions->Count()) return QString();
  // Positions count from 1 and the iterator from 0, so position 1 adds nothing.
  return (*(definitions->begin() + (index - 1)))->Name();
}

void CScheduleExtraFieldEl::setValue(const QVariant& value) {
  switch (dataType_) {
    case sdtText:
      value_ = QVariant(mv::model::variantText(value));
      return;
    case sdtNumber:
    case sdtBoolean:
    case sdtDate:
      // Tested before the assignment, so a rejected value leaves the old one in place.
      if (!IsValidValue(value)) throw mv::model::invalidPropertyValue();
      value_ = value;
      return;
    default:
      value_ = value;
  }
}

CScheduleExtraFieldCol* CScheduleExtraFieldEl::Parent() const { return parent_; }

void CScheduleExtraFieldEl::setParent(CScheduleExtraFieldCol* parent) { parent_ = parent; }

void CScheduleExtraFieldEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ExtraField"));
    if (parent_ && parent_->Definitions()) element.Children().Add(QStringLiteral("Name"), Name());
    element.Children().Add(QStringLiteral("Value"), mv::model::variantText(value_));
  });
}

bool CScheduleExtraFieldEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // A "Name" child is skipped, because the name follows from the position.
      if (child.NameIs(QLatin1StringView("value"))) setValue(child.Text());
    }
    return true;
  });
}
