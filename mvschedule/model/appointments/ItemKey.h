#pragma once

#include <QString>
#include <memory>

class CScheduleEl;

// A key of the appointment collection: a 1-based position, a text, or an item itself.
// A text that reads as a number (Globals::ToDouble) is a position; any other text names an item by
// its name, its internal key or its GUID.
class ItemKey {
 public:
  enum Kind { Position, Text, Object };

  ItemKey(int position) : kind_(Position), position_(position) {}  // NOLINT(google-explicit-constructor)
  ItemKey(const QString& text);                                    // NOLINT(google-explicit-constructor)
  ItemKey(const char* text) : ItemKey(QString::fromUtf8(text)) {}  // NOLINT(google-explicit-constructor)
  ItemKey(const char16_t* text) : ItemKey(QString::fromUtf16(text)) {}  // NOLINT(google-explicit-constructor)
  ItemKey(std::shared_ptr<CScheduleEl> item) : kind_(Object), item_(std::move(item)) {}  // NOLINT
  ItemKey(std::nullptr_t) : kind_(Object) {}                                              // NOLINT

  Kind kind() const { return kind_; }
  int position() const { return position_; }
  const QString& text() const { return text_; }
  const std::shared_ptr<CScheduleEl>& item() const { return item_; }

  // The key as written after "Key: " in an error box.
  QString toString() const;

  // Whether a text reads as a number (Globals::ToDouble). Texts with a letter no number form has
  // (names, GUIDs) are told apart without asking the locale, which keeps key lookups cheap.
  static bool isNumberText(const QString& text);

 private:
  Kind kind_;
  int position_ = 0;
  QString text_;
  std::shared_ptr<CScheduleEl> item_;
};
