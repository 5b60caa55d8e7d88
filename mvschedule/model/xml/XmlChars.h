#pragma once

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

}  // namespace mv::xml
