#include <QFileInfo>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/StepError.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class RecoveryJournalTest : public KestavoFixture {
 protected:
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
  const QList<JournalEntry> read = journal.read();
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
  EXPECT_TRUE(journal.read().isEmpty());
}

TEST_F(RecoveryJournalTest, ALineCutShortOrDamagedEndsWhatIsRead) {
  journal.record(entry(JournalEntry::Change::Added, "{a}", 0, "kept"));
  const QByteArray whole = bytes(journal.path());
  struct Case {
    const char* what;
    QByteArray tail;
  } cases[] = {
      {"a line without its end", whole.left(whole.size() / 2)},
      {"a changed byte", QByteArray(whole).replace("kept", "kapt")},
      {"no checksum", "{\"change\":\"add\"}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(journal.path(), whole + c.tail + whole);
    const QList<JournalEntry> read = journal.read();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].row.subject, "kept");
  }
}

TEST_F(RecoveryJournalTest, AJournalThatIsALinkIsNotRead) {
  RecoveryJournal other(makeFolder("other"));
  other.record(entry(JournalEntry::Change::Added, "{a}", 0, "x"));
  ASSERT_TRUE(QFile::link(other.path(), journal.path()));
  EXPECT_TRUE(journal.read().isEmpty());
  EXPECT_THROW(journal.record(entry(JournalEntry::Change::Added, "{b}", 0, "y")), StepError);
  EXPECT_EQ(other.read().size(), 1) << "nothing was written through the link";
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
