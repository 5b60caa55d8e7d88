#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/windows/BusyCursor.h"

class CRecurrence;
class CRoomCol;
class CScheduleEl;
class QAction;
class QCalendarWidget;
class QLabel;
class QPushButton;
class QTabBar;
class QTabWidget;
class Schedule;
namespace mv {
class PropertyBag;
}

namespace kestavo {

class CustomerForm;
class SettingsPanel;
class frmaddconsult;
class frmbackup;
class frminport;

// The application's main window: the customer proposal on its first two pages, the consultants'
// appointment schedule with its calendar and settings on the third, the File and Help menus.
class frmmain : public QMainWindow {
  Q_OBJECT

 public:
  // The pages of `SSTab1`.
  enum Page { pgCustomer = 0, pgSurvey = 1, pgSchedule = 2 };
  // The display modes of the schedule page: the tabs "Daily", "Work Week" and "Weekly", and two
  // reached only from code.
  enum Mode { dmDaily = 1, dmWorkWeek = 2, dmWeekly = 3, dmMonth = 4, dmList = 5 };

  explicit frmmain(const AppFolders& folders, QWidget* parent = nullptr);
  ~frmmain() override;

  // The load step: the help file, the databases (missing ones made empty, others checked), the
  // ini marker, the splash closed, the settings table brought up to date, today on the calendar
  // and the form, today's appointments, the consultants as rooms and in the consultant list, the
  // stored settings on the panel and the schedule. Raises StepError naming the file and the step.
  void Form_Load(QWidget* splash);

  const AppFolders& folders() const { return folders_; }
  Schedule* Schedule1() const { return schedule_; }
  // The schedule's rooms: one per consultant, named after it, with its key as Id.
  CRoomCol& Rooms() const;
  CustomerForm* form() const { return form_; }
  SettingsPanel* settingsPanel() const { return panel_; }
  QTabWidget* SSTab1() const { return pages_; }
  QCalendarWidget* MonthView1() const { return calendar_; }
  QTabBar* TabStrip1() const { return tabs_; }
  QPushButton* vbtinfo(int index) const;

  // ---- Schedule page ----

  int DisplayMode() const { return displayMode_; }
  // Sets the view and colour of the mode and shows the calendar day's range again.
  void setDisplayMode(int mode);
  // Sets the range of the current mode around the calendar's day and loads its appointments.
  void RefreshForm();
  QString HeaderDateFormat() const { return headerDateFormat_; }
  // Picks the day-header format that fits the schedule's column width.
  void RefreshHeaderFormat();
  QDate RangeStart() const { return rangeStart_; }
  QDate RangeEnd() const { return rangeEnd_; }
  // True while LoadDates rebuilds the items.
  bool LoadingFlag() const { return loading_; }

  // Replaces the schedule's items with the stored appointments of the range (none: an empty grid).
  // The items count as unchanged afterwards. Raises StepError when they cannot be read; the items
  // stay as they were then.
  void LoadDates();
  // Writes every item (when there is one), in one transaction, and marks them unchanged; the
  // recovery journal goes with that, unless changes offered at the start wait in it unanswered
  // (those stay for the next start). An item whose row was deleted meanwhile is not written
  // again: it leaves the grid and is reported. Raises StepError when they cannot be written;
  // nothing is written then.
  void UpdateSchedule();
  // The changes confirmed since the last store, kept in the data folder until it.
  RecoveryJournal& journal() { return journal_; }
  // The row the item gives, its key from its Id (0 for an item never stored).
  static AppointmentRow rowOf(const CScheduleEl& item);

  // ---- Customer proposal ----

  bool PendingAppointment() const { return pendingAppointment_; }
  // "Save Appointment" and "Update Appointment"; True when the proposal was stored.
  bool SaveInfo();
  bool UpdateInfo();

  // Runs the work of the button with that index of `vbtinfo`.
  void vbtinfo_Click(int index);

  // ---- Menu commands ----
  // The proposal finder, modal: open, delete and export proposals.
  void ShowFinder();
  void ShowConsultants();
  void ShowBackup();
  void ShowRestore();
  void CompactDatabases();
  void RepairDatabases();
  void ShowAbout();
  void ShowHelp();
  // "Print" and "Print Schedule": the schedule is stored, then the print dialog shown, modal.
  void ShowPrint();
  // "Print Current Appointment": the appointment sheet of the customer on the form, after a
  // preview. The form is left as it is.
  void PrintSheet();

  // The control's settings as the window was designed with them (fonts, row height, start time).
  static mv::PropertyBag designFormData();
  // The window's saved form data in the program folder, made from the design data when missing.
  static QString formDataPath(const QString& programFolder);

 protected:
  // Every way of closing (close box, Exit, a quit request) ends here: the question whether to save
  // the schedule when the settings ask for it, then the windows that end with this one.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  QAction* addCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> command,
                      const QKeySequence& shortcut = {});
  QPushButton* makeButton(int index, QWidget* parent);
  void buildPages();
  QWidget* buildSchedulePage();
  QWidget* withButtons(QWidget* content, std::initializer_list<int> left, std::initializer_list<int> right);
  void connectSchedule();
  // Closes the windows that end with the main window; backup and restore stay open until closed.
  void UnloadAllForms();
  // Lists the consultants in the form's "Sales Consultant" box; the first one is chosen when
  // `pickFirst`, otherwise the box keeps its text.
  void fillConsultantList(bool pickFirst);
  void SaveSettings();
  void setHeaderDateFormat(const QString& format);
  // The bodies of the DisplayMode setter and of RefreshForm, which raise what fails: the view
  // and colour of the mode; the range around the calendar's day and its appointments.
  void setView(int mode);
  void showRange();
  // What the user typed in the schedule's open in-place box reaches its item, and through
  // AfterEditText the journal, before the items are stored, read again, printed, copied or left:
  // the tab bar takes no focus, and a reload would close the box over an item that is gone.
  void storeTypedText();
  // Unsaved items are written before the range changes; False (after the error box) when they
  // could not be, and the range must stay.
  bool storeBeforeRangeChange(const char* procedure);
  void TabStrip1_Click();
  void MonthView1_DateClick(const QDate& day);
  // Bolds the calendar's days that hold an item of the schedule.
  void MonthView1_GetDayBold();
  void reloadAfterRestore();
  // A former consultant's column goes once none of their appointments is left, stored or on
  // screen; looked at once the event that may have emptied it has passed.
  void dropEmptyFormerColumns();
  // The schedule page tells how many appointments of the days shown lie outside the hours shown,
  // which the grid does not draw; looked at once the events under way have passed.
  void countOutsideHoursSoon();
  void countOutsideHours();
  // Those appointments, by start, each with the UniqueKey of its item.
  struct Hidden {
    AppointmentRow row;
    qint32 uniqueKey = 0;
  };
  QList<Hidden> hiddenByHours() const;
  // Opens the hidden appointment in its dialog, as a double-click on it would: some lie where no
  // hours the panel offers reach, and can be moved or deleted only there.
  void openHidden(qint32 uniqueKey);
  // Before "Save Settings" narrows the hours: True when no stored appointment shown now would be
  // hidden by `row`'s hours, or the user saves them all the same.
  bool hoursKeepStoredInSight(const SettingsRow& row);
  // The appointments on screen, and the column, of a consultant just renamed take the new name,
  // as the stored ones did: otherwise the next store would put back the old one.
  void followConsultantRename(const QString& from, const QString& to);
  // The steps of closing that may fail, the question and the store, each offered again after a
  // failure until the user gives up and leaves without saving.
  enum class OnClose {
    Done,      // the schedule was stored, or the user chose not to store it
    Kept,      // it could not be stored: its changes wait in the journal for the next start
    StayOpen,  // the user stepped back from the question: the window stays as it is
  };
  OnClose saveOnClose();
  // Unsaved changes in the customer form are offered for saving; False when the form must stay
  // as it is (Cancel, or a save that failed).
  bool formSavedOrDropped();
  // A quit request may have nobody to answer: unsaved changes in the customer form are kept for
  // the next start, which offers them back.
  void keepUnsavedCustomer();
  void offerUnsavedCustomer();

  // The schedule's events.
  void Schedule1_AfterAdd(qint32 NewIndex);
  void Schedule1_AfterMove(const std::shared_ptr<CScheduleEl>& item);
  void Schedule1_AfterCopy(const std::shared_ptr<CScheduleEl>& item);
  void Schedule1_BeforeDelete(qint32 Index, QString& Prompt, bool& Cancel);
  // The appointment the user starts to drag is held until its drag ends: moved into another
  // program, it leaves the grid without a delete event, and its row goes then as a delete's does.
  // Several wait at once while another program asks about the first.
  void Schedule1_BeforeDrag(qint32 Index);
  void Schedule1_DragComplete(qint32 Effect);
  QList<std::shared_ptr<CScheduleEl>> leaving_;
  // What a delete of the item does besides the grid's removal: its row deleted, the customer's
  // booking cleared where it was the customer's own appointment, the delete kept for recovery.
  // Raises what failed to delete the row; nothing is changed then. A booking gone in its own
  // dialog (cancelled there, `unasked`, or deleted there) gives the customer back what the Yes
  // changed.
  void deleteStored(const CScheduleEl& item, bool unasked = false);
  // True when the item is the appointment booked for the customer on the form: it starts at the
  // customer's time, and it is the one booked for that customer in this session or, where none is
  // on the schedule, the only one at that time carrying the customer's name (the only one at that
  // time, where none carries it). False when that cannot be told: the customer's time stays rather
  // than being taken by another appointment.
  bool isCustomersOwn(const CScheduleEl& item) const;
  // "Error Number", then the description, as a failed delete reports it.
  static QString errorText(const std::exception& e);
  void Schedule1_BeforeEdit(qint32 Index, bool& Cancel);
  void Schedule1_AfterEdit(qint32 Index);
  void Schedule1_AfterItemResize(qint32 Index);
  void Schedule1_AfterEditText(qint32 Index, QString& DisplayText, bool& Cancel);
  void Schedule1_AfterRecurrenceEdit(qint32 Index, CRecurrence*& Recurrence);
  void Schedule1_ScheduleItemDblClick(qint32 ItemIndex, qint16 Button, qint16 Shift);
  // BeforeMove and BeforeCopy: the grid names the item it moves or copies, or none (index 0) for
  // an appointment dropped in from another window. Refused while the file can only be read.
  void Schedule1_BeforeDrop(const std::shared_ptr<CScheduleEl>& item, qint32 index, bool& cancel);
  // True when the item the grid reports as moved or copied came from another window (another
  // program): it is none of the rows this program read or made, whatever key it carries.
  bool cameFromOutside(const std::shared_ptr<CScheduleEl>& item);
  // The appointment dropped in from outside that the grid is placing, until it reports it.
  std::weak_ptr<CScheduleEl> arriving_;
  // A copy, or an appointment from outside, is a new single appointment of this folder: it lets
  // go of the row key and series it came with, so a store inserts it and writes over none of this
  // table's rows, and no series of this folder takes it in.
  static void takeAsNew(CScheduleEl& item);

  // A repeating appointment saved in the appointment dialog, as it stood when the dialog saved it:
  // the control lays out its occurrences only up to the last day shown, and only after this.
  struct PendingSeries {
    std::weak_ptr<CScheduleEl> item;
    QString group;
    // Every date the pattern asks for, up to its end or (without one) the horizon.
    QList<double> dates;
    // The last day booked for a pattern without an end.
    std::optional<QDate> horizon;
  };
  // Adds the occurrences the control left out, so every one is stored whatever range showed, and
  // keeps the series for recovery in one write; its former occurrences go at the next save.
  void completeSeries();
  // Adds the stored occurrences of the item's series that the range shown left out, so the
  // question whether the occurrence or the series is meant, the list of occurrences and an edit
  // of the series reach every one of them, and the next save stores them all.
  void holdStoredSeries(qint32 index);
  // An item for a stored row, added as it was stored; read-only while the file is.
  std::shared_ptr<CScheduleEl> addStored(const AppointmentRow& row);
  // What the table holds for each item read from it or written by a save, as the item's row
  // (rowOf) was then: a save leaves the row of an item that gives the same row as it is. Entries
  // of items gone are dropped now and then, as others are kept.
  struct StoredAs {
    std::weak_ptr<const CScheduleEl> item;
    AppointmentRow row;
  };
  QHash<const CScheduleEl*, StoredAs> storedAs_;
  // True when the table holds `row`, the item's row, as it is.
  bool holdsAsStored(const CScheduleEl& item, const AppointmentRow& row) const;
  // The table holds the item's row as `row` from now on.
  void keepStoredRow(const std::shared_ptr<const CScheduleEl>& item, const AppointmentRow& row);

  // Where each item started when the window last heard of it (read, added, laid out in a series,
  // copied, moved, resized or saved by the appointment dialog): every change of a start ends in one
  // of these, and the dialog tells only that it saved.
  struct SeenStart {
    std::weak_ptr<const CScheduleEl> item;
    QDateTime start;
  };
  QHash<const CScheduleEl*, SeenStart> startsSeen_;
  void seeStart(const std::shared_ptr<const CScheduleEl>& item);
  // After an edit (the dialog's save, a resize): an item that starts elsewhere now is offered to the
  // customer on the form as a drag is, once the edit is over. The booking being made in the dialog
  // (taken for the customer when it was added) is followed without a question.
  void followStart(const std::shared_ptr<CScheduleEl>& item);
  // Asks, for each item offered since the last call and still on the schedule, whether the
  // customer takes its start; a question closed by a quit request reads as No.
  void offerStarts();
  QList<std::weak_ptr<CScheduleEl>> startsOffered_;
  bool startsQueued_ = false;
  // The appointment taken for the customer by the last Yes to the add question, with the name the
  // customer had then.
  struct CustomerBooking {
    std::weak_ptr<CScheduleEl> item;
    QString customer;
  };
  CustomerBooking customerBooking_;
  // The appointment just taken for the customer, until it is edited (in the dialog opened for it as
  // a new item) or another dialog opens; with the customer's appointment field before and after
  // the Yes and the appointment taken before it, so a cancel or a delete in that dialog leaves the
  // customer as before the add.
  struct Booking {
    std::weak_ptr<CScheduleEl> item;
    QString fieldBefore;
    QString fieldTaken;
    CustomerBooking bookedBefore;
  };
  Booking booking_;

  // Brings the appointments' file up to date, or notes why it can only be read.
  void upgradeAppointments();
  // The schedule takes changes again, or none while its file can only be read.
  void showReadOnly();

  // Keeps a confirmed change of the item in the recovery journal (a failure is shown).
  void keepForRecovery(JournalEntry::Change change, const CScheduleEl& item,
                       const std::function<void(AppointmentRow&)>& adjust = {});
  // Keeps the items edited since the last call for recovery, as they are now, in one write: a
  // series edit announces each of its occurrences on its own, and the dialog sets the notes only
  // after that. Edits already kept as they are now are not kept again.
  void keepEditsForRecovery();
  // A journal left by a crash: the changes it holds that are not stored are offered back.
  void offerRecovery();
  // Items whose rows were deleted elsewhere leave the grid, and the user hears which.
  void reportGone(const QList<AppointmentRow>& gone);
  // An appointment as the user knows it: day, time, consultant and subject (or first line).
  static QString describe(const AppointmentRow& row);

  AppFolders folders_;
  RecoveryJournal journal_;
  Schedule* schedule_ = nullptr;
  CustomerForm* form_ = nullptr;
  SettingsPanel* panel_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QLabel* readOnlyLabel_ = nullptr;
  std::array<QPushButton*, 24> buttons_{};

  int displayMode_ = 0;
  QString headerDateFormat_;
  QDate rangeStart_;
  QDate rangeEnd_;
  bool loading_ = false;
  bool pendingAppointment_ = false;
  // The calendar's day is being set by the window, not picked by the user.
  bool settingCalendar_ = false;
  // The calendar's day the range was last shown for.
  QDate shownDay_;
  QList<QDate> boldDays_;
  // The series saved in the dialog whose occurrences are being laid out, and the busy pointer
  // shown meanwhile.
  std::optional<PendingSeries> pendingSeries_;
  std::unique_ptr<BusyCursor> seriesBusy_;
  // A look at the former consultants' columns is waiting for the events under way to pass.
  bool formerColumnsQueued_ = false;
  QLabel* outsideHours_ = nullptr;
  QWidget* outsideNotice_ = nullptr;
  bool outsideQueued_ = false;
  // The series made to repeat anew since the last save: the save removes their former occurrences.
  QStringList repeatedAnew_;
  // Items edited whose change is to be kept for recovery once the edit is over, each with the row
  // already kept for it at once (or reported as not kept), if any.
  struct EditedItem {
    std::weak_ptr<CScheduleEl> item;
    std::optional<AppointmentRow> kept;
  };
  QList<EditedItem> editedItems_;
  bool editsQueued_ = false;
  // Why the appointments can only be read (their file from an earlier version could not be
  // brought up to date), or nullopt when they can be stored. While they can only be read the
  // schedule takes no change and nothing is written to the file.
  std::optional<StepError> readOnly_;
  // Nobody answered the start's offer of the journal's changes (Escape, the close box, a quit
  // request): they wait in the journal for the next start, whatever this program stores meanwhile.
  bool recoveryUnanswered_ = false;

  QPointer<frmaddconsult> consultants_;
  QPointer<frmbackup> backup_;
  QPointer<frminport> restore_;
};

}  // namespace kestavo
