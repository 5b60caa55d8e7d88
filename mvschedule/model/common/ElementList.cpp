#include "mvschedule/model/common/ElementList.h"

#include <atomic>

namespace mv::detail {

quint64 nextElementListStamp() {
  // Each thread takes a block of stamps at a time: threads that fill lists side by side (a large
  // read) do not all wait on one counter.
  constexpr quint64 kBlock = 1024;
  static std::atomic<quint64> taken{0};
  thread_local quint64 next = 0, end = 0;
  if (next == end) {
    next = taken.fetch_add(kBlock, std::memory_order_relaxed) + 1;
    end = next + kBlock;
  }
  return next++;
}

}  // namespace mv::detail
