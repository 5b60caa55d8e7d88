#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "mvschedule/grid/layout/paint/TextLayoutCache.h"
#include "platform/DrawingGlobals.h"
#include "platform/GdiText.h"

namespace {

using namespace mv::gdi;

QImage canvas(qreal ratio) {
  QImage image(QSize(120, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(250, 240, 200));
  return image;
}

void setUpPainter(QPainter& painter) {
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  painter.setPen(QColor(20, 40, 160));
}

// The caption laid out on a transparent picture of the whole box and blended at the box's corner.
QImage wholeBoxDrawn(qreal ratio, const QString& text, const QRect& r, unsigned format) {
  QImage box(r.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  box.setDevicePixelRatio(ratio);
  box.fill(Qt::transparent);
  {
    QPainter p(&box);
    setUpPainter(p);
    QRect local(QPoint(0, 0), r.size());
    Globals::DisplayUnicode(p, text, local, format, false, true);
  }
  QImage out = canvas(ratio);
  QPainter p(&out);
  p.drawImage(r.topLeft(), box);
  return out;
}

QImage cacheDrawn(TextLayoutCache& cache, qreal ratio, const QString& text, const QRect& r, unsigned format) {
  QImage out = canvas(ratio);
  QPainter p(&out);
  setUpPainter(p);
  cache.draw(p, text, r, format, false, true);
  return out;
}

}  // namespace

// The cache keeps a caption cut to the pixels it covers: drawn from the cache, at pixel ratios 1
// and 2 and with the caption anywhere in its box, it gives the pixels of the whole box drawn, the
// first time and from the kept picture.
TEST(TextLayoutCacheTest, ACutCaptionGivesThePixelsOfItsWholeBox) {
  struct Case {
    const char* text;
    QRect box;
    unsigned format;
  };
  const Case cases[] = {
      {"Customer 12\nFollow-up", QRect(10, 5, 40, 70), DtLeft | DtWordBreak},
      {"centred", QRect(7, 11, 91, 61), DtCenter | DtVCenter | DtSingleLine},
      {"right", QRect(3, 3, 101, 31), DtRight | DtBottom | DtSingleLine},
      {"   ", QRect(5, 5, 50, 20), DtLeft},
  };
  for (const qreal ratio : {1.0, 2.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " at ratio " << ratio);
      const QString text = QString::fromUtf8(c.text);
      const QImage expected = wholeBoxDrawn(ratio, text, c.box, c.format);
      TextLayoutCache cache;
      EXPECT_EQ(cacheDrawn(cache, ratio, text, c.box, c.format), expected);
      EXPECT_EQ(cacheDrawn(cache, ratio, text, c.box, c.format), expected);
      EXPECT_EQ(cache.layouts(), 1);
    }
  }
}
