// Recurrence members of CScheduleCol: a pattern becomes ordinary items of one series.
#include <QLocale>
#include <QMetaObject>
#include <vector>

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/recurrence/RecurrenceSeries.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "CScheduleCol";
constexpr qint64 kProbeMinutesPerDay = 1440;

// Holds back the collection's GoRefresh while a pattern is expanded.
class ExpandingScope {
 public:
  // The previous flag is saved rather than assumed false, so a scope nested in another one leaves
  // the outer scope's setting in force when it ends.
  explicit ExpandingScope(CScheduleCol& col) : col_(col), old_(col.Expanding()) { col_.setExpanding(true); }
  ~ExpandingScope() { col_.setExpanding(old_); }

 private:
  CScheduleCol& col_;
  bool old_;
};

// Keeps the owning control from redrawing while a batch runs.
class AutoRedrawOff {
 public:
  explicit AutoRedrawOff(QObject* owner) : owner_(owner) {
    if (owner_) {
      // An owner without this property yields an invalid QVariant. Both the constructor and the
      // destructor then leave the owner alone, since setProperty with an unknown name would create
      // a dynamic property on it.
      saved_ = owner_->property("AutoRedraw");
      if (saved_.isValid()) owner_->setProperty("AutoRedraw", false);
    }
  }
  ~AutoRedrawOff() {
    if (owner_ && saved_.isValid()) owner_->setProperty("AutoRedraw", saved_);
  }

 private:
  QObject* owner_;
  QVariant saved_;
};

}  // namespace

// The work is split into two guarded blocks so that the validity error, thrown between them,
// escapes to the caller, while other failures are reported and turned into false. A null pattern
// or a template that cannot be found also returns false.
bool CScheduleCol::AddRecurrence(const ItemKey& Key, CRecurrence* oRecurrence) {
  std::shared_ptr<CScheduleEl> tmpl;
  bool usable = mv::reportErrors(kModule, "AddRecurrence", false, [&] {
    // An object key is used as it is, without asking Exists, so the template need not be a member
    // of this collection.
    if (Key.kind() == ItemKey::Object) tmpl = Key.item();
    else if (Exists(Key)) tmpl = Item(Key);
    return tmpl != nullptr && oRecurrence != nullptr;
  });
  if (!usable) return false;
  // The one error that goes to the caller.
  if (!oRecurrence->IsValid()) throw mv::MvError::plain(QStringLiteral("This is not a valid Recurrence object!"));

  return mv::reportErrors(kModule, "AddRecurrence", false, [&] {
    // Without a control (or its MaxDate) the last day an item may start on stands in for MaxDate.
    const QVariant maxDate = ownerProperty("MaxDate");
    const double last =
        RecurrenceSeries::lastDateFor(*oRecurrence, maxDate.isValid() ? maxDate.toDouble() : mv::model::kMaxDate);
    bool result = false;
    {
      // Both guards live only in this inner block. They are released before RaiseGoRefresh below,
      // which would otherwise be called with the expanding flag still set. They are also released
      // when an exception leaves the block.
      ExpandingScope quiet(*this);
      AutoRedrawOff noRedraw(Parent());
      const double templateDate = tmpl->StartDate();
      const double first = oRecurrence->StartDate();
      // An interval outside these three adds nothing and leaves result false, but the conflict
      // pass and the final refresh still run.
      switch (oRecurrence->RecurrenceInterval()) {
        case ricDaily:
          result = AddRecurrenceDay(tmpl, *oRecurrence, templateDate, first, last);
          break;
        case ricWeekly:
          result = AddRecurrenceWeek(tmpl, *oRecurrence, templateDate, first, last);
          break;
        case ricMonthly:
          result = AddRecurrenceMonth(tmpl, *oRecurrence, templateDate, first, last);
          break;
        default:
          break;
      }
      // Runs once for the whole batch, after the last item is in and while redrawing is still off.
      RecalculateConflicts();
    }
    RaiseGoRefresh(0);
    return result;
  });
}

// This and the two methods after it differ only in the procedure name used for error reports. The
// kind of interval reaches the expansion inside the pattern itself.
bool CScheduleCol::AddRecurrenceDay(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern,
                                    double templateDate, double firstDate, double lastDate) {
  return expandRecurrence("AddRecurrenceDay", tmpl, pattern, templateDate, firstDate, lastDate);
}

bool CScheduleCol::AddRecurrenceWeek(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern,
                                     double templateDate, double firstDate, double lastDate) {
  return expandRecurrence("AddRecurrenceWeek", tmpl, pattern, templateDate, firstDate, lastDate);
}

bool CScheduleCol::AddRecurrenceMonth(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern,
                                      double templateDate, double firstDate, double lastDate) {
  return expandRecurrence("AddRecurrenceMonth", tmpl, pattern, templateDate, firstDate, lastDate);
}

// Works in two passes: the callback builds and filters the occurrences, then the accepted ones are
// added. It returns true even when each date was refused; false means that an error was reported.
bool CScheduleCol::expandRecurrence(const char* procedure, const std::shared_ptr<CScheduleEl>& tmpl,
                                    CRecurrence& pattern, double templateDate, double firstDate, double lastDate) {
  return mv::reportErrors(kModule, procedure, false, [&] {
    // Collected apart first: a failure here adds nothing.
    std::vector<std::shared_ptr<CScheduleEl>> occurrences;
    // The start of the week comes from the system locale, not from the pattern or the control.
    const Qt::DayOfWeek firstDayOfWeek = QLocale::system().firstDayOfWeek();
    RecurrenceSeries::expand(pattern, templateDate, firstDate, lastDate, firstDayOfWeek, [&](double date) {
      auto occurrence = Clone(tmpl, QString());
      occurrence->setStartDate(date);
      // The shared group id is what ties the series together: RemoveRecurrence finds the items by
      // it.
      occurrence->setGroupId(tmpl->GroupId());
      // The date must be set before this test, which reads it from the occurrence. A refused date
      // is reported back to the expansion as false and is not recorded in the pattern.
      if (isNoDropPlace(*occurrence)) return false;
      occurrences.push_back(occurrence);
      // Overwritten for each accepted date, so after the expansion the pattern names the last one.
      // This happens before anything is added, and therefore in a check-only run too.
      pattern.setLastCreateDate(date);
      pattern.setLastCreateGroupId(occurrence->GroupId());
      return true;
    });
    if (!pattern.CheckOnly()) {
      for (const auto& occurrence : occurrences) AddObject(occurrence, 0, false);
    }
    return true;
  });
}

// The control's no-drop test (NoDropAreas.Exists) for the occurrence's place; no control, no
// areas or no such test means nothing is refused.
bool CScheduleCol::isNoDropPlace(const CScheduleEl& occurrence) {
  QObject* owner = Parent();
  if (!owner) return false;
  QObject* areas = owner->property("NoDropAreas").value<QObject*>();
  if (!areas) return false;
  // The lookup needs the exact signature, so an Exists with other parameter types counts as no
  // test at all.
  if (areas->metaObject()->indexOfMethod("Exists(double,QString,double,qint32)") < 0) return false;
  qint32 room = 0;
  // The owner's own room lookup is preferred. The collection's roomIndexOf serves when that method
  // is absent or the call cannot be made.
  if (owner->metaObject()->indexOfMethod("ResolveRoom(QString)") < 0 ||
      !QMetaObject::invokeMethod(owner, "ResolveRoom", Qt::DirectConnection, Q_RETURN_ARG(qint32, room),
                                 Q_ARG(QString, occurrence.Room())))
    room = roomIndexOf(occurrence.Room());
  bool covered = false;
  if (!QMetaObject::invokeMethod(areas, "Exists", Qt::DirectConnection, Q_RETURN_ARG(bool, covered),
                                 Q_ARG(double, occurrence.StartDate()), Q_ARG(QString, QString::number(room)),
                                 Q_ARG(double, occurrence.GetStartTime()), Q_ARG(qint32, occurrence.Length())))
    return false;
  return covered;
}

bool CScheduleCol::RemoveRecurrence(const ItemKey& Key, bool bIncludeKey) {
  return mv::reportErrors(kModule, "RemoveRecurrence", false, [&] {
    std::shared_ptr<CScheduleEl> keyItem;
    QString groupId;
    if (Exists(Key)) {
      keyItem = Item(Key);
      // An existing key selects the group of its item. A key that matches no item is taken as the
      // group id itself, so a position of 12 with no item there looks for group "12".
      groupId = keyItem->GroupId();
    } else {
      groupId = Key.kind() == ItemKey::Position ? QString::number(Key.position()) : Key.text();
    }
    AutoRedrawOff noRedraw(Parent());
    // The matches are gathered first because Remove changes items_, which must not happen while
    // the loop walks over it. With no key item, keyItem is null and the whole group is taken,
    // whatever bIncludeKey says.
    std::vector<std::shared_ptr<CScheduleEl>> series;
    for (const auto& el : items_)
      if (el->GroupId().compare(groupId, Qt::CaseInsensitive) == 0 && (bIncludeKey || el != keyItem))
        series.push_back(el);
    // Each removal shifts the items behind it, so the position is looked up again every time.
    // Position 0 means the item is no longer in the collection and is skipped.
    for (const auto& el : series)
      if (const qint32 p = positionOf(el.get())) Remove(p, QString(), false);
    return true;
  });
}

// Builds a stand-alone item for a given place and time that can use this collection's rooms and
// view mode without being listed in it.
std::shared_ptr<CScheduleEl> CScheduleCol::makeProbe(double date, const QString& room, double time, qint32 length) {
  auto probe = CScheduleEl::create();
  probe->setStartDate(Globals::GetDate(date));
  probe->setRoom(room);
  probe->setStartTimeValue(Globals::GetTime(time));
  probe->setLength(length);
  // Set only after the setters have run. With a parent in place they would raise refreshes and
  // could enter the probe in the multi-day list.
  probe->parent_ = this;
  // Without a Parent the item could not keep its multi-day flag; it is set here without entering
  // the multi-day list, so a span over midnight is no conflict candidate.
  const qint64 end = static_cast<qint64>(probe->startMinutes()) + probe->length_;
  // A start at 23:00 (1380) with length 120 ends at 1500, one midnight, so the flag is set. With
  // length 60 the end is exactly 1440 and the flag stays clear.
  const qint64 midnights = end / kProbeMinutesPerDay;
  probe->isActivity_ = (end == kProbeMinutesPerDay && midnights == 1) ? false : midnights > 0;
  // Called directly rather than through CalculateSortIndex, which could regroup the collection
  // around the probe. It needs parent_ to resolve the room.
  probe->computeSortKeys(ViewMode());
  return probe;
}

// Cuts the probe's plain back pointer, so that later calls on the probe no longer reach this
// collection.
void CScheduleCol::releaseProbe(CScheduleEl& probe) { probe.parent_ = nullptr; }
