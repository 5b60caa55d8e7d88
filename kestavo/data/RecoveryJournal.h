#pragma once

#include <QList>
#include <QString>

#include "kestavo/data/ScheduleDb.h"

namespace kestavo {

// One change to the schedule that the user confirmed on the grid or in the appointment dialog.
struct JournalEntry {
  enum class Change { Added, Edited, Moved, Copied, Deleted };
  Change change = Change::Edited;
  // Which item it was: the item's GUID, unique among the items on screen.
  QString item;
  // The item as it stood after the change; its key is the item's Id then (0: never stored).
  AppointmentRow row;
};

// What a list of journal entries comes to: the last state of every item still there, and the
// stored rows whose items were deleted.
struct JournalReplay {
  QList<AppointmentRow> writes;
  QList<qint64> deletes;
};
JournalReplay replayOf(const QList<JournalEntry>& entries);

// The schedule changes confirmed since the schedule was last stored, kept beside the databases so
// that a crash or a kill loses none of them. Each change is one line appended and flushed to the
// disk before record() returns; the file is private (0600) and removed once the schedule is stored.
class RecoveryJournal {
 public:
  explicit RecoveryJournal(const QString& dataFolder);

  static QString fileName();
  const QString& path() const { return path_; }
  bool exists() const;

  // Appends the change durably. Raises StepError naming the file when it cannot be written.
  void record(const JournalEntry& entry);
  // The changes the file holds, in order. A line cut short by a crash, or damaged, ends the list;
  // a file that is a link or no regular file reads as empty.
  QList<JournalEntry> read() const;
  // Removes the file. Raises StepError when it stays.
  void clear();

 private:
  QString path_;
};

}  // namespace kestavo
