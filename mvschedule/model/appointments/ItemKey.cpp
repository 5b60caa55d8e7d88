#include "mvschedule/model/appointments/ItemKey.h"

#include "mvschedule/model/common/Globals.h"
#include "platform/Numeric.h"

namespace {

// False when the text cannot be a number in any form Globals::ToDouble reads: it holds an ASCII
// letter other than the exponent's E and is no "&h"/"&o" text. Locales write digits, signs,
// separators and the exponent, but never other Latin letters.
bool mayBeNumber(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'&') return true;
    if (((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) && u != u'e' && u != u'E') return false;
  }
  return true;
}

}  // namespace

bool ItemKey::isNumberText(const QString& text) { return mayBeNumber(text) && Globals::ToDouble(text).has_value(); }

ItemKey::ItemKey(const QString& text) : kind_(Text), text_(text) {
  if (!mayBeNumber(text)) return;
  if (const auto number = Globals::ToDouble(text)) {
    kind_ = Position;
    position_ = mv::roundToInt(*number);
  }
}

QString ItemKey::toString() const {
  switch (kind_) {
    case Position:
      return text_.isEmpty() ? QString::number(position_) : text_;
    case Text:
      return text_;
    case Object:
      break;
  }
  return QString();
}
