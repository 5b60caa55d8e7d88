#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"
#include "mvschedule/model/transfer/EditorWindow.h"

class AttachedFileList;
class CAppointmentDetailCol;
class CCategoryCol;
class CEventPass;
class CProviderCol;
class CRoomCol;
class CScheduleCol;
class CScheduleEl;
class QAction;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class Schedule;
class ScheduleProperties;
namespace mv {
class ClockTimer;
}

// The library's appointment dialog: a toolbar, the tabs "Appointment" (the editor), "Notes" and
// "Files". It edits one appointment, or a series as the set of appointments its key sets name;
// saves (keeping the window open with the user's edits when the save is refused), cancels
// (removing an item the user just created), deletes, flags, attaches files and browses to the
// previous or next drawn item. While open it checks once a second that its schedule control is
// still alive and closes itself, without saving, when it is not.
//
// It reaches its control only through the item's collection and the control's dialog relay. It is
// an EditorWindow, so asking to edit its item again brings it forward. Failures go to the error
// box (module "frmApptProperties", the procedure's name).
class frmApptProperties : public QDialog, public EditorWindow {
  Q_OBJECT

 public:
  explicit frmApptProperties(QWidget* parent = nullptr);
  ~frmApptProperties() override;

  // The appointment shown (none before RefreshForm).
  std::shared_ptr<CScheduleEl> SelectedItem() const { return item_; }
  // The dialog relay of the control that opened the dialog; the alive check asks it.
  CEventPass* EventPass() const { return eventPass_; }
  void setEventPass(CEventPass* value) { eventPass_ = value; }
  // The key sets of the appointments edited; handed to the editor as well.
  std::shared_ptr<CAppointmentDetailCol> GroupApptKeys() const { return keys_; }
  void setGroupApptKeys(std::shared_ptr<CAppointmentDetailCol> value);
  // The whole series is edited.
  bool UseSeries() const override { return useSeries_; }
  void setUseSeries(bool value) { useSeries_ = value; }
  qint32 ViewMode() const { return viewMode_; }
  void setViewMode(qint32 value) { viewMode_ = value; }
  // Switches copied from the schedule control. AllowRecurrences also goes to the editor, so its
  // own recurrence button follows it.
  bool AllowRecurrences() const { return allowRecurrences_; }
  void setAllowRecurrences(bool value);
  bool AllowActivities() const { return allowActivities_; }
  void setAllowActivities(bool value) { allowActivities_ = value; }
  bool ConflictWarn() const { return conflictWarn_; }
  void setConflictWarn(bool value) { conflictWarn_ = value; }
  bool AllowBrowse() const { return allowBrowse_; }
  void setAllowBrowse(bool value) { allowBrowse_ = value; }
  bool AllowCategory() const { return allowCategory_; }
  void setAllowCategory(bool value) { allowCategory_ = value; }
  bool AllowProvider() const { return allowProvider_; }
  void setAllowProvider(bool value) { allowProvider_ = value; }
  // The "Notes" tab exists (as the second tab).
  bool AllowNotes() const { return allowNotes_; }
  void setAllowNotes(bool value);
  // Modal: a dialog frame without a minimize box. Modeless: a window of its own with one.
  bool AmIModal() const { return amIModal_; }
  void setAmIModal(bool value);
  // Floating: kept above the window it was opened from (its parent); also handed to the editor
  // for its recurrence dialog.
  bool AmIFloater() const { return amIFloater_; }
  void setAmIFloater(bool value);
  // Replace the toolbar's flag and recurrence pictures; none keeps the library's.
  QPixmap CustomIconFlag() const { return customIconFlag_; }
  void setCustomIconFlag(const QPixmap& value);
  QPixmap CustomIconRecurrence() const { return customIconRecurrence_; }
  void setCustomIconRecurrence(const QPixmap& value);

  // Loads an item: the editor, the notes, the flag, the files, the buttons. bAllowExtraFields has
  // no effect.
  void RefreshForm(qint32 lTimeFormat, bool bAllowEventHeader, bool bReadOnly, const std::shared_ptr<CScheduleEl>& item,
                   CCategoryCol* oCategories, CProviderCol* oProviders, CRoomCol* oRooms, bool bUseSeries,
                   bool bAllowExtraFields);

  ScheduleProperties* editor() const { return editor_; }
  // The outcome so far: accepted after a save, deleted after a removal, cancelled otherwise.
  DialogResult Result() const { return result_; }
  // A modeless dialog deletes itself once it is done.
  void setDeleteWhenDone(bool value) { deleteWhenDone_ = value; }
  // The working list of attached files (written to the item on save).
  QStringList WorkingFiles() const { return files_; }
  QAction* action(const char* key) const;

  // EditorWindow.
  Kind EditorKind() const override { return Kind::Appointment; }
  const void* EditedObject() const override { return item_.get(); }
  QString EditedGroupId() const override;
  void Activate() override;
  // Closes without the cancel step and without a result of its own.
  void Unload() override;

  // QDialog: Esc and the close box cancel.
  void reject() override;

 signals:
  // The dialog is done and about to close.
  void unloaded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildUi();
  Schedule* owner() const;
  bool SaveObject(bool hide);
  void CancelEdit();
  void UpdateButtons();
  void LoadFiles(int first);
  void AddFiles(const QStringList& paths);
  void OpenFile(int row);
  void onSave();
  void onDelete();
  void onFlag();
  void onClip();
  void onBrowse(bool up);
  void onAlive();
  void onGoRefresh(qint32 index);
  void layoutForm();
  void finish();
  void listenTo(CScheduleCol* items);

  ScheduleProperties* editor_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* appointmentPage_ = nullptr;
  QWidget* notesPage_ = nullptr;
  QWidget* filesPage_ = nullptr;
  QPlainTextEdit* txtNotes_ = nullptr;
  AttachedFileList* lstFiles_ = nullptr;
  mv::ClockTimer* timer_ = nullptr;

  std::shared_ptr<CScheduleEl> item_;
  QPointer<CScheduleCol> items_;
  QPointer<CEventPass> eventPass_;
  std::shared_ptr<CAppointmentDetailCol> keys_;
  QPointer<CCategoryCol> categories_;
  QPointer<CProviderCol> providers_;
  QPointer<CRoomCol> rooms_;
  bool useSeries_ = false;
  qint32 viewMode_ = 0;
  bool allowRecurrences_ = false, allowActivities_ = false, conflictWarn_ = false, allowBrowse_ = false;
  bool allowCategory_ = false, allowProvider_ = false, allowNotes_ = false;
  bool amIModal_ = false, amIFloater_ = false;
  QPixmap customIconFlag_, customIconRecurrence_;

  bool readOnly_ = false;
  bool flag_ = false;
  bool newItem_ = false;
  bool filesAllowed_ = true;
  QStringList files_;
  QHash<QString, QIcon> extensionIcons_;

  DialogResult result_;
  bool finished_ = false;
  bool deleteWhenDone_ = false;
  bool loadingNotes_ = false;
  bool centred_ = false;
};
