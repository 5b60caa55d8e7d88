#pragma once

#include <QString>
#include <QVariant>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

class CScheduleExtraFieldCol;

// One extra-field value of an item. Its name and data type come from the definition at the same
// position in the owning collection's definitions.
class CScheduleExtraFieldEl final : public mv::detail::ListSlot {
 public:
  CScheduleExtraFieldEl() = default;

  // Position in its list from 1; 0 while in none.
  qint32 Index() const;
  // Whether the value fits the data type: text always, number numeric, boolean convertible,
  // date a date; any other data type False.
  bool IsValidValue(const QVariant& vValue) const;
  // The matching definition's name; empty without list, owner, owning collection or definition.
  QString Name() const;
  // 0 at creation; given by the owner.
  qint32 DataType() const { return dataType_; }
  void setDataType(qint32 dataType) { dataType_ = dataType; }
  // Empty at creation.
  QVariant Value() const { return value_; }
  // Text types store the text form; other types store the value unchanged when it fits, else
  // raise error 380 and keep the old value.
  void setValue(const QVariant& value);
  // Library only: setValue with a text, which a text type (0) stores as it is.
  void setValueText(const QString& text) {
    if (dataType_ == 0) {
      value_ = QVariant(text);
    } else {
      setValue(QVariant(text));
    }
  }

  // Library only: names the element "ExtraField" with "Name" (when the owner is in a
  // collection) and "Value" (the text form).
  void SaveToFile(XmlElement element) const;
  // Library only: reads "value" through the Value setter; False after a failure (in the box).
  bool LoadFromFile(const XmlElement& element);

  // Library only: the list that holds the value.
  CScheduleExtraFieldCol* Parent() const;
  void setParent(CScheduleExtraFieldCol* parent);

 private:
  QVariant value_;
  qint32 dataType_ = 0;
  // Cleared by the list whenever the value leaves it, and by the list's end.
  CScheduleExtraFieldCol* parent_ = nullptr;
};
