#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "kestavo/startup/AppFolders.h"
#include "mvschedule/model/resources/CRoomCol.h"

class QAction;

namespace kestavo {

class frmaddconsult;
class frmbackup;
class frminport;

// The application's main window. It prepares the databases when it loads, holds the consultants
// as the schedule's rooms, and carries the commands of the File and Help menus.
class frmmain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmmain(const AppFolders& folders, QWidget* parent = nullptr);
  ~frmmain() override;

  // The load step, in order: the help file, the databases (missing ones made empty, others
  // checked), the ini marker, the splash closed, the settings table brought up to date, the
  // consultants as rooms. Raises StepError naming the file and the step; nothing is shown then.
  void Form_Load(QWidget* splash);

  const AppFolders& folders() const { return folders_; }
  // The schedule's rooms: one per consultant, named after it, with its key as Id.
  CRoomCol& Rooms() { return rooms_; }

  // The menu commands.
  void ShowConsultants();
  void ShowBackup();
  void ShowRestore();
  void CompactDatabases();
  void RepairDatabases();
  void ShowAbout();
  void ShowHelp();

 protected:
  // Every way of closing (close box, Exit, a quit request) ends here.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  QAction* addCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> command,
                      const QKeySequence& shortcut = {});
  // Closes the windows that end with the main window; backup and restore stay open until closed.
  void UnloadAllForms();

  AppFolders folders_;
  CRoomCol rooms_;
  QPointer<frmaddconsult> consultants_;
  QPointer<frmbackup> backup_;
  QPointer<frminport> restore_;
};

}  // namespace kestavo
