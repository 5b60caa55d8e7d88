/*
 * Builds the backup and restore windows from one shared constructor, which lays out labels, folder
 * chooser and two buttons from the texts each subclass passes in. A click goes through
 * vbtexport_Click, which either closes the window or calls the subclass's runCommand. That
 * override reads the chooser's folder at that moment and hands it to RunBackup or RunRestore.
 */
#include "kestavo/backup/TransferWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kestavo/backup/BackupRestore.h"

namespace kestavo {

TransferWindow::TransferWindow(const AppFolders& folders, const Texts& texts)
    : QWidget(nullptr, Qt::Window), folders_(folders) {
  setObjectName(QLatin1String(texts.objectName));
  setWindowTitle(QLatin1String(texts.caption));
  // Closing deletes the window, so it must be created with new, and pointers to it dangle
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QVBoxLayout(this);
  chooser_ = new FolderChooser(this);
  int placed = 0;
  for (const auto& [index, text] : texts.labels) {
    if (placed++ == texts.chooserAfter) layout->addWidget(chooser_, 1);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    label->setFont(QFont(QStringLiteral("Arial")));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
  }
  // Catches a chooser due after the last label, which the loop never reaches: with three labels
  // and chooserAfter 3, the loop tests 0, 1 and 2, then placed is 3.
  if (placed <= texts.chooserAfter) layout->addWidget(chooser_, 1);

  auto* buttons = new QHBoxLayout;
  const std::pair<int, QString> specs[] = {{0, QLatin1String(texts.command)}, {1, QStringLiteral("E&xit")}};
  for (const auto& [index, caption] : specs) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("vbtexport_%1").arg(index));
    // The init-capture copies index, since C++17 lambdas cannot capture a structured binding
    // directly.
    connect(button, &QPushButton::clicked, this, [this, index = index] { vbtexport_Click(index); });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  resize(420, 460);
}

void TransferWindow::vbtexport_Click(int index) {
  if (index == 0) runCommand();
  if (index == 1) close();
}

frmbackup::frmbackup(const AppFolders& folders)
    : TransferWindow(folders,
                     {"frmbackup",
                      "Backup Files",
                      {{0, QStringLiteral("Backup Schedule")},
                       {2, QStringLiteral("Make sure you have saved your schedule before performing a backup! The "
                                          "backup will be the same as when you last saved.")},
                       {1, QStringLiteral("Send To")}},
                      3,
                      "&Backup"}) {}

void frmbackup::runCommand() { RunBackup(folders(), chooser()->folder()); }

frminport::frminport(const AppFolders& folders, PendingChanges pending)
    : TransferWindow(folders,
                     {"frminport",
                      "Import Files",
                      {{0, QStringLiteral("Files To Import/Restore")}, {1, QStringLiteral("Import From")}},
                      2,
                      "&Restore"}),
      pending_(pending) {}

void frminport::runCommand() {
  // The && runs the restore first; a false result leaves the window open for another try.
  if (RunRestore(folders(), chooser()->folder(), [this] { emit Restored(); }, pending_) && closesAfterRestore_) close();
}

}  // namespace kestavo
