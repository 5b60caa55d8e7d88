#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "kestavo/data/ScheduleDb.h"

namespace kestavo {

// One change to the schedule that the user confirmed on the grid or in the appointment dialog.
struct JournalEntry {
  // Repeated: the appointment was made to repeat anew; the stored occurrences of its series go with
  // the next save, all but those written then.
  enum class Change { Added, Edited, Moved, Copied, Deleted, Repeated };
  Change change = Change::Edited;
  // Which item it was: the item's GUID, unique among the items on screen.
  QString item;
  // The item as it stood after the change; its key is the item's Id then (0: never stored).
  AppointmentRow row;
};

// What a list of journal entries comes to: the last state of every item still there, the
// stored rows whose items were deleted, and the series made to repeat anew.
struct JournalReplay {
  QList<AppointmentRow> writes;
  QList<qint64> deletes;
  QStringList repeatedAnew;
};
JournalReplay replayOf(const QList<JournalEntry>& entries);

// What a journal file holds.
struct JournalContents {
  // The journal's name, which the schedule.mdb it was written for is tied to; empty for a journal
  // of an earlier version, which names none.
  QString id;
  // Each line of changes in order; a damaged one, which could not be read, holds nullopt, and so
  // does every line of a batch that is not there whole.
  QList<std::optional<JournalEntry>> lines;
  // Why the file was not read to its end (too large to be ours, a read error); empty when it was.
  QString unread;

  // The changes from line `first` (0-based) on that could be read.
  QList<JournalEntry> changesFrom(qsizetype first) const;
  // How many lines from line `first` on could not be read.
  int unreadableFrom(qsizetype first) const;
};

// The schedule changes confirmed since the schedule was last stored, kept beside the databases so
// that a crash or a kill loses none of them. Each change is one line appended and flushed to the
// disk before record() returns; the file is private (0600) and removed once the schedule is stored.
// Its first line names it, and schedule.mdb records that name and how many of its lines it holds,
// so a journal is offered only for the files it was written for, and only what they lack.
class RecoveryJournal {
 public:
  explicit RecoveryJournal(const QString& dataFolder);

  static QString fileName();
  const QString& path() const { return path_; }
  bool exists() const;

  // Appends the change durably. A new journal is first tied to the data folder's schedule.mdb.
  // Raises StepError naming the file when it cannot be written.
  void record(const JournalEntry& entry);
  // Appends the changes in order, all with one write and one flush; a failed write leaves none of
  // them. Each line of the batch names its place in it, so a batch a kill cut short is read as
  // damaged lines, none of it applied.
  void record(const QList<JournalEntry>& entries);
  // What the file holds, read line by line. A last line cut short by a crash was never confirmed
  // and is left out; a file that is a link or no regular file reads as empty.
  JournalContents read() const;
  // The journal's name and its number of lines now, to be stored with the appointments once they
  // hold every change; nullopt when there is no journal or it names none.
  std::optional<JournalMark> mark() const;
  // Moves the file aside under a free name (schedule.recovery.set-aside-1, -2, ...) and gives that
  // path. Raises StepError.
  QString setAside();
  // Removes the file. Raises StepError when it stays.
  void clear();

  // The lines from `first` (0-based) on were offered back and not answered: they are kept out of
  // every store and stay for the next start, however often the schedule is stored meanwhile.
  void keepUnanswered(qsizetype first);
  // The mark to store with the appointments, which are to hold every change but the unanswered
  // ones: mark() when none wait. Those that wait are first put behind the rest of the file, and an
  // unanswered change to an appointment changed again since goes before that newer change: the
  // store holds it, as the newer change replaced it. Raises StepError.
  std::optional<JournalMark> markForStore();
  // After a store with markForStore()'s mark: removes the file unless unanswered changes wait in
  // it. Raises StepError.
  void stored();

 private:
  struct Scan;
  Scan scan() const;
  // Where the unanswered lines are in the file: from `first`, `count` lines.
  struct Unanswered {
    qsizetype first = 0;
    qsizetype count = 0;
  };

  QString folder_;
  QString path_;
  std::optional<Unanswered> unanswered_;
};

}  // namespace kestavo
