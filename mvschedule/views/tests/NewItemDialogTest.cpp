#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <memory>

#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/DragEvents.h"

using namespace Globals;

namespace {

constexpr qint32 kMove = 2;

// An empty place of a view, the surface under it, and an item the view shows elsewhere.
struct Place {
  QWidget* surface = nullptr;
  QPoint at;
};

Place onTheGrid(Schedule& c) {
  ScheduleContext& context = ScheduleContext::of(c);
  GridGeometry& g = context.geometry();
  const QPoint at(g.columnLeft(0) + g.columnWidth() / 2, g.rowTop(6) + g.rowHeight() / 2);
  c.ScheduleItems()->Add(QString(), c.GetDayFromCor(at.x(), at.y()), QString(), 9 / 24.0, 60, QStringLiteral("Visit"));
  QApplication::processEvents();
  return {context.picScreen, at};
}

Place onTheMonthView(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2026, 1, 1)), mv::OleDate::fromDate(QDate(2026, 12, 31)));
  c.setViewMode(vmcMonth);
  c.setSelectorStartDate(mv::OleDate::fromDate(QDate(2026, 3, 2)));
  c.ScheduleItems()->Add(QString(), mv::OleDate::fromDate(QDate(2026, 3, 10)), QString(), 9 / 24.0, 60,
                         QStringLiteral("Visit"));
  ScheduleMonth* month = c.findChild<ScheduleMonth*>();
  month->Refresh();
  return {month->surface(), month->layout().cellOfDay(17).center()};
}

Place onTheDayPlanner(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2024, 1, 1)), mv::OleDate::fromDate(QDate(2024, 12, 31)));
  c.setViewMode(vmcList);
  auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(c).dayPlanner);
  const double day = mv::OleDate::fromDate(QDate(2024, 3, 12));
  planner.setDisplayDate(day);
  planner.setTopTime(7 / 24.0);
  c.ScheduleItems()->Add(QString(), day, QString(), 9 / 24.0, 60, QStringLiteral("Visit"));
  const auto row = planner.DisplayItems().GetObject(11 / 24.0, true);
  EXPECT_TRUE(row && !row->ScheduleItem());
  return {planner.surface(), row ? QPoint(40, row->Top() + planner.ItemHeight() / 2) : QPoint()};
}

QStringList keysOf(CScheduleCol& items) {
  QStringList out;
  for (const auto& item : items) out << QString::number(item->UniqueKey());
  return out;
}

struct View {
  const char* name;
  std::function<Place(Schedule&)> show;
};
const View kViews[] = {{"grid", onTheGrid}, {"month view", onTheMonthView}, {"day planner", onTheDayPlanner}};

// Controls of the default settings, adding by dialog allowed, their host's events logged.
class NewItemDialog : public ::testing::Test {
 protected:
  NewItemDialog() { SetResLanguage(QStringLiteral("en")); }
  ~NewItemDialog() override {
    control.reset();
    SetResLanguage(QString());
  }

  // A new control showing a view with an item, and an empty place there.
  Place show(const View& view) {
    host.clear();
    shown.reset();
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    QApplication::processEvents();
    const Place place = view.show(*control);
    Schedule* c = control.get();
    QObject::connect(c, &Schedule::BeforeAdd, c,
                     [this](double, const QString&, double, qint32, bool&) { host << QStringLiteral("BeforeAdd"); });
    QObject::connect(c, &Schedule::AfterAdd, c, [this](qint32 i) { host << QStringLiteral("AfterAdd %1").arg(i); });
    QObject::connect(c, &Schedule::BeforeEdit, c,
                     [this](qint32 i, bool&) { host << QStringLiteral("BeforeEdit %1").arg(i); });
    QObject::connect(c, &Schedule::BeforeDelete, c, [this](qint32 i, QString& prompt, bool&) {
      host << QStringLiteral("BeforeDelete %1 \"%2\"").arg(i).arg(prompt);
    });
    QObject::connect(c, &Schedule::ValidateDelete, c,
                     [this](qint32 i) { host << QStringLiteral("ValidateDelete %1").arg(i); });
    QObject::connect(c, &Schedule::AfterDelete, c,
                     [this](qint32 i) { host << QStringLiteral("AfterDelete %1").arg(i); });
    QObject::connect(c, &Schedule::DefaultDialogCancelClick, c,
                     [this](qint32 i) { host << QStringLiteral("DefaultDialogCancelClick %1").arg(i); });
    return place;
  }

  // Cancels the item dialog once it is up: Escape in the field that has the focus, or its window
  // closed. Keeps the item it showed.
  std::unique_ptr<dialogtest::WhenModal<frmApptProperties>> cancelWith(bool escape) {
    return std::make_unique<dialogtest::WhenModal<frmApptProperties>>([this, escape](frmApptProperties& dialog) {
      shown = dialog.SelectedItem();
      if (escape) QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
      else dialog.close();
    });
  }

  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService usePrompt{&prompt};
  std::unique_ptr<Schedule> control;
  QStringList host;
  std::shared_ptr<CScheduleEl> shown;
};

// In every view a double-click on an empty place, or Enter on it, adds an item and opens its
// dialog; cancelled there, the item goes again without a question and the host hears the same:
// the add, the dialog's BeforeEdit, the delete with an empty prompt, the cancel of an item that is
// gone (index 0).
TEST_F(NewItemDialog, ACancelledAddLeavesTheCollectionAsItWasAndTheHostHearsTheSameInEveryView) {
  const QStringList heard = {"BeforeAdd",        "AfterAdd 2",    "BeforeEdit 2", "BeforeDelete 2 \"\"",
                             "ValidateDelete 2", "AfterDelete 2", "DefaultDialogCancelClick 0"};
  for (const View& view : kViews) {
    // A double-click with Escape, Enter with the window closed.
    for (const bool enter : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(view.name), enter ? "Enter" : "a double-click")
                       .toStdString());
      const Place place = show(view);
      QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
      const QStringList before = keysOf(*control->ScheduleItems());
      host.clear();
      const auto cancel = cancelWith(!enter);
      if (enter) {
        QTest::keyClick(place.surface, Qt::Key_Return);
      } else {
        QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
        QTest::mouseRelease(place.surface, Qt::LeftButton, {}, place.at);
      }
      ASSERT_TRUE(shown) << "the dialog opened";
      EXPECT_EQ(shown->Parent(), nullptr);
      EXPECT_EQ(keysOf(*control->ScheduleItems()), before);
      EXPECT_EQ(host, heard);
      EXPECT_EQ(prompt.messageCount(), 0);
    }
  }
}

// A task dropped on a view becomes an item whose dialog opens. Cancelled there, the drop placed
// nothing: the task list's temp file is not confirmed, so a list whose task the host let move keeps
// it. The month view confirmed it all the same, and the list dropped its task.
TEST_F(NewItemDialog, ATaskWhoseDialogIsCancelledStaysWithItsList) {
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    const Place place = show(view);
    control->setAllowTaskDrops(true);
    QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                     [](std::shared_ptr<CTaskEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                        qint32, qint32& effect, bool&) { effect = kMove; });
    const QStringList before = keysOf(*control->ScheduleItems());
    auto task = CTaskEl::create();
    task->setNotes(QStringLiteral("call back"));
    CTempFile source;
    const QString path = source.CreateTempFile(true);
    source.SaveTaskTempFile(*task);
    QMimeData data;
    data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
    data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
    const auto cancel = cancelWith(true);
    mv::deliver(place.surface, &data, Qt::CopyAction | Qt::MoveAction, place.at);
    ASSERT_TRUE(shown) << "the dialog opened";
    EXPECT_EQ(shown->Parent(), nullptr);
    EXPECT_EQ(keysOf(*control->ScheduleItems()), before);
    EXPECT_FALSE(source.ConfirmTempFile(false)) << "the list keeps its task";
    source.DeleteTempFile();
  }
}

}  // namespace
