#include "kestavo/startup/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/LeadingNumber.h"

namespace kestavo {
namespace {

constexpr int kWideFields = 200;
const char* const kFieldLengthKey = "Kestavo/Field Length";
// Far more than any ini file of ours: a larger one is not read.
constexpr qint64 kMaxIniBytes = qint64(1) << 20;

[[noreturn]] void failed(const QString& path, const QString& step, const QString& reason) {
  throw StepError(path, step, reason);
}

// The ini file's bytes, empty when there is none. Anything but a plain file under its name (a
// pipe, which would be waited on, a device, a link, a folder) is refused with the file writer's
// reason, and never opened; a file swapped in meanwhile is opened without waiting and refused.
QByteArray readIni(const QString& path, const QString& step) {
  try {
    const mv::files::Folder folder = mv::files::Folder::holding(path);
    const QString name = mv::files::Folder::nameOf(path);
    const mv::files::Target target = folder.state(name);
    if (target == mv::files::Target::Missing) return {};
    // No plain file is ever written: the writer's refusal says what stands there.
    if (target == mv::files::Target::NotAFile) folder.checkWritable(name, true);
  } catch (const mv::files::FileError& e) {
    failed(path, step, e.reason());
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) failed(path, step, QString::fromLocal8Bit(std::strerror(errno)));
  const auto closed = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) failed(path, step, QStringLiteral("it is not a plain file"));
  if (st.st_size > kMaxIniBytes) failed(path, step, QStringLiteral("it is larger than 1 MB"));
  QFile in;
  if (!in.open(fd, QIODevice::ReadOnly)) failed(path, step, in.errorString());
  const QByteArray bytes = in.read(kMaxIniBytes + 1);
  if (bytes.size() > kMaxIniBytes) failed(path, step, QStringLiteral("it is larger than 1 MB"));
  return bytes;
}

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
  const QString path = iniPath(programFolder);
  const QString step = QStringLiteral("writing the key \"Field Length\"");
  // QSettings reads and writes a file by its name only: it works on a private copy, and the file
  // itself is read and replaced through Kestavo's checked steps.
  const QByteArray before = readIni(path, step);
  QTemporaryDir scratch;
  const QString copy = scratch.filePath(QStringLiteral("Brondel.ini"));
  QFile written(copy);
  if (!scratch.isValid() || !written.open(QIODevice::WriteOnly) || written.write(before) != before.size() ||
      !written.flush())
    failed(path, step, QStringLiteral("its copy could not be made (%1)").arg(written.errorString()));
  written.close();
  QByteArray after;
  {
    QSettings ini(copy, QSettings::IniFormat);
    if (leadingNumber(ini.value(QLatin1String(kFieldLengthKey)).toString()) >= kWideFields) return;
    ini.setValue(QLatin1String(kFieldLengthKey), kWideFields);
    ini.sync();
    if (ini.status() != QSettings::NoError) failed(path, step, QStringLiteral("the ini file could not be written"));
  }
  QFile read(copy);
  if (!read.open(QIODevice::ReadOnly)) failed(path, step, read.errorString());
  after = read.readAll();
  durable::write(path, after, step);
}

}  // namespace kestavo
