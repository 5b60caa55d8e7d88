#pragma once

#include <sys/stat.h>

#include <QString>
#include <functional>
#include <optional>

#include "platform/MvError.h"

class QIODevice;

// The files written for the user (exported pages, printed PDFs, saved schedules). A name is looked
// at with lstat before anything is written and again right before the new file takes its place:
// only a free name or a plain file that this user may replace is written, never a link, a pipe,
// a device or a socket. A file is written whole to a private (0600) temporary file beside its
// name and renamed over it, so every failure leaves the old file as it was.
namespace mv::files {

// "Path/File access error" (75): the file and why it is not written.
mv::MvError accessError(const QString& path, const QString& why);
// The reason people read for a system error number: "the disk is full", "no such folder"...
QString reasonFor(int error);

enum class Target { Missing, File, NotAFile };

// A folder that files are written into, opened once: every name in it is looked at and written
// relative to it, never through its path again, so a folder swapped for a link (or another folder)
// while files are written does not send them after it.
class Folder {
 public:
  // Throws "no such folder" (naming `shownAs`, or the folder when that is empty) unless the path
  // names a folder now.
  explicit Folder(const QString& path, const QString& shownAs = QString());
  // The folder that holds a file's path, the file being named in its messages.
  static Folder holding(const QString& filePath);
  // The bare name of a file's path (empty for a path that ends in a separator).
  static QString nameOf(const QString& filePath);
  Folder(Folder&& other) noexcept;
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Folder& operator=(Folder&&) = delete;

  // The path a file of the folder is reported under.
  QString filePath(const QString& name) const;
  // What the name holds now. A symbolic link, dangling or not, throws: writing would follow it.
  Target state(const QString& name) const;
  // Throws unless a file may be written under the bare name now: a free name, or a plain file when
  // `replaceFile` and this user may replace it (in a folder with the sticky bit, such as /tmp,
  // only the file's or the folder's owner may).
  void checkWritable(const QString& name, bool replaceFile) const;
  // Checks the name, has `write` fill a private temporary file beside it and, once written and on
  // the disk, renames it over the name (checked again first).
  void save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write) const;

  // For a writer that opens its file by path (a PDF printer): a new empty private file beside the
  // name, whose own name the file system takes however long the name is. Returns its bare name.
  QString makeTemporary(const QString& name) const;
  // Checks the name again and renames the temporary file over it.
  void replaceWith(const QString& temporary, const QString& name, bool replaceFile) const;
  // Removes a temporary file; nothing happens when it is gone.
  void removeTemporary(const QString& temporary) const;

 private:
  // What stands under the bare name (lstat), nothing when it is free; throws for a name that is
  // none or cannot be looked at.
  std::optional<struct stat> lookUp(const QString& name) const;
  // Makes the temporary file of makeTemporary, names it in `made` and returns it open for writing.
  int createTemporary(const QString& name, QString& made) const;

  QString path_;
  QString shownAs_;
  int fd_ = -1;
};

}  // namespace mv::files
