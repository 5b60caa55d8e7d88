#pragma once

#include <QString>

namespace kestavo {

// How much room a folder's volume has left. Tests install a probe of their own.
class StorageProbe {
 public:
  virtual ~StorageProbe() = default;
  // Bytes free for us on the volume that holds the path; -1 when it cannot be told.
  virtual qint64 bytesAvailable(const QString& path) const;

  static const StorageProbe& current();
  // Installs a probe (not owned) and gives the previous one; nullptr restores the system's.
  static const StorageProbe* install(const StorageProbe* probe);
};

class ScopedStorageProbe {
 public:
  explicit ScopedStorageProbe(const StorageProbe* probe) : previous_(StorageProbe::install(probe)) {}
  ~ScopedStorageProbe() { StorageProbe::install(previous_); }
  ScopedStorageProbe(const ScopedStorageProbe&) = delete;
  ScopedStorageProbe& operator=(const ScopedStorageProbe&) = delete;

 private:
  const StorageProbe* previous_;
};

// Warns "Disk Full, Please insert a new disk." (OK and Cancel, stop icon) when the file does not
// fit the free space of the target folder's volume. False when the user chose Cancel, so the
// caller stops before copying; true when the file fits or the user chose OK.
bool CheckDiskSpace(const QString& sourceFile, const QString& targetFolder);

// The question when the volume filled up while a file was written: "Disk Full, Please insert a
// new disk." with the file and the free space left in the folder it went to; OK (try again) and
// Cancel, stop icon. True when the user chose OK.
bool AskDiskFull(const QString& file, const QString& folder);

}  // namespace kestavo
