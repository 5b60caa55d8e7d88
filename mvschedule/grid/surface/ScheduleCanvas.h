#pragma once

#include <QImage>
#include <QWidget>

// The drawing surface of the grid: the control paints into its back buffer, and the window shows
// the last finished picture, so a half-painted grid never reaches the screen.
class ScheduleCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit ScheduleCanvas(QWidget* parent = nullptr);

  // The back buffer at the widget's size in device pixels; its contents survive until the next
  // resize. Painters draw in logical pixels.
  QImage& buffer();
  // Shows the buffer's present picture.
  void present() { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage buffer_;
};
