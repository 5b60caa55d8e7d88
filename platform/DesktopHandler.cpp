/*
 * Sends file and link requests to one process-wide handler: a replacement set through install, or
 * else a Qt-backed one built on first use that lives until the program ends.
 */
#include "platform/DesktopHandler.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QUrl>

namespace mv {
namespace {

// The desktop's own handler: the file URL goes to the desktop's opener as one argument.
class QtDesktopHandler : public DesktopHandler {
 public:
  bool openFile(const QString& path) override {
    if (path.isEmpty()) return false;
    // The file URL needs a full path, so a relative one is resolved against the current directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
  QIcon fileIcon(const QString& path) override { return QFileIconProvider().icon(QFileInfo(path)); }
  bool openUrl(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
};

// Returned by reference, so install can assign through the same function that current reads.
DesktopHandler*& installed() {
  static DesktopHandler* handler = nullptr;
  return handler;
}

}  // namespace

DesktopHandler& DesktopHandler::current() {
  if (installed()) return *installed();
  static QtDesktopHandler desktop;
  return desktop;
}

DesktopHandler* DesktopHandler::install(DesktopHandler* handler) {
  DesktopHandler* previous = installed();
  installed() = handler;
  return previous;
}

}  // namespace mv
