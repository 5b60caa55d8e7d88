#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

// While one lives, the calling thread opens and creates files as the user and group "nobody",
// even when the tests run as root (whose rights would pass any permission check).
class FilesAsNobody {
 public:
  static constexpr unsigned kNobody = 65534;

  FilesAsNobody() : asRoot_(::geteuid() == 0) {
    if (!asRoot_) return;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
  }
  ~FilesAsNobody() {
    if (!asRoot_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  FilesAsNobody(const FilesAsNobody&) = delete;
  FilesAsNobody& operator=(const FilesAsNobody&) = delete;

 private:
  const bool asRoot_;
};
