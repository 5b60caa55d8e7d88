/*
 * Sets up a schedule with a summary bound to it and gives tests short ways to book appointments,
 * move the mouse and read painted pixels. Dates are day numbers and times are fractions of a day.
 * The mouse helpers send events straight to the summary's surface, at points worked out from its
 * present columns and heights. Pixels come from the picture as last painted, so a test calls
 * Refresh after booking and before it reads them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/tests/support/FakeHostedViews.h"
#include "mvschedule/lists/summary/ScheduleSummary.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

inline double dayOf(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
// The fraction of a day: 13:00 is 780 / 1440, about 0.5417, and 24:00 is 1.0, not 0.
inline double timeOf(int h, int m) { return (h * 60 + m) / 1440.0; }

// A schedule from 2 March 2026, 08:00 for 9 hours, in 30-minute steps, with the providers Ann and
// Bob, and a summary of 700 x 300 pixels bound to it; error boxes answered from a script.
class SummaryFixture : public ::testing::Test {
 protected:
  SummaryFixture() {
    SetResLanguage(QStringLiteral("en"));
    schedule = std::make_unique<Schedule>();
    schedule->resize(800, 600);
    schedule->SetMinMaxDate(minDate, minDate + 6);
    schedule->setStartTime(QStringLiteral("08:00"));
    schedule->setDayLength(9);
    schedule->Providers()->Add(QStringLiteral("Ann"), 0x0000FF00u);
    schedule->Providers()->Add(QStringLiteral("Bob"), 0x000000FFu);
    summary = std::make_unique<ScheduleSummary>();
    summary->resize(700, 300);
    summary->setScheduleObject(schedule.get());
  }
  ~SummaryFixture() override {
    // The summary was handed a plain pointer to the schedule, so it goes first.
    summary.reset();
    schedule.reset();
    SetResLanguage(QString());
  }

  std::shared_ptr<CScheduleEl> book(double date, double time, qint32 length, const QString& provider,
                                    const QString& room = QString()) {
    QString where = room;
    // With no room given the item goes into room 1, provided the schedule has one.
    if (where.isEmpty() && schedule->Rooms()->Count() > 0) where = schedule->Rooms()->Item(1)->Name();
    auto item = schedule->ScheduleItems()->Add(QString(), date, where, time, length, QStringLiteral("busy"));
    // Add can return null; the caller then gets that null back and no provider is set.
    if (item) item->setProvider(provider);
    return item;
  }

  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), summary->Surface()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(summary->Surface(), &event);
  }
  void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  // A move has no button as its cause, so the held one stands only in the button state; a release
  // is the reverse.
  void moveHeld(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void moveFree(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  // A point in the grid on the left edge of a column, below the header.
  QPoint columnPoint(qint32 column) const {
    // Three pixels below the totals row, which puts the point in the first provider row.
    return QPoint(summary->Columns().xOfColumn(column), summary->HeaderHeight() + summary->LineHeight() + 3);
  }
  // Drags the bar standing on column `from` to column `to`.
  void dragBar(qint32 from, qint32 to) {
    const QPoint start = columnPoint(from);
    moveFree(start);
    press(start);
    moveHeld(columnPoint(to));
    release(columnPoint(to));
  }
  QColor pixel(int x, int y) const { return summary->Picture().pixelColor(x, y); }

  const double minDate = dayOf(2026, 3, 2);
  // Declared before the scope that points to it, and so destroyed after it.
  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  ScopedFakeViews views;
  std::unique_ptr<Schedule> schedule;
  std::unique_ptr<ScheduleSummary> summary;
};
