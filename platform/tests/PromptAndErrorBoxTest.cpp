/*
 * Checks error boxes, message boxes and colour conversion. In the box tests a ScopedPromptService
 * installs a ScriptedPrompt, which records what showErrorBox, reportErrors and MsgBox raise and
 * supplies the answers. The tests then examine the recorded text, buttons and results.
 */
#include <gtest/gtest.h>

#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/ScriptedPrompt.h"

namespace mv {
namespace {

TEST(ErrorBox, ShowsSignedNumberModuleAndProcedure) {
  ScriptedPrompt prompt;
  ScopedPromptService scope(&prompt);
  // Read as signed 32-bit, 0x8004019A is 2147746202 - 4294967296 = -2147221094, the number the box
  // shows.
  showErrorBox(static_cast<qint32>(0x8004019Au), "The name can not be an empty string.", "CScheduleCol", "Add");
  ASSERT_EQ(prompt.messageCount(), 1);
  const PromptRequest box = prompt.lastMessage();
  EXPECT_EQ(box.title, "Error!");
  EXPECT_EQ(box.buttons(), pbOKOnly);
  EXPECT_EQ(box.icon(), piExclamation);
  EXPECT_EQ(box.text,
            "Error Number: -2147221094\r\nModule: CScheduleCol\r\nProcedure: Add\r\n\r\n"
            "The name can not be an empty string.\r\n");
}

TEST(ErrorBox, WithHeaderShowsOnlyHeaderAndDescription) {
  EXPECT_EQ(errorBoxText(429, "", "Schedule", "SaveToXML", QString("Header")), "Header\r\n\r\n");
}

TEST(ErrorBox, ReportErrorsShowsTheFailureAndReturnsFallback) {
  ScriptedPrompt prompt;
  ScopedPromptService scope(&prompt);
  // The lambda only throws, so its int return type is spelled out; it would otherwise be deduced
  // as void.
  int result = reportErrors("CScheduleEl", "StartDate", -1, []() -> int { throw MvError(13, "Type mismatch"); });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Error Number: 13\r\nModule: CScheduleEl\r\nProcedure: StartDate"));
}

TEST(ScriptedPrompt, AnswersFromScriptThenWithDefaultButton) {
  ScriptedPrompt prompt;
  ScopedPromptService scope(&prompt);
  // The single scripted answer serves the first box; the later ones fall to their default buttons,
  // the third (Cancel) and the first (OK).
  prompt.answer(prNo);
  EXPECT_EQ(MsgBox("Delete?", pbYesNo | piQuestion, "Title"), prNo);
  EXPECT_EQ(MsgBox("Again?", pbYesNoCancel | pdDefaultButton3), prCancel);
  EXPECT_EQ(MsgBox("Ok?", pbOKCancel), prOK);
  ASSERT_EQ(prompt.messageCount(), 3);
  EXPECT_EQ(prompt.asked()[0].request.title, "Title");
  EXPECT_EQ(prompt.asked()[0].request.icon(), piQuestion);
}

TEST(ColorRef, RoundTripsAndResolvesSystemColours) {
  // Red sits in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
  EXPECT_EQ(ColorRef::fromRgb(0x12, 0x34, 0x56), 0x563412u);
  QColor c = ColorRef::toQColor(0x563412u);
  EXPECT_EQ(c, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(ColorRef::fromQColor(c), 0x563412u);
  EXPECT_TRUE(ColorRef::isSystemColor(0x80000005u));
  // The high bit alone is not enough: index 0x19 is refused.
  EXPECT_FALSE(ColorRef::isSystemColor(0x80000019u));
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  EXPECT_EQ(ColorRef::toQColor(0x80000005u, palette), QColor(1, 2, 3));
}

}  // namespace
}  // namespace mv
