#include "kestavo/startup/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/LeadingNumber.h"

namespace kestavo {
namespace {

constexpr int kWideFields = 200;
const char* const kFieldLengthKey = "Kestavo/Field Length";

}  // namespace

bool AppFolders::sameFolder() const {
  return QFileInfo(programFolder).canonicalFilePath() == QFileInfo(dataFolder).canonicalFilePath();
}

QString chooseDataFolder(const QStringList& arguments, const QString& programFolder) {
  const QString text = arguments.mid(1).join(u' ');
  if (!text.isEmpty() && QFileInfo(text).isDir()) {
    // Absolute and without a trailing slash (the root keeps its own), so the folder stays the same
    // whatever the working folder becomes.
    return QDir::cleanPath(QDir(text).absolutePath());
  }
  return programFolder;
}

QString programFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    throw StepError(folder, QStringLiteral("making the application-data folder"),
                    QStringLiteral("the folder could not be made"));
  }
  return folder;
}

QString iniPath(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Brondel.ini")); }

void markFieldLength(const QString& programFolder) {
  // Made private first: the settings keep the mode of the file they replace.
  if (!durable::exists(iniPath(programFolder))) durable::write(iniPath(programFolder), {}, QStringLiteral("making the ini file"));
  QSettings ini(iniPath(programFolder), QSettings::IniFormat);
  if (leadingNumber(ini.value(QLatin1String(kFieldLengthKey)).toString()) >= kWideFields) return;
  ini.setValue(QLatin1String(kFieldLengthKey), kWideFields);
  ini.sync();
  if (ini.status() != QSettings::NoError) {
    throw StepError(iniPath(programFolder), QStringLiteral("writing the key \"Field Length\""),
                    QStringLiteral("the ini file could not be written"));
  }
}

}  // namespace kestavo
