#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

#include "platform/QtPromptService.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/Snapshots.h"

// The message boxes as the real ones show them, recorded as the script records them; every other
// question answered from the script.
class RealMessages : public mv::ScriptedPrompt {
 public:
  mv::PromptResult messageBox(const mv::PromptRequest& request) override {
    mv::ScriptedPrompt::messageBox(request);
    return mv::QtPromptService().messageBox(request);
  }
};

// What the user does to a message box: presses one of its buttons, or Escape, or its window's close
// button.
struct BoxAnswer {
  enum class Way { Button, EscapeKey, CloseBox };
  BoxAnswer(QMessageBox::StandardButton pressed) : button(pressed) {}
  static BoxAnswer escapeKey() { return BoxAnswer(Way::EscapeKey); }
  static BoxAnswer closeBox() { return BoxAnswer(Way::CloseBox); }

  QMessageBox::StandardButton button = QMessageBox::NoButton;
  Way way = Way::Button;

 private:
  explicit BoxAnswer(Way how) : way(how) {}
};

// Answers each real message box as it comes up, the given ways in turn and then each box's
// default button, as a user at the screen does; keeps the text of every box it answered.
class MessageBoxAnswers : public QObject {
 public:
  explicit MessageBoxAnswers(std::initializer_list<BoxAnswer> answers) : answers_(answers) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswers::answerOpenBox);
    timer_.start();
  }

  QStringList texts;
  // Pictures of each box answered, as <name>-<n>, light and dark (see writeSnapshots).
  void takeSnapshots(const QString& name) { snapshots_ = name; }

 private:
  void answerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    texts << box->text();
    if (!snapshots_.isEmpty()) {
      EXPECT_TRUE(mv::writeSnapshots(*box, QStringLiteral("%1-%2").arg(snapshots_).arg(texts.size())));
    }
    QAbstractButton* button = box->defaultButton();
    if (!answers_.empty()) {
      const BoxAnswer answer = answers_.front();
      answers_.pop_front();
      if (answer.way == BoxAnswer::Way::EscapeKey) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
        return;
      }
      if (answer.way == BoxAnswer::Way::CloseBox) {
        box->close();
        return;
      }
      button = box->button(answer.button);
    }
    if (button) button->click();
  }

  std::deque<BoxAnswer> answers_;
  QString snapshots_;
  QTimer timer_;
};
