#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace mv::xml {

// The first character of the text that an XML 1.0 document cannot hold, not even as a character
// reference: a control character other than tab, line feed and carriage return, an unpaired
// surrogate, U+FFFE or U+FFFF. Nothing when the text can be written as it is.
inline std::optional<char32_t> firstCharacterXmlCannotHold(QStringView text) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c >= 0x20 && c < 0xD800) continue;
    if (c < 0x20) {
      if (c == u'\t' || c == u'\n' || c == u'\r') continue;
      return c;
    }
    if (c >= 0xDC00 && c < 0xE000) return c;  // a low surrogate without its high one
    if (c < 0xDC00) {
      if (i + 1 < n && text[i + 1].isLowSurrogate()) {
        ++i;
        continue;
      }
      return c;
    }
    if (c == 0xFFFE || c == 0xFFFF) return c;
  }
  return std::nullopt;
}

// Where a text holds a character no file of ours keeps, and which: a NUL (every reader of the
// text stops there) or half of a surrogate pair (UTF-8 has none). Other control characters go
// out as character references and come back as they were.
struct UnsavableCharacter {
  qsizetype position;
  char16_t character;
};
inline std::optional<UnsavableCharacter> firstCharacterNoTextKeeps(QStringView text) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c != 0 && (c & 0xF800) != 0xD800) continue;
    if (c == 0 || c >= 0xDC00 || i + 1 == n || !text[i + 1].isLowSurrogate()) return UnsavableCharacter{i, c};
    ++i;
  }
  return std::nullopt;
}

// "U+0000": how messages name a character.
inline QString characterCode(char32_t c) {
  return QStringLiteral("U+") + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0');
}

}  // namespace mv::xml
