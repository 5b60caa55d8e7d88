#pragma once

namespace mv {

// Counts the model elements alive in the process, so tests can prove that no shared_ptr cycle
// keeps elements around after their collections are gone. Elements derive from it.
class LiveCount {
 public:
  LiveCount() noexcept;
  LiveCount(const LiveCount&) noexcept;
  LiveCount& operator=(const LiveCount&) noexcept = default;
  ~LiveCount();

  // Elements currently alive.
  static int live() noexcept;
};

}  // namespace mv
