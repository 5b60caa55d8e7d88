#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <optional>

namespace kestavo {

class DataFolderLock;
class StepError;
class frmSplash;
class frmmain;
struct AppFolders;

// Why the program cannot show a window here (no display server and no platform named), or
// nullopt when it can.
std::optional<QString> missingDisplay(const QProcessEnvironment& environment);

// The road from the splash to the main window: the splash loads, three seconds later the data
// folder is chosen from the command line and locked for this program (a folder another Kestavo
// holds is refused with its holder and the lock file named), what a killed program left
// unfinished is put right, and the main window is made and loaded. A failure on the way names
// the file and the step and is offered again, a damaged database with Repair and Restore from a
// backup; when the user gives up, Ended(1) asks the program to end.
class StartUp : public QObject {
  Q_OBJECT

 public:
  explicit StartUp(QStringList arguments, QObject* parent = nullptr);
  ~StartUp() override;

  // Shows and loads the splash; its timer calls run().
  void begin(int splashDelayMs = 3000);
  // Chooses the data folder, makes, loads and shows the main window.
  void run();

  frmSplash* splash() const { return splash_.get(); }
  frmmain* mainWindow() const { return main_.get(); }

 signals:
  // The start failed (already reported): the program ends with this exit code.
  void Ended(int exitCode);

 private:
  // Reports the failure; True when the user asks to try again (after a repair or a restore).
  bool retried(const StepError& error, const AppFolders& folders);
  // Tells that another Kestavo holds the folder, naming it and the lock file. A holder on another
  // computer may be taken over when the office says so: True then; otherwise the way on is to quit.
  bool lockTakenOver(const QString& dataFolder);

  QStringList arguments_;
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<frmSplash> splash_;
  std::unique_ptr<frmmain> main_;
};

}  // namespace kestavo
