#pragma once

#include <QtGlobal>

// How a task-list column shows and edits its cells.
enum TaskListColumnTypeConstants : qint32 {
  ctNoEdit = 0,  // shown, not editable
  ctText = 1,    // a text box
  ctDate = 2,    // a date picker, shown with the list's DateFormat
  ctTime = 3,    // a time picker, shown with the list's TimeFormatString
};
