#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "mvschedule/grid/surface/Schedule.h"

namespace schedule_events_detail {
// Two signals are the same when they name the same template argument (no comparison of member
// pointers at compile time, which compilers refuse).
template <auto>
struct Tag {};
template <auto A, auto B>
constexpr bool same() {
  return std::is_same_v<Tag<A>, Tag<B>>;
}
}  // namespace schedule_events_detail

// A list of the control's signals, asked at compile time whether it holds one.
template <auto... Signals>
struct ScheduleSignalList {
  static constexpr std::size_t size = sizeof...(Signals);
  template <auto Signal>
  static constexpr bool contains = (schedule_events_detail::same<Signal, Signals>() || ...);
};

// Events the control raises whatever EventsFrozen says: those relayed from its dialogs, the ones
// that hand the host a text or colour to change while painting or dragging, the scroll-box moves
// and the drops of contacts, tasks and other data. Every other event is held back while frozen.
using RaisedWhileFrozen =
    ScheduleSignalList<&Schedule::AfterFind, &Schedule::DefaultDialogCancelClick, &Schedule::PropertiesCustomButtonClick,
                       &Schedule::BeforeDragTip, &Schedule::Repaint, &Schedule::BeforeDateHeaderDraw,
                       &Schedule::BeforeRoomHeaderDraw, &Schedule::WhileHorizontalScrolling,
                       &Schedule::WhileVerticalScrolling, &Schedule::EventHeaderClick, &Schedule::DragDropContact,
                       &Schedule::DragDropTask, &Schedule::DragDropOtherObject>;

template <auto Signal>
inline constexpr bool kRaisedWhileFrozen = RaisedWhileFrozen::contains<Signal>;

// The one way the control's collaborators raise its events: the freeze is tested at each raise.
class ScheduleEvents {
 public:
  ScheduleEvents(Schedule& control, const bool& frozen) : control_(control), frozen_(frozen) {}

  // Raises the event unless the events are frozen and it is not one raised always. Returns whether
  // it was raised, so a caller can tell a cancel from silence.
  template <auto Signal, class... Args>
  bool raise(Args&&... args) {
    if (!kRaisedWhileFrozen<Signal> && frozen_) return false;
    (control_.*Signal)(std::forward<Args>(args)...);
    return true;
  }

  bool frozen() const { return frozen_; }

 private:
  Schedule& control_;
  const bool& frozen_;
};
