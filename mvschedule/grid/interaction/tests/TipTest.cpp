/*
 * Moves the mouse over items, day headers and category bars and checks the text of the tip window.
 * The constructor gives the surface the keyboard focus, which tips depend on, and adds one item
 * whose display text and subject differ, so a test can tell which was used. Tests hover a point
 * and then read the tip, where a null window means that none is shown.
 */
#include <QLabel>
#include <QLineEdit>

#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/resources/CCategoryCol.h"

namespace {

class Tips : public InteractionFixture {
 protected:
  Tips() {
    QApplication::setActiveWindow(control.get());
    surface()->setFocus();
    // From 2:00 for 120 minutes in the second day column, so it fills rows 4 to 7 and leaves
    // cell(5, 30) empty.
    item = add(kFirstDay + 1, 2, 0, 120);
    item->setDisplayText(QStringLiteral("Visit Mrs Berg"));
    item->setSubject(QStringLiteral("Visit"));
  }
  // The tip window is reached through a static call, so one left open could be seen by the next
  // test.
  ~Tips() override { context().tips().HideToolTip(); }
  QLabel* tip() { return TipController::tipWindow(); }
  std::shared_ptr<CScheduleEl> item;
  static constexpr double kFirstDay = 37257;
};

TEST_F(Tips, HoveringAnItemShowsItsTextInTheTipWindow) {
  hover(box(*item).center());
  ASSERT_NE(tip(), nullptr);
  EXPECT_EQ(tip()->text(), QStringLiteral("Visit Mrs Berg"));
  EXPECT_TRUE(tip()->isVisible());
  QLabel* first = tip();
  hover(box(*item).center() + QPoint(1, 1));
  // The same label must survive a small move inside the item, not be replaced by a new one.
  EXPECT_EQ(tip(), first);
  hover(cell(5, 30));
  EXPECT_EQ(tip(), nullptr);
}

TEST_F(Tips, TipTextFollowsToolTipTextDisplay) {
  struct Case {
    QString toolTip;
    TextDisplayConstants display;
    QString shown;
  };
  const Case cases[] = {{QStringLiteral("Own tip"), ttdcSubject, QStringLiteral("Own tip")},
                        {QString(), ttdcDisplayText, QStringLiteral("Visit Mrs Berg")},
                        {QString(), ttdcSubject, QStringLiteral("Visit")}};
  for (const Case& c : cases) {
    item->setToolTipText(c.toolTip);
    control->setToolTipTextDisplay(c.display);
    // Takes the previous case's tip away, so the hover has to bring up one under the new settings.
    context().tips().HideToolTip();
    hover(box(*item).center());
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(tip()->text(), c.shown);
  }
}

TEST_F(Tips, ItemTextIsShownAsPlainTextAndWrapped) {
  item->setToolTipText(QStringLiteral("<b>Not bold</b> and a text far too long for a single line of the tip"));
  hover(box(*item).center());
  ASSERT_NE(tip(), nullptr);
  EXPECT_EQ(tip()->textFormat(), Qt::PlainText);
  EXPECT_TRUE(tip()->text().startsWith(QStringLiteral("<b>Not bold</b>")));
  EXPECT_LT(tip()->width(), 120);
  // Under 120 pixels wide yet taller than two lines of text: together these show that the text was
  // wrapped and not cut off.
  EXPECT_GT(tip()->height(), 2 * tip()->fontMetrics().height());
}

TEST_F(Tips, WithoutBubbleTipsOnlyTheSurfacesOwnTipChanges) {
  control->setAllowBubbleTips(false);
  hover(box(*item).center());
  EXPECT_EQ(tip(), nullptr);
  EXPECT_EQ(context().state.tips.SurfaceTipText, QStringLiteral("Visit Mrs Berg"));
}

TEST_F(Tips, NoTipWhileTheKeyboardFocusIsElsewhere) {
  control->setAutoFocus(false);
  QLineEdit other;
  other.show();
  QApplication::setActiveWindow(&other);
  // The focus has to leave the surface after the constructor put it there, or the tip would be
  // allowed.
  other.setFocus();
  hover(box(*item).center());
  EXPECT_EQ(tip(), nullptr);
}

TEST_F(Tips, DayHeaderShowsTheLongDate) {
  // Column 3 is three days after the first, so 37257 + 3 is 4 January 2002.
  hover(QPoint(cell(3, 0).x(), geometry().headerSize() / 2));
  ASSERT_NE(tip(), nullptr);
  EXPECT_EQ(tip()->text(), mv::model::formatDate(kFirstDay + 3, QStringLiteral("dddddd")));
  control->setAllowRowColTips(false);
  context().tips().HideToolTip();
  hover(QPoint(cell(3, 0).x(), geometry().headerSize() / 2 + 1));
  EXPECT_EQ(tip(), nullptr);
}

TEST_F(Tips, CategoryBarsNameTheirCategory) {
  control->Categories()->Add(QStringLiteral("Sales"), 0xFF);
  control->Categories()->Add(QStringLiteral("Service"), 0xFF00);
  settle();
  const int margin = context().state.layout.TimeMarginWidth;
  const int barWidth = control->CategoryBarWidth();
  // The bars stand side by side from the end of the time margin, so this is the middle of the
  // second: with bars 10 pixels wide, margin + 15.
  hover(QPoint(margin + barWidth + barWidth / 2, geometry().headerSize() + 30));
  ASSERT_NE(tip(), nullptr);
  EXPECT_EQ(tip()->text(), QStringLiteral("Service"));
  // Up in the header, above the bars, the tip names the category collection and not one category.
  hover(QPoint(margin + 2, 2));
  ASSERT_NE(tip(), nullptr);
  EXPECT_EQ(tip()->text(), control->Categories()->Name());
}

}  // namespace
