/*
 * Paints the month view into images and checks chosen pixels, while the full pictures are only
 * saved for people to look at, not compared. One test fills a month with varied entries, paints it
 * in light colours, then recolours the same view and paints it again. The other paints a single
 * blacked-out entry under two colour pairs and looks for readable ink inside it.
 */
#include <QTest>

#include "mvschedule/views/tests/month/MonthFixture.h"
#include "platform/testing/PixelChecks.h"
#include "platform/testing/Snapshots.h"

namespace {

class MonthPictureTest : public MonthFixture {
 protected:
  void fillBusyMonth() {
    view->SetCurDate(3, 2026);
    const char* texts[] = {"Call Mrs Hale", "Review offer\r\nwith notes", "Site visit", "Team lunch", "Quote follow-up"};
    // The count (d * 7) % 6 equals d % 6, so days 6, 12, 18, 24 and 30 get none from this loop and
    // day 11 gets five, at 8:00, 9:15, 10:30, 11:45 and 12:00.
    for (int d = 1; d <= 31; ++d)
      for (int k = 0; k < (d * 7) % 6; ++k)
        add(day(2026, 3, d), 8 + k, 15 * (k % 4), 45, QString::fromLatin1(texts[(d + k) % 5]));
    // Lengths are in minutes, so this entry runs from 9:00 on the 9th to 9:00 on the 12th and
    // crosses several cells.
    auto fair = add(day(2026, 3, 9), 9, 0, 3 * 1440, QStringLiteral("Trade fair"));
    auto holiday = add(day(2026, 3, 20), 0, 0, 1440, QStringLiteral("Holiday"));
    holiday->setIsEvent(true);
    auto blocked = add(day(2026, 3, 24), 12, 0, 60, QStringLiteral("Blocked"));
    blocked->setBlackOut(true);
    view->setSetting("DisplayTime", true);
    view->setSetting("AllowWeekMargin", true);
    view->SetMonthAttribute(14, 1, 0xC0E0FF);
    view->setSelDay(11);
    view->Refresh();
    view->setSelectedItem(fair);
  }
};

TEST_F(MonthPictureTest, BusyMonthPictures) {
  fillBusyMonth();
  EXPECT_GT(view->MoreMarkers().Count(), 0);
  // The picture has twice the surface's width and height, so view coordinates are doubled before a
  // pixel is read.
  const QImage light = view->picture(2);
  EXPECT_EQ(light.size(), view->surface()->size() * 2);
  // The selected day's strip is painted in the palette's selection colour.
  const QRect cell = view->layout().cellOfDay(11);
  EXPECT_EQ(light.pixelColor(QPoint(cell.left() + 4, cell.top() + 3) * 2), view->palette().color(QPalette::Highlight));
  saveSnapshot(light, QStringLiteral("month-busy-light@2x"));
  saveSnapshot(view->grab().toImage(), QStringLiteral("month-busy-light"));

  QPalette dark = mv::darkPalette();
  // The month writes the numbers of days outside it in Dark: light enough to read on dark cells.
  dark.setColor(QPalette::Dark, QColor(0x9a, 0x9a, 0x9a));
  view->setPalette(dark);
  view->setSetting("MonthEvenBackColor", 0x303030u);
  view->setSetting("MonthOddBackColor", 0x202020u);
  view->setSetting("MonthEvenForeColor", 0xE0E0E0u);
  view->setSetting("MonthOddForeColor", 0xE0E0E0u);
  view->setSetting("HeaderBackColor", 0x80000004u);  // the palette's window colour
  view->setSetting("HeaderForeColor", 0x80000012u);  // its button text
  view->setSetting("AppointmentEventColor", 0x505030u);
  // Replaces the value fillBusyMonth gave day 14, which was chosen for the light picture.
  view->SetMonthAttribute(14, 1, 0x403020);
  const QImage darkImage = view->picture(2);
  // The cell found for the light picture still applies, as nothing in between resizes the view or
  // changes the month.
  EXPECT_EQ(darkImage.pixelColor(QPoint(cell.left() + 4, cell.top() + 3) * 2), dark.color(QPalette::Highlight));
  saveSnapshot(darkImage, QStringLiteral("month-busy-dark@2x"));
  saveSnapshot(view->grab().toImage(), QStringLiteral("month-busy-dark"));
}

// A blacked-out entry's text was drawn in the month's fore colour on the black-out fill: black on
// black with the defaults, "12:00 Blocked" unreadable.
TEST_F(MonthPictureTest, BlackedOutEntryTextStandsOutFromItsFill) {
  view->SetCurDate(3, 2026);
  view->setSetting("DisplayTime", true);
  // The refresh inside add runs before the black-out flag is set, so the test relies on the later
  // picture call to show it.
  add(day(2026, 3, 24), 12, 0, 60, QStringLiteral("Blocked"))->setBlackOut(true);
  struct Case {
    const char* name;
    quint32 fore, fill;
    QColor ink;
  } cases[] = {{"the defaults, black on black", 0x000000, 0x000000, Qt::white},
               {"light text on a light fill", 0xE0E0E0, 0xFFFFFF, Qt::black}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setSetting("MonthEvenForeColor", c.fore);
    view->setSetting("BlackOutColor", c.fill);
    const QImage image = view->picture(1);
    ASSERT_EQ(view->DisplayItems().Count(), 1);
    const auto entry = view->DisplayItems().Item(1);
    // Leaves out the entry's edge pixels, so that an outline cannot pass for text. At scale 1 no
    // doubling is needed.
    const QRect inside(QPoint(entry->Left() + 1, entry->Top() + 1), QPoint(entry->Right() - 2, entry->Bottom() - 2));
    // Colour numbers hold red in the lowest byte and blue in the highest, the reverse of the order
    // QColor takes them in.
    EXPECT_TRUE(mv::hasInkNearer(image, inside, c.ink, QColor(c.fill & 0xFF, (c.fill >> 8) & 0xFF, c.fill >> 16)));
  }
}

}  // namespace
