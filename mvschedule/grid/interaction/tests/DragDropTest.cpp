/*
 * Runs whole drags between appointment grids inside one process and checks the items, keys,
 * events, questions and files they leave behind. Most tests hold an item until a drag starts; a
 * ScopedRunner then receives the QDrag, and its lambda delivers the data to a target and returns
 * the action the source finishes with. Others build the data with dragDataOf and send it
 * themselves, and then end the source's drag with complete(), except where destroying the control
 * ends it. Source and target share the drag's temp file, which carries the appointment and later
 * the target's answer. Two parameterized suites cover a host that removes items during a drop and
 * drops on the all-day band.
 */
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"

using namespace Globals;

namespace {

using mv::deliver;

// Rows are half hours from midnight here, so row 10 of column 2 is 10 x 30 = 300 minutes, 05:00 on
// the third day. The item is looked up again after the drop, because a move may put a new object
// in the list; the unique key is what ties it to the dragged one.
TEST_F(DragDrop, MoveInOneGridKeepsOneItemWithItsUniqueKeyAndRaisesAfterMove) {
  auto item = add(kFirstDay, 2, 0, 60);
  const qint32 key = item->UniqueKey();
  QString tempFile;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    const Qt::DropAction action = deliver(surface(), drag.mimeData(), offered, grabbed(cell(2, 10)));  // the third day, 05:00
    // The name is noted while the drag is still running, since the source finishes with its file
    // once the runner has returned.
    tempFile = context().dragSource().SourceTempFile();
    return action;
  });
  // Throws away what has been logged so far, so that the take() after the drag returns the drag's
  // own events.
  take();
  holdToDrag(*item);
  ASSERT_EQ(items().Count(), 1);
  auto moved = items().Item(ItemKey(1));
  EXPECT_EQ(moved->UniqueKey(), key);
  EXPECT_DOUBLE_EQ(moved->StartDate(), kFirstDay + 2);
  EXPECT_NEAR(moved->StartTimeValue(), 5 / 24.0, 1e-9);
  EXPECT_TRUE(take().contains(QStringLiteral("AfterMove 1")));
  // The From/To question was asked once, as a move.
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Move?"));
  // The drag's temp file is gone.
  ASSERT_FALSE(tempFile.isEmpty());
  // An unnamed file would not exist either, so this check means something only after the name was
  // seen to be filled.
  EXPECT_FALSE(QFile::exists(tempFile));
}

// Ctrl is held both when the drag starts and when the data is delivered, which makes the drop a
// copy although the source offers its actions as before. Row 12 is 12 x 30 = 360 minutes, so the
// copy starts at 06:00 on the second day.
TEST_F(DragDrop, CopyInOneGridKeepsTheOriginalAndGivesTheCopyNewKeys) {
  auto item = add(kFirstDay, 2, 0, 60);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, grabbed(cell(1, 12)), Qt::ControlModifier);
  });
  take();
  holdToDrag(*item, Qt::ControlModifier);
  ASSERT_EQ(items().Count(), 2);
  // Compares the pointers, so the original must still be the same object at position 1, not an
  // equal one put back in its place.
  EXPECT_EQ(items().Item(ItemKey(1)), item);
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  auto copy = items().Item(ItemKey(2));
  EXPECT_DOUBLE_EQ(copy->StartDate(), kFirstDay + 1);
  EXPECT_NEAR(copy->StartTimeValue(), 6 / 24.0, 1e-9);
  EXPECT_EQ(copy->Length(), 60);
  EXPECT_TRUE(take().contains(QStringLiteral("AfterCopy 2")));
}

// Four identifiers have to differ, because a copy that shared one of them could be taken for the
// original when looked up by it.
TEST_F(DragDrop, CopyGetsNewGuidUKeyUniqueKeyAndGroupId) {
  auto item = add(kFirstDay, 2, 0, 60);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, grabbed(cell(1, 12)), Qt::ControlModifier);
  });
  holdToDrag(*item, Qt::ControlModifier);
  ASSERT_EQ(items().Count(), 2);
  auto copy = items().Item(ItemKey(2));
  EXPECT_NE(copy->UniqueKey(), item->UniqueKey());
  EXPECT_NE(copy->UKey(), item->UKey());
  EXPECT_NE(copy->GUID(), item->GUID());
  EXPECT_NE(copy->GroupId(), item->GroupId());
}

TEST_F(DragDrop, AnAllDayItemMovedOrCopiedKeepsTheTimeAndLengthItGoesBackTo) {
  // Regression: the item came back from the drag's file at midnight, and the drop stored the
  // length it reads, 0, as 1: moved or copied, an all-day item made timed again lasted one minute
  // from 00:00. Dropped on its own day it still changes nothing; dropped on a view without times,
  // whose cells take an item at its own start, it stays all-day.
  struct Case {
    const char* what;
    ViewModeConstants targetView;  // another control's when not view 0
    bool copy;
    int toColumn, toRow;  // the cell dropped on; row -1: the event band
    int days;             // the day it lands on, from the first; -1: nothing changes
  };
  // In the last case the days run down the left side and the rooms across the top, so column 0,
  // row 1 is the first room on the second day, which is why it expects day 1.
  const Case cases[] = {
      {"copied in the event band to the next day", vmcNormalDayTopTimeLeft, true, 1, -1, 1},
      {"moved in the event band to the third day", vmcNormalDayTopTimeLeft, false, 2, -1, 2},
      {"dropped in the event band of its own day", vmcNormalDayTopTimeLeft, false, 0, -1, -1},
      {"moved to the next day of another control without times", vmcNormalDayLeftRoomTopNoTime, false, 0, 1, 1},
  };
  // The desk's day, which does not start at midnight.
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's control serves all the cases, so what the case before left in its list has to
    // go before items are counted again.
    items().Clear();
    std::unique_ptr<Schedule> other;
    if (c.targetView != vmcNormalDayTopTimeLeft) {
      other = makeOther();
      other->setViewMode(c.targetView);
      settle();
    }
    Schedule& target = other ? *other : *control;
    // The item gets its time first, 10:00 for 30 minutes, and is made all-day afterwards, so there
    // is a time and a length for it to go back to.
    auto item = add(kFirstDay, 10, 0, 30);
    item->setIsEvent(true);
    settle();
    ASSERT_FALSE(box(*item).isEmpty());
    // The point is worked out from the target's geometry, because another control with another
    // view lays out its columns and rows differently.
    GridGeometry& g = ScheduleContext::of(target).geometry();
    // Takes the middle of the column and, for row -1, the middle of the event band just below the
    // header; otherwise the middle of the row.
    const QPoint at(g.columnLeft(c.toColumn) + g.columnWidth() / 2,
                    c.toRow < 0 ? g.headerSize() + target.EventHeaderHeight() / 2
                                : g.rowTop(c.toRow) + g.rowHeight() / 2);
    const Qt::KeyboardModifiers keys = c.copy ? Qt::ControlModifier : Qt::NoModifier;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(surfaceOf(target), drag.mimeData(), offered, other ? at : grabbed(at), keys);
    });
    // Drops the questions of the case before, so that the title checked below belongs to this
    // drag.
    prompt_.clear();
    holdToDrag(*item, keys);
    CScheduleCol& landed = *target.ScheduleItems();
    // A copy within one list leaves two items there. A move leaves one, and so does a move to the
    // other control, whose list began empty.
    ASSERT_EQ(landed.Count(), c.copy ? 2 : 1);
    const auto placed = landed.Item(ItemKey(landed.Count()));
    // On its own day the item must remain the very same object, and no question may be asked about
    // a move that changes nothing.
    if (c.days < 0) {
      EXPECT_EQ(placed, item);
      EXPECT_EQ(boxes(), 0);
    } else {
      EXPECT_EQ(prompt_.lastMessage().title, c.copy ? "Copy?" : "Move?");
      // Here even a move leaves a different object in the list, so a pointer held from before the
      // drag no longer stands for the listed item.
      EXPECT_NE(placed, item);
      EXPECT_DOUBLE_EQ(placed->StartDate(), kFirstDay + c.days);
    }
    // Goes over the original as well as the copy, since copying must not disturb the time the
    // original keeps.
    for (const auto& each : landed) {
      EXPECT_TRUE(each->IsEvent());
      // 10:00 is 600 of 1440 minutes. The comparison is exact, so the kept time has to survive the
      // trip through the drag's file without rounding.
      EXPECT_EQ(each->GetStartTime(), 600 / 1440.0);
      EXPECT_EQ(each->GetLength(), 30);
    }
    // Only once the item is timed again does Length() show whether the kept 30 minutes really came
    // back.
    placed->setIsEvent(false);
    EXPECT_EQ(placed->GetStartTime(), 600 / 1440.0);
    EXPECT_EQ(placed->Length(), 30);
  }
}

// The data is delivered at the very point where the item's box has its centre, so the target is
// the place the item already has. The drag still runs to its end: DragComplete is raised with 0,
// but there is no AfterMove and no question.
TEST_F(DragDrop, DropOnItsOwnCellChangesNothing) {
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint at = box(*item).center();
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) { return deliver(surface(), drag.mimeData(), offered, at); });
  take();
  holdToDrag(*item);
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1)), item);
  const QStringList log = take();
  EXPECT_FALSE(log.contains(QStringLiteral("AfterMove 1")));
  EXPECT_TRUE(log.contains(QStringLiteral("DragComplete 0")));
  EXPECT_EQ(boxes(), 0);
}

// The two controls agree through the drag's temp file. The target takes the item and leaves the
// word True in the file; the source removes its own item after the drag has returned. The runner
// looks in between: the delivery is over, but the source has not yet had control back.
TEST_F(DragDrop, BetweenTwoControlsTheSourceRemovesItsItemOnlyAfterTheTargetAnsweredTrue) {
  auto other = makeOther();
  auto item = add(kFirstDay, 2, 0, 60);
  const qint32 key = item->UniqueKey();
  bool keptWhileTargetAnswered = false;
  QString answer;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    const Qt::DropAction action =
        deliver(surfaceOf(*other), drag.mimeData(), offered, cell(3, 8));
    // Counted before the runner returns. If the source had removed its item by now, a target that
    // failed to take it would have lost it.
    keptWhileTargetAnswered = items().Count() == 1;
    QFile file(context().dragSource().SourceTempFile());
    if (file.open(QIODevice::ReadOnly)) answer = QString::fromUtf8(file.readAll()).trimmed();
    return action;
  });
  holdToDrag(*item);
  EXPECT_TRUE(keptWhileTargetAnswered);
  EXPECT_EQ(answer, QStringLiteral("True"));
  EXPECT_EQ(items().Count(), 0);
  ASSERT_EQ(other->ScheduleItems()->Count(), 1);
  // The key travels with a moved item when the target's list has no item with that key.
  EXPECT_EQ(other->ScheduleItems()->Item(ItemKey(1))->UniqueKey(), key);
}

// The target's setting refuses the drop, so the lambda hands the source an answer under which it
// must keep its item.
TEST_F(DragDrop, BetweenTwoControlsARefusedDropLeavesTheSourceItem) {
  auto other = makeOther();
  other->setAllowInterWindowDrop(false);
  auto item = add(kFirstDay, 2, 0, 60);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surfaceOf(*other), drag.mimeData(), offered, cell(3, 8));
  });
  holdToDrag(*item);
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(other->ScheduleItems()->Count(), 0);
}

// The second item lies at 06:00 on the second day, exactly where row 12 of column 1 drops the
// first, so the two overlap. Freezing the events silences BeforeConflictPrompt for the host, but
// the user is still asked and the answer No still stops the move.
TEST_F(DragDrop, BeforeConflictPromptIsHeldBackWhileFrozen) {
  auto item = add(kFirstDay, 2, 0, 60);
  add(kFirstDay + 1, 6, 0, 60);
  control->setEventsFrozen(true);
  prompt_.answer(mv::prNo);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, grabbed(cell(1, 12)));
  });
  take();
  holdToDrag(*item);
  EXPECT_FALSE(take().contains(QStringLiteral("BeforeConflictPrompt")));
  // The question itself is still asked.
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
}

// The same overlap as in the frozen case, now with the event raised. Its counterpart matters:
// without it, a control that had lost the event altogether would pass the frozen test.
TEST_F(DragDrop, ConflictingDropAsksThroughThePromptService) {
  auto item = add(kFirstDay, 2, 0, 60);
  add(kFirstDay + 1, 6, 0, 60);
  prompt_.answer(mv::prNo);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, grabbed(cell(1, 12)));
  });
  take();
  holdToDrag(*item);
  EXPECT_TRUE(take().contains(QStringLiteral("BeforeConflictPrompt")));
  // One message in total means that the conflict question stood alone: no Move? question came
  // before it or followed the No.
  ASSERT_EQ(prompt_.messageCount(), 1);
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Continue?"));
  EXPECT_TRUE(prompt_.lastMessage().text.startsWith(
      QStringLiteral("Moving the selected item will cause it to conflict with one or more other scheduled items.")));
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  EXPECT_EQ(items().Count(), 2);
}

// The file's name and content are like those of a real drag, and both records an appointment drag
// carries are present. What differs is the folder, so a refusal can be put down to the path. The
// content is read before and after the drop, because refusing the item is not enough if the file
// was written to on the way.
TEST_F(DragDrop, DragRecordNamingAPathOutsideOurTempFolderIsRefusedAndTheFileUntouched) {
  QTemporaryDir outside(QDir::currentPath() + QStringLiteral("/dragXXXXXX"));
  ASSERT_TRUE(outside.isValid());
  auto source = add(kFirstDay, 2, 0, 60);
  const QString path = outside.filePath(QStringLiteral("sch1A2B.tmp"));
  {
    // A real appointment record, so only the place of the file can refuse it.
    CTempFile own;
    own.CreateTempFile(true);
    own.SaveScheduleTempFile(*source, 0);
    ASSERT_TRUE(QFile::copy(own.FileName(), path));
  }
  QFile before(path);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray content = before.readAll();
  before.close();
  QMimeData data;
  data.setData(DragFormatMimeType(ScheduleItemFileFormat), CreateByteArrayInternal(ScheduleItemFileRecord(path, 60, false)));
  data.setData(DragFormatMimeType(ScheduleItemDataFormat), CreateByteArrayInternal(ScheduleItemDataRecord(*source)));
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, cell(3, 8)), Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 1);
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), content);
}

TEST_F(DragDrop, ForeignDropNeverReplacesALocalItemWithTheSameUniqueKey) {
  auto other = makeOther();
  auto foreign = other->ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 3 / 24.0, 60, "foreign");
  auto local = add(kFirstDay, 2, 0, 60);
  // Forces the clash: both lists now hold an item with the same unique key, as can happen when two
  // controls number their items independently.
  local->setUniqueKey(foreign->UniqueKey());
  const auto data = dragDataOf(*other, foreign);
  EXPECT_EQ(deliver(surface(), data.get(), Qt::CopyAction | Qt::MoveAction, cell(2, 8)), Qt::MoveAction);
  ASSERT_EQ(items().Count(), 2);
  // The local item must still be the same object with its own day and key. The clash is settled on
  // the arriving item, which gets another key.
  EXPECT_EQ(items().Item(ItemKey(1)), local);
  EXPECT_DOUBLE_EQ(local->StartDate(), kFirstDay);
  EXPECT_EQ(local->UniqueKey(), foreign->UniqueKey());
  EXPECT_NE(items().Item(ItemKey(2))->UniqueKey(), local->UniqueKey());
  // No runner is involved, so the test itself ends the drag that dragDataOf began; Ignore tells
  // the source that nothing was taken.
  ScheduleContext::of(*other).dragSource().complete(Qt::IgnoreAction);
}

// Ownership of the drag's file stays with the source that wrote it. The target reads the file
// during the drop but must not remember it as its own, or the end of its next drag would delete it
// while the other control still needs it.
TEST_F(DragDrop, DropNeverMakesTheControlDeleteAFileItDidNotCreate) {
  auto other = makeOther();
  auto foreign = other->ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 3 / 24.0, 60, "foreign");
  const auto data = dragDataOf(*other, foreign);
  ASSERT_EQ(deliver(surface(), data.get(), Qt::CopyAction, cell(2, 8), Qt::ControlModifier), Qt::CopyAction);
  const QString foreignFile = ScheduleContext::of(*other).dragSource().SourceTempFile();
  ASSERT_TRUE(QFile::exists(foreignFile));
  // This control's own drag ends without a target: it deletes nothing it did not make.
  auto item = items().Item(ItemKey(1));
  // Returning without a delivery stands for a drag that is let go where nothing accepts it.
  ScopedRunner runner([](QDrag&, Qt::DropActions, Qt::DropAction) { return Qt::IgnoreAction; });
  holdToDrag(*item);
  EXPECT_TRUE(QFile::exists(foreignFile));
  // Now the owner ends its drag, and with that the file goes.
  ScheduleContext::of(*other).dragSource().complete(Qt::CopyAction);
  EXPECT_FALSE(QFile::exists(foreignFile));
}

// With drags to files allowed, one drag makes two files: the temp file that controls exchange and
// a saved .qsf file offered as a URL. The drag is deliberately left open, so that destroying the
// control has to clean up both.
TEST_F(DragDrop, ControlDeletesOnlyTheTempAndSavedFilesItMadeWhenItEnds) {
  control->setAllowDragToFile(true);
  auto item = add(kFirstDay, 2, 0, 60);
  const auto data = dragDataOf(*control, item);
  ASSERT_FALSE(data->data(DragFormatMimeType(ScheduleItemFileFormat)).isEmpty());
  const QList<QUrl> urls = data->urls();
  ASSERT_EQ(urls.size(), 1);
  const QString saved = urls.first().toLocalFile();
  const QString temp = context().dragSource().SourceTempFile();
  EXPECT_TRUE(saved.endsWith(QStringLiteral(".qsf")));
  ASSERT_TRUE(QFile::exists(saved));
  ASSERT_TRUE(QFile::exists(temp));
  // Made by the test and not by the control, this file shows that the cleanup goes by what the
  // control created and not by the folder or the look of the name.
  const QString foreign = FileOps::NewTempFile(QStringLiteral("sch"));
  // From here on the fixture's helpers that use the control must not be called.
  control.reset();
  EXPECT_FALSE(QFile::exists(saved));
  EXPECT_FALSE(QFile::exists(temp));
  EXPECT_TRUE(QFile::exists(foreign));
  FileOps::DeleteFile(foreign);
}

TEST_F(DragDrop, DroppedSavedFileIsImportedWithTheDragFromFileEvents) {
  auto other = makeOther();
  other->setAllowDragToFile(true);
  auto foreign = other->ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 3 / 24.0, 90, "saved");
  const auto dragged = dragDataOf(*other, foreign);
  // Takes over just the URLs and leaves the appointment records out, so the drop can be recognised
  // only as a dropped file.
  QMimeData files;
  files.setUrls(dragged->urls());
  QStringList log;
  QObject::connect(control.get(), &Schedule::BeforeDragFromFile, control.get(),
                   [&log](std::shared_ptr<CScheduleEl>, bool&) { log << QStringLiteral("BeforeDragFromFile"); });
  QObject::connect(control.get(), &Schedule::AfterDragFromFile, control.get(),
                   [&log](std::shared_ptr<CScheduleEl>) { log << QStringLiteral("AfterDragFromFile"); });
  // Refused while dropped files are not allowed.
  EXPECT_EQ(deliver(surface(), &files, Qt::CopyAction | Qt::MoveAction, cell(2, 8)), Qt::IgnoreAction);
  control->setAllowDragFromFile(true);
  // Answered as a copy: a file manager told Move would delete the user's file.
  EXPECT_EQ(deliver(surface(), &files, Qt::CopyAction | Qt::MoveAction, cell(2, 8)), Qt::CopyAction);
  // The log is not emptied between the two drops, so one pair of events also proves that the
  // refused drop raised neither.
  EXPECT_EQ(log, (QStringList{"BeforeDragFromFile", "AfterDragFromFile"}));
  ASSERT_EQ(items().Count(), 1);
  // The 90 minutes come out of the saved file, as nothing else in the dropped data carries the
  // length.
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 90);
  ScheduleContext::of(*other).dragSource().complete(Qt::IgnoreAction);
}

// The data names no appointment, just a length as text. The host's handler receives it as the
// number 90 and could still change it; the new item then starts at row 8, 8 x 30 = 240 minutes or
// 04:00, and lasts 90 minutes.
TEST_F(DragDrop, OtherDataWithALengthAddsAnItemOfThatLength) {
  control->setAllowOtherDrops(true);
  control->setAllowAddDialog(false);
  QMimeData data;
  data.setData(DragFormatMimeType(ObjectLengthFormat), control->CreateByteArray(QStringLiteral("90")));
  QStringList log;
  QObject::connect(control.get(), &Schedule::DragDropOtherObject, control.get(),
                   [&log](double, qint32, double, qint32& length, DragOperationConstants op, qint32, qint32, qint32&, bool&) {
                     log << QStringLiteral("DragDropOtherObject %1 %2").arg(length).arg(op);
                   });
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction, cell(2, 8)), Qt::CopyAction);
  EXPECT_EQ(log, QStringList{"DragDropOtherObject 90 1"});
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 90);
  EXPECT_NEAR(items().Item(ItemKey(1))->StartTimeValue(), 4 / 24.0, 1e-9);
  EXPECT_EQ(control->OLEDragFormat(), 23729);
}

TEST_F(DragDrop, DragOverANoDropAreaShowsNoEffectAndElsewhereAnOutline) {
  auto other = makeOther();
  auto foreign = other->ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 3 / 24.0, 60, "foreign");
  const auto data = dragDataOf(*other, foreign);
  // One hour from 04:00 on the third day covers rows 8 and 9 of column 2. The same row in column 1
  // lies on the day before and stays free.
  control->NoDropAreas()->Add(kFirstDay + 2, QString(), 4 / 24.0, 60);
  settle();
  auto over = [&](QPoint at) {
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface(), &move);
    // A refused move event can still carry a drop action, so acceptance is asked first and a
    // refusal is reported as Ignore.
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  };
  // Qt sends an enter event before the first move, and the test keeps to that order.
  QDragEnterEvent enter(cell(1, 8), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface(), &enter);
  EXPECT_EQ(over(cell(2, 8)), Qt::IgnoreAction);
  EXPECT_EQ(over(cell(1, 8)), Qt::MoveAction);
  EXPECT_TRUE(context().picScreen->hasOverlay());
  EXPECT_EQ(context().state.drag.DragOutline.top(), geometry().rowTop(8));
  // Leaving must take the outline down, as no drop will follow that could do it.
  QDragLeaveEvent leave;
  QApplication::sendEvent(surface(), &leave);
  EXPECT_FALSE(context().picScreen->hasOverlay());
  ScheduleContext::of(*other).dragSource().complete(Qt::IgnoreAction);
}

TEST_F(DragDrop, HeldNearTheBottomEdgeTheGridScrollsOneStepPerTick) {
  auto other = makeOther();
  auto foreign = other->ScheduleItems()->Add(QString(), kFirstDay, QStringLiteral("Room1"), 3 / 24.0, 30, "foreign");
  const auto data = dragDataOf(*other, foreign);
  // Three pixels above the lower end of the visible area, which is close enough to the edge to set
  // off scrolling.
  const QPoint nearBottom(cell(1, 0).x(), context().state.layout.ScreenHeight - 3);
  QDragEnterEvent enter(nearBottom, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface(), &enter);
  QDragMoveEvent move(nearBottom, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface(), &move);
  // Read after the pointer has arrived and before the clock moves, so the steps below are counted
  // from there.
  const int first = vbar()->value();
  // Time passes only when the test clock is advanced: 200 ms bring one step, and the next 200 ms
  // one more, although the pointer does not move.
  clock.advanceMs(200);
  EXPECT_EQ(vbar()->value(), first + 1);
  clock.advanceMs(200);
  EXPECT_EQ(vbar()->value(), first + 2);
  QDragLeaveEvent leave;
  QApplication::sendEvent(surface(), &leave);
  // Long enough for two more steps, so an unchanged scroll bar shows that leaving has stopped the
  // scrolling.
  clock.advanceMs(400);
  EXPECT_EQ(vbar()->value(), first + 2);
  ScheduleContext::of(*other).dragSource().complete(Qt::IgnoreAction);
}

}  // namespace

namespace {

// The host removes an item listed before the dragged one while it is asked about the drop: the
// dragged item's position moves up, and the drop still finds it.
struct EarlierRemovedCase {
  const char* name;
  bool copy;
  // GoogleTest prints a parameter through this overload, which puts the case's name in a failure
  // message instead of the struct's raw bytes.
  friend void PrintTo(const EarlierRemovedCase& c, std::ostream* os) { *os << c.name; }
};

class DropAfterAnEarlierItemLeft : public DragDrop, public testing::WithParamInterface<EarlierRemovedCase> {};

// The dragged item starts at position 2 and slips to 1 when the handler removes the earlier one. A
// drop that held on to position 2 would miss it. After a move one item is left, hence AfterMove 1;
// after a copy the original is at 1 and the copy at 2, hence AfterCopy 2.
TEST_P(DropAfterAnEarlierItemLeft, StillMovesOrCopiesTheDraggedItem) {
  const bool copy = GetParam().copy;
  auto earlier = add(kFirstDay, 0, 0, 30);
  auto dragged = add(kFirstDay, 2, 0, 60);
  const qint32 key = dragged->UniqueKey();
  Schedule* c = control.get();
  // The index is asked for at the moment of removal, and the captured shared pointer keeps the
  // earlier item alive until then.
  auto removeEarlier = [this, earlier] { items().Remove(earlier->Index()); };
  QObject::connect(c, &Schedule::BeforeMove, c,
                   [&](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                       ViewModeConstants, bool&, bool&) { removeEarlier(); });
  QObject::connect(c, &Schedule::BeforeCopy, c,
                   [&](std::shared_ptr<CScheduleEl>, qint32&, ViewModeConstants, double, const QString&, double,
                       ViewModeConstants, bool&, bool&) { removeEarlier(); });
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, grabbed(cell(2, 10)),
                   copy ? Qt::ControlModifier : Qt::NoModifier);
  });
  take();
  holdToDrag(*dragged, copy ? Qt::ControlModifier : Qt::NoModifier);
  EXPECT_EQ(boxes(), 1) << "only the question whether to move or copy";
  ASSERT_EQ(items().Count(), copy ? 2 : 1);
  // The dropped item is the last in the list for a move and for a copy alike.
  const auto placed = items().Item(ItemKey(items().Count()));
  EXPECT_DOUBLE_EQ(placed->StartDate(), kFirstDay + 2);
  EXPECT_NEAR(placed->StartTimeValue(), 5 / 24.0, 1e-9);
  if (copy) {
    EXPECT_EQ(items().Item(ItemKey(1)), dragged);
    EXPECT_DOUBLE_EQ(dragged->StartDate(), kFirstDay);
  } else {
    EXPECT_EQ(placed->UniqueKey(), key);
  }
  EXPECT_TRUE(take().contains(copy ? QStringLiteral("AfterCopy 2") : QStringLiteral("AfterMove 1")));
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EarlierRemoved, DropAfterAnEarlierItemLeft,
                         testing::Values(EarlierRemovedCase{"InBeforeMove", false},
                                         EarlierRemovedCase{"InBeforeCopy", true}),
                         [](const testing::TestParamInfo<EarlierRemovedCase>& info) { return std::string(info.param.name); });

// Drops on the all-day band of a grid that starts at 08:00 and ends at 17:00, as the desk's is:
// the drag starts with the press and hold on the item and is delivered as Qt does, so a refused
// move means no drop. The band takes an item for the whole day under the pointer, asked from
// midnight; a no-drop area anywhere on that day refuses it, with no outline and nothing moved.
struct BandDropCase {
  const char* name;
  ViewModeConstants view;
  qint32 timedLength;  // 0: the dragged item is all-day (kept 10:00, 30 minutes); else timed at 10:00
  bool copy;
  int toColumn;      // the column whose band the item's start is dropped on
  int days;          // the day it lands on, from the first
  const char* room;  // the room it lands in; empty in the view without rooms
  int areaHour;      // -1: no no-drop area; else one hour from then
  int areaDays = -1;  // the area's day, from the first; -1: the day dropped on
  const char* areaRoom = nullptr;  // the area's room; none: the room dropped on
  bool eventDrag = true;           // AllowEventDrag
  // The band refuses it: an area on the day and room dropped on, or no all-day drags at all.
  bool refused() const { return !eventDrag || (areaHour >= 0 && areaDays < 0 && !areaRoom); }
  friend void PrintTo(const BandDropCase& c, std::ostream* os) { *os << c.name; }
};

class DropOnTheBand : public DragDrop, public testing::WithParamInterface<BandDropCase> {
 protected:
  // 08:00 plus 9 hours gives the day that ends at 17:00. The view is set for each case, and
  // settling comes last so that the geometry read by the test belongs to it.
  DropOnTheBand() {
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(9);
    control->setViewMode(GetParam().view);
    settle();
  }

};

TEST_P(DropOnTheBand, TakesTheItemForTheWholeDayUnlessAnAreaOfThatDayRefuses) {
  const BandDropCase& c = GetParam();
  const bool allDay = c.timedLength == 0;
  // An all-day case is entered as 30 minutes at 10:00 and converted afterwards; a timed case keeps
  // its own length.
  auto item = add(kFirstDay, 10, 0, allDay ? 30 : c.timedLength);
  if (allDay) item->setIsEvent(true);
  // The band is there to drop on whether or not an all-day item shows.
  add(kFirstDay + 3, 9, 0, 30)->setIsEvent(true);
  settle();
  ASSERT_FALSE(box(*item).isEmpty());
  const bool roomless = c.view == vmcNormalDayTopTimeLeft;
  const bool dayless = c.view == vmcNormalRoomTopTimeLeft;
  // The area lies on the day and room dropped on unless the case names others. With days 2 and
  // hour 12 it covers 12:00 to 13:00 on the third day. In the view without days -3 is passed in
  // place of a date, and in the view without rooms the room is left empty.
  if (c.areaHour >= 0)
    control->NoDropAreas()->Add(dayless ? -3.0 : kFirstDay + (c.areaDays >= 0 ? c.areaDays : c.days),
                                roomless ? QString() : QString::fromLatin1(c.areaRoom ? c.areaRoom : c.room),
                                c.areaHour / 24.0, 60);
  control->setAllowEventDrag(c.eventDrag);
  settle();
  const qint32 bandBottom = geometry().headerSize() + control->EventHeaderHeight();
  // With a band of no height the target point would fall on its edge, and the drop would test
  // something else.
  ASSERT_GT(control->EventHeaderHeight(), 0);
  const QPoint target(geometry().columnLeft(c.toColumn) + geometry().columnWidth() / 2,
                      geometry().headerSize() + control->EventHeaderHeight() / 2);
  // Has to be in place before the drag starts, because it records whether an outline showed at the
  // release and where; seen confirms that the release was reached.
  AtRelease release(context());
  const Qt::KeyboardModifiers keys = c.copy ? Qt::ControlModifier : Qt::NoModifier;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return answer = deliver(surface(), drag.mimeData(), offered, grabbed(target), keys);
  });
  holdToDrag(*item, keys);
  ASSERT_TRUE(release.seen);

  // Refusal has to leave no trace: no outline, no question, the same object on its old day, and a
  // timed item still timed. The count of 2 includes the extra all-day item on the fourth day.
  if (c.refused()) {
    EXPECT_EQ(answer, Qt::IgnoreAction);
    EXPECT_FALSE(release.outlined) << "an outline where the drop is refused";
    EXPECT_EQ(boxes(), 0);
    ASSERT_EQ(items().Count(), 2);
    EXPECT_EQ(items().Item(ItemKey(1)), item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
    EXPECT_EQ(item->IsEvent(), allDay);
    return;
  }
  EXPECT_EQ(answer, c.copy ? Qt::CopyAction : Qt::MoveAction);
  EXPECT_TRUE(release.outlined);
  EXPECT_LT(release.outline.bottom(), bandBottom) << "the outline is on the band the item goes to";
  // Together with the next check this asks that the outline spans the column under the pointer and
  // not a neighbour.
  EXPECT_GE(release.outline.right(), target.x());
  EXPECT_LE(release.outline.left(), target.x());
  EXPECT_EQ(prompt_.lastMessage().title, c.copy ? "Copy?" : "Move?");
  // Counts the extra all-day item too: two after a move, three after a copy.
  ASSERT_EQ(items().Count(), c.copy ? 3 : 2);
  const auto placed = items().Item(ItemKey(items().Count()));
  EXPECT_NE(placed, item);
  if (c.copy) {
    EXPECT_EQ(items().Item(ItemKey(1)), item);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  }
  EXPECT_DOUBLE_EQ(placed->StartDate(), kFirstDay + c.days);
  EXPECT_EQ(placed->Room(), QString::fromLatin1(roomless ? "Room1" : c.room));
  EXPECT_TRUE(placed->IsEvent());
  // The time and length it goes back to when it stops being all-day.
  EXPECT_EQ(placed->GetStartTime(), 600 / 1440.0);
  // A timed item dropped on the band turns all-day but keeps its length: 90 minutes stay 90, to be
  // used when it is made timed again.
  EXPECT_EQ(placed->TimedLength(), allDay ? 30 : c.timedLength);
}

// With days and two rooms the columns run room by room within a day, so column 3 is the second
// day's Room2 (3 / 2 = 1, remainder 1). Areas at 3 and at 20 o'clock lie outside the 08:00 to
// 17:00 grid and still refuse the item, because the whole day from midnight counts.
INSTANTIATE_TEST_SUITE_P(
    DeskDay, DropOnTheBand,
    testing::Values(
        BandDropCase{"AllDayMovedToAnotherDay", vmcNormalDayTopTimeLeft, 0, false, 2, 2, "", -1},
        BandDropCase{"AllDayCopiedToAnotherDay", vmcNormalDayTopTimeLeft, 0, true, 1, 1, "", -1},
        BandDropCase{"TimedMovedUpIntoItsDaysBand", vmcNormalDayTopTimeLeft, 30, false, 0, 0, "", -1},
        BandDropCase{"TimedGrabbedLowMovedIntoAnotherDaysBand", vmcNormalDayTopTimeLeft, 90, false, 1, 1, "", -1},
        BandDropCase{"AllDayOnADayWithANoDropHour", vmcNormalDayTopTimeLeft, 0, false, 2, 2, "", 12},
        BandDropCase{"AllDayOnADayWithANoDropHourBeforeTheGridDay", vmcNormalDayTopTimeLeft, 0, false, 2, 2, "", 3},
        BandDropCase{"TimedOnADayWithANoDropHour", vmcNormalDayTopTimeLeft, 30, false, 1, 1, "", 16},
        BandDropCase{"RoomsAllDayMovedToAnotherDayAndRoom", vmcNormalDayRoomTopTimeLeft, 0, false, 3, 1, "Room2", -1},
        BandDropCase{"RoomsAllDayCopiedToAnotherDayAndRoom", vmcNormalDayRoomTopTimeLeft, 0, true, 3, 1, "Room2", -1},
        BandDropCase{"RoomsTimedMovedIntoAnotherRoomsBand", vmcNormalDayRoomTopTimeLeft, 30, false, 1, 0, "Room2", -1},
        BandDropCase{"RoomsAllDayOnARoomWithANoDropHour", vmcNormalDayRoomTopTimeLeft, 0, false, 3, 1, "Room2", 9},
        BandDropCase{"RoomsOnlyAllDayMovedToAnotherRoom", vmcNormalRoomTopTimeLeft, 0, false, 1, 0, "Room2", -1},
        BandDropCase{"RoomsOnlyAllDayOnARoomWithANoDropHour", vmcNormalRoomTopTimeLeft, 0, false, 1, 0, "Room2", 20},
        // An area of another day or room leaves the band of this one free.
        BandDropCase{"AllDayBesideADayWithANoDropHour", vmcNormalDayTopTimeLeft, 0, false, 2, 2, "", 12, 3},
        BandDropCase{"RoomsAllDayBesideARoomWithANoDropHour", vmcNormalDayRoomTopTimeLeft, 0, false, 3, 1, "Room2", 9,
                     -1, "Room1"},
        // With all-day drags off, a timed item whose start would land on the band stays out of it.
        BandDropCase{"TimedGrabbedLowIntoTheBandWhileAllDayDragsAreOff", vmcNormalDayTopTimeLeft, 90, false, 1, 1, "",
                     -1, -1, nullptr, false}),
    [](const testing::TestParamInfo<BandDropCase>& info) { return std::string(info.param.name); });

}  // namespace
