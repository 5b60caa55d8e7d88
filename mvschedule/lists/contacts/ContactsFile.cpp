// Contact files of the Contacts control: export, import, dropped files and the drag-to-file copy.
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/ContactsPrivate.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

// A contact file is a few hundred bytes a contact; this is far above any real one.
constexpr qint64 kMaxContactFileBytes = qint64(64) * 1024 * 1024;
// Dropped files read in one drop.
constexpr int kMaxDroppedFiles = 1000;
// The key that marks the reading of dropped files.
const QString kDroppedKey = QStringLiteral("<Something>");

mv::MvError fileError(const QString& path, const QString& why) {
  return mv::MvError(75, QStringLiteral("Path/File access error: ") + why + QStringLiteral(": ") + path);
}

// What lstat says of a path: nothing there, a regular file, or something else (a link, a folder,
// a device) that is never read or written through.
enum class Entry { Missing, Regular, Other };
// An lstat failure of whatever kind gives Missing. lstat describes a link itself and not its
// target, so even a dangling link gives Other and counts as something standing at the path.
Entry entryAt(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return Entry::Missing;
  return S_ISREG(st.st_mode) ? Entry::Regular : Entry::Other;
}

// The whole text of a regular file, not through a link and below the size limit; throws otherwise.
QString readContactFile(const QString& path) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type check below can
  // turn such a file down only once the open has returned. O_NOFOLLOW makes the open fail when the
  // last part of the path is a link.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw fileError(path, QString::fromLocal8Bit(strerror(errno)));
  const auto closer = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  // The open descriptor is examined, not the path, so the checks hold for the very file that is
  // read, even if another one takes its name meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw fileError(path, QStringLiteral("not a regular file"));
  if (st.st_size > kMaxContactFileBytes) throw fileError(path, QStringLiteral("file too large"));
  QByteArray data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileError(path, QString::fromLocal8Bit(strerror(errno)));
    if (n == 0) break;
    data.append(buffer, n);
    // The file can grow after fstat, so the limit is applied again to what has really been read.
    // Exactly 64 MiB still passes.
    if (data.size() > kMaxContactFileBytes) throw fileError(path, QStringLiteral("file too large"));
  }
  return QString::fromUtf8(data);
}

}  // namespace

// Writes to the file named in the parameters or, without a name, leaves the XML text in them. The
// result turns true in the last step of the guarded block, so an early return or an error gives
// false; XMLExportDone follows XMLExportStart in either case.
bool Contacts::ExportXML(CXMLContactParameters& parameters) {
  Private& s = *d_;
  bool result = false;
  mv::BusyPointer busy;
  emit XMLExportStart();
  mv::reportErrors("Contacts", "ExportXML", [&] {
    const QString fileName = parameters.FileName();
    // Without Overwrite, whatever stands at the path stops the export, a folder or a link
    // included. The caller learns of it through the false result and gets no error.
    if (!fileName.isEmpty() && entryAt(fileName) != Entry::Missing && !parameters.Overwrite()) return;
    XmlDoc doc;
    doc.Comments().Add(QStringLiteral(" This is a MvContact saved file. "), true);
    XmlElement root = doc.RootElement();
    root.setName(QStringLiteral("MvContact"));
    root.Attributes().Add(QStringLiteral("version"), Globals::GetVersionNumber());
    s.contacts->SaveToFile(root.Children().Add(QString()), parameters);
    if (!fileName.isEmpty()) doc.Save(fileName, parameters.Overwrite(), mv::files::Permissions::KeptOrPrivate);
    else parameters.setXMLString(doc.XML());
    result = true;
  });
  busy.restore();
  emit XMLExportDone();
  return result;
}

// Runs in two ways. Without an item key it is an ordinary import: the source is checked, the start
// and done events are sent and redrawing waits until the end. With a key, as isContactFile sets
// it, all of that is left out. The faults thrown up here lie outside reportErrors and so reach the
// caller.
bool Contacts::ImportXML(CXMLContactParameters* parameters) {
  if (!parameters) throw mv::MvError::plain(QStringLiteral("The parameter may not be Null!"));
  Private& s = *d_;
  const bool ordinary = parameters->ItemKey().isEmpty();
  if (ordinary) {
    const bool hasFile = !parameters->FileName().isEmpty();
    const bool hasText = !parameters->XMLString().isEmpty();
    // The two flags are equal when both sources are given or neither is; exactly one must be set.
    if (hasFile == hasText) throw mv::MvError::plain(ResText(453));
    if (hasFile && entryAt(parameters->FileName()) == Entry::Missing)
      throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found"));
  }
  mv::BusyPointer busy(ordinary);
  const bool redraw = s.AutoRedraw;
  bool started = false;
  if (ordinary) {
    s.AutoRedraw = false;
    emit XMLImportStart();
    started = true;
  }
  bool result = false;
  mv::reportErrors("Contacts", "ImportXML", [&] {
    XmlDoc doc;
    bool valid = false;
    try {
      // Text is parsed where it is; a file is read only when it is a regular file of sane size.
      const QString text =
          parameters->FileName().isEmpty() ? parameters->XMLString() : readContactFile(parameters->FileName());
      doc.Load(QString(), text);
      valid = doc.RootElement().Name().compare(QLatin1String("MvContact"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
      // An unreadable file and broken XML both end up as not valid, so checking a foreign file
      // gives false without an error report.
      valid = false;
    }
    // A check ends here, before a contact is touched.
    if (parameters->VerifyOnly()) {
      result = valid;
      return;
    }
    if (!valid) return;
    for (const XmlElement& child : doc.RootElement().Children())
      if (child.Name().toLower() == u"contacts") s.contacts->LoadFromFile(child, *parameters);
    result = true;
  });
  busy.restore();
  if (ordinary) {
    // The host may have had redrawing off before the import, so the saved value comes back and not
    // simply true. The layout is marked dirty even then, for a later refresh to work it out anew.
    s.AutoRedraw = redraw;
    s.layoutDirty = true;
    if (redraw) Refresh();
    if (started) emit XMLImportDone();
  }
  return result;
}

// With import the files are loaded one by one, and the first that fails ends the loop with false;
// contacts from files before it are already in. Without import they are just verified.
bool Contacts::isContactFile(const QMimeData* data, bool import) {
  return mv::reportErrors("Contacts", "IsContactFile", false, [&] {
    if (!data || !data->hasUrls()) return false;
    if (import && !d_->AllowDragFromFile) return false;
    const QList<QUrl> urls = data->urls();
    if (urls.size() > kMaxDroppedFiles) return false;
    for (const QUrl& url : urls) {
      if (!url.isLocalFile()) return false;
      CXMLContactParameters parameters;
      parameters.setFileName(url.toLocalFile());
      parameters.setVerifyOnly(!import);
      // A key that isn't empty puts ImportXML on its quiet way, without import events or a
      // refresh.
      parameters.setItemKey(kDroppedKey);
      const auto read = [&] { return ImportXML(&parameters); };
      if (!(import ? read() : d_->checkedFiles.verdict(parameters.FileName(), read))) return false;
    }
    return true;
  });
}

// Writes the contact to a temporary file and returns its path, or an empty string on failure. The
// contact is passed on by its UniqueKey as the item key. Overwrite is set so that a file already
// at the path can't make ExportXML give up.
QString Contacts::getDragToFileName(const CContactEl& contact) {
  return mv::reportErrors("Contacts", "GetDragToFileName", QString(), [&]() -> QString {
    CTempFile temp;
    const QString tmp = temp.CreateTempFile(true);
    if (tmp.isEmpty()) return QString();
    const QString path = FileOps::ReplaceTempExtension(tmp, QStringLiteral(".qcf"));
    CXMLContactParameters parameters;
    parameters.setFileName(path);
    parameters.setOverwrite(true);
    parameters.setItemKey(QString::number(contact.UniqueKey()));
    return ExportXML(parameters) ? path : QString();
  });
}
