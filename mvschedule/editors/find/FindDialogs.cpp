// How the Schedule control opens and closes its find dialogs.
#include <QPointer>

#include "mvschedule/editors/find/frmFind.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "platform/ErrorBox.h"

// Copies the control's settings, items and rooms onto a new dialog before showing it, and moves
// deleteItem into it. Returns at once for a modeless dialog; a modal one holds the call until it
// closes.
void ScheduleDialogs::Find(Schedule& control, std::function<bool(qint32)> deleteItem) {
  mv::reportErrors("Schedule", "GoFind", [&] {
    ScheduleContext& d = ScheduleContext::of(control);
    // The guarded pointer turns null if the dialog is destroyed while it is open, so the final
    // delete then does nothing.
    QPointer<frmFind> dialog = new frmFind;
    dialog->setEventPass(d.eventPass.get());
    dialog->setTextDisplay(control.TextDisplay());
    dialog->setAllowDelete(control.AllowDelete());
    dialog->setAllowEdit(control.AllowEdit());
    dialog->setTimeFormat(control.TimeFormat());
    dialog->setViewMode(control.ViewMode());
    dialog->setSearchStrings(d.searchStrings.get());
    dialog->setScheduleItems(control.ScheduleItems());
    dialog->setRooms(control.Rooms());
    dialog->setDeleteItem(std::move(deleteItem));
    const bool modal = control.FindDialogModal();
    dialog->setAmIModal(modal);
    // A modal dialog is never a floater, even when the control asks for both.
    dialog->setAmIFloater(control.FindDialogFloater() && !modal);
    if (!modal) {
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      dialog->show();
      dialog->raise();
      dialog->activateWindow();
      // From here a visible modeless dialog owns itself: closing it deletes it.
      if (dialog->isVisible()) return;
      // The window system would not show it beside the control: it opens modal instead.
      dialog->setAttribute(Qt::WA_DeleteOnClose, false);
      dialog->setAmIModal(true);
      dialog->setAmIFloater(false);
    }
    dialog->exec();
    delete dialog.data();
  });
}

// Passes the control's address on, leaving the choice of windows to frmFind.
void ScheduleDialogs::CloseAllFindWindows(Schedule& control) { frmFind::CloseAll(&control); }
