/*
 * Opens the appointment editor window for the Schedule control and puts itself in place as the
 * provider of that service. An initialiser that runs at load time installs the shared instance if
 * none is current, then registers the editors' controls by ProgID. EditAppointment makes a new
 * form, copies the control's settings and lists into it, and shows it modeless or modal. The
 * caller learns the way it was shown, and a modal form's result, from the returned outcome.
 */
#include "mvschedule/editors/LibraryDialogs.h"

#include <QApplication>
#include <QPointer>

#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/controls/Header.h"
#include "mvschedule/editors/controls/RepeatButton.h"
#include "mvschedule/editors/controls/ThreeDLine.h"
#include "mvschedule/editors/controls/TitleBar.h"
#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ControlFactory.h"
#include "platform/ErrorBox.h"

namespace {

// Control must offer a Latin-1 kProgId and a constructor that takes the parent widget; the factory
// keeps the function and can make further instances later.
template <class Control>
void registerControl(mv::ControlFactory& factory) {
  factory.registerControl(QString::fromLatin1(Control::kProgId),
                          [](QWidget* parent) -> QObject* { return new Control(parent); });
}

// The dialogs are installed before the registration block, so an error ignored in that block
// leaves them in place. Controls listed after a failing one are then not registered.
[[maybe_unused]] const bool kInstalled = [] {
  if (!ScheduleDialogs::current()) ScheduleDialogs::install(&LibraryDialogs::instance());
  mv::ignoreErrors([] {
    mv::ControlFactory& factory = mv::ControlFactory::instance();
    registerControl<ScheduleProperties>(factory);
    registerControl<Header>(factory);
    registerControl<TitleBar>(factory);
    registerControl<ThreeDLine>(factory);
    registerControl<RepeatButton>(factory);
    registerControl<DozevoviDecurrence>(factory);
  });
  return true;
}();

}  // namespace

LibraryDialogs& LibraryDialogs::instance() {
  // Built on the first call, so the load-time initialiser above can use it whatever the order in
  // which other static objects are built.
  static LibraryDialogs dialogs;
  return dialogs;
}

AppointmentDialogOutcome LibraryDialogs::EditAppointment(Schedule& control, const std::shared_ptr<CScheduleEl>& item,
                                                         const CAppointmentDetailCol& keys, bool useSeries) {
  AppointmentDialogOutcome outcome;
  if (!item) return outcome;
  // One dialog per item: an open one is brought forward instead.
  if (ScheduleModule::IsApptPropertyWindowOpen(*item, true, false)) return outcome;

  // A modeless window could not be used while a modal one is up, so it opens modal then.
  const bool blocked = QApplication::activeModalWidget() != nullptr;
  // Modal wins over floating: a form that must block is not marked as a floater, even if the
  // control asks for one.
  const bool modal = control.DefaultDialogModal() || blocked;
  const bool floater = control.DefaultDialogFloater() && !modal;
  // Modal and floating forms belong to the control's window, a plain modeless one has no parent.
  // The QPointer becomes null if the form is destroyed elsewhere, for example together with that
  // window.
  QPointer<frmApptProperties> dialog = new frmApptProperties(modal || floater ? control.window() : nullptr);
  mv::reportErrors("Schedule", "EditItem", [&] {
    dialog->setGroupApptKeys(std::make_shared<CAppointmentDetailCol>(keys));
    dialog->setAllowBrowse(control.AllowBrowse());
    dialog->setViewMode(control.ViewMode());
    dialog->setAllowRecurrences(control.AllowRecurrences());
    dialog->setAllowActivities(control.ViewMode() == vmcMonth ? false : control.AllowActivities());
    ScheduleProperties* editor = dialog->editor();
    // The length goes in before the start. The editor begins at 0:00, where 1 to 24 hours fit, and
    // setStartTime then shortens a length that would pass midnight. The other way round, a start
    // of 8:00 and a length of 20 would throw, as 16 hours are left.
    editor->setEnforceTimeLimits(control.EnforceTimeLimits());
    editor->setDayLength(control.DayLength());
    editor->setStartTime(ScheduleContext::of(control).settings.StartTime);
    editor->setAlarmText(control.DefaultDialogAlarmText());
    editor->setSubjectText(control.DefaultDialogSubjectText());
    editor->setPriorityText(control.DefaultDialogPriorityText());
    editor->setAllDayText(control.DefaultDialogAllDayText());
    editor->setAllowAlarm(control.DefaultDialogAllowAlarm());
    editor->setAllowPriority(control.DefaultDialogAllowPriority());
    dialog->setAllowCategory(control.DefaultDialogAllowCategory());
    dialog->setAllowProvider(control.DefaultDialogAllowProvider());
    dialog->setAllowNotes(control.DefaultDialogAllowNotes());
    dialog->setConflictWarn(control.ConflictWarn());
    dialog->setEventPass(ScheduleContext::of(control).eventPass.get());
    editor->setAllowCustomButton(control.DefaultDialogModal() ? false : control.DefaultDialogAllowCustomButton());
    editor->setCustomButtonText(control.DefaultDialogCustomButtonText());
    dialog->setAmIModal(modal);
    dialog->setAmIFloater(floater);
    dialog->RefreshForm(control.TimeFormat(), control.AllowEventHeader(), !control.AllowEdit() || item->ReadOnly(), item,
                        control.Categories(), control.Providers(), control.Rooms(), useSeries,
                        control.AllowExtraFields());
    // A new item can be saved as it is: closing the dialog by "save" keeps it.
    if (item->IsNew()) editor->setChanged(true);
    dialog->setCustomIconFlag(control.CustomIconFlag());
    dialog->setCustomIconRecurrence(control.CustomIconRecurrence());
    editor->setSubjectCombo(control.DefaultDialogSubjectCombo());
  });

  outcome.opened = true;
  if (!modal) {
    // From here the modeless form is told to delete itself, as this method returns while it is
    // still open.
    dialog->setDeleteWhenDone(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (dialog->isVisible()) {
      item->setIsNew(false);
      outcome.shownModeless = true;
      return outcome;
    }
    // The window system would not show it beside the control: it opens modal instead.
    dialog->setDeleteWhenDone(false);
    dialog->setAmIModal(true);
    dialog->setAmIFloater(false);
  }
  dialog->exec();
  item->setIsNew(false);
  // The form can have been destroyed while exec ran its event loop, so the pointer is tested
  // before the result is read and the form deleted.
  if (dialog) {
    outcome.result = dialog->Result();
    delete dialog.data();
  }
  return outcome;
}
