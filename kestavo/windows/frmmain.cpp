#include "kestavo/windows/frmmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/TransferWindow.h"
#include "kestavo/consultants/ConsultantRooms.h"
#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/Help.h"
#include "kestavo/windows/AppIcon.h"
#include "kestavo/windows/BusyCursor.h"
#include "kestavo/windows/frmAbout.h"

namespace kestavo {

frmmain::frmmain(const AppFolders& folders, QWidget* parent) : QMainWindow(parent), folders_(folders) {
  setObjectName(QStringLiteral("frmmain"));
  setWindowTitle(AppTitle());
  setWindowIcon(AppIcon());
  setCentralWidget(new QWidget(this));
  resize(1024, 720);
  buildMenus();
}

frmmain::~frmmain() = default;

QAction* frmmain::addCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> command,
                             const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
  return action;
}

void frmmain::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnpfile"));
  addCommand(file, "mnuconsult", QStringLiteral("Add &Sales Consultants"), [this] { ShowConsultants(); });
  file->addSeparator();
  addCommand(file, "mnubackup", QStringLiteral("&Backup"), [this] { ShowBackup(); });
  addCommand(file, "mnurestore", QStringLiteral("&Restore"), [this] { ShowRestore(); });
  addCommand(file, "mnucompact", QStringLiteral("&Compact Databases"), [this] { CompactDatabases(); });
  addCommand(file, "mnurepair", QStringLiteral("Re&pair Databases"), [this] { RepairDatabases(); });
  file->addSeparator();
  QAction* exit = addCommand(file, "mnuexit", QStringLiteral("E&xit"), [this] { close(); }, QKeySequence::Quit);
  exit->setMenuRole(QAction::QuitRole);
  exit->setStatusTip(QStringLiteral("Exit Program"));

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnphelp"));
  addCommand(help, "mnuabout", QStringLiteral("&About"), [this] { ShowAbout(); })->setMenuRole(QAction::AboutRole);
  addCommand(help, "mnucontents", QStringLiteral("&Contents"), [this] { ShowHelp(); }, QKeySequence::HelpContents);
}

void frmmain::Form_Load(QWidget* splash) {
  InitHelp(folders_.programFolder);
  // A fresh install starts with empty databases; the data folder's users.mdb is the one the
  // backup, restore and maintenance commands carry.
  for (DbKind kind : {DbKind::Users, DbKind::Schedule}) ensureDatabase(folders_.programFolder, kind);
  for (DbKind kind : allDatabases()) ensureDatabase(folders_.dataFolder, kind);
  markFieldLength(folders_.programFolder);
  if (splash) splash->close();
  ScheduleDb(folders_.programFolder).upgradeSettings();
  LoadConsultantRooms(rooms_, folders_.programFolder);
}

void frmmain::ShowConsultants() {
  frmaddconsult dialog(folders_, rooms_, this);
  consultants_ = &dialog;
  dialog.exec();
}

template <class Window>
static void showOnce(QPointer<Window>& window, const QString& dataFolder) {
  if (!window) window = new Window(dataFolder);
  window->show();
  window->raise();
  window->activateWindow();
}

void frmmain::ShowBackup() { showOnce(backup_, folders_.dataFolder); }

void frmmain::ShowRestore() { showOnce(restore_, folders_.dataFolder); }

void frmmain::CompactDatabases() {
  try {
    BusyCursor busy;
    compactDatabases(folders_.dataFolder);
  } catch (const StepError& e) {
    AppMsgBox(QStringLiteral("The databases were not all compacted; the ones after this file were not touched.\r\n") +
                  e.Description(),
              mv::pbOKOnly | mv::piExclamation);
    return;
  }
  AppMsgBox(QStringLiteral("All Database's Compacted"));
}

void frmmain::RepairDatabases() {
  QList<RepairOutcome> outcomes;
  {
    BusyCursor busy;
    outcomes = repairDatabases(folders_.dataFolder);
  }
  QStringList repaired, damaged;
  for (const RepairOutcome& o : outcomes) {
    if (o.state == RepairOutcome::Repaired) {
      repaired << QStringLiteral("%1 was damaged (%2) and has been rebuilt; the damaged file is kept as %1.bak.")
                      .arg(o.file, o.detail);
    } else if (o.state == RepairOutcome::Damaged) {
      damaged << QStringLiteral("%1 is damaged and could not be repaired: %2").arg(o.file, o.detail);
    }
  }
  if (!damaged.isEmpty()) {
    AppMsgBox((damaged + repaired).join(QStringLiteral("\r\n")), mv::pbOKOnly | mv::piCritical);
    return;
  }
  AppMsgBox((repaired << QStringLiteral("All Database's Repaired")).join(QStringLiteral("\r\n")));
}

void frmmain::ShowAbout() {
  frmAbout about(this);
  about.exec();
}

void frmmain::ShowHelp() { ShowHelpContents(); }

void frmmain::UnloadAllForms() {
  if (consultants_) consultants_->reject();
}

void frmmain::closeEvent(QCloseEvent* event) {
  UnloadAllForms();
  event->accept();
}

}  // namespace kestavo
