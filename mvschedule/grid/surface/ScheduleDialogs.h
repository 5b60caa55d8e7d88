#pragma once

#include <functional>
#include <memory>

#include "mvschedule/editors/DialogResult.h"

class CScheduleEl;
class QWidget;
class Schedule;

// The library's dialogs as the Schedule control opens them. The dialogs install themselves when
// their part of the library is built; until then (and in tests with a double of their own) a
// control opens none.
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

  static ScheduleDialogs* current();
  // Installs the dialogs (not owned); nullptr goes back to none. Returns the previous ones.
  static ScheduleDialogs* install(ScheduleDialogs* dialogs);
};
