#pragma once

#include <QString>
#include <cstddef>

#include "platform/MvError.h"

// 1-based positions of the library's lists.
namespace ListPosition {

// The 0-based slot of a 1-based position; throws error 9 when the position is outside 1..count.
inline std::size_t check(qint64 position, std::size_t count) {
  if (position < 1 || static_cast<std::size_t>(position) > count)
    throw mv::MvError(mv::MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  return static_cast<std::size_t>(position - 1);
}

}  // namespace ListPosition
