// Appointments dropped into the schedule from another program: another Kestavo, on a data folder of
// its own, whose row keys and series are that folder's and may be any of this one's too (a folder
// restored from the same backup holds the same keys and series for other appointments).
#include <QDrag>
#include <QFile>

#include "kestavo/tests/support/AnotherProgramFixture.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "platform/testing/DragEvents.h"
#include "platform/testing/MountNamespace.h"

using namespace kestavo;

namespace {

class DropFromAnotherProgram : public AnotherProgramFixture {
 protected:
  // A series this folder and the other program's both hold.
  static inline const QString kSeries = QStringLiteral("{5A4E1C2B-0D3F-4E61-9B7A-2C8D1E0F3A45}");
  static inline const QString kSubject = QStringLiteral("Walk-in from the other office");

  // A new schedule.mdb holding this folder's own appointments, keys 1 and 2 (the second one of a
  // series), then Kestavo started again on the Work Week tab, whose grid starts at 08:00.
  void startWithOwnRows(const QString& settings = {}) {
    freshSchedule();
    if (!settings.isEmpty()) sql(programFile(DbKind::Schedule), "UPDATE data SET " + settings);
    own = {storeAppointment(kThursday, QTime(9, 0), "Alice", "Kestavo's own")};
    AppointmentRow row;
    row.startDate = kThursday;
    row.startTime = QTime(13, 0);
    row.length = 60;
    row.roomname = "Bob";
    row.subject = row.description = "Kestavo's own series";
    row.series = kSeries;
    QList<AppointmentRow> rows = {row};
    ScheduleDb(folders.dataFolder).store(rows);
    own << rows[0].key;
    ASSERT_EQ(own, (QList<qint64>{1, 2}));
    ownRowsBefore = rawRows();
    openOnWorkWeek();
  }
  QStringList rawRows() const {
    QStringList rows;
    for (qint64 key : own) rows << rawRow(dataFile(DbKind::Schedule), key);
    return rows;
  }

  // The other program: a schedule control of its own on the same week, its grid from 09:00 with its
  // own consultant, holding the appointment on Tuesday at 15:00 under the row key `id` of its
  // folder; in a series, with a second occurrence on Wednesday.
  void startOtherProgram(qint32 id, bool inASeries) {
    makeOtherProgram(QStringLiteral("09:00"));
    const auto add = [&](const QDate& day) {
      return other->ScheduleItems()->Add(QString(), mv::OleDate::fromDate(day), QStringLiteral("Carol"),
                                         mv::OleDate::fromTime(QTime(15, 0)), 45, kSubject);
    };
    dragged = add(QDate(2024, 3, 5));
    dragged->setId(id);
    dragged->setSubject(kSubject);
    dragged->setNotes(QStringLiteral("Asked for a quote"));
    if (inASeries) {
      dragged->setGroupId(kSeries);
      add(QDate(2024, 3, 6))->setGroupId(kSeries);
    }
    ASSERT_NO_FATAL_FAILURE(showOtherProgram());
  }

  // The user drags the other program's appointment onto Bob's Thursday at 10:30, holding Ctrl for a
  // copy: the press and hold on the other control start the drag, the drop goes to Kestavo's grid.
  // The action the drop took.
  Qt::DropAction dragIn(bool copy) {
    const QPoint target = cellCentre(kThursday, "Bob", QTime(10, 30));
    EXPECT_GE(target.y(), 0) << "Bob's Thursday at 10:30 is in view";
    ScheduleContext& source = ScheduleContext::of(*other);
    const auto box = dragged->Coordinates().FirstObject();
    EXPECT_TRUE(box && box->Left() != CMoreApptCorCol::kOffScreen);
    if (!box || target.y() < 0) return Qt::IgnoreAction;
    const QPoint pressed((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
    const Qt::KeyboardModifiers keys = copy ? Qt::ControlModifier : Qt::NoModifier;
    Qt::DropAction answer = Qt::IgnoreAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return answer =
                 mv::deliver(ScheduleContext::of(schedule()).picScreen, drag.mimeData(), offered, target, keys);
    });
    QTest::mousePress(source.picScreen, Qt::LeftButton, keys, pressed);
    clock.advanceMs(1000);  // held past the hold-to-drag delay
    QTest::mouseRelease(source.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
    return answer;
  }

  QList<AppointmentRow> storedWeek() const { return ScheduleDb(folders.dataFolder).loadRange(kMonday, kFriday); }
  // The one stored row that is none of this folder's own; a failure when there is not exactly one.
  std::optional<AppointmentRow> droppedRow() const {
    std::optional<AppointmentRow> found;
    for (const AppointmentRow& row : storedWeek()) {
      if (own.contains(row.key)) continue;
      EXPECT_FALSE(found) << "a second new row: " << row.subject.toStdString();
      found = row;
    }
    return found;
  }
  std::shared_ptr<CScheduleEl> itemOnScreen() const {
    for (const auto& item : items()) {
      if (item->Subject() == kSubject) return item;
    }
    return nullptr;
  }

  QList<qint64> own;
  QStringList ownRowsBefore;
  std::shared_ptr<CScheduleEl> dragged;
};

// The drop carries the other folder's row key and series. Taken as they are, a Save/Update threw
// the appointment away as "deleted since they were read" when this table did not hold the key, and
// wrote it over this folder's appointment when it did; a series this folder holds too took it in.
TEST_F(DropFromAnotherProgram, AnAppointmentDroppedInIsStoredAsANewRowWhereItWasDroppedAndNoOtherRowChanges) {
  struct Case {
    const char* what;
    bool copy;
    bool heldKey;  // the other folder's key is one of this table's too
    bool inASeries;
  };
  const Case cases[] = {
      {"moved, a key this table does not hold", false, false, false},
      {"moved, the key of an appointment of this table", false, true, false},
      {"copied, a key this table does not hold", true, false, false},
      {"copied, the key of an appointment of this table", true, true, false},
      {"moved, one of a series this folder holds too", false, true, true},
      {"copied, one of a series this folder holds too", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startWithOwnRows());
    const qint32 key = c.heldKey ? 1 : 7;
    ASSERT_NO_FATAL_FAILURE(startOtherProgram(key, c.inASeries));
    prompt.clear();
    prompt.answer(mv::prYes);
    EXPECT_EQ(dragIn(c.copy), c.copy ? Qt::CopyAction : Qt::MoveAction);
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.lastMessage().title, c.copy ? "Copy?" : "Move?");

    prompt.clear();
    click(20);  // "Save/Update Schedule"
    EXPECT_EQ(messages().join(" | ").toStdString(), "Saved schedule.");
    EXPECT_EQ(rawRows().join('\n').toStdString(), ownRowsBefore.join('\n').toStdString());
    const std::optional<AppointmentRow> row = droppedRow();
    EXPECT_TRUE(row) << "no new row";
    if (!row) continue;
    EXPECT_EQ(row->startDate, kThursday);
    EXPECT_EQ(row->startTime, QTime(10, 30));
    EXPECT_EQ(row->roomname, "Bob");
    EXPECT_EQ(row->length, 45);
    EXPECT_EQ(row->subject, kSubject);
    EXPECT_EQ(row->notes, "Asked for a quote");
    // A single appointment: a series of its own.
    EXPECT_FALSE(row->series.trimmed().isEmpty());
    EXPECT_NE(row->series.toUpper().toStdString(), kSeries.toUpper().toStdString());
    EXPECT_EQ(ScheduleDb(folders.dataFolder).loadSeries(kSeries).size(), 1);
    const auto shown = itemOnScreen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Id(), row->key);

    // Started again, Kestavo reads it back, and a save changes nothing.
    ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
    const auto read = itemOnScreen();
    ASSERT_TRUE(read) << "read back";
    EXPECT_EQ(read->Id(), row->key);
    EXPECT_EQ(read->Room(), "Bob");
    EXPECT_EQ(mv::OleDate::toDate(read->StartDate()), kThursday);
    const QString stored = rawRow(dataFile(DbKind::Schedule), row->key);
    prompt.clear();
    click(20);
    EXPECT_EQ(messages().join(" | ").toStdString(), "Saved schedule.");
    EXPECT_EQ(storedWeek().size(), own.size() + 1);
    EXPECT_EQ(rawRow(dataFile(DbKind::Schedule), row->key).toStdString(), stored.toStdString());
    EXPECT_EQ(rawRows().join('\n').toStdString(), ownRowsBefore.join('\n').toStdString());
  }
}

// A move dropped in is stored only by Save/Update, or by the recovery after a crash: as a new row
// there too, not over the row whose key it came with.
TEST_F(DropFromAnotherProgram, AMoveDroppedInAndNotSavedLeavesNothingBehindOrComesBackAsANewRow) {
  struct Case {
    const char* what;
    bool crash;  // else closed, No to saving
    mv::PromptResult restore;
  };
  const Case cases[] = {
      {"No to \"Would you like to save your schedule?\"", false, mv::prNo},
      {"a crash, then No to the restore", true, mv::prNo},
      {"a crash, then Yes to the restore", true, mv::prYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startWithOwnRows("PromptSave = 1"));
    ASSERT_NO_FATAL_FAILURE(startOtherProgram(1, true));
    prompt.clear();
    prompt.answer(mv::prYes);
    ASSERT_EQ(dragIn(false), Qt::MoveAction);
    ASSERT_TRUE(itemOnScreen());
    prompt.clear();
    if (c.crash) {
      window.reset();
    } else {
      prompt.answer(mv::prNo);
      window->close();
      ASSERT_EQ(prompt.messageCount(), 1);
      EXPECT_EQ(prompt.lastMessage().text, "Would you like to save your schedule?");
      EXPECT_FALSE(window->journal().exists());
    }
    EXPECT_EQ(storedWeek().size(), own.size());

    prompt.clear();
    prompt.answer(c.restore);
    ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
    if (c.crash) {
      ASSERT_GE(prompt.messageCount(), 1);
      EXPECT_EQ(prompt.asked()[0].request.text,
                "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
    } else {
      EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
    }
    EXPECT_EQ(rawRows().join('\n').toStdString(), ownRowsBefore.join('\n').toStdString());
    const bool restored = c.crash && c.restore == mv::prYes;
    EXPECT_EQ(storedWeek().size(), own.size() + (restored ? 1 : 0));
    if (!restored) continue;
    const std::optional<AppointmentRow> row = droppedRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->startDate, kThursday);
    EXPECT_EQ(row->startTime, QTime(10, 30));
    EXPECT_EQ(row->roomname, "Bob");
    EXPECT_NE(row->series.toUpper().toStdString(), kSeries.toUpper().toStdString());
  }
}

// While schedule.mdb can only be read nothing dropped in could be stored: the drop is refused, and
// the other program keeps its appointment.
TEST_F(DropFromAnotherProgram, WhileTheScheduleCanOnlyBeReadADropFromAnotherProgramIsRefused) {
  ASSERT_NO_FATAL_FAILURE(startWithOwnRows());
  window.reset();
  const QString file = dataFile(DbKind::Schedule);
  // A file of an earlier version, which must be brought up to date before anything is stored.
  dropSeriesColumn(file);
  ReadOnlyFile readOnly(file);
  if (!readOnly.holds()) GTEST_SKIP() << "the file cannot be made read-only here";
  const QByteArray before = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
  ASSERT_FALSE(schedule().AllowAdd()) << "opened read-only";
  const qint32 shown = items().Count();
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    ASSERT_NO_FATAL_FAILURE(startOtherProgram(7, false));
    prompt.clear();
    EXPECT_EQ(dragIn(copy), Qt::IgnoreAction);
    EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
    EXPECT_EQ(items().Count(), shown);
    EXPECT_FALSE(itemOnScreen());
    EXPECT_EQ(other->ScheduleItems()->Count(), 1) << "the other program keeps its appointment";
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

}  // namespace
