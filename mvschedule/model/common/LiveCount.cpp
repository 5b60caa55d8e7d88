/*
 * Keeps one process-wide atomic tally that both constructors raise and the destructor lowers;
 * assignment creates no element, so it leaves the tally alone.
 */
#include "mvschedule/model/common/LiveCount.h"

#include <atomic>

namespace mv {
namespace {
std::atomic<int> g_live{0};
}

LiveCount::LiveCount() noexcept { g_live.fetch_add(1, std::memory_order_relaxed); }
LiveCount::LiveCount(const LiveCount&) noexcept { g_live.fetch_add(1, std::memory_order_relaxed); }
LiveCount::~LiveCount() { g_live.fetch_sub(1, std::memory_order_relaxed); }
int LiveCount::live() noexcept { return g_live.load(std::memory_order_relaxed); }

}  // namespace mv
