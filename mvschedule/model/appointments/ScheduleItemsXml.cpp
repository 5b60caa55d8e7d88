#include "mvschedule/model/appointments/ScheduleItemsXml.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/SharedTexts.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "platform/ErrorBox.h"
#include "platform/ErrorBoxBatch.h"

namespace ScheduleItemsXml {

namespace {

thread_local std::vector<std::vector<ExtraFieldTexts>>* deferred = nullptr;

// Sets the place for the item being read, and takes it away again however the read ends.
class DeferScope {
 public:
  explicit DeferScope(std::vector<std::vector<ExtraFieldTexts>>* to) : previous_(deferred) { deferred = to; }
  ~DeferScope() { deferred = previous_; }
  DeferScope(const DeferScope&) = delete;
  DeferScope& operator=(const DeferScope&) = delete;

 private:
  std::vector<std::vector<ExtraFieldTexts>>* previous_;
};

constexpr std::size_t kItemsAhead = 16;
constexpr std::size_t kKeysAhead = 8;

void prefetchItem(const CScheduleEl* item) {
  if (!item) return;
  const char* bytes = reinterpret_cast<const char*>(item);
  for (std::size_t at = 0; at < sizeof(CScheduleEl); at += 64) __builtin_prefetch(bytes + at);
}

bool isItemElement(const XmlElement& child) { return child.NameIs(QLatin1StringView("appointment")); }

std::atomic<bool> serialOnly{false};

// Fewer items are read on the calling thread alone: starting threads would cost more than it saves.
constexpr qint32 kThreadedFrom = 2048;
// Items the walk finds before it hands them to the threads (a Cancel waits only for the items
// the threads are at).
constexpr std::size_t kRoundItems = 8192;
std::atomic<std::size_t> roundItems{kRoundItems};
// Items a thread takes at a time from a round.
constexpr std::size_t kClaim = 32;
// Items of the runs of a round of a split document, at least.
constexpr std::size_t kSplitRoundItems = 2048;

unsigned readerThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

// One item of a round: read on any thread, or left to the calling thread (again) when its read
// failed there or would make objects bound to the thread that makes them.
struct Slot {
  XmlElement element;
  ReadItems::Read read;
  bool again = false;
  std::unique_ptr<XmlSplitDoc::KeptItem> kept;  // the element, when its run was let go
};

// Reads an item on any thread: the tree is only read, the boxes of a failed read are counted, not
// shown, and the random draws are left to the calling thread. An item whose read would make
// objects bound to this thread stops unread, and is read again on the calling thread.
void readOnThread(Slot& slot, const CXMLParameters& options, QThread* home) {
  try {
    const mv::ErrorBoxDivert divert;
    std::shared_ptr<CScheduleEl> item = CScheduleEl::createForOtherThread();
    bool read = false;
    {
      const DeferScope scope(&slot.read.extraFields);
      read = item->readOnOtherThread(slot.element, options);
    }
    if (read && divert.count() == 0) {
      item->handObjectsTo(home);
      slot.read.item = std::move(item);
      return;
    }
  } catch (...) {
    // Read again on the calling thread, which shows the failure as a serial read does.
  }
  slot.read = ReadItems::Read();
  slot.again = true;
}

// Threads that do the tasks of rounds (read items, parse runs) while the calling thread walks
// ahead or takes over the rounds before. Rounds are done one after another without a stop
// between them: a thread that runs out of tasks takes those of the next round.
class RoundReaders {
 public:
  explicit RoundReaders(unsigned helpers) {
    threads_.reserve(helpers);
    try {
      for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
      // Fewer threads then; finish does what they leave.
    }
  }
  ~RoundReaders() {
    finish();
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  RoundReaders(const RoundReaders&) = delete;
  RoundReaders& operator=(const RoundReaders&) = delete;

  // Adds a round: the threads do task(0) to task(count - 1), taking claim of them at a time, after
  // the tasks of the rounds before; what the tasks touch is left alone until the round is done
  // (done or finish). A task throws nothing. Gives the round's number, counted from 0.
  std::size_t start(std::size_t count, std::size_t claim, std::function<void(std::size_t)> task) {
    std::size_t number = 0;
    bool sleepers = false;
    {
      const std::lock_guard lock(mutex_);
      number = rounds_.size();
      Round& round = rounds_.emplace_back();
      round.task = std::move(task);
      round.count = count;
      round.claim = std::max<std::size_t>(claim, 1);
      round.left = count;
      sleepers = sleeping_ > 0;
    }
    if (sleepers) wake_.notify_all();
    return number;
  }
  // Helps with the rounds until round number and those before it are done.
  void done(std::size_t number) {
    for (;;) {
      std::unique_lock lock(mutex_);
      // A thread may still be at the last tasks of an earlier round.
      while (finished_ < rounds_.size() && finished_ <= number && rounds_[finished_].left == 0) ++finished_;
      if (finished_ > number || finished_ == rounds_.size()) return;
      if (Claim claim = take(); claim.round) {
        lock.unlock();
        runClaim(claim);
        continue;
      }
      done_.wait(lock, [&] { return rounds_[finished_].left == 0; });
    }
  }
  // Whether every round is done.
  bool idle() {
    const std::lock_guard lock(mutex_);
    return std::all_of(rounds_.begin() + static_cast<std::ptrdiff_t>(finished_), rounds_.end(),
                       [](const Round& round) { return round.left == 0; });
  }
  // Helps until every round is done; with abandon, the tasks nobody took yet are left.
  void finish(bool abandon = false) {
    if (abandon) {
      const std::lock_guard lock(mutex_);
      for (; current_ < rounds_.size(); ++current_) {
        Round& round = rounds_[current_];
        round.left -= round.count - round.next;
        round.next = round.count;
      }
    }
    std::size_t count = 0;
    {
      const std::lock_guard lock(mutex_);
      count = rounds_.size();
    }
    if (count > 0) done(count - 1);
  }

 private:
  struct Round {
    std::function<void(std::size_t)> task;
    std::size_t count = 0, claim = 1;
    std::size_t next = 0;  // the first task nobody took yet
    std::size_t left = 0;  // tasks not done yet
  };
  struct Claim {
    Round* round = nullptr;
    std::size_t from = 0, until = 0;
  };

  // Under the lock: the next tasks to do, if any.
  Claim take() {
    while (current_ < rounds_.size()) {
      Round& round = rounds_[current_];
      if (round.next < round.count) {
        const std::size_t from = round.next;
        round.next = std::min(round.count, from + round.claim);
        return {&round, from, round.next};
      }
      ++current_;
    }
    return {};
  }

  // Without the lock: does the tasks claimed (the round stays where it is: rounds are only added).
  void runClaim(const Claim& claim) {
    for (std::size_t i = claim.from; i < claim.until; ++i) claim.round->task(i);
    bool roundDone = false;
    {
      const std::lock_guard lock(mutex_);
      claim.round->left -= claim.until - claim.from;
      roundDone = claim.round->left == 0;
    }
    if (roundDone) done_.notify_all();
  }

  void run() {
    const SharedTexts shared;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stop_) return;
      if (const Claim claim = take(); claim.round) {
        lock.unlock();
        runClaim(claim);
        lock.lock();
        continue;
      }
      ++sleeping_;
      wake_.wait(lock);
      --sleeping_;
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  // Under the mutex: the rounds added (references stay valid), the first with tasks nobody took.
  std::deque<Round> rounds_;
  std::size_t current_ = 0;
  std::size_t finished_ = 0;  // rounds before this one are done
  unsigned sleeping_ = 0;  // threads waiting for a round
  bool stop_ = false;
};

// A computer with several cores.
bool threadsToReadOn() { return readerThreads() > 1 && !serialOnly.load(); }

// Many items, and a computer with several cores.
bool readOnThreads(qint32 total) { return total >= kThreadedFrom && threadsToReadOn(); }

struct DocumentProperty {
  const char* name;
  void (CScheduleCol::*set)(const QString&);
};

const DocumentProperty kDocumentProperties[] = {
    {"Title", &CScheduleCol::setTitle},         {"Subject", &CScheduleCol::setSubject},
    {"Creator", &CScheduleCol::setCreator},     {"Description", &CScheduleCol::setDescription},
    {"Manager", &CScheduleCol::setManager},     {"Company", &CScheduleCol::setCompany},
    {"KeyWords", &CScheduleCol::setKeyWords},
};

}  // namespace

std::vector<std::vector<ExtraFieldTexts>>* deferredExtraFields() { return deferred; }

void setSerialReadOnly(bool serial) { serialOnly.store(serial); }

void setRoundItems(std::size_t items) { roundItems.store(items > 0 ? items : kRoundItems); }

XmlSplitDoc SplitDoc() { return XmlSplitDoc(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment")); }

qint32 CountItemElements(const XmlList<XmlElement>& children, const XmlSplitDoc::Group* split) {
  qint32 count = split ? split->Count() : 0;
  for (const XmlElement& child : children) count += isItemElement(child) ? 1 : 0;
  return count;
}

std::unique_ptr<ReadItems> ReadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options,
                                        const std::function<bool(qint32, qint32)>& progress, bool release,
                                        const XmlSplitDoc* splitDoc, const XmlSplitDoc::Group* split) {
  // A file with many damaged items shows the first failure and a count, not one box per item.
  mv::ErrorBoxBatch batch;
  const SharedTexts shared;  // rooms, categories and field names repeat from item to item
  auto read = std::make_unique<ReadItems>();
  QThread* const home = QThread::currentThread();  // where items read on other threads are taken over
  if (!splitDoc) split = nullptr;
  // A long list of appointments is counted by the walk that hands them to the threads.
  const bool countAsRead = !split && threadsToReadOn();
  qint32 total = countAsRead ? 0 : CountItemElements(children, split);
  if (!countAsRead) read->items.reserve(static_cast<std::size_t>(total));
  // After each item: false when the user called the read off.
  const auto reported = [&] {
    const auto done = static_cast<qint32>(read->items.size());
    return !progress || done % kReadStep != 0 || progress(done, total);
  };
  const auto readItem = [&](const XmlElement& child) {
    ReadItems::Read entry;
    entry.item = CScheduleEl::createForRead();
    {
      const DeferScope scope(&entry.extraFields);
      // A half-read item is left out: its failure was shown, and the next one is read.
      if (!entry.item->LoadFromFile(child, options)) entry.item.reset();
    }
    read->items.push_back(std::move(entry));
    return reported();
  };
  // An item read on another thread, in file order.
  const auto takeOver = [&](Slot& slot) {
    if (slot.again) return readItem(slot.element);
    slot.read.item->drawKeysAfterRead();
    read->items.push_back(std::move(slot.read));
    return reported();
  };
  const auto readSerially = [&]() -> std::unique_ptr<ReadItems> {
    for (auto it = children.begin(); it != children.end();) {
      const XmlElement child = *it;
      ++it;  // before the child may leave the document
      if (!isItemElement(child)) {
        read->others.push_back({child, read->items.size()});
        continue;
      }
      const bool goOn = readItem(child);
      if (release) XmlList<XmlElement>(children).Remove(child);
      if (!goOn) return nullptr;
    }
    return std::move(read);
  };
  if (split) {
    // The element keeps its other children; the appointments come from the text in file order.
    std::size_t other = 0;
    for (const XmlElement& child : children)
      read->others.push_back({child, static_cast<std::size_t>(split->ItemsBefore().at(other++))});
    if (!readOnThreads(total)) return splitDoc->ForEachItem(*split, readItem) ? std::move(read) : nullptr;
    // As above, a round being a few runs: each thread parses a run, reads its items and lets
    // the run go, keeping a copy of the items to be read again here.
    const std::vector<XmlSplitDoc::Run> runs = splitDoc->RunsOf(*split);
    struct Round {
      std::size_t firstRun = 0, runCount = 0;
      std::vector<Slot> items;
      std::vector<std::exception_ptr> failed;
    };
    Round ready, next;  // before the threads, which end first
    RoundReaders readers(readerThreads() - 1);
    std::size_t nextRun = 0;
    const auto startRound = [&](Round& round) {
      round.firstRun = nextRun;
      round.items.clear();
      std::size_t items = 0;
      for (; nextRun < runs.size() && items < kSplitRoundItems; ++nextRun)
        items += runs[nextRun].last - runs[nextRun].first + 1;
      round.runCount = nextRun - round.firstRun;
      round.items.resize(items);
      round.failed.assign(round.runCount, nullptr);
      if (round.runCount == 0) return;
      const std::size_t firstItem = runs[round.firstRun].first;
      readers.start(round.runCount, 1, [&round, &runs, firstItem, splitDoc, split, &options, home](std::size_t k) {
        const XmlSplitDoc::Run& run = runs[round.firstRun + k];
        try {
          const std::unique_ptr<XmlSplitDoc::ParsedRun> parsed = splitDoc->ParseRun(*split, run);
          const std::vector<XmlElement>& elements = parsed->Items();
          for (std::size_t j = 0; j < elements.size(); ++j) {
            Slot& slot = round.items[run.first - firstItem + j];
            slot.element = elements[j];
            readOnThread(slot, options, home);
            if (!slot.again) continue;
            slot.kept = XmlSplitDoc::Keep(slot.element);
            slot.element = slot.kept->Element();
          }
        } catch (...) {
          round.failed[k] = std::current_exception();
        }
      });
    };
    startRound(ready);
    readers.finish();
    while (ready.runCount > 0) {
      startRound(next);
      std::size_t at = 0;
      for (std::size_t k = 0; k < ready.runCount; ++k) {
        if (ready.failed[k]) {
          readers.finish(true);
          std::rethrow_exception(ready.failed[k]);
        }
        const XmlSplitDoc::Run& run = runs[ready.firstRun + k];
        for (std::size_t j = run.first; j <= run.last; ++j, ++at) {
          if (!takeOver(ready.items[at])) {
            readers.finish(true);
            return nullptr;
          }
          ready.items[at].kept.reset();
        }
      }
      readers.finish();
      std::swap(ready, next);
    }
    return read;
  }
  if (countAsRead) {
    // Rounds of items read on several threads. This thread walks the list (which waits on memory
    // at every step) handing each round to the threads as soon as it is found, and once the walk
    // has counted them all takes the items over in file order while the threads go on: the
    // random draws, the failures (read again here, so that their boxes come in order), the
    // progress. The appointments taken over leave the document only while no thread reads.
    std::deque<std::vector<Slot>> rounds;  // only added to while read: the slots stay where they are
    auto it = children.begin();
    std::size_t gathered = 0;
    // The next round of the walk; false when the walk is at its end.
    const auto gather = [&] {
      const std::size_t size = roundItems.load();
      std::vector<Slot> round;
      round.reserve(size);
      while (it != children.end() && round.size() < size) {
        const XmlElement child = *it;
        ++it;
        if (isItemElement(child)) {
          round.push_back({child, {}, false, nullptr});
          ++gathered;
        } else {
          read->others.push_back({child, gathered});
        }
      }
      if (!round.empty()) rounds.push_back(std::move(round));
      return it != children.end();
    };
    // Once the walk is at its end: the number of items, which the progress reports give.
    const auto counted = [&] {
      total = static_cast<qint32>(gathered);
      read->items.reserve(gathered);
    };
    bool walking = gather();
    if (!walking) {
      counted();
      if (total < kThreadedFrom) {
        // Too few to share out after all: read here, as any short list.
        read->others.clear();
        return readSerially();
      }
    }
    RoundReaders readers(readerThreads() - 1);  // after the rounds, so that it ends first
    std::size_t left = 0;  // rounds let go of
    // Appointments leave the document only while no thread reads.
    const auto leave = [&](std::size_t until) {
      for (; left < until; ++left) {
        if (release)
          for (const Slot& slot : rounds[left]) XmlList<XmlElement>(children).Remove(slot.element);
        std::vector<Slot>().swap(rounds[left]);
      }
    };
    std::size_t started = 0;  // rounds handed to the threads
    const auto readGathered = [&] {
      for (; started < rounds.size(); ++started) {
        std::vector<Slot>& round = rounds[started];
        readers.start(round.size(), kClaim,
                      [&round, &options, home](std::size_t i) { readOnThread(round[i], options, home); });
      }
    };
    readGathered();
    while (walking) {
      walking = gather();
      readGathered();
    }
    counted();
    for (std::size_t k = 0; k < rounds.size(); ++k) {
      readers.done(k);
      std::vector<Slot>& round = rounds[k];
      for (std::size_t i = 0; i < round.size(); ++i) {
        if (takeOver(round[i])) continue;
        readers.finish(true);
        leave(k);
        if (release)
          for (std::size_t j = 0; j <= i; ++j) XmlList<XmlElement>(children).Remove(round[j].element);
        return nullptr;
      }
      if (!release || readers.idle()) leave(k + 1);
    }
    readers.finish();
    leave(rounds.size());
    return read;
  }
  return readSerially();
}

bool AddFromFile(CScheduleCol& collection, const CXMLParameters& options, ReadItems& read) {
  return mv::reportErrors("CScheduleCol", "LoadFromFile", false, [&] {
    const bool dragged = !options.ItemKey().isEmpty();
    CScheduleExtraFieldDefCol* definitions = collection.ExtraFields();
    qint32 toAdd = 0;
    for (const ReadItems::Read& entry : read.items) toAdd += entry.item ? 1 : 0;
    collection.ReserveFor(toAdd);
    // Items of a large file lie all over its time range: joined one by one in file order, every
    // overlap group would be fetched from memory again.
    const CScheduleCol::GroupBatch batch(collection);
    std::size_t next = 0;
    // The items read before position `until`, in file order.
    const auto addItems = [&](std::size_t until) {
      for (; next < until && next < read.items.size(); ++next) {
        // In a large load the items read long before have left the caches: their own memory is
        // fetched well ahead, the index entries their keys lead to (which reads the keys) nearer.
        // Far enough for the loads to land, near enough that they are still cached.
        if (next + kItemsAhead < read.items.size()) prefetchItem(read.items[next + kItemsAhead].item.get());
        if (next + kKeysAhead < read.items.size() && read.items[next + kKeysAhead].item)
          collection.PrefetchFor(*read.items[next + kKeysAhead].item);
        ReadItems::Read& entry = read.items[next];
        const std::shared_ptr<CScheduleEl> item = std::move(entry.item);
        if (!item) continue;
        for (const std::vector<ExtraFieldTexts>& values : entry.extraFields)
          LoadExtraFieldValuesByName(*item->ExtraFields(), values, *definitions);
        entry.extraFields.clear();
        if (!dragged) {
          collection.AddObject(item, 0, false);
          continue;
        }
        bool cancel = false;
        emit collection.BeforeDragFromFile(item, cancel);
        if (cancel) return false;
        collection.AddObject(item, 0, false);
        emit collection.AfterDragFromFile(item);
      }
      return true;
    };
    for (const ReadItems::Other& other : read.others) {
      if (!addItems(other.itemsBefore)) return false;
      const XmlElement& child = other.element;
      if (child.NameIs(QLatin1StringView("extrafields"))) {
        definitions->LoadFromFile(child);
        continue;
      }
      const QString name = child.Name();
      for (const DocumentProperty& property : kDocumentProperties) {
        if (name.compare(QLatin1String(property.name), Qt::CaseInsensitive) == 0) {
          (collection.*property.set)(child.Text());
          break;
        }
      }
    }
    return addItems(read.items.size());
  });
}

}  // namespace ScheduleItemsXml
