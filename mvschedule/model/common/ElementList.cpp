/*
 * Hands out increasing stamps from 1; the atomic increment keeps them distinct across threads.
 */
#include "mvschedule/model/common/ElementList.h"

#include <atomic>

namespace mv::detail {

quint64 nextElementListStamp() {
  static std::atomic<quint64> last{0};
  return ++last;
}

}  // namespace mv::detail
