#include "kestavo/startup/StartUp.h"

#include <QDir>
#include <cstdio>
#include <optional>

#include "kestavo/data/StepError.h"
#include "kestavo/startup/AppFolders.h"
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
  // A failure is offered again: a file another program held, a full disk or a folder put back
  // may be set right meanwhile.
  for (;;) {
    std::optional<StepError> failure;
    try {
      AppFolders folders;
      folders.programFolder = programFolder();
      folders.dataFolder = chooseDataFolder(arguments_, folders.programFolder);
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
    if (!retried(*failure)) {
      emit Ended(1);
      return;
    }
  }
}

bool StartUp::retried(const StepError& error) {
  if (splash_) splash_->close();
  main_.reset();
  const QString text = QStringLiteral("Kestavo could not start.\r\nFile: %1\r\nStep: %2\r\n%3")
                           .arg(QDir::toNativeSeparators(error.File()), error.Step(), error.Reason());
  std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
  return AppMsgBox(text + QStringLiteral("\r\n\r\nRetry to try again, or Cancel to end Kestavo."),
                   mv::pbRetryCancel | mv::piCritical | mv::pdDefaultButton2) == mv::prRetry;
}

}  // namespace kestavo
