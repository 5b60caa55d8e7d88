#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "mvschedule/editors/find/FindQuery.h"
#include "mvschedule/grid/surface/ScheduleConstants.h"

class CEventPass;
class CIdNameCol;
class CRoomCol;
class CScheduleCol;
class FindResultsModel;
class FindRun;
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// The find dialog of a Schedule control: finds its appointments by words in chosen text fields
// (first tab), by time and date bounds ("More Choices") or by field criteria ("Advanced"), lists
// them, and opens (Enter, double-click) or deletes (Del) a found one through the control.
//
// The opener sets, in this order, EventPass, TextDisplay, AllowDelete, AllowEdit, TimeFormat,
// ViewMode, SearchStrings, ScheduleItems, Rooms, AmIModal and AmIFloater (each readable), and
// hands over the control's DeleteItem; then shows it modal or modeless. The search runs in slices
// on the event loop, so the window stays live and Stop ends it. Rows follow the collection's
// deletions. Closing calls the relay's AfterFind. F1 is swallowed. Failures are shown in the error
// box under "frmFind" and the procedure's name.
class frmFind : public QDialog {
  Q_OBJECT

 public:
  explicit frmFind(QWidget* parent = nullptr);
  ~frmFind() override;

  // Relay back to the control (AfterFind when the dialog closes); not owned.
  CEventPass* EventPass() const;
  void setEventPass(CEventPass* value);
  // ttdcSubject: results show Subject; otherwise DisplayText.
  TextDisplayConstants TextDisplay() const { return textDisplay_; }
  void setTextDisplay(TextDisplayConstants value) { textDisplay_ = value; }
  bool AllowDelete() const { return allowDelete_; }
  void setAllowDelete(bool value) { allowDelete_ = value; }
  bool AllowEdit() const { return allowEdit_; }
  void setAllowEdit(bool value) { allowEdit_ = value; }
  // Hour12: times "hh:nn AM/PM" and the time pickers "hh:mm tt"; otherwise "hh:nn" and "HH:mm".
  ScheduleTimeFormats TimeFormat() const { return timeFormat_; }
  void setTimeFormat(ScheduleTimeFormats value);
  // Chooses the result columns.
  ViewModeConstants ViewMode() const { return viewMode_; }
  void setViewMode(ViewModeConstants value);
  // The control's search history (not owned, shared by its find dialogs): each entry's Name is a
  // search text; the search box's drop-down lists them in order.
  CIdNameCol* SearchStrings() const { return searchStrings_; }
  void setSearchStrings(CIdNameCol* value);
  // The collection searched; its deletions take rows out. Its owning control is the dialog's owner:
  // the dialog closes when the owner goes.
  CScheduleCol* ScheduleItems() const;
  void setScheduleItems(CScheduleCol* value);
  // Turns an item's Room into the room's name in the results; none leaves the room cells empty.
  CRoomCol* Rooms() const;
  void setRooms(CRoomCol* value);
  // A modal window has no minimise box.
  bool AmIModal() const { return amIModal_; }
  void setAmIModal(bool value);
  // A floating window stays above its control's window.
  bool AmIFloater() const { return amIFloater_; }
  void setAmIFloater(bool value);
  // The owning control's DeleteItem (asks, then removes); none disables deleting from the list.
  void setDeleteItem(std::function<bool(qint32)> deleteItem) { deleteItem_ = std::move(deleteItem); }

  // Find and Stop.
  void Find();
  void Stop();
  bool isSearching() const;
  // Whether the result list is hidden (from load until the first search).
  bool isCollapsed() const { return collapsed_; }
  // The rows of the results and the status text, for hosts and tests.
  FindResultsModel* results() const { return results_; }
  QString statusText() const;
  // Items per search slice (tests make slices small to watch Stop work).
  void setItemsPerSlice(int count);

  // The query the pages describe now.
  FindQuery query() const;

  // Closes every find dialog whose collection belongs to this owner.
  static void CloseAll(const QObject* owner);

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildWordsPage(QWidget* page);
  void buildMoreChoicesPage(QWidget* page);
  void buildAdvancedPage(QWidget* page);
  void buildActions();
  void applyWindowFlags();
  void collapse();
  void expand();
  void searchDone();
  void UpdateStatus();
  void UpdateControls();
  void LoadAdvancedCondition();
  void UpdateAdvancedValue();
  void ClearAdvancedEditArea();
  void AddToList();
  void RemoveCriterion();
  void EditCriterion(QTreeWidgetItem* row);
  void OpenResult();
  void DeleteResult();
  qint32 selectedIndex() const;
  QString noun() const;
  QString timeFormatText() const;
  void onBeforeDelete(qint32 index);
  void onAfterDelete();
  void unload();

  QPointer<CEventPass> eventPass_;
  QPointer<CScheduleCol> items_;
  QPointer<CRoomCol> rooms_;
  QPointer<QObject> owner_;
  CIdNameCol* searchStrings_ = nullptr;
  std::function<bool(qint32)> deleteItem_;
  TextDisplayConstants textDisplay_ = ttdcDisplayText;
  ScheduleTimeFormats timeFormat_ = Hour12;
  ViewModeConstants viewMode_ = vmcNormalDayTopTimeLeft;
  bool allowEdit_ = false;
  bool allowDelete_ = false;
  bool amIModal_ = false;
  bool amIFloater_ = false;
  bool collapsed_ = true;
  bool unloaded_ = false;
  qint32 deletedKey_ = 0;
  int collapsedHeight_ = 0;

  FindResultsModel* results_;
  FindRun* run_;

  QTabWidget* tabFind_;
  QPushButton* cmdFind_;
  QPushButton* cmdStop_;
  QLabel* picFind_;
  QTreeView* lvwResults_;
  QStatusBar* sbStatus_;
  QLabel* lblStatus_;
  // Words page.
  QComboBox* cboSearch_;
  QCheckBox* chkDisplayText_;
  QCheckBox* chkSubject_;
  QCheckBox* chkCategory_;
  QCheckBox* chkNotes_;
  QCheckBox* chkMatchCase_;
  // More Choices page.
  QRadioButton* optAll_;
  QRadioButton* optSpecified_;
  QComboBox* cboBound_[4];
  QDateTimeEdit* dtpBound_[4];
  // Advanced page.
  QTreeWidget* lvwCriteria_;
  QPushButton* cmdRemove_;
  QComboBox* cboField_;
  QComboBox* cboCondition_;
  QLineEdit* txtValue_;
  QComboBox* cboBoolean_;
  QDateTimeEdit* dtpValue_;
  QPushButton* cmdAddToList_;
};
