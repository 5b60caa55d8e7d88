#pragma once

#include <QHashFunctions>
#include <QString>

// A text used as a hash key compared without regard to case. It shares the text it wraps, so
// indexing an item's name or GUID costs no copy.
struct FoldedKey {
  QString text;

  friend bool operator==(const FoldedKey& a, const FoldedKey& b) {
    return a.text.size() == b.text.size() && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
  }
};

size_t qHash(const FoldedKey& key, size_t seed = 0) noexcept;
