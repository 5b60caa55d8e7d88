#pragma once

#include <QString>
#include <functional>

#include "platform/MvError.h"

class QIODevice;
class QSaveFile;

// The files of the HTML exports. Each name is looked at with lstat again right before it is
// opened: a host's event handler runs while an export writes, and may plant a link under a name
// that was checked when the export started.
namespace mv::html {

enum class Target { Missing, File, NotAFile };

// "Path/File access error" (75) about one of the export's files.
mv::MvError accessError(const QString& path, const QString& why);

// What the name holds now. A symbolic link, dangling or not, throws: writing would follow it out
// of the export's folder.
Target targetState(const QString& path);

// Throws unless the name may be written now: never a link or something that is no plain file, an
// existing file only when `replaceFile`.
void checkWritable(const QString& path, bool replaceFile);

// Checks the name (as checkWritable) and opens the file for an atomic replacement.
void openForReplace(QSaveFile& file, bool replaceFile = true);

// The folder of an export of many files, opened once when the export starts. Every name is looked
// at and written relative to it, never through its path again: a host's handler that swaps the
// folder for a link (or another folder) while the export runs does not send the files after it.
class ExportFolder {
 public:
  // Throws "no such folder" unless the path names a folder now.
  explicit ExportFolder(const QString& path);
  ~ExportFolder();
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  // The path a file of the folder is reported under.
  QString filePath(const QString& name) const;
  // As checkWritable, for a file of the folder (a bare name).
  void checkWritable(const QString& name, bool replaceFile) const;
  // Checks the name, has `write` fill a private (0600) temporary file beside it and, once written
  // and on the disk, renames it over the name: the old file stays as it was on every failure.
  void save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write) const;

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace mv::html
