#pragma once

#include <utility>

#include "mvschedule/grid/surface/Schedule.h"

// Events the control raises whatever EventsFrozen says: those relayed from its dialogs, the ones
// that hand the host a text or colour to change while painting or dragging, the scroll-box moves
// and the drops of contacts, tasks and other data. Every other event is held back while frozen.
template <auto Signal>
inline constexpr bool kRaisedWhileFrozen = false;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::AfterFind> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::DefaultDialogCancelClick> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::PropertiesCustomButtonClick> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::BeforeDragTip> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::BeforeConflictPrompt> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::Repaint> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::BeforeDateHeaderDraw> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::BeforeRoomHeaderDraw> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::WhileHorizontalScrolling> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::WhileVerticalScrolling> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::EventHeaderClick> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::DragDropContact> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::DragDropTask> = true;
template <>
inline constexpr bool kRaisedWhileFrozen<&Schedule::DragDropOtherObject> = true;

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
