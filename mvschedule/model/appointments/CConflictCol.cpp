/*
 * Puts a collection's items into overlap groups and answers conflict questions, leaving the
 * grouping itself to groups_. Items from a batch add gather in waiting_ and are placed together by
 * settle. The reading and changing methods here call settle first, so a caller sees the groups as
 * if each item had been added at once.
 */
#include "mvschedule/model/appointments/CConflictCol.h"

#include <QSet>
#include <typeinfo>
#include <utility>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CConflictCol";
}

CConflictCol::~CConflictCol() {
  mv::ignoreErrors([&] {
    // Waiting items point back at this object through groupWaitsIn_; settling clears that pointer
    // before the object is gone. Errors are swallowed because a destructor must not throw.
    settle();
    groups_.Clear();
  });
}

void CConflictCol::deferAdd(const std::shared_ptr<CScheduleEl>& item) {
  // Groups of a host's own kind hear of every add as it comes.
  if (typeid(*this) != typeid(CConflictCol)) {
    AddAppointment(item);
    return;
  }
  if (!item) return;
  waiting_.push_back(item);
  // Marks the item as waiting here, so code that touches its place in the groups can find the list
  // to settle.
  item->groupWaitsIn_ = this;
}

void CConflictCol::settle() const {
  if (waiting_.empty()) return;
  // Emptying waiting_ before anything is placed makes a nested call to settle return at once
  // instead of placing the same items twice.
  const std::vector<std::shared_ptr<CScheduleEl>> items = std::exchange(waiting_, {});
  // Before any item is read or placed: placing one writes its column.
  for (const auto& item : items) item->groupWaitsIn_ = nullptr;
  // The callback just asks the processor to load fields that grouping is about to read; it changes
  // no value.
  groups_.addAll(items, [](const CScheduleEl& item) {
    __builtin_prefetch(&item.sortStart_);
    __builtin_prefetch(&item.column_);
    __builtin_prefetch(&item.isEvent_);
  });
}

bool CConflictCol::AddAppointment(const std::shared_ptr<CScheduleEl>& item) {
  return mv::reportErrors(kModule, "AddAppointment", false, [&] {
    // Items deferred earlier go in first, which keeps the order in which they were added.
    settle();
    return groups_.AddAppointment(item);
  });
}

bool CConflictCol::RemoveAppointment(const CScheduleEl& item) {
  return mv::reportErrors(kModule, "RemoveAppointment", false, [&] {
    settle();
    return groups_.RemoveAppointment(&item);
  });
}

void CConflictCol::Clear() {
  mv::reportErrors(kModule, "Clear", [&] {
    settle();
    groups_.Clear();
  });
}

qint32 CConflictCol::Count() const {
  settle();
  return groups_.Count();
}

std::shared_ptr<CConflictEl> CConflictCol::Item(qint32 Index) const {
  settle();
  if (auto group = groups_.at(Index)) return group;
  mv::showErrorBox(mv::MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                   QString::fromLatin1(kModule), QStringLiteral("Item"));
  return nullptr;
}

std::shared_ptr<CConflictEl> CConflictCol::FindItem(const std::shared_ptr<CScheduleEl>& oAppt) const {
  settle();
  return oAppt ? groups_.FindItem(oAppt.get()) : nullptr;
}

bool CConflictCol::IsConflictByAppt(const std::shared_ptr<CScheduleEl>& oAppt, const QString& sIgnoreIndexes) {
  return mv::reportErrors(kModule, "IsConflictByAppt", false, [&] {
    settle();
    if (!oAppt || oAppt->IsEvent() || oAppt->IsActivity()) return false;
    // The list as text: the given positions and the item's own, any blank, ":" or "," a separator.
    QString list = sIgnoreIndexes.trimmed() + QLatin1Char(';') + QString::number(oAppt->Index()) + QLatin1Char(';');
    for (QChar separator : {QLatin1Char(' '), QLatin1Char(':'), QLatin1Char(',')}) list.replace(separator, QLatin1Char(';'));
    const QStringList tokens = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Positions are compared as text, so "03" does not match position 3. For "3,5:7" and an item
    // at position 4 the list becomes "3;5;7;4;" and the set holds 3, 5, 7 and 4.
    const QSet<QString> ignored(tokens.begin(), tokens.end());
    // Tests the item's sort span against the groups; members whose position is in the set do not
    // count as conflicts.
    return groups_.IsConflict({oAppt->SortIndexStart(), oAppt->SortIndexEnd()}, [&](const CScheduleEl& member) {
      return ignored.contains(QString::number(member.Index()));
    });
  });
}

bool CConflictCol::IsConflictByData(double dtDate, const QString& sRoom, double dtItemTime, qint32 lItemLength,
                                    const QString& sIgnoreIndexes) {
  return mv::reportErrors(kModule, "IsConflictByData", false, [&] {
    settle();
    if (!owner_) return false;
    // The owner builds a temporary item for the slot, so the same test serves both questions. It
    // must go back through releaseProbe once the answer is known, and the answer is therefore kept
    // in a local first.
    auto probe = owner_->makeProbe(dtDate, sRoom, dtItemTime, lItemLength);
    const bool conflict = IsConflictByAppt(probe, sIgnoreIndexes);
    owner_->releaseProbe(*probe);
    return conflict;
  });
}

std::shared_ptr<CScheduleEl> CConflictCol::FindFirstApptGroupId(const QString& sGroupId) const {
  return mv::reportErrors(kModule, "FindFirstApptGroupId", std::shared_ptr<CScheduleEl>(),
                          [&] {
                            settle();
                            return groups_.FindFirstApptGroupId(sGroupId);
                          });
}
