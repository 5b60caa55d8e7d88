#pragma once

#include <gtest/gtest.h>

#include "mvschedule/model/LiveCount.h"
#include "platform/MvError.h"
#include "platform/ScriptedPrompt.h"

// Base of the model tests: answers every error box from a script (and counts them), and checks
// after the test that every element it made is gone again, which catches shared_ptr cycles.
class ModelFixture : public ::testing::Test {
 protected:
  // Runs after the derived fixture's members are gone.
  ~ModelFixture() override { EXPECT_EQ(mv::LiveCount::live(), liveBefore_) << "elements outlived the test"; }

  // Error boxes shown so far.
  int boxes() const { return prompt_.messageCount(); }
  QString lastBox() const { return prompt_.lastMessage().text; }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};

 private:
  int liveBefore_ = mv::LiveCount::live();
};

// Runs a call that must raise and gives the error's number (0 when it did not raise).
template <typename F>
qint32 raisedNumber(F&& call, QString* description = nullptr) {
  try {
    call();
  } catch (const mv::MvError& e) {
    if (description) *description = e.Description();
    return e.Number();
  }
  return 0;
}
