#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "mvschedule/editors/appointment/EditorLayout.h"

class CAppointmentDetailCol;
class CCategoryCol;
class CProviderCol;
class CRecurrence;
class CRoomCol;
class CScheduleEl;
class Header;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class Schedule;
class ThreeDLine;
namespace mv {
class PropertyBag;
}

// The appointment editor: one appointment (SelectedItem) in a column of fields that the user edits
// and the control checks and writes back into the item, into its whole series, or into a new
// series. It reaches its schedule control (the owner) only through the item's collection.
//
// Filling the fields from the item counts as an edit (Changed turns True); a host that wants a
// clean state sets Changed False after Refresh. Nothing reaches the item before Save. Sizes of the
// layout are twips (15 to a pixel at the designed font; larger fonts scale the whole column).
// Failures of its own go to the error box (module "ScheduleProperties", the procedure's name) and
// the procedure returns its neutral result.
class ScheduleProperties : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString SubjectCombo READ SubjectCombo WRITE setSubjectCombo)
  Q_PROPERTY(qint32 DayLength READ DayLength WRITE setDayLength)
  Q_PROPERTY(double StartTime READ StartTime WRITE setStartTime)
  Q_PROPERTY(bool EnforceTimeLimits READ EnforceTimeLimits WRITE setEnforceTimeLimits)
  Q_PROPERTY(bool RecurrenceDialogFloater READ RecurrenceDialogFloater WRITE setRecurrenceDialogFloater)
  Q_PROPERTY(QPixmap IconWarning READ IconWarning WRITE setIconWarning)
  Q_PROPERTY(QPixmap IconRecurrence READ IconRecurrence WRITE setIconRecurrence)
  Q_PROPERTY(bool AllowActivities READ AllowActivities WRITE setAllowActivities)
  Q_PROPERTY(QString SubjectText READ SubjectText WRITE setSubjectText)
  Q_PROPERTY(QString AlarmText READ AlarmText WRITE setAlarmText)
  Q_PROPERTY(QString AllDayText READ AllDayText WRITE setAllDayText)
  Q_PROPERTY(QString PriorityText READ PriorityText WRITE setPriorityText)
  Q_PROPERTY(bool AllowDate READ AllowDate WRITE setAllowDate)
  Q_PROPERTY(qint32 ViewMode READ ViewMode WRITE setViewMode)
  Q_PROPERTY(bool AllowCustomButton READ AllowCustomButton WRITE setAllowCustomButton)
  Q_PROPERTY(QString CustomButtonText READ CustomButtonText WRITE setCustomButtonText)
  Q_PROPERTY(bool UseRecurrentSeries READ UseRecurrentSeries WRITE setUseRecurrentSeries)
  Q_PROPERTY(bool AllowRecurrences READ AllowRecurrences WRITE setAllowRecurrences)
  Q_PROPERTY(bool ConflictWarn READ ConflictWarn WRITE setConflictWarn)
  Q_PROPERTY(bool AllowProvider READ AllowProvider WRITE setAllowProvider)
  Q_PROPERTY(bool AllowPriority READ AllowPriority WRITE setAllowPriority)
  Q_PROPERTY(bool AllowAlarm READ AllowAlarm WRITE setAllowAlarm)
  Q_PROPERTY(bool AllowSubject READ AllowSubject WRITE setAllowSubject)
  Q_PROPERTY(bool AllowRoom READ AllowRoom WRITE setAllowRoom)
  Q_PROPERTY(bool AllowTime READ AllowTime WRITE setAllowTime)
  Q_PROPERTY(bool AllowDisplayText READ AllowDisplayText WRITE setAllowDisplayText)
  Q_PROPERTY(bool AllowCategory READ AllowCategory WRITE setAllowCategory)
  Q_PROPERTY(bool Changed READ IsChanged WRITE setChanged NOTIFY Changed)
  Q_PROPERTY(QString WarningMessage READ WarningMessage WRITE setWarningMessage)
  Q_PROPERTY(bool AllowWarning READ AllowWarning WRITE setAllowWarning)
  Q_PROPERTY(bool AllowEventHeader READ AllowEventHeader WRITE setAllowEventHeader)
  Q_PROPERTY(qint32 TimeFormat READ TimeFormat WRITE setTimeFormat)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)

 public:
  static constexpr char kProgId[] = "Dozevovid.ScheduleProperties";

  // An editor with the design defaults, showing nothing until it has an item and the three lists.
  explicit ScheduleProperties(QWidget* parent = nullptr);
  ~ScheduleProperties() override;

  // ";"-separated subject choices: a drop-down list replaces the subject box (empty: free text).
  // Trimmed; blanks and ";" at the ends add no entries, ";;" gives an empty entry.
  QString SubjectCombo() const { return subjectCombo_; }
  void setSubjectCombo(const QString& value);
  // Hours of the allowed day window (24): 1 to 24, else error 9 (text 404); a window running past
  // midnight from StartTime raises 0x80040195 (text 405). A stored value of 0 or less reads 1.
  qint32 DayLength() const;
  void setDayLength(qint32 value);
  // Start of the allowed window, a time of day in whole hours (midnight). Minutes or seconds raise
  // 0x80040192 (text 402); a window that would then pass midnight is shortened to end there.
  double StartTime() const { return startTime_; }
  void setStartTime(double value);
  // The same from any date value; one that is no date raises 0x80040000 "Invalid property value!".
  void setStartTime(const QVariant& value);
  // Keep the edited times inside the window (False). A time the user changes, and every time of a
  // new item, is held to it; a stored item's times left alone stay as they are, and save.
  bool EnforceTimeLimits() const { return enforceTimeLimits_; }
  void setEnforceTimeLimits(bool value);
  // The recurrence dialog is kept above its window (False).
  bool RecurrenceDialogFloater() const { return recurrenceDialogFloater_; }
  void setRecurrenceDialogFloater(bool value);
  // Opens the recurrence dialog for the item after RecurrenceClick (which may cancel), with the
  // fields' start date, start time and length, and the pattern chosen before when there is one.
  // True when the user accepted a pattern: it becomes Recurrence and the editor is changed; a
  // cancelled dialog changes nothing.
  bool EditRecurrence();
  // Icons of the warning and recurrence headers; none shows the library's warning picture.
  QPixmap IconWarning() const { return iconWarning_; }
  void setIconWarning(const QPixmap& value);
  QPixmap IconRecurrence() const { return iconRecurrence_; }
  void setIconRecurrence(const QPixmap& value);
  // The key sets of the series items a series edit writes to; none unless the dialog set them.
  std::shared_ptr<CAppointmentDetailCol> GroupApptKeys() const { return groupApptKeys_; }
  // An item may span several days: the end date is offered (False).
  bool AllowActivities() const { return allowActivities_; }
  void setAllowActivities(bool value);
  // True when an item is shown and the fields make a length of at least one minute; with prompt,
  // a failure of the length shows text 103 titled text 310.
  bool IsValid(bool bPrompt);
  // Captions of the subject, alarm, all-day and priority fields; empty shows the table's text.
  QString SubjectText() const { return subjectText_; }
  void setSubjectText(const QString& value);
  QString AlarmText() const { return alarmText_; }
  void setAlarmText(const QString& value);
  QString AllDayText() const { return allDayText_; }
  void setAllDayText(const QString& value);
  QString PriorityText() const { return priorityText_; }
  void setPriorityText(const QString& value);
  bool AllowDate() const { return allowDate_; }
  void setAllowDate(bool value);
  // The owning schedule's view mode (0): decides which of date and room are edited and written.
  qint32 ViewMode() const { return viewMode_; }
  void setViewMode(qint32 value);
  bool AllowCustomButton() const { return allowCustomButton_; }
  void setAllowCustomButton(bool value);
  QString CustomButtonText() const;
  void setCustomButtonText(const QString& value);
  // The item stands for its whole series (True).
  bool UseRecurrentSeries() const { return useRecurrentSeries_; }
  void setUseRecurrentSeries(bool value);
  bool AllowRecurrences() const { return allowRecurrences_; }
  void setAllowRecurrences(bool value);
  // Ask before saving an item that overlaps others (False).
  bool ConflictWarn() const { return conflictWarn_; }
  void setConflictWarn(bool value);
  CProviderCol* Providers() const;
  void setProviders(CProviderCol* value);
  // Visibility switches of the field groups (True each).
  bool AllowProvider() const { return allowProvider_; }
  void setAllowProvider(bool value);
  bool AllowPriority() const { return allowPriority_; }
  void setAllowPriority(bool value);
  bool AllowAlarm() const { return allowAlarm_; }
  void setAllowAlarm(bool value);
  bool AllowSubject() const { return allowSubject_; }
  void setAllowSubject(bool value);
  // Reads False in views 0 and 3 (no rooms) and for a series edit, whatever was stored.
  bool AllowRoom() const;
  void setAllowRoom(bool value);
  bool AllowTime() const { return allowTime_; }
  void setAllowTime(bool value);
  bool AllowDisplayText() const { return allowDisplayText_; }
  void setAllowDisplayText(bool value);
  bool AllowCategory() const { return allowCategory_; }
  void setAllowCategory(bool value);
  // Something was edited since the last load or save. A change of value raises Changed. (Read as
  // IsChanged, since Changed is the event.)
  bool IsChanged() const { return changed_; }
  void setChanged(bool value);
  void AboutBox();
  // The warning header's caption ("This is a warning message.").
  QString WarningMessage() const;
  void setWarningMessage(const QString& value);
  bool AllowWarning() const { return allowWarning_; }
  void setAllowWarning(bool value);
  // The all-day box is offered and written back (True).
  bool AllowEventHeader() const { return allowEventHeader_; }
  void setAllowEventHeader(bool value);
  // Writes the fields into the item (or every item of the series edit, or a new series): True
  // when the edits are in. Unchanged fields give True at once. A series edit checks every item
  // before it writes any.
  bool Save();
  // Hour12 (1, default) shows 12-hour times; anything else 24-hour times.
  qint32 TimeFormat() const { return timeFormat_; }
  void setTimeFormat(qint32 value);
  CCategoryCol* Categories() const;
  void setCategories(CCategoryCol* value);
  CRoomCol* Rooms() const;
  void setRooms(CRoomCol* value);
  // The user may not edit (False).
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool value);
  // Another item drops the pattern chosen for the one before.
  std::shared_ptr<CScheduleEl> SelectedItem() const { return item_; }
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& value);
  // Loads the item into the fields (nothing before the properties are loaded).
  void Refresh();
  // Puts the focus on the subject (its box, or its list while SubjectCombo is set), the text selected.
  void FocusSubject();
  // The recurrence pattern chosen while editing; none unless one was chosen. Save lays it out from
  // the item (replacing the item's old series); one that cannot be laid out raises RecurrenceFailed.
  CRecurrence* Recurrence() const { return recurrence_.get(); }

  // ---- For the library ----

  // The key sets a series edit writes to (the dialog hands over its own).
  void setGroupApptKeys(std::shared_ptr<CAppointmentDetailCol> keys);
  // The pattern the recurrence dialog produced, for the appointment's date as the fields show it;
  // the next Save lays it out from the date the appointment is saved with.
  void setRecurrence(std::unique_ptr<CRecurrence> pattern);
  // The property bag: design defaults, reading (stops at the first failing key) and writing. Each
  // key is the property's name; AllowRoom is written as stored.
  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;
  // The control's height in twips as the last layout left it, and that layout.
  qint32 HeightTwips() const { return layout_.height; }
  const EditorLayout::Result& CurrentLayout() const { return layout_; }
  // The minutes from start to end as the pickers stand (an end at 00:00 on the start's day counts
  // as 24:00), the days from the start date to the end date counting with AllowActivities, shown or
  // not; the item's own length while the fields show what they were filled with. What a save
  // checks and what it stores.
  qint32 ApptLength() const;

 signals:
  void ValidateAppointment(double StartDate, qint32 Room, double StartTime, qint32 ApptLength,
                           const QString& DisplayText, const QString& Subject, qint32 Priority, bool Alarm,
                           const QString& Category, const QString& Provider, const QString& GroupId,
                           qint32 UniqueKey, bool& Cancel);
  void WarningClick();
  void WarningMouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void WarningMouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void WarningMouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void Changed();
  void CustomButtonClick();
  void Resize();
  void RecurrenceFailed();
  void RecurrenceClick(bool& Cancel);
  // Tells the container that a persisted property changed.
  void propertyChanged(const QString& propertyName);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Ui;

  void buildUi();
  void connectFields();
  Schedule* owner() const;
  qint32 ownerIncrement() const;
  bool IsGroup() const;
  bool complete() const;
  // The layout step: places the groups, then refreshes (as the Allow setters ask).
  void layoutStep();
  // Places and shows the groups for the switches; guarded against re-entry; raises Resize.
  void applyLayout();
  void measureColumns();
  void placeTimeRow();
  qint32 px(qint32 twips) const;
  void applyCaptions(bool textsOnly);
  void arrangeTextBox();
  void setupRecurrences();
  void applyStartLabelRule();
  void applyTimeFormat();
  void applyPictures();
  void loadRooms();
  void loadProviders();
  void loadCategories();
  void clearFields();
  void fillFields();
  void chooseSubject();
  void focusStep();
  void afterPropertiesLoaded();
  QString timeFormatString() const;

  // Field events.
  void onStartTimeChanged();
  void onEndTimeChanged();
  void onStartDateChanged(const QDate& date);
  void onAllDayClicked();
  void onListChosen(QComboBox* list);
  void CheckTimeBoundry();
  void limitDisplayText();
  void markChanged() { setChanged(true); }

  // Saving (SchedulePropertiesSave.cpp).
  struct Values;
  Values readFields(const CScheduleEl& item) const;
  void keepPlace(const CScheduleEl& item, Values& v) const;
  bool UpdateAppt(const std::shared_ptr<CScheduleEl>& item, bool bKeepPlace, bool bCheckOnly);
  bool checkItem(const std::shared_ptr<CScheduleEl>& item, const Values& v);
  void writeItem(const std::shared_ptr<CScheduleEl>& item, const Values& v, bool bKeepPlace);
  bool IsInNoDrop(const CScheduleEl& item, double date, qint32 room, double start, qint32 length);
  bool saveSeries();
  bool saveSingle();
  void followAppointmentDate();
  // The day the pattern starts from for the appointment's date as the fields show it.
  double patternStart() const;
  // True when that start passes the end the user chose by date.
  bool startPassesChosenEnd() const;
  // Which of the start and the end (its time, or the days to it) no longer show what the item
  // filled them with: both while no item filled them.
  struct ChangedTimes {
    bool start = true, end = true;
    bool any() const { return start || end; }
  };
  ChangedTimes changedTimes() const;
  // True while the fields the length is read from show what the item filled them with.
  bool lengthLeftAlone() const { return !changedTimes().any(); }
  // The times the time limits hold: those changed, or all of a new item's.
  ChangedTimes timesToCheck() const { return filledNew_ ? ChangedTimes{} : changedTimes(); }
  // The one rule for the length: ApptLength for `item` (the shown item, or one of its series).
  qint32 lengthOf(const CScheduleEl* item) const;
  // With EnforceTimeLimits, the day's hours ("8:00 AM to 5:00 PM") when the timed appointment the
  // fields hold would show no minute within them; nullopt when it would, or nothing is enforced.
  std::optional<QString> hoursMissed() const;
  // One day or several: the whole days from `start` to `end` that the length counts. The length,
  // the time limits and the start date's coupling all ask this.
  qint64 daysCounted(const QDate& start, const QDate& end) const;
  // Whether the user sees the end date (a hidden one moves with the start date).
  bool endDateShown() const;
  // The minutes the item lasts, also while it is an all-day event.
  static qint32 keptMinutes(const CScheduleEl& item);

  template <class F>
  void set(const char* name, F&& body);
  void setLayoutSwitch(const char* name, bool& field, bool value);
  void setCaptionText(const char* name, QString& field, const QString& value);

  std::unique_ptr<Ui> ui_;

  QString subjectCombo_;
  mutable qint32 dayLength_ = 24;
  double startTime_ = 0;
  bool enforceTimeLimits_ = false;
  bool recurrenceDialogFloater_ = false;
  QPixmap iconWarning_;
  QPixmap iconRecurrence_;
  std::shared_ptr<CAppointmentDetailCol> groupApptKeys_;
  bool allowActivities_ = false;
  QString subjectText_, alarmText_, allDayText_, priorityText_;
  bool allowDate_ = true;
  qint32 viewMode_ = 0;
  bool allowCustomButton_ = false;
  bool useRecurrentSeries_ = true;
  bool allowRecurrences_ = true;
  bool conflictWarn_ = false;
  QPointer<CProviderCol> providers_;
  bool allowProvider_ = true, allowPriority_ = true, allowAlarm_ = true, allowSubject_ = true;
  bool allowRoom_ = true, allowTime_ = true, allowDisplayText_ = true, allowCategory_ = true;
  bool changed_ = false;
  bool allowWarning_ = true;
  bool allowEventHeader_ = true;
  qint32 timeFormat_ = 1;
  QPointer<CCategoryCol> categories_;
  QPointer<CRoomCol> rooms_;
  bool readOnly_ = false;
  std::shared_ptr<CScheduleEl> item_;
  std::unique_ptr<CRecurrence> recurrence_;
  double recurrenceAnchor_ = 0;  // the appointment's date the pattern was chosen for

  bool propertiesLoaded_ = false;
  bool inLayout_ = false;
  bool loading_ = false;       // fields are being filled from the item: no coupling of the times
  bool checkingTimes_ = false;
  std::pair<int, int> lastInsert_{0, 0};  // where the display text's last change put how much
  int displayTextShown_ = 0;              // length of the display text the item was loaded with
  // What the length is read from: the start date alone moves the item, not its length.
  struct ShownTimes {
    qint64 days = 0;  // the days the length counts, as the pickers hold them
    QTime startTime, endTime;
  };
  ShownTimes shownTimes() const;
  std::optional<ShownTimes> filledTimes_;  // as the item filled them
  bool filledNew_ = false;                 // the item was new when it filled them
  QDate startDateShown_;                   // the start date before its picker's latest change
  EditorLayout::Result layout_;
  // Where the fields and the time pickers start and how wide the pickers and the whole column are
  // (twips).
  struct Columns {
    qint32 fieldLeft = 0, timeLeft = 0, dateWidth = 0, timeWidth = 0, recurrenceWidth = 0;
    qint32 width = EditorLayout::kWidth;
  };
  Columns columns_;
  double unit_ = 1.0;  // pixels per 15 twips at the current font
};
