/*
 * Keeps activities in insertion order in list_ and by case-folded key in byKey_, two views that
 * Add, removeAt and Clear change together. Such a change raises version_, and so does an entry
 * whose column changes, through its back pointer. The counting and row queries use lastStep and
 * coveredSteps to turn spans into whole steps from the start of a range, so they work on integer
 * ranges instead of walking day by day. OrdinalIndex keeps the rows of its last range until
 * version_ or the range differs.
 */
#include "mvschedule/model/appointments/CActivityCol.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {

constexpr const char* kModule = "CActivityCol";

// Number of whole steps from start that stay at or below end, as a loop "for d = start to end"
// counts them; -1 when start lies after end.
qint64 lastStep(double start, double end) {
  // The negated test also sends a NaN on either side to -1, before the cast below could meet it.
  if (!(start <= end)) return -1;
  qint64 k = static_cast<qint64>(std::floor(end - start));
  // The subtraction can round across a whole number, so the count is checked again with the sums a
  // counting loop would compare. From 10 to 12.5 the floor gives 2; 13 is past the end and 12 is
  // not, so 2 stays.
  if (start + static_cast<double>(k + 1) <= end) ++k;
  if (start + static_cast<double>(k) > end) --k;
  return k;
}

// The steps k in [0, last] at which base + k lies in the entry's span, as an inclusive range;
// false when there is none.
bool coveredSteps(const CActivityEl& e, double base, qint64 last, bool isDate, qint64& k0, qint64& k1) {
  const double s = e.StartCol().value;
  const double f = e.EndCol().value;
  const double tol = isDate ? mv::OleDate::kTolerance : 0.0;
  if (s > f) {
    // A span written backwards covers only its two ends (within the tolerance for dates).
    for (double v : {s, f}) {
      const qint64 k = static_cast<qint64>(std::llround(v - base));
      if (k >= 0 && k <= last && std::fabs(base + static_cast<double>(k) - v) <= tol) {
        k0 = k1 = k;
        return true;
      }
    }
    return false;
  }
  // Rounds inwards, so a step counts when it lies inside the span, and clamps to the range. With
  // base 10 and last 4, a span from 8 to 12 gives steps 0 to 2; one from 20 to 22 gives 10 and 4,
  // which is empty. A last of -1 also ends up empty.
  k0 = std::max<qint64>(0, static_cast<qint64>(std::ceil(s - base - tol)));
  k1 = std::min<qint64>(last, static_cast<qint64>(std::floor(f - base + tol)));
  return k0 <= k1;
}

}  // namespace

// Callers may still hold entries through shared pointers, so their raw parent_ must be cut before
// the list goes.
CActivityCol::~CActivityCol() { Clear(); }

std::shared_ptr<CActivityEl> CActivityCol::Add(const QString& key, double startDate, double endDate) {
  const ActivityColValue start = ActivityColValue::date(Globals::GetDate(startDate));
  const ActivityColValue end = ActivityColValue::date(Globals::GetDate(endDate));
  // An existing entry keeps its place and identity. Going through ChangeActivity means that equal
  // dates leave version_, and with it the cached rows, as they were.
  if (auto existing = find(key)) {
    ChangeActivity(key, start, end);
    return existing;
  }
  auto el = std::make_shared<CActivityEl>();
  el->SetUniqueKey(key);
  el->start_ = start;
  el->end_ = end;
  el->parent_ = this;
  byKey_.insert(FoldedKey(key), el);
  list_.append(el);
  touch();
  return el;
}

void CActivityCol::ChangeActivity(const QString& key, ActivityColValue start, ActivityColValue end) {
  mv::reportErrors(kModule, "ChangeActivity", [&] {
    auto el = find(key);
    // Thrown before either column is written, so an unknown key leaves no half-made change.
    if (!el) throw mv::model::invalidProcedureCall();
    el->setStartCol(start);
    el->setEndCol(end);
  });
}

std::shared_ptr<CActivityEl> CActivityCol::find(const QString& key) const { return byKey_.value(FoldedKey(key)); }

// Expects a valid position from 0; the callers check or look it up first. The local pointer keeps
// the entry alive until it is out of both containers and its parent_ is cleared.
void CActivityCol::removeAt(int index0) {
  auto el = list_.take(index0);
  byKey_.remove(FoldedKey(el->UniqueKey()));
  el->parent_ = nullptr;
  touch();
}

// Unlike Remove, this takes a numeric text as a key and passes over a missing one silently.
void CActivityCol::removeKey(const QString& key) {
  if (auto el = find(key)) removeAt(list_.indexOf(el.get()));
}

void CActivityCol::Remove(const QString& key) {
  // Number text wins over a key of the same spelling: "3" removes the third entry even if some
  // entry has the key "3".
  if (ItemKey::isNumberText(key)) {
    Remove(ItemKey(key).position());
    return;
  }
  mv::reportErrors(kModule, "Remove", [&] {
    auto el = find(key);
    if (!el) throw mv::model::invalidProcedureCall();
    removeAt(list_.indexOf(el.get()));
  });
}

void CActivityCol::Remove(int position) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!Exists(position)) throw mv::model::subscriptOutOfRange();
    removeAt(position - 1);
  });
}

void CActivityCol::Clear() {
  // Entries held elsewhere can outlive this list, and a later column change would otherwise call
  // touch through a dangling pointer.
  for (const auto& el : list_) el->parent_ = nullptr;
  list_.clear();
  byKey_.clear();
  touch();
}

std::shared_ptr<CActivityEl> CActivityCol::Item(const QString& key) const {
  if (ItemKey::isNumberText(key)) return Item(ItemKey(key).position());
  auto el = find(key);
  if (!el) mv::model::showLookupError(mv::model::invalidProcedureCall(), kModule, "Item", QStringLiteral("Index: "), key);
  return el;
}

std::shared_ptr<CActivityEl> CActivityCol::Item(int position) const {
  return mv::model::elementAt(position, Count(), kModule, [&](int i) { return list_.at(i); });
}

bool CActivityCol::Exists(const QString& key) const {
  if (ItemKey::isNumberText(key)) return Exists(ItemKey(key).position());
  return byKey_.contains(FoldedKey(key));
}

bool CActivityCol::ActivityColExists(const CActivityEl& entry, ActivityColValue value) const {
  const double s = entry.StartCol().value;
  const double e = entry.EndCol().value;
  if (value.isDate) return Globals::InDateRange(value.value, s, e);
  return s <= value.value && value.value <= e;
}

int CActivityCol::ActivityCount(ActivityColValue test, ActivityColValue start, ActivityColValue end) const {
  auto countCovering = [&](ActivityColValue v) {
    int n = 0;
    for (const auto& el : list_) n += ActivityColExists(*el, v) ? 1 : 0;
    return n;
  };
  // The most entries covering one of the steps base + 0 .. base + last, by a sweep over the spans.
  auto maxCovering = [&](double base, qint64 last, bool isDate) {
    std::vector<std::pair<qint64, int>> marks;
    marks.reserve(static_cast<std::size_t>(list_.size()) * 2);
    for (const auto& el : list_) {
      qint64 k0 = 0, k1 = 0;
      if (!coveredSteps(*el, base, last, isDate, k0, k1)) continue;
      // Each span opens at its first step and closes one past its last. Spans 0 to 2 and 2 to 4
      // give +1 at 0, +1 at 2, -1 at 3 and -1 at 5, so the running sum peaks at 2.
      marks.emplace_back(k0, +1);
      marks.emplace_back(k1 + 1, -1);
    }
    std::sort(marks.begin(), marks.end());  // at one step the ends (-1) come before the starts
    int current = 0, best = 0;
    for (const auto& m : marks) {
      current += m.second;
      best = std::max(best, current);
    }
    return best;
  };

  // Both ends -3 or both 0 mean no limit by range, so the test value is counted directly. This has
  // to come first, since the branches below would take these values as real bounds.
  if ((start.value == -3 && end.value == -3) || (start.value == 0 && end.value == 0)) return countCovering(test);
  // The any-column date has to be caught before the general date branch, which would look for -3
  // itself in the range.
  if (test.isDate && test.value == -3) return maxCovering(start.value, lastStep(start.value, end.value), true);
  if (test.isDate) return Globals::InDateRange(test.value, start.value, end.value) ? countCovering(test) : 0;
  if (test.value == 0) return maxCovering(1, lastStep(start.value, end.value), false);
  return (start.value <= test.value && test.value <= end.value) ? countCovering(test) : 0;
}

int CActivityCol::OrdinalIndex(const CScheduleEl& appt, ActivityColValue start, ActivityColValue end) const {
  // The two comparisons differ when exactly one end is -3.
  if ((start.value == -3) != (end.value == -3)) return 0;
  const auto target = find(appt.UKey());
  if (!target) return 0;
  const double s = Globals::GetDate(start.value);
  const double e = Globals::GetDate(end.value);
  // One pass fills the rows of all covering activities, so asking for each appointment in turn
  // over the same range costs one computation. The raw pointers used as keys stay usable because
  // removing an entry raises version_. An activity outside the range has no row and gives 0.
  if (rows_.version == version_ && rows_.start == s && rows_.end == e) return rows_.rows.value(target.get(), 0);

  struct Span {
    qint64 first, last;
    const CActivityEl* el;
  };
  std::vector<Span> spans;
  const qint64 last = lastStep(s, e);
  for (const auto& el : list_) {
    qint64 k0 = 0, k1 = 0;
    if (coveredSteps(*el, s, last, true, k0, k1)) spans.push_back({k0, k1, el.get()});
  }
  // In order of the first covered day; equal starts keep the list's order.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
  std::vector<qint64> rowEnds;  // last day taken on each row so far
  rows_.rows.clear();
  for (const Span& sp : spans) {
    // As spans come in order of first day, the last day taken is all a row needs to remember.
    // Spans 0-2, 1-1, 2-4 and 3-3 get rows 1, 2, 2 and 1: the third finds row 1 taken on day 2 but
    // row 2 free since day 1.
    std::size_t r = 0;
    while (r < rowEnds.size() && rowEnds[r] >= sp.first) ++r;
    if (r == rowEnds.size()) rowEnds.push_back(sp.last);
    else rowEnds[r] = sp.last;
    rows_.rows.insert(sp.el, static_cast<int>(r) + 1);
  }
  rows_.version = version_;
  rows_.start = s;
  rows_.end = e;
  return rows_.rows.value(target.get(), 0);
}
