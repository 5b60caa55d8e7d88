#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "mvschedule/model/common/ChunkedMap.h"

namespace {

// Four entries to a chunk, so that a few dozen keys split, empty and join chunks all the time.
using Small = flat::ChunkedMap<int, int, 4>;

void expectSame(const Small& map, const std::map<int, int>& reference) {
  ASSERT_EQ(map.size(), reference.size());
  ASSERT_EQ(map.empty(), reference.empty());
  std::vector<std::pair<int, int>> forward(map.begin(), map.end());
  const std::vector<std::pair<int, int>> inOrder(reference.begin(), reference.end());
  ASSERT_EQ(forward, inOrder);
  // Backwards across the chunk borders too.
  std::vector<std::pair<int, int>> backward;
  for (auto it = map.end(); it != map.begin();) backward.push_back(*--it);
  const std::vector<std::pair<int, int>> reversed(reference.rbegin(), reference.rend());
  ASSERT_EQ(backward, reversed);
  for (int key = -1; key <= 61; ++key) {
    const auto found = map.lower_bound(key);
    const auto expected = reference.lower_bound(key);
    ASSERT_EQ(found == map.end(), expected == reference.end()) << "key " << key;
    if (expected != reference.end()) {
      ASSERT_EQ(found->first, expected->first) << "key " << key;
    }
    ASSERT_EQ(map.find(key) != map.end(), reference.count(key) == 1) << "key " << key;
  }
}

TEST(ChunkedMap, AgreesWithAnOrderedMapThroughInsertsErasesAndNewKeys) {
  Small map;
  std::map<int, int> reference;
  std::mt19937 rng(5);
  // Keys are even so that a key can move to the odd number below it and keep its place.
  std::uniform_int_distribution<int> keyOf(0, 30), opOf(0, 9);
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const int key = keyOf(rng) * 2;
    const int op = opOf(rng);
    if (op < 5) {
      if (reference.count(key)) continue;
      // Right, wrong and end hints alike.
      Small::const_iterator hint = map.end();
      if (op == 1) hint = map.lower_bound(key);
      if (op == 2 && !map.empty()) hint = map.begin();
      const auto it = map.emplace_hint(hint, key, step);
      ASSERT_EQ(it->first, key);
      ASSERT_EQ(it->second, step);
      reference.emplace(key, step);
    } else if (op < 9) {
      const auto it = map.find(key);
      if (it == map.end()) continue;
      map.erase(it);
      reference.erase(key);
    } else {
      // A key lowered by one stays between its neighbours.
      const auto it = map.find(key);
      if (it == map.end() || reference.count(key - 1)) continue;
      map.setKey(it, key - 1);
      const int value = reference[key];
      reference.erase(key);
      reference.emplace(key - 1, value);
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(map, reference));
  }
}

// The walk a merge of groups makes: keep one entry and erase the ones after it, each time taking
// the next entry of the kept one anew.
TEST(ChunkedMap, EraseKeepsEntriesBeforeItInPlace) {
  Small map;
  for (int key = 0; key < 40; ++key) map.emplace_hint(map.end(), key, key * 10);
  auto kept = map.find(5);
  for (auto next = std::next(kept); next != map.end() && next->first < 30; next = std::next(kept)) {
    map.erase(next);
    ASSERT_EQ(kept->first, 5);
    ASSERT_EQ(kept->second, 50);
  }
  std::vector<int> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::vector<int> expected{0, 1, 2, 3, 4, 5};
  for (int key = 30; key < 40; ++key) expected.push_back(key);
  EXPECT_EQ(keys, expected);
  Small other;
  other.swap(map);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_EQ(other.size(), expected.size());
  while (!other.empty()) other.erase(other.begin());
  EXPECT_EQ(other.begin(), other.end());
  EXPECT_EQ(other.lower_bound(0), other.end());
  other.emplace_hint(other.end(), 3, 30);
  other.clear();
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(other.find(3), other.end());
}

}  // namespace
