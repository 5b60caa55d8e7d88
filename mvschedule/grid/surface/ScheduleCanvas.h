#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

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

  // Draws over the picture in every paint of the window, never into the buffer: the transient
  // outlines of a drag, a resize or a drag-to-add, in logical pixels. One at a time; an empty
  // function removes it. The window is repainted either way.
  using Overlay = std::function<void(QPainter&)>;
  void setOverlay(Overlay overlay);
  bool hasOverlay() const { return static_cast<bool>(overlay_); }
  // The outline of a span the gestures show: a dashed rectangle four pixels wide.
  static Overlay dashedOutline(const QRect& outline, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage buffer_;
  Overlay overlay_;
};
