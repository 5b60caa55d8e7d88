#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

// DrawText as the painters know it, over QPainter::drawText and QFontMetrics: the painter's font,
// its pen colour as the text colour, transparent background, rectangles with exclusive right and
// bottom (see platform/Gdi.h). Glyphs are rasterised at the device's resolution, so text is sharp
// at any device pixel ratio.
namespace mv::gdi {

// Format flags; the values are those of the Windows constants, so the numbers painters are given
// (0, 1, 2, 16, 1024, 0x40000 ...) mean what they say.
enum TextFormat : unsigned {
  DtLeft = 0x0,
  DtTop = 0x0,
  DtCenter = 0x1,
  DtRight = 0x2,
  DtVCenter = 0x4,  // with DtSingleLine only
  DtBottom = 0x8,   // with DtSingleLine only
  DtWordBreak = 0x10,
  DtSingleLine = 0x20,
  DtExpandTabs = 0x40,
  DtNoClip = 0x100,
  DtCalcRect = 0x400,
  DtNoPrefix = 0x800,
  DtEndEllipsis = 0x8000,
  DtRtlReading = 0x20000,
  DtWordEllipsis = 0x40000,
  DtHidePrefix = 0x100000,
};

// Draws text in r: left, centred (wins over right) or right-aligned; top-aligned, or centred or
// bottom-aligned on one line with DtSingleLine; lines break at CR, LF and CR LF, and with
// DtWordBreak also between words (a word wider than r runs over and is clipped); clipped to r
// unless DtNoClip. "&x" underlines x and "&&" is one "&" unless DtNoPrefix (DtHidePrefix drops the
// underline). DtEndEllipsis or DtWordEllipsis, without DtWordBreak, end every line too wide for r
// in "..." so that it fits. A text is laid out in its own direction, that of its first letter
// (Arabic or Hebrew right to left); DtRtlReading lays every text out right to left. Alignment
// stays as given, but a right-to-left text too wide for r starts at its right edge, so it is cut
// at its own end. With DtCalcRect nothing is drawn: r keeps its left and top and gets the width of the
// widest line and the height of all lines (word breaks use r's width). Returns the height of the
// text. Flags not listed are ignored.
int drawText(QPainter& painter, const QString& text, QRect& r, unsigned format);

// What `lines` lines `width` pixels wide show of text in the font of metrics, "&" taken as it is:
// its lines (broken at CR, LF and CR LF) up to that many, joined by LF; each whole when it fits,
// else the longest start of it that fits with "..." after it, cut between whole characters; the
// last one shown ends in "..." also when more lines follow. Only what can be seen is laid out, so
// a long text costs about what a short one does. No lines give an empty text.
QString linesShown(const QFontMetrics& metrics, const QString& text, int width, int lines);

}  // namespace mv::gdi
