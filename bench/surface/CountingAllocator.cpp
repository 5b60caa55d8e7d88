#include "bench/surface/CountingAllocator.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

// Each thread counts in a slot of its own (threads beyond kSlots share), so the reader threads of
// an import do not all wait on one counter. The total is summed over the slots: exact at any
// quiet moment. The peak is the largest total seen when a slot has grown by kGrain since its
// lowest point after it last looked, so it misses less than kGrain per slot in use.
constexpr int kSlots = 64;
constexpr std::int64_t kGrain = 16 * 1024;

struct alignas(64) Slot {
  std::atomic<std::int64_t> held{0};
  std::atomic<std::int64_t> low{0};  // the least held since this slot's thread last looked
};

Slot slots[kSlots];
std::atomic<unsigned> nextSlot{0};
std::atomic<std::int64_t> peak{0};
thread_local Slot* own = nullptr;

Slot& slot() {
  if (!own) own = &slots[nextSlot.fetch_add(1, std::memory_order_relaxed) % kSlots];
  return *own;
}

std::int64_t total() {
  std::int64_t sum = 0;
  for (const Slot& s : slots) sum += s.held.load(std::memory_order_relaxed);
  return sum;
}

void notePeak(std::int64_t now) {
  std::int64_t top = peak.load(std::memory_order_relaxed);
  while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
  }
}

void change(std::int64_t bytes) {
  Slot& s = slot();
  const std::int64_t now = s.held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  if (now < s.low.load(std::memory_order_relaxed)) {
    s.low.store(now, std::memory_order_relaxed);
  } else if (now - s.low.load(std::memory_order_relaxed) >= kGrain) {
    s.low.store(now, std::memory_order_relaxed);
    notePeak(total());
  }
}

void added(void* p) {
  if (p) change(static_cast<std::int64_t>(malloc_usable_size(p)));
}

void removed(void* p) {
  if (p) change(-static_cast<std::int64_t>(malloc_usable_size(p)));
}

}  // namespace

namespace counting {
std::size_t heldBytes() { return static_cast<std::size_t>(std::max<std::int64_t>(0, total())); }
std::size_t peakBytes() {
  return static_cast<std::size_t>(std::max<std::int64_t>({0, peak.load(), total()}));
}
void resetPeak() { peak.store(total()); }
}  // namespace counting

extern "C" {

void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  added(p);
  return p;
}

void free(void* p) {
  removed(p);
  __libc_free(p);
}

void* calloc(std::size_t n, std::size_t size) {
  void* p = __libc_calloc(n, size);
  added(p);
  return p;
}

void* realloc(void* old, std::size_t n) {
  const auto before = static_cast<std::int64_t>(old ? malloc_usable_size(old) : 0);
  void* p = __libc_realloc(old, n);
  if (!p) {
    if (old && n == 0) change(-before);  // freed
    return p;                            // else the old block stays
  }
  change(static_cast<std::int64_t>(malloc_usable_size(p)) - before);
  return p;
}

void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  added(p);
  return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t n) { return memalign(4096, n); }

}  // extern "C"
