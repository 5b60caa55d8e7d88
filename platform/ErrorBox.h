#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>

#include "platform/MvError.h"

namespace mv {

// Text of the shared error box. Without a header: number (signed decimal), module, procedure, an
// empty line and the description, each line ended by CR LF. With a header: the header and the
// description only.
QString errorBoxText(qint32 number, const QString& description, const QString& module,
                     const QString& procedure, const std::optional<QString>& header = std::nullopt);

// Shows the shared warning box titled "Error!" with one OK button. Never throws.
void showErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure,
                  const std::optional<QString>& header = std::nullopt);

// While one lives on a thread, the boxes of that thread are counted instead of shown or held by
// a batch: for a reader on a worker thread, whose failures are read again where boxes may show.
class ErrorBoxDivert {
 public:
  ErrorBoxDivert();
  ~ErrorBoxDivert();
  ErrorBoxDivert(const ErrorBoxDivert&) = delete;
  ErrorBoxDivert& operator=(const ErrorBoxDivert&) = delete;

  // The boxes kept from showing since this one began.
  qint64 count() const { return count_; }

 private:
  friend void showErrorBox(qint32, const QString&, const QString&, const QString&, const std::optional<QString>&);
  ErrorBoxDivert* previous_;
  qint64 count_ = 0;
};

// The number and description a caught exception reports in the box.
std::pair<qint32, QString> describeException(const std::exception& e);

// Runs a procedure under the reporting convention: any failure is shown in the error box as a
// failure of module/procedure, and the procedure's fallback value is returned.
template <typename R, typename F>
R reportErrors(const char* module, const char* procedure, R fallback, F&& body) {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    auto [number, description] = describeException(e);
    showErrorBox(number, description, QString::fromLatin1(module), QString::fromLatin1(procedure));
    return fallback;
  }
}

template <typename F>
void reportErrors(const char* module, const char* procedure, F&& body) {
  try {
    std::forward<F>(body)();
  } catch (const std::exception& e) {
    auto [number, description] = describeException(e);
    showErrorBox(number, description, QString::fromLatin1(module), QString::fromLatin1(procedure));
  }
}

// Teardown steps ignore every failure and show nothing.
template <typename F>
void ignoreErrors(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}

}  // namespace mv
