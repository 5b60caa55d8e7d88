#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

// The application's message boxes: every one goes through the prompt service, and one that names
// no title of its own carries the application's title.
namespace kestavo {

inline const QString& AppTitle() {
  static const QString title = QStringLiteral("Kestavo");
  return title;
}

// `details`: technical text (SQLite's own) behind the box's details button.
inline mv::PromptResult AppMsgBox(const QString& text, int flags = mv::pbOKOnly, const QString& details = QString()) {
  return mv::MsgBox(text, flags, AppTitle(), details);
}

// The application's error box: "Error: " and the number, the description, "App: Kestavo",
// "Module: " and "Procedure: ", one line each; exclamation icon, OK, title "Error!".
void ShowErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure);

// Runs a procedure of the application's windows: a failure is shown in the application's error
// box as a failure of module/procedure, and the fallback is returned.
template <typename R, typename F>
R reportErrors(const char* module, const char* procedure, R fallback, F&& body) {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    const auto [number, description] = mv::describeException(e);
    ShowErrorBox(number, description, QString::fromLatin1(module), QString::fromLatin1(procedure));
    return fallback;
  }
}

template <typename F>
void reportErrors(const char* module, const char* procedure, F&& body) {
  reportErrors(module, procedure, 0, [&] {
    std::forward<F>(body)();
    return 0;
  });
}

}  // namespace kestavo
