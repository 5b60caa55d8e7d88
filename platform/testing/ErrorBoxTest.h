#pragma once

#include <gtest/gtest.h>

#include "platform/ScriptedPrompt.h"

namespace mv {

// A fixture that answers every prompt from a script, so an error box fails the test by its count
// instead of blocking on a window. A test sets expectedBoxes to the boxes it means to raise.
class ErrorBoxTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(prompt.messageCount(), expectedBoxes); }
  QString lastBox() const { return prompt.lastMessage().text; }

  ScriptedPrompt prompt;
  ScopedPromptService scope{&prompt};
  int expectedBoxes = 0;
};

}  // namespace mv
