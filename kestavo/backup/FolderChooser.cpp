/*
 * Lets the user pick a folder from a drive box above a folder tree. Each box entry carries its
 * root path as data; choosing one runs onDriveChanged, which points the tree at that root, while
 * setFolder works the other way, from a path to the entry and tree row that match. The chosen
 * folder is not stored: folder() reads it from the tree.
 */
#include "kestavo/backup/FolderChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "kestavo/startup/AppMessages.h"

namespace kestavo {
namespace {

bool isMediaRoot(const QString& root) {
  for (const char* place : {"/media/", "/mnt/", "/run/media/"}) {
    if (root.startsWith(QLatin1String(place))) return true;
  }
  return false;
}

}  // namespace

FolderChooser::FolderChooser(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FolderChooser"));
  Drive1_ = new QComboBox(this);
  Drive1_->setObjectName(QStringLiteral("Drive1"));
  Drive1_->setAccessibleName(QStringLiteral("Drive"));
  Drive1_->addItem(QStringLiteral("File System (/)"), QDir::rootPath());
  Drive1_->addItem(QStringLiteral("Home (%1)").arg(QDir::homePath()), QDir::homePath());
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !isMediaRoot(volume.rootPath())) continue;
    const QString name = volume.displayName().isEmpty() ? volume.rootPath() : volume.displayName();
    Drive1_->addItem(QStringLiteral("%1 (%2)").arg(name, volume.rootPath()), volume.rootPath());
  }

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  Dir1_ = new QTreeView(this);
  Dir1_->setObjectName(QStringLiteral("Dir1"));
  Dir1_->setAccessibleName(QStringLiteral("Folder"));
  Dir1_->setModel(model_);
  Dir1_->setHeaderHidden(true);
  for (int column = 1; column < model_->columnCount(); ++column) Dir1_->hideColumn(column);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Drive1_);
  layout->addWidget(Dir1_, 1);
  // Connected only after the box is filled, since adding the first entry already changes its index
  // from -1 to 0.
  connect(Drive1_, &QComboBox::currentIndexChanged, this, &FolderChooser::onDriveChanged);
  setFolder(QDir::currentPath());
}

QString FolderChooser::folder() const {
  const QModelIndex current = Dir1_->currentIndex();
  // With no current row in the tree, the root of the selected drive is the answer.
  return current.isValid() ? model_->filePath(current) : Drive1_->currentData().toString();
}

void FolderChooser::setFolder(const QString& path) {
  const QString absolute = QDir(path).absolutePath();
  // The entry whose root holds the folder most closely.
  int best = 0;
  // The added slash keeps /home/user from holding /home/username. Both / and /home/user hold
  // /home/user/docs, and the longer root wins.
  for (int i = 0; i < Drive1_->count(); ++i) {
    const QString root = Drive1_->itemData(i).toString();
    const bool holds = absolute == root || absolute.startsWith(root.endsWith(u'/') ? root : root + u'/');
    if (holds && root.size() >= Drive1_->itemData(best).toString().size()) best = i;
  }
  {
    // Unblocked, the index change would run onDriveChanged, which can show a message and selects
    // the root.
    const QSignalBlocker blocker(Drive1_);
    Drive1_->setCurrentIndex(best);
  }
  showRoot(Drive1_->itemData(best).toString());
  const QModelIndex index = model_->index(absolute);
  Dir1_->setCurrentIndex(index);
  Dir1_->scrollTo(index);
}

void FolderChooser::onDriveChanged(int index) {
  const QString root = Drive1_->itemData(index).toString();
  const QStorageInfo volume(root);
  if (!volume.isValid() || !volume.isReady()) {
    AppMsgBox(QStringLiteral("Drive not ready, Please insert disk in drive!"));
    // This emits currentIndexChanged again, so a nested call shows the first entry's root before
    // the return.
    Drive1_->setCurrentIndex(0);
    return;
  }
  showRoot(root);
  Dir1_->setCurrentIndex(model_->index(root));
}

void FolderChooser::showRoot(const QString& root) {
  // The model loads and watches this folder, but the tree is limited only by its own root index,
  // so both are set.
  model_->setRootPath(root);
  Dir1_->setRootIndex(model_->index(root));
}

}  // namespace kestavo
