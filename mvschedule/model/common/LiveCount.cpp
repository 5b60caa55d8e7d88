#include "mvschedule/model/common/LiveCount.h"

#include <atomic>

namespace mv {
namespace {

// One count per thread group, each on its own cache line: threads that make elements side by
// side (a large read) do not all wait on one counter. An element may end on another thread than
// the one that made it; the sum stays right.
constexpr unsigned kShards = 16;
struct alignas(64) Shard {
  std::atomic<int> count{0};
};
Shard g_live[kShards];
std::atomic<unsigned> g_threads{0};

std::atomic<int>& shard() noexcept {
  thread_local std::atomic<int>& mine = g_live[g_threads.fetch_add(1, std::memory_order_relaxed) % kShards].count;
  return mine;
}

}  // namespace

LiveCount::LiveCount() noexcept { shard().fetch_add(1, std::memory_order_relaxed); }
LiveCount::LiveCount(const LiveCount&) noexcept { shard().fetch_add(1, std::memory_order_relaxed); }
LiveCount::~LiveCount() { shard().fetch_sub(1, std::memory_order_relaxed); }
int LiveCount::live() noexcept {
  int live = 0;
  for (const Shard& s : g_live) live += s.count.load(std::memory_order_relaxed);
  return live;
}

}  // namespace mv
