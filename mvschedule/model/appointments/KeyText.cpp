#include "mvschedule/model/appointments/KeyText.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

int hexValue(char16_t c, bool upperOnly) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (!upperOnly && c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Reads 8-4-4-4-12 hexadecimal digits (upper case only, or any case) straight into a GUID.
std::optional<QUuid> parseGuid(QStringView t, bool upperOnly) {
  if (t.size() != 36) return std::nullopt;
  uchar bytes[16];
  int n = 0;
  for (qsizetype i = 0; i < 36; i += 2) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != u'-') return std::nullopt;
      ++i;
    }
    const int hi = hexValue(t[i].unicode(), upperOnly);
    const int lo = hexValue(t[i + 1].unicode(), upperOnly);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[n++] = static_cast<uchar>(hi * 16 + lo);
  }
  return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
}

}  // namespace

KeyText::KeyText(const QString& text) {
  if (const auto guid = parseGuid(text, true)) {
    uuid_ = *guid;
    isUuid_ = true;
  } else {
    text_ = text;
  }
}

KeyText KeyText::newGuid() {
  // A random (version 4) GUID as QUuid::createUuid makes it, but from a generator seeded once per
  // thread by the system's: asking the system for every key costs a call into the kernel, four
  // per new item.
  thread_local QRandomGenerator generator = [] {
    quint32 seed[16];
    QRandomGenerator::system()->fillRange(seed);
    return QRandomGenerator(seed, 16);
  }();
  quint32 words[4];
  generator.fillRange(words);
  uchar bytes[16];
  std::memcpy(bytes, words, sizeof bytes);
  bytes[6] = static_cast<uchar>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<uchar>((bytes[8] & 0x3F) | 0x80);  // the variant of RFC 4122
  KeyText key;
  key.uuid_ = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
  key.isUuid_ = true;
  return key;
}

QString KeyText::toString() const { return isUuid_ ? uuid_.toString(QUuid::WithoutBraces).toUpper() : text_; }

bool KeyText::matches(const QString& other) const {
  if (!isUuid_) return text_.compare(other, Qt::CaseInsensitive) == 0;
  const auto guid = guidOf(other);
  return guid && *guid == uuid_;
}

std::optional<QUuid> KeyText::guidOf(QStringView text) { return parseGuid(text, false); }
