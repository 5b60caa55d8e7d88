// The note file: export and import of the notes list, the test and import of dropped note files,
// and the ".qnf" file a drag to the file system leaves.
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "Notes";
const QString kRootName = QStringLiteral("MvNote");
// What the dropped-file test puts in ItemKey: any text selects the dropped-file reading.
const QString kDroppedItemKey = QStringLiteral("<Something>");

}  // namespace

bool Notes::ExportXML(CXMLNoteParameters& oXMLParameters) {
  mv::BusyPointer busy(true);
  emit XMLExportStart();
  const bool result = mv::reportErrors(kModule, "ExportXML", false, [&] {
    const QString fileName = oXMLParameters.FileName();
    // The old file is replaced only once the new one is complete, never deleted first.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName) && !oXMLParameters.Overwrite()) return false;
    XmlDoc doc;
    doc.Comments().Add(QStringLiteral(" This is a MvNote saved file. "), true);
    XmlElement root = doc.RootElement();
    root.setName(kRootName);
    root.Attributes().Add(QStringLiteral("version"), Globals::GetVersionNumber());
    notes_->SaveToFile(root.Children().Add(QString()), oXMLParameters);
    if (fileName.isEmpty())
      oXMLParameters.setXMLString(doc.XML());
    else
      doc.Save(fileName, oXMLParameters.Overwrite(), mv::files::Permissions::KeptOrPrivate);
    return true;
  });
  busy.restore();
  emit XMLExportDone();
  return result;
}

bool Notes::ImportXML(CXMLNoteParameters& oXMLParameters) {
  CXMLNoteParameters& o = oXMLParameters;
  const bool dropped = !o.ItemKey().isEmpty();
  const bool fromText = !dropped && o.FileName().isEmpty();
  if (!dropped) {
    if (!o.IsNested() && o.FileName().isEmpty() == o.XMLString().isEmpty()) throw ResError(453);
    if (!o.FileName().isEmpty() && !QFileInfo(o.FileName()).isFile())
      throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found"));
  }
  mv::BusyPointer busy(!dropped);
  // Every host import is framed by one start and one done, whatever it finds.
  const bool events = !dropped && !o.IsNested();
  if (events) emit XMLImportStart();
  const bool result = mv::reportErrors(kModule, "ImportXML", false, [&] {
    XmlDoc doc;
    try {
      // A text is parsed where it is: nothing of it passes through a file.
      doc.Load(fromText ? QString() : o.FileName(), fromText ? o.XMLString() : QString());
    } catch (const mv::MvError& e) {
      // Testing a dragged file is silent; an import the host asked for says why it read nothing.
      if (!dropped && !o.VerifyOnly()) throw;
      return false;
    }
    const XmlElement root = doc.RootElement();
    const bool isNoteFile = root.Name().compare(kRootName, Qt::CaseInsensitive) == 0;
    if (o.VerifyOnly()) return isNoteFile;
    if (!isNoteFile || root.Name() != kRootName) return false;
    bool read = true;
    for (const XmlElement& child : root.Children()) {
      if (child.Name().toLower() != u"notes") continue;
      QList<std::shared_ptr<CNoteEl>> added;
      read &= notes_->LoadFromFile(child.Children(), o, &added);
      for (const std::shared_ptr<CNoteEl>& note : added) addListItem(note);
    }
    return read;
  });
  busy.restore();
  if (events) emit XMLImportDone();
  if (!dropped) Refresh();
  return result;
}

bool Notes::IsNoteFile(const QMimeData* data, bool import) {
  return mv::reportErrors(kModule, "IsNoteFile", false, [&] {
    if (!data || !data->hasUrls()) return false;
    if (import && !allowDragFromFile_) return false;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || urls.size() > kMaxDroppedFiles) return false;
    CXMLNoteParameters options;
    options.setItemKey(kDroppedItemKey);
    options.setVerifyOnly(!import);
    for (const QUrl& url : urls) {
      if (!url.isLocalFile()) return false;
      const QString path = url.toLocalFile();
      // Only a regular file is read, never through a link.
      struct stat st {};
      if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
      options.setFileName(path);
      if (!import) {
        if (!checkedFiles_.verdict(path, [&] { return ImportXML(options); })) return false;
        continue;
      }
      if (!ImportXML(options)) return false;
    }
    return true;
  });
}

QString Notes::GetDragToFileName(const CNoteEl& note) {
  return mv::reportErrors(kModule, "GetDragToFileName", QString(), [&] {
    QString path;
    {
      CTempFile temp;
      path = temp.CreateTempFile(true);
      if (path.isEmpty()) return QString();
      path = FileOps::ReplaceTempExtension(path, QStringLiteral(".qnf"));
      CXMLNoteParameters options;
      options.setFileName(path);
      options.setOverwrite(true);
      options.setItemKey(QString::number(note.UniqueKey()));
      if (!ExportXML(options)) return QString();
    }
    return path;
  });
}
