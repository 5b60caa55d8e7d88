#include "kestavo/data/RecoveryJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <utility>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/StoredValues.h"

namespace kestavo {
namespace {

// A journal is a line per change between two stores, a long one for long notes: one far larger
// than a day's work with long notes is not read (and not removed either).
constexpr qint64 kMaxBytes = qint64(256) * 1024 * 1024;
constexpr qsizetype kMaxLines = 1000000;

struct ChangeName {
  JournalEntry::Change change;
  const char* name;
};
constexpr ChangeName kChanges[] = {
    {JournalEntry::Change::Added, "add"},   {JournalEntry::Change::Edited, "edit"},
    {JournalEntry::Change::Moved, "move"},  {JournalEntry::Change::Copied, "copy"},
    {JournalEntry::Change::Deleted, "delete"}, {JournalEntry::Change::Repeated, "repeat"},
};

// A line's place in the batch it was written with: at 0 to size - 1. A line without one stands
// alone (single changes, and every line of journals written before batches were marked).
struct BatchPlace {
  qint64 at = 0;
  qint64 size = 0;
};

struct JournalLine {
  JournalEntry entry;
  std::optional<BatchPlace> batch;
};

QByteArray checksum(const QByteArray& body) {
  return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16);
}

QByteArray sealed(const QJsonObject& o) {
  const QByteArray body = QJsonDocument(o).toJson(QJsonDocument::Compact);
  return checksum(body) + ' ' + body + '\n';
}

// The body of a sealed line whose checksum matches, or nullopt.
std::optional<QByteArray> bodyOf(const QByteArray& line) {
  const qsizetype blank = line.indexOf(' ');
  if (blank != 16) return std::nullopt;
  const QByteArray body = line.mid(blank + 1);
  if (checksum(body) != line.left(blank)) return std::nullopt;
  return body;
}

QByteArray headerOf(const QString& id) { return sealed(QJsonObject{{QStringLiteral("journal"), id}}); }

// The journal's name from its first line, or nullopt when that line names none.
std::optional<QString> idOf(const QByteArray& line) {
  const std::optional<QByteArray> body = bodyOf(line);
  if (!body) return std::nullopt;
  const QJsonObject o = QJsonDocument::fromJson(*body).object();
  const QString id = o.value(QStringLiteral("journal")).toString();
  if (id.isEmpty() || o.contains(QStringLiteral("change"))) return std::nullopt;
  return id;
}

QByteArray lineOf(const JournalEntry& e, const std::optional<BatchPlace>& batch = std::nullopt) {
  QJsonObject o;
  for (const ChangeName& c : kChanges) {
    if (c.change == e.change) o[QStringLiteral("change")] = QLatin1String(c.name);
  }
  o[QStringLiteral("item")] = e.item;
  o[QStringLiteral("key")] = QString::number(e.row.key);
  o[QStringLiteral("date")] = stored::date(e.row.startDate).toString();
  o[QStringLiteral("time")] = stored::time(e.row.startTime).toString();
  o[QStringLiteral("length")] = e.row.length;
  o[QStringLiteral("room")] = e.row.roomname;
  o[QStringLiteral("text")] = e.row.description;
  o[QStringLiteral("notes")] = e.row.notes;
  o[QStringLiteral("subject")] = e.row.subject;
  if (!e.row.series.isEmpty()) o[QStringLiteral("series")] = e.row.series;
  // Left out for any other: such a line reads as journals of earlier versions do.
  if (e.row.allDay) o[QStringLiteral("allday")] = true;
  if (batch) {
    o[QStringLiteral("at")] = batch->at;
    o[QStringLiteral("of")] = batch->size;
  }
  return sealed(o);
}

std::optional<JournalLine> entryOf(const QByteArray& line) {
  const std::optional<QByteArray> body = bodyOf(line);
  if (!body) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(*body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  JournalEntry e;
  bool known = false;
  for (const ChangeName& c : kChanges) {
    if (o.value(QStringLiteral("change")).toString() == QLatin1String(c.name)) {
      e.change = c.change;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  e.item = o.value(QStringLiteral("item")).toString();
  e.row.key = o.value(QStringLiteral("key")).toString().toLongLong();
  e.row.startDate = stored::toDate(o.value(QStringLiteral("date")).toString());
  e.row.startTime = stored::toTime(o.value(QStringLiteral("time")).toString());
  e.row.length = o.value(QStringLiteral("length")).toInt();
  e.row.roomname = o.value(QStringLiteral("room")).toString();
  e.row.description = o.value(QStringLiteral("text")).toString();
  e.row.notes = o.value(QStringLiteral("notes")).toString();
  e.row.subject = o.value(QStringLiteral("subject")).toString();
  e.row.roomid = e.row.description;
  e.row.series = o.value(QStringLiteral("series")).toString();
  e.row.allDay = o.value(QStringLiteral("allday")).toBool();
  JournalLine read{e, std::nullopt};
  if (o.contains(QStringLiteral("of"))) {
    const qint64 at = o.value(QStringLiteral("at")).toInteger(-1), size = o.value(QStringLiteral("of")).toInteger(-1);
    if (at < 0 || size < 1 || at >= size) return std::nullopt;
    read.batch = BatchPlace{at, size};
  }
  return read;
}

}  // namespace

JournalReplay replayOf(const QList<JournalEntry>& entries) {
  // The last state of each item, in the order the items first changed.
  QList<QString> order;
  QHash<QString, AppointmentRow> last;
  QList<qint64> deletes;
  QStringList repeated;
  for (const JournalEntry& e : entries) {
    if (e.change == JournalEntry::Change::Repeated && !e.row.series.isEmpty()) {
      // The occurrences of the former pattern go, also those laid out since the last save.
      for (qsizetype i = order.size() - 1; i >= 0; --i) {
        const QString& other = order[i];
        if (other == e.item || last.value(other).series.compare(e.row.series, Qt::CaseInsensitive) != 0) continue;
        last.remove(other);
        order.removeAt(i);
      }
      if (!repeated.contains(e.row.series, Qt::CaseInsensitive)) repeated << e.row.series;
    }
    if (e.change == JournalEntry::Change::Deleted) {
      last.remove(e.item);
      order.removeAll(e.item);
      if (e.row.key > 0 && !deletes.contains(e.row.key)) deletes << e.row.key;
      continue;
    }
    if (!last.contains(e.item)) order << e.item;
    AppointmentRow row = e.row;
    // An item stored once keeps its row, also when a later entry was made before the key came.
    if (row.key <= 0) row.key = last.value(e.item).key;
    last.insert(e.item, row);
  }
  JournalReplay replay;
  for (const QString& item : order) replay.writes << last.value(item);
  replay.deletes = deletes;
  replay.repeatedAnew = repeated;
  return replay;
}

QList<JournalEntry> JournalContents::changesFrom(qsizetype first) const {
  QList<JournalEntry> changes;
  for (qsizetype i = qMax<qsizetype>(first, 0); i < lines.size(); ++i) {
    if (lines[i]) changes << *lines[i];
  }
  return changes;
}

int JournalContents::unreadableFrom(qsizetype first) const {
  int unreadable = 0;
  for (qsizetype i = qMax<qsizetype>(first, 0); i < lines.size(); ++i) unreadable += lines[i] ? 0 : 1;
  return unreadable;
}

RecoveryJournal::RecoveryJournal(const QString& dataFolder)
    : folder_(dataFolder), path_(QDir(dataFolder).filePath(fileName())) {}

QString RecoveryJournal::fileName() { return QStringLiteral("schedule.recovery"); }

bool RecoveryJournal::exists() const { return durable::exists(path_); }

void RecoveryJournal::record(const JournalEntry& entry) { record(QList<JournalEntry>{entry}); }

void RecoveryJournal::record(const QList<JournalEntry>& entries) {
  if (entries.isEmpty()) return;
  const QString step = QStringLiteral("keeping a change to the schedule for recovery");
  // One write and one flush for them all: a series brings hundreds of changes at once.
  QByteArray lines;
  const qint64 size = entries.size();
  for (qint64 at = 0; at < size; ++at) {
    lines += lineOf(entries[at], size > 1 ? std::optional<BatchPlace>(BatchPlace{at, size}) : std::nullopt);
  }
  if (exists()) {
    durable::appendLine(path_, lines, step);
    return;
  }
  // The appointments learn the journal's name before the journal is there: a journal whose name
  // they do not know was written for other files.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  ScheduleDb(folder_).tieJournal(JournalMark{id, 0});
  durable::write(path_, headerOf(id) + lines, step);
}

// A journal file as read: what it holds, and each of its lines as written, grouped by change.
struct RecoveryJournal::Scan {
  JournalContents contents;
  // The first line, which names the journal (empty when it names none).
  QByteArray header;
  // Each line of changes as written, its end included, beside contents.lines.
  QList<QByteArray> raw;
  // For each line, the first line of the change it belongs to: a batch is one change, and so is
  // each other line.
  QList<qsizetype> change;
};

RecoveryJournal::Scan RecoveryJournal::scan() const {
  Scan scan;
  JournalContents& contents = scan.contents;
  if (!durable::isRegularFile(path_)) return scan;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    contents.unread = file.errorString();
    return scan;
  }
  if (file.size() > kMaxBytes) {
    contents.unread = QStringLiteral("it is larger than %1 MB").arg(kMaxBytes / (1024 * 1024));
    return scan;
  }
  bool first = true;
  // The batch being read: where its first line is and its changes so far. Its lines count as
  // damaged until the last one is there.
  struct OpenBatch {
    qsizetype first = 0;
    qint64 size = 0;
    QList<JournalEntry> entries;
  };
  std::optional<OpenBatch> batch;
  while (!file.atEnd()) {
    if (contents.lines.size() >= kMaxLines) {
      contents.unread = QStringLiteral("it holds more than %1 lines").arg(kMaxLines);
      break;
    }
    const QByteArray line = file.readLine();
    if (file.error() != QFileDevice::NoError) {
      contents.unread = file.errorString();
      break;
    }
    // A line without its end was cut short by a crash: record() never returned for it.
    if (!line.endsWith('\n')) break;
    if (std::exchange(first, false)) {
      if (const std::optional<QString> id = idOf(line.chopped(1))) {
        contents.id = *id;
        scan.header = line;
        continue;
      }
    }
    const std::optional<JournalLine> read = entryOf(line.chopped(1));
    const qsizetype at = contents.lines.size();
    contents.lines << std::nullopt;
    scan.raw << line;
    const bool continues = read && read->batch && batch && read->batch->size == batch->size &&
                           read->batch->at == batch->entries.size();
    scan.change << (continues ? batch->first : at);
    if (!continues) batch.reset();
    if (!read) continue;
    if (!read->batch) {
      contents.lines.last() = read->entry;
      continue;
    }
    if (!continues) {
      // A line from the middle of a batch whose start is missing stays damaged.
      if (read->batch->at != 0) continue;
      batch = OpenBatch{at, read->batch->size, {}};
    }
    batch->entries << read->entry;
    if (batch->entries.size() == batch->size) {
      for (qsizetype i = 0; i < batch->entries.size(); ++i) contents.lines[batch->first + i] = batch->entries[i];
      batch.reset();
    }
  }
  return scan;
}

JournalContents RecoveryJournal::read() const { return scan().contents; }

std::optional<JournalMark> RecoveryJournal::mark() const {
  const JournalContents contents = read();
  if (contents.id.isEmpty()) return std::nullopt;
  return JournalMark{contents.id, contents.lines.size()};
}

QString RecoveryJournal::setAside() {
  const QString step = QStringLiteral("setting the recovery journal aside");
  const QByteArray from = QFile::encodeName(path_);
  for (int n = 1;; ++n) {
    const QString aside = path_ + QStringLiteral(".set-aside-%1").arg(n);
    // A new name only: link() never replaces what is there.
    if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0) {
      durable::remove(path_, step);
      unanswered_.reset();
      return aside;
    }
    if (errno != EEXIST || n >= 1000) throw StepError(path_, step, QString::fromLocal8Bit(std::strerror(errno)));
  }
}

void RecoveryJournal::clear() {
  durable::remove(path_, QStringLiteral("removing the recovery journal"));
  unanswered_.reset();
}

void RecoveryJournal::keepUnanswered(qsizetype first) {
  const qsizetype lines = read().lines.size();
  unanswered_ = Unanswered{qBound<qsizetype>(0, first, lines), lines - qBound<qsizetype>(0, first, lines)};
}

std::optional<JournalMark> RecoveryJournal::markForStore() {
  if (!unanswered_) return mark();
  const QString step = QStringLiteral("keeping the unanswered changes to the schedule for recovery");
  const Scan kept = scan();
  if (!kept.contents.unread.isEmpty()) throw StepError(path_, step, kept.contents.unread);
  QByteArray header = kept.header;
  QString id = kept.contents.id;
  if (id.isEmpty()) {
    // A journal of an earlier version names no files: it is named now, the appointments first (a
    // kill before the file follows has it set aside at the next start, not played twice).
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ScheduleDb(folder_).tieJournal(JournalMark{id, 0});
    header = headerOf(id);
  }
  const qsizetype first = unanswered_->first, end = first + unanswered_->count, lines = kept.raw.size();
  if (end > lines) throw StepError(path_, step, QStringLiteral("lines are missing"));
  // The appointments the changes after the unanswered ones changed: the store makes those newer
  // changes the appointments' last.
  QSet<qint64> changedSince;
  for (qsizetype i = end; i < lines; ++i) {
    if (kept.contents.lines[i] && kept.contents.lines[i]->row.key > 0) changedSince << kept.contents.lines[i]->row.key;
  }
  // An unanswered change (a whole batch, which is one) to such an appointment is older than what
  // the store writes: it goes before the newer changes, stored with them, never played over them.
  QSet<qsizetype> older;
  for (qsizetype i = first; i < end; ++i) {
    if (kept.contents.lines[i] && changedSince.contains(kept.contents.lines[i]->row.key)) older << kept.change[i];
  }
  QByteArray before, after;
  qsizetype waiting = 0;
  for (qsizetype i = first; i < end; ++i) {
    const bool replaced = older.contains(kept.change[i]);
    (replaced ? before : after) += kept.raw[i];
    waiting += replaced ? 0 : 1;
  }
  if (end < lines || !older.isEmpty() || header != kept.header) {
    // In one replace: a kill before the store commits finds every change still there, an older
    // one before the newer one to the same appointment.
    QByteArray bytes = header;
    for (qsizetype i = 0; i < first; ++i) bytes += kept.raw[i];
    bytes += before;
    for (qsizetype i = end; i < lines; ++i) bytes += kept.raw[i];
    bytes += after;
    durable::write(path_, bytes, step);
  }
  unanswered_ = Unanswered{lines - waiting, waiting};
  return JournalMark{id, lines - waiting};
}

void RecoveryJournal::stored() {
  if (unanswered_ && unanswered_->count > 0) return;
  clear();
}

}  // namespace kestavo
