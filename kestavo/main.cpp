#include <QApplication>
#include <cstdio>

#include "kestavo/startup/QuitRequest.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/startup/Version.h"
#include "kestavo/windows/AppIcon.h"
#include "platform/ScreenPlacement.h"

int main(int argc, char** argv) {
  // Without a display Qt would abort with a core dump; say what is missing instead.
  if (const auto missing = kestavo::missingDisplay(QProcessEnvironment::systemEnvironment())) {
    std::fprintf(stderr, "%s\n", qPrintable(*missing));
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestavo"));
  QApplication::setApplicationVersion(kestavo::VersionText());
  QApplication::setWindowIcon(kestavo::AppIcon());
  // Every window opens inside the screen's free area, whatever the desktop would do with it.
  const mv::ScreenPlacement placement;
  kestavo::QuitRequest quitRequest;
  kestavo::StartUp startUp(QApplication::arguments());
  QObject::connect(&startUp, &kestavo::StartUp::Ended, &app, &QCoreApplication::exit, Qt::QueuedConnection);
  startUp.begin();
  return app.exec();
}
