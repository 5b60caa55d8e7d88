/*
 * Answers questions from queues filled beforehand, one queue for each kind of question, and keeps
 * a record of what was asked. Each asking method appends to asked_ before it looks at its queue,
 * so a question is recorded even when no answer is left. Answers are used up in the order given
 * within a kind; no order is kept between kinds.
 */
#include "platform/ScriptedPrompt.h"

namespace mv {
namespace {

// Takes the first scripted text off its queue. Read as a flag and a text, not copied as an
// optional: GCC 12 at -O3 takes the copy of an empty optional string for a read of an
// uninitialised one (-Wmaybe-uninitialized).
std::optional<QString> takeFront(std::deque<std::optional<QString>>& queue) {
  // The queue must not be empty, which the callers check first. Both reads come before pop_front,
  // which destroys the element.
  const bool given = queue.front().has_value();
  QString text = queue.front().value_or(QString());
  queue.pop_front();
  if (!given) return std::nullopt;
  return text;
}

}  // namespace

int ScriptedPrompt::messageCount() const {
  int n = 0;
  for (const Asked& a : asked_) n += a.kind == Asked::Message ? 1 : 0;
  return n;
}

PromptRequest ScriptedPrompt::lastMessage() const {
  // Searches from the newest entry back, passing over later questions of other kinds.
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
  // An empty queue gives the default text, while a scripted nullopt is handed on as no answer.
  if (inputAnswers_.empty()) return defaultText;
  return takeFront(inputAnswers_);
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
  return takeFront(fileAnswers_);
}

int ScriptedPrompt::choose(const PromptRequest& request, const QStringList& buttons) {
  asked_.append({Asked::Choice, request, {}, buttons});
  if (choiceAnswers_.empty()) return PromptService::choose(request, buttons);
  const QString caption = choiceAnswers_.front();
  choiceAnswers_.pop_front();
  const qsizetype at = buttons.indexOf(caption);
  // With Save, Discard, Cancel offered, "Discard" gives 1 and an unknown "Print" gives 2; an empty
  // list gives -1.
  return static_cast<int>(at >= 0 ? at : buttons.size() - 1);
}

}  // namespace mv
