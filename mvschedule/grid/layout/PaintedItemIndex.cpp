/*
 * Answers which schedule item lies under a pixel from the boxes recorded during painting, without
 * walking every item. A pass starts with beginPass, which sizes a raster of square buckets to the
 * surface and empties it; record then files each painted box under every bucket it touches, and
 * boxes not wholly on the surface also go to a separate list. hit reads one bucket, or that list
 * for a point off the surface. Entries may go stale after recording, so each candidate is checked
 * against the live item before it counts.
 */
#include "mvschedule/grid/layout/PaintedItemIndex.h"

#include <algorithm>

#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"

namespace {

// Both edges are inclusive, so a rectangle with Left equal to Right is still one pixel wide.
bool holds(const CMoreApptCorEl& rect, int x, int y) {
  return rect.Left() <= x && x <= rect.Right() && rect.Top() <= y && y <= rect.Bottom();
}

// The item's current painted rectangles hold the point (the off-screen placeholder never does).
bool paintedAt(CScheduleEl& item, int x, int y) {
  for (const auto& rect : item.Coordinates()) {
    if (rect->Left() != CMoreApptCorCol::kOffScreen && holds(*rect, x, y)) return true;
  }
  return false;
}

// The clamp puts a box that sticks out past an edge into the first or last bucket on that side.
int bucketOf(int coordinate, int count) {
  return std::clamp(coordinate / PaintedItemIndex::kBucketSize, 0, std::max(count - 1, 0));
}

}  // namespace

void PaintedItemIndex::beginPass(QSize surface) {
  surface_ = surface.expandedTo(QSize(0, 0));
  // Rounds up so a partial bucket covers the remainder: with buckets of 100, a width of 250 gives
  // 3 columns.
  columns_ = (surface_.width() + kBucketSize - 1) / kBucketSize;
  rows_ = (surface_.height() + kBucketSize - 1) / kBucketSize;
  // The buckets keep their room from pass to pass.
  buckets_.resize(std::size_t(columns_) * rows_);
  for (auto& bucket : buckets_) bucket.clear();
  outside_.clear();
}

void PaintedItemIndex::record(const std::shared_ptr<CScheduleEl>& item, bool firstInPass) {
  if (!item) return;
  for (const auto& rect : item->Coordinates()) {
    if (rect->Left() == CMoreApptCorCol::kOffScreen) continue;
    if (rect->Right() < rect->Left() || rect->Bottom() < rect->Top()) continue;
    add({QRect(QPoint(rect->Left(), rect->Top()), QPoint(rect->Right(), rect->Bottom())), item.get(), item},
        firstInPass);
  }
}

void PaintedItemIndex::add(const Entry& entry, bool firstInPass) {
  // A single-item repaint records the same box again; each list keeps one entry of it. An item
  // recorded for the first time in a pass cannot be there yet.
  auto addOnce = [&entry, firstInPass](std::vector<Entry>& list) {
    const bool known = !firstInPass && std::any_of(list.begin(), list.end(), [&](const Entry& e) {
      return e.item == entry.item && e.rect == entry.rect;
    });
    if (!known) list.push_back(entry);
  };
  const QRect& r = entry.rect;
  const bool inside = r.left() >= 0 && r.top() >= 0 && r.right() < surface_.width() && r.bottom() < surface_.height();
  if (!inside) addOnce(outside_);
  if (columns_ == 0 || rows_ == 0) return;
  // Without this exit the clamp in bucketOf would file a box wholly off the surface under an edge
  // bucket.
  if (r.right() < 0 || r.bottom() < 0 || r.left() >= surface_.width() || r.top() >= surface_.height()) return;
  const int c0 = bucketOf(r.left(), columns_), c1 = bucketOf(r.right(), columns_);
  const int r0 = bucketOf(r.top(), rows_), r1 = bucketOf(r.bottom(), rows_);
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) addOnce(buckets_[std::size_t(row) * columns_ + column]);
  }
}

void PaintedItemIndex::consider(const Entry& entry, int x, int y, const CScheduleCol& items,
                                std::shared_ptr<CScheduleEl>& best, qint32& bestIndex) const {
  const QRect& r = entry.rect;
  if (x < r.left() || x > r.right() || y < r.top() || y > r.bottom()) return;
  std::shared_ptr<CScheduleEl> item = entry.owner.lock();
  // An entry does not keep its item alive; one that is gone or now belongs to another collection
  // is skipped.
  if (!item || item->Parent() != &items) return;
  const qint32 index = item->Index();
  // Among overlapping items the lowest Index wins, whatever the recording order.
  if (best && index >= bestIndex) return;
  // The item may have moved since it was recorded, so its current rectangles must hold the point
  // too.
  if (!paintedAt(*item, x, y)) return;
  best = std::move(item);
  bestIndex = index;
}

std::shared_ptr<CScheduleEl> PaintedItemIndex::hit(int x, int y, const CScheduleCol& items) const {
  std::shared_ptr<CScheduleEl> best;
  qint32 bestIndex = 0;
  if (x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height()) {
    const std::vector<Entry>& bucket = buckets_[std::size_t(y / kBucketSize) * columns_ + x / kBucketSize];
    for (const Entry& entry : bucket) consider(entry, x, y, items, best, bestIndex);
  } else {
    for (const Entry& entry : outside_) consider(entry, x, y, items, best, bestIndex);
  }
  return best;
}

// Counts entries, not items: a box spanning four buckets adds 4, and one more if it is also in the
// outside list.
std::size_t PaintedItemIndex::size() const {
  std::size_t n = outside_.size();
  for (const auto& bucket : buckets_) n += bucket.size();
  return n;
}
