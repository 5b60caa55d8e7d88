#pragma once

#include <QPixmap>
#include <QWidget>

class ScheduleMonth;

// The month view's day grid: shows the picture the view drew and hands input to the view.
class MonthSurface : public QWidget {
 public:
  MonthSurface(ScheduleMonth& view, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  ScheduleMonth& view_;
};

// The title band's month name and year.
class MonthTitle : public QWidget {
 public:
  MonthTitle(ScheduleMonth& view, QWidget* parent);
  // The navigation buttons' picture: a small arrow pointing right (next) or left, in the colour.
  static QPixmap arrow(bool right, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScheduleMonth& view_;
};
