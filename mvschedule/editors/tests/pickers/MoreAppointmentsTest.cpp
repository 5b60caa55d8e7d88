/*
 * Checks the small window that lists one day's appointments and returns the unique key of the
 * chosen one. Most tests fill it by hand through AddAppointment and act on its list with keys and
 * mouse; one goes through the static Choose, which collects the day's items itself and runs
 * modally. In both cases the outcome is read from a DialogResult, which carries a key only after a
 * choice.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/pickers/frmMoreAppointments.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"

namespace {

using dialogtest::day;
using dialogtest::timeOf;
using dialogtest::WhenModal;

class MoreAppointmentsTest : public dialogtest::DialogFixture {
 protected:
  MoreAppointmentsTest() {
    first = addItem(day(2024, 3, 13), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Standup"),
                    QStringLiteral("  Weekly planning  \r\nsecond line"));
    // Lies on another day between the two that count, so a listing by day has to skip it.
    addItem(day(2024, 3, 14), QStringLiteral("Room1"), timeOf(9, 0), 30, QStringLiteral("Elsewhere"));
    second = addItem(day(2024, 3, 13), QStringLiteral("Room2"), timeOf(11, 0), 30, QStringLiteral("Lunch"),
                     QStringLiteral("Lunch"));
  }

  std::unique_ptr<frmMoreAppointments> dialog() {
    auto d = std::make_unique<frmMoreAppointments>();
    // The time of day is there on purpose: DisplayDate() is expected to give back the bare date.
    d->setDisplayDate(day(2024, 3, 13) + timeOf(15, 0));
    d->AddAppointment(first);
    // A null item must be passed over, so the list ends up with two lines and not three.
    d->AddAppointment(nullptr);
    d->AddAppointment(second);
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }

  std::shared_ptr<CScheduleEl> first, second;
};

TEST_F(MoreAppointmentsTest, ALineShowsTheFirstLineOfItsTextWithItsToolTip) {
  control->setToolTipTextDisplay(ttdcSubject);
  auto d = dialog();
  EXPECT_EQ(d->DisplayDate(), day(2024, 3, 13));
  ASSERT_EQ(d->list()->topLevelItemCount(), 2);
  // The text is cut at the line break, trimmed on both sides, and given dots because a second line
  // was dropped.
  EXPECT_EQ(d->list()->topLevelItem(0)->text(0), QStringLiteral("Weekly planning..."));
  EXPECT_EQ(d->list()->topLevelItem(0)->toolTip(0), QStringLiteral("Standup"));
  d->setTextDisplay(ttdcSubject);
  // Adding the same item again makes a third line, which takes its text from the new setting.
  d->AddAppointment(first);
  EXPECT_EQ(d->list()->topLevelItem(2)->text(0), QStringLiteral("Standup"));
}

TEST_F(MoreAppointmentsTest, EnterOrADoubleClickReturnsTheChosenItemsUniqueKey) {
  auto d = dialog();
  d->list()->setFocus();
  // Nothing selected: Enter leaves the dialog open and undecided.
  d->list()->setCurrentItem(nullptr);
  d->list()->clearSelection();
  QTest::keyClick(d->list(), Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->Result().isAccepted());

  d->list()->setCurrentItem(d->list()->topLevelItem(1));
  QTest::keyClick(d->list(), Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  ASSERT_TRUE(d->Result().isAccepted());
  ASSERT_NE(d->Result().uniqueKey(), nullptr);
  EXPECT_EQ(*d->Result().uniqueKey(), second->UniqueKey());

  auto again = dialog();
  auto* line = again->list()->topLevelItem(0);
  const QPoint at = again->list()->visualItemRect(line).center();
  QTest::mouseClick(again->list()->viewport(), Qt::LeftButton, {}, at);
  // A double-click reaches a widget after a first complete click, so both are sent to the same
  // spot.
  QTest::mouseDClick(again->list()->viewport(), Qt::LeftButton, {}, at);
  ASSERT_NE(again->Result().uniqueKey(), nullptr);
  EXPECT_EQ(*again->Result().uniqueKey(), first->UniqueKey());
}

TEST_F(MoreAppointmentsTest, EscCancelsAndCloses) {
  auto d = dialog();
  d->list()->setCurrentItem(d->list()->topLevelItem(0));
  QTest::keyClick(d->list(), Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->Result().isAccepted());
}

TEST_F(MoreAppointmentsTest, TheWindowCannotBeMadeSmallerThanItOpens) {
  auto d = dialog();
  // The size at opening is also the minimum.
  EXPECT_EQ(d->minimumSize(), QSize(247, 169));
  EXPECT_EQ(d->size(), QSize(247, 169));
}

TEST_F(MoreAppointmentsTest, TheMonthViewsWayInListsTheDaysItemsAndReturnsTheChoice) {
  control->setAppointmentsPlural(QStringLiteral("Bookings"));
  QStringList lines;
  QString title;
  DialogResult result;
  {
    // The driver acts inside the modal loop of Choose(), so it must exist before that call.
    WhenModal<frmMoreAppointments> driver([&](frmMoreAppointments& d) {
      title = d.windowTitle();
      for (int r = 0; r < d.list()->topLevelItemCount(); ++r) lines << d.list()->topLevelItem(r)->text(0);
      d.list()->setCurrentItem(d.list()->topLevelItem(1));
      d.SelectComplete();
    });
    result = frmMoreAppointments::Choose(control.get(), &items(), day(2024, 3, 13), ttdcSubject);
  }
  EXPECT_EQ(title, QStringLiteral("Bookings"));
  // The item of 14 March is missing, and the rest keep their order in the collection.
  EXPECT_EQ(lines, (QStringList{"Standup", "Lunch"}));
  ASSERT_NE(result.uniqueKey(), nullptr);
  EXPECT_EQ(*result.uniqueKey(), second->UniqueKey());
}

TEST_F(MoreAppointmentsTest, NoTextIsCutAtTheDefaultSize) {
  auto d = dialog();
  EXPECT_EQ(dialogtest::clippedTexts(*d), QStringList());
  dialogtest::writePictures(*d, QStringLiteral("more-appointments"));
}

}  // namespace
