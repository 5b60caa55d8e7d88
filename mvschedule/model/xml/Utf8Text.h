#pragma once

#include <QByteArray>
#include <QString>

namespace mv::xml {

// A text handed to pugixml, which copies it: an ASCII text (nearly every name and value written)
// is narrowed on the stack, any other goes through a UTF-8 copy.
class Utf8Text {
 public:
  explicit Utf8Text(const QString& text) {
    const qsizetype n = text.size();
    if (n < static_cast<qsizetype>(sizeof small_)) {
      const QChar* u = text.constData();
      qsizetype i = 0;
      for (; i < n && u[i].unicode() < 0x80; ++i) small_[i] = static_cast<char>(u[i].unicode());
      if (i == n) {
        small_[n] = '\0';
        data_ = small_;
        size_ = n;
        return;
      }
    }
    copy_ = text.toUtf8();
    data_ = copy_.constData();
    size_ = copy_.size();
  }
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;

  const char* data() const { return data_; }
  bool isEmpty() const { return size_ == 0; }

 private:
  char small_[256];
  QByteArray copy_;
  const char* data_ = nullptr;
  qsizetype size_ = 0;
};

}  // namespace mv::xml
