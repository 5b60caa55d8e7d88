#include "mvschedule/model/transfer/CTempFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/transfer/TempFileContent.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

const QString kPrefix = QStringLiteral("sch");
// One dragged object; far above any real appointment, task, contact or note.
constexpr qint64 kMaxTempFileSize = 64 * 1024 * 1024;

mv::MvError accessError(const QString& detail) {
  return mv::MvError(75, QStringLiteral("Path/File access error") + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail));
}

// The path of a drag temp file of ours, rebuilt from the canonical temp folder and the checked name
// so that no folder of the given path is looked up again; the empty text when the path does not
// name such a file.
QString checkedPath(const QString& path) {
  // The whole name, exactly: "$" alone would also let a line feed follow.
  static const QRegularExpression name(
      QRegularExpression::anchoredPattern(QStringLiteral("sch[0-9A-Za-z]{1,64}\\.tmp")));
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isAbsolute() || !name.match(info.fileName()).hasMatch()) return QString();
  const QString folder = FileOps::TempFolder();
  if (folder.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != folder) return QString();
  return folder + u'/' + info.fileName();
}

// An open descriptor of a drag temp file of ours, or none when the path is refused.
class CheckedFile {
 public:
  CheckedFile(const QString& path, int flags) {
    const QString checked = checkedPath(path);
    if (checked.isEmpty()) return;
    // No link is followed, and a pipe or device does not block the open before it is refused.
    fd_ = ::open(QFile::encodeName(checked).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
      missing_ = errno == ENOENT;
      return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = st.st_size;
  }
  ~CheckedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // A well-formed name of ours that names no file (any more).
  bool missing() const { return missing_; }
  qint64 size() const { return size_; }

  // Up to limit bytes from the start; stops early at the first line feed when toLineEnd is set.
  QByteArray read(qint64 limit, bool toLineEnd = false) const {
    QByteArray content;
    char buffer[4096];
    while (content.size() < limit) {
      const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(qMin<qint64>(sizeof buffer, limit - content.size())));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw accessError(QString::fromLocal8Bit(strerror(errno)));
      if (n == 0) break;
      content.append(buffer, n);
      if (toLineEnd && content.contains('\n')) break;
    }
    return content;
  }

  // Replaces the whole content; the file keeps its identity, owner and mode.
  void replaceContent(const QByteArray& content) const {
    if (::ftruncate(fd_, 0) != 0) throw accessError(QString::fromLocal8Bit(strerror(errno)));
    qsizetype written = 0;
    while (written < content.size()) {
      const ssize_t n = ::write(fd_, content.constData() + written, static_cast<size_t>(content.size() - written));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw accessError(QString::fromLocal8Bit(strerror(errno)));
      written += n;
    }
  }

 private:
  int fd_ = -1;
  qint64 size_ = 0;
  bool missing_ = false;
};

// A dragged appointment with the view mode of the control it came from.
class AppointmentContent : public TempFileContent {
 public:
  const CScheduleEl* saved = nullptr;
  std::shared_ptr<CScheduleEl> loaded;
  qint32 viewMode = 0;

  void SaveToFile(XmlElement root) const override {
    CXMLParameters options;
    options.setEmployGMT(true);
    options.setSaveDefaults(true);
    saved->SaveToFile(root, options, true);
    root.Attributes().Add(QStringLiteral("ViewMode"), QString::number(viewMode));
  }
  bool LoadFromFile(XmlElement root) override {
    const qint32 mode = mv::model::readLong(root.Attributes().Item(QStringLiteral("ViewMode")).Text());
    CXMLParameters options;
    options.setEmployGMT(true);
    auto item = CScheduleEl::create();
    // A half-read appointment is not handed on; its reader showed why.
    if (!item->LoadFromFile(root, options)) return false;
    loaded = std::move(item);
    viewMode = mode;
    return true;
  }
};

}  // namespace

CTempFile::CTempFile() = default;

CTempFile::~CTempFile() {
  for (const QString& path : created_) mv::ignoreErrors([&] { FileOps::DeleteFile(path); });
}

QString CTempFile::CreateTempFile(bool bCreate) {
  if (!bCreate) return QString();
  return mv::reportErrors("CTempFile", "CreateTempFile", QString(), [&] {
    const QString path = FileOps::NewTempFile(kPrefix);
    created_.append(path);
    fileName_ = path;
    return path;
  });
}

bool CTempFile::ConfirmTempFile(bool bSet, bool bValue) {
  try {
    if (bSet) {
      const CheckedFile file(fileName_, O_WRONLY);
      // The source deleted its file: it closed, or stopped waiting for the answer. Nobody is left
      // to read one, and what the user accepted here stays.
      if (file.missing()) return false;
      if (!file.isOpen()) throw accessError(QStringLiteral("not a drag temp file of this program"));
      file.replaceContent(bValue ? QByteArrayLiteral("True\n") : QByteArrayLiteral("False\n"));
      return false;
    }
    const CheckedFile file(fileName_, O_RDONLY);
    if (!file.isOpen()) return false;
    QByteArray line = file.read(4096, true);
    if (const qsizetype end = line.indexOf('\n'); end >= 0) line.truncate(end);
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
  } catch (const std::exception& e) {
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nFileName: ") + fileName_, QStringLiteral("CTempFile"),
                     QStringLiteral("ConfirmTempFile"));
    return false;
  }
}

bool CTempFile::DeleteTempFile() {
  {
    const CheckedFile file(fileName_, O_RDONLY);
    if (!file.isOpen()) return false;
  }
  return FileOps::DeleteFile(checkedPath(fileName_));
}

void CTempFile::SaveContentTempFile(const char* procedure, const TempFileContent& content) {
  mv::reportErrors("CTempFile", procedure, [&] {
    XmlDoc doc;
    content.SaveToFile(doc.RootElement());
    WriteTempFile(doc.XML().toUtf8());
  });
}

bool CTempFile::LoadContentTempFile(const char* procedure, TempFileContent& content) {
  return mv::reportErrors("CTempFile", procedure, false, [&] {
    XmlDoc doc;
    doc.Load(QString(), QString::fromUtf8(ReadTempFile()));
    return content.LoadFromFile(doc.RootElement());
  });
}

void CTempFile::SaveScheduleTempFile(const CScheduleEl& item, qint32 viewMode) {
  AppointmentContent content;
  content.saved = &item;
  content.viewMode = viewMode;
  SaveContentTempFile("SaveScheduleTempFile", content);
}

std::shared_ptr<CScheduleEl> CTempFile::LoadScheduleTempFile(qint32& viewMode) {
  AppointmentContent content;
  if (!LoadContentTempFile("LoadScheduleTempFile", content)) return nullptr;
  viewMode = content.viewMode;
  return content.loaded;
}

bool CTempFile::IsDragTempFile(const QString& path) { return CheckedFile(path, O_RDONLY).isOpen(); }

QByteArray CTempFile::ReadTempFile() const {
  const CheckedFile file(fileName_, O_RDONLY);
  if (!file.isOpen()) throw accessError(QStringLiteral("not a drag temp file of this program: ") + fileName_);
  if (file.size() > kMaxTempFileSize) throw accessError(QStringLiteral("file too large: ") + fileName_);
  return file.read(kMaxTempFileSize);
}

void CTempFile::WriteTempFile(const QByteArray& content) const {
  const CheckedFile file(fileName_, O_WRONLY);
  if (!file.isOpen()) throw accessError(QStringLiteral("not a drag temp file of this program: ") + fileName_);
  file.replaceContent(content);
}
