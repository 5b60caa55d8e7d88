// ExportHTML: the checks of the control's side and the copy of its state the export writes from.
#include <QScopeGuard>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/html/CHTMLExport.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

// Exports the schedule as HTML from a copy of the control's state. ExportHTML first refuses what
// cannot be laid out, then marks the export busy, takes the snapshot and hands it to an exporter,
// whose progress signals are raised as the control's events. In the snapshot rooms are numbered
// from 1, and an item whose room is empty or unknown gets 0, so a stale name cannot index past the
// room list.
qint32 roomIndexOf(const CRoomCol& rooms, const QString& room) {
  if (room.isEmpty()) return 0;
  const qint32 index = rooms.GetIndex(room);
  return index >= 1 && index <= rooms.Count() ? index : 0;
}

// Copies values rather than pointers, so a host that changes items or settings in an export event
// does not alter the snapshot halfway. Both d.items and d.rooms must exist.
HtmlSnapshot snapshotOf(ScheduleContext& d) {
  Schedule& q = d.q;
  GridGeometry& geometry = d.geometry();
  HtmlSnapshot s;
  s.viewMode = q.ViewMode();
  s.textDisplay = q.TextDisplay();
  s.dayLength = q.DayLength();
  s.scheduleIncrement = q.ScheduleIncrement();
  s.minDate = q.MinDate();
  s.maxDate = q.MaxDate();
  s.backColor = q.BackColor();
  s.blackOutColor = q.BlackOutColor();
  s.timeFormat = q.TimeFormat();
  s.headerDateFormat = q.HeaderDateFormat();
  s.appointmentsSingular = q.AppointmentsSingular();
  s.firstSlotMinutes = geometry.startMinutes();
  s.rowHeight = geometry.rowHeight();
  s.columnWidth = geometry.columnWidth();
  s.leftMargin = s.viewMode >= 3 ? geometry.leftMarginCor() : d.state.layout.TimeMarginWidth;
  // Room i lands at index i - 1 of the vector, while roomIndex keeps counting from 1.
  for (qint32 i = 1; i <= d.rooms->Count(); ++i) s.rooms.push_back(d.rooms->Item(i)->Name());
  s.items.reserve(std::size_t(d.items->Count()));
  qint32 position = 0;
  for (const std::shared_ptr<CScheduleEl>& item : *d.items) {
    HtmlItem copy;
    copy.position = ++position;
    copy.key = item->UniqueKey();
    copy.startDate = item->StartDate();
    // Start times are fractions of a day: 0.375 * 1440 gives 540 minutes, 9:00. Rounding keeps a
    // product such as 559.9999 from losing a minute.
    copy.startMinutes = qint32(std::lround(item->GetStartTime() * 1440));
    copy.length = item->Length();
    copy.blackOut = item->BlackOut();
    copy.backColor = item->BackColor();
    copy.foreColor = item->ForeColor();
    copy.displayText = item->DisplayText();
    copy.subject = item->Subject();
    copy.roomIndex = roomIndexOf(*d.rooms, item->Room());
    s.items.push_back(std::move(copy));
  }
  return s;
}

}  // namespace

bool Schedule::ExportHTML(CHTMLParameters& oHTMLParameters) {
  ScheduleContext& d = *d_;
  if (d.state.htmlExport.Busy) return false;
  const qint32 mode = ViewMode();
  // Every appointment must stand alone in its overlap group: a table cell holds one appointment.
  if (mode <= 5 && d.items->Count() > 0 && d.items->Conflicts()->Count() != d.items->Count()) throw ResError(417);
  // The checks come before Busy is set and outside reportErrors, so their errors go straight to
  // the caller.
  if ((mode == 1 || mode == 2 || mode == 4 || mode == 5) && d.rooms->Count() == 0) throw ResError(422);
  if (mode == 9 && !d.dayPlanner)
    throw mv::MvError::plain(QStringLiteral("The day planner view cannot be exported as HTML in this version."));

  d.state.htmlExport.Busy = true;
  // Clears the mark on every way out, exceptions included; left set, it would make every later
  // export return false.
  const auto done = qScopeGuard([&] { d.state.htmlExport.Busy = false; });
  return mv::reportErrors("Schedule", "ExportHTML", false, [&] {
    CHTMLExport exporter(snapshotOf(d));
    connect(&exporter, &CHTMLExport::HTMLStart, this, [&d] { d.events.raise<&Schedule::HTMLStart>(); });
    connect(&exporter, &CHTMLExport::HTMLPercentDone, this,
            [&d](qint32 percent) { d.events.raise<&Schedule::HTMLPercentDone>(percent); });
    connect(&exporter, &CHTMLExport::HTMLDone, this, [&d] { d.events.raise<&Schedule::HTMLDone>(); });
    if (mode == 9) return d.dayPlanner->ExportHTML(oHTMLParameters, exporter.state().textDisplay, exporter);
    return exporter.Build(oHTMLParameters);
  });
}
