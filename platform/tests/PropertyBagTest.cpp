#include <gtest/gtest.h>

#include "platform/PropertyBag.h"

namespace mv {
namespace {

TEST(PropertyBag, NamesCompareWithoutRegardToCase) {
  PropertyBag bag;
  bag.WriteProperty("AllEvents", false, true);
  EXPECT_TRUE(bag.contains("allevents"));
  EXPECT_EQ(bag.ReadProperty("ALLEVENTS", true), QVariant(false));
  bag.WriteProperty("allEvents", 5);
  EXPECT_EQ(bag.names(), QStringList{"AllEvents"});
  EXPECT_EQ(bag.ReadProperty("AllEvents"), QVariant(5));
}

TEST(PropertyBag, ValueEqualToDefaultIsNotStoredAndReadsBackAsDefault) {
  PropertyBag bag;
  bag.WriteProperty("Caption", "x", "");
  bag.WriteProperty("Caption", "", "");
  EXPECT_FALSE(bag.contains("Caption"));
  EXPECT_TRUE(bag.isEmpty());
  EXPECT_EQ(bag.ReadProperty("Caption", "dflt"), QVariant("dflt"));
}

}  // namespace
}  // namespace mv
