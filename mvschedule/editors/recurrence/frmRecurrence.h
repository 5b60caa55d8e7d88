#pragma once

#include <QDialog>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"

class CRecurrence;
class CScheduleEl;
class DozevoviDecurrence;

// The recurrence dialog of the appointment editor: one recurrence editor (DozevoviDecurrence1) on
// a tab "Recurrence", OK and Cancel (Esc). OK is refused while the pattern is not valid: the
// dialog says "This is not a valid recurrence pattern!" and stays open. F1 is swallowed. Failures
// are shown in the error box under "frmRecurrence" and the procedure's name.
class frmRecurrence : public QDialog {
  Q_OBJECT

 public:
  explicit frmRecurrence(QWidget* parent = nullptr);
  ~frmRecurrence() override;

  // The appointment editor's recurrence command. Shows the dialog modal for an appointment being
  // edited: the header shows the item with the editor's current start date, start time (a day
  // fraction) and length, the pattern starts on that date, or is a copy of `current` when the
  // item has one, starting on `currentStart` as if the user had picked it (an end by date stays,
  // also when that start passes it). Returns the pattern the user accepted, as a new object in no
  // collection; none when the dialog was cancelled. `current` is never changed.
  static std::unique_ptr<CRecurrence> EditRecurrence(QWidget* parent, qint32 timeFormat,
                                                      const std::shared_ptr<CScheduleEl>& item, double startDate,
                                                      double startTime, qint32 length, const CRecurrence* current,
                                                      double currentStart, bool floater);

  DozevoviDecurrence* editor() const { return editor_; }

  // The appointment being edited (none after the dialog closed).
  std::shared_ptr<CScheduleEl> ScheduleItem() const { return item_; }
  void setScheduleItem(const std::shared_ptr<CScheduleEl>& value) { item_ = value; }
  // A floating dialog stays above every other window.
  bool AmIFloater() const { return amIFloater_; }
  void setAmIFloater(bool value);

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  // Shows a copy of the item with these values in the header (the item itself is not changed) and
  // starts the pattern on that date. Nothing when the item is in no collection.
  void SetChanges(double startDate, double startTime, qint32 length);

  // OK: accepts a valid pattern, refuses an invalid one (text 742, the dialog stays open).
  void Ok();
  // Accepted after a valid OK; cancelled after Cancel, Esc or the close box.
  const DialogResult& Result() const { return result_; }

  void done(int result) override;

 private:
  DozevoviDecurrence* editor_;
  std::shared_ptr<CScheduleEl> item_;
  std::shared_ptr<CScheduleEl> shown_;  // the copy in the header
  bool amIFloater_ = false;
  DialogResult result_;
};
