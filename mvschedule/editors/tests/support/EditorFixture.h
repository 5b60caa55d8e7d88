#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <functional>
#include <memory>

#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/tests/support/FakeHostedViews.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/DesktopHandler.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

// Day counts and times of day.
inline double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
inline double timeOf(int h, int m) { return mv::OleDate::fromTime(QTime(h, m)); }

// A schedule control with its two design rooms, prompts answered from a script and files opened by
// a recording handler.
class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
  }
  ~EditorFixture() override { SetResLanguage(QString()); }

  ScheduleContext& context() { return ScheduleContext::of(*control); }
  CScheduleCol& items() { return *control->ScheduleItems(); }

  std::shared_ptr<CScheduleEl> addItem(double date, const QString& room, double time, qint32 length,
                                       const QString& subject = QString()) {
    auto item = items().Add(QString(), date, room, time, length, QString());
    if (!subject.isEmpty()) item->setSubject(subject);
    return item;
  }

  // The key set of one appointment, as EditItem hands it over.
  static CAppointmentDetailCol keysOf(const CScheduleEl& item) {
    CAppointmentDetailCol keys;
    keys.Add(item.Index(), item.GroupId(), item.ClusterId(), item.UniqueKey());
    return keys;
  }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  mv::RecordingDesktopHandler desktop_;
  mv::ScopedDesktopHandler desktopScope_{&desktop_};
  ScopedFakeViews views;
  std::unique_ptr<Schedule> control;
};

// Runs an action on the appointment dialog once a modal one is up (see WhenModal).
using ModalDriver = dialogtest::WhenModal<frmApptProperties>;
