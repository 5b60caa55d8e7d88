/*
 * Draws with the mv::gdi helpers on small white canvases and compares single pixels with exact
 * colours. The tests share one pattern: set pen and brush, draw, end the painter, then sample the
 * image. The expected pixels follow half-open geometry: a box leaves out its right column and
 * bottom row, and a line its end point. Polygon corners, by contrast, are all painted. The last
 * test repeats boxes, lines and edges at device pixel ratio 2.
 */
#include "platform/Gdi.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <set>

#include "platform/ColorRef.h"
#include "platform/tests/support/PixelProbe.h"

namespace mv::gdi {
namespace {

using mv::test::at;
using mv::test::canvas;

// Three clearly different colours, so that a sampled pixel tells outline, fill and untouched
// background apart.
const QColor kPen(200, 0, 0), kFill(0, 0, 200), kWhite(Qt::white);

TEST(GdiRect, ExcludesRightAndBottom) {
  const QRect r = rect(2, 3, 7, 5);
  EXPECT_EQ(r.left(), 2);
  EXPECT_EQ(r.right(), 6);
  EXPECT_EQ(r.bottom(), 4);
  EXPECT_EQ(r.width(), 5);
  // Right lies before left (4 < 5), which must give an empty rectangle and not one with its sides
  // swapped.
  EXPECT_TRUE(rect(5, 5, 4, 9).isEmpty());
}

// One pen and brush setup with the pixels it should give; penWidth has no effect when pen is
// false. The row needs all eight entries, as the loop reads indexes 0 to 7. The box covers x =
// 2..8, so the last entry, x = 9, is background in each case.
struct RectangleCase {
  const char* name;
  bool pen;
  int penWidth;
  bool fill;
  // Expected colour at x = 2..9 along row y = 5 of rectangle (2, 2, 9, 9).
  std::vector<QColor> row;
};

TEST(GdiRectangle, OutlinesAndFillsTheGdiPixels) {
  const QColor P = kPen, F = kFill, W = kWhite;
  const RectangleCase cases[] = {
      {"outline and fill", true, 1, true, {P, F, F, F, F, F, P, W}},
      {"hollow", true, 1, false, {P, W, W, W, W, W, P, W}},
      {"wide pen grows inwards", true, 2, true, {P, P, F, F, F, P, P, W}},
      {"no pen fills all", false, 1, true, {F, F, F, F, F, F, F, W}},
  };
  for (const RectangleCase& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = canvas({12, 12});
    QPainter p(&image);
    p.setPen(c.pen ? QPen(kPen, c.penWidth) : QPen(Qt::NoPen));
    p.setBrush(c.fill ? QBrush(kFill) : QBrush(Qt::NoBrush));
    rectangle(p, rect(2, 2, 9, 9));
    p.end();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(at(image, 2 + i, 5), c.row[i]) << "x = " << 2 + i;
    // Row 1 lies just above the box and row 9 is its excluded bottom, so both stay white, with the
    // two-pixel pen as well: it widens inwards only.
    EXPECT_EQ(at(image, 5, 1), kWhite);
    EXPECT_EQ(at(image, 5, 9), kWhite);
  }
}

// An opaque box is drawn as a whole in the pen colour and then filled inside; a see-through fill
// must still lie over what was below, not over the pen colour.
TEST(GdiRectangle, SeeThroughFillLiesOverTheBackground) {
  const QColor halfBlue(0, 0, 200, 128);
  QImage expected = canvas({12, 12});
  // The blended colour is taken from a plain fill with the same brush on white, so no rounding of
  // the blend is written into the test. The temporary painter ends with this statement, which
  // completes the image before it is read.
  QPainter(&expected).fillRect(QRect(0, 0, 12, 12), halfBlue);
  QImage image = canvas({12, 12});
  QPainter p(&image);
  p.setPen(kPen);
  p.setBrush(halfBlue);
  rectangle(p, rect(2, 2, 9, 9));
  p.end();
  EXPECT_EQ(at(image, 2, 5), kPen);
  EXPECT_EQ(at(image, 5, 5), at(expected, 5, 5));
  EXPECT_EQ(at(image, 8, 5), kPen);
}

// The first two cases run between the same points in opposite directions: from 1 to 5 the line
// paints x = 1..4, from 5 to 1 it paints x = 5..2. The start is thus painted and the end left out
// whichever way the line goes. In the diagonal case, (2, 1) must stay white, so the line steps
// from corner to corner without a stair.
TEST(GdiLine, LeavesOutTheEndPointInEveryDirection) {
  struct Case {
    QPoint from, to;
    std::vector<QPoint> drawn, notDrawn;
  } cases[] = {
      {{1, 2}, {5, 2}, {{1, 2}, {4, 2}}, {{5, 2}, {0, 2}}},
      {{5, 2}, {1, 2}, {{5, 2}, {2, 2}}, {{1, 2}, {6, 2}}},
      {{3, 1}, {3, 6}, {{3, 1}, {3, 5}}, {{3, 6}}},
      {{1, 1}, {5, 5}, {{1, 1}, {2, 2}, {4, 4}}, {{5, 5}, {2, 1}}},
      {{6, 1}, {2, 5}, {{6, 1}, {5, 2}, {3, 4}}, {{2, 5}}},
  };
  for (const Case& c : cases) {
    QImage image = canvas({8, 8});
    QPainter p(&image);
    p.setPen(kPen);
    line(p, c.from, c.to);
    p.end();
    for (QPoint d : c.drawn) EXPECT_EQ(at(image, d.x(), d.y()), kPen) << d.x() << "," << d.y();
    for (QPoint n : c.notDrawn) EXPECT_EQ(at(image, n.x(), n.y()), kWhite) << n.x() << "," << n.y();
  }
}

TEST(GdiPolygon, FillsInsideAndOutlinesEveryEdge) {
  // The fold of an item box: (r - 1, b - f), (r - 1, b - 1), (r - f, b - 1) with r = b = 10, f = 6.
  QImage image = canvas({12, 12});
  QPainter p(&image);
  p.setPen(kPen);
  p.setBrush(kFill);
  // The first point is not repeated at the end, so the slanted edge from (4, 9) back to (9, 4) is
  // the closing one. Its pixels have x + y = 13: (6, 7) is on it, (8, 8) inside and (5, 5)
  // outside.
  polygon(p, QPolygon({QPoint(9, 4), QPoint(9, 9), QPoint(4, 9)}));
  p.end();
  EXPECT_EQ(at(image, 9, 4), kPen);
  EXPECT_EQ(at(image, 9, 9), kPen);
  EXPECT_EQ(at(image, 4, 9), kPen);
  EXPECT_EQ(at(image, 6, 7), kPen);  // on the diagonal edge
  EXPECT_EQ(at(image, 8, 8), kFill);
  EXPECT_EQ(at(image, 5, 5), kWhite);
  EXPECT_EQ(at(image, 10, 9), kWhite);
}

// Gives each role its own colour, so an edge drawn with the wrong role fails the comparison.
QPalette edgePalette() {
  QPalette palette;
  palette.setColor(QPalette::Light, QColor(250, 250, 250));     // highlight (20)
  palette.setColor(QPalette::Midlight, QColor(220, 220, 220));  // 3-D light (22)
  palette.setColor(QPalette::Mid, QColor(120, 120, 120));       // shadow (16)
  palette.setColor(QPalette::Shadow, QColor(10, 10, 10));       // dark shadow (21)
  palette.setColor(QPalette::Button, QColor(190, 190, 100));    // face (15)
  return palette;
}

// The box covers columns 1..10 and rows 1..8. The second ring, if there is one, lies one pixel
// further in, from (2, 2) to (9, 7). The top-right and bottom-left corners belong to both sides,
// and the bottom-right colour wins there.
TEST(GdiDrawEdge, RingsTakeThe3DColoursWithDarkCornersAtTopRightAndBottomLeft) {
  const QPalette pal = edgePalette();
  const QColor hi = pal.color(QPalette::Light), light = pal.color(QPalette::Midlight);
  const QColor shadow = pal.color(QPalette::Mid), dark = pal.color(QPalette::Shadow);
  struct Case {
    const char* name;
    unsigned edge;
    QColor outerTopLeft, outerBottomRight;
    QColor innerTopLeft, innerBottomRight;  // invalid when there is one ring
  } cases[] = {
      {"raised inner", RaisedInner, hi, shadow, {}, {}},
      {"sunken outer", SunkenOuter, shadow, hi, {}, {}},
      {"raised", EdgeRaised, light, dark, hi, shadow},
      {"sunken", EdgeSunken, shadow, hi, dark, light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = canvas({14, 12});
    QPainter p(&image);
    const QRect inside = drawEdge(p, rect(1, 1, 11, 9), c.edge, SideRect, pal);
    p.end();
    EXPECT_EQ(at(image, 1, 1), c.outerTopLeft);
    EXPECT_EQ(at(image, 1, 5), c.outerTopLeft);
    EXPECT_EQ(at(image, 10, 1), c.outerBottomRight);  // top-right corner
    EXPECT_EQ(at(image, 1, 8), c.outerBottomRight);   // bottom-left corner
    EXPECT_EQ(at(image, 10, 8), c.outerBottomRight);
    EXPECT_EQ(at(image, 11, 5), kWhite);
    // A default-made QColor is invalid, which marks the cases with a single ring.
    const int rings = c.innerTopLeft.isValid() ? 2 : 1;
    if (rings == 2) {
      EXPECT_EQ(at(image, 2, 2), c.innerTopLeft);
      EXPECT_EQ(at(image, 9, 7), c.innerBottomRight);
    }
    // The first pixel inside the rings stays white because SideMiddle was not asked for. The
    // returned rectangle shrinks by the ring count on each side: two rings leave rect(3, 3, 9, 7).
    EXPECT_EQ(at(image, 1 + rings, 1 + rings), kWhite);
    EXPECT_EQ(inside, rect(1 + rings, 1 + rings, 11 - rings, 9 - rings));
  }
}

TEST(GdiDrawEdge, DrawsOnlyTheSidesAskedAndFillsTheMiddle) {
  const QPalette pal = edgePalette();
  QImage image = canvas({12, 12});
  QPainter p(&image);
  // Only the sides drawn are taken off the result: right and bottom move from 9 to 8, while left
  // and top stay at 1.
  const QRect inside = drawEdge(p, rect(1, 1, 9, 9), RaisedInner, SideBottom | SideRight | SideMiddle, pal);
  p.end();
  EXPECT_EQ(at(image, 1, 1), pal.color(QPalette::Button));  // no top or left ring
  EXPECT_EQ(at(image, 8, 4), pal.color(QPalette::Mid));
  EXPECT_EQ(at(image, 4, 8), pal.color(QPalette::Mid));
  EXPECT_EQ(inside, rect(1, 1, 8, 8));
}

// At device pixel ratio 2 every logical pixel is a uniform 2 x 2 block of an exact colour: lines
// and rings land on the cell boundaries, with no blended pixels.
TEST(GdiHighDpi, OutlinesAndEdgesFillWholeLogicalPixels) {
  const QPalette pal = edgePalette();
  // The size is in logical pixels. The loops below use logical positions too, while pixelColor
  // further down takes device positions.
  QImage image = canvas({24, 16}, 2.0);
  QPainter p(&image);
  p.setPen(kPen);
  p.setBrush(kFill);
  rectangle(p, rect(1, 1, 9, 7));
  line(p, QPoint(1, 10), QPoint(20, 10));
  line(p, QPoint(1, 11), QPoint(5, 15));
  drawEdge(p, rect(12, 1, 22, 8), EdgeRaised, SideRect, pal);
  p.end();
  std::set<QRgb> colours;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Stops at the first blended cell, as the colour set gathered from single samples would mean
      // little after that.
      ASSERT_TRUE(mv::test::uniform(image, x, y)) << x << "," << y;
      colours.insert(at(image, x, y).rgb());
    }
  }
  // EdgeRaised uses all four ring colours. The Button colour is missing because no middle is
  // filled, and any further colour would come from blending.
  const std::set<QRgb> expected = {kWhite.rgb(), kPen.rgb(), kFill.rgb(), pal.color(QPalette::Light).rgb(),
                                   pal.color(QPalette::Midlight).rgb(), pal.color(QPalette::Mid).rgb(),
                                   pal.color(QPalette::Shadow).rgb()};
  EXPECT_EQ(colours, expected);
  EXPECT_EQ(image.pixelColor(2, 4), kPen);   // logical x = 1 covers device columns 2 and 3
  EXPECT_EQ(image.pixelColor(3, 4), kPen);
  // Device row 4 is logical row 2, just below the top outline, so the fill shows from logical x =
  // 2 on.
  EXPECT_EQ(image.pixelColor(4, 4), kFill);
  EXPECT_EQ(image.pixelColor(17, 4), kPen);  // logical x = 8, the last column
  EXPECT_EQ(image.pixelColor(18, 4), kWhite);
}

}  // namespace
}  // namespace mv::gdi
