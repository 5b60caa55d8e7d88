#include "platform/GdiText.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/Gdi.h"
#include "platform/tests/support/PixelProbe.h"

namespace mv::gdi {
namespace {

using mv::test::canvas;
using mv::test::ink;

QFont testFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  return font;
}

// Draws text into r on a fresh white canvas and returns the canvas.
QImage drawn(const QString& text, const QRect& r, unsigned format, QSize size = {160, 40}, qreal ratio = 1.0) {
  QImage image = canvas(size, ratio);
  QPainter p(&image);
  p.setFont(testFont());
  p.setPen(Qt::black);
  QRect target = r;
  drawText(p, text, target, format);
  return image;
}

// Measures text with DtCalcRect starting from r.
QRect measured(const QString& text, QRect r, unsigned format) {
  QImage image = canvas({4, 4});
  QPainter p(&image);
  p.setFont(testFont());
  drawText(p, text, r, format | DtCalcRect);
  return r;
}

TEST(GdiText, AlignsLeftCentredAndRight) {
  const QRect r = rect(10, 5, 150, 30);
  const QRect left = ink(drawn("Mm", r, DtLeft | DtNoPrefix));
  const QRect centre = ink(drawn("Mm", r, DtCenter | DtNoPrefix));
  const QRect right = ink(drawn("Mm", r, DtRight | DtNoPrefix));
  const QRect both = ink(drawn("Mm", r, DtCenter | DtRight | DtNoPrefix));
  ASSERT_FALSE(left.isEmpty());
  EXPECT_LE(left.left(), 12);
  EXPECT_NEAR(centre.center().x(), 80, 2);
  EXPECT_GE(right.right(), 146);
  EXPECT_LE(right.right(), 149);
  EXPECT_EQ(both, centre);  // centring wins over right alignment
}

TEST(GdiText, RightToLeftReadingKeepsTheAlignmentItIsGiven) {
  const QRect r = rect(0, 0, 160, 30);
  const QRect rtlLeft = ink(drawn("abc", r, DtRtlReading | DtNoPrefix));
  const QRect rtlRight = ink(drawn("abc", r, DtRtlReading | DtRight | DtNoPrefix));
  EXPECT_LE(rtlLeft.left(), 3);
  EXPECT_GE(rtlRight.left(), 120);
  EXPECT_GE(rtlRight.right(), 155);
}

// A name in Arabic or Hebrew too wide for its box lost its beginning: laid out left to right, it
// stood at the box's left edge with its start (on the right) cut off, and an ellipsis went to its
// right, before its first word. Laid out in its own direction, it starts at the box's right edge
// and is cut at its end, on the left, where the ellipsis goes too; a text that fits keeps its
// alignment.
TEST(GdiText, RightToLeftTextIsLaidOutInItsOwnDirectionAndCutAtItsEnd) {
  struct Case {
    const char* label;
    QString text;
    QString firstWord;
  };
  const Case cases[] = {
      {"Arabic", QStringLiteral("دورة تدريبية للموظفين الجدد"), QStringLiteral("دورة")},
      {"Hebrew", QStringLiteral("קורס הדרכה לעובדים חדשים"), QStringLiteral("קורס")},
      {"Hebrew after digits", QStringLiteral("12 קורס הדרכה לעובדים חדשים"), QStringLiteral("12")},
  };
  const QFontMetrics metrics(testFont());
  const QRect r = rect(0, 0, 100, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_GT(metrics.horizontalAdvance(c.text), r.width());
    // Its first word at the right edge, as that word alone right-aligned.
    const int first = metrics.horizontalAdvance(c.firstWord);
    const QRect start(r.right() + 1 - first, 0, first, 30);
    const QImage cut = drawn(c.text, r, DtNoPrefix, {100, 30});
    EXPECT_EQ(cut.copy(start), drawn(c.firstWord, r, DtRight | DtNoPrefix, {100, 30}).copy(start));
    // Shortened with an ellipsis, its dots at the left, where the line starts as it fits.
    const int dots = metrics.horizontalAdvance(QStringLiteral("..."));
    const QRect left(0, 0, dots, 30);
    const QImage elided = drawn(c.text, r, DtSingleLine | DtNoPrefix | DtEndEllipsis, {100, 30});
    EXPECT_EQ(elided.copy(left), drawn(QStringLiteral("..."), r, DtSingleLine | DtNoPrefix, {100, 30}).copy(left));
  }
  // Fitting, it stays where the alignment puts it.
  EXPECT_LE(ink(drawn(QStringLiteral("שלום"), rect(0, 0, 160, 30), DtNoPrefix)).left(), 2);
}

TEST(GdiText, EndEllipsisShortensTheLineToFitWithDots) {
  const QString text = QStringLiteral("Lengthy appointment subject");
  const QRect r = rect(4, 4, 94, 30);
  // Without clipping the full text would run far past the rectangle; with the ellipsis it fits.
  const QRect full = ink(drawn(text, r, DtSingleLine | DtNoPrefix | DtNoClip));
  ASSERT_GT(full.right(), 120);
  const QImage image = drawn(text, r, DtSingleLine | DtNoPrefix | DtNoClip | DtEndEllipsis);
  const QRect shortened = ink(image);
  EXPECT_LE(shortened.right(), 93);
  EXPECT_GE(shortened.right(), 80);
  // The last marks are the three dots: low on the line, where letters reach up to the cap height.
  const QFontMetrics metrics(testFont());
  const int dotsWidth = metrics.horizontalAdvance(QStringLiteral("..."));
  const int baseline = 4 + metrics.ascent();
  const QRect dots = ink(image, QRect(shortened.right() - dotsWidth + 3, 0, dotsWidth - 3, 40));
  ASSERT_FALSE(dots.isEmpty());
  EXPECT_GE(dots.top(), baseline - metrics.ascent() / 3);
  const QRect letters = ink(image, QRect(4, 0, 30, 40));
  EXPECT_LT(letters.top(), baseline - metrics.ascent() / 2);
  // Text that fits keeps all of it.
  EXPECT_EQ(measured("Short", r, DtSingleLine | DtEndEllipsis | DtNoPrefix).width(),
            measured("Short", r, DtSingleLine | DtNoPrefix).width());
}

TEST(GdiText, EllipsisAppliesToEachLineThatIsTooWide) {
  const QRect r = rect(0, 0, 70, 60);
  const QRect m = measured("Short\nLengthy appointment subject", r, DtEndEllipsis | DtNoPrefix);
  const QFontMetrics metrics(testFont());
  EXPECT_LE(m.width(), 70);
  EXPECT_GE(m.height(), 2 * metrics.height());
}

// Only the start of a long line is read: it is cut where a short line with the same start is,
// and draws the same.
TEST(GdiText, EllipsisOfAVeryLongLineShowsWhatItsStartShows) {
  QString text;
  while (text.size() < 100000) text += QStringLiteral("Lengthy appointment subject ");
  const QRect r = rect(4, 4, 94, 30);
  const unsigned format = DtSingleLine | DtNoPrefix | DtEndEllipsis;
  EXPECT_EQ(drawn(text, r, format), drawn(text.left(60), r, format));
  EXPECT_EQ(drawn(text, r, DtNoPrefix | DtEndEllipsis), drawn(text.left(60), r, DtNoPrefix | DtEndEllipsis));
}

// What a cell (one line) or a tip (the lines a screen holds) shows: lines with dots where they are
// cut, and on the last shown when more lines follow.
TEST(GdiText, LinesShownEndInDotsWhereTheTextGoesOn) {
  struct Case {
    const char* name;
    QString text;
    int width;
    int lines;
    QString shown;
  };
  QString veryLong;
  while (veryLong.size() < 100000) veryLong += QStringLiteral("Lengthy appointment subject ");
  const QFontMetrics metrics(testFont());
  const QString cutAt70 = linesShown(metrics, QStringLiteral("Lengthy appointment subject"), 70, 1);
  const Case cases[] = {
      {"fits", QStringLiteral("Short"), 100, 1, QStringLiteral("Short")},
      {"empty", QString(), 100, 1, QString()},
      {"no lines", QStringLiteral("Short"), 100, 0, QString()},
      {"a second line after LF", QStringLiteral("Short\nmore"), 100, 1, QStringLiteral("Short...")},
      {"a second line after CR LF", QStringLiteral("Short\r\nmore"), 100, 1, QStringLiteral("Short...")},
      {"a line break first", QStringLiteral("\nmore"), 100, 1, QStringLiteral("...")},
      {"a very long line", veryLong, 70, 1, cutAt70},
      {"a very long second line", QStringLiteral("Short\n") + veryLong, 100, 1, QStringLiteral("Short...")},
      {"a line break far on", veryLong + QStringLiteral("\nmore"), 70, 1, cutAt70},
      {"every line fits", QStringLiteral("one\r\ntwo\rthree\n"), 100, 5, QStringLiteral("one\ntwo\nthree\n")},
      {"more lines than shown", QStringLiteral("one\r\ntwo\nthree"), 100, 2, QStringLiteral("one\ntwo...")},
      {"a very long line among others", QStringLiteral("one\n") + veryLong + QStringLiteral("\nthree"), 70, 3,
       QStringLiteral("one\n") + cutAt70 + QStringLiteral("\nthree")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linesShown(metrics, c.text, c.width, c.lines), c.shown);
  }
  // The longest start that fits with its dots: one character more would not.
  ASSERT_TRUE(cutAt70.endsWith(QStringLiteral("...")));
  const QString start = cutAt70.chopped(3);
  ASSERT_FALSE(start.isEmpty());
  EXPECT_TRUE(QStringLiteral("Lengthy appointment subject").startsWith(start));
  EXPECT_LE(metrics.horizontalAdvance(cutAt70), 70);
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Lengthy appointment subject").left(start.size() + 1) +
                                      QStringLiteral("...")),
            70);
  // No cut between a letter and its accent (e and a combining acute). After the x every letter
  // starts at an odd position, so the pieces read first end between a letter and its accent.
  QString accented = QStringLiteral("x");
  for (int i = 0; i < 200; ++i) accented += QStringLiteral("e\u0301");
  for (int width : {30, 200, 500}) {
    const QString shown = linesShown(metrics, accented, width, 1);
    ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_EQ(shown.size() % 2, 0) << width;
  }
}

TEST(GdiText, ClipsToTheRectangleUnlessNoClip) {
  const QRect r = rect(4, 4, 40, 30);
  const QString text = QStringLiteral("Lengthy appointment subject");
  EXPECT_LE(ink(drawn(text, r, DtSingleLine | DtNoPrefix)).right(), 39);
  EXPECT_GT(ink(drawn(text, r, DtSingleLine | DtNoPrefix | DtNoClip)).right(), 60);
  EXPECT_TRUE(ink(drawn(text, rect(4, 4, 4, 30), DtNoPrefix)).isEmpty());
}

TEST(GdiText, BreaksLinesAtCrLfAndCrLfPairs) {
  const QFontMetrics metrics(testFont());
  for (const char* text : {"ab\ncd", "ab\rcd", "ab\r\ncd"}) {
    SCOPED_TRACE(text);
    const QRect m = measured(QString::fromLatin1(text), rect(0, 0, 200, 0), DtNoPrefix);
    EXPECT_GE(m.height(), 2 * metrics.height());
    EXPECT_LT(m.height(), 3 * metrics.height());
    EXPECT_EQ(m.width(), measured("ab", rect(0, 0, 200, 0), DtNoPrefix).width());
  }
}

TEST(GdiText, CalcRectKeepsTheCornerAndMeasuresWordBreaks) {
  const QFontMetrics metrics(testFont());
  const QRect oneLine = measured("one two three", rect(5, 7, 60, 7), DtNoPrefix);
  EXPECT_EQ(oneLine.topLeft(), QPoint(5, 7));
  EXPECT_GT(oneLine.width(), 60);
  EXPECT_GE(oneLine.height(), metrics.height());
  EXPECT_LT(oneLine.height(), 2 * metrics.height());
  const QRect broken = measured("one two three", rect(5, 7, 65, 7), DtWordBreak | DtNoPrefix);
  EXPECT_EQ(broken.topLeft(), QPoint(5, 7));
  EXPECT_LE(broken.width(), 65);
  EXPECT_GE(broken.height(), 2 * metrics.height());
}

TEST(GdiText, VerticalCentringAppliesToSingleLinesOnly) {
  const QRect r = rect(0, 0, 160, 40);
  const QRect centred = ink(drawn("Mx", r, DtSingleLine | DtVCenter | DtNoPrefix));
  const QRect top = ink(drawn("Mx", r, DtVCenter | DtNoPrefix));
  EXPECT_NEAR(centred.center().y(), 20, 3);
  EXPECT_LT(top.top(), 8);
}

TEST(GdiText, AmpersandsArePrefixesUnlessNoPrefix) {
  const QRect r = rect(0, 0, 200, 0);
  EXPECT_EQ(measured("a&&b", r, 0).width(), measured("a&b", r, DtNoPrefix).width());
  EXPECT_GT(measured("a&b", r, DtNoPrefix).width(), measured("ab", r, DtNoPrefix).width());
}

// Glyphs are rasterised at device resolution: at ratio 2 the text has detail inside logical
// pixels instead of being an enlarged low-resolution picture, and stays where it is at ratio 1.
TEST(GdiText, DrawsSharpAtDevicePixelRatioTwo) {
  const QRect r = rect(4, 4, 150, 36);
  const QImage image = drawn("Sharp text", r, DtNoPrefix, {160, 40}, 2.0);
  const QRect box = ink(image);
  ASSERT_FALSE(box.isEmpty());
  const QRect atOne = ink(drawn("Sharp text", r, DtNoPrefix));
  EXPECT_NEAR(box.left() / 2.0, atOne.left(), 1.0);
  EXPECT_NEAR(box.right() / 2.0, atOne.right(), 1.0);
  int detailed = 0;
  for (int y = box.top() / 2; y <= box.bottom() / 2; ++y)
    for (int x = box.left() / 2; x <= box.right() / 2; ++x)
      if (!mv::test::uniform(image, x, y)) ++detailed;
  EXPECT_GT(detailed, 20);
}

}  // namespace
}  // namespace mv::gdi
