/*
 * Makes rooms and categories that stand apart from any collection. copyOf creates the element,
 * sets its name, and for a category its colour, then leaves the rest to the matching copyData.
 */
#include "mvschedule/grid/surface/pages/ElementCopies.h"

#include "mvschedule/model/resources/CCategoryEl.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"

namespace mv::pages {

std::shared_ptr<CRoomEl> copyOf(const CRoomEl& room) {
  auto copy = std::make_shared<CRoomEl>();
  copy->setName(room.Name());
  copyData(room, *copy);
  // Set last, so the copy ends with the source's flag whatever the setters before it do.
  copy->setIsDirty(room.IsDirty());
  return copy;
}

void copyData(const CRoomEl& from, CRoomEl& to) {
  to.setId(from.Id());
  to.setItemData(from.ItemData());
  for (const auto& property : *from.ExtraProperties()) to.ExtraProperties()->Add(property->Name(), property->Value());
  for (const auto& value : *from.ExtraFields()) {
    // The value is set only when Add returns a field; otherwise it is skipped.
    if (auto added = to.ExtraFields()->Add(QString(), value->DataType())) added->setValue(value->Value());
  }
}

std::shared_ptr<CCategoryEl> copyOf(const CCategoryEl& category) {
  auto copy = std::make_shared<CCategoryEl>();
  copy->setName(category.Name());
  copy->setColor(category.Color());
  copyData(category, *copy);
  copy->setIsDirty(category.IsDirty());
  return copy;
}

void copyData(const CCategoryEl& from, CCategoryEl& to) {
  to.setId(from.Id());
  to.setItemData(from.ItemData());
}

}  // namespace mv::pages
