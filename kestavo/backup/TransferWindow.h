#pragma once

#include <QWidget>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/FolderChooser.h"
#include "kestavo/startup/AppFolders.h"

namespace kestavo {

// What the backup and the restore windows share: a few labels over the drive and folder lists,
// the command's button (index 0 of `vbtexport`) and "Exit" (index 1). Modeless, on their own, so
// the program ends only once they are closed too.
class TransferWindow : public QWidget {
  Q_OBJECT

 public:
  // 0 runs the window's command, 1 closes the window; other indices do nothing.
  void vbtexport_Click(int index);
  FolderChooser* chooser() const { return chooser_; }

 protected:
  struct Texts {
    const char* objectName;
    const char* caption;
    QList<std::pair<int, QString>> labels;  // index of `Label1` and text, top to bottom
    int chooserAfter;                       // the chooser goes after this many labels
    const char* command;
  };
  TransferWindow(const AppFolders& folders, const Texts& texts);

  virtual void runCommand() = 0;
  const AppFolders& folders() const { return folders_; }

 private:
  AppFolders folders_;
  FolderChooser* chooser_;
};

// "Backup Files": compacts the databases and copies them to the chosen folder.
class frmbackup : public TransferWindow {
  Q_OBJECT

 public:
  explicit frmbackup(const AppFolders& folders);

 protected:
  void runCommand() override;
};

// "Import Files": copies the databases from the chosen folder back into the data folder.
class frminport : public TransferWindow {
  Q_OBJECT

 public:
  // `pending`: what the restore does with the changes kept for recovery.
  explicit frminport(const AppFolders& folders, PendingChanges pending = PendingChanges::Dropped);
  // True: the window closes by itself once files were restored (the start goes on then).
  void setClosesAfterRestore(bool value) { closesAfterRestore_ = value; }

 signals:
  // Files were restored: what the main window shows must be read again.
  void Restored();

 protected:
  void runCommand() override;

 private:
  PendingChanges pending_;
  bool closesAfterRestore_ = false;
};

}  // namespace kestavo
