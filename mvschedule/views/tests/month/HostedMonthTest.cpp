/*
 * Checks how a Schedule control works with the month view it hosts: showing it in month mode
 * alone, passing its settings down, keeping the selection across mode changes and relaying day
 * clicks. The fixture leaves the control in its initial mode, so each test switches to vmcMonth
 * itself and reaches the view through findChild.
 */
#include <QTest>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/views/tests/month/MonthFixture.h"

namespace {

// The month view as every control gets it.
class HostedMonthTest : public ::testing::Test {
 protected:
  HostedMonthTest() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    control->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
  }
  ~HostedMonthTest() override {
    // Destroys the control before the language is reset; left to the member's own destructor, it
    // would go afterwards.
    control.reset();
    SetResLanguage(QString());
  }
  ScheduleMonth* month() const { return control->findChild<ScheduleMonth*>(); }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  std::unique_ptr<Schedule> control;
};

TEST_F(HostedMonthTest, ViewModeEightShowsTheMonthView) {
  ASSERT_NE(month(), nullptr);
  EXPECT_FALSE(month()->isVisible());
  control->setViewMode(vmcMonth);
  EXPECT_TRUE(month()->isVisible());
  EXPECT_EQ(month()->geometry(), control->rect());
  control->setViewMode(vmcNormalDayTopTimeLeft);
  EXPECT_FALSE(month()->isVisible());
}

TEST_F(HostedMonthTest, SwitchingAwayAndBackKeepsTheSelection) {
  auto item = control->ScheduleItems()->Add(QString(), day(2026, 3, 17), QString(), 0.4, 30, QStringLiteral("demo"));
  control->setViewMode(vmcMonth);
  // Brings March into view, so that the item has an entry to select.
  control->setSelectorStartDate(day(2026, 3, 17));
  ScheduleMonth* view = month();
  ASSERT_EQ(view->Month(), 3);
  view->Refresh();
  view->setSelectedItem(item);
  control->setViewMode(vmcNormalDayLeftTimeTop);
  control->setViewMode(vmcMonth);
  EXPECT_EQ(view->Year(), 2026);
  EXPECT_EQ(view->Month(), 3);
  EXPECT_EQ(view->SelDay(), 17);
  EXPECT_EQ(view->SelectedItem(), item);
  EXPECT_EQ(control->SelectorStartDate(), day(2026, 3, 17));
}

TEST_F(HostedMonthTest, ControlSettingsReachTheView) {
  // Both settings are made before the month view is first shown and must still have reached it
  // afterwards.
  control->setMonthEvenBackColor(0x00F0F0F0);
  control->setAllowMove(false);
  control->setViewMode(vmcMonth);
  EXPECT_EQ(month()->Setting("MonthEvenBackColor").toUInt(), 0x00F0F0F0u);
  // The control's AllowMove arrives under another name: switching it off turns off the view's
  // AllowCopy.
  EXPECT_FALSE(month()->Setting("AllowCopy").toBool());
}

TEST_F(HostedMonthTest, DayClicksAreRelayedWithTheirDate) {
  control->setViewMode(vmcMonth);
  control->setSelectorStartDate(day(2026, 5, 4));
  QList<double> dates;
  QObject::connect(control.get(), &Schedule::MonthDateClick,
                   [&](double date, qint16, qint16, qint32, qint32) { dates << date; });
  ScheduleMonth* view = month();
  const QPoint at = view->layout().cellOfDay(21).center() + QPoint(0, 8);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, at);
  EXPECT_EQ(dates, QList<double>{day(2026, 5, 21)});
  // The click also moves the control's selected date, from 4 May to the day clicked.
  EXPECT_EQ(control->SelectorStartDate(), day(2026, 5, 21));
}

}  // namespace
