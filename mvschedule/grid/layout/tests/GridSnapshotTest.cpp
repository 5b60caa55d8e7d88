// Pictures for people to look at: one PNG per grid view (0 to 7) of a fixed, busy schedule, in
// the light and in a dark palette, written into the folder MV_SNAPSHOTS names (nothing when it is
// unset). The test itself only checks that every view paints items in its visible cells.
#include <QDir>
#include <QPalette>

#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"
#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "platform/testing/Snapshots.h"

namespace {

class GridSnapshot : public ItemPaintFixture {
 protected:
  GridSnapshot() {
    surface(1280, 800);
    control->setColumnWidth(120);
    control->setAllowActivities(true);
    control->Rooms()->Clear();
    for (const char* room : {"Ann", "Bo", "Cleo", "Dev"}) control->Rooms()->Add(QString::fromLatin1(room));
    control->Categories()->Add(QStringLiteral("Sales"), 0x3070E0);
    control->Categories()->Add(QStringLiteral("Service"), 0x40B040);
    control->Categories()->Add(QStringLiteral("Office"), 0xC08040);
    fill();
  }

  // Four weeks from the first day: visits of every length, overlaps, a series, events, an activity
  // and a blacked-out slot.
  void fill() {
    static const quint32 colors[] = {0xFFFFFF, 0xE0F0FF, 0xFFE8D8, 0xE8FFE8};
    const char* rooms[] = {"Ann", "Bo", "Cleo", "Dev"};
    const char* categories[] = {"Sales", "Service", "Office"};
    int n = 0;
    for (int day = 0; day < 28; ++day) {
      for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 3; ++k) {
          const int start = 8 * 60 + ((day * 7 + r * 5 + k * 11) % 16) * 30;
          const int length = 30 * (1 + (day + r + k) % 4);
          ++n;
          auto item = add(kFirstDay + day, start, length, QString::fromLatin1(rooms[r]),
                          QStringLiteral("Visit %1\nCustomer %2").arg(n).arg(n * 7 % 100));
          item->setSubject(QStringLiteral("Visit %1").arg(n));
          item->setBackColor(colors[n % 4]);
          item->setCategory(QString::fromLatin1(categories[n % 3]));
          item->setAlarm(n % 5 == 0);
          item->setIsFlagged(n % 7 == 0);
          item->setBlackOut(n % 23 == 0);
        }
      }
      auto event = add(kFirstDay + day, 0, 0, QString::fromLatin1(rooms[day % 4]), QStringLiteral("Holiday"));
      event->setIsEvent(day % 6 == 0);
      if (!event->IsEvent()) control->ScheduleItems()->Remove(ItemKey(event));
    }
    auto first = add(kFirstDay + 1, 13 * 60, 60, QStringLiteral("Bo"), QStringLiteral("Weekly review"));
    for (int week = 1; week < 4; ++week)
      add(kFirstDay + 1 + 7 * week, 13 * 60, 60, QStringLiteral("Bo"), QStringLiteral("Weekly review"))
          ->setGroupId(first->GroupId());
    add(kFirstDay + 2, 14 * 60, 3 * 1440, QStringLiteral("Cleo"), QStringLiteral("Trade fair"));
  }

  void snapshot(const QString& name) {
    EXPECT_TRUE(mv::saveSnapshot(buffer(), name));
  }
};

TEST_F(GridSnapshot, EveryViewPaintsTheBusySchedule) {
  const char* names[] = {"days",          "rooms",          "days-rooms",          "days-left",
                         "rooms-left",    "days-rooms-left", "days-left-no-time",  "days-top-no-time"};
  for (bool dark : {false, true}) {
    if (dark) control->setPalette(mv::darkPalette());
    for (int mode = vmcNormalDayTopTimeLeft; mode <= vmcNormalDayTopRoomLeftNoTime; ++mode) {
      SCOPED_TRACE(mode);
      control->setViewMode(static_cast<ViewModeConstants>(mode));
      // Cells of the sizes a user would pick for the view.
      const bool timeTop = mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop;
      const bool noTime = mode >= vmcNormalDayLeftRoomTopNoTime;
      control->setColumnWidth(timeTop ? 50 : 120);
      control->setRowHeight(timeTop ? 44 : noTime ? 70 : 20);
      scroll(timeTop ? 2 : 0, 0);
      control->setSelectedItem(control->ScheduleItems()->Item(ItemKey(5)));
      paint();
      int painted = 0;
      for (const auto& item : *control->ScheduleItems()) {
        if (offScreen(*item)) continue;
        ++painted;
        // Boxes lie in the visible cells; the last row or column may be only partly in view.
        const QRect r = box(*item);
        const QRect cells(0, 0, 1280 + geometry().columnWidth(), 800 + geometry().rowHeight());
        EXPECT_TRUE(cells.contains(r.topLeft())) << r.left() << "," << r.top();
      }
      EXPECT_GT(painted, 10);
      snapshot(QStringLiteral("view%1-%2%3").arg(mode).arg(QString::fromLatin1(names[mode]),
                                                          dark ? QStringLiteral("-dark") : QString()));
    }
  }
}

}  // namespace
