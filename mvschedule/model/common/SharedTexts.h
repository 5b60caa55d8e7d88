#pragma once

#include <QString>
#include <QUtf8StringView>

// Texts that a long read meets again on item after item (rooms, categories, providers,
// extra-field names): while a SharedTexts lives on a thread, a short text read there with the
// bytes of one read shortly before is handed out as that same text, shared instead of converted
// and stored again. Scopes may nest; the texts kept are let go when the outermost one ends.
class SharedTexts {
 public:
  SharedTexts();
  ~SharedTexts();
  SharedTexts(const SharedTexts&) = delete;
  SharedTexts& operator=(const SharedTexts&) = delete;

  // The text of the UTF-8 bytes, as QString::fromUtf8 makes it.
  static QString text(QUtf8StringView utf8);
};
