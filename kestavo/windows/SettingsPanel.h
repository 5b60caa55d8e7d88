#pragma once

#include <QGroupBox>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

#include "kestavo/data/ScheduleDb.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class Schedule;

namespace kestavo {

// "Customize Schedule" (`Frame5`): the working day, the grid interval and the four switches of
// the schedule, as the settings row stores them. Hidden until asked for.
class SettingsPanel : public QGroupBox {
  Q_OBJECT

 public:
  using ButtonMaker = std::function<QPushButton*(int index, QWidget* parent)>;
  // The check boxes of `Check1`.
  enum Switch { AutosizeRows = 0, AutosizeColumns = 1, PromptSave = 2, ShowSubject = 3 };

  explicit SettingsPanel(const ButtonMaker& makeButton, QWidget* parent = nullptr);

  // Shows a stored row: the hours and their AM/PM, the interval as stored, the switches.
  void showSettings(const SettingsRow& row);
  // The row the fields describe, or nullopt after telling the user what is wrong: an end not at
  // least an hour after the start ("End time must be later than Start time!"), an AM/PM box that
  // is neither, a grid interval that is not a whole number.
  std::optional<SettingsRow> entered() const;

  QSpinBox* hour(int i) const { return fpLongInteger1_[i]; }
  QComboBox* combo(int i) const { return Combo1_[i]; }
  QCheckBox* check(int i) const { return Check1_[i]; }

 private:
  std::array<QSpinBox*, 2> fpLongInteger1_{};
  std::array<QComboBox*, 3> Combo1_{};
  std::array<QCheckBox*, 4> Check1_{};
};

// Puts a settings row on the schedule: start time, day length, increment (only 5, 10, 15, 20, 30
// or 60 minutes; another interval leaves it), fit or resize of rows and columns, subject or display
// text. The control's refusal of a value raises its error.
void applySettings(Schedule& schedule, const SettingsRow& row);

// The increments the grid interval may take.
bool isGridInterval(int minutes);

// The hours the schedule shows of each day: `hours` hours from `start`.
struct DayHours {
  QTime start;
  int hours = 0;

  static DayHours of(const Schedule& schedule);
  static DayHours of(const SettingsRow& row);
  // The widest hours the panel offers: 12 AM to 11 PM, for an end hour of 12 AM is refused.
  static DayHours widest();
  // "8:00 AM to 5:00 PM".
  QString text() const;
  // "5:00 PM".
  QString endText() const;
  // True when the schedule draws the appointment: an all-day one in its band, a timed one when a
  // minute of it lies within the hours.
  bool shows(const AppointmentRow& row) const;
  // True when these hours hold all of `other`'s: whatever `other` shows, these show too.
  bool covers(const DayHours& other) const;

 private:
  // The hours' first minute of the day, and the minute after their last.
  int from() const;
  int to() const;
};

}  // namespace kestavo
