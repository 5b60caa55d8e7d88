#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mv {

// A hash of a short run of bytes (a field name, a room's name), inline and without a loop over
// the bytes: tables that every child of every item asks spend more in a general hash's call than
// in their probe. At most four loads of eight bytes; longer texts are hashed by their first 32
// bytes, their last 8 and their length.
inline std::size_t shortTextHash(const char* p, std::size_t n) {
  const auto load8 = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  const auto load4 = [](const char* at) {
    std::uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return std::uint64_t(w);
  };
  const auto mix = [](std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  };
  std::uint64_t h = std::uint64_t(n) * 0xC2B2AE3D27D4EB4Full;
  if (n >= 8) {
    const std::size_t whole = n < 32 ? n / 8 : 4;
    for (std::size_t i = 0; i < whole; ++i) h = mix(h, load8(p + 8 * i));
    h = mix(h, load8(p + n - 8));  // the tail, overlapping what came before
  } else if (n >= 4) {
    h = mix(h, (load4(p) << 32) | load4(p + n - 4));
  } else if (n > 0) {
    h = mix(h, (std::uint64_t(static_cast<unsigned char>(p[0])) << 16) |
                   (std::uint64_t(static_cast<unsigned char>(p[n / 2])) << 8) | static_cast<unsigned char>(p[n - 1]));
  }
  h *= 0xFF51AFD7ED558CCDull;
  return std::size_t(h ^ (h >> 32));
}

}  // namespace mv
