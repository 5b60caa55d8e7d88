/*
 * Stores a key as a QUuid when it has the form of an upper-case GUID, else as text, and compares
 * both kinds without regard to case.
 */
#include "mvschedule/model/KeyText.h"

namespace {

bool isHex(char16_t c, bool upperOnly) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (!upperOnly && c >= u'a' && c <= u'f');
}

bool guidShaped(QStringView t, bool upperOnly) {
  if (t.size() != 36) return false;
  for (qsizetype i = 0; i < 36; ++i) {
    const char16_t c = t[i].unicode();
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != u'-') return false;
    } else if (!isHex(c, upperOnly)) {
      return false;
    }
  }
  return true;
}

}  // namespace

KeyText::KeyText(const QString& text) {
  // Lower-case GUIDs stay text, because toString writes upper case and would otherwise change
  // them.
  if (guidShaped(text, true)) {
    uuid_ = QUuid::fromString(text);
    isUuid_ = true;
  } else {
    text_ = text;
  }
}

QString KeyText::toString() const { return isUuid_ ? uuid_.toString(QUuid::WithoutBraces).toUpper() : text_; }

bool KeyText::matches(const QString& other) const {
  if (!isUuid_) return text_.compare(other, Qt::CaseInsensitive) == 0;
  const auto guid = guidOf(other);
  return guid && *guid == uuid_;
}

std::optional<QUuid> KeyText::guidOf(QStringView text) {
  // Tested first so that just the 36-character form counts, not one with braces.
  if (!guidShaped(text, false)) return std::nullopt;
  return QUuid::fromString(text);
}
