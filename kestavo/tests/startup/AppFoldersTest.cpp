#include <QSettings>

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(iniPath(folders.programFolder));
    if (c.stored) {
      QSettings ini(iniPath(folders.programFolder), QSettings::IniFormat);
      ini.setValue("Kestavo/Field Length", *c.stored);
    }
    markFieldLength(folders.programFolder);
    QSettings ini(iniPath(folders.programFolder), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Kestavo/Field Length").toString(), c.after);
  }
}

}  // namespace
