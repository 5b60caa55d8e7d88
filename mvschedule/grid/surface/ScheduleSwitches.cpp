// Behaviour switches whose getters combine two stored values or whose setters do more than the
// common pattern.
#include <utility>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/DrawingGlobals.h"

// A switch that depends on another reads False while that one is off; its stored value stays and
// comes back when the other is switched on again.
bool Schedule::AllowAddDrag() const { return d_->settings.AllowAddDrag && d_->settings.AllowAdd; }
bool Schedule::AllowDblClickAdd() const { return d_->settings.AllowDblClickAdd && d_->settings.AllowAdd; }
bool Schedule::AllowInPlaceEdit() const { return d_->settings.AllowInPlaceEdit && d_->settings.AllowEdit; }
bool Schedule::AllowCopy() const { return d_->settings.AllowCopy && d_->settings.AllowMove; }
bool Schedule::AllowColumnResizing() const { return d_->settings.AllowColumnResizing && !d_->settings.AutoColumnFit; }
bool Schedule::AllowRowResizing() const { return d_->settings.AllowRowResizing && !d_->settings.AutoRowFit; }
bool Schedule::AllowTimeSelector() const { return d_->settings.AllowTimeSelector && d_->settings.AllowSelector; }

void Schedule::setConflictCheck(bool value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  d.report("ConflictCheck", "[Let]", [&] {
    const bool changed = value != d.settings.ConflictCheck;
    d.settings.ConflictCheck = value;
    // Switching on rebuilds the overlap groups; the collection skips a no-op itself.
    if (d.items) d.items->setConflictCheck(value);
    if (changed) d.refresh();
  });
  d.notify("ConflictCheck");
}

void Schedule::setAutoRedraw(bool value) {
  ScheduleContext& d = *d_;
  const bool was = d.settings.AutoRedraw;
  d.report("AutoRedraw", "[Let]", [&] {
    d.settings.AutoRedraw = value;
    if (d.month) d.month->setSetting("AutoRedraw", value);
    if (d.dayPlanner) d.dayPlanner->setSetting("AutoRedraw", value);
    if (value && !was) {
      if (std::exchange(d.state.flags.RoomsChangedUnseen, false) && d.items) d.items->RecalculateConflicts();
      d.refresh();
    }
  });
  if (value != was) d.notify("AutoRedraw");
}

void Schedule::setEnabled(bool value) {
  ScheduleContext& d = *d_;
  if (d.printing() || d.state.flags.SettingEnabled) return;
  d.state.flags.SettingEnabled = true;
  d.report("Enabled", "[Let]", [&] {
    if (isEnabled() != value) QWidget::setEnabled(value);
    setSelectedItem(nullptr);
    d.settings.Enabled = value;
    d.refresh();
    if (HostedView* view = d.currentHostedView()) view->setSetting("Enabled", value);
  });
  d.notify("Enabled");
  d.state.flags.SettingEnabled = false;
}

void Schedule::setUseUnicode(bool value) {
  ScheduleContext& d = *d_;
  d.report("UseUnicode", "[Let]", [&] {
    // Reads False where the platform cannot draw Unicode text.
    d.settings.UseUnicode = value && Globals::UnicodeAvailable();
    if (HostedView* view = d.currentHostedView()) view->setSetting("UseUnicode", value);
    Globals::CheckUnicode();
    d.refresh();
  });
  d.notify("UseUnicode");
}

void Schedule::setRightToLeft(bool value) {
  ScheduleContext& d = *d_;
  if (d.printing() || value == d.settings.RightToLeft) return;
  d.report("RightToLeft", "[Let]", [&] {
    d.settings.RightToLeft = value;
    Globals::ToggleRTLMode(d.picScreen, value);
    d.refresh();
    d.copyToHostedViews("RightToLeft", {"RightToLeft", "RightToLeft", false});
  });
  d.notify("RightToLeft");
}
