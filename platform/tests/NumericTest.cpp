/*
 * Pins the numeric helpers to exact results: how ties, quotients and twips round, and what a zero
 * divisor or an out-of-range double gives.
 */
#include "platform/Numeric.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

TEST(Numeric, RoundsHalfToEven) {
  // Only exact halves go to the even neighbour: 2.5 gives 2, while 2.5001 gives 3.
  const struct {
    double in;
    qint64 out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-0.5, 0}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-1.5, -2}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(Numeric, TruncatingDivision) {
  EXPECT_EQ(truncDiv(7, 2), 3);
  EXPECT_EQ(truncDiv(-7, 2), -3);
  EXPECT_EQ(truncDiv(7, -2), -3);
  // A zero divisor yields 0 instead of trapping.
  EXPECT_EQ(truncDiv(7, 0), 0);
}

TEST(Numeric, TwipsAndPixels) {
  EXPECT_EQ(pixelsToTwips(10), 150);
  EXPECT_EQ(twipsToPixels(150), 10);
  EXPECT_EQ(twipsToPixels(pixelsToTwips(-37)), -37);
  EXPECT_EQ(twipsToPixels(22), 1);  // 1.47 px
}

TEST(Numeric, RoundToIntSaturates) {
  EXPECT_EQ(roundToInt(1e12), std::numeric_limits<qint32>::max());
  EXPECT_EQ(roundToInt(-1e12), std::numeric_limits<qint32>::min());
}

}  // namespace
}  // namespace mv
