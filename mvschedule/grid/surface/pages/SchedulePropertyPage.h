#pragma once

#include <QList>
#include <QWidget>

class Schedule;

// One page of the schedule control's property dialog. It loads its fields from the first selected
// control, marks itself changed on every edit and writes its fields into every selected control
// when the dialog applies.
class SchedulePropertyPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Loads the fields from the first control (none: the fields stay as they are); unapplied edits
  // are dropped and the page is unchanged.
  virtual void SelectionChanged(const QList<Schedule*>& controls) = 0;
  // Writes the fields into every control. False when the page refused its own fields (it then
  // stays changed and nothing of them reached a control).
  virtual bool ApplyChanges(const QList<Schedule*>& controls) = 0;
  // The page's size in the dialog's first layout, in pixels.
  virtual QSize designSize() const = 0;

  // True after an edit, False after a load or an apply.
  bool Changed() const { return changed_; }
  void setChanged(bool changed);

 signals:
  void ChangedChanged(bool changed);

 private:
  bool changed_ = false;
};
