#pragma once

#include "mvschedule/grid/surface/Schedule.h"
#include "platform/ErrorBox.h"

namespace kestavo {

// A switch of the schedule held at a value for a scope, and put back however the scope ends.
template <bool (Schedule::*Read)() const, void (Schedule::*Write)(bool), bool kHeld>
class HeldSwitch {
 public:
  explicit HeldSwitch(Schedule& schedule) : schedule_(schedule), was_((schedule.*Read)()) {
    (schedule_.*Write)(kHeld);
  }
  ~HeldSwitch() {
    mv::ignoreErrors([this] { (schedule_.*Write)(was_); });
  }
  HeldSwitch(const HeldSwitch&) = delete;
  HeldSwitch& operator=(const HeldSwitch&) = delete;

 private:
  Schedule& schedule_;
  bool was_;
};

using RedrawOff = HeldSwitch<&Schedule::AutoRedraw, &Schedule::setAutoRedraw, false>;
using EventsFrozen = HeldSwitch<&Schedule::EventsFrozen, &Schedule::setEventsFrozen, true>;

}  // namespace kestavo
