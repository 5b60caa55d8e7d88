#include "kestavo/tests/support/ChildProgram.h"

namespace {

class ChildProgram : public ChildProgramFixture {};

TEST_F(ChildProgram, WhatAHelperPrintsAfterItsReadyLineStaysItsOwnWhileAnotherStarts) {
  // Regression: the lines a helper printed right after its ready line went to one buffer shared by
  // every helper, which the next helper's start cut at its own ready line: a writer's "added" lines
  // were lost, and a ready line among them was taken as the next helper's. Each helper here prints
  // all its lines in one write, so they arrive with its ready line.
  std::unique_ptr<QProcess> first = startHelper({"say", "ready", "first 1", "started", "first 2"}, "ready");
  ASSERT_TRUE(first);
  std::unique_ptr<QProcess> second = startHelper({"say", "second 0", "started", "second 1"}, "started");
  ASSERT_TRUE(second);
  EXPECT_EQ(takeOutput(*second).toStdString(), "second 1\n");
  EXPECT_EQ(takeOutput(*first).toStdString(), "first 1\nstarted\nfirst 2\n");
  EXPECT_EQ(takeOutput(*first).toStdString(), "") << "taken once";
  killNow(*first);
  killNow(*second);
}

}  // namespace
