#pragma once

#include <QString>

#include "mvschedule/model/transfer/DroppedFileVerdicts.h"

class CTaskCol;
class CTaskColumnCol;
class CXMLTaskParameters;
class QMimeData;

// What the task file needs of the control that owns the lists: the lists themselves, its redraw
// switch, the dropped-file switch and its four file events.
class TaskFileHost {
 public:
  enum FileEvent { ImportStart, ImportDone, ExportStart, ExportDone };
  virtual CTaskCol* fileTasks() = 0;
  virtual CTaskColumnCol* fileColumns() = 0;
  virtual bool fileAutoRedraw() const = 0;
  virtual void setFileAutoRedraw(bool value) = 0;
  virtual bool fileAllowDragFromFile() const = 0;
  virtual void raiseFileEvent(FileEvent event) = 0;

 protected:
  ~TaskFileHost() = default;
};

// The task file: the tasks (and, on request, the columns) as one XML document with the root
// "MvTask", written to a file or a text and read back, the test of dropped files and the file a
// task dragged to the file system leaves. One per control; it remembers which dropped files it has
// checked during a drag. Module name in error reports: "TaskList".
class TaskFile {
 public:
  // Most files one drop may name.
  static constexpr int kMaxDroppedFiles = 256;

  explicit TaskFile(TaskFileHost& host) : host_(host) {}

  // Writes the document to FileName (replacing it atomically, mode 0600, only with Overwrite) or,
  // with no FileName, into XMLString. Raises XMLExportStart and XMLExportDone; False when nothing
  // was written (a failure is shown in the box).
  bool ExportXML(CXMLTaskParameters& options);
  // Appends the tasks of the document in FileName or XMLString (exactly one, else error 453 to the
  // caller; a missing file raises error 53), and its columns with UseColumns. A root named
  // "MvTask" in any letter case is a task file, read or verified alike. VerifyOnly reads nothing
  // and answers whether the document is a task file. A file import raises XMLImportStart and
  // always XMLImportDone; a text import only XMLImportDone; IsNested raises neither and checks no
  // arguments. A document that is no task file gives False (shown in the box unless verifying or
  // nested).
  bool ImportXML(CXMLTaskParameters& options);
  // Dropped files: True when the data lists local regular files (not links), at most
  // kMaxDroppedFiles, and every one is a task file; with import True (only while AllowDragFromFile)
  // their tasks are appended too, without events. The first file that fails ends the test; tasks
  // read before it stay. Checks made during a drag are kept per path, time and size.
  bool IsTaskFile(const QMimeData* data, bool import);
  // Forgets the checks of the last drag: a drag entered anew or left.
  void forgetCheckedFiles() { checked_.clear(); }
  // The task with this UniqueKey exported as a ".qcf" task file in the temp folder; its path, or
  // the empty text after a failure (reported).
  QString GetDragToFileName(qint32 uniqueKey);

 private:
  TaskFileHost& host_;
  DroppedFileVerdicts checked_;
};
