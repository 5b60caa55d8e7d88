/*
 * Pins down how CFileInfo takes names apart and what it passes to the desktop. A recording
 * handler, installed for the rest of a test by a scope object, stands in for the desktop. Opened
 * paths and icon requests can therefore be compared as lists, and the result of opening can be
 * chosen by the test.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <vector>

#include "mvschedule/model/transfer/CFileInfo.h"
#include "platform/DesktopHandler.h"
#include "platform/ScriptedPrompt.h"

namespace {

TEST(CFileInfo, GetExtensionIsTheTextAfterTheLastDotOfTheName) {
  // A dot in a folder name does not count: "/home/u/v1.2/notes" gives "", not "2/notes", and a
  // backslash ends a folder just as a slash does.
  const std::vector<std::pair<QString, QString>> cases = {
      {"report.final.doc", "doc"}, {"README", ""}, {"a.", ""}, {"/home/u/v1.2/notes", ""},
      {"/home/u/v1.2/notes.txt", "txt"}, {"C:\\dir.x\\file", ""}};
  CFileInfo info;
  for (const auto& [name, extension] : cases) EXPECT_EQ(info.GetExtension(name), extension) << name.toStdString();
}

TEST(CFileInfo, QuoteWrapQuotesOnlyTextWithABlank) {
  CFileInfo info;
  EXPECT_EQ(info.QuoteWrap("my file.txt"), "\"my file.txt\"");
  EXPECT_EQ(info.QuoteWrap("file.txt"), "file.txt");
  EXPECT_EQ(info.QuoteWrap(""), "");
}

TEST(CFileInfo, OpenFileHandsTheDesktopThePathAsOneArgument) {
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scope(&desktop);
  const QStringList names = {"/home/u/my file.txt", "-rf \"quoted\" 'single'.doc", "/tmp/a;b && rm -x $(id) `x`.pdf",
                             "--help"};
  CFileInfo info;
  for (const QString& name : names) EXPECT_TRUE(info.OpenFile(name));
  EXPECT_EQ(desktop.opened(), names);

  desktop.setOpenResult(false);
  EXPECT_FALSE(info.OpenFile("/tmp/x.unknown"));
  EXPECT_FALSE(info.OpenFile(""));
  // The failed open still reached the desktop and the empty name did not: 4 + 1 = 5 entries.
  EXPECT_EQ(desktop.opened().size(), names.size() + 1);
}

TEST(CFileInfo, GetDefaultIconOnlyForAKnownFileType) {
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scope(&desktop);
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  desktop.setIcon(QIcon(pixmap));
  CFileInfo info;
  EXPECT_TRUE(info.GetDefaultIcon("/tmp/no-type.zzqqxx").isNull());
  EXPECT_TRUE(info.GetDefaultIcon("").isNull());
  EXPECT_TRUE(desktop.iconAsked().isEmpty());
  EXPECT_FALSE(info.GetDefaultIcon("/tmp/notes.txt").isNull());
  EXPECT_EQ(desktop.iconAsked(), QStringList{"/tmp/notes.txt"});
}

}  // namespace
