/*
 * Sorts a text key into position or plain text, and turns a key back into text.
 */
#include "mvschedule/model/ItemKey.h"

#include "mvschedule/model/Globals.h"
#include "platform/Numeric.h"

ItemKey::ItemKey(const QString& text) : kind_(Text), text_(text) {
  if (const auto number = Globals::ToDouble(text)) {
    kind_ = Position;
    position_ = mv::roundToInt(*number);
  }
}

QString ItemKey::toString() const {
  switch (kind_) {
    case Position:
      // Text that read as a number comes back as written.
      return text_.isEmpty() ? QString::number(position_) : text_;
    case Text:
      return text_;
    case Object:
      break;
  }
  return QString();
}
