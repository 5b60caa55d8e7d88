#include <QPainter>

#include "mvschedule/grid/layout/paint/BuiltInIcons.h"
#include "mvschedule/grid/layout/paint/ItemIcons.h"
#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"
#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"

namespace {

QPixmap solid(QColor color) {
  QPixmap picture(16, 16);
  picture.fill(color);
  return picture;
}

class ItemIconsTest : public ItemPaintFixture {
 protected:
  ItemIconsTest() : canvas(400, 300, QImage::Format_ARGB32_Premultiplied) { canvas.fill(Qt::white); }

  std::shared_ptr<CScheduleEl> item(bool cutBottom, bool alarm, bool flagged, int series) {
    auto el = add(kFirstDay, 9 * 60, 60);
    el->setIsCutBottom(cutBottom);
    el->setAlarm(alarm);
    el->setIsFlagged(flagged);
    for (int i = 1; i < series; ++i) add(kFirstDay + i, 9 * 60, 60)->setGroupId(el->GroupId());
    return el;
  }
  qint32 left(const CScheduleEl& el, const Edges& text) {
    QPainter painter(&canvas);
    return ItemIcons(context(), context().renderer().failures(), painter).DrawApptIconsLeft(&el, text, text);
  }
  qint32 top(const CScheduleEl& el, const Edges& text) {
    QPainter painter(&canvas);
    return ItemIcons(context(), context().renderer().failures(), painter).DrawApptIconsTop(&el, text, text);
  }
  // The 16 x 16 picture at (x, y) of an image is the built-in one drawn on white.
  static bool shows(const QImage& image, int x, int y, const QString& key) {
    QImage expected(16, 16, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter(&expected).drawPixmap(0, 0, BuiltInIcon(key));
    return image.copy(x, y, 16, 16) == expected;
  }

  QImage canvas;
};

// The icons stack down the text rectangle's left side and move to a new column as soon as one
// more would pass its bottom; the text starts 18 pixels right of the last column begun.
TEST_F(ItemIconsTest, IconColumnsPushTheTextRight) {
  struct Case {
    bool cutBottom, alarm, flagged;
    int series;
    int height;  // of the text rectangle
    int shift;
  };
  const Case cases[] = {
      {false, true, false, 1, 100, 18},  {true, true, true, 3, 200, 18}, {false, true, true, 3, 35, 34},
      {true, true, true, 3, 35, 50},     {false, false, false, 1, 35, 0}, {false, false, true, 3, 35, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cutBottom << c.alarm << c.flagged << c.series << " " << c.height);
    control->ScheduleItems()->Clear();
    auto el = item(c.cutBottom, c.alarm, c.flagged, c.series);
    EXPECT_EQ(left(*el, {10, 5, 200, 5 + c.height}), 10 + c.shift);
  }
}

TEST_F(ItemIconsTest, FixedIconsComeInTheirOrder) {
  auto el = item(true, true, true, 3);
  el->setIsCutTop(true);
  left(*el, {10, 5, 200, 300});
  EXPECT_TRUE(shows(canvas, 10, 5, QStringLiteral("continuedn")));
  EXPECT_TRUE(shows(canvas, 10, 21, QStringLiteral("continueup")));
  EXPECT_TRUE(shows(canvas, 10, 37, QStringLiteral("bell")));
  EXPECT_TRUE(shows(canvas, 10, 53, QStringLiteral("recur")));
  EXPECT_TRUE(shows(canvas, 10, 69, QStringLiteral("flag")));
}

TEST_F(ItemIconsTest, SwitchesTurnTheirIconsOff) {
  auto el = item(true, true, true, 3);
  control->setAllowCutIcon(false);
  control->setAllowAlarmIcon(false);
  control->setAllowRecurrenceIcon(false);
  control->setAllowFlagIcon(false);
  EXPECT_EQ(left(*el, {10, 5, 200, 300}), 10);
  EXPECT_EQ(canvas.pixelColor(18, 13), QColor(Qt::white));
}

// AllowFlagIcon used to be read by nobody: a flagged item showed its flag whatever it said.
TEST_F(ItemIconsTest, FlagIconFollowsAllowFlagIcon) {
  auto el = item(false, false, true, 1);
  EXPECT_EQ(left(*el, {10, 5, 200, 300}), 28);
  EXPECT_TRUE(shows(canvas, 10, 5, QStringLiteral("flag")));
  canvas.fill(Qt::white);
  control->setAllowFlagIcon(false);
  EXPECT_EQ(left(*el, {10, 5, 200, 300}), 10);
  EXPECT_EQ(canvas.pixelColor(18, 13), QColor(Qt::white));
}

TEST_F(ItemIconsTest, AcrossTheTopTheTextMovesDown) {
  auto el = item(false, true, true, 1);
  EXPECT_EQ(top(*el, {10, 5, 200, 100}), 23);
  EXPECT_TRUE(shows(canvas, 10, 5, QStringLiteral("bell")));
  EXPECT_TRUE(shows(canvas, 26, 5, QStringLiteral("flag")));
  // A row 30 pixels wide holds one icon; the next starts a row lower, and the row it fills is
  // counted full as well.
  canvas.fill(Qt::white);
  EXPECT_EQ(top(*el, {10, 5, 40, 100}), 37 + 18);
  EXPECT_TRUE(shows(canvas, 10, 21, QStringLiteral("flag")));
}

TEST_F(ItemIconsTest, HostPicturesReplaceTheBuiltInOnes) {
  auto el = item(false, true, false, 1);
  struct Case {
    QPixmap bell, customAlarm;
    QColor shown;  // an invalid colour: the built-in bell
  };
  const Case cases[] = {
      {QPixmap(), QPixmap(), QColor()},
      {solid(Qt::red), QPixmap(), Qt::red},
      {QPixmap(), solid(Qt::green), Qt::green},
      {solid(Qt::red), solid(Qt::green), Qt::red},
  };
  for (const Case& c : cases) {
    canvas.fill(Qt::white);
    control->setIconBell(c.bell);
    control->setCustomIconAlarm(c.customAlarm);
    left(*el, {10, 5, 200, 300});
    if (c.shown.isValid()) EXPECT_EQ(canvas.pixelColor(18, 13), c.shown);
    else EXPECT_TRUE(shows(canvas, 10, 5, QStringLiteral("bell")));
  }
}

// The item's own icons come from the host's image list by key, with its transparent colour; a key
// the list lacks is passed over, and without a list there are none.
TEST_F(ItemIconsTest, OwnIconsComeFromTheHostsImageList) {
  auto el = item(false, false, false, 1);
  el->Icons()->Add(QStringLiteral("a"));
  el->Icons()->Add(QStringLiteral("missing"));
  el->Icons()->Add(QStringLiteral("b"));
  EXPECT_EQ(left(*el, {10, 5, 200, 300}), 10);

  mv::ImageList list;
  QPixmap half = solid(Qt::blue);
  QPainter(&half).fillRect(0, 8, 16, 8, QColor(255, 0, 255));  // the mask colour
  list.Add(QStringLiteral("a"), half);
  list.Add(QStringLiteral("b"), solid(Qt::red));
  control->setImageList(&list);
  EXPECT_EQ(left(*el, {10, 5, 200, 300}), 28);
  EXPECT_EQ(canvas.pixelColor(18, 7), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(18, 17), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(18, 23), QColor(Qt::red));
  EXPECT_FALSE(list.UseMaskColor());
  control->setImageList(nullptr);
}

// In a painted item the icons sit at the text rectangle's corner: the bar's width and 2 pixels in,
// 5 pixels down.
TEST_F(ItemIconsTest, PaintedItemShowsItsIconsBeforeItsText) {
  bareGrid();
  auto el = add(kFirstDay, 9 * 60, 120);
  el->setAlarm(true);
  paint();
  const QRect r = box(*el);
  EXPECT_TRUE(shows(buffer().convertToFormat(QImage::Format_ARGB32_Premultiplied), r.left() + 7, r.top() + 5,
                    QStringLiteral("bell")));
}

}  // namespace
