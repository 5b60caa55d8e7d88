/*
 * Carries a Unix signal out of its handler into the Qt event loop and closes the windows there.
 * The handler writes one byte into a socket pair, the notifier at the other end wakes the loop,
 * and modal dialogs are dismissed before the windows.
 */
#include "kestavo/startup/QuitRequest.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kestavo {
namespace {

int signalPipe[2] = {-1, -1};
bool closingOnRequest = false;
int requestCount = 0;

// Only async-signal-safe work here: the rest happens in the event loop.
void onUnixSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

QuitRequest::QuitRequest(QObject* parent) : QObject(parent) {
  // Without the pair no handler is installed, and the signals keep the action they had.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitRequest::onSignal);
  struct sigaction action = {};
  action.sa_handler = onUnixSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}

QuitRequest::~QuitRequest() {
  // The default actions come back before the sockets close, so the handler cannot write to a
  // closed descriptor.
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
  delete notifier_;
  for (int& fd : signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void QuitRequest::onSignal() {
  char byte = 0;
  [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
  closeEverything();
}

void QuitRequest::closeEverything() {
  // Counted before a dialog closes, so code resuming after its question already sees the new
  // number.
  ++requestCount;
  // A modal dialog runs its own event loop: close it first, and the windows once it has returned.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    modal->close();
    // A dialog that refused to close is still the active one; asking it again would only repeat
    // that.
    if (QApplication::activeModalWidget() == modal) break;
  }
  // Queued, because the loops of the closed dialogs can return only after this function has.
  QTimer::singleShot(0, qApp, [] {
    closingOnRequest = true;
    QApplication::closeAllWindows();
    closingOnRequest = false;
  });
}

bool QuitRequest::closing() { return closingOnRequest; }

int QuitRequest::requests() { return requestCount; }

}  // namespace kestavo
