#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class CContactEl;
class CNoteEl;
class CScheduleEl;
class CTaskEl;
class TempFileContent;

// The temp files that carry a dragged appointment, task, contact or note between controls and
// programs. The source saves the object into a fresh file and names it in its drag record; the
// target loads it from there and writes "True" or "False" back into the same file; the source
// reads that answer when the drag ends. Module name in error reports: "CTempFile".
//
// A path that comes from a drag record is used only while it names a regular file (not a link,
// one name only) directly in the temp folder, named "sch", letters and digits, ".tmp", and owned by
// this user. Any other path is refused: nothing is read, written or deleted.
class CTempFile {
 public:
  CTempFile();
  // Deletes every file this object created, also those deleted already; errors are ignored.
  ~CTempFile();
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;

  // The file the object works on: the one it created last, or one a drop target set from a record.
  // Empty at first. Setting it does not make the object responsible for deleting that file.
  QString FileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }

  // bCreate True (what every caller passes): a new empty file in the temp folder named "sch",
  // letters and digits, ".tmp", created exclusively with mode 0600; it becomes FileName, is deleted
  // with this object, and its path is returned. A failure is reported and gives the empty text;
  // bCreate False makes nothing and gives the empty text.
  QString CreateTempFile(bool bCreate = true);

  // bSet True (the drop target's answer): writes "True" or "False" as the only line of the existing
  // file FileName and returns False; a file that is gone (its source closed or gave up waiting)
  // takes no answer and reports nothing. bSet False (the source's question): the first line of FileName
  // read as a boolean ("True"/"False" in any case; any other line, a missing or refused file give
  // False). Errors are reported with the file's name.
  bool ConfirmTempFile(bool bSet, bool bValue = false);

  // Deletes the file FileName when it passes the checks above; True when it was deleted.
  bool DeleteTempFile();

  // A dragged appointment: the "Appointment" element (universal time, defaults, UniqueKey) as the
  // root of a new document in FileName, with the source's view mode in its "ViewMode" attribute.
  // A failure is reported under the procedure's name.
  void SaveScheduleTempFile(const CScheduleEl& item, qint32 viewMode);
  // A new detached appointment read from FileName with its times back in local time, and the view
  // mode of its source; no item (and viewMode unchanged) after a failure, which is reported.
  std::shared_ptr<CScheduleEl> LoadScheduleTempFile(qint32& viewMode);

  // The operations of the task, contact and note kinds are made of these two: the object written
  // as the root element of a new XML document into FileName, in place, or read back from it.
  // Failures (also a refused path) are reported under the procedure's name; the load then gives
  // False and the object is not to be used.
  void SaveContentTempFile(const char* procedure, const TempFileContent& content);
  bool LoadContentTempFile(const char* procedure, TempFileContent& content);

  // A dragged task: its "Task" element, defaults included, as the root of a new document in
  // FileName; and a new task outside any list read back from it, with a cell per "TaskItem" when
  // createCells is True (every caller passes True). No task after a failure (reported), also for a
  // root that is no "Task" element. Defined with the task list.
  void SaveTaskTempFile(const CTaskEl& task);
  std::shared_ptr<CTaskEl> LoadTaskTempFile(bool createCells = true);
  // A dragged contact: its "Contact" element as the root of the document in FileName, and a new
  // contact in no collection read back from it (none after a failure, which is reported). Defined
  // with the contact list.
  void SaveContactTempFile(const CContactEl& contact);
  std::shared_ptr<CContactEl> LoadContactTempFile();

  // A dragged note: its "Note" element as the root of a new document in FileName, UniqueKey kept.
  // Defined with the notes list.
  void SaveNoteTempFile(const CNoteEl& note);
  // A new note read from FileName (in no collection); nullptr after a failure, which is reported.
  std::shared_ptr<CNoteEl> LoadNoteTempFile();

  // Files this object created and will delete, in the order made.
  const QStringList& CreatedFiles() const { return created_; }

  // True when the path passes the checks above.
  static bool IsDragTempFile(const QString& path);

 private:
  // The whole content of FileName; throws mv::MvError for a refused path or a file above the limit.
  QByteArray ReadTempFile() const;
  // Replaces the content of the existing file FileName in place; throws for a refused path.
  void WriteTempFile(const QByteArray& content) const;

  QString fileName_;
  QStringList created_;
};
