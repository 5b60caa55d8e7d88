/*
 * Checks decodeMessage first against the shared sample table, then by a sweep over the 16-bit
 * message numbers that fixes which events can be raised at all. The word helpers have their own
 * test, since signed coordinates rest on them. The last test covers the sizing arithmetic on plain
 * rectangles, with no widget involved.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "mvsubclass/MessageDecoder.h"
#include "mvsubclass/tests/MessageCases.h"

namespace mv {
namespace {

QList<qint32> argsOf(const DecodedMessage& d) {
  // Entries past argCount are not part of the result, so they are left out of the comparison.
  return QList<qint32>(d.args.begin(), d.args.begin() + d.argCount);
}

TEST(MessageDecoder, TakesEachMessageApartIntoItsEventAndArguments) {
  for (const auto& c : testing::messageCases()) {
    SCOPED_TRACE(c.message);
    const DecodedMessage d = decodeMessage(c.message, c.wParam, c.lParam);
    EXPECT_EQ(d.event, c.event) << subclassEventName(d.event);
    EXPECT_EQ(argsOf(d), c.args);
  }
}

// Coordinates are signed words, but a character or key code is not: U+8FA8 must not come out negative.
TEST(MessageDecoder, KeyPressKeepsCharactersAboveU8000Positive) {
  EXPECT_EQ(decodeMessage(WM_CHAR, 0x8FA8, 1).args[0], 0x8FA8);
  EXPECT_EQ(decodeMessage(WM_MENUCHAR, 0xFF41, 0).args[0], 0xFF41);
  // The same word as a coordinate does turn negative: 0x8FA8 is 36776, and 36776 - 65536 = -28760.
  EXPECT_EQ(decodeMessage(WM_MOVE, 0, 0x8FA8).args[0], -28760);
}

TEST(MessageDecoder, WordsAreSignedSixteenBitAndPackBack) {
  EXPECT_EQ(loWord(0xFFFF), -1);
  EXPECT_EQ(hiWord(static_cast<qintptr>(0xFFFF0000u)), -1);
  EXPECT_EQ(loWord(0x8000), -32768);
  EXPECT_EQ(hiWord(0x7FFF0000), 32767);
  // The pair (-32768, 32767) shows why the low word has to be masked: sign-extended to 0xFFFF8000,
  // it would overwrite the high word.
  for (const auto& [x, y] : {std::pair{-1, -1}, {0, 0}, {-32768, 32767}, {1234, -4321}}) {
    EXPECT_EQ(loWord(makeLong(x, y)), x);
    EXPECT_EQ(hiWord(makeLong(x, y)), y);
  }
}

// 84 messages are dispatched by number; 82 of them raise a typed event, and the events no message
// raises are exactly the sixteen declared-only ones.
TEST(MessageDecoder, RaisesEightyTwoMessagesAndNeverTheSixteenDeclaredOnlyEvents) {
  int typed = 0;
  QSet<SubclassEvent> raised;
  for (int message = 0; message <= 0xFFFF; ++message) {
    // Both values are needed because WM_ACTIVATEAPP raises AppDeactivate for 0 and AppActivate for
    // 1; with one value, the other event would look as if it were never raised.
    for (qintptr wParam : {0, 1}) {
      const DecodedMessage d = decodeMessage(message, wParam, 0);
      if (d.event == SubclassEvent::None) continue;
      raised.insert(d.event);
      // Counted in one of the two passes only, so that a message adds 1 and not 2.
      if (wParam == 0) ++typed;
    }
  }
  EXPECT_EQ(typed, 82);
  QStringList never;
  // Walking the ids upwards gives the names a fixed order to compare; the set itself has none.
  for (int id = 2; id <= kSubclassEventCount; ++id)
    if (!raised.contains(static_cast<SubclassEvent>(id))) never << subclassEventName(static_cast<SubclassEvent>(id));
  EXPECT_EQ(never, (QStringList{"WinSetRedraw", "WinQuit", "TimeChange", "DevModeChange", "IconEraseBackground",
                                "SetFont", "GetFont", "OtherWindowCreated", "OtherWindowDestroyed", "Char",
                                "SysChar", "Command", "Timer", "InitMenu", "InitMenuPopup", "EnterIdle"}));
}

TEST(SizingLimits, HoldTheDraggedRectangleToTheHandlersValues) {
  struct Case {
    const char* name;
    RECT dragged;
    SizingValues limits;  // lWidth/lHeight 0: take them from the rectangle
    RECT expected;
  };
  // Rectangles read Left, Top, Right, Bottom; limits read width, height, minimum width and height,
  // maximum width and height, with 0 for no limit. Left and Top stay put, so a minimum width of
  // 300 at Left 10 moves Right from 110 to 310. In the conflict case, the width of 500 ends at the
  // minimum of 300 and not at the maximum of 250.
  const Case cases[] = {
      {"no limits keep the rectangle", {10, 20, 210, 170}, {}, {10, 20, 210, 170}},
      {"narrower than the minimum", {10, 20, 110, 170}, {0, 0, 300, 0, 0, 0}, {10, 20, 310, 170}},
      {"equal minimum and maximum fix the height", {0, 0, 400, 500}, {0, 0, 0, 120, 0, 120}, {0, 0, 400, 120}},
      {"a minimum wins over a smaller maximum", {0, 0, 500, 100}, {0, 0, 300, 0, 250, 0}, {0, 0, 300, 100}},
      {"left edge stays, right edge moves", {100, 0, 400, 50}, {0, 0, 0, 0, 200, 0}, {100, 0, 300, 50}},
      {"width set by the handler", {0, 0, 100, 100}, {640, 0, 0, 0, 0, 0}, {0, 0, 640, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SizingValues v = sizingValuesFor(c.dragged);
    // Copying a 0 would wipe out the width just taken from the rectangle. The cases all leave
    // lHeight at 0, so the height stays as dragged until the limits apply.
    if (c.limits.lWidth) v.lWidth = c.limits.lWidth;
    v.lMinWidth = c.limits.lMinWidth;
    v.lMinHeight = c.limits.lMinHeight;
    v.lMaxWidth = c.limits.lMaxWidth;
    v.lMaxHeight = c.limits.lMaxHeight;
    const RECT r = applySizingLimits(c.dragged, v);
    EXPECT_EQ((QList<qint32>{r.Left, r.Top, r.Right, r.Bottom}),
              (QList<qint32>{c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom}));
  }
}

}  // namespace
}  // namespace mv
