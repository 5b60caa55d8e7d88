#pragma once

#include <cstddef>

// Bytes the program holds on the heap, counted by this program's malloc family (which forwards to
// glibc's): Qt's texts, the items and the parser's pages alike.
namespace counting {

std::size_t heldBytes();
// The most held since the last resetPeak.
std::size_t peakBytes();
void resetPeak();

}  // namespace counting
