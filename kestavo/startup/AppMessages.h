#pragma once

#include <QString>

#include "platform/PromptService.h"

// The application's message boxes: every one goes through the prompt service, and one that names
// no title of its own carries the application's title.
namespace kestavo {

inline const QString& AppTitle() {
  static const QString title = QStringLiteral("Kestavo");
  return title;
}

inline mv::PromptResult AppMsgBox(const QString& text, int flags = mv::pbOKOnly) {
  return mv::MsgBox(text, flags, AppTitle());
}

// The application's error box: "Error: " and the number, the description, "App: Kestavo",
// "Module: " and "Procedure: ", one line each; exclamation icon, OK, title "Error!".
void ShowErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure);

}  // namespace kestavo
