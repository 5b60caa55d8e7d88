#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"
#include "mvschedule/grid/surface/ScheduleConstants.h"

class CRoomCol;
class CScheduleCol;
class CScheduleEl;
class QTreeWidget;

// The occurrence picker: lists every item of a series (the items of ScheduleItems whose GroupId
// equals SelectedItem's, without regard to case) with a check box, the selected item ticked, and
// returns the ticked ones as key sets. The opener sets Rooms, TimeFormat, ViewMode, TextDisplay,
// ScheduleItems and SelectedItem in this order and shows it modal; Result() tells how it ended.
// Its width is fixed, its height can grow. F1 is swallowed. Failures are shown in the error box
// under "frmGroupSelect" and the procedure's name.
class frmGroupSelect : public QDialog {
  Q_OBJECT

 public:
  explicit frmGroupSelect(QWidget* parent = nullptr);
  ~frmGroupSelect() override;

  // Turns an item's Room into the room name; none leaves the room cells empty.
  CRoomCol* Rooms() const;
  void setRooms(CRoomCol* value);
  // Hour12: start times "hh:nn AM/PM"; otherwise "hh:nn".
  ScheduleTimeFormats TimeFormat() const { return timeFormat_; }
  void setTimeFormat(ScheduleTimeFormats value) { timeFormat_ = value; }
  // Chooses the columns: text; date unless views 1 and 4; room when there are rooms, unless views 0
  // and 3; start time. Every row fills the cells of the columns shown.
  ViewModeConstants ViewMode() const { return viewMode_; }
  void setViewMode(ViewModeConstants value);
  // ttdcSubject: rows show Subject; otherwise DisplayText.
  TextDisplayConstants TextDisplay() const { return textDisplay_; }
  void setTextDisplay(TextDisplayConstants value) { textDisplay_ = value; }
  // The collection holding the series; its owner's AppointmentsSingular heads the first column.
  CScheduleCol* ScheduleItems() const;
  void setScheduleItems(CScheduleCol* value);
  // The item the user opened: fills the list with its series, itself ticked and selected.
  std::shared_ptr<CScheduleEl> SelectedItem() const { return selected_; }
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& value);

  // Tick every row / clear every tick.
  void SelectAll();
  void UnselectAll();
  // OK: accepted with one key set per ticked row, in list order (cancelled when none is ticked).
  void Ok();
  // How the dialog ended: cancelled until OK accepted it.
  const DialogResult& Result() const { return result_; }

  QTreeWidget* list() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fitColumns();
  void buildColumns();
  void fill();
  void writeNoun();
  // Rooms, else the collection's room list.
  const CRoomCol* roomList() const;

  QPointer<CRoomCol> rooms_;
  QPointer<CScheduleCol> items_;
  std::shared_ptr<CScheduleEl> selected_;
  ScheduleTimeFormats timeFormat_ = Hour12;
  ViewModeConstants viewMode_ = vmcNormalDayTopTimeLeft;
  TextDisplayConstants textDisplay_ = ttdcDisplayText;
  bool showDate_ = true;
  bool showRoom_ = false;
  DialogResult result_;
  QTreeWidget* list_;
};
