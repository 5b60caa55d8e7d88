#pragma once

class QWidget;

// The library's dialogs as the Schedule control opens them. The dialogs install themselves when
// their part of the library is built; until then (and in tests with a double of their own) a
// control opens none.
class ScheduleDialogs {
 public:
  virtual ~ScheduleDialogs() = default;

  // The About box, modal over the parent.
  virtual void AboutBox(QWidget* parent) = 0;

  static ScheduleDialogs* current();
  // Installs the dialogs (not owned); nullptr goes back to none. Returns the previous ones.
  static ScheduleDialogs* install(ScheduleDialogs* dialogs);
};
