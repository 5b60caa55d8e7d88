/*
 * Works out from the switches alone where the editor's field groups go and which fields show,
 * without touching a widget. compute walks down the column with a running top that frames and gaps
 * push on, and notes the bottom of a group before adding the gap. The separator lines are placed
 * last, when it is known which groups show.
 */
#include "mvschedule/editors/appointment/EditorLayout.h"

namespace EditorLayout {

namespace {
bool roomViews(qint32 viewMode) { return viewMode == 1 || viewMode == 4; }
}  // namespace

Result compute(const Switches& s) {
  Result r;
  if (s.allowWarning) {
    r.warningHeight = s.warningHeaderHeight + kWarningPadding;
    r.mainTop = r.warningHeight;
  }

  qint32 y = 0;
  bool groupA = false, groupB = false, groupC = false, groupD = false;
  // A frame that shows goes at the current top and marks its group as shown.
  auto stack = [&y](Frame& frame, bool shown, qint32 height, bool& group) {
    frame.visible = shown;
    if (!shown) return;
    frame.top = y;
    y += height;
    group = true;
  };
  stack(r.subject, s.allowSubject, kSubjectHeight, groupA);
  stack(r.room, s.allowRoom, kRoomHeight, groupA);
  // With subject and room shown this is 375 + 375 = 750; the time frame then starts at 870 and the
  // first line sits between them at 810.
  const qint32 topA = y;
  y += kGap;

  stack(r.time, s.allowTime || s.allowDate, s.timeHeight, groupB);
  const qint32 topB = y;
  r.startTimeVisible = s.allowTime && !s.isEvent && !s.isGroup;
  r.endTimeVisible = s.allowTime && !s.isEvent;
  r.clockVisible = s.allowTime || s.allowDate;
  // In these views the dates stay hidden whatever allowDate says, and the time pickers take their
  // column.
  if (roomViews(s.viewMode)) {
    r.timesAtDateColumn = true;
  } else {
    r.startDateVisible = s.allowDate && !s.isGroup;
    r.endDateVisible = s.allowDate && !s.isGroup && s.allowActivities && !s.isEvent;
    r.timesAtDateColumn = !s.allowDate;
  }
  r.startLabelVisible = r.startDateVisible || r.endDateVisible || r.startTimeVisible || r.endTimeVisible;

  y += kGap;
  stack(r.priority, s.allowPriority || s.allowAlarm, kPriorityHeight, groupC);
  r.priorityVisible = s.allowPriority;
  r.alarmVisible = s.allowAlarm;
  const qint32 topC = y;
  y += kGap;

  stack(r.displayText, s.allowDisplayText, kDisplayTextHeight, groupD);
  stack(r.provider, s.allowProvider, kProviderHeight, groupD);
  stack(r.category, s.allowCategory || s.allowCustomButton, kCategoryHeight, groupD);
  r.categoryListVisible = r.category.visible && s.allowCategory;
  r.customButtonVisible = r.category.visible && s.allowCustomButton;

  // A line needs something on both sides: its own group above and at least one shown group further
  // down.
  if (groupA && (groupB || groupC || groupD)) {
    r.line1Placed = true;
    r.line1Top = topA + kLineOffset;
  }
  if (groupB && (groupC || groupD)) {
    r.line2Placed = true;
    r.line2Top = topB + kLineOffset;
  }
  if (groupC && groupD) {
    r.line3Placed = true;
    r.line3Top = topC + kLineOffset;
  }
  // With the default switches the column ends at 4785, and the warning adds 270 + 75 = 345, which
  // makes 5130.
  r.height = r.warningHeight + y;
  return r;
}

bool recurrenceButtonVisible(qint32 viewMode, bool allowRecurrences, bool useRecurrentSeries, bool isGroup) {
  return !roomViews(viewMode) && allowRecurrences && !useRecurrentSeries && !isGroup;
}

}  // namespace EditorLayout
