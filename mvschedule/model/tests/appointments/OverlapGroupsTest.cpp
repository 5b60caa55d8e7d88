/*
 * Checks how overlap::Groups gathers items with overlapping spans into groups and gives each
 * member a column within its group. The fixed cases pin one rule at a time on small hand-made
 * layouts. The randomized tests send the same adds and removes to the container and to
 * PlainGroups, a slow list-based reference, and compare the state of both as they go. Each side
 * needs its own FakeItem objects, since both write column and columnCount into the items they
 * hold. Keys are fractions of a day, and positions of groups and members count from 1.
 */
#include "mvschedule/model/appointments/OverlapGroups.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The item members the groups read, and nothing else.
struct FakeItem {
  int id = 0;
  double start = 0;
  double end = 0;
  bool event = false;
  bool activity = false;
  QString groupId;
  // Columns count from 1. The groups overwrite both numbers as members come and go, unless columns
  // are suppressed.
  qint32 column = 1;
  qint32 columnCount = 1;

  double SortIndexStart() const { return start; }
  double SortIndexEnd() const { return end; }
  bool IsEvent() const { return event; }
  bool IsActivity() const { return activity; }
  QString GroupId() const { return groupId; }
  void setColumn(qint32 c) { column = c; }
  void setColumnCount(qint32 c) { columnCount = c; }
};

using Members = overlap::MemberList<FakeItem>;
struct Group : overlap::Group<FakeItem, Members> {};
using Groups = overlap::Groups<FakeItem, Group>;
using ItemPtr = std::shared_ptr<FakeItem>;

// Adds up the minutes before dividing, so the same clock time gives the same key wherever it is
// written. at(1, 9, 30) is 1 + 570 / 1440, about 1.3958.
double at(int day, int hour, int minute = 0) { return day + (hour * 60 + minute) / 1440.0; }

// Gives each item a group id of its own, G1 for id 1, so that no two items form a series unless a
// test sets the id itself.
ItemPtr item(int id, double start, double end) {
  auto p = std::make_shared<FakeItem>();
  p->id = id;
  p->start = start;
  p->end = end;
  p->groupId = QString("G%1").arg(id);
  return p;
}

// Member ids of every group, in order.
std::vector<std::vector<int>> layout(const Groups& groups) {
  std::vector<std::vector<int>> out;
  for (const auto& g : groups.list()) {
    out.emplace_back();
    for (const auto& m : *g->ScheduleItems()) out.back().push_back(m->id);
  }
  return out;
}

// Plays the steps of each case on fresh groups, then compares member order and columns. Where a
// later member reuses a column, item 3 starts at 11:00, just when item 1 ends, so it conflicts
// with item 2 alone and column 1 is free for it.
TEST(OverlapGroups, EdgeCases) {
  struct Step {
    int id;        // > 0 add, < 0 remove
    double start;  // for adds
    double end;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::vector<int>> groups;
    // Covers removed items too, which keep the numbers they last had: after the bridge is removed,
    // item 3 still reads column 2 of 2.
    std::vector<std::pair<int, int>> columns;  // (column, count) by id from 1
  };
  const Case cases[] = {
      {"touching spans form two groups",
       {{1, at(0, 9), at(0, 10)}, {2, at(0, 10), at(0, 11)}},
       {{1}, {2}},
       {{1, 1}, {1, 1}}},
      {"a bridge gathers the group after it, ordered by start",
       {{1, at(0, 9), at(0, 10)}, {2, at(0, 11), at(0, 12)}, {3, at(0, 9, 30), at(0, 11, 30)}},
       {{1, 3, 2}},
       {{1, 2}, {1, 2}, {2, 2}}},
      {"the second member never takes column 1",
       {{1, at(0, 9), at(0, 12)}, {2, at(0, 11), at(0, 13)}},
       {{1, 2}},
       {{1, 2}, {2, 2}}},
      {"removing the bridge breaks the group up again",
       {{1, at(0, 9), at(0, 10)}, {2, at(0, 11), at(0, 12)}, {3, at(0, 9, 30), at(0, 11, 30)}, {-3, 0, 0}},
       {{1}, {2}},
       {{1, 1}, {1, 1}, {2, 2}}},
      {"identical zero-length keys share a group",
       {{1, 4096 * 3 + 2, 4096 * 3 + 2}, {2, 4096 * 3 + 2, 4096 * 3 + 2}, {3, 4096 * 3 + 3, 4096 * 3 + 3}},
       {{1, 2}, {3}},
       {{1, 2}, {2, 2}, {1, 1}}},
      {"a later member reuses a free column",
       {{1, at(0, 9), at(0, 11)}, {2, at(0, 10), at(0, 12)}, {3, at(0, 11), at(0, 13)}},
       {{1, 2, 3}},
       {{1, 2}, {2, 2}, {1, 2}}},
      {"groups stay in start order",
       {{1, at(2, 9), at(2, 10)}, {2, at(0, 9), at(0, 10)}, {3, at(1, 9), at(1, 10)}},
       {{2}, {3}, {1}},
       {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Groups groups;
    std::vector<ItemPtr> items;
    for (const Step& s : c.steps) {
      if (s.id > 0) {
        items.push_back(item(s.id, s.start, s.end));
        EXPECT_TRUE(groups.AddAppointment(items.back()));
      } else {
        // Items are added with ids 1, 2, 3 in order, so id n sits at index n - 1 and the step -3
        // removes items[2]. A case that adds ids out of order would remove the wrong item.
        EXPECT_TRUE(groups.RemoveAppointment(items[-s.id - 1].get()));
      }
    }
    EXPECT_EQ(layout(groups), c.groups);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(items[i]->column, c.columns[i].first);
      EXPECT_EQ(items[i]->columnCount, c.columns[i].second);
    }
  }
}

// Refused items leave no trace: AddAppointment returns false and makes no group, while removing an
// item that is not held counts as success.
TEST(OverlapGroups, EventsAndMultiDayItemsHaveNoGroup) {
  Groups groups;
  auto event = item(1, at(0, 9), at(0, 9));
  event->event = true;
  auto longOne = item(2, at(0, 9), at(0, 10));
  longOne->activity = true;
  EXPECT_FALSE(groups.AddAppointment(event));
  EXPECT_FALSE(groups.AddAppointment(longOne));
  EXPECT_EQ(groups.Count(), 0);
  EXPECT_EQ(groups.FindItem(event.get()), nullptr);
  EXPECT_TRUE(groups.RemoveAppointment(longOne.get()));
}

TEST(OverlapGroups, FindsGroupsAndSeriesMembers) {
  Groups groups;
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(1, 9), at(1, 10));
  auto c = item(3, at(1, 9, 30), at(1, 11));
  // The two ids differ in case from each other and from the key asked for below, so the lookup
  // must ignore case. Both b and c match, and b, the first in order, is returned.
  c->groupId = "series";
  b->groupId = "SERIES";
  for (const auto& p : {a, b, c}) groups.AddAppointment(p);
  EXPECT_EQ(groups.FindItem(c.get()), groups.at(2));
  EXPECT_EQ(groups.at(2)->Index(), 2);
  EXPECT_EQ(groups.FindFirstApptGroupId("Series"), b);
  EXPECT_EQ(groups.FindFirstApptGroupId("none"), nullptr);
  // Keeps the group alive after it has left the list, so that its Index can be read as 0 once its
  // last member has gone.
  auto second = groups.at(2);
  groups.RemoveAppointment(b.get());
  groups.RemoveAppointment(c.get());
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(groups.at(3), nullptr);
}

TEST(OverlapGroups, ClearedGroupsAreHeldNoMore) {
  Groups groups;
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(1, 9), at(1, 10));
  groups.AddAppointment(a);
  groups.AddAppointment(b);
  const auto kept = groups.at(2);
  groups.Clear();
  EXPECT_EQ(groups.Count(), 0);
  EXPECT_FALSE(kept->hasOwner());
  EXPECT_EQ(kept->Index(), 0);
  EXPECT_EQ(kept->ScheduleItems()->Count(), 1);  // what a host holds stays readable
  EXPECT_EQ(groups.FindItem(b.get()), nullptr);
  groups.AddAppointment(b);
  EXPECT_EQ(groups.Count(), 1);
  EXPECT_NE(groups.at(1), kept);
}

TEST(OverlapGroups, AddingAHeldItemAgainKeepsItOnce) {
  Groups groups;
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(0, 9, 30), at(0, 11));
  groups.AddAppointment(a);
  groups.AddAppointment(b);
  // The second add takes a out of the group and appends it at the end, so the order is b, a
  // although a starts earlier. As second member a then gets column 2.
  groups.AddAppointment(a);
  EXPECT_EQ(layout(groups), (std::vector<std::vector<int>>{{2, 1}}));
  EXPECT_EQ(a->column, 2);
}

TEST(OverlapGroups, ColumnsPastTheLastShareColumnOne) {
  Groups groups;
  std::vector<ItemPtr> items;
  // All spans are the same, so each member conflicts with every earlier one and needs a new column
  // until the last is used. The two extra members find none free.
  for (int i = 0; i < overlap::kMaxColumns + 2; ++i) {
    items.push_back(item(i + 1, at(0, 9), at(0, 10)));
    groups.AddAppointment(items.back());
  }
  EXPECT_EQ(items[1]->column, 2);
  EXPECT_EQ(items[overlap::kMaxColumns - 1]->column, overlap::kMaxColumns);
  // Column 1 is the only one left for the 1024th member; every later one finds all taken.
  EXPECT_EQ(items[overlap::kMaxColumns]->column, 1);
  EXPECT_EQ(items[overlap::kMaxColumns + 1]->column, 1);
  // Falling back to column 1 does not raise the count, which stays at the highest column given
  // out.
  EXPECT_EQ(items[0]->columnCount, overlap::kMaxColumns);
}

TEST(OverlapGroups, ConflictTestLeavesOutIgnoredMembers) {
  Groups groups;
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(0, 9, 30), at(0, 11));
  groups.AddAppointment(a);
  groups.AddAppointment(b);
  // Overlaps b from 10:30 to 11:00 but starts after a has ended at 10:00, so the answer hangs on b
  // alone.
  const overlap::Span probe{at(0, 10, 30), at(0, 12)};
  EXPECT_TRUE(groups.IsConflict(probe, nullptr));
  EXPECT_FALSE(groups.IsConflict(probe, [](const FakeItem& m) { return m.id == 2; }));
  EXPECT_FALSE(groups.IsConflict({at(0, 11), at(0, 12)}, nullptr));
  // With the middle member ignored, a span bridging the gap between the others is still tested
  // against each of them.
  EXPECT_TRUE(groups.IsConflict({at(0, 9, 45), at(0, 9, 50)}, [](const FakeItem& m) { return m.id == 2; }));
}

TEST(OverlapGroups, SuppressedColumnsAreNotWritten) {
  Groups groups;
  groups.setSuppressColumns(true);
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(0, 9, 30), at(0, 11));
  // The grouping would give these items columns 1 and 2, so a 7 still found on b afterwards shows
  // that no column was written, although the group was formed.
  a->column = b->column = 7;
  groups.AddAppointment(a);
  groups.AddAppointment(b);
  EXPECT_EQ(groups.Count(), 1);
  EXPECT_EQ(b->column, 7);
}

TEST(OverlapGroups, ReplacedMemberListGetsColumnsOnNextAppend) {
  Groups groups;
  auto a = item(1, at(0, 9), at(0, 10));
  auto b = item(2, at(0, 9, 30), at(0, 11));
  auto c = item(3, at(0, 9, 40), at(0, 9, 50));
  groups.AddAppointment(a);
  groups.AddAppointment(b);
  // b now stands before a, the reverse of the order they were added in. The append of c computes
  // the columns in this order: b takes 1, a takes 2, and c, which lies inside both spans, takes 3.
  Members reversed;
  reversed.AddAppointment(b);
  reversed.AddAppointment(a);
  groups.at(1)->replaceMembers(reversed);
  EXPECT_EQ(groups.FindItem(a.get()), groups.at(1));
  groups.AddAppointment(c);
  EXPECT_EQ(b->column, 1);
  EXPECT_EQ(a->column, 2);
  EXPECT_EQ(c->column, 3);
}

// --- Randomized: against the plain algorithm and the overlap graph ------------------------------

// The plain algorithm as first written: visit every group, recompute every column on each append.
class PlainGroups {
 public:
  // sb and eb are the smallest start and the largest end of the members. Appending only widens
  // them; remove() throws the group away and builds its members up again instead of narrowing
  // them.
  struct G {
    std::vector<FakeItem*> m;
    double sb = 0, eb = 0;
  };
  // Kept in order of start bound: add() puts a new group before the first one that starts later,
  // and after those that start with it.
  std::vector<G> groups;

  static bool overlapG(const G& g, const FakeItem* x) {
    return overlap::overlaps({g.sb, g.eb}, {x->start, x->end});
  }
  // Gives columns greedily in member order: each member takes the lowest column not used by an
  // earlier member it conflicts with, then all get the highest column given out as their count.
  // Members 9:00-10:00, 9:30-11:30 and 11:00-12:00 get columns 1, 2 and 1, and the count 2.
  static void parse(G& g) {
    for (auto* p : g.m) p->column = 1;
    // One more than the number of columns, so that a column number is its own index; index 0 is
    // not used.
    std::vector<bool> flags(overlap::kMaxColumns + 1, false);
    // Blocks column 1 for the second member only, since the flags are cleared after each round.
    // The second member therefore never takes column 1, even without a conflict.
    flags[1] = true;
    qint32 maxc = 1;
    for (std::size_t k = 1; k < g.m.size(); ++k) {
      for (std::size_t j = 0; j < k; ++j)
        if (overlap::conflicts({g.m[j]->start, g.m[j]->end}, {g.m[k]->start, g.m[k]->end}))
          flags[g.m[j]->column] = true;
      // When every column is taken the loop ends without a choice: the member keeps the 1 it was
      // given at the top, and maxc does not change.
      for (int c = 1; c <= overlap::kMaxColumns; ++c)
        if (!flags[c]) {
          g.m[k]->column = c;
          maxc = std::max(maxc, c);
          break;
        }
      std::fill(flags.begin(), flags.end(), false);
    }
    for (auto* p : g.m) p->columnCount = maxc;
  }
  static void elAdd(G& g, FakeItem* x) {
    // The first member sets the bounds outright. Taking min and max against the initial 0, or
    // against bounds left from before a merge, would keep a span the members do not have.
    if (g.m.empty()) {
      g.sb = x->start;
      g.eb = x->end;
    } else {
      g.sb = std::min(g.sb, x->start);
      g.eb = std::max(g.eb, x->end);
    }
    g.m.push_back(x);
    parse(g);
  }
  // Empties the target and appends the members of both groups again, taking at each turn the
  // earlier start and, on a tie, the target's own member. Each list keeps its inner order: target
  // starts 9:30, 9:00 and another group's 9:15 give 9:15, 9:30, 9:00.
  static void merge(G& target, G& other) {
    if (target.m.empty() || other.m.empty()) return;
    std::vector<FakeItem*> mine = target.m;
    target.m.clear();
    std::size_t i = 0, j = 0;
    while (i < mine.size() || j < other.m.size()) {
      if (j < other.m.size() && (i == mine.size() || other.m[j]->start < mine[i]->start))
        elAdd(target, other.m[j++]);
      else
        elAdd(target, mine[i++]);
    }
  }
  // Puts x into the first group whose bounds it overlaps, or else into a new group, and then
  // merges neighbours that x overlaps too. The groups were apart before, so it is enough to test
  // them against x.
  void add(FakeItem* x) {
    std::size_t idx = groups.size();
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (overlapG(groups[i], x)) {
        elAdd(groups[i], x);
        idx = i;
        break;
      }
    if (idx == groups.size()) {
      std::size_t pos = groups.size();
      for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].sb > x->start) {
          pos = i;
          break;
        }
      groups.insert(groups.begin() + pos, G{});
      elAdd(groups[pos], x);
      idx = pos;
    }
    while (idx > 0 && overlapG(groups[idx - 1], x)) {
      merge(groups[idx], groups[idx - 1]);
      groups.erase(groups.begin() + idx - 1);
      --idx;
    }
    // Erasing the merged group moves the next one to idx + 1, so idx stays and the same test looks
    // at the new neighbour.
    while (idx + 1 < groups.size() && overlapG(groups[idx + 1], x)) {
      merge(groups[idx], groups[idx + 1]);
      groups.erase(groups.begin() + idx + 1);
    }
  }
  // Breaks up the whole group of x and adds the other members again in their order, since without
  // x the group may fall into several. Nothing happens when no group holds x.
  void remove(FakeItem* x) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      auto it = std::find(groups[i].m.begin(), groups[i].m.end(), x);
      if (it == groups[i].m.end()) continue;
      groups[i].m.erase(it);
      std::vector<FakeItem*> rest = groups[i].m;
      groups.erase(groups.begin() + i);
      for (auto* r : rest) add(r);
      // Leaves at once, because the groups have been rebuilt under the loop.
      return;
    }
  }
};

// Same groups, member order, bounds, columns and counts as the plain algorithm through random
// adds and removes of items over a few days; groups are the connected components of overlap.
template <class GroupsT>
void matchesThePlainAlgorithm(unsigned seed, int days, int itemCount) {
  // A fixed seed repeats the same run with the same standard library; the distributions may draw
  // other values with another one.
  std::mt19937 rng(seed);
  std::vector<ItemPtr> fast, plain;
  for (int i = 0; i < itemCount; ++i) {
    const int day = std::uniform_int_distribution<int>(0, days - 1)(rng);
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    double s, e;
    if (kind == 0) {
      s = e = at(day, 23, 59);  // a one-minute item before midnight has equal keys
    } else if (kind == 1) {
      s = at(day, 9);
      e = at(day, 10);  // many identical spans
    } else {
      const int startMin = std::uniform_int_distribution<int>(0, 95)(rng) * 15;
      const int length = std::uniform_int_distribution<int>(1, 12)(rng) * 15;
      s = day + startMin / 1440.0;
      // Cut off at 23:59 so that the item stays within its day: a start at 23:45 (1425) with 60
      // minutes would end at 1485 and is held to 1439.
      e = day + std::min(startMin + length, 1439) / 1440.0;
    }
    fast.push_back(item(i + 1, s, e));
    plain.push_back(item(i + 1, s, e));
  }
  GroupsT groups;
  PlainGroups reference;
  std::vector<bool> held(itemCount, false);
  for (int step = 0; step < 600; ++step) {
    const int i = std::uniform_int_distribution<int>(0, itemCount - 1)(rng);
    const bool add = !held[i] || std::uniform_int_distribution<int>(0, 2)(rng) == 0;
    // Each step turns one item round: it is added to both sides if it is not held, otherwise
    // removed from both.
    if (add && !held[i]) {
      groups.AddAppointment(fast[i]);
      reference.add(plain[i].get());
      held[i] = true;
    } else if (held[i]) {
      groups.RemoveAppointment(fast[i].get());
      reference.remove(plain[i].get());
      held[i] = false;
    }
    SCOPED_TRACE(step);

    // Same groups, member order, bounds, columns and counts as the plain algorithm.
    ASSERT_EQ(groups.Count(), static_cast<qint32>(reference.groups.size()));
    for (qint32 g = 1; g <= groups.Count(); ++g) {
      const auto& mine = *groups.at(g);
      const auto& theirs = reference.groups[g - 1];
      ASSERT_EQ(mine.ScheduleItems()->Count(), static_cast<qint32>(theirs.m.size()));
      // The doubles can be compared exactly, because a bound is one of the members' own keys,
      // picked and not computed.
      EXPECT_EQ(mine.StartBound(), theirs.sb);
      EXPECT_EQ(mine.EndBound(), theirs.eb);
      for (qint32 k = 1; k <= mine.ScheduleItems()->Count(); ++k) {
        const auto& a = *mine.ScheduleItems()->at(k);
        const auto& b = *theirs.m[k - 1];
        ASSERT_EQ(a.id, b.id);
        ASSERT_EQ(a.column, b.column);
        ASSERT_EQ(a.columnCount, b.columnCount);
      }
    }

    // Groups are the connected components of overlap; conflicting members never share a column.
    std::vector<int> live;
    for (int a = 0; a < itemCount; ++a)
      if (held[a]) live.push_back(a);
    // A disjoint-set forest over the item numbers, built anew at each step from the overlaps
    // alone, so this check does not rest on PlainGroups.
    std::vector<int> parent(itemCount);
    std::iota(parent.begin(), parent.end(), 0);
    // Walks up to the representative of v and points the nodes it passes at their grandparents,
    // which keeps later walks short.
    auto root = [&](int v) {
      while (parent[v] != v) v = parent[v] = parent[parent[v]];
      return v;
    };
    std::vector<const void*> groupOf(itemCount, nullptr);
    for (int a : live) {
      groupOf[a] = groups.FindItem(fast[a].get()).get();
      ASSERT_NE(groupOf[a], nullptr);
    }
    for (std::size_t x = 0; x < live.size(); ++x)
      for (std::size_t y = x + 1; y < live.size(); ++y) {
        const FakeItem& a = *fast[live[x]];
        const FakeItem& b = *fast[live[y]];
        if (overlap::overlaps({a.start, a.end}, {b.start, b.end})) parent[root(live[x])] = root(live[y]);
      }
    for (std::size_t x = 0; x < live.size(); ++x)
      for (std::size_t y = x + 1; y < live.size(); ++y) {
        const int a = live[x], b = live[y];
        const bool together = groupOf[a] == groupOf[b];
        // Belonging together is transitive: 9:00-10:00 and 11:00-12:00 do not overlap, yet a held
        // 9:30-11:30 gives them one root and must give them one group.
        ASSERT_EQ(together, root(a) == root(b)) << a << " " << b;
        if (together && overlap::conflicts({fast[a]->start, fast[a]->end}, {fast[b]->start, fast[b]->end})) {
          ASSERT_NE(fast[a]->column, fast[b]->column) << a << " " << b;
        }
      }
  }
}

// Groups in order with their bounds, then each member with its column and count.
std::string fullLayout(const std::vector<std::shared_ptr<Group>>& groups) {
  // A stream, not "[" + std::to_string(...): GCC 12 at -O3 warns falsely of overlapping copies
  // there (-Wrestrict).
  std::ostringstream out;
  // 17 significant digits tell any two different doubles apart, so bounds that differ in the last
  // bit give different text.
  out.precision(17);
  for (const auto& g : groups) {
    out << '[' << g->StartBound() << ',' << g->EndBound() << ']';
    for (const auto& m : *g->ScheduleItems()) out << ' ' << m->id << ':' << m->column << '/' << m->columnCount;
    out << '\n';
  }
  return out.str();
}

// A batch gives what adding its items one by one gives, over groups held already: points on the
// start of a group, identical spans, refused items, an item given twice, one given that is held
// already and has moved; and the groups go on alike after it.
TEST(OverlapGroups, ABatchGivesWhatAddingOneByOneGives) {
  using Chunked = overlap::Groups<FakeItem, Group, 4>;
  for (const bool withHeldItem : {false, true}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (withHeldItem ? " with a held item" : ""));
      std::mt19937 rng(seed);
      std::vector<ItemPtr> mine, theirs;
      const auto make = [&] {
        const int day = std::uniform_int_distribution<int>(0, 5)(rng);
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        double s = 0, e = 0;
        if (kind == 0) {
          s = e = at(day, 9);  // a point on the start of the spans below
        } else if (kind == 1) {
          s = at(day, 9);
          e = at(day, 10);
        } else {
          // Starts from 7:00 to 19:00 and lengths up to two hours, so an item ends by 21:00 on its
          // own day.
          const int startMin = std::uniform_int_distribution<int>(28, 76)(rng) * 15;
          s = day + startMin / 1440.0;
          e = s + std::uniform_int_distribution<int>(1, 8)(rng) * 15 / 1440.0;
        }
        // Both lists grow together and the id is the index plus 1, so one index names the same
        // item on both sides.
        const int id = static_cast<int>(mine.size()) + 1;
        mine.push_back(item(id, s, e));
        theirs.push_back(item(id, s, e));
        // Kinds 2 and 3 have ordinary spans but are refused, so they must leave no mark in either
        // container.
        mine.back()->event = theirs.back()->event = kind == 2;
        mine.back()->activity = theirs.back()->activity = kind == 3;
      };
      Chunked batched, single;
      for (int i = 0; i < 40; ++i) {
        make();
        batched.AddAppointment(mine.back());
        single.AddAppointment(theirs.back());
      }
      // The null entry has no counterpart among the single adds, so the batch must pass over it.
      std::vector<ItemPtr> batch{nullptr};
      if (withHeldItem) {
        // Held, then moved to another day: adding it again takes it out of its group first.
        for (const auto& copy : {mine[7], theirs[7]}) {
          copy->start += 2;
          copy->end += 2;
        }
        batch.push_back(mine[7]);
        single.AddAppointment(theirs[7]);
      }
      for (int i = 0; i < 200; ++i) {
        make();
        batch.push_back(mine.back());
        single.AddAppointment(theirs.back());
      }
      // Index 60 lies among the 200 items made for the batch, at 40 to 239, so this item is in the
      // batch twice.
      batch.push_back(mine[60]);
      single.AddAppointment(theirs[60]);
      // Spans that only touch: the later group in start order is the one made first.
      for (const auto& [s, e] : {std::pair{at(9, 9), at(9, 10)}, {at(9, 8), at(9, 9)}, {at(9, 9), at(9, 9)}}) {
        // Day 9 lies past all other items, which reach day 7 at most, so these three meet only
        // each other.
        const int id = static_cast<int>(mine.size()) + 1;
        mine.push_back(item(id, s, e));
        theirs.push_back(item(id, s, e));
        batch.push_back(mine.back());
        single.AddAppointment(theirs.back());
      }
      batched.addAll(batch, [](const FakeItem&) {});
      ASSERT_EQ(fullLayout(batched.list()), fullLayout(single.list()));
      // Further adds and a removal show that the batch left the groups fit for later changes, and
      // not just with the right layout.
      for (int i = 0; i < 60; ++i) {
        make();
        batched.AddAppointment(mine.back());
        single.AddAppointment(theirs.back());
      }
      batched.RemoveAppointment(mine[100].get());
      single.RemoveAppointment(theirs[100].get());
      EXPECT_EQ(fullLayout(batched.list()), fullLayout(single.list()));
    }
  }
}

TEST(OverlapGroups, RandomAddsAndRemovesMatchThePlainAlgorithm) { matchesThePlainAlgorithm<Groups>(20260302, 4, 300); }

// Groups kept four to an array, over more days: new groups split the arrays, merges and removals
// empty and join them, while a merge walks on from the group it keeps.
TEST(OverlapGroups, RandomAddsAndRemovesMatchThePlainAlgorithmAcrossMapChunks) {
  matchesThePlainAlgorithm<overlap::Groups<FakeItem, Group, 4>>(7, 12, 160);
}

}  // namespace
