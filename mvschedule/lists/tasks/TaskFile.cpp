#include "mvschedule/lists/tasks/TaskFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"

namespace {

const QString kRootName = QStringLiteral("MvTask");

// True for a path that names a regular file itself, not a link to one.
bool isRegularFile(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// AutoRedraw off while the lists fill; the noted value comes back however the import ends.
class RedrawPause {
 public:
  RedrawPause(TaskFileHost& host, bool pause) : host_(host), noted_(host.fileAutoRedraw()), paused_(pause) {
    if (paused_) host.setFileAutoRedraw(false);
  }
  ~RedrawPause() {
    if (paused_) mv::reportErrors("TaskList", "ImportXML", [&] { host_.setFileAutoRedraw(noted_); });
  }

 private:
  TaskFileHost& host_;
  bool noted_;
  bool paused_;
};

}  // namespace

bool TaskFile::ExportXML(CXMLTaskParameters& options) {
  mv::BusyPointer busy(true);
  host_.raiseFileEvent(TaskFileHost::ExportStart);
  const bool written = mv::reportErrors("TaskList", "ExportXML", false, [&] {
    // The old file is replaced only when the new one is complete, never deleted first.
    if (!options.FileName().isEmpty() && QFileInfo(options.FileName()).exists() && !options.Overwrite()) return false;
    XmlDoc doc;
    doc.Comments().Add(QStringLiteral(" This is a saved MvTask. "), true);
    XmlElement root = doc.RootElement();
    root.setName(kRootName);
    root.Attributes().Add(QStringLiteral("version"), Globals::GetVersionNumber());
    XmlList<XmlElement> children = root.Children();
    if (options.UseColumns()) host_.fileColumns()->SaveToFile(children.Add(QString()), options.SaveDefaults());
    host_.fileTasks()->SaveToFile(children.Add(QString()), options);
    if (options.FileName().isEmpty())
      options.setXMLString(doc.XML());
    else
      doc.Save(options.FileName(), options.Overwrite(), mv::files::Permissions::KeptOrPrivate);
    return true;
  });
  busy.restore();
  host_.raiseFileEvent(TaskFileHost::ExportDone);
  return written;
}

bool TaskFile::ImportXML(CXMLTaskParameters& options) {
  const bool nested = options.IsNested();
  const bool fromText = options.FileName().isEmpty();
  if (!nested && options.FileName().isEmpty() == options.XMLString().isEmpty()) throw ResError(453);
  mv::BusyPointer busy(!nested);
  if (!fromText && !QFileInfo(options.FileName()).isFile())
    throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found"));
  bool result = false;
  {
    // A check reads nothing, so it leaves the picture alone.
    RedrawPause redraw(host_, !options.VerifyOnly());
    if (!nested && !fromText) host_.raiseFileEvent(TaskFileHost::ImportStart);
    // A document that is no task file is said so, unless the caller only asks or the control
    // tests dropped files for itself.
    const bool quiet = nested || options.VerifyOnly();
    result = mv::reportErrors("TaskList", "ImportXML", false, [&] {
      XmlDoc doc;
      try {
        // A text is parsed where it is: nothing of it passes through a file.
        doc.Load(fromText ? QString() : options.FileName(), fromText ? options.XMLString() : QString());
      } catch (const mv::MvError&) {
        if (quiet) return false;
        throw;
      }
      // One test decides both whether the document is a task file and whether it is read.
      const XmlElement root = doc.RootElement();
      const bool valid = root.Name().compare(kRootName, Qt::CaseInsensitive) == 0;
      if (options.VerifyOnly()) return valid;
      if (!valid) {
        if (quiet) return false;
        throw mv::MvError::plain(QStringLiteral("The document is not a saved task list."));
      }
      bool read = true;
      for (const XmlElement& child : root.Children()) {
        const QString name = child.Name().toLower();
        if (name == u"tasks") {
          read &= host_.fileTasks()->LoadFromFile(child.Children());
        } else if (name == u"columns" && options.UseColumns()) {
          // A refused column is shown by the reader; the tasks are still read.
          host_.fileColumns()->LoadFromFile(child.Children());
        }
      }
      return read;
    });
  }
  busy.restore();
  if (!nested) host_.raiseFileEvent(TaskFileHost::ImportDone);
  return result;
}

bool TaskFile::IsTaskFile(const QMimeData* data, bool import) {
  if (!data || !data->hasUrls()) return false;
  if (import && !host_.fileAllowDragFromFile()) return false;
  const bool allPassed = mv::reportErrors("TaskList", "IsTaskFile", false, [&] {
    const QList<QUrl> urls = data->urls();
    if (urls.size() > kMaxDroppedFiles) return false;
    CXMLTaskParameters options;
    options.setIsNested(true);
    options.setVerifyOnly(!import);
    for (const QUrl& url : urls) {
      if (!url.isLocalFile()) return false;
      const QString path = url.toLocalFile();
      if (!isRegularFile(path)) return false;
      options.setFileName(path);
      if (import) {
        if (!ImportXML(options)) return false;
        continue;
      }
      if (!checked_.verdict(path, [&] { return ImportXML(options); })) return false;
    }
    return true;
  });
  // A drop ends the drag.
  if (import) checked_.clear();
  return allPassed;
}

QString TaskFile::GetDragToFileName(qint32 uniqueKey) {
  return mv::reportErrors("TaskList", "GetDragToFileName", QString(), [&] {
    CTempFile placeholder;
    const QString created = placeholder.CreateTempFile(true);
    if (created.isEmpty()) return QString();
    CXMLTaskParameters options;
    options.setFileName(FileOps::ReplaceTempExtension(created, QStringLiteral(".qcf")));
    options.setOverwrite(true);
    options.setItemKey(QString::number(uniqueKey));
    if (!ExportXML(options)) return QString();
    return options.FileName();
  });
}
