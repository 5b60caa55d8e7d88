#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours travel as 0x00BBGGRR values; 0x80000000 + n names system colour n (0 to 24).
namespace mv::ColorRef {

inline constexpr quint32 kSystemFlag = 0x80000000u;
inline constexpr int kSystemColorCount = 25;

// True for 0x80000000 + n with n in 0..24.
bool isSystemColor(quint32 value);
// 0x00BBGGRR from red, green and blue.
quint32 fromRgb(int red, int green, int blue);
// The 0x00BBGGRR value of a colour (alpha dropped); an invalid colour gives 0.
quint32 fromQColor(const QColor& color);
// The palette colour that stands for system colour n; black outside 0..24.
QColor systemColor(int index, const QPalette& palette);
// A stored colour as a QColor: system colours resolve through the palette (the application's
// palette when none is given); other values use their low three bytes.
QColor toQColor(quint32 value);
QColor toQColor(quint32 value, const QPalette& palette);
// System colours resolved to their current 0x00BBGGRR value; other values unchanged.
quint32 resolve(quint32 value);
// The text colour, or black or white (whichever stands out) when it would be lost on the
// background: a host's colours need not suit each other or the desktop's palette.
QColor readableOn(const QColor& text, const QColor& background);

}  // namespace mv::ColorRef
