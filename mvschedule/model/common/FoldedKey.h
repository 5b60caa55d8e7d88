#pragma once

#include <QHashFunctions>
#include <QString>

// A text used as a hash key compared without regard to case. It shares the text it wraps, so
// indexing an item's name or GUID costs no copy, and it carries its hash: a probe that meets
// another key compares the hashes first and reads the other text only when they agree.
struct FoldedKey {
  explicit FoldedKey(const QString& t);

  QString text;
  size_t hash;

  friend bool operator==(const FoldedKey& a, const FoldedKey& b) {
    return a.hash == b.hash && a.text.size() == b.text.size() && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
  }
};

inline size_t qHash(const FoldedKey& key, size_t seed = 0) noexcept { return key.hash ^ seed; }
