#pragma once

#include "mvschedule/editors/appointment/ScheduleProperties.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// The editor's child widgets, named as the form names them (tests find them by those names).
struct ScheduleProperties::Ui {
  QFrame* fraWarning = nullptr;
  Header* hdrWarning = nullptr;
  QFrame* fraMain = nullptr;

  QFrame* fraSubject = nullptr;
  QLabel* lblSubjectHeader = nullptr;
  QLineEdit* txtSubject = nullptr;
  QComboBox* cboSubject = nullptr;

  QFrame* fraRoom = nullptr;
  QLabel* lblRoomHeader = nullptr;
  QComboBox* cboRoom = nullptr;

  QFrame* fraTime = nullptr;
  QLabel* imgTime = nullptr;
  QLabel* lblStartTimeHeader = nullptr;
  QDateEdit* dtpStartDate = nullptr;
  QDateEdit* dtpEndDate = nullptr;
  QTimeEdit* dtpStartTime = nullptr;
  QTimeEdit* dtpEndTime = nullptr;
  QCheckBox* chkAllDay = nullptr;
  QPushButton* cmdRecurrence = nullptr;
  Header* hdrRecurrenceMsg = nullptr;

  QFrame* fraPriorityAlarm = nullptr;
  QLabel* lblPriorityHeader = nullptr;
  QLineEdit* txtPriority = nullptr;
  QLabel* imgAlarm = nullptr;
  QCheckBox* chkAlarm = nullptr;

  QFrame* fraDisplayText = nullptr;
  QPlainTextEdit* txtDisplayText = nullptr;

  QFrame* fraProvider = nullptr;
  QLabel* lblProviderHeader = nullptr;
  QComboBox* cboProvider = nullptr;

  QFrame* fraCategory = nullptr;
  QLabel* lblCategoryHeader = nullptr;
  QComboBox* cboCategory = nullptr;
  QPushButton* cmdCustomButton = nullptr;

  ThreeDLine* Line1 = nullptr;
  ThreeDLine* Line2 = nullptr;
  ThreeDLine* Line3 = nullptr;
};

// A value of the item that its list does not hold is shown as an extra last entry carrying this
// mark, and saving keeps the item's value while that entry is chosen.
inline constexpr int kKeptValueRole = Qt::UserRole + 1;
