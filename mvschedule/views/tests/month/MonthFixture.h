#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <memory>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/Snapshots.h"

inline double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }

// A month view over its own appointment collection, showing the range of 2026, with Sunday as the
// first day of the week and a fixed font, so that its figures do not depend on the desktop.
class MonthFixture : public ::testing::Test {
 protected:
  MonthFixture() {
    SetResLanguage(QStringLiteral("en"));
    view = std::make_unique<ScheduleMonth>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    view->setSetting("Font", font);
    view->setSetting("FirstDayOfWeek", 1);
    view->resize(700, 560);
    view->show();
    view->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
    view->setCollections(&items, nullptr, nullptr);
  }
  ~MonthFixture() override {
    view.reset();
    SetResLanguage(QString());
  }

  std::shared_ptr<CScheduleEl> add(double date, int hour, int minutes, int length, const QString& text) {
    auto item = items.Add(QString(), date, QString(), (hour * 60 + minutes) / 1440.0, length, text);
    view->Refresh();
    return item;
  }
  // The surface point at the middle of a day's cell of the shown month.
  QPoint cellCentre(int d) const { return view->layout().cellOfDay(d).center(); }
  QPoint entryCentre(int position) const {
    const auto entry = view->DisplayItems().Item(position);
    return QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
  }
  // Resizes the view so that each cell is exactly this many pixels high.
  void setCellHeight(int height) {
    const int surfaceNow = view->surface()->height();
    const int bandAndMore = view->height() - surfaceNow;
    const int y0 = view->layout().y0;
    view->resize(view->width(), bandAndMore + y0 + 1 + 6 * height);
    ASSERT_EQ(view->layout().cellHeight, height);
  }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
  CScheduleCol items;
  std::unique_ptr<ScheduleMonth> view;
};

// Writes a picture into the folder MV_SNAPSHOTS names; nothing when it is unset.
using mv::saveSnapshot;
