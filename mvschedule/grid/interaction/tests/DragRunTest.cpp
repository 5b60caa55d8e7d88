/*
 * Runs a table of finished drags through DragRun::deliveredEffect, pairing the final drop action
 * and what the target read or confirmed with the effect expected.
 */
#include <gtest/gtest.h>

#include "mvschedule/grid/interaction/DragRun.h"

namespace {

// What the source reports is what the target did, never the action the window system last heard.
TEST(DragRunTest, TheDeliveredEffectIsWhatTheTargetAnsweredFor) {
  struct Case {
    const char* name;
    Qt::DropAction action;
    bool objectRead;
    bool confirmed;
    // Matters only while the object stays unread: with both read and nothing placed, the effect is
    // 0, not 1.
    bool fileListRead;
    // 2 for a placed move, 1 for a copy, else 0; Qt::IgnoreAction gives 0 even with all three
    // flags set.
    qint32 effect;
  };
  const Case cases[] = {
      {"a target that read nothing, after a move", Qt::MoveAction, false, false, false, 0},
      {"a target that read nothing, after a copy", Qt::CopyAction, false, false, false, 0},
      {"the object placed by a move", Qt::MoveAction, true, true, false, 2},
      {"the object placed by a move the target carried out", Qt::TargetMoveAction, true, true, false, 2},
      {"the object placed as a copy", Qt::CopyAction, true, true, false, 1},
      {"the object read and not placed", Qt::MoveAction, true, false, false, 0},
      {"only the file list read, after a move", Qt::MoveAction, false, false, true, 1},
      {"the object and the file list read, not placed", Qt::CopyAction, true, false, true, 0},
      {"no drop", Qt::IgnoreAction, true, true, true, 0},
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DragRun::deliveredEffect(c.action, c.objectRead, c.confirmed, c.fileListRead), c.effect);
  }
}

}  // namespace
