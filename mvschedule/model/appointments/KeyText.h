#pragma once

#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <QUuid>
#include <optional>

// A key text of an item: its GUID, internal key, series id or cluster id. While the text is a
// GUID in the form GetGUID writes (upper-case 8-4-4-4-12 hexadecimal) only its 16 bytes are kept;
// any other text is kept as it is. An item carries four of these, so most of its key memory goes.
class KeyText {
 public:
  KeyText() = default;
  explicit KeyText(const QString& text);
  // A new GUID: the key Globals::GetGUID would write, without making its text.
  static KeyText newGuid();

  QString toString() const;
  bool isUuid() const { return isUuid_; }
  const QUuid& uuid() const { return uuid_; }
  // The text itself while it is not kept as a GUID.
  const QString& text() const { return text_; }
  bool operator==(const KeyText&) const = default;
  // Whether the key equals a text without regard to case.
  bool matches(const QString& other) const;

  // The GUID that a text of 8-4-4-4-12 hexadecimal digits, in any case, stands for. Two such texts
  // are equal without regard to case exactly when their GUIDs are equal.
  static std::optional<QUuid> guidOf(QStringView text);
  // The key KeyText(text) makes of a GUID text in the form GetGUID writes, read from UTF-8
  // without a QString; none for any other text.
  static std::optional<KeyText> fromGuidText(QUtf8StringView text);

 private:
  QUuid uuid_;
  QString text_;
  bool isUuid_ = false;
};
