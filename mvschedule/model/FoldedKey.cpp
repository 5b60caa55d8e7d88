#include "mvschedule/model/FoldedKey.h"

#include <QHash>

size_t qHash(const FoldedKey& key, size_t seed) noexcept {
  const QString& t = key.text;
  bool ascii = true;
  for (QChar c : t) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) return qHash(t.toCaseFolded(), seed);
  // Lower-case ASCII in a small buffer; most keys (GUIDs, names) take this path without allocating.
  char16_t buf[64];
  QString folded;
  const qsizetype n = t.size();
  char16_t* out = buf;
  if (n > 64) {
    folded.resize(n);
    out = reinterpret_cast<char16_t*>(folded.data());
  }
  for (qsizetype i = 0; i < n; ++i) {
    char16_t c = t[i].unicode();
    out[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  }
  return qHash(QStringView(out, n), seed);
}
