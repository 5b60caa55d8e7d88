#include <gtest/gtest.h>

#include <QUuid>
#include <random>
#include <unordered_map>

#include "mvschedule/model/common/FlatTable.h"

namespace {

// Keys that all start their search in one of a few slots: long runs that wrap past the end of
// the array, where a removal must shift the right entries back.
TEST(FlatTable, AgreesWithAReferenceMapThroughInsertsAndRemovalsInLongRuns) {
  flat::Table<qint32, int> table;
  std::unordered_map<qint32, int> reference;
  std::mt19937 rng(11);
  // 16 slots at first; keys from a small range so that runs meet and the table grows twice.
  std::uniform_int_distribution<qint32> keyOf(0, 60), opOf(0, 2);
  for (int step = 0; step < 4000; ++step) {
    const qint32 key = keyOf(rng);
    switch (opOf(rng)) {
      case 0:
        table[key] = step;
        reference[key] = step;
        break;
      case 1:
        table.erase(table.find(key));
        reference.erase(key);
        break;
      default:
        break;
    }
    ASSERT_EQ(table.size(), static_cast<qsizetype>(reference.size())) << "step " << step;
    for (qint32 k = 0; k <= 60; ++k) {
      const auto found = table.constFind(k);
      const auto expected = reference.find(k);
      ASSERT_EQ(found != table.constEnd(), expected != reference.end()) << "key " << k << " step " << step;
      if (expected != reference.end()) {
        ASSERT_EQ(*found, expected->second);
      }
    }
  }
}

TEST(FlatTable, GuidKeysMissingKeysReserveAndClear) {
  flat::Table<QUuid, int> table;
  EXPECT_EQ(table.find(QUuid::createUuid()), table.end());  // empty: no slot array yet
  table.reserve(1000);
  std::vector<QUuid> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(QUuid::createUuid());
  for (int i = 0; i < 1000; ++i) table[keys[i]] = i;
  EXPECT_EQ(table.size(), 1000);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(table[keys[i]], i);  // found, not made again
  EXPECT_EQ(table.size(), 1000);
  EXPECT_FALSE(table.contains(QUuid::createUuid()));
  EXPECT_FALSE(table.contains(QUuid()));
  table[QUuid()] = -1;  // the null GUID is a key like any other
  EXPECT_EQ(*table.constFind(QUuid()), -1);
  table.clear();
  EXPECT_TRUE(table.isEmpty());
  EXPECT_FALSE(table.contains(keys[0]));
  table[keys[0]] = 5;
  EXPECT_EQ(*table.find(keys[0]), 5);
}

}  // namespace
