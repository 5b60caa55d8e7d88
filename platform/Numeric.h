#pragma once

#include <QtGlobal>

// Number conventions shared by every module: halves round to the even neighbour,
// integer division truncates toward zero, form layouts are in twips (15 per pixel).
namespace mv {

inline constexpr int kTwipsPerPixel = 15;

// Rounds half to even (banker's rounding); out-of-range values saturate.
qint64 roundHalfEven(double value);
// roundHalfEven narrowed to 32 bits, saturating.
qint32 roundToInt(double value);
// a / b truncated toward zero; b == 0 gives 0.
qint64 truncDiv(qint64 a, qint64 b);

qint32 twipsToPixels(qint32 twips);
qint32 pixelsToTwips(qint32 pixels);

}  // namespace mv
