/*
 * Keeps the grid's picture in an image and copies it to the window on each paint, with the overlay
 * drawn on top. Painters fill the image through buffer(), then call present() to show it.
 */
#include "mvschedule/grid/surface/ScheduleCanvas.h"

#include <QPainter>

ScheduleCanvas::ScheduleCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picScreen"));
  setAcceptDrops(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

QImage& ScheduleCanvas::buffer() {
  const qreal ratio = devicePixelRatioF();
  // A size of 101 by 50 at ratio 1.5 gives 152 by 75 pixels. The minimum of 1 by 1 keeps the image
  // valid for a painter when the widget has no area.
  const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
  if (buffer_.size() != pixels || buffer_.devicePixelRatio() != ratio) {
    buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    buffer_.setDevicePixelRatio(ratio);
    buffer_.fill(palette().color(QPalette::Window));
  }
  return buffer_;
}

void ScheduleCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (buffer_.isNull()) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  painter.drawImage(QPointF(0, 0), buffer_);
  if (overlay_) overlay_(painter);
}

void ScheduleCanvas::setOverlay(Overlay overlay) {
  overlay_ = std::move(overlay);
  update();
}

ScheduleCanvas::Overlay ScheduleCanvas::dashedOutline(const QRect& outline, const QColor& color) {
  return [outline, color](QPainter& painter) {
    painter.setPen(QPen(color, 4, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
  };
}
