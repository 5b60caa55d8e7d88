#pragma once

#include <QObject>

class QSocketNotifier;

namespace kestavo {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a service manager, Ctrl+C in the terminal) into an
// orderly close: open dialogs are dismissed, then every window closes as if its close box had been
// pressed, so the program ends the way it does for the user. One per process.
class QuitRequest : public QObject {
  Q_OBJECT

 public:
  explicit QuitRequest(QObject* parent = nullptr);
  ~QuitRequest() override;

  // What a request does; also called directly.
  static void closeEverything();
  // True while a request closes the windows: nobody may be there to answer a question.
  static bool closing();
  // How many requests arrived so far: a question shown while the count changed was closed by one
  // (as if No or Cancel had been pressed), so nobody answered it.
  static int requests();

 private:
  void onSignal();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kestavo
