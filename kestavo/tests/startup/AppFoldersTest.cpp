#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include "kestavo/startup/AppFolders.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

using AppFoldersTest = KestavoFixture;

TEST_F(AppFoldersTest, TheDataFolderIsTheCommandLineFolderWhenItExistsElseTheProgramFolder) {
  const QString data = makeFolder("Office Data");
  writeText(tempPath("notes.txt"), "x");
  const QString program = folders.programFolder;
  struct Case {
    const char* what;
    QStringList arguments;
    QString expected;
  };
  const Case cases[] = {
      {"no argument", {"kestavo"}, program},
      {"an existing folder", {"kestavo", data}, data},
      {"one trailing slash removed", {"kestavo", data + "/"}, data},
      {"two trailing slashes", {"kestavo", data + "//"}, data},
      {"a folder relative to the working folder", {"kestavo", QDir::current().relativeFilePath(data)}, data},
      {"blanks split by the shell", {"kestavo", tempPath("Office"), "Data"}, data},
      {"a folder that does not exist", {"kestavo", tempPath("missing")}, program},
      {"a file", {"kestavo", tempPath("notes.txt")}, program},
      {"a path in quotes", {"kestavo", '"' + data + '"'}, program},
      {"the root keeps its slash", {"kestavo", "/"}, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(chooseDataFolder(c.arguments, program), c.expected);
  }
}

// A marker file as an editor leaves it: a comment and CRLF line ends, which a settings object
// writing the file would drop.
QByteArray iniWith(const QString& value) {
  return "; Brondel settings\r\n[Kestavo]\r\nField%20Length=" + value.toUtf8() + "\r\n";
}

// QSettings keeps the files it has read and trusts one whose size and time stamp are unchanged: a
// file replaced within one tick of the clock by one of the same size ("199" by "200") would read as it
// was. The test reads the key through a copy of its own, which QSettings has never seen.
QString fieldLengthIn(const QString& path) {
  QTemporaryDir scratch;
  const QString copy = scratch.filePath(QStringLiteral("Brondel.ini"));
  if (!QFile::copy(path, copy)) return QStringLiteral("<no file>");
  return QSettings(copy, QSettings::IniFormat).value("Kestavo/Field Length").toString();
}

TEST_F(AppFoldersTest, TheFieldLengthMarkerIsWrittenOnceBelow200) {
  struct Case {
    const char* what;
    std::optional<QString> stored;
    QString after;
  };
  // Each file gets the same time stamp, and each stored row is the size of the one before it: a
  // settings object on the file's own path would read the row before. A marker of 200 or more is
  // left byte for byte, its time too.
  const Case cases[] = {
      {"missing key", std::nullopt, "200"},
      {"empty", "", "200"},
      {"199", "199", "200"},
      {"200", "200", "200"},
      {"no number", "abc", "200"},
      {"250", "250", "250"},
      {"199abc", "199abc", "200"},
      {"250abc", "250abc", "250abc"},
  };
  const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc());
  const QString path = iniPath(folders.programFolder);
  const auto pin = [&path, &stamp] {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(stamp, QFileDevice::FileModificationTime));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path);
    if (c.stored) {
      writeText(path, iniWith(*c.stored));
      pin();
    }
    markFieldLength(folders.programFolder);
    if (c.stored && c.after == *c.stored) {
      EXPECT_EQ(bytes(path), iniWith(*c.stored)) << "rewritten";
      EXPECT_EQ(QFileInfo(path).lastModified(), stamp) << "rewritten";
    }
    // As a fast machine replaces it: within the same tick of the clock.
    if (c.stored) pin();
    EXPECT_EQ(fieldLengthIn(path), c.after);
  }
}

}  // namespace
