#pragma once

#include "bench/BenchSupport.h"
#include "platform/ScriptedPrompt.h"

// A prompt service that answers every box without a window: a box during a run is a failure of
// the run, which the benchmarks report.
inline mv::ScriptedPrompt& prompts() {
  static mv::ScriptedPrompt prompt;
  static mv::ScopedPromptService scope(&prompt);
  return prompt;
}
