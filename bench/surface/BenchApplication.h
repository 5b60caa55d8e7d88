#pragma once

#include <QApplication>

#include "platform/ScriptedPrompt.h"

// The application the control needs, made once for the whole run, and a prompt service that
// answers every box without a window (a box during a run is a failure of the run).
inline QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_surface";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own globals are gone by the time static objects die.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

inline mv::ScriptedPrompt& prompts() {
  static mv::ScriptedPrompt prompt;
  static mv::ScopedPromptService scope(&prompt);
  return prompt;
}
