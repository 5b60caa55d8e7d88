#include "platform/EditedText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Past a line edit's default limit, with an emoji across it; and the line breaks and no-break
// spaces a text document shows otherwise than stored.
const QString kLong = QString(32766, u'a') + QStringLiteral("\U0001F600") + QString(40000, u'b');
const QString kFormatted = QStringLiteral("first\r\nsecond\u00A0line\r\n");

TEST(EditedText, ABoxLeftAloneGivesTheStoredTextBackAndAnEditedOneItsText) {
  QLineEdit line;
  mv::loadText(&line, kLong);
  EXPECT_TRUE(line.text() == kLong);
  EXPECT_FALSE(mv::textEdited(&line));
  EXPECT_TRUE(mv::textToStore(&line, kLong) == kLong);
  line.end(false);
  QTest::keyClicks(&line, QStringLiteral("c"));
  EXPECT_TRUE(mv::textEdited(&line));
  EXPECT_TRUE(mv::textToStore(&line, kLong) == kLong + u'c');

  QPlainTextEdit plain;
  mv::loadText(&plain, kFormatted);
  EXPECT_NE(plain.toPlainText(), kFormatted);
  EXPECT_FALSE(mv::textEdited(&plain));
  EXPECT_EQ(mv::textToStore(&plain, kFormatted), kFormatted);
  plain.moveCursor(QTextCursor::Start);
  QTest::keyClicks(&plain, QStringLiteral("x"));
  EXPECT_EQ(mv::textToStore(&plain, kFormatted), QStringLiteral("xfirst\nsecond line\n"));
}

}  // namespace
