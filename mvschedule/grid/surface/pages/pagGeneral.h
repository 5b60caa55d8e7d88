#pragma once

#include "mvschedule/grid/surface/pages/SchedulePropertyPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The "General" page: DayLength, StartTime, HeaderDateFormat and eight switches. A text box
// selects its whole text when it gets the focus; the start time and day length are checked when
// their boxes lose it and again before an apply. The DateFormat label and box stay hidden and are
// never read or applied: the control has no such property. Failures are shown in the error box
// under "pagGenreal".
class pagGeneral : public SchedulePropertyPage {
  Q_OBJECT

 public:
  explicit pagGeneral(QWidget* parent = nullptr);

  // Check boxes from the switches, the day length, the start time as "hh:mm AM/PM" (both the last
  // accepted values), and the header date format, whose label and box are hidden in views 1 and 4.
  void SelectionChanged(const QList<Schedule*>& controls) override;
  // Checks both times, then for each control, with its drawing paused: the six Allow/Conflict
  // switches, StartTime, DayLength, Enabled, CategoryBar and (outside views 1 and 4, and only
  // when the box was loaded) HeaderDateFormat. A start time or day length the control's setters
  // would refuse is refused with their error before any control is touched.
  bool ApplyChanges(const QList<Schedule*>& controls) override;
  QSize designSize() const override;

  // Not a date or time: the last accepted text comes back. Otherwise it is rewritten as
  // "hh:mm AM/PM" and accepted, and the day length box is cut to the hours left in the day.
  void CheckStartTime();
  // Not numeric: the last accepted day length comes back. Otherwise cut to its whole part; outside
  // 1 to 24 (text 404) or past midnight after the start time (text 405) a warning box and the last
  // accepted value; else accepted.
  void CheckDayLength();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void edited();

  QLineEdit* txtDayLength_;
  QLineEdit* txtStartTime_;
  QLabel* lblHeaderDateFormat_;
  QPlainTextEdit* txtHeaderDateFormat_;
  QList<QCheckBox*> switches_;
  QString lastStartTime_;
  qint32 lastDayLength_ = 1;
  // The format as the control holds it: its line breaks are carriage returns, the box's are not.
  QString loadedHeaderDateFormat_;
  bool headerDateFormatLoaded_ = false;
  bool loading_ = false;
};
