#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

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

// QSettings keeps the files it has read and trusts one whose size and time stamp are unchanged: a
// file replaced within one tick of the clock by one of the same size ("199" by "200") would read as it
// was. The test writes and reads the key through files of its own, which QSettings has never seen.
void writeFieldLength(const QString& path, const QString& value) {
  QTemporaryDir scratch;
  const QString copy = scratch.filePath(QStringLiteral("Brondel.ini"));
  QSettings(copy, QSettings::IniFormat).setValue("Kestavo/Field Length", value);
  ASSERT_TRUE(QFile::copy(copy, path));
}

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
  const Case cases[] = {
      {"missing key", std::nullopt, "200"}, {"empty", "", "200"},        {"199", "199", "200"},
      {"no number", "abc", "200"},         {"199abc", "199abc", "200"}, {"200", "200", "200"},
      {"250", "250", "250"},
  };
  const QString path = iniPath(folders.programFolder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path);
    if (c.stored) writeFieldLength(path, *c.stored);
    const QDateTime stamp = QFileInfo(path).lastModified();
    markFieldLength(folders.programFolder);
    // As a fast machine replaces it: within the same tick of the clock.
    if (c.stored) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(fieldLengthIn(path), c.after);
  }
}

}  // namespace
