#pragma once

#include <QString>
#include <exception>
#include <string>

namespace mv {

// The one error type raised to hosts: a number and a description. Library errors carry
// 0x80040000 + a text id (or 0x80040000 itself); standard run-time errors keep their own numbers.
class MvError : public std::exception {
 public:
  static constexpr qint32 kBase = static_cast<qint32>(0x80040000u);
  static constexpr qint32 kSubscriptOutOfRange = 9;
  static constexpr qint32 kFileNotFound = 53;
  static constexpr qint32 kInvalidPropertyValue = 380;

  MvError(qint32 number, QString description);

  // 0x80040000 + id with the given (already localised and filled-in) text.
  static MvError numbered(int textId, const QString& text) { return MvError(kBase + textId, text); }
  // 0x80040000 itself with a text.
  static MvError plain(const QString& text) { return MvError(kBase, text); }

  qint32 Number() const { return number_; }
  const QString& Description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  qint32 number_;
  QString description_;
  std::string what_;
};

}  // namespace mv
