#pragma once

#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPolygon>
#include <QRect>

// Shapes with the geometry of the Windows device context the grid painters are written against: a
// rectangle (l, t, r, b) covers the pixels l..r-1 and t..b-1, a line leaves out its end point, an
// outline is drawn with the painter's pen and the inside filled with its brush (Qt::NoBrush is the
// hollow fill style). Straight outlines are laid down as whole logical pixels, so they stay sharp
// and on the cell boundaries at any device pixel ratio.
namespace mv::gdi {

// The pixels left..right-1 by top..bottom-1; an inverted rectangle is empty.
QRect rect(int left, int top, int right, int bottom);

// Outline in the pen colour, one pixel wide (a wider pen grows inwards), inside filled with the
// brush. Without a pen the brush fills the whole rectangle. An empty rectangle draws nothing.
void rectangle(QPainter& painter, const QRect& r);
// The pixels from `from` towards `to`, leaving out `to`, in the pen colour and width.
void line(QPainter& painter, QPoint from, QPoint to);
// A closed polygon: inside filled with the brush, then every edge outlined with the pen.
void polygon(QPainter& painter, const QPolygon& points);
// The ellipse that fits the rectangle, outlined and filled as `rectangle`. Curves are antialiased.
void ellipse(QPainter& painter, const QRect& r);
// A rectangle whose corners are quarters of an ellipse ellipseWidth by ellipseHeight.
void roundRect(QPainter& painter, const QRect& r, int ellipseWidth, int ellipseHeight);

// DrawEdge borders; the values are those of the Windows constants, so stored or specified numbers
// can be passed as they are.
enum Edge : unsigned {
  RaisedOuter = 0x1,
  SunkenOuter = 0x2,
  RaisedInner = 0x4,
  SunkenInner = 0x8,
  EdgeRaised = RaisedOuter | RaisedInner,
  EdgeSunken = SunkenOuter | SunkenInner,
  EdgeEtched = SunkenOuter | RaisedInner,
  EdgeBump = RaisedOuter | SunkenInner,
};
enum EdgeSide : unsigned {
  SideLeft = 0x1,
  SideTop = 0x2,
  SideRight = 0x4,
  SideBottom = 0x8,
  SideRect = SideLeft | SideTop | SideRight | SideBottom,
  // Fills what the borders leave with the button face.
  SideMiddle = 0x800,
};

// Draws the 3-D border rings of `edge` on the given sides of r, outer ring on r's edge, in the
// system's 3-D colours from the palette (light, highlight, shadow, dark shadow). A ring's top and
// left sides stop one pixel short, so its top-right and bottom-left corners take the bottom-right
// colour. A lone inner or outer border is drawn as the one ring on r's edge. Returns the part of r
// inside the rings.
QRect drawEdge(QPainter& painter, const QRect& r, unsigned edge, unsigned sides, const QPalette& palette);

}  // namespace mv::gdi
