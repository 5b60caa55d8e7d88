#pragma once

#include <functional>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"

class CAppointmentDetailCol;
class CScheduleEl;
class QWidget;
class Schedule;

// What opening the appointment dialog came to: a modal dialog's result once it closed, or a
// modeless dialog left open beside the control (its result then reaches nobody).
struct AppointmentDialogOutcome {
  bool opened = false;         // a dialog was shown
  bool shownModeless = false;  // it stays open beside the control
  DialogResult result;         // of a modal dialog
};

// The library's dialogs as the Schedule control opens them. The editors part of the library
// installs its dialogs when the library loads; tests may install doubles. A dialog not built yet
// shows nothing.
class ScheduleDialogs {
 public:
  virtual ~ScheduleDialogs() = default;

  // ---- Occurrence picker, find dialog and About box (editors/pickers, editors/find, editors/about) ----
  // The base class opens the library's own dialogs; a double overrides what it fakes.

  // The About box, modal over the parent.
  virtual void AboutBox(QWidget* parent);
  // The occurrence picker of a series edit (EditItem after "the series"): lists every item of the
  // control's collection in the selected item's series, that one ticked, with the columns of the
  // control's view mode, and is shown modal. Accepted with the picked key sets (a
  // CAppointmentDetailCol: position, GroupId, ClusterId, UniqueKey per ticked row, in list order);
  // cancelled on Cancel, on the close box and on OK with no row ticked.
  virtual DialogResult PickOccurrences(Schedule& control, const std::shared_ptr<CScheduleEl>& selectedItem);
  // A new find dialog of the control (GoFind once BeforeFind let it): set up from the control's
  // relay, TextDisplay, AllowDelete, AllowEdit, TimeFormat, ViewMode, search history, items and
  // rooms; modal with FindDialogModal, else modeless (floating above the control's window with
  // FindDialogFloater), falling back to modal when a modeless window cannot be shown. deleteItem is
  // the control's DeleteItem, which the dialog's Del key calls. Returns once a modal dialog closed,
  // at once for a modeless one.
  virtual void Find(Schedule& control, std::function<bool(qint32)> deleteItem);
  // Closes every find dialog of the control.
  virtual void CloseAllFindWindows(Schedule& control);
  // The appointment dialog for one item of the control (the last steps of EditItem): the dialog
  // gets the control's dialog settings, the key sets of the appointments it edits (one set, or the
  // occurrences picked for a series edit) and whether it edits the series, and is filled from the
  // item; a new item (IsNew) starts as changed, so it can be saved at once. Shown modal while the
  // control's DefaultDialogModal is True, or when a modal window would block a modeless one: the
  // call returns once it closed, with its result. Otherwise shown modeless (floating above the
  // control's window with DefaultDialogFloater) and the call returns at once. Either way the item's
  // IsNew is False afterwards; the dialog keeps its own mark, so cancelling still removes a new item.
  virtual AppointmentDialogOutcome EditAppointment(Schedule& control, const std::shared_ptr<CScheduleEl>& item,
                                                   const CAppointmentDetailCol& keys, bool useSeries) {
    return {};
  }

  static ScheduleDialogs* current();
  // Installs the dialogs (not owned); nullptr goes back to none. Returns the previous ones.
  static ScheduleDialogs* install(ScheduleDialogs* dialogs);
};
