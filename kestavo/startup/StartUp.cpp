#include "kestavo/startup/StartUp.h"

#include <QDir>
#include <cstdio>
#include <optional>

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>

#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/TransferWindow.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/DataFolderLock.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/frmSplash.h"
#include "kestavo/windows/frmmain.h"
#include "platform/ErrorBox.h"

namespace kestavo {

std::optional<QString> missingDisplay(const QProcessEnvironment& environment) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!environment.value(QLatin1String(name)).isEmpty()) return std::nullopt;
  }
  return QStringLiteral(
      "Kestavo needs a graphical desktop, but no display server was found (neither DISPLAY nor WAYLAND_DISPLAY is "
      "set). Start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a screen.");
}

StartUp::StartUp(QStringList arguments, QObject* parent) : QObject(parent), arguments_(std::move(arguments)) {}

StartUp::~StartUp() = default;

void StartUp::begin(int splashDelayMs) {
  splash_ = std::make_unique<frmSplash>();
  splash_->setDelay(splashDelayMs);
  connect(splash_.get(), &frmSplash::StartUp, this, &StartUp::run);
  splash_->show();
  splash_->Form_Load();
}

void StartUp::run() {
  // Until the main window shows, a message box or the restore window may be the only window: its
  // closing would end the program (Qt quits once the last window closes) while the start goes on.
  const bool quitOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  const auto quitAgain =
      qScopeGuard([quitOnLastWindow] { QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow); });
  // A failure is offered again: a file another program held, a full disk or a folder put back
  // may be set right meanwhile.
  for (;;) {
    std::optional<StepError> failure;
    AppFolders folders;
    try {
      folders.programFolder = programFolder();
      folders.dataFolder = chooseDataFolder(arguments_, folders.programFolder);
      if (!lock_) lock_ = std::make_unique<DataFolderLock>(folders.dataFolder);
      if (!lock_->tryLock()) {
        // A folder we may not write into is no folder another program holds.
        if (lock_->error() != QLockFile::LockFailedError) {
          throw StepError(lock_->path(), QStringLiteral("locking the data folder"),
                          QStringLiteral("the lock file cannot be made there"));
        }
        if (!lockTakenOver(folders.dataFolder)) {
          emit Ended(1);
          return;
        }
      }
      // What a killed backup or restore left that cannot be finished now does not keep the
      // program from starting: the office is told what to move away, and the next start finishes it.
      if (const QStringList unfinished = WorkPlan::finishInterrupted(folders); !unfinished.isEmpty()) {
        if (splash_) splash_->close();
        AppMsgBox(QStringLiteral("A backup or restore that was cut short could not be finished:\r\n%1\r\n\r\nMove "
                                 "what stands under that name away; the next start of Kestavo finishes the work.")
                      .arg(unfinished.join(QStringLiteral("\r\n"))),
                  mv::pbOKOnly | mv::piExclamation);
      }
      main_ = std::make_unique<frmmain>(folders);
      main_->Form_Load(splash_.get());
      main_->show();
      std::fprintf(stderr, "Kestavo: main window open on the data folder %s\n",
                   qPrintable(QDir::toNativeSeparators(folders.dataFolder)));
      return;
    } catch (const StepError& e) {
      failure = e;
    } catch (const std::exception& e) {
      failure = StepError(QString(), QStringLiteral("starting the program"), mv::describeException(e).second);
    }
    if (!retried(*failure, folders)) {
      emit Ended(1);
      return;
    }
  }
}

bool StartUp::lockTakenOver(const QString& dataFolder) {
  if (splash_) splash_->close();
  const QString holder = lock_->holder();
  const QString held = QStringLiteral("Kestavo is already open on the data folder %1%2.\r\nIts lock file is %3.")
                           .arg(QDir::toNativeSeparators(dataFolder),
                                holder.isEmpty() ? QString() : QStringLiteral(" (held by %1)").arg(holder),
                                QDir::toNativeSeparators(lock_->path()));
  auto logged = [](const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    return text;
  };
  if (lock_->heldElsewhere()) {
    // Whether a program on another computer still runs cannot be seen from here: the office decides.
    const QString question =
        held + QStringLiteral("\r\nThat Kestavo runs on another computer, so this one cannot tell whether it is still "
                              "open. Take the lock over only when it is not: two Kestavos on one data folder lose "
                              "each other's changes.\r\n\r\nTake the lock over? No closes this Kestavo.");
    if (AppMsgBox(logged(question), mv::pbYesNo | mv::piExclamation | mv::pdDefaultButton2) != mv::prYes) return false;
    if (lock_->takeOver()) return true;
  }
  const QString text =
      held + QStringLiteral("\r\nOnly one Kestavo at a time can work on a data folder: use the one that is open, or "
                            "close it first.\r\n\r\nThis Kestavo will now close.");
  AppMsgBox(logged(text), mv::pbOKOnly | mv::piExclamation);
  return false;
}

namespace {

// The database in use the failure names, when it is one and is there to repair.
std::optional<DbKind> damagedDatabase(const StepError& error, const AppFolders& folders) {
  if (error.File().isEmpty() || !durable::isRegularFile(error.File())) return std::nullopt;
  for (DbKind kind : allDatabases()) {
    for (const QString& path : {inUsePath(folders, kind), dbPath(folders.dataFolder, kind)}) {
      if (QFileInfo(path).absoluteFilePath() == QFileInfo(error.File()).absoluteFilePath()) return kind;
    }
  }
  return std::nullopt;
}

void repairAtStart(const QString& file, DbKind kind) {
  const RepairOutcome outcome = repairDatabase(file, kind);
  const QString name = QDir::toNativeSeparators(file);
  if (outcome.state == RepairOutcome::Sound) {
    AppMsgBox(QStringLiteral("%1 was checked and is sound; nothing needed repairing.").arg(name));
    return;
  }
  AppMsgBox(repairReport(outcome, name),
            outcome.state == RepairOutcome::Damaged ? mv::pbOKOnly | mv::piCritical : mv::pbOKOnly,
            repairDetails({outcome}));
}

// The restore window, on its own while the start waits for it to close. True when files were put
// back from a backup.
bool restoreAtStart(const AppFolders& folders) {
  // The changes a crash left for recovery were never stored: they are offered for the restored files.
  QPointer<frminport> window = new frminport(folders, PendingChanges::Offered);
  window->setWindowModality(Qt::ApplicationModal);
  // It is the only window: closing it must not end the program, whose start goes on, also at once
  // after a restore.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->setClosesAfterRestore(true);
  bool restored = false;
  QObject::connect(window.data(), &frminport::Restored, [&restored] { restored = true; });
  QEventLoop loop;
  QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  if (window) loop.exec();
  return restored;
}

}  // namespace

bool StartUp::retried(const StepError& error, const AppFolders& folders) {
  if (splash_) splash_->close();
  main_.reset();
  const QString text = QStringLiteral("Kestavo could not start.\r\nFile: %1\r\nStep: %2\r\n%3")
                           .arg(QDir::toNativeSeparators(error.File()), error.Step(), error.Reason());
  std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
  const std::optional<DbKind> damaged = damagedDatabase(error, folders);
  if (!damaged) {
    return AppMsgBox(text + QStringLiteral("\r\n\r\nRetry to try again, or Cancel to end Kestavo."),
                     mv::pbRetryCancel | mv::piCritical | mv::pdDefaultButton2) == mv::prRetry;
  }
  const QStringList buttons = {QStringLiteral("Repair"), QStringLiteral("Restore from a backup"),
                               QStringLiteral("Retry"), QStringLiteral("Cancel")};
  // The restore window left without a restore comes back to these choices.
  for (;;) {
    const int choice = mv::PromptService::current().choose(
        mv::PromptRequest{text + QStringLiteral("\r\n\r\nRepair to rebuild the file, Restore from a backup to put "
                                                "back the files of a backup, Retry to try again, or Cancel to end "
                                                "Kestavo."),
                          AppTitle(), mv::piCritical | (3 << 8)},
        buttons);
    switch (choice) {
      case 0: repairAtStart(error.File(), *damaged); return true;
      case 1:
        if (restoreAtStart(folders)) return true;
        break;
      case 2: return true;
      default: return false;
    }
  }
}

}  // namespace kestavo
