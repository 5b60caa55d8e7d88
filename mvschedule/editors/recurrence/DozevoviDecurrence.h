#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "mvschedule/grid/surface/ScheduleConstants.h"

class CRecurrence;
class CScheduleCol;
class CScheduleEl;
class NumberBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QRadioButton;
class QStackedWidget;
namespace mv {
class PropertyBag;
}

// The recurrence editor: edits one recurrence pattern, daily (every n days or every weekday),
// weekly (every n weeks on chosen days) or monthly (day n of every m months, or the first ...
// last day / weekday / weekend day / named day of every m months), with its start and its end (none,
// after n occurrences, or by a date). Above the pattern it shows the start, end and length of the
// appointment the pattern belongs to.
//
// The control owns its pattern and keeps it and the fields in step both ways: every edit is
// written into the pattern at once, every change of the pattern (also by the host through
// Recurrence()) is shown again, and a value the pattern corrects (an interval below 1) shows
// corrected at once. A number box leaves text that is no number alone while the user types and
// puts the pattern's value back when it loses the focus (1 when the property had no valid text).
//
// Weekday box i drives the i-th day flag (UseSun ... UseSat), which a series lays out on the i-th
// day of the week as the system counts it, so box i carries that day's name (Monday first where
// weeks start on Monday). The named days of the position list read Sunday to Saturday, as the
// monthly pattern counts them. Setters raise propertyChanged;
// failures go to the error box under "DozevoviDecurrence", except the allowed-kind setters, which
// raise their error to the caller.
class DozevoviDecurrence : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint32 TimeFormat READ TimeFormat WRITE setTimeFormat)
  Q_PROPERTY(bool AllowDaily READ AllowDaily WRITE setAllowDaily)
  Q_PROPERTY(bool AllowWeekly READ AllowWeekly WRITE setAllowWeekly)
  Q_PROPERTY(bool AllowMonthly READ AllowMonthly WRITE setAllowMonthly)

 public:
  static constexpr char kProgId[] = "Dozevovid.DozevoviDecurrence";
  explicit DozevoviDecurrence(QWidget* parent = nullptr);
  ~DozevoviDecurrence() override;

  // Hour12 (1, default): header times "hh:nn AM/PM"; any other value "hh:nn". Used the next time
  // ScheduleItem is set.
  qint32 TimeFormat() const { return timeFormat_; }
  void setTimeFormat(qint32 value);
  // Shows the library's About box modal.
  void AboutBox();
  // The pattern being edited (the control's own object, never none): the host reads and changes it
  // directly. Starts daily, every day, from today to a year later, without end.
  CRecurrence* Recurrence() const { return recurrence_; }
  // Which kinds are offered (True each). Switching the last allowed one off raises 0x80040000
  // "This property setting would create an invalid state!" and changes nothing; switching off the
  // chosen kind chooses the first allowed one (Daily, Weekly, Monthly) instead.
  bool AllowDaily() const { return allowed_[0]; }
  void setAllowDaily(bool value);
  bool AllowWeekly() const { return allowed_[1]; }
  void setAllowWeekly(bool value);
  bool AllowMonthly() const { return allowed_[2]; }
  void setAllowMonthly(bool value);
  // The appointment whose start, end and length the header shows (none: "<Unknown>"); the control
  // only reads it. Its collection's owning control names the appointment in the caption; a copy
  // in no collection may name the collection it stands for.
  std::shared_ptr<CScheduleEl> ScheduleItem() const { return item_; }
  void setScheduleItem(const std::shared_ptr<CScheduleEl>& value, CScheduleCol* collection = nullptr);

  // Shows the pattern in the fields again.
  void Refresh();

  // The day weekday box i (0 to 6) stands for when weeks start on firstDayOfWeek.
  static Qt::DayOfWeek weekdayOfBox(int box, Qt::DayOfWeek firstDayOfWeek);

  // The design defaults (a newly placed control, which also gets a new pattern object) and the
  // container's property bag (AllowDaily, AllowWeekly, AllowMonthly, TimeFormat; the pattern and the
  // item are not kept; a bag that allows no kind reads as all allowed).
  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;
  // Puts the focus on the first field: the chosen kind of pattern.
  void FocusFirstField();

  // ---- For the library ----

  // A field that keeps the pattern, as the fields show it, from laying out any appointment besides
  // the one on `appointmentDate` (a count below 1, a day of the month past 31, an interval or an
  // end that leaves no room, an end picked before the start): named as it reads ("End after 0
  // occurences"), with the widget to correct. None when the pattern lays out another appointment.
  struct Refusal {
    QString field;
    QWidget* widget = nullptr;
  };
  std::optional<Refusal> refusal(double appointmentDate) const;
  // Moves the pattern's start as a pick in the Start picker does: the End-by picker keeps its date,
  // also when the start passes it (OK then refuses it).
  void pickStart(double date);

 signals:
  void propertyChanged(const QString& propertyName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTop();
  void buildMiddle();
  void buildBottom();
  // Stacks a section line and the frame of its group under the groups so far.
  void addGroup(QWidget* line, QWidget* frame, bool spaceAfter);
  void connectFields();
  void setCaptions();
  void setAllowed(int kind, bool value, const char* name);
  void applyAllowed();
  void showPatternFrame(int kind);
  void writeHeader();
  // Runs one user edit: ignored while the fields are being filled, failures to the box.
  template <class F>
  void edit(const char* procedure, F&& write);
  // Writes a number through the setter, then shows what the pattern kept.
  void numberEdited(NumberBox* box, qint32 value);
  void numberLeft(NumberBox* box);
  void startPicked(const QDate& date);
  void endPicked(const QDate& date);
  void setMonthInterval(int source, qint32 value);
  qint32 valueOf(const NumberBox* box) const;
  void setValueOf(NumberBox* box, qint32 value);

  CRecurrence* recurrence_;
  std::shared_ptr<CScheduleEl> item_;
  QPointer<CScheduleCol> itemCollection_;
  qint32 timeFormat_ = Hour12;
  std::array<bool, 3> allowed_{true, true, true};
  bool refreshing_ = false;
  double shownEnd_ = -1;     // the pattern's end the picker showed or took last
  bool holdingEnd_ = false;  // a start the user picks moves no end into the picker

  QWidget* tdlTop_;
  QLabel* lblStartTimeHeader_;
  QLabel* lblEndTimeHeader_;
  QLabel* lblDurationHeader_;
  QWidget* tdlMiddle_;
  QWidget* tdlBottom_;
  QButtonGroup* optMasterInterval_;
  std::array<QRadioButton*, 3> masterOptions_;
  std::array<QWidget*, 3> patternFrames_;  // fraDay, fraWeek, fraMonth
  QStackedWidget* patternStack_;
  QButtonGroup* optDay_;
  NumberBox* txtDayInterval_;
  NumberBox* txtWeekInterval_;
  std::array<QCheckBox*, 7> chkWeekday_;
  QButtonGroup* optMonth_;
  NumberBox* txtMonthDayIndex_;
  std::array<NumberBox*, 2> txtMonthInterval_;
  QComboBox* cboMonthDayOrdinal_;
  QComboBox* cboMonthDayPosition_;
  QLabel* lblRangeStart_;
  QDateEdit* dtpRangeStart_;
  QButtonGroup* optRangeEnd_;
  NumberBox* txtRangeOccurences_;
  QDateEdit* dtpRangeEnd_;
};
