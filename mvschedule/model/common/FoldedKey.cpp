#include "mvschedule/model/common/FoldedKey.h"

#include <QHash>

namespace {

size_t foldedHash(const QString& t) {
  bool ascii = true;
  for (QChar c : t) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) return qHash(t.toCaseFolded());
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
    const char16_t c = t[i].unicode();
    out[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  }
  return qHash(QStringView(out, n));
}

}  // namespace

FoldedKey::FoldedKey(const QString& t) : text(t), hash(foldedHash(t)) {}
