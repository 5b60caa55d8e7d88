#pragma once

#include <QString>
#include <QStringList>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CRoomCol.h"

// A busy week for the print tests: the 26th to the 31st of December 2002, a grid day of 07:00 to
// 18:00 in columns 60 pixels wide, in rooms "Room 1" to "Room n". Names are real ones, most wider
// than a column, in English, German and Greek: visits of every length in every room; all-day
// events; activities running over several days (one begun nine days before the week, one on its
// first day, one in its middle); daily and weekly repeats; short items with an alarm in every
// half hour of a day (their bells reach below them, over the next frame's edge); an item begun
// before 08:00 and one running past the grid's end.
struct BusyWeek {
  static double first() { return day(2002, 12, 26); }
  static constexpr int kDays = 6;

  static void useRooms(Schedule& control, int count) {
    control.Rooms()->Clear();
    for (int i = 1; i <= count; ++i) control.Rooms()->Add(roomName(i));
  }

  static QString roomName(int room) { return QStringLiteral("Room %1").arg(room); }

  // Fills the control, which has at least two rooms (callers wrap it in ASSERT_NO_FATAL_FAILURE).
  static void fill(Schedule& control) {
    control.setAllowActivities(true);
    control.setColumnWidth(60);
    control.SetMinMaxDate(day(2002, 12, 1), day(2002, 12, 31));
    control.setStartTime(QStringLiteral("07:00"));
    control.setDayLength(11);
    const int rooms = control.Rooms()->Count();
    const auto room = [rooms](int k) { return roomName((k - 1) % rooms + 1); };
    const QStringList names = {
        QStringLiteral("Site visit at Bäckerei Müller, Königstraße 12"),
        QStringLiteral("Συνάντηση με τον κ. Παπαδόπουλο"),
        QStringLiteral("Quote for the Weiß family (kitchen and utility room)"),
        QStringLiteral("Übergabe Ausstellungsküche Größe L"),
        QStringLiteral("Follow-up call"),
        QStringLiteral("Μέτρηση χώρου – Θεσσαλονίκη"),
    };
    CScheduleCol& items = *control.ScheduleItems();
    int n = 0;
    for (int d = 0; d < kDays; ++d) {
      for (int r = 1; r <= rooms; ++r) {
        for (int start = 7 * 60 + d * 10 + r * 25; start < 17 * 60 && !(d == 3 && r == 2); start += 95) {
          auto item = items.Add(QString(), first() + d, room(r), start / 1440.0, 45 + (start % 4) * 30,
                                names[n % names.size()]);
          ASSERT_NE(item, nullptr);
          ++n;
          item->setBackColor(quint32(0x203040 + 0x101317 * (n % 7)));
        }
      }
      if (d % 3 == 0)
        items.Add(QString(), first() + d, room(d % rooms + 1), 0, 0, QStringLiteral("Tag der offenen Tür – Süd"))
            ->setIsEvent(true);
    }
    const auto activity = [&](int from, int k, double time, int days, const QString& subject) {
      items.Add(QString(), first() + from, room(k), time, days * 1440, subject);
    };
    activity(-9, 1, 10 / 24.0, 20, QStringLiteral("Renovation of the showroom (20 days)"));
    activity(0, 2, 10 / 24.0, 5, QStringLiteral("Messe Düsseldorf – Stand 4B"));
    activity(2, 3, 9 / 24.0, 3, QStringLiteral("Εκπαίδευση πωλήσεων (3 ημέρες)"));
    for (int start = 8 * 60 + 14; start < 18 * 60; start += 30)
      items.Add(QString(), first() + 3, room(2), start / 1440.0, 8, QString())->setAlarm(true);
    // Daily and weekly repeats, from a week before: their recurrence icons in every view.
    const auto repeat = [&](int k, double time, const QString& subject, qint32 interval, int count) {
      auto item = items.Add(QString(), first() - 7, room(k), time, 40, subject);
      ASSERT_NE(item, nullptr);
      CRecurrence pattern;
      pattern.setRecurrenceInterval(interval);
      pattern.RecurrenceDay()->setDayInterval(1);
      pattern.RecurrenceWeek()->setUseThu(true);  // the 19th is a Thursday
      pattern.RecurrenceWeek()->setWeekInterval(1);
      pattern.setStartDate(first() - 7);
      pattern.setEndType(recEndByInterval);
      pattern.setEndIterations(count);
      ASSERT_TRUE(items.AddRecurrence(item, &pattern));
    };
    repeat(1, 8.25 / 24.0, QStringLiteral("Daily call: Vertriebsteam Nord"), ricDaily, 13);
    repeat(rooms, 15 / 24.0, QStringLiteral("Wöchentliche Besprechung"), ricWeekly, 2);
    items.Add(QString(), first() + 1, room(1), 7.5 / 24.0, 60, QStringLiteral("Frühstück mit Herrn Özdemir"));
    items.Add(QString(), first() + 1, room(3), 17.5 / 24.0, 180, QStringLiteral("Abend: Κωνσταντίνος Γεωργίου"));
  }
};
