#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <cstring>

namespace mv::xml {

// A text handed to pugixml, which copies it: an ASCII text (nearly every name and value written)
// is narrowed on the stack, any other goes through a UTF-8 copy. pugixml takes a text up to its
// first NUL, and UTF-8 has nothing for half of a surrogate pair: keptWhole tells whether the
// bytes hold the whole text.
class Utf8Text {
 public:
  explicit Utf8Text(const QString& text) {
    const qsizetype n = text.size();
    if (n < static_cast<qsizetype>(sizeof small_)) {
      const QChar* u = text.constData();
      qsizetype i = 0;
      // NUL, the one ASCII character the bytes cannot hold, goes the other way.
      for (; i < n && u[i].unicode() - 1u < 0x7Fu; ++i) small_[i] = static_cast<char>(u[i].unicode());
      if (i == n) {
        small_[n] = '\0';
        data_ = small_;
        size_ = n;
        return;
      }
    }
    // Stateless: a high surrogate at the end is an error, not kept for a next part.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    copy_ = utf8(text);
    data_ = copy_.constData();
    size_ = copy_.size();
    keptWhole_ = !utf8.hasError() && !std::memchr(data_, 0, size_t(size_));
  }
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;

  const char* data() const { return data_; }
  bool isEmpty() const { return size_ == 0; }
  bool keptWhole() const { return keptWhole_; }

 private:
  char small_[256];
  QByteArray copy_;
  const char* data_ = nullptr;
  qsizetype size_ = 0;
  bool keptWhole_ = true;
};

}  // namespace mv::xml
