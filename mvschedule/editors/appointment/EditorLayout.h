#pragma once

#include <QtGlobal>

// How the appointment editor stacks its field groups, as a pure function of its switches, in
// twips. The widget turns the result into positions and visibility.
namespace EditorLayout {

// Designed sizes (twips).
inline constexpr qint32 kWidth = 6495;
inline constexpr qint32 kSubjectHeight = 375;
inline constexpr qint32 kRoomHeight = 375;
inline constexpr qint32 kTimeHeight = 855;
inline constexpr qint32 kPriorityHeight = 495;
inline constexpr qint32 kDisplayTextHeight = 1575;
inline constexpr qint32 kProviderHeight = 375;
inline constexpr qint32 kCategoryHeight = 375;
inline constexpr qint32 kGap = 120;          // between the groups, counted whether they show or not
inline constexpr qint32 kWarningPadding = 75;
inline constexpr qint32 kLineOffset = 60;

struct Switches {
  bool allowWarning = true;
  qint32 warningHeaderHeight = 270;
  bool allowSubject = true;
  bool allowRoom = true;  // as the AllowRoom getter answers
  bool allowTime = true;
  bool allowDate = true;
  bool allowPriority = true;
  bool allowAlarm = true;
  bool allowDisplayText = true;
  bool allowProvider = true;
  bool allowCategory = true;
  bool allowCustomButton = false;
  bool allowActivities = false;
  qint32 viewMode = 0;
  bool isEvent = false;          // the shown item is an all-day event
  bool isGroup = false;          // a series edit of more than one item
  qint32 timeHeight = kTimeHeight;  // the time frame's height (only the series header in a series edit)
};

struct Frame {
  bool visible = false;
  qint32 top = 0;
};

struct Result {
  qint32 warningHeight = 0;  // the warning frame's height, 0 when hidden
  qint32 mainTop = 0;
  Frame subject, room, time, priority, displayText, provider, category;
  // Separator lines: a top is given only when the line's condition holds (else it keeps its place).
  bool line1Placed = false, line2Placed = false, line3Placed = false;
  qint32 line1Top = 0, line2Top = 0, line3Top = 0;
  // Inside the time frame.
  bool startDateVisible = false, endDateVisible = false;
  bool startTimeVisible = false, endTimeVisible = false;
  bool clockVisible = false;
  bool startLabelVisible = false;
  bool timesAtDateColumn = false;  // views 1 and 4, or no date: the time pickers sit where the dates do
  // Inside the priority and category frames.
  bool priorityVisible = false, alarmVisible = false;
  bool categoryListVisible = false, customButtonVisible = false;
  qint32 height = 0;  // the whole control: warning height + the main column
};

Result compute(const Switches& s);

// The recurrence button shows in views that allow recurrences (all but 1 and 4), when recurrences
// are allowed and the item is not edited as a series.
bool recurrenceButtonVisible(qint32 viewMode, bool allowRecurrences, bool useRecurrentSeries, bool isGroup);

}  // namespace EditorLayout
