/*
 * Converts numbers by clamping where a result would overflow: roundToInt narrows what
 * roundHalfEven gives, and twipsToPixels goes through both.
 */
#include "platform/Numeric.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace mv {

qint64 roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint follows the current rounding mode; pin it to nearest-even for this call.
  const int previous = std::fegetround();
  if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(value);
  if (previous != FE_TONEAREST) std::fesetround(previous);
  constexpr double lo = static_cast<double>(std::numeric_limits<qint64>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<qint64>::max());
  if (r <= lo) return std::numeric_limits<qint64>::min();
  // As a double, qint64's maximum becomes 2^63, one too high to cast back, so equality must
  // saturate too.
  if (r >= hi) return std::numeric_limits<qint64>::max();
  return static_cast<qint64>(r);
}

qint32 roundToInt(double value) {
  qint64 r = roundHalfEven(value);
  if (r < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
  if (r > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
  return static_cast<qint32>(r);
}

qint64 truncDiv(qint64 a, qint64 b) {
  if (b == 0) return 0;
  // The true quotient, 2^63, does not fit in 64 bits, so it saturates.
  if (a == std::numeric_limits<qint64>::min() && b == -1) return std::numeric_limits<qint64>::max();
  return a / b;
}

// 7 twips give 0.47 and so 0 pixels, 8 give 0.53 and so 1; 15 is odd, so no exact half arises.
qint32 twipsToPixels(qint32 twips) { return roundToInt(static_cast<double>(twips) / kTwipsPerPixel); }

qint32 pixelsToTwips(qint32 pixels) {
  // Multiplied in 64 bits so that the clamp sees the true product.
  const qint64 twips = static_cast<qint64>(pixels) * kTwipsPerPixel;
  return static_cast<qint32>(std::clamp<qint64>(twips, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
}

}  // namespace mv
