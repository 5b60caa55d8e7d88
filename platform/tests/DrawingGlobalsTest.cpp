/*
 * Checks the shared drawing helpers down to single pixels, and the placing of the tip label by its
 * geometry. The pixel tests paint on a small white canvas, end the painter and only then read the
 * image back. The tip tests share a fixture with a 400 x 300 parent, a label inside it and a fake
 * clock, so both the edges and the recorded time are known exactly.
 */
#include "platform/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "platform/Clock.h"
#include "platform/ColorRef.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"
#include "platform/OleDate.h"
#include "platform/tests/support/PixelProbe.h"

namespace {

using mv::test::at;
using mv::test::canvas;
using mv::test::ink;

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(Qt::white);
// These are the same red and blue as above, but with red in the lowest byte and blue in the third,
// the reverse of Qt's order.
constexpr quint32 kRedRef = 0x0000FFu, kBlueRef = 0xFF0000u;

TEST(DrawDotLine, AlternatesForeAndBackPixelsInsideTheRectangleOnly) {
  const QBrush dots = Globals::CreateDotBrush();
  QImage image = canvas({16, 8});
  QPainter p(&image);
  // The rectangle is left, top, right, bottom, with right and bottom left out: x runs from 2 to 11
  // on row 3. Pixels with an even x + y take the last colour and the others the one before it, so
  // (2, 3), with sum 5, is blue and (3, 3) is red.
  Globals::DrawDotLine(p, dots, 2, 3, 12, 4, kBlueRef, kRedRef);
  p.end();
  for (int x = 2; x < 12; ++x) EXPECT_EQ(at(image, x, 3), (x + 3) % 2 == 0 ? kRed : kBlue) << "x = " << x;
  EXPECT_EQ(at(image, 12, 3), kWhite);
  EXPECT_EQ(at(image, 1, 3), kWhite);
  EXPECT_EQ(at(image, 5, 4), kWhite);
  EXPECT_EQ(at(image, 5, 2), kWhite);
}

TEST(DrawDotLine, CoversAtLeastOnePixel) {
  QImage image = canvas({8, 8});
  QPainter p(&image);
  // The width is 0 and the bottom lies above the top, yet the corner pixel is drawn; its sum 8 is
  // even, so it is red.
  Globals::DrawDotLine(p, Globals::CreateDotBrush(), 4, 4, 4, 2, kBlueRef, kRedRef);
  p.end();
  EXPECT_EQ(at(image, 4, 4), kRed);
  EXPECT_EQ(ink(image), QRect(4, 4, 1, 1));
}

TEST(DrawDotLine, KeepColourTakesThePaintersColoursAndSystemColoursComeFromThePalette) {
  QImage image = canvas({8, 4});
  QPainter p(&image);
  p.setPen(QColor(0, 128, 0));
  p.setBackground(QColor(255, 255, 0));
  // With kKeepColor the even pixels take the pen's colour and the odd ones the painter's
  // background.
  Globals::DrawDotLine(p, Globals::CreateDotBrush(), 0, 0, 4, 1, Globals::kKeepColor, Globals::kKeepColor);
  // The high bit marks a system colour, looked up in the palette: the first value must give Base
  // on odd pixels and the second Text on even ones.
  Globals::DrawDotLine(p, Globals::CreateDotBrush(), 0, 1, 4, 2, 0x80000005u, 0x80000008u);
  EXPECT_EQ(p.pen().color(), QColor(0, 128, 0));  // the painter is left as it was
  p.end();
  EXPECT_EQ(at(image, 0, 0), QColor(0, 128, 0));
  EXPECT_EQ(at(image, 1, 0), QColor(255, 255, 0));
  const QPalette palette = QApplication::palette();
  EXPECT_EQ(at(image, 1, 1), palette.color(QPalette::Text));
  EXPECT_EQ(at(image, 0, 1), palette.color(QPalette::Base));
}

TEST(DrawDotLine, DotsAreWholeLogicalPixelsAtDevicePixelRatioTwo) {
  QImage image = canvas({12, 4}, 2.0);
  QPainter p(&image);
  Globals::DrawDotLine(p, Globals::CreateDotBrush(), 1, 1, 11, 3, kBlueRef, kRedRef);
  p.end();
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 11; ++x) {
      // A logical pixel covers 2 x 2 device pixels here, so its colour says something only when
      // the whole block is alike.
      EXPECT_TRUE(mv::test::uniform(image, x, y)) << x << "," << y;
      EXPECT_EQ(at(image, x, y), (x + y) % 2 == 0 ? kRed : kBlue) << x << "," << y;
    }
  }
}

// A 3 x 2 picture whose pixels all differ, so each canvas pixel names its picture pixel.
QImage picturePixels(qreal ratio = 1.0) {
  QImage image((QSizeF(3, 2) * ratio).toSize(), QImage::Format_RGB32);
  // At ratio 2 the last row has y = 3, where 100 * 3 + 20 = 320 is cut to 64 by qRgb; that still
  // differs from 20, 120 and 220, so the pixels stay distinct.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x + 10, 100 * y + 20, 7));
  image.setDevicePixelRatio(ratio);
  return image;
}

TEST(DrawBackGroundImage, TilesFromTheOffsetIntoThePictureAndRepeats) {
  const QImage source = picturePixels();
  const QPixmap picture = QPixmap::fromImage(source);
  // sx and sy are the picture pixel expected at the rectangle's corner: the offset modulo the 3 x
  // 2 size, never negative. Offset (4, 3) gives (1, 1), and (-1, -3) gives (2, 1).
  struct Case {
    int xOffset, yOffset, sx, sy;
  } cases[] = {{0, 0, 0, 0}, {4, 3, 1, 1}, {6, 2, 0, 0}, {-1, -3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xOffset << "," << c.yOffset);
    QImage image = canvas({14, 12});
    QPainter p(&image);
    Globals::DrawBackGroundImage(p, picture, mv::gdi::rect(1, 2, 11, 9), c.xOffset, c.yOffset);
    p.end();
    for (int y = 2; y < 9; ++y)
      for (int x = 1; x < 11; ++x)
        ASSERT_EQ(image.pixel(x, y), source.pixel((c.sx + x - 1) % 3, (c.sy + y - 2) % 2)) << x << "," << y;
    // The strips right of, below and left of the rectangle must stay untouched, so tiles are cut
    // at its edges.
    EXPECT_EQ(ink(image, QRect(11, 0, 3, 12)), QRect());
    EXPECT_EQ(ink(image, QRect(0, 9, 14, 3)), QRect());
    EXPECT_EQ(ink(image, QRect(0, 0, 1, 12)), QRect());
  }
}

TEST(DrawBackGroundImage, HighDpiPictureKeepsItsPixelsOnAHighDpiCanvas) {
  const QImage source = picturePixels(2.0);  // 6 x 4 pixels, 3 x 2 logical
  QImage image = canvas({8, 6}, 2.0);
  QPainter p(&image);
  Globals::DrawBackGroundImage(p, QPixmap::fromImage(source), mv::gdi::rect(1, 1, 8, 6), 1, 0);
  p.end();
  // Logical offset 1 is two picture pixels; the tile repeats every 6 device pixels from the
  // rectangle's corner at device (2, 2).
  for (int y = 2; y < 12; ++y)
    for (int x = 2; x < 16; ++x) ASSERT_EQ(image.pixel(x, y), source.pixel(x % 6, (y - 2) % 4)) << x << "," << y;
  EXPECT_EQ(ink(image, QRect(0, 0, 16, 2)), QRect());
}

TEST(DisplayUnicode, DrawsAmpersandsAsTheyAreAndRightAlignsRightToLeft) {
  QImage image = canvas({160, 30});
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  p.setFont(font);
  QRect measured = mv::gdi::rect(0, 0, 160, 0);
  // DtCalcRect only measures and writes the size back into the rectangle. Were the ampersand taken
  // as a shortcut mark, the width would be that of a shorter text.
  Globals::DisplayUnicode(p, "a&b", measured, mv::gdi::DtCalcRect, false, true);
  EXPECT_EQ(measured.width(), p.fontMetrics().boundingRect("a&b").width());
  QRect r = mv::gdi::rect(0, 0, 160, 30);
  Globals::DisplayUnicode(p, "abc", r, 0, true, true);
  p.end();
  const QRect box = ink(image);
  // The ink must lie at the right end of the 160 pixels; the limits leave some room for the
  // glyphs' own margins. Ink from the measuring call would start far left and fail here too.
  EXPECT_GE(box.left(), 120);
  EXPECT_GE(box.right(), 155);
}

TEST(ToggleRTLMode, SetsTheLayoutAndReturnsThePreviousOne) {
  QWidget window;
  EXPECT_EQ(Globals::ToggleRTLMode(&window, true), Qt::LeftToRight);
  EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(Globals::ToggleRTLMode(&window, false), Qt::RightToLeft);
  EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);
  // Without a widget there is no earlier layout to report, and the answer is left to right.
  EXPECT_EQ(Globals::ToggleRTLMode(nullptr, true), Qt::LeftToRight);
}

// The member order matters. The label is a child of surface but not made with new, so it must be
// destroyed before its parent, which would otherwise delete it; likewise clockScope must end
// before the clock it points to.
class ShowToolTipTest : public testing::Test {
 protected:
  ShowToolTipTest() : label(&surface), clockScope(&clock) {
    surface.resize(400, 300);
    label.setFrameShape(QFrame::Box);
  }
  QWidget surface;
  QLabel label;
  mv::FakeClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 30))};
  mv::ScopedClock clockScope;
  double shownAt = 0;
};

TEST_F(ShowToolTipTest, AlignmentPlacesTheLabelAgainstTheAnchor) {
  // This call only serves to read the size hint. The later calls pass the text without the outer
  // spaces and must get the same size, so the spaces have to be trimmed here.
  Globals::ShowToolTip("  42 minutes ", 0, 0, 1, shownAt, &label);
  const int w = label.sizeHint().width(), h = label.sizeHint().height();
  // Alignments 1 to 9 go row by row: (a - 1) % 3 puts the anchor at the label's left, centre or
  // right, and (a - 1) / 3 at its top, middle or bottom. For 8 these are 1 and 2, so centre and
  // bottom. Values outside the range, 0 and 12, act as 1.
  struct Case {
    int alignment;
    QPoint topLeft;
  } cases[] = {{1, {200, 150}},         {2, {200 - w / 2, 150}},         {3, {200 - w, 150}},
               {4, {200, 150 - h / 2}}, {5, {200 - w / 2, 150 - h / 2}}, {6, {200 - w, 150 - h / 2}},
               {7, {200, 150 - h}},     {8, {200 - w / 2, 150 - h}},     {9, {200 - w, 150 - h}},
               {0, {200, 150}},         {12, {200, 150}}};
  for (const Case& c : cases) {
    Globals::ShowToolTip("42 minutes", 200, 150, c.alignment, shownAt, &label);
    EXPECT_EQ(label.geometry(), QRect(c.topLeft, QSize(w, h))) << "alignment " << c.alignment;
  }
  EXPECT_EQ(label.text(), "42 minutes");
  EXPECT_FALSE(label.isHidden());
}

TEST_F(ShowToolTipTest, StaysInsideItsParentAndRecordsWhenItWasShown) {
  // Alignment 9 puts the label's bottom right corner on the anchor, so it would lie wholly outside
  // and is pushed back to the origin.
  Globals::ShowToolTip("Tip", -20, -5, 9, shownAt, &label);
  EXPECT_EQ(label.pos(), QPoint(0, 0));
  EXPECT_DOUBLE_EQ(shownAt, mv::OleDate::fromDateTime(clock.now()));
  Globals::ShowToolTip("Tip", 390, 299, 1, shownAt, &label);
  // QRect::right() is the last column inside, so 399 means flush with a parent 400 wide.
  EXPECT_EQ(label.geometry().right(), 399);
  EXPECT_EQ(label.geometry().bottom(), 299);
  // The horizontal scroll tip: centred above the middle of the bottom edge.
  Globals::ShowToolTip("Tip", 200, 300, 8, shownAt, &label);
  EXPECT_EQ(label.geometry().bottom(), 299);
  EXPECT_NEAR(label.geometry().center().x(), 200, 1);
}

// A drag's tip never lies under the pointer: it goes to its place mirrored across the parent,
// else mirrored top to bottom, else it stays.
TEST_F(ShowToolTipTest, KeepTipOffPointMovesTheTipToTheFirstMirroredPlaceThatLeavesThePointFree) {
  // A child widget is visible only while its parent is shown, and a hidden tip is not moved.
  surface.show();
  // Hides the pixel helper of the same name in this test; as strings, failed positions print
  // readably.
  const auto at = [](QPoint p) { return std::to_string(p.x()) + ',' + std::to_string(p.y()); };
  QWidget inner(&surface);  // the point comes in the coordinates of a child of the tip's parent
  inner.setGeometry(20, 40, 200, 200);
  // inner starts at (20, 40), so the first point is (20, 40) in the parent, under the tip, and the
  // mirrored x is 400 - 120 = 280. In the fourth case the point is (150, 40): mirrored across, the
  // tip spans 100 to 399 and still covers it, so it goes down to 300 - 60 = 240.
  struct Case {
    const char* name;
    QRect tip;
    QPoint point;  // in inner's coordinates
    QPoint placed;
  } cases[] = {
      {"under the tip: across", {0, 0, 120, 60}, {0, 0}, {280, 0}},
      {"beside the tip: stays", {0, 0, 120, 60}, {150, 10}, {0, 0}},
      {"away from the corner: across by as much", {50, 20, 100, 30}, {60, -10}, {250, 20}},
      {"wider than half: down", {0, 0, 300, 60}, {130, 0}, {0, 240}},
      {"wider and taller than half: stays", {0, 0, 300, 200}, {130, 110}, {0, 0}},
  };
  for (const Case& c : cases) {
    label.setGeometry(c.tip);
    label.show();
    Globals::KeepTipOffPoint(&label, &inner, c.point);
    EXPECT_EQ(at(label.pos()), at(c.placed)) << c.name;
    EXPECT_EQ(label.size(), c.tip.size()) << c.name;
  }
  // The same place and point as in the first case, where a shown tip moves to x = 280.
  label.setGeometry(0, 0, 120, 60);
  label.hide();
  Globals::KeepTipOffPoint(&label, &inner, QPoint(0, 0));
  EXPECT_EQ(at(label.pos()), "0,0") << "a hidden tip stays";
}

TEST_F(ShowToolTipTest, ShowsMarkupAsPlainText) {
  // A QLabel left to detect the format itself would render this as bold text.
  Globals::ShowToolTip("<b>Room 1</b>", 0, 0, 1, shownAt, &label);
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), "<b>Room 1</b>");
}

TEST_F(ShowToolTipTest, WithoutALabelOnlyRecordsTheTime) {
  // shownAt starts at 0, so a match proves that the time is written even with no label to show.
  Globals::ShowToolTip("Tip", 0, 0, 1, shownAt, nullptr);
  EXPECT_DOUBLE_EQ(shownAt, mv::OleDate::fromDateTime(clock.now()));
}

}  // namespace
