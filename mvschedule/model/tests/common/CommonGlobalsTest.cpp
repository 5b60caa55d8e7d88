/*
 * Checks the text, title, button and icon of the box that ShowError puts up, and that a prompt
 * which throws does not let the exception out of it. The fixture sends boxes to a ScriptedPrompt,
 * which records them for reading back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "mvschedule/model/common/CommonGlobals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ScriptedPrompt.h"

namespace {

class CommonGlobalsTest : public ::testing::Test {
 protected:
  // The expected texts are English resource strings, so the language is fixed before each test.
  void SetUp() override { SetResLanguage("en-US"); }
  void TearDown() override { SetResLanguage(QString()); }

  mv::ScriptedPrompt prompt;
  // Declared after prompt because it points to it: members are destroyed in reverse order, so the
  // scope ends first.
  mv::ScopedPromptService scope{&prompt};
};

TEST_F(CommonGlobalsTest, ShowsARaisedErrorWithItsSignedNumber) {
  // The number is 0x80040000 + 410 = 0x8004019A, which reads as -2147221094 when signed.
  const mv::MvError error = ResError(410);
  CommonGlobals::ShowError(error.Number(), error.Description(), "CRoomCol", "Add");
  ASSERT_EQ(prompt.messageCount(), 1);
  const mv::PromptRequest box = prompt.lastMessage();
  EXPECT_EQ(box.title, "Error!");
  EXPECT_EQ(box.buttons(), mv::pbOKOnly);
  EXPECT_EQ(box.icon(), mv::piExclamation);
  EXPECT_EQ(box.text,
            "Error Number: -2147221094\r\nModule: CRoomCol\r\nProcedure: Add\r\n\r\n"
            "The name can not be an empty string.\r\n");
}

TEST_F(CommonGlobalsTest, HeaderFormShowsOnlyHeaderAndDescription) {
  // With a header given, the number, module and procedure must not appear in the text.
  CommonGlobals::ShowError(static_cast<qint32>(0x8004019Au), ResText(452), "Schedule", "SaveToXML", ResText(450));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().text, "\"XML Parse Error!\"\r\nThe XML funtionality is not installed properly.\r\n");

  CommonGlobals::ShowError(429, QString(), "Schedule", "LoadFromXML", QString("Header"));
  EXPECT_EQ(prompt.lastMessage().text, "Header\r\n\r\n");
}

TEST_F(CommonGlobalsTest, NeverFailsWhenTheBoxCannotBeShown) {
  struct BrokenPrompt : mv::ScriptedPrompt {
    mv::PromptResult messageBox(const mv::PromptRequest&) override { throw std::runtime_error("no display"); }
  } broken;
  mv::ScopedPromptService brokenScope(&broken);
  EXPECT_NO_THROW(CommonGlobals::ShowError(13, "Type mismatch", "CScheduleEl", "StartDate"));
}

}  // namespace
