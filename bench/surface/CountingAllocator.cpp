#include "bench/surface/CountingAllocator.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void added(void* p) {
  if (!p) return;
  const std::size_t now = held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t top = peak.load(std::memory_order_relaxed);
  while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
  }
}

void removed(void* p) {
  if (p) held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

namespace counting {
std::size_t heldBytes() { return held.load(); }
std::size_t peakBytes() { return peak.load(); }
void resetPeak() { peak.store(held.load()); }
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
  const std::size_t before = old ? malloc_usable_size(old) : 0;
  void* p = __libc_realloc(old, n);
  if (!p) {
    if (old && n == 0) held.fetch_sub(before, std::memory_order_relaxed);  // freed
    return p;                                                              // else the old block stays
  }
  held.fetch_sub(before, std::memory_order_relaxed);
  added(p);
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
