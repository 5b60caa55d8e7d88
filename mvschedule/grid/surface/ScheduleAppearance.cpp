// Appearance properties with rules of their own: the five fonts and the getters that repair or
// combine their stored values.
#include "mvschedule/grid/layout/ViewSwitch.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

// Every font setter: guard, store with the base size, measure again, repaint.
void applyFont(ScheduleContext& d, FontRole role, const char* name, const QFont& value) {
  // While printing, neither the store nor the notice happens. Past this guard the notice goes out
  // even if a step inside the report fails.
  if (d.printing()) return;
  d.report(name, "[Set]", [&] {
    d.setFont(role, value);
    if (role == FontRole::Font) {
      // Only the hosted view of the current mode is updated here, and only once it exists. The
      // control's own slot keeps the font as given, while the view gets the result of hostedFont.
      if (d.viewMode() == vmcMonth && d.month) d.month->setSetting("Font", ViewSwitch::hostedFont(value));
      if (d.viewMode() == vmcList && d.dayPlanner) d.dayPlanner->setSetting("Font", ViewSwitch::hostedFont(value));
    } else if (role == FontRole::DayRoomFont && d.viewMode() == vmcMonth && d.month) {
      d.month->setSetting("HeaderFont", value);
    }
    // Measuring comes after setFont, so that it works from the new font, and before the repaint,
    // which relies on the new measurements.
    d.setupFont();
    d.cache.SetDirty();
    d.refresh();
  });
  d.notify(name);
}

}  // namespace

QFont Schedule::Font() const { return d_->font(FontRole::Font); }
void Schedule::setFont(const QFont& value) { applyFont(*d_, FontRole::Font, "Font", value); }
QFont Schedule::TimeFont() const { return d_->font(FontRole::TimeFont); }
void Schedule::setTimeFont(const QFont& value) { applyFont(*d_, FontRole::TimeFont, "TimeFont", value); }
QFont Schedule::DayRoomFont() const { return d_->font(FontRole::DayRoomFont); }
void Schedule::setDayRoomFont(const QFont& value) { applyFont(*d_, FontRole::DayRoomFont, "DayRoomFont", value); }
QFont Schedule::CategoryFont() const { return d_->font(FontRole::CategoryFont); }
void Schedule::setCategoryFont(const QFont& value) { applyFont(*d_, FontRole::CategoryFont, "CategoryFont", value); }
QFont Schedule::ProviderFont() const { return d_->font(FontRole::ProviderFont); }
void Schedule::setProviderFont(const QFont& value) { applyFont(*d_, FontRole::ProviderFont, "ProviderFont", value); }

qint32 Schedule::AppointmentBorderWidth() const {
  const qint32 stored = d_->settings.AppointmentBorderWidth;
  // Widths 0 to 10 pass unchanged. Anything outside reads as 0 instead of being clamped, so 11
  // gives 0, not 10; the stored value stays as it was.
  return stored < 0 || stored > 10 ? 0 : stored;
}

bool Schedule::AllowEventHeader() const {
  // The layout state can hide the header while the setting stays on, so callers that need the
  // effective answer must ask this getter, not the setting.
  return d_->settings.AllowEventHeader && !d_->state.layout.HideEventHeader;
}

QString Schedule::AppointmentsSingular() const {
  // Empty means no caption of its own: the resource text is fetched on each call and never stored.
  return d_->settings.AppointmentsSingular.isEmpty() ? ResText(369) : d_->settings.AppointmentsSingular;
}

QString Schedule::AppointmentsPlural() const {
  return d_->settings.AppointmentsPlural.isEmpty() ? ResText(370) : d_->settings.AppointmentsPlural;
}
