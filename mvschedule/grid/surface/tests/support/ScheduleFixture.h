#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/tests/support/FakeHostedViews.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/MvError.h"
#include "platform/ScriptedPrompt.h"

// A control with design defaults and recording hosted views, sized like a small window; error
// boxes are answered from a script and counted.
class ScheduleFixture : public ::testing::Test {
 protected:
  ScheduleFixture() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
  }
  ~ScheduleFixture() override { SetResLanguage(QString()); }

  ScheduleContext& context() { return ScheduleContext::of(*control); }
  int boxes() const { return prompt_.messageCount(); }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  ScopedFakeViews views;
  std::unique_ptr<Schedule> control;
};

// The number of the error a call raises, 0 when it raises none.
template <class F>
qint32 raisedNumber(F&& call) {
  try {
    call();
  } catch (const mv::MvError& e) {
    return e.Number();
  }
  return 0;
}

// Day counts of calendar dates.
inline double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
