#include <QFileInfo>
#include <functional>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/StepError.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "platform/testing/FullDisk.h"

using namespace kestavo;

namespace {

class RecoveryJournalTest : public KestavoFixture {
 protected:
  void SetUp() override { makeDatabases(); }
  static JournalEntry entry(JournalEntry::Change change, const QString& item, qint64 key, const QString& subject) {
    JournalEntry e;
    e.change = change;
    e.item = item;
    e.row.key = key;
    e.row.startDate = QDate(2024, 3, 6);
    e.row.startTime = QTime(9, 30);
    e.row.length = 45;
    e.row.roomname = "Alice";
    e.row.description = "Mary Smith\r\n1 Main St";
    e.row.notes = "line one\nline two";
    e.row.subject = subject;
    e.row.roomid = e.row.description;
    return e;
  }
  RecoveryJournal journal{folders.dataFolder};
};

TEST_F(RecoveryJournalTest, EachChangeIsReadBackAsItWasRecordedFromAPrivateFile) {
  const JournalEntry added = entry(JournalEntry::Change::Added, "{a}", 0, "first \"quoted\" visit");
  const JournalEntry moved = entry(JournalEntry::Change::Moved, "{b}", 17, "moved");
  journal.record(added);
  journal.record(moved);
  EXPECT_EQ(durable::modeOf(journal.path()), 0600);
  const QList<JournalEntry> read = journal.read().changesFrom(0);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].change, JournalEntry::Change::Added);
  EXPECT_EQ(read[0].item, "{a}");
  EXPECT_EQ(read[0].row.subject, added.row.subject);
  EXPECT_EQ(read[0].row.notes, added.row.notes);
  EXPECT_EQ(read[0].row.description, added.row.description);
  EXPECT_EQ(read[0].row.startDate, added.row.startDate);
  EXPECT_EQ(read[0].row.startTime, added.row.startTime);
  EXPECT_EQ(read[0].row.length, 45);
  EXPECT_EQ(read[1].change, JournalEntry::Change::Moved);
  EXPECT_EQ(read[1].row.key, 17);
  journal.clear();
  EXPECT_FALSE(journal.exists());
  EXPECT_TRUE(journal.read().lines.isEmpty());
}

TEST_F(RecoveryJournalTest, ADamagedLineIsCountedAndTheValidLinesAfterItAreStillRead) {
  // Regression: one damaged line hid every later change and nothing said so.
  journal.record(entry(JournalEntry::Change::Added, "{a}", 0, "first"));
  journal.record(entry(JournalEntry::Change::Added, "{b}", 0, "second"));
  journal.record(entry(JournalEntry::Change::Added, "{c}", 0, "third"));
  const QByteArray whole = bytes(journal.path());
  struct Case {
    const char* what;
    QByteArray text;
    QStringList read;
    int unreadable;
  } cases[] = {
      {"a changed byte in the second of three lines", QByteArray(whole).replace("second", "sekond"),
       {"first", "third"}, 1},
      {"a line without a checksum", QByteArray(whole).replace("\n", "\n{\"change\":\"add\"}\n").chopped(17),
       {"first", "second", "third"}, 3},
      {"the last line cut short by a crash: never confirmed, not counted", whole.chopped(10), {"first", "second"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(journal.path(), c.text);
    const JournalContents read = journal.read();
    QStringList subjects;
    for (const JournalEntry& e : read.changesFrom(0)) subjects << e.row.subject;
    EXPECT_EQ(subjects, c.read);
    EXPECT_EQ(read.unreadableFrom(0), c.unreadable);
    EXPECT_FALSE(read.id.isEmpty());
  }
}

TEST_F(RecoveryJournalTest, AChangeAfterAnAppendThatWasCutShortIsReadBack) {
  // Regression: a change that a full disk cut short left part of its line; the next change ran
  // into it and was lost at the next start.
  JournalEntry longNotes = entry(JournalEntry::Change::Edited, "{a}", 0, "long notes");
  longNotes.row.notes = QString(64 * 1024, u'n');
  struct Case {
    const char* what;
    std::function<void()> cutShort;
  } cases[] = {
      {"an append the disk had no room for", [&] {
         const QByteArray before = bytes(journal.path());
         {
           const FileSizeLimit full(before.size() + 4096);
           EXPECT_THROW(journal.record(longNotes), StepError);
         }
         EXPECT_EQ(bytes(journal.path()), before) << "the failed change left nothing behind";
       }},
      {"an append a kill cut short", [&] {
         QFile file(journal.path());
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("0123456789abcdef {\"change\":\"edit\",\"item\":\"{a}\",\"notes\":\"nnnn");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    journal.record(entry(JournalEntry::Change::Added, "{a}", 0, "first"));
    c.cutShort();
    journal.record(entry(JournalEntry::Change::Edited, "{a}", 0, "made once there was room again"));
    const JournalContents read = journal.read();
    QStringList subjects;
    for (const JournalEntry& e : read.changesFrom(0)) subjects << e.row.subject;
    EXPECT_EQ(subjects, (QStringList{"first", "made once there was room again"}));
    EXPECT_EQ(read.unreadableFrom(0), 0);
  }
}

TEST_F(RecoveryJournalTest, AJournalThatIsALinkIsNotRead) {
  const QString folder = makeFolder("other");
  ensureDatabase(folder, DbKind::Schedule);
  RecoveryJournal other(folder);
  other.record(entry(JournalEntry::Change::Added, "{a}", 0, "x"));
  ASSERT_TRUE(QFile::link(other.path(), journal.path()));
  EXPECT_TRUE(journal.read().lines.isEmpty());
  EXPECT_THROW(journal.record(entry(JournalEntry::Change::Added, "{b}", 0, "y")), StepError);
  EXPECT_EQ(other.read().lines.size(), 1) << "nothing was written through the link";
}

TEST_F(RecoveryJournalTest, TheReplayKeepsTheLastStateOfEachItemAndItsDeletes) {
  using C = JournalEntry::Change;
  const QList<JournalEntry> entries = {
      entry(C::Added, "{new}", 0, "added"),      entry(C::Edited, "{new}", 0, "added and edited"),
      entry(C::Edited, "{old}", 5, "stored, edited"), entry(C::Copied, "{copy}", 9, "copy"),
      entry(C::Deleted, "{copy}", 9, "copy"),    entry(C::Added, "{gone}", 0, "added then deleted"),
      entry(C::Deleted, "{gone}", 0, "added then deleted"),
  };
  const JournalReplay replay = replayOf(entries);
  ASSERT_EQ(replay.writes.size(), 2);
  EXPECT_EQ(replay.writes[0].subject, "added and edited");
  EXPECT_EQ(replay.writes[0].key, 0);
  EXPECT_EQ(replay.writes[1].subject, "stored, edited");
  EXPECT_EQ(replay.writes[1].key, 5);
  EXPECT_EQ(replay.deletes, QList<qint64>{9});
}

}  // namespace
