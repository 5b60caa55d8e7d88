#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/tests/support/FakeHostedViews.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace dialogtest {

// Day counts and times of day.
inline double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
inline double timeOf(int h, int m) { return mv::OleDate::fromTime(QTime(h, m)); }

// Lets the event loop run until the condition holds (true) or five seconds passed (false).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Ticks the weekday box of a recurrence editor that carries the day's name.
inline void tickDay(const QWidget& dialog, Qt::DayOfWeek day) {
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    if (box->objectName().startsWith(QStringLiteral("chkWeekday")) && box->text() == QLocale::system().dayName(day)) {
      box->click();
      return;
    }
  }
  ADD_FAILURE() << "no box for day " << day;
}

// A schedule control with its two design rooms, English texts, message boxes answered from a
// script and a clock standing on Wednesday 13 March 2024, 10:00.
class DialogFixture : public ::testing::Test {
 protected:
  DialogFixture() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
  }
  ~DialogFixture() override {
    control.reset();
    SetResLanguage(QString());
  }

  CScheduleCol& items() { return *control->ScheduleItems(); }
  ScheduleContext& context() { return ScheduleContext::of(*control); }

  std::shared_ptr<CScheduleEl> addItem(double date, const QString& room, double time, qint32 length,
                                       const QString& subject = QString(), const QString& text = QString()) {
    auto item = items().Add(QString(), date, room, time, length, text);
    if (!subject.isEmpty()) item->setSubject(subject);
    return item;
  }

  mv::FakeClock clock_{QDateTime(QDate(2024, 3, 13), QTime(10, 0))};
  mv::ScopedClock clockScope_{&clock_};
  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService promptScope_{&prompt_};
  ScopedFakeViews views;
  std::unique_ptr<Schedule> control;
};

}  // namespace dialogtest
