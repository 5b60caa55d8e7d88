// Repeating appointments on the schedule page. The control lays a pattern out only up to the last
// day it shows (one day in the Daily view), while the window stores whatever its items hold: the
// window adds the occurrences after that day itself, so each is stored and shows on its own day.
#include <QLocale>
#include <QMetaObject>
#include <QScopeGuard>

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
  reportErrors("frmmain", "Schedule1_AfterRecurrenceEdit", [&] {
    CScheduleCol* items = schedule_->ScheduleItems();
    const std::shared_ptr<CScheduleEl> item = items->Item(ItemKey(Index));
    if (!item) return;
    PendingSeries series;
    series.item = item;
    series.group = item->GroupId();
    for (const auto& member : *items) {
      if (inSeries(*member, series.group)) series.before << member;
    }
    const double first = Recurrence->StartDate();
    double last = 0;
    switch (Recurrence->EndType()) {
      case recNoEnd:
        series.horizon = mv::OleDate::toDate(first).addYears(kHorizonYears).addDays(-1);
        last = mv::OleDate::fromDate(*series.horizon);
        break;
      case recEndByInterval: last = mv::model::kMaxDate; break;
      case recEndByDate: last = Recurrence->EndDate(); break;
      default: return;
    }
    RecurrenceSeries::expand(*Recurrence, item->StartDate(), first, last, QLocale::system().firstDayOfWeek(),
                             [&series](double date) {
                               series.dates << date;
                               return true;
                             });
    // The control lays the pattern out once this event has passed, and may drop the former
    // pattern's occurrences first.
    QMetaObject::invokeMethod(this, [this, series] { completeSeries(series); }, Qt::QueuedConnection);
  });
}

void frmmain::completeSeries(const PendingSeries& series) {
  CScheduleCol* items = schedule_->ScheduleItems();
  const std::shared_ptr<CScheduleEl> item = series.item.lock();
  // Gone meanwhile (the dialog cancelled a new item, the range was read again): nothing to complete.
  if (!item || item->Parent() != items) return;
  BusyCursor busy;
  QList<JournalEntry> changes;
  reportErrors("frmmain", "completeSeries", [&] {
    QList<std::shared_ptr<CScheduleEl>> members;
    QSet<qint64> days;
    for (const auto& member : *items) {
      if (!inSeries(*member, series.group)) continue;
      members << member;
      days << dayOf(member->StartDate());
    }
    // Occurrences of a former pattern the control dropped without a word: stored ones would come
    // back at the next load beside the new ones.
    for (const auto& old : series.before) {
      if (members.contains(old)) continue;
      if (old->Id() > 0 && old->Id() != item->Id()) ScheduleDb(folders_.dataFolder).remove(old->Id());
      changes << JournalEntry{JournalEntry::Change::Deleted, old->GUID(), rowOf(*old)};
    }
    QList<std::shared_ptr<CScheduleEl>> added;
    {
      RedrawOff off(*schedule_);
      const bool quiet = items->SuppressEvents();
      items->setSuppressEvents(true);
      const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
      for (double date : series.dates) {
        if (!days.contains(dayOf(date))) {
          const std::shared_ptr<CScheduleEl> occurrence = items->Clone(item, QString());
          occurrence->setStartDate(date);
          occurrence->setGroupId(item->GroupId());
          occurrence->setId(0);
          if (items->AddObject(occurrence, 0, false)) added << occurrence;
          days << dayOf(date);
        }
      }
      if (!added.isEmpty()) items->RecalculateConflicts();
    }
    for (const auto& occurrence : std::as_const(added)) {
      changes << JournalEntry{JournalEntry::Change::Added, occurrence->GUID(), rowOf(*occurrence)};
    }
  });
  reportErrors("frmmain", "keepForRecovery", [&] { journal_.record(changes); });
  MonthView1_GetDayBold();
  if (series.horizon) {
    AppMsgBox(QStringLiteral("This appointment repeats without an end. Kestavo books it up to %1, a year ahead; to go "
                             "on after that day, make it repeat again from there.")
                  .arg(QLocale().toString(*series.horizon, QLocale::LongFormat)),
              mv::pbOKOnly | mv::piInformation);
  }
}

}  // namespace kestavo
