#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mvschedule/model/common/ChunkedMap.h"
#include "mvschedule/model/common/FlatTable.h"

// Overlap groups over items that carry two sort keys (start and end in the current view). This is
// the engine behind CConflictCol, CConflictEl and CConflictSubCol, written against the few item
// members it reads so it can be exercised on its own:
//   double SortIndexStart() const, SortIndexEnd() const; bool IsEvent() const, IsActivity() const;
//   QString GroupId() const; void setColumn(qint32), setColumnCount(qint32).
//
// Results are those of the plain algorithm (visit groups in order, append members, recompute every
// column after each append) but the cost is not: groups sit in an ordered map, items find their
// group through a hash, and appending a member computes only its own column against per-column
// interval lists, since a greedy pass in member order never changes earlier columns.
namespace overlap {

inline constexpr int kMaxColumns = 1024;
inline constexpr double kTolerance = 1e-11;

struct Span {
  double start = 0;
  double end = 0;
};

// Item against a group's bounds: identical spans, or a strict overlap (touching is none).
inline bool overlaps(const Span& group, const Span& item) {
  return (item.start == group.start && item.end == group.end) || (item.end > group.start && item.start < group.end);
}

// Two members competing for a column: identical, strictly overlapping, or equal within the
// tolerance at both ends.
inline bool conflicts(const Span& a, const Span& b) {
  if (a.start == b.start && a.end == b.end) return true;
  if (b.end > a.start && b.start < a.end) return true;
  return std::fabs(a.start - b.start) < kTolerance && std::fabs(a.end - b.end) < kTolerance;
}

template <class Item>
Span spanOf(const Item& item) {
  return {item.SortIndexStart(), item.SortIndexEnd()};
}

// Positions of groups for the 1-based public interface.
class GroupOwner {
 public:
  virtual ~GroupOwner() = default;
  virtual qint32 positionOf(const void* group) const = 0;
};

// kChunk: groups per array of the ordered map (small ones only to test the map's seams).
template <class Item, class Group, std::size_t kChunk = 64>
class Groups;

// The members of one group in member order. Owns nothing of the items but a counted reference.
template <class Item>
class MemberList {
 public:
  using ItemPtr = std::shared_ptr<Item>;

  qint32 Count() const { return static_cast<qint32>(items_.size()); }
  // The member at a position from 1; null outside 1..Count.
  ItemPtr at(qint32 position) const {
    return position >= 1 && position <= Count() ? items_[position - 1] : ItemPtr();
  }
  const std::vector<ItemPtr>& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void AddAppointment(ItemPtr item) { items_.push_back(std::move(item)); }
  // True when the item was found (by identity) and taken out.
  bool RemoveAppointment(const Item* item) {
    auto it = std::find_if(items_.begin(), items_.end(), [item](const ItemPtr& p) { return p.get() == item; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  void Clear() { items_.clear(); }

 private:
  template <class, class, std::size_t>
  friend class Groups;
  // For a merge, which rebuilds the list: the pointers move out and back without a count.
  std::vector<ItemPtr> take() { return std::exchange(items_, {}); }
  void assign(std::vector<ItemPtr> items) { items_ = std::move(items); }

  std::vector<ItemPtr> items_;
};

// One overlap group: members in member order, bounds, and the per-column interval lists that let
// an appended member find its column without revisiting the others.
template <class Item, class Members>
class Group {
 public:
  using ItemPtr = std::shared_ptr<Item>;

  Group() : members_(std::make_shared<Members>()) {}
  virtual ~Group() = default;
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  std::shared_ptr<Members> ScheduleItems() const { return members_; }
  // Takes over the members of another list as they are: no bounds, no columns; the next append
  // assigns every column again.
  void replaceMembers(const Members& other) {
    const std::vector<ItemPtr> incoming = other.items();
    const std::vector<ItemPtr> old = members_->items();
    members_->Clear();
    for (const ItemPtr& item : incoming) members_->AddAppointment(item);
    columnsValid_ = false;
    if (reindex_) reindex_(this, old);
  }

  double StartBound() const { return start_; }
  double EndBound() const { return end_; }
  Span bounds() const { return {start_, end_}; }

  bool AppointmentExists(const Item* item) const {
    return std::any_of(members_->begin(), members_->end(), [item](const ItemPtr& p) { return p.get() == item; });
  }
  // The first member of that series (without regard to case); null when none.
  ItemPtr GetApptByGroupId(const QString& groupId) const {
    for (const ItemPtr& p : *members_)
      if (p->GroupId().compare(groupId, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
  }

  // Position from 1 in the owning collection; 0 when it holds the group no more.
  qint32 Index() const { return owner_ ? owner_->positionOf(this) : 0; }
  bool hasOwner() const { return owner_ != nullptr; }

 private:
  template <class, class, std::size_t>
  friend class Groups;

  // Member lists of one column, sorted by (start, end); members of one column never conflict, so
  // their ends ascend with their starts. Members that found all columns taken share column 1 and
  // are kept apart, tested one by one.
  struct ColumnEntry {
    double start;
    double end;
    bool operator<(const ColumnEntry& o) const { return start < o.start || (start == o.start && end < o.end); }
  };

  bool columnTaken(std::size_t column, const Span& x) const {
    if (column == 1)
      for (const Span& s : overflow_)
        if (conflicts(s, x)) return true;
    if (column > columns_.size()) return false;
    const auto& list = columns_[column - 1];
    // The member with the largest start before x's end has the largest end among those.
    auto it = std::lower_bound(list.begin(), list.end(), x.end,
                               [](const ColumnEntry& e, double v) { return e.start < v; });
    if (it != list.begin()) {
      const ColumnEntry& e = *std::prev(it);
      if (conflicts({e.start, e.end}, x)) return true;
    }
    // Identical or equal within the tolerance.
    for (auto j = std::lower_bound(list.begin(), list.end(), x.start - kTolerance,
                                   [](const ColumnEntry& e, double v) { return e.start < v; });
         j != list.end() && j->start <= x.start + kTolerance; ++j)
      if (conflicts({j->start, j->end}, x)) return true;
    return false;
  }

  void file(qint32 column, const Span& x) {
    if (columns_.size() < std::size_t(column)) columns_.resize(column);
    auto& list = columns_[column - 1];
    const ColumnEntry entry{x.start, x.end};
    list.insert(std::upper_bound(list.begin(), list.end(), entry), entry);
  }

  // Column of the member at `position` (0-based) given every member before it; files it. The
  // first member is filed only when a second one comes: in a load most groups are made for one
  // item and soon merged into another.
  qint32 placeMember(std::size_t position, const Span& x) {
    if (position == 0) {
      first_ = x;
      firstFiled_ = false;
      return 1;
    }
    if (!firstFiled_) {
      file(1, first_);
      firstFiled_ = true;
    }
    qint32 column = 0;
    for (std::size_t c = 1; c <= std::size_t(kMaxColumns); ++c) {
      // Column 1 is held for the second member whatever the first one is.
      if (c == 1 && position == 1) continue;
      if (!columnTaken(c, x)) {
        column = static_cast<qint32>(c);
        break;
      }
    }
    if (column == 0) {
      column = 1;
      if (columnTaken(1, x)) {
        overflow_.push_back(x);
        return column;
      }
    }
    file(column, x);
    return column;
  }

  void resetColumns() {
    columns_.clear();
    overflow_.clear();
    firstFiled_ = true;
    maxColumn_ = 1;
  }

  void writeCountToAll() {
    for (const ItemPtr& p : *members_) p->setColumnCount(maxColumn_);
  }

  // Assigns columns to the members from `from` on (earlier ones are already placed).
  void assignFrom(std::size_t from) {
    const auto& items = members_->items();
    const qint32 before = maxColumn_;
    for (std::size_t i = from; i < items.size(); ++i) {
      const qint32 column = placeMember(i, spanOf(*items[i]));
      items[i]->setColumn(column);
      maxColumn_ = std::max(maxColumn_, column);
    }
    if (maxColumn_ != before || from == 0) {
      writeCountToAll();
    } else {
      for (std::size_t i = from; i < items.size(); ++i) items[i]->setColumnCount(maxColumn_);
    }
  }

  void assignAll() {
    resetColumns();
    assignFrom(0);
    columnsValid_ = true;
  }

  void widen(const Span& x) {
    if (members_->Count() == 0) {
      start_ = x.start;
      end_ = x.end;
    } else {
      start_ = std::min(start_, x.start);
      end_ = std::max(end_, x.end);
    }
  }

  std::shared_ptr<Members> members_;
  double start_ = 0;
  double end_ = 0;
  std::vector<std::vector<ColumnEntry>> columns_;
  std::vector<Span> overflow_;
  // The first member's span while it is the only one (not yet in columns_).
  Span first_;
  bool firstFiled_ = true;
  qint32 maxColumn_ = 1;
  bool columnsValid_ = true;
  // Set while a collection holds the group.
  const GroupOwner* owner_ = nullptr;
  std::function<void(Group*, const std::vector<ItemPtr>&)> reindex_;
  std::pair<double, std::uint64_t> key_{0, 0};
};

// The ordered, non-overlapping overlap groups of one item collection.
template <class Item, class GroupT, std::size_t kChunk>
class Groups : public GroupOwner {
 public:
  using ItemPtr = std::shared_ptr<Item>;
  using GroupPtr = std::shared_ptr<GroupT>;

  Groups() = default;
  ~Groups() override { Clear(); }
  Groups(const Groups&) = delete;
  Groups& operator=(const Groups&) = delete;

  // True for a collection used only to test conflicts: its groups assign no columns.
  bool SuppressColumns() const { return suppressColumns_; }
  void setSuppressColumns(bool value) { suppressColumns_ = value; }

  qint32 Count() const { return static_cast<qint32>(groups_.size()); }
  // The group at a position from 1; null outside 1..Count.
  GroupPtr at(qint32 position) const {
    if (position < 1 || position > Count()) return nullptr;
    refreshPositions();
    return positions_[position - 1];
  }
  std::vector<GroupPtr> list() const {
    refreshPositions();
    return positions_;
  }
  qint32 positionOf(const void* group) const override {
    refreshPositions();
    auto it = positionByGroup_.find(group);
    return it == positionByGroup_.end() ? 0 : it->second;
  }

  // The group holding the item (by identity); null when none does.
  GroupPtr FindItem(const Item* item) const {
    auto it = groupOf_.find(item);
    return it == groupOf_.end() ? nullptr : *it;
  }

  // Events and multi-day items are refused (False). Otherwise the item joins the first group it
  // overlaps, or a new group in start order, and gathers every following group it bridges.
  bool AddAppointment(const ItemPtr& item) {
    if (!item || item->IsEvent() || item->IsActivity()) return false;
    // An item is held once: adding it again moves it.
    if (groupOf_.contains(item.get())) RemoveAppointment(item.get());
    const Span x = spanOf(*item);
    // One descent of the map serves the search and, for a new group, its insertion.
    const auto from = groups_.lower_bound(Key{x.start, 0});
    auto it = firstOverlappingFrom(groups_, from, x);
    if (it == groups_.end()) {
      auto group = std::make_shared<GroupT>();
      appendMember(*group, item, x);
      // Its key comes after every key of its start (the sequence only grows).
      auto after = from;
      while (after != groups_.end() && after->first.first == x.start) ++after;
      it = insert(group, x.start, after);
    } else {
      // No copy of the group's pointer: each is a locked count on a line that may be cold.
      GroupT& group = *it->second.group;
      const double oldStart = group.start_;
      appendMember(group, item, x);
      it->second.bounds = group.bounds();
      groupOf_[item.get()] = it->second.group;
      if (group.start_ != oldStart) it = rekey(it);
    }
    // The group before never overlaps: the item joined the first group it overlaps.
    for (auto next = std::next(it); next != groups_.end() && overlaps(next->second.bounds, x);
         next = std::next(it)) {
      merge(it->second.group, *next->second.group);
      it->second.bounds = it->second.group->bounds();
      erase(next);
    }
    if (it->second.group->start_ != it->first.first) rekey(it);
    return true;
  }

  // Takes the item out of its group and breaks the rest up again. True also when not held.
  bool RemoveAppointment(const Item* item) {
    auto found = groupOf_.find(item);
    if (found == groupOf_.end()) return true;
    GroupPtr group = *found;
    groupOf_.erase(found);
    group->members_->RemoveAppointment(item);
    auto it = groups_.find(group->key_);
    if (group->members_->Count() == 0) {
      group->start_ = group->end_ = 0;
      erase(it);
      return true;
    }
    // Break up: the remaining members are added again in member order.
    std::vector<ItemPtr> rest = group->members_->items();
    erase(it);
    group->members_->Clear();
    for (const ItemPtr& member : rest) groupOf_.erase(groupOf_.find(member.get()));
    for (const ItemPtr& member : rest) AddAppointment(member);
    return true;
  }

  void Clear() {
    // The groups leave all at once, and are let go when the map is already empty.
    Map old;
    old.swap(groups_);
    positionsValid_ = false;
    for (const auto& entry : old) {
      entry.second.group->owner_ = nullptr;
      entry.second.group->reindex_ = nullptr;
    }
    old.clear();
    groupOf_.clear();
  }

  // Room for this many more items; starts loading where the item would be looked up. Neither
  // changes any group.
  void reserve(qsizetype more) { groupOf_.reserve(groupOf_.size() + more); }
  void prefetch(const Item* item) const { groupOf_.prefetch(item); }

  // Adds the items with the result of AddAppointment for each in this order: the same groups,
  // member order and columns. A large batch in file order would reach for a group far from the
  // last one at every item; here only items that can end up in one group keep their order among
  // themselves, and the rest go in start order: spans that touch (closed, and with the bounds of
  // the groups held already) form a cluster, clusters are worked one after the other.
  // `fetch(item)` starts loading what of an item the groups read, a few items before it is added.
  template <class Fetch>
  void addAll(const std::vector<ItemPtr>& items, Fetch fetch) {
    const std::vector<std::size_t> order = batchOrder(items);
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k + kAhead < order.size()) {
        if (const Item* ahead = items[order[k + kAhead]].get()) {
          fetch(*ahead);
          groupOf_.prefetch(ahead);
        }
      }
      AddAppointment(items[order[k]]);
    }
  }

  // The first member, in group order and member order, of that series; null when none.
  ItemPtr FindFirstApptGroupId(const QString& groupId) const {
    for (const auto& entry : groups_)
      if (ItemPtr found = entry.second.group->GetApptByGroupId(groupId)) return found;
    return nullptr;
  }

  // Whether a span collides with the members of the groups it overlaps, leaving out the members
  // `ignored` names: those members are gathered, without columns, into groups of their own, and
  // the span must overlap one of these.
  bool IsConflict(const Span& x, const std::function<bool(const Item&)>& ignored) const {
    for (auto it = firstOverlapping(x); it != groups_.end(); ++it) {
      const GroupT& group = *it->second.group;
      if (group.start_ > x.end && group.start_ > x.start) break;
      if (!overlaps(group.bounds(), x)) continue;
      Groups probe;
      probe.setSuppressColumns(true);
      for (const ItemPtr& member : *group.members_)
        if (!ignored || !ignored(*member)) probe.AddAppointment(member);
      if (probe.firstOverlapping(x) != probe.groups_.end()) return true;
    }
    return false;
  }

  // Hook for replaceMembers: keeps the item index in step with a replaced member list.
  void reindex(GroupT* group, const std::vector<ItemPtr>& old) {
    for (const ItemPtr& p : old) {
      auto it = groupOf_.find(p.get());
      if (it != groupOf_.end() && it->get() == group) groupOf_.erase(it);
    }
    auto self = groups_.find(group->key_);
    if (self == groups_.end()) return;
    for (const ItemPtr& p : *group->members_) groupOf_[p.get()] = self->second.group;
  }

 private:
  using Key = std::pair<double, std::uint64_t>;
  // A group with a copy of its bounds: the search for the groups a span overlaps reads the map
  // alone, not the groups, which lie elsewhere.
  struct Slot {
    GroupPtr group;
    Span bounds;
  };
  using Map = flat::ChunkedMap<Key, Slot, kChunk>;

  // Groups are ordered by start bound and never overlap, so only the groups that start at the
  // largest start before x (at most two: a span and a point) and those starting within x can.
  template <class MapT>
  static auto firstOverlappingIn(MapT& groups, const Span& x) {
    return firstOverlappingFrom(groups, groups.lower_bound(Key{x.start, 0}), x);
  }
  // The same from the first group that starts at or after x's start.
  template <class MapT, class It>
  static It firstOverlappingFrom(MapT& groups, It it, const Span& x) {
    if (it != groups.begin()) {
      const double previousStart = std::prev(it)->first.first;
      do --it;
      while (it != groups.begin() && std::prev(it)->first.first == previousStart);
    }
    for (; it != groups.end() && it->first.first <= std::max(x.start, x.end); ++it)
      if (overlaps(it->second.bounds, x)) return it;
    return groups.end();
  }
  typename Map::const_iterator firstOverlapping(const Span& x) const { return firstOverlappingIn(groups_, x); }
  typename Map::iterator firstOverlapping(const Span& x) { return firstOverlappingIn(groups_, x); }

  // Positions of the items in the order addAll adds them.
  std::vector<std::size_t> batchOrder(const std::vector<ItemPtr>& items) const {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A few items among many groups (a batch asked for item by item) are cheaper in the given
    // order than the clusters, which take in every group held.
    if (items.size() < 2 || items.size() * 4 < groups_.size()) return order;
    constexpr std::size_t kHeldGroup = std::numeric_limits<std::size_t>::max();
    struct Entry {
      double start;
      double end;
      std::size_t item;
    };
    const auto ordered = [](const Span& s) { return std::isfinite(s.start) && std::isfinite(s.end) && s.start <= s.end; };
    std::vector<Entry> entries;
    entries.reserve(items.size() + groups_.size());
    const bool noneHeld = groupOf_.size() == 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemPtr& item = items[i];
      // Refused items change nothing, wherever they come.
      if (!item || item->IsEvent() || item->IsActivity()) continue;
      // A held item first leaves its group, which may lie anywhere: keep the given order.
      if (!noneHeld && groupOf_.contains(item.get())) return order;
      const Span x = spanOf(*item);
      if (!ordered(x)) return order;
      entries.push_back({x.start, x.end, i});
    }
    for (const auto& entry : groups_) {
      if (!ordered(entry.second.bounds)) return order;
      entries.push_back({entry.second.bounds.start, entry.second.bounds.end, kHeldGroup});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    // Refused items are cluster 0.
    std::vector<std::size_t> cluster(items.size(), 0);
    std::size_t clusters = 1;
    double reach = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (k == 0 || entries[k].start > reach) {
        ++clusters;
        reach = entries[k].end;
      } else {
        reach = std::max(reach, entries[k].end);
      }
      if (entries[k].item != kHeldGroup) cluster[entries[k].item] = clusters - 1;
    }
    // Cluster by cluster, each in the given order.
    std::vector<std::size_t> next(clusters + 1, 0);
    for (std::size_t c : cluster) ++next[c + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    for (std::size_t i = 0; i < items.size(); ++i) order[next[cluster[i]]++] = i;
    return order;
  }

  void appendMember(GroupT& group, const ItemPtr& item, const Span& x) {
    group.widen(x);
    group.members_->AddAppointment(item);
    placeLast(group);
  }

  void placeLast(GroupT& group) {
    if (suppressColumns_) return;
    if (!group.columnsValid_) {
      group.assignAll();
      return;
    }
    group.assignFrom(static_cast<std::size_t>(group.members_->Count() - 1));
  }

  // The other group's members join the target by ascending start key, the target's own first on
  // equal keys; bounds and columns end as if each had been appended in that order.
  void merge(const GroupPtr& self, GroupT& other) {
    GroupT& target = *self;
    if (target.members_->Count() == 0 || other.members_->Count() == 0) return;
    // The target's list is rebuilt, so its pointers move; the other's list stays as it is (a host
    // may still hold it).
    std::vector<ItemPtr> mine = target.members_->take();
    const std::vector<ItemPtr>& theirs = other.members_->items();
    std::vector<ItemPtr> merged;
    merged.reserve(mine.size() + theirs.size());
    // Usually the other group lies after every member, so the target's columns stand as they are.
    std::size_t keep = mine.size();
    std::size_t i = 0, j = 0;
    while (i < mine.size() || j < theirs.size()) {
      if (j < theirs.size() && (i == mine.size() || theirs[j]->SortIndexStart() < mine[i]->SortIndexStart())) {
        if (j == 0) keep = i;
        merged.push_back(theirs[j++]);
      } else {
        merged.push_back(std::move(mine[i++]));
      }
    }
    // Bounds as if each member had been appended in this order.
    const Span head = spanOf(*merged.front());
    target.start_ = head.start;
    target.end_ = head.end;
    for (const ItemPtr& p : merged) {
      const Span span = spanOf(*p);
      target.start_ = std::min(target.start_, span.start);
      target.end_ = std::max(target.end_, span.end);
    }
    target.members_->assign(std::move(merged));
    for (const ItemPtr& p : theirs) groupOf_[p.get()] = self;
    if (suppressColumns_) return;
    if (keep == mine.size() && target.columnsValid_) {
      target.assignFrom(keep);
    } else {
      target.assignAll();
    }
  }

  // `hint`: the group that will follow it, when known (a wrong one costs a search, nothing else).
  typename Map::iterator insert(const GroupPtr& group, double start, typename Map::const_iterator hint) {
    group->key_ = Key{start, ++sequence_};
    group->owner_ = this;
    group->reindex_ = [this](auto* g, const std::vector<ItemPtr>& old) { reindex(static_cast<GroupT*>(g), old); };
    auto it = groups_.emplace_hint(hint, group->key_, Slot{group, group->bounds()});
    for (const ItemPtr& p : *group->members_) groupOf_[p.get()] = group;
    positionsValid_ = false;
    return it;
  }

  // A group whose start bound went down keeps its place: no group before it starts later than its
  // new start, and among equal starts it stays last. So its entry takes the new key where it is.
  typename Map::iterator rekey(typename Map::iterator it) {
    GroupT& group = *it->second.group;
    group.key_ = Key{group.start_, ++sequence_};
    groups_.setKey(it, group.key_);
    return it;
  }

  void erase(typename Map::iterator it) {
    GroupPtr group = it->second.group;
    groups_.erase(it);
    group->owner_ = nullptr;
    group->reindex_ = nullptr;
    positionsValid_ = false;
  }

  void refreshPositions() const {
    if (positionsValid_) return;
    positions_.clear();
    positionByGroup_.clear();
    positions_.reserve(groups_.size());
    for (const auto& entry : groups_) {
      positions_.push_back(entry.second.group);
      positionByGroup_[entry.second.group.get()] = static_cast<qint32>(positions_.size());
    }
    positionsValid_ = true;
  }

  // The groups lie in key order in a few arrays: in a large schedule a tree's nodes would lie
  // scattered among the items, each step of a lookup a cache and TLB miss. The item index is one
  // flat array, which a batch can fetch from ahead of its items.
  Map groups_;
  flat::Table<const Item*, GroupPtr> groupOf_;
  std::uint64_t sequence_ = 0;
  bool suppressColumns_ = false;
  mutable bool positionsValid_ = false;
  mutable std::vector<GroupPtr> positions_;
  mutable std::unordered_map<const void*, qint32> positionByGroup_;
};

}  // namespace overlap
