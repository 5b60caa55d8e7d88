#include "platform/ScriptedPrompt.h"

namespace mv {

int ScriptedPrompt::messageCount() const {
  int n = 0;
  for (const Asked& a : asked_) n += a.kind == Asked::Message ? 1 : 0;
  return n;
}

PromptRequest ScriptedPrompt::lastMessage() const {
  for (auto it = asked_.crbegin(); it != asked_.crend(); ++it)
    if (it->kind == Asked::Message) return it->request;
  return {};
}

void ScriptedPrompt::clear() {
  asked_.clear();
  messageAnswers_.clear();
  inputAnswers_.clear();
  colorAnswers_.clear();
  fileAnswers_.clear();
  choiceAnswers_.clear();
}

PromptResult ScriptedPrompt::messageBox(const PromptRequest& request) {
  asked_.append({Asked::Message, request, {}, {}});
  if (messageAnswers_.empty()) return request.defaultResult();
  PromptResult r = messageAnswers_.front();
  messageAnswers_.pop_front();
  return r;
}

std::optional<QString> ScriptedPrompt::inputBox(const QString& prompt, const QString& title,
                                                const QString& defaultText) {
  asked_.append({Asked::Input, PromptRequest{prompt, title, 0}, defaultText, {}});
  if (inputAnswers_.empty()) return defaultText;
  std::optional<QString> r = inputAnswers_.front();
  inputAnswers_.pop_front();
  return r;
}

std::optional<quint32> ScriptedPrompt::chooseColor(quint32 initial, const QString& title) {
  asked_.append({Asked::Color, PromptRequest{QString::number(initial), title, 0}, {}, {}});
  if (colorAnswers_.empty()) return std::nullopt;
  std::optional<quint32> r = colorAnswers_.front();
  colorAnswers_.pop_front();
  return r;
}

std::optional<QString> ScriptedPrompt::chooseOpenFile(const QString& title, const QString& filter) {
  asked_.append({Asked::OpenFile, PromptRequest{filter, title, 0}, {}, {}});
  if (fileAnswers_.empty()) return std::nullopt;
  std::optional<QString> r = fileAnswers_.front();
  fileAnswers_.pop_front();
  return r;
}

int ScriptedPrompt::choose(const PromptRequest& request, const QStringList& buttons) {
  asked_.append({Asked::Choice, request, {}, buttons});
  if (choiceAnswers_.empty()) return PromptService::choose(request, buttons);
  const QString caption = choiceAnswers_.front();
  choiceAnswers_.pop_front();
  const qsizetype at = buttons.indexOf(caption);
  return static_cast<int>(at >= 0 ? at : buttons.size() - 1);
}

}  // namespace mv
