/*
 * Runs a query over a collection in short slices on the event loop. Starting a run takes a
 * snapshot of the items and queues the first slice; each slice tests items in chunks, passes the
 * rows it found to the sink, and then either queues the next slice or finishes. The position, stop
 * flag and generation number carry the state between slices. Rows reach the sink before the
 * finished signal, so a listener to that signal has the complete result.
 */
#include "mvschedule/editors/find/FindRun.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"

namespace {

// A slice gives the event loop its turn after this long, whatever its item count.
constexpr qint64 kSliceBudgetMs = 20;
// Items tested between two looks at the slice's time.
constexpr std::size_t kItemsPerTimeCheck = 256;
// Items lie apart on the heap: loading the one this far ahead while testing the current one keeps
// a large collection from waiting on memory at every item.
constexpr std::size_t kPrefetchAhead = 6;

// Requests the whole object in steps of 64 bytes. It is a hint to the processor and does not
// change the result.
void prefetchItem(const CScheduleEl* item) {
  const char* bytes = reinterpret_cast<const char*>(item);
  for (std::size_t offset = 0; offset < sizeof(CScheduleEl); offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

FindRun::FindRun(QObject* parent) : QObject(parent) {}

FindRun::~FindRun() = default;

void FindRun::start(CScheduleCol* items, FindQuery query, RowMaker makeRow, RowSink sink) {
  // Raising the number disables a slice already queued for the previous search, which ends without
  // a finished signal.
  ++generation_;
  items_ = items;
  snapshot_.clear();
  // The shared pointers keep removed items alive until the run ends, so testing their Parent stays
  // valid.
  if (items) snapshot_.assign(items->begin(), items->end());
  next_ = 0;
  query_ = std::move(query);
  makeRow_ = std::move(makeRow);
  sink_ = std::move(sink);
  stopRequested_ = false;
  running_ = true;
  const quint64 generation = generation_;
  QTimer::singleShot(0, this, [this, generation] {
    if (generation == generation_) runSlice();
  });
}

std::size_t FindRun::search(const std::vector<std::shared_ptr<CScheduleEl>>& items, std::size_t first,
                            std::size_t last, const FindQuery& query, const QDate& today, const RowMaker& makeRow,
                            std::vector<FindResultRow>& rows, const CScheduleCol* owner, const bool* stop) {
  std::size_t at = first;
  for (; at < last; ++at) {
    if (stop && *stop) break;
    if (at + kPrefetchAhead < last) prefetchItem(items[at + kPrefetchAhead].get());
    const CScheduleEl& item = *items[at];
    // An item taken out of the collection after the start no longer has it as parent.
    if (owner && item.Parent() != owner) continue;
    if (query.matches(item, today)) rows.push_back(makeRow(item));
  }
  return at;
}

void FindRun::runSlice() {
  if (!running_) return;
  bool failed = false;
  std::vector<FindResultRow> rows;
  mv::reportErrors("frmFind", "cmdFind_Click", [&] {
    // Assumes failure until the last line of the body; leaving it early through an error keeps the
    // flag set and ends the run.
    failed = true;
    // The collection itself is gone, so the position jumps to the end and the run finishes as not
    // stopped.
    if (!items_) {
      next_ = snapshot_.size();
    } else {
      const QDate today = mv::Clock::current().now().date();
      const std::size_t sliceEnd = std::min(snapshot_.size(), next_ + static_cast<std::size_t>(itemsPerSlice_));
      QElapsedTimer clock;
      clock.start();
      while (next_ < sliceEnd && !stopRequested_) {
        // With the default 4000 items a slice has 15 chunks of 256 and a last one of 160. Time is
        // checked after a chunk, so even a slow slice makes progress.
        const std::size_t chunkEnd = std::min(sliceEnd, next_ + kItemsPerTimeCheck);
        next_ = search(snapshot_, next_, chunkEnd, query_, today, makeRow_, rows, items_.data(), &stopRequested_);
        if (clock.elapsed() >= kSliceBudgetMs) break;
      }
    }
    failed = false;
  });
  // Rows found before a stop or an error are still handed over.
  if (!rows.empty() && sink_) sink_(std::move(rows));
  if (failed || stopRequested_ || next_ >= snapshot_.size()) {
    finish(stopRequested_);
    return;
  }
  const quint64 generation = generation_;
  QTimer::singleShot(0, this, [this, generation] {
    if (generation == generation_) runSlice();
  });
}

void FindRun::finish(bool stopped) {
  // State is cleared before the signal, so a slot may call start at once without losing its new
  // snapshot.
  running_ = false;
  snapshot_.clear();
  emit finished(stopped);
}
