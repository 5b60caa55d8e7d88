#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPoint>
#include <QTemporaryDir>

#include "platform/MvError.h"
#include "platform/PropertyBag.h"
#include "platform/testing/OutputNames.h"

namespace mv {
namespace {

TEST(PropertyBag, NamesCompareWithoutRegardToCase) {
  PropertyBag bag;
  bag.WriteProperty("AllEvents", false, true);
  EXPECT_TRUE(bag.contains("allevents"));
  EXPECT_EQ(bag.ReadProperty("ALLEVENTS", true), QVariant(false));
  bag.WriteProperty("allEvents", 5);
  EXPECT_EQ(bag.names(), QStringList{"AllEvents"});
  EXPECT_EQ(bag.ReadProperty("AllEvents"), QVariant(5));
}

TEST(PropertyBag, ValueEqualToDefaultIsNotStoredAndReadsBackAsDefault) {
  PropertyBag bag;
  bag.WriteProperty("Caption", "x", "");
  bag.WriteProperty("Caption", "", "");
  EXPECT_FALSE(bag.contains("Caption"));
  EXPECT_TRUE(bag.isEmpty());
  EXPECT_EQ(bag.ReadProperty("Caption", "dflt"), QVariant("dflt"));
}

// A bag holding every kind the file keeps, with names and texts that need escaping.
PropertyBag sampleBag() {
  PropertyBag bag;
  bag.WriteProperty("Enabled", false);
  bag.WriteProperty("ColumnWidth", -75);
  bag.WriteProperty("BackColor", 0x80000012u);
  bag.WriteProperty("MinDate", 37257.0);
  bag.WriteProperty("Fraction", 0.1 + 0.2);
  bag.WriteProperty("HeaderDateFormat", QStringLiteral("dddd\rdd-mmm-yyyy\tx\\y · Ærø\n"));
  bag.WriteProperty("RoomName(1)", QStringLiteral(""));
  bag.WriteProperty("Tab\tName", QStringLiteral("v"));
  QFont font(QStringLiteral("Arial"), 13);
  font.setBold(true);
  font.setItalic(true);
  bag.WriteProperty("Font", font);
  bag.WriteProperty("Background", QByteArray("\x89PNG\r\n\x1a\n\0binary", 15));
  return bag;
}

TEST(PropertyBagFile, EveryKindOfValueReadsBackEqualInItsOrder) {
  const PropertyBag bag = sampleBag();
  QTemporaryDir dir;
  const QString path = dir.filePath("form.bag");
  bag.SaveToFile(path);
  PropertyBag read;
  read.LoadFromFile(path);
  EXPECT_EQ(read.names(), bag.names());
  for (const QString& name : bag.names()) {
    EXPECT_EQ(read.ReadProperty(name), bag.ReadProperty(name)) << name.toStdString();
    EXPECT_EQ(read.ReadProperty(name).typeId(), bag.ReadProperty(name).typeId()) << name.toStdString();
  }
  // Names still compare without regard to case after the round trip.
  EXPECT_EQ(read.ReadProperty("columnwidth"), QVariant(-75));
}

TEST(PropertyBagFile, FailedSaveLeavesTheOldFileAndFailedLoadTheOldBag) {
  QTemporaryDir dir;
  const QString path = dir.filePath("form.bag");
  sampleBag().SaveToFile(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();

  PropertyBag unsavable;
  unsavable.WriteProperty("A", 1);
  unsavable.WriteProperty("Point", QPoint(1, 2));
  EXPECT_THROW(unsavable.SaveToFile(path), MvError);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();

  PropertyBag kept;
  kept.WriteProperty("Keep", 1);
  for (const QByteArray& text :
       {QByteArray("not a bag\n"), QByteArray("MvPropertyBag 1\nA\tint\t12x\n"),
        QByteArray("MvPropertyBag 1\nA\tbool\tTrue\nB\tint\n"), QByteArray("MvPropertyBag 1\nA\tstring\tbad\\q\n")}) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    EXPECT_THROW(kept.LoadFromFile(path), MvError) << text.toStdString();
    EXPECT_EQ(kept.names(), QStringList{"Keep"});
  }
  const qint32 missing = [&] {
    try {
      kept.LoadFromFile(dir.filePath("missing.bag"));
    } catch (const MvError& e) {
      return e.Number();
    }
    return 0;
  }();
  EXPECT_EQ(missing, MvError::kFileNotFound);
}

// Saved over a named pipe, a bag replaced the pipe with a file. Anything but a free name or a plain
// file this user may replace raises error 75 naming the file and why, and is left as it is; a
// replaced file keeps its mode (a bag saved over a shared one was made 0600), a new one follows the
// umask. The table's link is the user's own, which the next test follows.
TEST(PropertyBagFile, SavesOnlyToAFreeNameOrAPlainFile) {
  const PropertyBag bag = sampleBag();
  OutputNames names;
  std::erase_if(names.cases, [](const OutputNames::Case& c) { return c.label == QStringLiteral("a link"); });
  int errors = 0;
  QString lastError;
  names.check(
      [&](const QString& path) {
        try {
          bag.SaveToFile(path);
        } catch (const MvError& e) {
          EXPECT_EQ(e.Number(), 75);
          ++errors;
          lastError = e.Description();
          return false;
        }
        PropertyBag read;
        read.LoadFromFile(path);
        EXPECT_EQ(read.names(), bag.names());
        return true;
      },
      [&] { return errors; }, [&] { return lastError; });
}

// A bag kept as a link of the user's own (to a settings folder elsewhere) was refused as a link:
// it is written to the file the link names, which keeps its mode, and the link stays. A link of
// someone else's is still refused and left as it is.
TEST(PropertyBagFile, ALinkOfTheUsersOwnIsWrittenThroughAndSomeoneElsesIsRefused) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString target = folder.filePath("settings/real.bag");
  ASSERT_TRUE(QDir(folder.path()).mkdir("settings"));
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
  const QString link = folder.filePath("form.bag");
  ASSERT_TRUE(QFile::link("settings/real.bag", link));
  const PropertyBag bag = sampleBag();
  bag.SaveToFile(link);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  PropertyBag read;
  read.LoadFromFile(target);
  EXPECT_EQ(read.names(), bag.names());
  EXPECT_EQ(QFileInfo(target).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);

  if (::geteuid() != 0) GTEST_SKIP() << "someone else's link: the tests do not run as root";
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), FilesAsNobody::kNobody, FilesAsNobody::kNobody), 0);
  const QByteArray before = [&] {
    QFile file(target);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  try {
    bag.SaveToFile(link);
    ADD_FAILURE() << "written through someone else's link";
  } catch (const MvError& e) {
    EXPECT_EQ(e.Number(), 75);
    EXPECT_TRUE(e.Description().contains("symbolic link")) << e.Description().toStdString();
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST(PropertyBagFile, ReadsCrLfLinesAndBlankLines) {
  const PropertyBag bag = PropertyBag::fromText("MvPropertyBag 1\r\n\r\nViewMode\tint\t9\r\nName\tstring\ta\\tb\r\n");
  EXPECT_EQ(bag.ReadProperty("viewmode"), QVariant(9));
  EXPECT_EQ(bag.ReadProperty("Name"), QVariant(QStringLiteral("a\tb")));
  EXPECT_EQ(bag.names().size(), 2);
}

}  // namespace
}  // namespace mv
