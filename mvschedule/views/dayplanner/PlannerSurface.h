#pragma once

#include <QWidget>

class ScheduleList;

// The day planner's drawing surface ("picScreen"): shows the planner's picture and hands the
// pointer and the keys to it; it also watches the two in-place editors for their keys.
class PlannerSurface : public QWidget {
  Q_OBJECT

 public:
  PlannerSurface(ScheduleList& list, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ScheduleList& list_;
};
