#pragma once

#include <QString>

namespace kestavo {

// The whole number a text starts with, as the office's old texts were read: "199abc" is 199, a
// text without a leading number is 0. `overflow` (when given) tells a number too large for 64 bits.
inline qint64 leadingNumber(const QString& text, bool* overflow = nullptr) {
  const QString t = text.trimmed();
  qsizetype end = 0;
  if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
  while (end < t.size() && t[end].isDigit()) ++end;
  bool ok = false;
  const qint64 n = t.left(end).toLongLong(&ok);
  if (overflow) *overflow = !ok && end > 0 && t[end - 1].isDigit();
  return ok ? n : 0;
}

}  // namespace kestavo
