// Repeating appointments on the schedule page. The control lays a pattern out only up to the last
// day it shows (one day in the Daily view), while the window stores whatever its items hold: the
// window adds the occurrences after that day itself, so each is stored and shows on its own day.
// The occurrences of a series share its GroupId, stored with each row, so a series made to repeat
// anew replaces its stored occurrences also on days not shown, when the schedule is saved. Opened
// on the grid, a stored series brings its occurrences of other days along: the control asks
// whether the series is meant, and edits it, from the items it holds.
#include <QLocale>
#include <QMetaObject>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>

#include "kestavo/startup/AppMessages.h"
#include "kestavo/windows/BusyCursor.h"
#include "kestavo/windows/ScheduleSwitches.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/RecurrenceSeries.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace kestavo {
namespace {

// How far a pattern without an end is booked.
constexpr int kHorizonYears = 1;

bool inSeries(const CScheduleEl& item, const QString& group) {
  return item.GroupId().compare(group, Qt::CaseInsensitive) == 0;
}

qint64 dayOf(double date) { return mv::OleDate::toDate(date).toJulianDay(); }

}  // namespace

void frmmain::Schedule1_AfterRecurrenceEdit(qint32 Index, CRecurrence*& Recurrence) {
  if (loading_ || !Recurrence) return;
  // The control lays the occurrences out as soon as this event has passed: the pointer is busy
  // from the first of them until the series is complete.
  seriesBusy_ = std::make_unique<BusyCursor>();
  const bool queued = reportErrors("frmmain", "Schedule1_AfterRecurrenceEdit", false, [&] {
    const std::shared_ptr<CScheduleEl> item = schedule_->ScheduleItems()->Item(ItemKey(Index));
    if (!item) return false;
    PendingSeries series;
    series.item = item;
    series.group = item->GroupId();
    const double first = Recurrence->StartDate();
    double last = 0;
    switch (Recurrence->EndType()) {
      case recNoEnd:
        series.horizon = mv::OleDate::toDate(first).addYears(kHorizonYears).addDays(-1);
        last = mv::OleDate::fromDate(*series.horizon);
        break;
      case recEndByInterval: last = mv::model::kMaxDate; break;
      case recEndByDate: last = Recurrence->EndDate(); break;
      default: return false;
    }
    RecurrenceSeries::expand(*Recurrence, item->StartDate(), first, last, QLocale::system().firstDayOfWeek(),
                             [&series](double date) {
                               series.dates << date;
                               return true;
                             });
    pendingSeries_ = std::move(series);
    // The control may drop the former pattern's occurrences first.
    QMetaObject::invokeMethod(this, [this] { completeSeries(); }, Qt::QueuedConnection);
    return true;
  });
  if (!queued) seriesBusy_.reset();
}

void frmmain::completeSeries() {
  const auto idle = qScopeGuard([this] { seriesBusy_.reset(); });
  if (!pendingSeries_) return;
  const PendingSeries series = std::move(*pendingSeries_);
  pendingSeries_.reset();
  CScheduleCol* items = schedule_->ScheduleItems();
  const std::shared_ptr<CScheduleEl> item = series.item.lock();
  // Gone meanwhile (the dialog cancelled a new item, the range was read again): nothing to complete.
  if (!item || item->Parent() != items) return;
  // The former pattern's occurrences left the grid without a delete event, and those of other
  // days were never read: the save that stores the new ones removes every one of them.
  if (!repeatedAnew_.contains(series.group, Qt::CaseInsensitive)) repeatedAnew_ << series.group;
  QList<JournalEntry> changes = {JournalEntry{JournalEntry::Change::Repeated, item->GUID(), rowOf(*item)}};
  reportErrors("frmmain", "completeSeries", [&] {
    QSet<qint64> days;
    for (const auto& member : *items) {
      if (inSeries(*member, series.group)) days << dayOf(member->StartDate());
    }
    RedrawOff off(*schedule_);
    const bool quiet = items->SuppressEvents();
    items->setSuppressEvents(true);
    const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
    bool added = false;
    for (double date : series.dates) {
      if (days.contains(dayOf(date))) continue;
      const std::shared_ptr<CScheduleEl> occurrence = items->Clone(item, QString());
      occurrence->setStartDate(date);
      occurrence->setGroupId(item->GroupId());
      occurrence->setId(0);
      added = items->AddObject(occurrence, 0, false) != nullptr || added;
      days << dayOf(date);
    }
    if (added) items->RecalculateConflicts();
  });
  // The occurrences the control laid out and those added here, kept for recovery in one write.
  for (const auto& member : *items) {
    if (member != item && inSeries(*member, series.group)) {
      changes << JournalEntry{JournalEntry::Change::Added, member->GUID(), rowOf(*member)};
      seeStart(member);
    }
  }
  keepEditsForRecovery();
  reportErrors("frmmain", "keepForRecovery", [&] { journal_.record(changes); });
  MonthView1_GetDayBold();
  if (series.horizon) {
    AppMsgBox(QStringLiteral("This appointment repeats without an end. Kestavo books it up to %1, a year ahead; to go "
                             "on after that day, make it repeat again from there.")
                  .arg(QLocale().toString(*series.horizon, QLocale::LongFormat)),
              mv::pbOKOnly | mv::piInformation);
  }
}

void frmmain::Schedule1_ScheduleItemDblClick(qint32 ItemIndex, qint16, qint16) {
  if (loading_) return;
  reportErrors("frmmain", "Schedule1_ScheduleItemDblClick", [&] { holdStoredSeries(ItemIndex); });
}

void frmmain::holdStoredSeries(qint32 index) {
  CScheduleCol* items = schedule_->ScheduleItems();
  const std::shared_ptr<CScheduleEl> item = index >= 1 && index <= items->Count() ? items->Item(ItemKey(index)) : nullptr;
  if (!item) return;
  const QString group = item->GroupId();
  // A series made to repeat anew is all on the grid: its stored occurrences go at the next save.
  if (group.trimmed().isEmpty() || repeatedAnew_.contains(group, Qt::CaseInsensitive)) return;
  const QList<AppointmentRow> rows = ScheduleDb(folders_.dataFolder).loadSeries(group);
  QSet<qint64> held;
  for (const auto& member : *items) {
    if (member->Id() > 0) held << member->Id();
  }
  QList<AppointmentRow> missing;
  for (const AppointmentRow& row : rows) {
    if (!held.contains(row.key)) missing << row;
  }
  if (missing.isEmpty()) return;
  // Years of a series are thousands of rows.
  BusyCursor busy;
  // They are held as they are stored: nothing to save that was not before.
  const bool dirty = schedule_->IsDirty();
  {
    const QScopedValueRollback<bool> loading(loading_, true);
    RedrawOff off(*schedule_);
    const bool quiet = items->SuppressEvents();
    items->setSuppressEvents(true);
    const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
    for (const AppointmentRow& row : std::as_const(missing)) addStored(row);
    items->RecalculateConflicts();
  }
  if (!dirty) schedule_->setIsDirty(false);
  MonthView1_GetDayBold();
}

}  // namespace kestavo
