#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/views/tests/month/MonthFixture.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"
#include "platform/testing/TipWindows.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"

using namespace Globals;

namespace {

using mv::deliver;
using mv::over;

class MonthDrag : public MonthFixture {
 protected:
  MonthDrag() {
    view->setSetting("DefaultLength", 30);
    view->SetCurDate(3, 2026);
    MonthViewEvents* e = view->events();
    QObject::connect(e, &MonthViewEvents::BeforeMove, [this](std::shared_ptr<CScheduleEl>, qint32 index, ViewModeConstants, double date, ViewModeConstants, bool&, bool&) {
      log << QStringLiteral("BeforeMove %1 %2").arg(index).arg(QDate(mv::OleDate::toDate(date)).day());
    });
    QObject::connect(e, &MonthViewEvents::BeforeCopy, [this](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, ViewModeConstants, bool&, bool&) {
      log << QStringLiteral("BeforeCopy");
    });
    QObject::connect(e, &MonthViewEvents::AfterMove, [this](std::shared_ptr<CScheduleEl>) { log << QStringLiteral("AfterMove"); });
    QObject::connect(e, &MonthViewEvents::AfterCopy, [this](std::shared_ptr<CScheduleEl>) { log << QStringLiteral("AfterCopy"); });
    QObject::connect(e, &MonthViewEvents::DragComplete,
                     [this](qint32& effect) { log << QStringLiteral("DragComplete %1").arg(effect); });
    QObject::connect(&items, &CScheduleCol::AfterDelete, [this](qint32, bool) { log << QStringLiteral("AfterDelete"); });
  }

  // Presses on the point and holds past the drag delay; the installed runner takes the drag.
  void holdToDrag(ScheduleMonth& v, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mousePress(v.surface(), Qt::LeftButton, keys, at);
    clock.advanceMs(200);
  }
  QPoint entryOf(ScheduleMonth& v, const std::shared_ptr<CScheduleEl>& item) const {
    for (const auto& entry : v.DisplayItems())
      if (entry->ScheduleItem() == item) return QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
    ADD_FAILURE() << "no entry";
    return {};
  }
  // A control showing its month view from 1 January 2026 to the last day, weeks from Sunday as
  // the view of its own.
  std::unique_ptr<Schedule> hostingControl(double lastDay) {
    auto control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    control->setFirstDayOfWeek(1);
    control->SetMinMaxDate(day(2026, 1, 1), lastDay);
    control->setViewMode(vmcMonth);
    return control;
  }
  // A second month view over its own collection, showing March 2026.
  std::unique_ptr<ScheduleMonth> makeOther(CScheduleCol& collection) {
    auto other = std::make_unique<ScheduleMonth>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    other->setSetting("Font", font);
    other->setSetting("FirstDayOfWeek", 1);
    other->setSetting("DefaultLength", 30);
    other->resize(700, 560);
    other->show();
    other->SetMinMaxDate(day(2026, 1, 1), day(2026, 12, 31));
    other->setCollections(&collection, nullptr, nullptr);
    other->SetCurDate(3, 2026);
    return other;
  }

  // The framed rectangles, readable in a failure.
  static std::string framed(const QRegion& region) {
    QStringList rects;
    for (const QRect& r : region) rects << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return rects.join(QStringLiteral("; ")).toStdString();
  }

  QStringList log;
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
};

TEST_F(MonthDrag, MovingAnEntryToAnotherDayKeepsItsKeyTimeLengthAndRoom) {
  auto item = add(day(2026, 3, 10), 9, 30, 45, QStringLiteral("visit"));
  item->setRoom(QStringLiteral("North"));
  const qint32 key = item->UniqueKey();
  qint32 dragOps = -1;
  QObject::connect(view->events(), &MonthViewEvents::BeforeDrag,
                   [&](qint32, DragOperationConstants op, bool&) { dragOps = op; });
  QList<double> dropDates;
  QObject::connect(view->events(), &MonthViewEvents::DragDropSchedule,
                   [&](double date, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     dropDates << date;
                   });
  Qt::DropAction took = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return took = deliver(view->surface(), drag.mimeData(), offered, cellCentre(20));
  });
  holdToDrag(*view, entryOf(*view, item));
  EXPECT_EQ(took, Qt::MoveAction);
  EXPECT_EQ(dragOps, dragMove);
  ASSERT_EQ(items.Count(), 1);
  const auto moved = items.Item(ItemKey(1));
  EXPECT_EQ(moved->UniqueKey(), key);
  EXPECT_DOUBLE_EQ(moved->StartDate(), day(2026, 3, 20));
  EXPECT_NEAR(moved->StartTimeValue(), (9 * 60 + 30) / 1440.0, 1e-9);
  EXPECT_EQ(moved->Length(), 45);
  EXPECT_EQ(moved->Room(), QStringLiteral("North"));
  EXPECT_EQ(dropDates, QList<double>{day(2026, 3, 20)});
  EXPECT_EQ(log, (QStringList{"BeforeMove 1 20", "AfterMove", "DragComplete 2"}));
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Move?"));
  EXPECT_EQ(view->SelDay(), 20);
  EXPECT_EQ(view->SelectedItem(), moved);
  // The collection raises its events again.
  EXPECT_FALSE(items.SuppressEvents());
  EXPECT_FALSE(moved->IsDragged());
}

// The host removes an item listed before the dragged one in BeforeMove: the move used to remove
// the item that took the dragged one's place and keep the dragged one besides its moved copy.
TEST_F(MonthDrag, RegressionAMoveAfterAnEarlierItemLeftInBeforeMoveRemovesNoOtherItem) {
  auto earlier = add(day(2026, 3, 5), 9, 0, 30, QStringLiteral("earlier"));
  auto dragged = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("dragged"));
  auto later = add(day(2026, 3, 11), 9, 0, 30, QStringLiteral("later"));
  const qint32 key = dragged->UniqueKey();
  QObject::connect(view->events(), &MonthViewEvents::BeforeMove,
                   [&](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, ViewModeConstants, bool&,
                       bool&) { items.Remove(earlier->Index()); });
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(view->surface(), drag.mimeData(), offered, cellCentre(20));
  });
  holdToDrag(*view, entryOf(*view, dragged));
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item(ItemKey(1)), later);
  const auto moved = items.Item(ItemKey(2));
  EXPECT_EQ(moved->UniqueKey(), key);
  EXPECT_EQ(moved->DisplayText(), QStringLiteral("dragged"));
  EXPECT_DOUBLE_EQ(moved->StartDate(), day(2026, 3, 20));
}

TEST_F(MonthDrag, DroppingAnEntryOnItsOwnDayChangesNothing) {
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  Qt::DropAction took = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return took = deliver(view->surface(), drag.mimeData(), offered, cellCentre(10) + QPoint(0, 20));
  });
  holdToDrag(*view, entryOf(*view, item));
  EXPECT_EQ(took, Qt::IgnoreAction);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item(ItemKey(1)), item);
  EXPECT_EQ(log, QStringList{"DragComplete 0"});
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(MonthDrag, CtrlDragCopiesAndTheCopyLeavesTheSeriesWithNewKeys) {
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  item->setGroupId(QStringLiteral("{series}"));
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(view->surface(), drag.mimeData(), offered, cellCentre(12), Qt::ControlModifier);
  });
  holdToDrag(*view, entryOf(*view, item), Qt::ControlModifier);
  ASSERT_EQ(items.Count(), 2);
  const auto copy = items.Item(ItemKey(2));
  EXPECT_EQ(items.Item(ItemKey(1)), item);
  EXPECT_DOUBLE_EQ(item->StartDate(), day(2026, 3, 10));
  EXPECT_DOUBLE_EQ(copy->StartDate(), day(2026, 3, 12));
  EXPECT_NE(copy->UniqueKey(), item->UniqueKey());
  EXPECT_NE(copy->GroupId(), item->GroupId());
  EXPECT_NE(copy->GUID(), item->GUID());
  EXPECT_EQ(log, (QStringList{"BeforeCopy", "AfterCopy", "DragComplete 1"}));
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Copy?"));
}

TEST_F(MonthDrag, AnAllDayEntryCopiedOrMovedKeepsTheTimeAndLengthItGoesBackTo) {
  // Regression: the entry came back from the drag's file at midnight: made timed again, the copy
  // or the moved entry began at 00:00 instead of the time it was booked at. An all-day entry
  // conflicts with none, whatever time it keeps.
  view->setSetting("ConflictWarn", true);
  items.setConflictCheck(true);
  for (const bool copy : {true, false}) {
    SCOPED_TRACE(copy ? "copied" : "moved");
    items.Clear();
    log.clear();
    auto item = add(day(2026, 3, 10), 10, 0, 30, QStringLiteral("training"));
    item->setIsEvent(true);
    add(day(2026, 3, 12), 10, 0, 30, QStringLiteral("at the same time"));
    view->Refresh();
    const Qt::KeyboardModifiers keys = copy ? Qt::ControlModifier : Qt::NoModifier;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(view->surface(), drag.mimeData(), offered, cellCentre(12), keys);
    });
    prompt_.clear();
    holdToDrag(*view, entryOf(*view, item), keys);
    ASSERT_EQ(items.Count(), copy ? 3 : 2);
    const auto placed = items.Item(ItemKey(items.Count()));
    EXPECT_EQ(prompt_.messageCount(), 1);
    EXPECT_EQ(prompt_.lastMessage().title, copy ? QStringLiteral("Copy?") : QStringLiteral("Move?"));
    EXPECT_DOUBLE_EQ(placed->StartDate(), day(2026, 3, 12));
    EXPECT_TRUE(placed->IsEvent());
    EXPECT_EQ(placed->GetLength(), 30);
    EXPECT_NEAR(placed->StartTimeValue(), 600 / 1440.0, 1e-9);
    placed->setIsEvent(false);
    EXPECT_EQ(placed->StartTime(), "10:00");
    EXPECT_EQ(placed->Length(), 30);
  }
}

// A move to another window is confirmed there: the item leaves this view without delete events,
// and the other view takes it even on the same date.
TEST_F(MonthDrag, RegressionDropFromAnotherViewOnTheSameDateIsAccepted) {
  CScheduleCol otherItems;
  auto other = makeOther(otherItems);
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  const qint32 key = item->UniqueKey();
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(other->surface(), drag.mimeData(), offered, cellCentre(10) + QPoint(0, 20));
  });
  holdToDrag(*view, entryOf(*view, item));
  EXPECT_EQ(items.Count(), 0);
  ASSERT_EQ(otherItems.Count(), 1);
  EXPECT_EQ(otherItems.Item(ItemKey(1))->UniqueKey(), key);
  EXPECT_DOUBLE_EQ(otherItems.Item(ItemKey(1))->StartDate(), day(2026, 3, 10));
  EXPECT_EQ(log, QStringList{"DragComplete 2"});
}

TEST_F(MonthDrag, RegressionCopyToAnotherViewLeavesTheSeriesWithNewKeys) {
  CScheduleCol otherItems;
  auto other = makeOther(otherItems);
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  item->setGroupId(QStringLiteral("{series}"));
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(other->surface(), drag.mimeData(), offered, cellCentre(11), Qt::ControlModifier);
  });
  holdToDrag(*view, entryOf(*view, item), Qt::ControlModifier);
  ASSERT_EQ(items.Count(), 1);
  ASSERT_EQ(otherItems.Count(), 1);
  const auto copy = otherItems.Item(ItemKey(1));
  EXPECT_NE(copy->UniqueKey(), item->UniqueKey());
  EXPECT_NE(copy->GroupId(), item->GroupId());
  EXPECT_NE(copy->GUID(), item->GUID());
}

// A moved item whose key is taken in the target is added beside the local item, never over it.
TEST_F(MonthDrag, RegressionForeignItemWithATakenKeyIsAddedBesideTheLocalOne) {
  CScheduleCol otherItems;
  auto other = makeOther(otherItems);
  auto local = otherItems.Add(QString(), day(2026, 3, 3), QString(), 0.5, 30, QStringLiteral("local"));
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  item->setUniqueKey(local->UniqueKey());
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(other->surface(), drag.mimeData(), offered, cellCentre(11));
  });
  holdToDrag(*view, entryOf(*view, item));
  ASSERT_EQ(otherItems.Count(), 2);
  EXPECT_EQ(otherItems.Item(ItemKey(1)), local);
  EXPECT_DOUBLE_EQ(local->StartDate(), day(2026, 3, 3));
  EXPECT_NE(otherItems.Item(ItemKey(2))->UniqueKey(), local->UniqueKey());
  EXPECT_EQ(otherItems.Item(ItemKey(2))->DisplayText(), QStringLiteral("visit"));
}

TEST_F(MonthDrag, AReleaseBeforeTheHoldDelayOrACancelledBeforeDragStartsNoDrag) {
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  int drags = 0;
  ScopedRunner runner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
    ++drags;
    return Qt::IgnoreAction;
  });
  const QPoint at = entryOf(*view, item);
  QTest::mousePress(view->surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(150);
  QTest::mouseRelease(view->surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(500);
  EXPECT_EQ(drags, 0);
  QObject::connect(view->events(), &MonthViewEvents::BeforeDrag, [](qint32, DragOperationConstants, bool& cancel) {
    cancel = true;
  });
  holdToDrag(*view, at);
  EXPECT_EQ(drags, 0);
}

// The data of a contact dragged from a contact list: its temp file and the marker.
struct ContactDrag {
  CTempFile file;
  QMimeData data;
  ContactDrag() {
    CContactEl contact;
    contact.setNameFirst(QStringLiteral("Ada"));
    contact.setNameLast(QStringLiteral("Byron"));
    const QString path = file.CreateTempFile(true);
    file.SaveContactTempFile(contact);
    data.setData(DragFormatMimeType(ContactFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
    data.setData(DragFormatMimeType(ContactMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  }
};

TEST_F(MonthDrag, ContactDropAddsAnItemNamedAfterIt) {
  view->setSetting("AllowContactDrops", true);
  view->setSetting("AllowAddDialog", false);
  QList<double> dates;
  QObject::connect(view->events(), &MonthViewEvents::DragDropContact,
                   [&](std::shared_ptr<CContactEl> contact, double date, qint32, double, qint32&,
                       DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     EXPECT_EQ(contact->NameLast(), QStringLiteral("Byron"));
                     dates << date;
                   });
  ContactDrag drag;
  EXPECT_EQ(over(view->surface(), &drag.data, Qt::CopyAction | Qt::MoveAction, cellCentre(5)), Qt::CopyAction);
  EXPECT_EQ(deliver(view->surface(), &drag.data, Qt::CopyAction | Qt::MoveAction, cellCentre(5)), Qt::CopyAction);
  EXPECT_EQ(dates, QList<double>{day(2026, 3, 5)});
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item(ItemKey(1))->Subject(), QStringLiteral("Ada Byron"));
  EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, 3, 5));
  EXPECT_EQ(items.Item(ItemKey(1))->Length(), 30);
}

TEST_F(MonthDrag, TaskDropAddsAnItemOfTheDefaultLengthOnTheDay) {
  view->setSetting("AllowTaskDrops", true);
  view->setSetting("AllowAddDialog", false);
  int dropped = 0;
  QObject::connect(view->events(), &MonthViewEvents::DragDropTask,
                   [&](std::shared_ptr<CTaskEl> task, double, qint32, double, qint32& length, DragOperationConstants,
                       qint32, qint32, qint32&, bool&) {
                     EXPECT_NE(task, nullptr);
                     ++dropped;
                     length = 90;
                   });
  auto task = CTaskEl::create();
  CTempFile file;
  const QString path = file.CreateTempFile(true);
  file.SaveTaskTempFile(*task);
  QMimeData data;
  data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
  data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, cellCentre(6)), Qt::CopyAction);
  EXPECT_EQ(dropped, 1);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, 3, 6));
  EXPECT_EQ(items.Item(ItemKey(1))->Length(), 90);
  EXPECT_TRUE(file.ConfirmTempFile(false)) << "the task list hears that its task landed";
  // Without the switch the task is refused.
  view->setSetting("AllowTaskDrops", false);
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, cellCentre(6)), Qt::IgnoreAction);
  EXPECT_EQ(items.Count(), 1);
}

TEST_F(MonthDrag, ContactDropIsRefusedWithoutItsSwitchOrInterWindowDrop) {
  struct Case {
    bool contactDrops;
    bool interWindow;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(QStringLiteral("contacts %1, inter-window %2").arg(c.contactDrops).arg(c.interWindow).toStdString());
    view->setSetting("AllowContactDrops", c.contactDrops);
    view->setSetting("AllowInterWindowDrop", c.interWindow);
    ContactDrag drag;
    EXPECT_EQ(deliver(view->surface(), &drag.data, Qt::CopyAction | Qt::MoveAction, cellCentre(5)),
              Qt::IgnoreAction);
    EXPECT_EQ(items.Count(), 0);
  }
}

TEST_F(MonthDrag, OtherDataAddsAnItemOfTheDefaultLengthAtTheDefaultStartAndIsCopied) {
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  QList<double> dates;
  QObject::connect(view->events(), &MonthViewEvents::DragDropOtherObject,
                   [&](double date, qint32, double, qint32&, DragOperationConstants op, qint32, qint32, qint32& effect,
                       bool&) {
                     EXPECT_EQ(op, dragAdd);
                     dates << date;
                     effect = 2;  // the host asks for a move; data from outside is copied all the same
                   });
  QMimeData data;
  data.setText(QStringLiteral("from elsewhere"));
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, cellCentre(12)), Qt::CopyAction);
  EXPECT_EQ(dates, QList<double>{day(2026, 3, 12)});
  ASSERT_EQ(items.Count(), 1);
  const auto added = items.Item(ItemKey(1));
  EXPECT_DOUBLE_EQ(added->StartDate(), day(2026, 3, 12));
  EXPECT_NEAR(added->StartTimeValue(), 8 / 24.0, 1e-9);
  EXPECT_EQ(added->Length(), 30);
  // Without the switch the same data is refused.
  view->setSetting("AllowOtherDrops", false);
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction | Qt::MoveAction, cellCentre(13)), Qt::IgnoreAction);
  EXPECT_EQ(items.Count(), 1);
}

TEST_F(MonthDrag, RegressionLengthFromTheHostIsClampedToTheRangeInMinutes) {
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  QObject::connect(view->events(), &MonthViewEvents::DragDropOtherObject,
                   [](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     length = INT_MAX;
                   });
  QMimeData data;
  data.setText(QStringLiteral("long"));
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction, cellCentre(12)), Qt::CopyAction);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item(ItemKey(1))->Length(), 365 * 1440);
}

TEST_F(MonthDrag, NoDropAreaOnTheDayRefusesTheEntry) {
  CScheduleAreaCol areas;
  areas.Add(day(2026, 3, 20), QString(), CScheduleAreaEl::kNoTime, 0);
  view->setCollections(&items, nullptr, &areas);
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  Qt::DropAction on20 = Qt::CopyAction, on21 = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    on20 = over(view->surface(), drag.mimeData(), offered, cellCentre(20));
    on21 = over(view->surface(), drag.mimeData(), offered, cellCentre(21));
    return Qt::IgnoreAction;
  });
  holdToDrag(*view, entryOf(*view, item));
  EXPECT_EQ(on20, Qt::IgnoreAction);
  EXPECT_EQ(on21, Qt::MoveAction);
}

// A host that refuses a day in its DragOver event leaves no outline there: the release on it drops
// nothing.
TEST_F(MonthDrag, ADayTheHostRefusesShowsNoOutline) {
  QMimeData data;
  data.setData(DragFormatMimeType(ScheduleItemDataFormat),
               CreateByteArrayInternal(ScheduleItemDataRecord(30, QString(), 9 / 24.0, false)));
  data.setData(DragFormatMimeType(ScheduleItemFileFormat),
               CreateByteArrayInternal(ScheduleItemFileRecord(QStringLiteral("/nowhere"), 30, false)));
  view->setSetting("AllowInterWindowDrop", true);
  QObject::connect(view->events(), &MonthViewEvents::DragOverScheduleItem,
                   [](double date, DragOperationConstants, qint32, qint32, qint32& effect) {
                     if (date == day(2026, 3, 13)) effect = 0;
                   });
  mv::DragSession drag(view->surface(), &data, Qt::CopyAction | Qt::MoveAction);
  EXPECT_EQ(drag.moveTo(cellCentre(12)), Qt::MoveAction);
  EXPECT_EQ(view->dragOutline(), view->layout().cellOfDay(12));
  EXPECT_EQ(drag.moveTo(cellCentre(13)), Qt::IgnoreAction);
  EXPECT_TRUE(view->dragOutline().isEmpty());
}

TEST_F(MonthDrag, TipShowsTheDateOverADayAndInvalidElsewhere) {
  view->setSetting("AllowOtherDrops", true);
  QMimeData data;
  data.setText(QStringLiteral("x"));
  QLabel* tip = view->dragTip();
  over(view->surface(), &data, Qt::CopyAction, cellCentre(12));
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), QStringLiteral("Date: 03/12/2026"));
  EXPECT_EQ(view->dragOutline(), view->layout().cellOfDay(12));
  over(view->surface(), &data, Qt::CopyAction, cellCentre(1));
  EXPECT_EQ(tip->text(), QStringLiteral("Date: 03/01/2026"));
  const QRect lastRow = view->layout().cellAt(41);  // after the 31st
  EXPECT_EQ(over(view->surface(), &data, Qt::CopyAction, lastRow.center()), Qt::IgnoreAction);
  EXPECT_EQ(tip->text(), QStringLiteral("Invalid!"));
  EXPECT_TRUE(view->dragOutline().isEmpty());
  // The tip goes once a whole second has passed since it was shown.
  over(view->surface(), &data, Qt::CopyAction, cellCentre(12));
  EXPECT_TRUE(tip->isVisible());
  clock.advanceMs(1000);
  EXPECT_FALSE(tip->isVisible());
  // An emptied prompt shows no tip.
  QObject::connect(view->events(), &MonthViewEvents::BeforeDragTip, [](QString& prompt) { prompt.clear(); });
  over(view->surface(), &data, Qt::CopyAction, cellCentre(12));
  EXPECT_FALSE(tip->isVisible());
}

TEST_F(MonthDrag, HoldingADragOverTheWeekdayRowStepsBackAMonthEvery500ms) {
  view->setSetting("AllowOtherDrops", true);
  QMimeData data;
  data.setText(QStringLiteral("x"));
  QDragEnterEvent enter(QPoint(100, 3), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view->surface(), &enter);
  over(view->surface(), &data, Qt::CopyAction, QPoint(100, 3));
  clock.advanceMs(499);
  EXPECT_EQ(view->Month(), 3);
  clock.advanceMs(1);
  EXPECT_EQ(view->Month(), 2);
  clock.advanceMs(500);
  EXPECT_EQ(view->Month(), 1);
  // The start of the range ends it; so does leaving.
  clock.advanceMs(1000);
  EXPECT_EQ(view->Month(), 1);
  view->SetCurDate(6, 2026);
  over(view->surface(), &data, Qt::CopyAction, QPoint(100, view->surface()->height() - 2));
  clock.advanceMs(500);
  EXPECT_EQ(view->Month(), 7);
  QDragLeaveEvent leave;
  QApplication::sendEvent(view->surface(), &leave);
  clock.advanceMs(1000);
  EXPECT_EQ(view->Month(), 7);
}

// A drag rested in the next-month zone over a day cell while Timer2 turned the months: the tip and
// the outline still spoke of the day that had gone, and the release landed unchecked on the day
// now under the pointer, also on one a no-drop area covers or one past MaxDate.
TEST_F(MonthDrag, RegressionAMonthTurnedUnderARestingDragIsAskedAgainAndTheReleaseAgrees) {
  struct Case {
    const char* name;
    bool hosted;    // the month view of a Schedule in view 8, with the control's no-drop areas
    int ticks;      // Timer2's ticks while the pointer rests over 31 May: a month each
    int noDropDay;  // a day of August a no-drop area covers; 0 for none
    int lastDay;    // MaxDate in August; 0 for 31 December
    int landsOn;    // the day of August the item lands on; 0 for a refused release
    const char* tip;
  };
  const Case cases[] = {
      {"June has no day there", false, 1, 0, 0, 0, "Invalid!"},
      {"lands on 30 August", false, 3, 0, 0, 30, "Date: 08/30/2026"},
      {"a no-drop area covers 30 August", false, 3, 30, 0, 0, "Date: 08/30/2026"},
      {"30 August lies past MaxDate", false, 3, 0, 15, 0, "Invalid!"},
      {"hosted, a no-drop area covers 30 August", true, 3, 30, 0, 0, "Date: 08/30/2026"},
  };
  CScheduleAreaCol areas;
  const auto letGo = qScopeGuard([&] { view->setCollections(&items, nullptr, nullptr); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double maxDate = c.lastDay > 0 ? day(2026, 8, c.lastDay) : day(2026, 12, 31);
    std::unique_ptr<Schedule> control;
    ScheduleMonth* v = view.get();
    CScheduleCol* collection = &items;
    items.Clear();
    areas.Clear();
    if (c.hosted) {
      control = hostingControl(maxDate);
      v = control->findChild<ScheduleMonth*>();
      ASSERT_NE(v, nullptr);
      collection = control->ScheduleItems();
      if (c.noDropDay > 0) control->NoDropAreas()->Add(day(2026, 8, c.noDropDay), QString(), CScheduleAreaEl::kNoTime, 0);
    } else {
      view->SetMinMaxDate(day(2026, 1, 1), maxDate);
      if (c.noDropDay > 0) areas.Add(day(2026, 8, c.noDropDay), QString(), CScheduleAreaEl::kNoTime, 0);
      view->setCollections(&items, nullptr, &areas);
    }
    v->SetCurDate(5, 2026);
    ASSERT_EQ(v->Month(), 5);
    auto item = collection->Add(QString(), day(2026, 5, 10), QString(), 9 / 24.0, 30, QStringLiteral("visit"));
    v->Refresh();
    // Row 6, first column: 31 May, and 30 August three months on; low enough for the next month.
    const QRect cell = v->layout().cellAt(35);
    const QPoint at(cell.center().x(), cell.bottom() - 1);
    ASSERT_GT(at.y(), v->surface()->height() * 0.95);
    ASSERT_EQ(v->GetDateFromCor(at.x(), at.y()), 31);
    QObject scope;
    QList<double> drops;
    QObject::connect(v->events(), &MonthViewEvents::DragDropSchedule, &scope,
                     [&](double date, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                       drops << date;
                     });
    prompt_.clear();
    int month = 0;
    QString tip;
    QRegion outline;
    Qt::DropAction took = Qt::CopyAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      mv::DragSession session(v->surface(), drag.mimeData(), offered);
      EXPECT_EQ(session.moveTo(at), Qt::MoveAction);
      EXPECT_EQ(v->dragTip()->text().toStdString(), "Date: 05/31/2026");
      EXPECT_EQ(v->dragOutline(), cell);
      clock.advanceMs(500 * c.ticks);
      month = v->Month();
      tip = v->dragTip()->isVisible() ? v->dragTip()->text() : QString();
      outline = v->dragOutline();
      return took = session.release();
    });
    holdToDrag(*v, entryOf(*v, item));
    EXPECT_EQ(month, 5 + c.ticks);
    EXPECT_EQ(tip.toStdString(), c.tip);
    EXPECT_EQ(outline, c.landsOn > 0 ? cell : QRect());
    ASSERT_EQ(collection->Count(), 1);
    const auto placed = collection->Item(ItemKey(1));
    EXPECT_EQ(placed->UniqueKey(), item->UniqueKey());
    if (c.landsOn > 0) {
      EXPECT_EQ(took, Qt::MoveAction);
      EXPECT_DOUBLE_EQ(placed->StartDate(), day(2026, 8, c.landsOn));
      EXPECT_EQ(drops, QList<double>{day(2026, 8, c.landsOn)});
      EXPECT_EQ(prompt_.messageCount(), 1);
    } else {
      EXPECT_EQ(took, Qt::IgnoreAction);
      EXPECT_EQ(placed.get(), item.get());
      EXPECT_DOUBLE_EQ(item->StartDate(), day(2026, 5, 10));
      EXPECT_EQ(drops, QList<double>());
      EXPECT_EQ(prompt_.messageCount(), 0);
    }
    EXPECT_FALSE(placed->IsDragged());
  }
}

// The first and last months also show days before MinDate and after MaxDate: no drop lands there.
TEST_F(MonthDrag, ADayOutsideTheRangeIsNoDropTarget) {
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  view->SetMinMaxDate(day(2026, 1, 10), day(2026, 12, 20));
  struct Case {
    int month;
    int day;
    bool takes;
  };
  const Case cases[] = {{1, 9, false}, {1, 10, true}, {12, 20, true}, {12, 21, false}};
  QMimeData data;
  data.setText(QStringLiteral("x"));
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.day).toStdString());
    items.Clear();
    view->SetCurDate(c.month, 2026);
    ASSERT_EQ(view->Month(), c.month);
    EXPECT_EQ(over(view->surface(), &data, Qt::CopyAction, cellCentre(c.day)),
              c.takes ? Qt::CopyAction : Qt::IgnoreAction);
    EXPECT_EQ(view->dragTip()->text().toStdString(),
              c.takes ? QStringLiteral("Date: %1/%2/2026").arg(c.month, 2, 10, QLatin1Char('0')).arg(c.day).toStdString()
                      : "Invalid!");
    EXPECT_EQ(view->dragOutline(), c.takes ? view->layout().cellOfDay(c.day) : QRect());
    EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction, cellCentre(c.day)),
              c.takes ? Qt::CopyAction : Qt::IgnoreAction);
    ASSERT_EQ(items.Count(), c.takes ? 1 : 0);
    if (c.takes) {
      EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, c.month, c.day));
    }
  }
}

// A drag first over a day, where the tip names its date, then onto a point of the view that is no
// day of the range: the weekday row, the week-number margin, a cell after the month's last day, a
// day past MaxDate. The tip says "Invalid!" at once, not the date it named; nothing is outlined and
// the release drops nothing.
struct NoDayCase {
  const char* name;
  enum Where { kWeekdayRow, kWeekMargin, kAfterTheLastDay, kPastMaxDate } where;
  bool hosted;  // the month view of a Schedule in view 8
  friend void PrintTo(const NoDayCase& c, std::ostream* os) { *os << c.name; }
};

class MonthNoDay : public MonthDrag, public testing::WithParamInterface<NoDayCase> {};

TEST_P(MonthNoDay, TheTipSaysInvalidAtOnceNotTheDayNamedLast) {
  const NoDayCase& c = GetParam();
  const double last = c.where == NoDayCase::kPastMaxDate ? day(2026, 3, 20) : day(2026, 12, 31);
  std::unique_ptr<Schedule> control;
  ScheduleMonth* v = view.get();
  CScheduleCol* collection = &items;
  if (c.hosted) {
    control = hostingControl(last);
    v = control->findChild<ScheduleMonth*>();
    ASSERT_NE(v, nullptr);
    collection = control->ScheduleItems();
  } else {
    view->SetMinMaxDate(day(2026, 1, 1), last);
    if (c.where == NoDayCase::kWeekMargin) view->setSetting("AllowWeekMargin", true);
  }
  v->SetCurDate(3, 2026);
  auto item = collection->Add(QString(), day(2026, 3, 10), QString(), 9 / 24.0, 30, QStringLiteral("visit"));
  v->Refresh();
  const MonthLayout l = v->layout();  // a copy: a repaint lays the view out anew
  const QPoint named = l.cellOfDay(12).center();
  QPoint at;
  switch (c.where) {
    case NoDayCase::kWeekdayRow: at = QPoint(named.x(), l.y0 / 2); break;
    case NoDayCase::kWeekMargin:
      ASSERT_GT(l.x0, 4);
      at = QPoint(l.x0 / 2, named.y());
      break;
    case NoDayCase::kAfterTheLastDay: at = l.cellAt(l.leadingCells + l.daysInMonth).center(); break;
    case NoDayCase::kPastMaxDate: at = l.cellOfDay(25).center(); break;
  }
  ASSERT_TRUE(v->surface()->rect().contains(at));
  QObject scope;
  QList<double> drops;
  QObject::connect(v->events(), &MonthViewEvents::DragDropSchedule, &scope,
                   [&](double date, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     drops << date;
                   });
  auto tip = [v] { return v->dragTip()->isVisible() ? v->dragTip()->text() : QString(); };
  QString first, there;
  QRegion outlineFirst, outlineThere;
  Qt::DropAction onDay = Qt::IgnoreAction, onNoDay = Qt::CopyAction, took = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(v->surface(), drag.mimeData(), offered);
    onDay = session.moveTo(named);
    first = tip();
    outlineFirst = v->dragOutline();
    onNoDay = session.moveTo(at);
    there = tip();
    outlineThere = v->dragOutline();
    return took = session.release();
  });
  holdToDrag(*v, entryOf(*v, item));
  EXPECT_EQ(onDay, Qt::MoveAction);
  EXPECT_EQ(first.toStdString(), "Date: 03/12/2026");
  EXPECT_EQ(outlineFirst, l.cellOfDay(12));
  EXPECT_EQ(onNoDay, Qt::IgnoreAction);
  EXPECT_EQ(there.toStdString(), "Invalid!");
  EXPECT_TRUE(outlineThere.isEmpty());
  EXPECT_EQ(took, Qt::IgnoreAction);
  EXPECT_EQ(drops, QList<double>());
  EXPECT_EQ(prompt_.messageCount(), 0);
  ASSERT_EQ(collection->Count(), 1);
  EXPECT_DOUBLE_EQ(collection->Item(ItemKey(1))->StartDate(), day(2026, 3, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Points, MonthNoDay,
    testing::Values(NoDayCase{"WeekdayRow", NoDayCase::kWeekdayRow, false},
                    NoDayCase{"WeekNumberMargin", NoDayCase::kWeekMargin, false},
                    NoDayCase{"AfterTheLastDayOfTheMonth", NoDayCase::kAfterTheLastDay, false},
                    NoDayCase{"PastMaxDate", NoDayCase::kPastMaxDate, false},
                    NoDayCase{"HostedWeekdayRow", NoDayCase::kWeekdayRow, true},
                    NoDayCase{"HostedAfterTheLastDayOfTheMonth", NoDayCase::kAfterTheLastDay, true}),
    [](const testing::TestParamInfo<NoDayCase>& info) { return std::string(info.param.name); });

// Paint events a widget gets.
struct PaintCount : QObject {
  explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// The pointer rests over the last day of the range in the next-month zone: Timer2 ticks, but no
// month follows, so the month, the day's outline and the tip stay and nothing is painted again.
// The release lands on that day, as the tip and the outline say.
TEST_F(MonthDrag, ATurnTickAtTheEndOfTheRangeKeepsTheOutlineAndPaintsNothing) {
  view->SetMinMaxDate(day(2026, 1, 1), day(2026, 5, 31));
  view->SetCurDate(5, 2026);
  auto item = add(day(2026, 5, 10), 9, 0, 30, QStringLiteral("visit"));
  QCoreApplication::processEvents();  // the view's first layout and paint
  // Row 6, first column: 31 May, low enough for the next month.
  const QRect cell = view->layout().cellAt(35);
  const QPoint at(cell.center().x(), cell.bottom() - 1);
  ASSERT_GT(at.y(), view->surface()->height() * 0.95);
  ASSERT_EQ(view->GetDateFromCor(at.x(), at.y()), 31);
  PaintCount paints(view->surface());
  int month = 0, painted = -1;
  QString tip;
  QRegion outline;
  Qt::DropAction took = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(view->surface(), drag.mimeData(), offered);
    EXPECT_EQ(session.moveTo(at), Qt::MoveAction);
    EXPECT_EQ(view->dragOutline(), cell);
    QCoreApplication::processEvents();
    paints.count = 0;
    clock.advanceMs(500);  // one tick, less than the second the tip stays for
    QCoreApplication::processEvents();
    painted = paints.count;
    month = view->Month();
    tip = view->dragTip()->isVisible() ? view->dragTip()->text() : QString();
    outline = view->dragOutline();
    return took = session.release();
  });
  holdToDrag(*view, entryOf(*view, item));
  EXPECT_EQ(month, 5);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(outline, cell);
  EXPECT_EQ(tip.toStdString(), "Date: 05/31/2026");
  EXPECT_EQ(took, Qt::MoveAction);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, 5, 31));
}

TEST_F(MonthDrag, RegressionEnabledAreaTestKeepsATimedAreaToItsDate) {
  CScheduleAreaCol areas;
  areas.Add(day(2026, 3, 20), QString(), 12 / 24.0, 60);  // 20 March, 12:00 to 13:00
  view->setCollections(&items, nullptr, &areas);
  struct Case {
    double date;
    double time;
    qint32 length;
    bool timeOnly;
    bool enabled;
  };
  const Case cases[] = {
      {day(2026, 3, 20), 11.5 / 24, 30, false, true},   // ends as the area starts
      {day(2026, 3, 20), 11.5 / 24, 31, false, false},  // a partial last slot counts
      {day(2026, 3, 20), 13.0 / 24, 60, false, true},
      {day(2026, 3, 21), 12.0 / 24, 60, false, true},   // another date keeps its noon
      {day(2026, 3, 21), 12.0 / 24, 60, true, false},   // the time alone is taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.date).arg(c.time).arg(c.length).arg(c.timeOnly).toStdString());
    EXPECT_EQ(view->IsEnabledAreaByValues(c.date, 0, c.time, c.length, c.timeOnly), c.enabled);
  }
}

TEST_F(MonthDrag, ConflictsAreTheCollectionsAndNoneWithoutOne) {
  EXPECT_EQ(view->Conflicts(), items.Conflicts());
  EXPECT_EQ(view->OLEDragFormat(), 23729);
  ScheduleMonth alone;
  EXPECT_EQ(alone.Conflicts(), nullptr);
}

TEST_F(MonthDrag, CreateByteArrayWritesRecordsTheDragReadersReadBack) {
  // Field by field, a missing closing separator added.
  const QString record = QStringLiteral("/tmp/sch1.tmp") + kDragFieldSeparator + QStringLiteral("45") +
                         kDragFieldSeparator + QString::fromUtf8("Zoë – 東京");
  const QByteArray bytes = view->CreateByteArray(record);
  int position = 0;
  EXPECT_EQ(GetNextFieldFromByteArray(bytes, position), QStringLiteral("/tmp/sch1.tmp"));
  EXPECT_EQ(GetNextFieldFromByteArray(bytes, position), QStringLiteral("45"));
  EXPECT_EQ(GetNextFieldFromByteArray(bytes, position), QString::fromUtf8("Zoë – 東京"));
  EXPECT_EQ(GetNextFieldFromByteArray(bytes, position), QString());

  // A length in the view's own drag format sets the length of what other data adds.
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  QMimeData data;
  data.setData(DragFormatMimeType(view->OLEDragFormat()), view->CreateByteArray(QStringLiteral("90")));
  qint32 offered = 0;
  QObject::connect(view->events(), &MonthViewEvents::DragDropOtherObject,
                   [&](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32&,
                       bool&) { offered = length; });
  EXPECT_EQ(deliver(view->surface(), &data, Qt::CopyAction, cellCentre(12)), Qt::CopyAction);
  EXPECT_EQ(offered, 90);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item(ItemKey(1))->Length(), 90);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

// CleanUp in the middle of a drag: the view lets go at once, the target still reads the dragged
// item's file, and the end of the drag leaves no file behind.
TEST_F(MonthDrag, CleanUpDuringADragKeepsItsFileForTheTargetAndLeavesNoneAfterwards) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QByteArray oldTmp = qgetenv("TMPDIR");
  const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(root.path()));
  const auto restore = qScopeGuard([&] {
    if (hadTmp)
      qputenv("TMPDIR", oldTmp);
    else
      qunsetenv("TMPDIR");
  });
  CScheduleCol otherItems;
  auto other = makeOther(otherItems);
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  QString path;
  bool fileDuringDrag = false;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    int position = 0;
    path = GetNextFieldFromByteArray(drag.mimeData()->data(DragFormatMimeType(ScheduleItemFileFormat)), position);
    view->CleanUp();
    EXPECT_EQ(view->DisplayItems().Count(), 0);
    fileDuringDrag = QFileInfo::exists(path);
    return deliver(other->surface(), drag.mimeData(), offered, cellCentre(11), Qt::ControlModifier);
  });
  holdToDrag(*view, entryOf(*view, item), Qt::ControlModifier);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_TRUE(path.startsWith(QDir(root.path()).canonicalPath() + QLatin1Char('/')) ||
              path.startsWith(root.path() + QLatin1Char('/')));
  EXPECT_TRUE(fileDuringDrag);
  ASSERT_EQ(otherItems.Count(), 1);
  EXPECT_DOUBLE_EQ(otherItems.Item(ItemKey(1))->StartDate(), day(2026, 3, 11));
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
  EXPECT_EQ(view->SelectedItem(), nullptr);
  EXPECT_FALSE(item->IsDragged());
  EXPECT_EQ(prompt_.messageCount(), 1);  // only the other view's copy question
}

// An item over three days is listed on each of them. Held by any of its entries and dragged, it
// moves by the days the pointer moved: the tip, the outline (the days it will be listed on), the
// question and the stored item all name the same days, and its time and length stay. It used to
// land with its start on the day under the pointer. Where its start would land before MinDate, or
// the pointer is on a day past MaxDate, nothing is offered and nothing changes. Once the drag is
// over, other data dropped on a day lands there: the held entry was that drag's alone.
struct HeldEntryCase {
  const char* name;
  int start;  // the item's first day in March, 09:30 to 16:00 two days later
  int held;   // the entry pressed: 0 on its first day, 1 on its second, 2 on its third
  int moved;  // days the pointer moves; 7 a week down
  bool copy = false;
  int minDay = 0;  // MinDate and MaxDate on these days of March; 0 for the first and last of the year
  int maxDay = 0;
  bool refused = false;
  friend void PrintTo(const HeldEntryCase& c, std::ostream* os) { *os << c.name; }
};

class MonthHeldEntry : public MonthDrag, public testing::WithParamInterface<HeldEntryCase> {
 protected:
  static std::string tipOf(const QDate& date) {
    return QStringLiteral("Date: %1").arg(date.toString(QStringLiteral("MM/dd/yyyy"))).toStdString();
  }
};

TEST_P(MonthHeldEntry, TheItemMovesByTheDaysThePointerMoved) {
  const HeldEntryCase& c = GetParam();
  if (c.minDay > 0 || c.maxDay > 0) {
    view->SetMinMaxDate(c.minDay > 0 ? day(2026, 3, c.minDay) : day(2026, 1, 1),
                        c.maxDay > 0 ? day(2026, 3, c.maxDay) : day(2026, 12, 31));
    view->SetCurDate(3, 2026);
    ASSERT_EQ(view->Month(), 3);
  }
  const qint32 length = 2 * 1440 + 6 * 60 + 30;
  auto item = add(day(2026, 3, c.start), 9, 30, length, QStringLiteral("fair"));
  ASSERT_TRUE(item->IsActivity());
  const qint32 key = item->UniqueKey();
  const MonthLayout l = view->layout();  // a copy: a repaint lays the view out anew
  const QRect pressedCell = l.cellOfDay(c.start + c.held);
  QPoint pressed;
  for (const auto& entry : view->DisplayItems())
    if (entry->ScheduleItem() == item && pressedCell.contains(entry->Left(), entry->Top()))
      pressed = QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
  ASSERT_FALSE(pressed.isNull()) << "no entry on the day pressed";
  const int pointed = c.start + c.held + c.moved;
  // Days of March counted on past its ends: 0 is the last of February.
  const int first = c.start + c.moved;
  const QDate lands = QDate(2026, 3, 1).addDays(first - 1);
  QRegion listed;
  for (int d = std::max(first, 1); d <= first + 2; ++d) listed += l.cellOfDay(d);
  QList<double> drops;
  QObject::connect(view->events(), &MonthViewEvents::DragDropSchedule,
                   [&](double date, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     drops << date;
                   });
  const Qt::KeyboardModifiers keys = c.copy ? Qt::ControlModifier : Qt::NoModifier;
  QString tip;
  QRegion outline;
  Qt::DropAction answer = Qt::IgnoreAction, took = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(view->surface(), drag.mimeData(), offered, keys);
    session.moveTo(pressed);
    // Released near a corner of the day's cell: any pixel of the day is that day.
    answer = session.moveTo(l.cellOfDay(pointed).topLeft() + QPoint(3, 3));
    tip = view->dragTip()->isVisible() ? view->dragTip()->text() : QString();
    outline = view->dragOutline();
    return took = session.release();
  });
  holdToDrag(*view, pressed, keys);

  const double landed = mv::OleDate::fromDate(lands);
  if (c.refused) {
    EXPECT_EQ(answer, Qt::IgnoreAction);
    EXPECT_EQ(tip.toStdString(), "Invalid!");
    EXPECT_EQ(framed(outline), "");
    EXPECT_EQ(took, Qt::IgnoreAction);
    EXPECT_EQ(drops, QList<double>());
    EXPECT_EQ(prompt_.messageCount(), 0);
    ASSERT_EQ(items.Count(), 1);
    const auto kept = items.Item(ItemKey(1));
    EXPECT_EQ(kept.get(), item.get());
    EXPECT_DOUBLE_EQ(kept->StartDate(), day(2026, 3, c.start));
    EXPECT_NEAR(kept->StartTimeValue(), (9 * 60 + 30) / 1440.0, 1e-9);
    EXPECT_EQ(kept->Length(), length);
    EXPECT_EQ(log, QStringList{"DragComplete 0"});
  } else {
    EXPECT_NE(answer, Qt::IgnoreAction);
    EXPECT_EQ(tip.toStdString(), tipOf(lands));
    EXPECT_EQ(framed(outline), framed(listed));
    EXPECT_EQ(drops, QList<double>{landed});
    const QString date = QStringLiteral("Date: ");
    EXPECT_EQ(prompt_.lastMessage().text,
              ResText(c.copy ? 108 : 106) + QStringLiteral("\r\n\r\nFrom: \r\n") + date +
                  mv::model::formatShortDate(day(2026, 3, c.start)) + QStringLiteral("\r\n\r\n\r\nTo: \r\n") + date +
                  mv::model::formatShortDate(landed) + QStringLiteral("\r\n"));
    EXPECT_EQ(took, c.copy ? Qt::CopyAction : Qt::MoveAction);
    ASSERT_EQ(items.Count(), c.copy ? 2 : 1);
    const auto placed = items.Item(ItemKey(items.Count()));
    if (c.copy) EXPECT_DOUBLE_EQ(items.Item(ItemKey(1))->StartDate(), day(2026, 3, c.start));
    else EXPECT_EQ(placed->UniqueKey(), key);
    EXPECT_DOUBLE_EQ(placed->StartDate(), landed);
    EXPECT_NEAR(placed->StartTimeValue(), (9 * 60 + 30) / 1440.0, 1e-9);
    EXPECT_EQ(placed->Length(), length);
    EXPECT_DOUBLE_EQ(placed->EndDate(), landed + 2);
    EXPECT_NEAR(placed->EndTime(), 16 / 24.0, 1e-9);
    // The day selected is the item's first in the month shown.
    EXPECT_EQ(view->SelDay(), std::max(first, 1));
  }

  // Other data dropped on the day the entry was pressed on, after the drag: its tip, its outline
  // and the item it adds name that day.
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  const int dropDay = c.start + c.held;
  const qint32 before = items.Count();
  QMimeData text;
  text.setText(QStringLiteral("from elsewhere"));
  EXPECT_EQ(over(view->surface(), &text, Qt::CopyAction, l.cellOfDay(dropDay).topLeft() + QPoint(3, 3)),
            Qt::CopyAction);
  EXPECT_EQ(view->dragTip()->text().toStdString(), tipOf(QDate(2026, 3, dropDay)));
  EXPECT_EQ(framed(view->dragOutline()), framed(l.cellOfDay(dropDay)));
  EXPECT_EQ(deliver(view->surface(), &text, Qt::CopyAction, l.cellOfDay(dropDay).topLeft() + QPoint(3, 3)),
            Qt::CopyAction);
  ASSERT_EQ(items.Count(), before + 1);
  EXPECT_DOUBLE_EQ(items.Item(ItemKey(items.Count()))->StartDate(), day(2026, 3, dropDay));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MonthHeldEntry,
    testing::Values(HeldEntryCase{"FirstADayOn", 10, 0, 1}, HeldEntryCase{"FirstADayBack", 10, 0, -1},
                    HeldEntryCase{"FirstAWeekOn", 10, 0, 7}, HeldEntryCase{"FirstAWeekBack", 10, 0, -7},
                    HeldEntryCase{"SecondADayOn", 10, 1, 1}, HeldEntryCase{"SecondADayBack", 10, 1, -1},
                    HeldEntryCase{"SecondAWeekOn", 10, 1, 7}, HeldEntryCase{"SecondAWeekBack", 10, 1, -7},
                    HeldEntryCase{"ThirdADayOn", 10, 2, 1}, HeldEntryCase{"ThirdADayBack", 10, 2, -1},
                    HeldEntryCase{"ThirdAWeekOn", 10, 2, 7}, HeldEntryCase{"ThirdAWeekBack", 10, 2, -7},
                    // The start lands in February: only March's days are framed.
                    HeldEntryCase{"ThirdADayBackIntoTheMonthBefore", 1, 2, -1},
                    HeldEntryCase{"ThirdAWeekOnCopied", 10, 2, 7, true},
                    // MinDate 9 March: the pointer on the 11th lands the start on the 9th; on the
                    // 10th, a day of the range, the start would land on the 8th.
                    HeldEntryCase{"ThirdADayBackOntoMinDate", 10, 2, -1, false, 9, 0},
                    HeldEntryCase{"ThirdTwoDaysBackPastMinDate", 10, 2, -2, false, 9, 0, true},
                    // MaxDate 20 March: the pointer on the 20th lands the start on the 18th; on the
                    // 21st, a day past the range, the start would still land inside it, on the 19th.
                    HeldEntryCase{"ThirdOntoMaxDate", 10, 2, 8, false, 0, 20},
                    HeldEntryCase{"ThirdPastMaxDate", 10, 2, 9, false, 0, 20, true}),
    [](const testing::TestParamInfo<HeldEntryCase>& info) { return std::string(info.param.name); });


// Which day of an item was held is this view's own business: another view the item is dropped on
// puts its start on the day under the pointer, as for any item dragged there. While that view still
// asks about the move, and once the drag is over, other data and another program's item dropped on
// this view land on the day under the pointer too, their tips and outlines saying so.
TEST_F(MonthDrag, AnItemHeldByALaterDayStartsOnTheDayItIsDroppedOnInAnotherView) {
  CScheduleCol otherItems;
  auto other = makeOther(otherItems);
  view->setSetting("AllowOtherDrops", true);
  view->setSetting("AllowAddDialog", false);
  auto item = add(day(2026, 3, 10), 9, 30, 2 * 1440 + 390, QStringLiteral("fair"));
  QPoint third;
  for (const auto& entry : view->DisplayItems())
    if (view->layout().cellOfDay(12).contains(entry->Left(), entry->Top()))
      third = QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2);
  ASSERT_FALSE(third.isNull());
  // An appointment of another program, as its drag offers it.
  CScheduleCol elsewhere;
  auto foreign = elsewhere.Add(QString(), day(2026, 3, 2), QString(), 14 / 24.0, 60, QStringLiteral("foreign"));
  CTempFile foreignFile;
  const QString foreignPath = foreignFile.CreateTempFile(true);
  foreignFile.SaveScheduleTempFile(*foreign, vmcMonth);
  QMimeData foreignData;
  foreignData.setData(DragFormatMimeType(ScheduleItemFileFormat),
                      CreateByteArrayInternal(ScheduleItemFileRecord(foreignPath, *foreign)));
  foreignData.setData(DragFormatMimeType(ScheduleItemDataFormat),
                      CreateByteArrayInternal(ScheduleItemDataRecord(*foreign)));
  QMimeData text;
  text.setText(QStringLiteral("from elsewhere"));
  // Each dropped on a day of this view: the tip and outline over it, the start of what it placed.
  struct Landing {
    std::string tip;
    std::string outline;
    Qt::DropAction took = Qt::IgnoreAction;
    double start = 0;
  };
  auto dropOnView = [&](const QMimeData& data, int onDay) {
    Landing landing;
    QList<std::shared_ptr<CScheduleEl>> before;
    for (const auto& placed : items) before << placed;
    mv::DragSession session(view->surface(), &data, Qt::CopyAction | Qt::MoveAction);
    session.moveTo(cellCentre(onDay));
    landing.tip = view->dragTip()->text().toStdString();
    landing.outline = framed(view->dragOutline());
    landing.took = session.release();
    for (const auto& placed : items)
      if (!before.contains(placed)) landing.start = placed->StartDate();
    return landing;
  };
  Landing textWhileAsked, foreignWhileAsked;
  QObject scope;
  QObject::connect(other->events(), &MonthViewEvents::BeforeMove, &scope,
                   [&](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, ViewModeConstants, bool&,
                       bool&) {
                     textWhileAsked = dropOnView(text, 5);
                     foreignWhileAsked = dropOnView(foreignData, 6);
                   });
  QString tip;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(other->surface(), drag.mimeData(), offered);
    session.moveTo(cellCentre(20));
    tip = other->dragTip()->text();
    return session.release();
  });
  holdToDrag(*view, third);
  EXPECT_EQ(tip.toStdString(), "Date: 03/20/2026");
  ASSERT_EQ(otherItems.Count(), 1);
  EXPECT_DOUBLE_EQ(otherItems.Item(ItemKey(1))->StartDate(), day(2026, 3, 20));

  EXPECT_EQ(textWhileAsked.tip, "Date: 03/05/2026");
  EXPECT_EQ(textWhileAsked.outline, framed(view->layout().cellOfDay(5)));
  EXPECT_EQ(textWhileAsked.took, Qt::CopyAction);
  EXPECT_DOUBLE_EQ(textWhileAsked.start, day(2026, 3, 5));
  EXPECT_EQ(foreignWhileAsked.tip, "Date: 03/06/2026");
  EXPECT_EQ(foreignWhileAsked.outline, framed(view->layout().cellOfDay(6)));
  EXPECT_EQ(foreignWhileAsked.took, Qt::MoveAction);
  EXPECT_DOUBLE_EQ(foreignWhileAsked.start, day(2026, 3, 6));
  // The drag ended on the other view's answer: the item left this one, what was dropped here stays.
  ASSERT_EQ(items.Count(), 2);
  for (const auto& placed : items) EXPECT_NE(placed->DisplayText(), QStringLiteral("fair"));

  // After the drag.
  items.Clear();
  foreignFile.CreateTempFile(true);
  foreignFile.SaveScheduleTempFile(*foreign, vmcMonth);
  foreignData.setData(DragFormatMimeType(ScheduleItemFileFormat),
                      CreateByteArrayInternal(ScheduleItemFileRecord(foreignFile.FileName(), *foreign)));
  const Landing textAfter = dropOnView(text, 5);
  const Landing foreignAfter = dropOnView(foreignData, 6);
  EXPECT_EQ(textAfter.tip, "Date: 03/05/2026");
  EXPECT_EQ(textAfter.outline, framed(view->layout().cellOfDay(5)));
  EXPECT_DOUBLE_EQ(textAfter.start, day(2026, 3, 5));
  EXPECT_EQ(foreignAfter.tip, "Date: 03/06/2026");
  EXPECT_EQ(foreignAfter.outline, framed(view->layout().cellOfDay(6)));
  EXPECT_EQ(foreignAfter.took, Qt::MoveAction);
  EXPECT_DOUBLE_EQ(foreignAfter.start, day(2026, 3, 6));
}

// Resting on an entry shows its text as the surface's tool tip, a window of its own that a drop
// over it would go to. A drag from the entry starts with no tip window shown, and none shows until
// the drag is over, whatever asks for one.
TEST_F(MonthDrag, NoTipWindowShowsWhileAnEntryIsDragged) {
  const auto closeTips = qScopeGuard([] { mv::hideTipWindows(); });
  auto item = add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("visit"));
  const QPoint at = entryOf(*view, item);
  mv::restPointer(view->surface(), at);
  ASSERT_EQ(mv::shownTipWindows(), std::vector<std::string>{"visit"});

  std::vector<std::string> atStart, duringMoves;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    atStart = mv::shownTipWindows();
    mv::DragSession session(view->surface(), drag.mimeData(), offered);
    for (const QPoint p : {at, cellCentre(10), cellCentre(17)}) {
      session.moveTo(p);
      mv::askForToolTip(view->surface(), p);
      for (const std::string& tip : mv::shownTipWindows()) duringMoves.push_back(tip);
    }
    return answer = session.release();
  });
  holdToDrag(*view, at);

  EXPECT_EQ(atStart, std::vector<std::string>());
  EXPECT_EQ(duringMoves, std::vector<std::string>());
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Move?"));
  ASSERT_EQ(items.Count(), 1);
  const auto moved = items.Item(ItemKey(1));
  EXPECT_DOUBLE_EQ(moved->StartDate(), day(2026, 3, 17));
  // Once the drag is over, resting on the entry shows its tip again.
  mv::restPointer(view->surface(), entryOf(*view, moved));
  EXPECT_EQ(mv::shownTipWindows(), std::vector<std::string>{"visit"});
}

// The drag's tip stands at the top of the day grid. A host's tip of many lines reaches down over
// the first days: where the pointer comes over it, the tip goes to another corner.
TEST_F(MonthDrag, TheDragTipNeverLiesUnderThePointer) {
  QObject::connect(view->events(), &MonthViewEvents::BeforeDragTip,
                   [](QString& text) { text += QStringLiteral("\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7"); });
  auto item = add(day(2026, 3, 26), 9, 0, 30, QStringLiteral("visit"));
  QLabel* tip = view->dragTip();
  QRect corner;
  QPoint target;
  bool shown = false, coversTarget = true;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(view->surface(), drag.mimeData(), offered);
    session.moveTo(cellCentre(25));
    corner = tip->isVisible() ? tip->geometry() : QRect();
    // A day of the first week under the tip, in the surface's coordinates.
    const QRect first = view->layout().cellOfDay(1);
    target = view->surface()->mapFrom(view.get(), corner.bottomLeft()) + QPoint(4, -4);
    target.setY(std::max(target.y(), first.top() + 2));
    answer = session.moveTo(target);
    shown = tip->isVisible();
    coversTarget = tip->geometry().contains(view->surface()->mapTo(view.get(), target));
    session.leave();
    return Qt::IgnoreAction;
  });
  holdToDrag(*view, entryOf(*view, item));
  ASSERT_FALSE(corner.isEmpty()) << "the tip shows over the days";
  ASSERT_TRUE(corner.contains(view->surface()->mapTo(view.get(), target))) << "the point lies where the tip stood";
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(coversTarget);
}

}  // namespace
