/*
 * Moves the schedule's settings between a stored row, the entry fields and the schedule control,
 * and does the arithmetic on the hours a day shows. To show a row, its 24-hour times are split
 * into an hour and AM/PM; reading the fields joins them again, checks them and derives the day
 * length in whole hours. The panel neither stores nor applies what it reads: it hands back a row,
 * and applying works from a row alone. The hours are compared in minutes from midnight, with the
 * end minute left out.
 */
#include "kestavo/windows/SettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <algorithm>

#include "kestavo/startup/AppMessages.h"
#include "mvschedule/grid/surface/Schedule.h"

namespace kestavo {
namespace {

QString indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

// A stored time of day ("HH:mm"); midnight for a text that is none.
QTime storedTime(const QString& stored) {
  QTime t;
  // Older settings rows hold "8:00:00 AM".
  for (const char* format : {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss", "h:mm:ss AP", "h:mm AP"}) {
    // The forms are tried in order, and the C locale reads AM and PM in English whatever the
    // system's language.
    t = QLocale::c().toTime(stored.trimmed(), QLatin1String(format));
    if (t.isValid()) return t;
  }
  return QTime(0, 0);
}

// A time of day as the page names the hours: "5:00 PM".
QString hoursTime(const QTime& time) { return QLocale::c().toString(time, QStringLiteral("h:mm AP")); }

// A stored time of day as the panel's hour and AM/PM.
std::pair<int, QString> twelveHour(const QString& stored) {
  // Only the hour is used: 00:00 gives 12 AM, 08:30 gives 8 AM, 12:00 gives 12 PM and 17:00 gives
  // 5 PM.
  const int h = storedTime(stored).hour();
  return {h % 12 == 0 ? 12 : h % 12, h < 12 ? QStringLiteral("AM") : QStringLiteral("PM")};
}

// The hour and AM/PM as a time of day: 12 AM is midnight, 12 PM noon; nullopt for another text.
std::optional<QTime> dayTime(int hour, const QString& amPm) {
  const QString t = amPm.trimmed();
  const bool am = t.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
  if (!am && t.compare(QLatin1String("PM"), Qt::CaseInsensitive) != 0) return std::nullopt;
  // 12 % 12 is 0, so 12 AM becomes 0:00 and 12 PM becomes 12:00, while 5 PM becomes 17:00.
  return QTime(hour % 12 + (am ? 0 : 12), 0);
}

// A stored switch as the box shows it: 1 ticked, 0 clear, any other value the third state (which
// fits rows or columns but does not show subjects, as the stored value did).
void showSwitch(QCheckBox* box, int value) {
  // Two states for 0 and 1, or the user's clicks would run through the third state as well.
  box->setTristate(value != 0 && value != 1);
  box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// The third state reads back as 2 whatever number was stored, so a -1 that was shown comes back as
// 2.
int switchValue(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    default: return 2;
  }
}

}  // namespace

bool isGridInterval(int minutes) {
  for (int m : {5, 10, 15, 20, 30, 60}) {
    if (m == minutes) return true;
  }
  return false;
}

SettingsPanel::SettingsPanel(const ButtonMaker& makeButton, QWidget* parent)
    : QGroupBox(QStringLiteral("Customize Schedule"), parent) {
  setObjectName(QStringLiteral("Frame5"));
  auto* grid = new QGridLayout(this);
  const char* labels[] = {"Start Time", "End Time"};
  const int hours[] = {8, 5};
  const char* halves[] = {"AM", "PM"};
  for (int i = 0; i < 2; ++i) {
    fpLongInteger1_[i] = new QSpinBox(this);
    fpLongInteger1_[i]->setObjectName(indexed("fpLongInteger1", i));
    fpLongInteger1_[i]->setRange(1, 12);
    fpLongInteger1_[i]->setValue(hours[i]);
    Combo1_[i] = new QComboBox(this);
    Combo1_[i]->setObjectName(indexed("Combo1", i));
    Combo1_[i]->setEditable(true);
    // Text typed into the box is taken as typed without joining the list, so entered() has to
    // check it.
    Combo1_[i]->setInsertPolicy(QComboBox::NoInsert);
    Combo1_[i]->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
    Combo1_[i]->setCurrentText(QLatin1String(halves[i]));
    auto* label = new QLabel(QLatin1String(labels[i]), this);
    label->setBuddy(fpLongInteger1_[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(fpLongInteger1_[i], i, 1);
    grid->addWidget(Combo1_[i], i, 2);
  }
  Combo1_[2] = new QComboBox(this);
  Combo1_[2]->setObjectName(indexed("Combo1", 2));
  Combo1_[2]->setEditable(true);
  Combo1_[2]->setInsertPolicy(QComboBox::NoInsert);
  for (int m : {5, 10, 15, 20, 30, 60}) Combo1_[2]->addItem(QString::number(m));
  Combo1_[2]->setCurrentText(QStringLiteral("30"));
  auto* interval = new QLabel(QStringLiteral("Grid Interval"), this);
  interval->setBuddy(Combo1_[2]);
  grid->addWidget(interval, 2, 0);
  grid->addWidget(Combo1_[2], 2, 1, 1, 2);

  const char* switches[] = {"Autosize Rows", "Autosize Columns", "Prompt to Save on Quit", "Show Subject on Calendar"};
  for (int i = 0; i < 4; ++i) {
    Check1_[i] = new QCheckBox(QLatin1String(switches[i]), this);
    Check1_[i]->setObjectName(indexed("Check1", i));
    // A box shown in its third state goes back to two states once the user clicks it.
    connect(Check1_[i], &QCheckBox::clicked, Check1_[i], [box = Check1_[i]] {
      if (box->isTristate() && box->checkState() != Qt::PartiallyChecked) box->setTristate(false);
    });
    grid->addWidget(Check1_[i], 3 + i, 0, 1, 3);
  }
  auto* buttons = new QHBoxLayout;
  // Save Settings (3) and Close (23) come from the window's maker, so their clicks reach the
  // window's handler and not this panel.
  buttons->addWidget(makeButton(3, this));
  buttons->addWidget(makeButton(23, this));
  grid->addLayout(buttons, 7, 0, 1, 3);
  // Hidden explicitly, so showing the page does not bring the panel up with it.
  setVisible(false);
}

void SettingsPanel::showSettings(const SettingsRow& row) {
  const QString stored[] = {row.dayStart, row.dayEnd};
  for (int i = 0; i < 2; ++i) {
    const auto [hour, half] = twelveHour(stored[i]);
    fpLongInteger1_[i]->setValue(hour);
    Combo1_[i]->setCurrentText(half);
  }
  Combo1_[2]->setCurrentText(QString::number(row.gridInterval));
  const int values[] = {row.autosizeRow, row.autosizeCol, row.promptSave, row.showSubject};
  for (int i = 0; i < 4; ++i) showSwitch(Check1_[i], values[i]);
}

std::optional<SettingsRow> SettingsPanel::entered() const {
  const auto start = dayTime(fpLongInteger1_[0]->value(), Combo1_[0]->currentText());
  const auto end = dayTime(fpLongInteger1_[1]->value(), Combo1_[1]->currentText());
  if (!start || !end) {
    mv::MsgBox(QStringLiteral("Start and End Time must be AM or PM."), mv::pbOKOnly | mv::piCritical,
               QStringLiteral("Day Length"));
    return std::nullopt;
  }
  // The seconds are negative for an end before the start, so a day cannot run past midnight: 8 AM
  // to 5 PM is 32400 / 3600 = 9, but 8 PM to 6 AM is -14. An end of 12 AM is 0:00 and so is
  // refused for any start.
  const int hours = start->secsTo(*end) / 3600;
  if (hours < 1) {
    mv::MsgBox(QStringLiteral("End time must be later than Start time!"), mv::pbOKOnly | mv::piCritical,
               QStringLiteral("Day Length"));
    return std::nullopt;
  }
  bool isNumber = false;
  const int interval = Combo1_[2]->currentText().trimmed().toInt(&isNumber);
  // Whole numbers from 1 up pass: 7 is accepted into the row, and applySettings() then leaves the
  // schedule's increment alone.
  if (!isNumber || interval < 1) {
    mv::MsgBox(QStringLiteral("Grid Interval must be a whole number of minutes."), mv::pbOKOnly | mv::piExclamation,
               QStringLiteral("Grid Interval"));
    return std::nullopt;
  }
  SettingsRow row;
  row.dayStart = start->toString(QStringLiteral("HH:mm"));
  row.dayEnd = end->toString(QStringLiteral("HH:mm"));
  row.length = hours;
  row.gridInterval = interval;
  row.autosizeRow = switchValue(Check1_[AutosizeRows]);
  row.autosizeCol = switchValue(Check1_[AutosizeColumns]);
  row.promptSave = switchValue(Check1_[PromptSave]);
  row.showSubject = switchValue(Check1_[ShowSubject]);
  return row;
}

// Runs from top to bottom and stops where the schedule throws: what stands above is then applied
// and what follows is not.
void applySettings(Schedule& schedule, const SettingsRow& row) {
  schedule.setStartTime(row.dayStart);
  schedule.setDayLength(row.length);
  if (isGridInterval(row.gridInterval)) schedule.setScheduleIncrement(ScheduleIncrementConstants(row.gridInterval));
  schedule.setAutoRowFit(row.autosizeRow != 0);
  // Fitting and resizing by hand exclude each other: a nonzero switch fits the rows and stops the
  // user from resizing them.
  schedule.setAllowRowResizing(row.autosizeRow == 0);
  schedule.setAutoColumnFit(row.autosizeCol != 0);
  schedule.setAllowColumnResizing(row.autosizeCol == 0);
  schedule.setTextDisplay(row.showSubject == 1 ? ttdcSubject : ttdcDisplayText);
}

DayHours DayHours::of(const Schedule& schedule) { return DayHours{storedTime(schedule.StartTime()), schedule.DayLength()}; }

DayHours DayHours::of(const SettingsRow& row) { return DayHours{storedTime(row.dayStart), row.length}; }

DayHours DayHours::widest() { return DayHours{QTime(0, 0), 23}; }

QString DayHours::text() const { return QStringLiteral("%1 to %2").arg(hoursTime(start), endText()); }

// QTime wraps at midnight: 12 AM plus 23 hours is 11 PM, and plus 24 hours is 12 AM again.
QString DayHours::endText() const { return hoursTime(start.addSecs(hours * 3600)); }

bool DayHours::shows(const AppointmentRow& row) const {
  if (row.allDay) return true;
  const int begins = row.startTime.msecsSinceStartOfDay() / 60000;
  // With hours of 8 AM to 5 PM (480 to 1020), 30 minutes from 7:45 end at 495 and show, but from
  // 7:30 they end at 480 and do not. A length of 0 counts as one minute, so such an appointment
  // still shows at its start.
  return begins < to() && begins + std::max(row.length, 1) > from();
}

bool DayHours::covers(const DayHours& other) const { return from() <= other.from() && to() >= other.to(); }

int DayHours::from() const { return start.msecsSinceStartOfDay() / 60000; }

int DayHours::to() const { return from() + hours * 60; }

}  // namespace kestavo
