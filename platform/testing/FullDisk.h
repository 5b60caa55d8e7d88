#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

#include "platform/testing/MountNamespace.h"

// Two ways to make writes fail as on a full disk.

// A small volume of its own (tmpfs) mounted on `folder`, in a mount namespace of this thread's own
// that nothing outside sees and that goes with the process: a real full disk. False when the
// system does not let the program mount (not root, a container); the caller falls back to a
// FileSizeLimit then, or skips.
inline bool mountSmallVolume(const QString& folder, qint64 bytes) {
  if (!ownMountNamespace()) return false;
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
  return ::mount("mv-test", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

inline void unmountSmallVolume(const QString& folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

// A limit on the size of any file this process writes, while the object lives: a write that would
// take a file past it is cut short there by the system, as a full disk cuts it (SIGXFSZ ignored,
// so the write fails with EFBIG instead of ending the process).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};
