#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sched.h>
#include <sys/mount.h>

// A mount namespace of this thread's own that nothing outside sees and that goes with the process,
// made at the first call: what a test mounts there is gone however the test ends. False when the
// system does not let the program mount (not root, a container).
inline bool ownMountNamespace() {
  static const bool made = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return made;
}

// While one lives, the file can only be read, by root too, as on a read-only volume: it is mounted
// read-only onto itself in the thread's own mount namespace. The folder around it stays writable.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const QString& path) : path_(QFile::encodeName(path)) {
    if (!ownMountNamespace() || ::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) != 0) return;
    mounted_ = true;
    if (::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) release();
  }
  ~ReadOnlyFile() { release(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False when the file could not be made read-only (the caller skips).
  bool holds() const { return mounted_; }
  // The file is writable again.
  void release() {
    if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  QByteArray path_;
  bool mounted_ = false;
};
