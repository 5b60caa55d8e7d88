#pragma once

#include <QDialog>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"
#include "mvschedule/grid/surface/ScheduleConstants.h"

class CScheduleCol;
class CScheduleEl;
class QTreeWidget;

// The items of one day of the month view, one line each; a double-click or Enter on a line
// accepts the dialog with that item's UniqueKey, Esc and the close box cancel it. The window cannot
// be made smaller than it opens. F1 is swallowed. Failures are shown in the error box under
// "frmMoreAppointments" and the procedure's name.
class frmMoreAppointments : public QDialog {
  Q_OBJECT

 public:
  explicit frmMoreAppointments(QWidget* parent = nullptr);
  ~frmMoreAppointments() override;

  // The month view's way in: a dialog captioned with the collection's plural noun, listing the
  // items that start on the day (within 1e-11) in collection order, shown modal; its result.
  static DialogResult Choose(QWidget* parent, CScheduleCol* items, double displayDate,
                             TextDisplayConstants textDisplay);

  // ttdcSubject (1): lines show Subject; any other value DisplayText. 0 at load.
  qint32 TextDisplay() const { return textDisplay_; }
  void setTextDisplay(qint32 value) { textDisplay_ = value; }
  // The day listed (its date part); the list's header shows it.
  double DisplayDate() const { return displayDate_; }
  void setDisplayDate(double value);
  // Appends the item's line: its text cut to the first line; the tool tip as the owning control's
  // ToolTipTextDisplay says. No item is ignored.
  void AddAppointment(const std::shared_ptr<CScheduleEl>& oScheduleItem);

  // Accepts with the selected line's UniqueKey; nothing while no line is selected.
  void SelectComplete();
  // How the dialog ended: cancelled until a line was chosen.
  const DialogResult& Result() const { return result_; }

  QTreeWidget* list() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  qint32 textDisplay_ = ttdcDisplayText;
  double displayDate_ = 0;
  DialogResult result_;
  QTreeWidget* list_;
};
