#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ReplaceFile.h"

// Runs `act` once, right before SQLite opens the copy the file writer made last (Export's temporary
// file, a backup's staged copy). SQLite has worked out the copy's full name by then, so a folder
// swapped for a link at this moment sends a copy opened by that name after the link: the narrow
// window of a real race, held open. Every file of the copy SQLite opens (the copy, its journal) is
// noted with its mode as it was opened. SQLite's files pass through a layer of this object's,
// put over Kestavo's own while the object lives.
class SqliteOpenHook {
 public:
  struct Opened {
    QString name;  // as SQLite named it
    mode_t mode;
  };

  explicit SqliteOpenHook(std::function<void()> act) : act_(std::move(act)) {
    sqlite3_vfs* used = sqlite3_vfs_find(nullptr);
    // Kestavo's layer goes in with the first file it opens; this one goes over it.
    const sqlite3_vfs* system = sqlite3_vfs_find("unix");
    if (used == nullptr || system == nullptr || used->xFullPathname == system->xFullPathname) {
      ADD_FAILURE() << "Kestavo's SQLite file layer is not in place";
      return;
    }
    if (kestavo() == nullptr) {
      kestavo() = used;
      layer() = *used;
      layer().pNext = nullptr;
      layer().zName = "kestavo-tests-open-hook";
      layer().xOpen = open;
    }
    current() = this;
    sqlite3_vfs_register(&layer(), 1);
    mv::files::Folder::setTestHook([this](mv::files::Folder::Step step, const QString& path) {
      if (step == mv::files::Folder::Step::TemporaryMade) copy_ = QFileInfo(path).fileName();
    });
  }
  ~SqliteOpenHook() {
    if (current() != this) return;
    mv::files::Folder::setTestHook({});
    current() = nullptr;
    // Kestavo's layer is the default again; files opened meanwhile keep working through this one.
    sqlite3_vfs_register(kestavo(), 1);
    sqlite3_vfs_unregister(&layer());
  }
  SqliteOpenHook(const SqliteOpenHook&) = delete;
  SqliteOpenHook& operator=(const SqliteOpenHook&) = delete;

  bool acted() const { return acted_; }
  const std::vector<Opened>& opened() const { return opened_; }

 private:
  static sqlite3_vfs& layer() {
    static sqlite3_vfs files{};
    return files;
  }
  static sqlite3_vfs*& kestavo() {
    static sqlite3_vfs* files = nullptr;
    return files;
  }
  static SqliteOpenHook*& current() {
    static SqliteOpenHook* hook = nullptr;
    return hook;
  }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    SqliteOpenHook* hook = current();
    const QString path = name ? QString::fromUtf8(name) : QString();
    const bool copy = hook && !hook->copy_.isEmpty() && QFileInfo(path).fileName().startsWith(hook->copy_);
    if (copy && !hook->acted_ && (flags & SQLITE_OPEN_MAIN_DB)) {
      hook->acted_ = true;
      hook->act_();
    }
    const int result = kestavo()->xOpen(kestavo(), name, file, flags, outFlags);
    struct stat st {};
    if (copy && result == SQLITE_OK && ::stat(name, &st) == 0) hook->opened_.push_back({path, st.st_mode & 07777});
    return result;
  }

  std::function<void()> act_;
  QString copy_;
  bool acted_ = false;
  std::vector<Opened> opened_;
};
