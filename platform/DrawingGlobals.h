#pragma once

#include <QBrush>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// The library's shared drawing helpers (the module "Globals" of the schedule controls; its other
// functions are in mvschedule/model/common/Globals.h). They draw with QPainter on whatever the
// painter is open on, with the geometry of platform/Gdi.h: rectangles exclude their right and
// bottom edges. A failure is shown in the shared error box as module "Globals" with the function's
// name, unless a line says otherwise.
namespace Globals {

// DrawDotLine's colour that leaves the painter's own colour in place (-1 as a 32-bit colour).
inline constexpr quint32 kKeepColor = 0xFFFFFFFFu;

// A 50 per cent dot pattern: single pixels in a checkerboard, the fore colour where x + y is even
// (counted from the painter's brush origin). Colours come from DrawDotLine. Error: Qt::NoBrush.
QBrush CreateDotBrush();
// Fills (left, top, right, bottom) with the dot pattern, at least 1 x 1 pixel: dots in foreColor
// on backColor, colours 0x00BBGGRR or system colours (through the application's palette).
// kKeepColor takes the painter's pen colour for the dots and its background colour for the rest.
// A brush without a pattern fills nothing. The painter is left as it was.
void DrawDotLine(QPainter& painter, const QBrush& brush, int left, int top, int right, int bottom, quint32 backColor,
                 quint32 foreColor);
// Tiles the picture over r, picture pixels at their logical size (a high-DPI picture keeps its
// sharpness): the first column starts xOffset (modulo the tile width) into the picture, the first
// row yOffset (modulo the tile height) into it, later ones at the picture's edge; so passing the
// scrolled distance keeps the picture moving with the cells. A null picture draws nothing.
void DrawBackGroundImage(QPainter& painter, const QPixmap& picture, const QRect& r, int xOffset, int yOffset);
// The text routine: mv::gdi::drawText (platform/GdiText.h) with the given DT flags, never with
// prefix characters ("&" is drawn as it is); rightToLeft adds right-to-left reading and right
// alignment (centring still wins). With DtCalcRect (1024) only r is measured. useUnicode is kept
// for callers; text is always drawn as Unicode.
void DisplayUnicode(QPainter& painter, const QString& text, QRect& r, unsigned format, bool rightToLeft,
                    bool useUnicode);
// Switches the widget's right-to-left layout on or off and repaints it. Returns the layout it had
// (Qt::LeftToRight for no widget). The widget's children follow its layout; what the widget
// paints itself is the painters' business.
Qt::LayoutDirection ToggleRTLMode(QWidget* window, bool on);
// Shows the tip label (plain text) with the trimmed text, its caption changed only when it
// differs. (x, y) below 0 count as 0; alignment places the label's sized box against (x, y):
// 1 top-left (and any value not listed), 2 top-centre, 3 top-right, 4 middle-left, 5 centre,
// 6 middle-right, 7 bottom-left, 8 bottom-centre, 9 bottom-right. The label is then kept inside
// its parent, moved only when its geometry changes, shown and raised over its siblings. shownAt
// receives the clock's now (platform/Clock.h) as an OLE date. Errors end it silently.
void ShowToolTip(const QString& text, int x, int y, int alignment, double& shownAt, QLabel* label);
// Moves a shown tip (a drag's tip label) off the point (from's coordinates; the pointer) when its
// box holds it: to its place mirrored across its parent, else mirrored top to bottom, the first
// that leaves the point free. A tip that would hold the point at both stays where it is.
void KeepTipOffPoint(QWidget* tip, const QWidget* from, QPoint point);

}  // namespace Globals
