#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "platform/PromptService.h"

namespace mv {

// A prompt service for tests: answers from a script, records every question, opens no window.
// With the script used up it answers as Enter would: the default button, the default text, cancel
// for colours and files. Install it with ScopedPromptService.
class ScriptedPrompt : public PromptService {
 public:
  struct Asked {
    enum Kind { Message, Input, Color, OpenFile, Choice } kind = Message;
    PromptRequest request;  // for Input: text = prompt, title = title; for OpenFile: text = filter
    QString defaultText;
    QStringList buttons;  // for Choice: the captions offered
  };

  void answer(PromptResult result) { messageAnswers_.push_back(result); }
  void answerInput(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
  void answerColor(std::optional<quint32> color) { colorAnswers_.push_back(color); }
  void answerOpenFile(std::optional<QString> path) { fileAnswers_.push_back(std::move(path)); }
  // The caption of the button a later choice presses; one the choice does not offer presses the last.
  void answerChoice(QString caption) { choiceAnswers_.push_back(std::move(caption)); }

  const QList<Asked>& asked() const { return asked_; }
  int messageCount() const;
  // The last message box asked; an empty request when none was.
  PromptRequest lastMessage() const;
  void clear();

  PromptResult messageBox(const PromptRequest& request) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
  std::optional<QString> chooseOpenFile(const QString& title, const QString& filter) override;
  int choose(const PromptRequest& request, const QStringList& buttons) override;

 private:
  std::deque<PromptResult> messageAnswers_;
  std::deque<std::optional<QString>> inputAnswers_;
  std::deque<std::optional<quint32>> colorAnswers_;
  std::deque<std::optional<QString>> fileAnswers_;
  std::deque<QString> choiceAnswers_;
  QList<Asked> asked_;
};

}  // namespace mv
