#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace kestavo {

// The drive list and folder list of the backup and restore windows: the volumes mounted on the
// machine (the system's root, the home folder, removable media) and the folders of the chosen one.
class FolderChooser : public QWidget {
  Q_OBJECT

 public:
  explicit FolderChooser(QWidget* parent = nullptr);

  // The chosen folder; the chosen volume's root when no folder is picked.
  QString folder() const;
  // Picks a folder (its volume in the drive list too).
  void setFolder(const QString& path);

 private:
  // The drive list's change: the folder list shows that volume, or, for a volume that is not
  // ready, the message and back to the first entry.
  void onDriveChanged(int index);
  void showRoot(const QString& root);

  QComboBox* Drive1_;
  QTreeView* Dir1_;
  QFileSystemModel* model_;
};

}  // namespace kestavo
