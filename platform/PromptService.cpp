/*
 * Routes prompts to the installed service, or to Qt dialogs built on first need, and works out
 * default answers from the flags word.
 */
#include "platform/PromptService.h"

#include "platform/QtPromptService.h"

namespace mv {
namespace {

PromptService*& installed() {
  static PromptService* service = nullptr;
  return service;
}

}  // namespace

PromptResult PromptRequest::defaultResult() const {
  // One row per button set value, 0 to 5; sets with fewer than three buttons repeat their last
  // one, so a default position past the end still gives a real button.
  static const PromptResult sets[6][3] = {
      {prOK, prOK, prOK},
      {prOK, prCancel, prCancel},
      {prAbort, prRetry, prIgnore},
      {prYes, prNo, prCancel},
      {prYes, prNo, prNo},
      {prRetry, prCancel, prCancel},
  };
  int set = qBound(0, static_cast<int>(buttons()), 5);
  // Flags 4 + 256 give set 4 and index 1, so prNo.
  int index = qBound(0, defaultButton() - 1, 2);
  return sets[set][index];
}

int defaultChoice(const PromptRequest& request, int count) {
  // A count of 0 still gives 0.
  return qBound(0, request.defaultButton() - 1, qMax(0, count - 1));
}

int PromptService::choose(const PromptRequest& request, const QStringList& buttons) {
  return defaultChoice(request, static_cast<int>(buttons.size()));
}

PromptService& PromptService::current() {
  if (installed()) return *installed();
  static QtPromptService dialogs;
  return dialogs;
}

PromptService* PromptService::install(PromptService* service) {
  PromptService* previous = installed();
  installed() = service;
  return previous;
}

PromptResult MsgBox(const QString& text, int flags, const QString& title, const QString& details) {
  return PromptService::current().messageBox(PromptRequest{text, title, flags, details});
}

}  // namespace mv
