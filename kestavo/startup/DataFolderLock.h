#pragma once

#include <QLockFile>
#include <QString>

namespace kestavo {

// One Kestavo at a time works on a data folder: a lock file beside the databases, held while the
// program runs. A lock left by a program that ended without letting go (a crash, a kill) is taken
// over; one of a running program is not, however long it has been held. A lock whose holder cannot
// be read (empty after a power cut, garbage) and that nobody holds is stale too; so is anything
// but a regular file under its name (a link, a folder, a named pipe), which is never read: a link
// is removed itself, never written through.
class DataFolderLock {
 public:
  explicit DataFolderLock(const QString& dataFolder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static QString fileName();
  const QString& path() const { return path_; }

  // True when this program holds the lock now; the lock is on the disk by then. Raises StepError
  // naming the lock when something other than a file stands there and cannot be removed, and when
  // the lock cannot be written because no file can be (DiskFullError for a full disk).
  bool tryLock();
  // Why tryLock() failed: LockFailedError when another program holds the folder.
  QLockFile::LockError error() const { return lock_.error(); }
  bool isLocked() const { return lock_.isLocked(); }
  // Which program holds the lock, as the office can tell it: "process 4711 (kestavo) on host
  // office-pc"; empty when that cannot be read.
  QString holder() const;
  // True when the lock names a holder on another computer, whose program cannot be looked at
  // from here.
  bool heldElsewhere() const;
  // Removes the lock of a holder on another computer and takes it: for the office to choose once
  // it knows that Kestavo is no longer running there. True when this program holds it now.
  bool takeOver();

 private:
  // Removes a lock file whose holder cannot be read and that nobody holds. True when it went, or
  // when it was too young to judge and has been waited for.
  bool removeUnreadable();
  // Removes what stands under the lock's name when it is no regular file. Raises StepError.
  void removeNonFile();
  // True when the lock names a process of this computer that has ended.
  bool holderEnded() const;
  // Writes a little into the data folder (and throws it away): raises StepError (DiskFullError)
  // with what stops files being written there, so a lock that cannot be written is not taken for
  // one another program holds.
  void checkWritable() const;

  QString folder_;
  QString path_;
  QLockFile lock_;
};

}  // namespace kestavo
