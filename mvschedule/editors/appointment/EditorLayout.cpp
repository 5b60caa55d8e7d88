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
  r.subject.visible = s.allowSubject;
  if (s.allowSubject) {
    r.subject.top = 0;
    y = kSubjectHeight;
    groupA = true;
  }
  r.room.visible = s.allowRoom;
  if (s.allowRoom) {
    r.room.top = y;
    y += kRoomHeight;
    groupA = true;
  }
  const qint32 topA = y;
  y += kGap;

  r.time.visible = s.allowTime || s.allowDate;
  if (r.time.visible) {
    r.time.top = y;
    y += s.timeHeight;
    groupB = true;
  }
  const qint32 topB = y;
  r.startTimeVisible = s.allowTime && !s.isEvent && !s.isGroup;
  r.endTimeVisible = s.allowTime && !s.isEvent;
  r.clockVisible = s.allowTime || s.allowDate;
  if (roomViews(s.viewMode)) {
    r.timesAtDateColumn = true;
  } else {
    r.startDateVisible = s.allowDate && !s.isGroup;
    r.endDateVisible = s.allowDate && !s.isGroup && s.allowActivities && !s.isEvent;
    r.timesAtDateColumn = !s.allowDate;
  }
  r.startLabelVisible = r.startDateVisible || r.endDateVisible || r.startTimeVisible || r.endTimeVisible;

  y += kGap;
  r.priority.visible = s.allowPriority || s.allowAlarm;
  if (r.priority.visible) {
    r.priority.top = y;
    y += kPriorityHeight;
    groupC = true;
  }
  r.priorityVisible = s.allowPriority;
  r.alarmVisible = s.allowAlarm;
  const qint32 topC = y;
  y += kGap;

  r.displayText.visible = s.allowDisplayText;
  if (s.allowDisplayText) {
    r.displayText.top = y;
    y += kDisplayTextHeight;
    groupD = true;
  }
  r.provider.visible = s.allowProvider;
  if (s.allowProvider) {
    r.provider.top = y;
    y += kProviderHeight;
    groupD = true;
  }
  r.category.visible = s.allowCategory || s.allowCustomButton;
  if (r.category.visible) {
    r.category.top = y;
    y += kCategoryHeight;
    groupD = true;
    r.categoryListVisible = s.allowCategory;
    r.customButtonVisible = s.allowCustomButton;
  }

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
  r.height = r.warningHeight + y;
  return r;
}

bool recurrenceButtonVisible(qint32 viewMode, bool allowRecurrences, bool useRecurrentSeries, bool isGroup) {
  return !roomViews(viewMode) && allowRecurrences && !useRecurrentSeries && !isGroup;
}

}  // namespace EditorLayout
