#pragma once

#include <QFile>
#include <memory>

#include "kestavo/tests/support/MainWindowFixture.h"

// Kestavo beside another program that holds a schedule control of its own: Kestavo's consultants
// are Alice and Bob, the other program's is Carol, both show the week of Monday 4 March 2024.
class AnotherProgramFixture : public MainWindowFixture {
 protected:
  static inline const QDate kMonday{2024, 3, 4};
  static inline const QDate kThursday{2024, 3, 7};
  static inline const QDate kFriday{2024, 3, 8};

  void SetUp() override {
    MainWindowFixture::SetUp();
    addConsultants({"Alice", "Bob"});
  }

  // No window, and a new empty schedule.mdb.
  void freshSchedule() {
    window.reset();
    QFile::remove(dataFile(kestavo::DbKind::Schedule));
    ensureDatabase(folders.dataFolder, kestavo::DbKind::Schedule);
  }
  // Kestavo started (again) on the Work Week tab, whose grid starts at 08:00.
  void openOnWorkWeek() {
    open();
    window->SSTab1()->setCurrentIndex(kestavo::frmmain::pgSchedule);
    ASSERT_NO_FATAL_FAILURE(clickViewTab("Work Week"));
    ASSERT_EQ(window->DisplayMode(), kestavo::frmmain::dmWorkWeek);
    ASSERT_EQ(schedule().StartTime().left(5), "08:00");
  }
  // The other program's control on the week, its grid from `startTime`, empty and not shown yet.
  void makeOtherProgram(const QString& startTime) {
    other = std::make_unique<Schedule>();
    other->resize(900, 600);
    other->setStartTime(startTime);
    other->SetMinMaxDate(mv::OleDate::fromDate(kMonday), mv::OleDate::fromDate(kFriday));
    other->Rooms()->Clear();
    other->Rooms()->Add(QStringLiteral("Carol"));
  }
  void showOtherProgram() {
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    QApplication::processEvents();
  }

  std::unique_ptr<Schedule> other;
};
