#pragma once

#include <sys/stat.h>

#include <QString>
#include <functional>
#include <optional>

#include "platform/MvError.h"

class QIODevice;

// The files written for the user (exported pages, printed PDFs, saved schedules, Kestavo's copies).
// A name is looked at with lstat before anything is written and again right before the new file
// takes its place: only a free name or a plain file that this user may write and replace is
// written, never a link, a pipe, a device, a socket or a read-only file. A file is written whole to
// a private (0600) temporary file beside its name, through its descriptor only, and renamed over
// it, so every failure leaves the old file as it was.
namespace mv::files {

// "Path/File access error" (75): the file and why it is not written.
mv::MvError accessError(const QString& path, const QString& why);
// The reason people read for a system error number: "the disk is full", "no such folder"...
QString reasonFor(int error);

// The error the writer raises: an accessError that also keeps the system's error number (0 when
// the refusal is ours, such as a link under the name) and the bare reason.
class FileError : public mv::MvError {
 public:
  FileError(const QString& path, const QString& why, int error = 0);
  int error() const { return error_; }
  const QString& reason() const { return reason_; }
  bool diskFull() const;

 private:
  int error_;
  QString reason_;
};

// The file a path names, a symbolic link of this user's followed to what it names (link by link): a
// link someone else made stays, and the writer refuses it as a link. For a file that users keep as
// a link of their own to the file they mean, such as a settings file.
QString followOwnLinks(const QString& filePath);

enum class Target { Missing, File, NotAFile };

// The permissions of a written file. A replaced file also keeps its owner and group, where this
// user may give them, and its access list, where the file system keeps one.
enum class Permissions {
  Kept,           // a replaced file keeps its mode; a new one follows the umask
  KeptOrPrivate,  // a replaced file keeps its mode; a new one is its owner's only (0600)
  Confidential,   // as KeptOrPrivate, but never readable or writable by others (customer data)
};

// What a written file gets: the one rule every writer follows, Kestavo's included.
struct Rights {
  mode_t mode = 0600;
  // The access list as the file system keeps it (the "system.posix_acl_access" attribute); empty
  // for none.
  QByteArray accessList;

  // A new file: the umask's mode for Kept, else 0600.
  static Rights ofNewFile(Permissions permissions);
  // A file that replaces one of `oldMode` and `oldList` (empty: none): the same mode and list, less
  // others' rights for Confidential. Where the old group could not be given (`groupKept` false), the
  // group that owns the file gets no more than it has on a new file of the writer: another group
  // must not gain what the old one had.
  static Rights replacing(mode_t oldMode, const QByteArray& oldList, bool groupKept, Permissions permissions);
  // The mode alone, where the access list cannot be given: no one gets more than the list gave
  // them, so the owning group gets its own entry (within the mask), not the mask.
  mode_t modeWithoutList() const;
};

class Folder;

// A private (0600) file made beside a name to take its place, open for reading and writing. It is
// written, checked and renamed through its descriptor only; it is removed unless it took the name.
class Temporary {
 public:
  Temporary(Temporary&& other) noexcept;
  ~Temporary();
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  Temporary& operator=(Temporary&&) = delete;

  int descriptor() const { return fd_; }
  // Its bare name in its folder.
  const QString& name() const { return name_; }
  // A path that opens this very file however its folder is moved or replaced meanwhile, for a
  // writer that only takes a path (a PDF printer): /proc/self/fd/N.
  QString descriptorPath() const;
  // Leaves the file under its name when this goes: a staged file a later step puts in place.
  void keep() { name_.clear(); }

 private:
  friend class Folder;
  Temporary(const Folder& folder, QString name, int fd) : folder_(&folder), name_(std::move(name)), fd_(fd) {}

  const Folder* folder_;
  QString name_;
  int fd_;
};

// A folder that files are written into, opened once: every name in it is looked at and written
// relative to it, never through its path again, so a folder swapped for a link (or another folder)
// while files are written does not send them after it.
class Folder {
 public:
  // Throws "no such folder" (naming `shownAs`, or the folder when that is empty) unless the path
  // names a folder now.
  explicit Folder(const QString& path, const QString& shownAs = QString());
  // The folder that holds one file's path, the file being named in its messages. The file takes
  // its name only while the path still leads to this folder: a file written into a folder that was
  // moved away (and a link put in its place) is not reported as written under the path.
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
  // A path to the name in this very folder however the folder is moved or replaced meanwhile, for
  // a writer that only takes a path and makes files beside it (SQLite and its journal):
  // /proc/self/fd/N/name. The writer must take it as it stands, without resolving it.
  QString descriptorPath(const QString& name) const;
  // What the name holds now. A symbolic link, dangling or not, throws: writing would follow it.
  Target state(const QString& name) const;
  // Throws unless a file may be written under the bare name now: a free name, or, when
  // `replaceFile`, a plain file this user may write (in a folder with the sticky bit, such as /tmp,
  // only the file's or the folder's owner may replace it), in a folder still under its path.
  void checkWritable(const QString& name, bool replaceFile) const;
  // Checks the name, has `write` fill a temporary file beside it and, once written and on the
  // disk, renames it over the name (checked again first).
  void save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write,
            Permissions permissions = Permissions::Kept) const;

  // A new empty private file beside the name, whose own name the file system takes however long
  // the name is, with `reserve` bytes to spare for a file a writer names after it (SQLite's
  // "-journal").
  Temporary temporary(const QString& name, int reserve = 0) const;
  // A new empty private file under the free bare name itself, for a file whose name must be known
  // after a kill (a staged copy): removed when it goes, unless kept or put in place.
  Temporary newFile(const QString& name) const;
  // Flushes the written temporary file, gives it the Rights of what it replaces, checks the name
  // again and renames the file over it (without `replaceFile`, only to a name still free: a file
  // that appeared meanwhile stays). Throws FileError; the temporary file is removed then.
  void replaceWith(Temporary& temporary, const QString& name, bool replaceFile, Permissions permissions) const;
  // As replaceWith, for a plain file already in this folder (a staged copy this program made and
  // kept): it takes the name's place with the Rights of what stood there. Throws FileError; the
  // file stays under its own name then.
  void putInPlace(const QString& file, const QString& name, Permissions permissions) const;
  // Gives the plain file under `name` a second name, `as`, which must be free (a hard link).
  void keepAs(const QString& name, const QString& as) const;
  // Removes the name (a link itself, never what it leads to); a missing name is no failure.
  // Throws FileError.
  void remove(const QString& name) const;

  // The steps a test may act between: the temporary file made, each change of its owner, mode or
  // access list, and the name checked for the last time right before the rename.
  enum class Step { TemporaryMade, RightsChanged, Renaming };
  // Called with the step and the temporary file's path, in tests only: a test moves the folder or
  // plants something under the name there.
  static void setTestHook(std::function<void(Step, const QString& temporaryPath)> hook);

 private:
  friend class Temporary;
  // What stands under the bare name (lstat), nothing when it is free; throws for a name that is
  // none or cannot be looked at.
  std::optional<struct stat> lookUp(const QString& name) const;
  // Throws unless what `st` describes (looked up under `name`) may be replaced.
  void checkReplaceable(const QString& name, const std::optional<struct stat>& st, bool replaceFile) const;
  // Throws when this folder's path no longer leads to it (for a folder holding one file's path).
  void checkStillUnderItsPath(const QString& name) const;
  // The written file open at `fd`, under `from`, flushed, given its rights and renamed over `name`.
  void renameOver(int fd, const QString& from, const QString& name, bool replaceFile, Permissions permissions) const;
  void removeName(const QString& name) const;
  void sync() const;

  QString path_;
  QString shownAs_;
  int fd_ = -1;
  bool onePath_ = false;
};

}  // namespace mv::files
