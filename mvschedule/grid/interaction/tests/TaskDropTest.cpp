/*
 * Drops a dragged task on the grid and checks the appointment it makes, or that the drop is
 * refused. The CTempFile member plays the task list: it writes the task to a temp file, and
 * taskData puts that file's path and a marker record on the drag data. dropAt then delivers the
 * drag to the surface and returns the action taken, while the fixture's DragDropTask handler logs
 * what the host was told.
 */
#include <QDropEvent>
#include <QMimeData>

#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/testing/DragEvents.h"

using namespace Globals;

namespace {

class TaskDrop : public InteractionFixture {
 protected:
  TaskDrop() {
    control->setAllowTaskDrops(true);
    control->setAllowInterWindowDrop(true);
    control->setAllowAddDialog(false);
    QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                     [this](std::shared_ptr<CTaskEl> task, double, qint32 room, double time, qint32& length,
                            DragOperationConstants op, qint32, qint32, qint32&, bool&) {
                       // The time arrives as a fraction of a day and is logged in minutes: 4 / 24
                       // becomes 240.
                       log << QStringLiteral("DragDropTask %1 %2 %3 %4 %5")
                                  .arg(task ? task->Notes() : QStringLiteral("none"))
                                  .arg(room)
                                  .arg(qRound(time * 1440))
                                  .arg(length)
                                  .arg(op);
                     });
  }

  // What a task list puts on the data object for a dragged task whose temp file is at path.
  static std::unique_ptr<QMimeData> taskData(const QString& path) {
    auto data = std::make_unique<QMimeData>();
    // Both formats are set, as a real task drag carries them: the record with the path and the
    // marker.
    data->setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
    data->setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
    return data;
  }
  // Enter, a move and the drop, as Qt delivers a drag: a drop alone goes to the last drag's target.
  Qt::DropAction dropAt(const QMimeData& data, QPoint at) {
    const Qt::DropAction answer = mv::deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, at);
    settle();
    return answer;
  }

  QStringList log;
  CTempFile source;
};

TEST_F(TaskDrop, ATaskDroppedOnACellMakesAnAppointmentThere) {
  auto task = CTaskEl::create();
  task->setNotes("call");
  const QString path = source.CreateTempFile(true);
  // The file must be written before the drop, because the drag data holds its path and not the
  // task itself.
  source.SaveTaskTempFile(*task);
  const auto data = taskData(path);
  EXPECT_EQ(dropAt(*data, cell(2, 8)), Qt::CopyAction);
  EXPECT_EQ(boxes(), 0);
  ASSERT_EQ(items().Count(), 1);
  const auto item = items().Item(ItemKey(1));
  // Row 8 of 30-minute slots from midnight starts at 8 * 30 = 240 minutes, which is 4 / 24 of a
  // day.
  EXPECT_NEAR(item->StartTimeValue(), 4 / 24.0, 1e-9);
  EXPECT_EQ(item->Length(), control->ScheduleIncrement());
  EXPECT_EQ(log, QStringList{QStringLiteral("DragDropTask call 0 240 %1 1").arg(control->ScheduleIncrement())});
  EXPECT_TRUE(source.ConfirmTempFile(false)) << "the task list hears that its task landed";
}

TEST_F(TaskDrop, RefusedWhenTasksMayNotBeDroppedCancelledOrNamingAFileElsewhere) {
  auto task = CTaskEl::create();
  const QString path = source.CreateTempFile(true);
  // A real file is in place, so the first two refusals can't come from a missing one.
  source.SaveTaskTempFile(*task);
  control->setAllowTaskDrops(false);
  EXPECT_EQ(dropAt(*taskData(path), cell(2, 8)), Qt::IgnoreAction);
  control->setAllowTaskDrops(true);
  bool cancel = true;
  // Connected after the fixture's handler, so Qt calls it second: the drop is logged first and
  // cancelled afterwards.
  QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                   [&cancel](std::shared_ptr<CTaskEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                             qint32, qint32&, bool& c) { c = cancel; });
  EXPECT_EQ(dropAt(*taskData(path), cell(2, 8)), Qt::IgnoreAction);
  // A record naming a file outside the temp folder is not read at all.
  EXPECT_EQ(dropAt(*taskData(QStringLiteral("/etc/passwd")), cell(2, 8)), Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 0);
  // Of the three drops just the cancelled one got as far as the event; the other two were refused
  // before the host was asked.
  EXPECT_EQ(log.size(), 1);
}

}  // namespace
