#pragma once

#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class CScheduleCol;
class CScheduleEl;

// Where the last paint put the items, found by position without walking every item.
//
// The item painters record each item they draw, after its Coordinates hold the painted box (the
// placeholder of an item off screen is never recorded). A full paint first starts a new pass with
// the surface's size; a paint of single items (selection or hover) just records them again.
// Recording an item again keeps the older entries: a hit is confirmed against the item's current
// Coordinates, so an entry that no longer matches its item is skipped.
//
// The surface is cut into square buckets; a rectangle is entered in every bucket it touches, and
// rectangles reaching beyond the surface are also kept in one list for points outside it. Edges
// are included, as CMoreApptCorCol::IsInside includes them.
class PaintedItemIndex {
 public:
  static constexpr int kBucketSize = 32;  // pixels

  // Forgets every entry; the buckets cover a surface of that size.
  void beginPass(QSize surface);
  // Enters the painted rectangles of the item's Coordinates. `firstInPass`: the caller knows the
  // item was not recorded since beginPass (a full paint records each item once), so its entries
  // need no check against the ones held.
  void record(const std::shared_ptr<CScheduleEl>& item, bool firstInPass = false);
  // The item of the collection, earliest in collection order, whose painted rectangle holds the
  // point; none when no painted item is there.
  std::shared_ptr<CScheduleEl> hit(int x, int y, const CScheduleCol& items) const;
  // Entries held (an item with several rectangles counts once per bucket they touch).
  std::size_t size() const;

 private:
  struct Entry {
    QRect rect;  // edges included: left <= x <= right, top <= y <= bottom
    CScheduleEl* item;
    std::weak_ptr<CScheduleEl> owner;
  };
  void add(const Entry& entry, bool firstInPass);
  void consider(const Entry& entry, int x, int y, const CScheduleCol& items, std::shared_ptr<CScheduleEl>& best,
                qint32& bestIndex) const;

  QSize surface_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::vector<Entry>> buckets_;
  std::vector<Entry> outside_;
};
