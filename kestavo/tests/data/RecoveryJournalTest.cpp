/*
 * Tests the journal of changes that are not yet in the schedule database: how they are recorded,
 * what is read after damage or a cut, and what a recovery would write. Each record call appends
 * checksummed lines, and read gives back the changes, the count of unreadable lines and the
 * journal's id. For a store the order is keepUnanswered, further records, markForStore and then
 * stored, which drops the file once no unanswered change is left. replayOf then boils a list of
 * changes down to rows to write and keys to delete.
 */
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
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
  // The line breaks in the description and notes are there on purpose: the journal is split into
  // lines, so a break written as it is would cut an entry in two.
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
  // The subjects of the changes that could be read, in order.
  static QStringList subjectsOf(const JournalContents& read) {
    QStringList subjects;
    for (const JournalEntry& e : read.changesFrom(0)) subjects << e.row.subject;
    return subjects;
  }
  // A text of the journal and what reading it gives: the subjects of the changes read, and how many
  // lines could not be.
  struct ReadCase {
    const char* what;
    QByteArray text;
    QStringList read;
    int unreadable;
  };
  // Puts each text in the journal's place and reads it with the same object, so a read must come
  // from the file and not from memory. The id must survive the damage too.
  void expectReadAs(const QList<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(c.what);
      writeText(journal.path(), c.text);
      const JournalContents read = journal.read();
      EXPECT_EQ(subjectsOf(read), c.read);
      EXPECT_EQ(read.unreadableFrom(0), c.unreadable);
      EXPECT_FALSE(read.id.isEmpty());
    }
  }
  // Made after the base class, whose folders it uses, but before SetUp makes the databases.
  RecoveryJournal journal{folders.dataFolder};
};

TEST_F(RecoveryJournalTest, EachChangeIsReadBackAsItWasRecordedFromAPrivateFile) {
  const JournalEntry added = entry(JournalEntry::Change::Added, "{a}", 0, "first \"quoted\" visit");
  const JournalEntry moved = entry(JournalEntry::Change::Moved, "{b}", 17, "moved");
  journal.record(added);
  journal.record(moved);
  // Readable and writable by the owner alone, as the entries hold customers' names and addresses.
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
  // Reading a journal that is not there gives no lines and no error.
  EXPECT_TRUE(journal.read().lines.isEmpty());
}

TEST_F(RecoveryJournalTest, AnAllDayChangeIsReadBackAllDayAndOtherLinesReadAsEarlierVersionsWroteThem) {
  // Regression: the journal kept no all-day state: a recovery stored an all-day appointment as a
  // timed one of 0 minutes.
  JournalEntry allDay = entry(JournalEntry::Change::Added, "{a}", 0, "all day");
  allDay.row.allDay = true;
  journal.record(allDay);
  journal.record(entry(JournalEntry::Change::Edited, "{b}", 4, "timed"));
  // The subject "all day" is written with a space, so the count finds the field's name and not the
  // text.
  EXPECT_EQ(bytes(journal.path()).count("allday"), 1) << "the timed change's line is the one earlier versions wrote";
  const QList<JournalEntry> read = journal.read().changesFrom(0);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].row, allDay.row);
  EXPECT_FALSE(read[1].row.allDay);
}

TEST_F(RecoveryJournalTest, ADamagedLineIsCountedAndTheValidLinesAfterItAreStillRead) {
  // Regression: one damaged line hid every later change and nothing said so.
  journal.record(entry(JournalEntry::Change::Added, "{a}", 0, "first"));
  journal.record(entry(JournalEntry::Change::Added, "{b}", 0, "second"));
  journal.record(entry(JournalEntry::Change::Added, "{c}", 0, "third"));
  const QByteArray whole = bytes(journal.path());
  // In the second case a bare line goes in after each of the file's four lines, the leading one
  // included. It takes 17 bytes with its newline, so chopping 17 removes the last copy and leaves
  // three to be counted. In the third case the cut line has lost its newline, which marks it as
  // never finished.
  expectReadAs({
      {"a changed byte in the second of three lines", QByteArray(whole).replace("second", "sekond"),
       {"first", "third"}, 1},
      {"a line without a checksum", QByteArray(whole).replace("\n", "\n{\"change\":\"add\"}\n").chopped(17),
       {"first", "second", "third"}, 3},
      {"the last line cut short by a crash: never confirmed, not counted", whole.chopped(10), {"first", "second"}, 0},
  });
}

TEST_F(RecoveryJournalTest, AChangeAfterAnAppendThatWasCutShortIsReadBack) {
  // Regression: a change that a full disk cut short left part of its line; the next change ran
  // into it and was lost at the next start.
  JournalEntry longNotes = entry(JournalEntry::Change::Edited, "{a}", 0, "long notes");
  // Far longer than the 4096 bytes the limit below leaves free, so the write starts and then fails
  // part of the way through.
  longNotes.row.notes = QString(64 * 1024, u'n');
  struct Case {
    const char* what;
    std::function<void()> cutShort;
  } cases[] = {
      {"an append the disk had no room for", [&] {
         const QByteArray before = bytes(journal.path());
         {
           // The limit is lifted at the end of this block; the record after the cut needs the room
           // again.
           const FileSizeLimit full(before.size() + 4096);
           EXPECT_THROW(journal.record(longNotes), StepError);
         }
         EXPECT_EQ(bytes(journal.path()), before) << "the failed change left nothing behind";
       }},
      {"an append a kill cut short", [&] {
         QFile file(journal.path());
         ASSERT_TRUE(file.open(QIODevice::Append));
         // Has no newline at the end, as after a kill, so a plain append would join the next
         // change to it.
         file.write("0123456789abcdef {\"change\":\"edit\",\"item\":\"{a}\",\"notes\":\"nnnn");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one journal, and the second must not find the lines of the first.
    journal.clear();
    journal.record(entry(JournalEntry::Change::Added, "{a}", 0, "first"));
    c.cutShort();
    journal.record(entry(JournalEntry::Change::Edited, "{a}", 0, "made once there was room again"));
    const JournalContents read = journal.read();
    EXPECT_EQ(subjectsOf(read), (QStringList{"first", "made once there was room again"}));
    EXPECT_EQ(read.unreadableFrom(0), 0);
  }
}

TEST_F(RecoveryJournalTest, ABatchIsReadWholeOrAsDamagedLinesAndOlderJournalsStillRead) {
  // Regression: a batch written in one go and cut short by a kill was read in part.
  using C = JournalEntry::Change;
  journal.record(entry(C::Added, "{before}", 0, "before"));
  // The byte at which the batch begins, used below to cut the text at line ends.
  const qsizetype start = bytes(journal.path()).size();
  journal.record({entry(C::Added, "{b1}", 0, "b1"), entry(C::Added, "{b2}", 0, "b2"), entry(C::Added, "{b3}", 0, "b3")});
  const QByteArray whole = bytes(journal.path());
  // The inner search finds the end of the batch's first line, the outer one the end of the second;
  // the last + 1 takes in that newline, so the text is cut exactly between two lines.
  const qsizetype secondEnd = whole.indexOf('\n', whole.indexOf('\n', start) + 1) + 1;
  journal.record(entry(C::Edited, "{before}", 0, "after"));
  const QByteArray later = bytes(journal.path()).mid(whole.size());
  // What a journal of the version before batches held: the same changes, a line each.
  const QByteArray unmarked =
      QString::fromUtf8(whole).remove(QRegularExpression("\"at\":\\d+,")).remove(",\"of\":3").toUtf8();
  QByteArray resealed;
  for (const QByteArray& line : unmarked.split('\n')) {
    // split gives an empty piece after the last newline; sealed like the others it would become a
    // line too many.
    if (line.isEmpty()) continue;
    // Skips the 16 hex digits of the checksum and the space after them. Taking out the marks
    // changed the body, so the old checksum no longer fits and a new one is made from the first 16
    // digits of its SHA-256.
    const QByteArray body = line.mid(17);
    resealed += QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16) + ' ' + body + '\n';
  }
  // A batch counts only if every line of it can be read. Cut inside the third line, its two
  // finished lines are unreadable and the unfinished one is not counted, giving 2; with the second
  // line damaged all three are lost, giving 3. The changes before and after the batch are still
  // read.
  expectReadAs({
      {"the batch whole", whole + later, {"before", "b1", "b2", "b3", "after"}, 0},
      {"cut inside its third line", whole.chopped(10), {"before"}, 2},
      {"cut after its second line", whole.left(secondEnd), {"before"}, 2},
      {"cut short, then a change made after a restart", whole.left(secondEnd) + later, {"before", "after"}, 2},
      {"its second line damaged", QByteArray(whole).replace("\"b2\"", "\"B2\""), {"before"}, 3},
      {"its first line missing", whole.left(start) + whole.mid(whole.indexOf('\n', start) + 1), {"before"}, 2},
      {"a journal without batch marks", resealed, {"before", "b1", "b2", "b3"}, 0},
  });
}

TEST_F(RecoveryJournalTest, UnansweredChangesStayOutOfTheMarkAndGiveWayToNewerChangesOfTheirAppointments) {
  using C = JournalEntry::Change;
  struct Case {
    const char* what;
    QList<JournalEntry> since;  // changes recorded after the unanswered ones, each on its own
    QStringList order;          // the changes as the file holds them then
    qsizetype marked;           // the lines the mark says the appointments hold
    bool kept;                  // the file stays once the store is done
  };
  // An appointment is known by its row key, not its item: "newer c" comes under {c2} but has key
  // 7, as "kept c" does. In the third case the batch of a and c therefore goes ahead of it, making
  // 4 marked lines with "stored", and only "kept d" stays back. In the last case keys 7 and 8 have
  // both changed, and a goes along with its batch, so nothing is left to keep.
  const Case cases[] = {
      {"nothing since", {}, {"stored", "kept a", "kept c", "kept d"}, 1, true},
      {"a change to another appointment", {entry(C::Edited, "{b}", 9, "newer b")},
       {"stored", "newer b", "kept a", "kept c", "kept d"}, 2, true},
      // The batch is one change: it goes whole, also its change to an appointment changed since.
      {"a newer change to an appointment of a batch", {entry(C::Moved, "{c2}", 7, "newer c")},
       {"stored", "kept a", "kept c", "newer c", "kept d"}, 4, true},
      {"newer changes to every kept appointment",
       {entry(C::Edited, "{c2}", 7, "newer c"), entry(C::Deleted, "{d2}", 8, "newer d")},
       {"stored", "kept a", "kept c", "kept d", "newer c", "newer d"}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    journal.record(entry(C::Added, "{s}", 3, "stored"));
    journal.record({entry(C::Edited, "{a}", 5, "kept a"), entry(C::Edited, "{c}", 7, "kept c")});
    journal.record(entry(C::Edited, "{d}", 8, "kept d"));
    // The changes from index 1 on are the unanswered ones; "stored", at index 0, is not among
    // them.
    journal.keepUnanswered(1);
    for (const JournalEntry& e : c.since) journal.record(e);
    // Puts the file in a new order as well as giving the mark: the lines the store covers come
    // first, so one count is enough to tell them from those kept back. The journal must be read
    // after this call, not before.
    const std::optional<JournalMark> mark = journal.markForStore();
    const JournalContents read = journal.read();
    EXPECT_EQ(subjectsOf(read), c.order);
    EXPECT_EQ(read.unreadableFrom(0), 0);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->journal, read.id);
    EXPECT_EQ(mark->stored, c.marked);
    EXPECT_EQ(durable::modeOf(journal.path()), 0600);
    // Called once the store is done; the file goes only if no unanswered change remains in it.
    journal.stored();
    EXPECT_EQ(journal.exists(), c.kept);
  }
}

TEST_F(RecoveryJournalTest, AnUnansweredJournalOfAnEarlierVersionIsNamedWhenAStoreLeavesItsChangesOut) {
  // A journal of the version before the mark names no files, and its files know no mark.
  using C = JournalEntry::Change;
  journal.record(entry(C::Added, "{a}", 0, "kept a"));
  const QByteArray written = bytes(journal.path());
  // Drops the first line, which carries the id, and leaves the change itself as it was written.
  writeText(journal.path(), written.mid(written.indexOf('\n') + 1));
  sql(dataFile(DbKind::Schedule), "DROP TABLE kestavo_recovery");
  // From index 0, so the whole journal is unanswered.
  journal.keepUnanswered(0);
  journal.record(entry(C::Added, "{b}", 0, "newer b"));
  const std::optional<JournalMark> mark = journal.markForStore();
  const JournalContents read = journal.read();
  EXPECT_FALSE(read.id.isEmpty());
  EXPECT_EQ(subjectsOf(read), (QStringList{"newer b", "kept a"}));
  ASSERT_TRUE(mark.has_value());
  EXPECT_EQ(mark->journal, read.id);
  // Only "newer b" is covered by the store; "kept a" has been moved behind it.
  EXPECT_EQ(mark->stored, 1);
  // Named in the appointments before the file: a kill between the two sets the journal aside.
  const std::optional<JournalMark> tied = ScheduleDb(folders.dataFolder).journalMark();
  ASSERT_TRUE(tied.has_value());
  EXPECT_EQ(tied->journal, read.id);
  // The database already holds the new id but counts no lines, as the store itself has not taken
  // place yet.
  EXPECT_EQ(tied->stored, 0);
}

TEST_F(RecoveryJournalTest, AJournalThatIsALinkIsNotRead) {
  const QString folder = makeFolder("other");
  ensureDatabase(folder, DbKind::Schedule);
  RecoveryJournal other(folder);
  other.record(entry(JournalEntry::Change::Added, "{a}", 0, "x"));
  ASSERT_TRUE(QFile::link(other.path(), journal.path()));
  // Reading passes over the link without an error, whereas recording must throw, or the caller
  // would believe the change was kept.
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
  // {new} gives one write in its edited state, with key 0 because it has no stored row yet, and
  // {old} gives one under key 5. {copy} has key 9 and was deleted, so 9 goes to the deletes.
  // {gone} was added and deleted without ever having a key, so it leaves nothing.
  const JournalReplay replay = replayOf(entries);
  ASSERT_EQ(replay.writes.size(), 2);
  EXPECT_EQ(replay.writes[0].subject, "added and edited");
  EXPECT_EQ(replay.writes[0].key, 0);
  EXPECT_EQ(replay.writes[1].subject, "stored, edited");
  EXPECT_EQ(replay.writes[1].key, 5);
  EXPECT_EQ(replay.deletes, QList<qint64>{9});
}

TEST_F(RecoveryJournalTest, TheReplayOfASeriesMadeToRepeatAnewDropsItsFormerOccurrencesAndNamesIt) {
  using C = JournalEntry::Change;
  const auto of = [](JournalEntry e, const QString& series) {
    e.row.series = series;
    return e;
  };
  const QList<JournalEntry> entries = {
      of(entry(C::Edited, "{first}", 4, "the appointment"), "{S}"),
      of(entry(C::Added, "{old}", 0, "a former occurrence, never stored"), "{S}"),
      of(entry(C::Moved, "{stored}", 6, "a former occurrence, stored"), "{s}"),
      of(entry(C::Added, "{other}", 0, "another series"), "{T}"),
      of(entry(C::Repeated, "{first}", 4, "the appointment, repeating anew"), "{S}"),
      of(entry(C::Added, "{new}", 0, "a new occurrence"), "{S}"),
  };
  // The Repeated change of {first} drops what came earlier for the other items of its series:
  // {old}, and also {stored}, whose series is written {s}, so case does not count. {T} is another
  // series and {new} comes later, so both stay. {first} keeps its place at the front but has its
  // newer state.
  const JournalReplay replay = replayOf(entries);
  QStringList written;
  for (const AppointmentRow& row : replay.writes) written << row.subject;
  EXPECT_EQ(written, (QStringList{"the appointment, repeating anew", "another series", "a new occurrence"}));
  // The series is named so that whoever applies the replay can remove its stored rows; key 6 is
  // therefore not listed among the deletes.
  EXPECT_EQ(replay.repeatedAnew, QStringList{"{S}"});
  EXPECT_TRUE(replay.deletes.isEmpty()) << "the stored rows of the series are found when it is applied";
}

}  // namespace
