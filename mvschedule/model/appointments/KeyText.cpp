#include "mvschedule/model/appointments/KeyText.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <cstring>

namespace {

char16_t unit(QChar c) { return c.unicode(); }

// The value of each hexadecimal digit by its code below 256, -1 for anything else: one load per
// digit where three range tests were. The upper-case table knows no lower-case digit.
struct HexTable {
  signed char upper[256];
  signed char any[256];
  constexpr HexTable() : upper{}, any{} {
    for (int c = 0; c < 256; ++c) {
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      upper[c] = static_cast<signed char>(v);
      if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      any[c] = static_cast<signed char>(v);
    }
  }
};
constexpr HexTable kHex;

template <bool UpperOnly>
int hexValue(char16_t c) {
  if (c >= 256) return -1;
  return UpperOnly ? kHex.upper[c] : kHex.any[c];
}

template <bool UpperOnly>
int hexValue(QChar c) {
  return hexValue<UpperOnly>(c.unicode());
}

template <bool UpperOnly>
int hexValue(char c) {
  const auto u = static_cast<unsigned char>(c);
  return UpperOnly ? kHex.upper[u] : kHex.any[u];
}

// Reads 8-4-4-4-12 hexadecimal digits (upper case only, or any case) straight into a GUID.
template <bool UpperOnly, class View>
std::optional<QUuid> parseGuid(View t) {
  if (t.size() != 36) return std::nullopt;
  const auto* p = t.data();
  if (unit(p[8]) != u'-' || unit(p[13]) != u'-' || unit(p[18]) != u'-' || unit(p[23]) != u'-') return std::nullopt;
  static constexpr qsizetype kPairs[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
  uchar bytes[16];
  int bad = 0;
  for (int n = 0; n < 16; ++n) {
    const int hi = hexValue<UpperOnly>(p[kPairs[n]]);
    const int lo = hexValue<UpperOnly>(p[kPairs[n] + 1]);
    bad |= hi | lo;  // negative once any digit is none
    bytes[n] = static_cast<uchar>(((hi & 0x0F) << 4) | (lo & 0x0F));
  }
  if (bad < 0) return std::nullopt;
  // The bytes in the order of the text, as QUuid::fromRfc4122 reads them, without its call.
  const auto word = [&bytes](int at) { return static_cast<ushort>((bytes[at] << 8) | bytes[at + 1]); };
  return QUuid((uint(word(0)) << 16) | word(2), word(4), word(6), bytes[8], bytes[9], bytes[10], bytes[11],
               bytes[12], bytes[13], bytes[14], bytes[15]);
}

// Eight bytes of text, the first in the lowest byte, as the values of upper-case hexadecimal
// digits, one per byte; none when any byte is no such digit. All eight at once: a digit's value is
// its low four bits, plus 9 for a letter; the byte is a digit exactly when that value is below 16
// and writes back as the byte.
std::optional<quint64> upperHexDigits(quint64 text) {
  constexpr quint64 k01 = 0x0101010101010101ull;
  const quint64 letter = (text >> 6) & k01;
  const quint64 values = (text & (0x0F * k01)) + 9 * letter;  // at most 24 in each byte
  const quint64 isLetter = ((values + 0x76 * k01) >> 7) & k01;
  const quint64 written = values + 0x30 * k01 + 7 * isLetter;
  if (written != text || ((values + 0x70 * k01) & (0x80 * k01)) != 0) return std::nullopt;
  return values;
}

// The four bytes that eight digit values make, two digits a byte, in text order.
quint32 pairsOf(quint64 values) {
  constexpr quint64 kLow = 0x000F000F000F000Full;
  quint64 t = ((values & kLow) << 4) | ((values >> 8) & kLow);
  t = (t | (t >> 8)) & 0x0000FFFF0000FFFFull;
  t = (t | (t >> 16)) & 0xFFFFFFFFull;
  return static_cast<quint32>(t);
}

}  // namespace

KeyText::KeyText(const QString& text) {
  if (const auto guid = parseGuid<true>(QStringView(text))) {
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

QString KeyText::toString() const {
  if (!isUuid_) return text_;
  // Written straight in upper case: one text, where QUuid's own text and its upper-case copy
  // made two (a save writes four keys per item).
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  QString out(36, Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  const auto hex = [&o](quint64 value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *o++ = kDigits[(value >> shift) & 0x0F];
  };
  hex(uuid_.data1, 8);
  *o++ = u'-';
  hex(uuid_.data2, 4);
  *o++ = u'-';
  hex(uuid_.data3, 4);
  *o++ = u'-';
  for (int i = 0; i < 8; ++i) {
    if (i == 2) *o++ = u'-';
    hex(uuid_.data4[i], 2);
  }
  return out;
}

bool KeyText::matches(const QString& other) const {
  if (!isUuid_) return text_.compare(other, Qt::CaseInsensitive) == 0;
  const auto guid = guidOf(other);
  return guid && *guid == uuid_;
}

std::optional<QUuid> KeyText::guidOf(QStringView text) { return parseGuid<false>(text); }

std::optional<KeyText> KeyText::fromGuidText(QUtf8StringView text) {
  // What parseGuid<true> reads, eight digits at a time: every item of a file carries four keys.
  if (text.size() != 36) return std::nullopt;
  const char* p = text.data();
  if (p[8] != '-' || p[13] != '-' || p[18] != '-' || p[23] != '-') return std::nullopt;
  const auto four = [p](int at) { return quint64(qFromLittleEndian<quint32>(p + at)); };
  const std::optional<quint64> digits[4] = {
      upperHexDigits(qFromLittleEndian<quint64>(p)),
      upperHexDigits(four(9) | (four(14) << 32)),
      upperHexDigits(four(19) | (four(24) << 32)),
      upperHexDigits(qFromLittleEndian<quint64>(p + 28)),
  };
  uchar bytes[16];
  for (int i = 0; i < 4; ++i) {
    if (!digits[i]) return std::nullopt;
    qToLittleEndian(pairsOf(*digits[i]), bytes + 4 * i);
  }
  KeyText key;
  key.uuid_ = QUuid(qFromBigEndian<quint32>(bytes), qFromBigEndian<quint16>(bytes + 4),
                    qFromBigEndian<quint16>(bytes + 6), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
                    bytes[13], bytes[14], bytes[15]);
  key.isUuid_ = true;
  return key;
}
