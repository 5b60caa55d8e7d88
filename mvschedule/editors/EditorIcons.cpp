/*
 * Draws the editor's small symbols as vector shapes at the moment they are asked for, so they stay
 * sharp at any size and follow the application's palette. An icon is a QIcon around an engine that
 * remembers its kind; painting it or rendering it to a pixmap ends in the same drawing routine,
 * which works on a 16 x 16 grid. A pixmap can also be made directly, without a QIcon, for a given
 * pixel ratio. No drawn result is kept here, so a changed palette shows at the next draw.
 */
#include "mvschedule/editors/EditorIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace EditorIcons {
namespace {

QColor ink(QIcon::Mode mode) {
  const QPalette palette = QApplication::palette();
  return palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
}

// Fixed colours have no disabled variant in the palette, so a disabled icon shows them at 35 %
// opacity; the alpha passed in is replaced, not multiplied.
QColor dimmed(const QColor& colour, QIcon::Mode mode) {
  if (mode != QIcon::Disabled) return colour;
  QColor c = colour;
  c.setAlphaF(0.35);
  return c;
}

// Draws on a 16 x 16 grid scaled to the rectangle.
void draw(QPainter& p, Kind kind, const QRectF& r, QIcon::Mode mode) {
  // The painter may be the caller's own. Cases leave the switch with break, not return, so that
  // the restore below undoes their pen, brush and scale.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(r.topLeft());
  // Pen widths scale too: in a 32 x 32 rectangle the factor is 2 and the 1.4 pen draws 2.8 wide.
  p.scale(r.width() / 16.0, r.height() / 16.0);
  const QColor line = ink(mode);
  QPen pen(line, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case Kind::Clock:
      p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
      p.drawLine(QPointF(8, 8), QPointF(8, 4));
      p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
      break;
    case Kind::Bell: {
      QPainterPath bell;
      bell.moveTo(3, 12);
      bell.cubicTo(4.5, 10.5, 4, 9, 4, 7);
      bell.cubicTo(4, 4, 6, 2.5, 8, 2.5);
      bell.cubicTo(10, 2.5, 12, 4, 12, 7);
      bell.cubicTo(12, 9, 11.5, 10.5, 13, 12);
      bell.closeSubpath();
      p.drawPath(bell);
      // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock: start 180
      // and span 180 give the lower half circle under the bell.
      p.drawArc(QRectF(6.5, 11.5, 3, 3), 180 * 16, 180 * 16);
      break;
    }
    case Kind::Warning: {
      QPainterPath triangle;
      triangle.moveTo(8, 1.5);
      triangle.lineTo(15, 14.5);
      triangle.lineTo(1, 14.5);
      triangle.closeSubpath();
      p.setBrush(dimmed(QColor(0xF5, 0xC4, 0x00), mode));
      p.setPen(QPen(dimmed(QColor(0x40, 0x30, 0x00), mode), 1));
      p.drawPath(triangle);
      p.setPen(QPen(dimmed(Qt::black, mode), 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 6), QPointF(8, 10));
      p.drawPoint(QPointF(8, 12.5));
      break;
    }
    case Kind::Save:
      p.drawRoundedRect(QRectF(2, 2, 12, 12), 1, 1);
      p.drawRect(QRectF(5, 2, 6, 4));
      p.drawRect(QRectF(4.5, 9, 7, 5));
      break;
    case Kind::Recurrence:
      // The arcs run from 30 to 180 and from 210 to 360 degrees, leaving two gaps. With centre (8,
      // 8) and radius 5, the 30 degree end lies at about (12.3, 5.5), where the first arrowhead's
      // two strokes meet; the other head mirrors it.
      p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
      p.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
      p.drawLine(QPointF(12.3, 5.5), QPointF(13.5, 2.8));
      p.drawLine(QPointF(12.3, 5.5), QPointF(9.6, 5));
      p.drawLine(QPointF(3.7, 10.5), QPointF(2.5, 13.2));
      p.drawLine(QPointF(3.7, 10.5), QPointF(6.4, 11));
      break;
    case Kind::Flag: {
      p.drawLine(QPointF(3.5, 2), QPointF(3.5, 15));
      QPainterPath flag;
      flag.moveTo(3.5, 2.5);
      flag.lineTo(13.5, 2.5);
      flag.lineTo(11, 5.5);
      flag.lineTo(13.5, 8.5);
      flag.lineTo(3.5, 8.5);
      flag.closeSubpath();
      p.setBrush(dimmed(QColor(0xD0, 0x20, 0x20), mode));
      p.drawPath(flag);
      break;
    }
    case Kind::Clip: {
      QPainterPath clip;
      clip.moveTo(10.5, 5);
      clip.lineTo(10.5, 11.5);
      // arcTo takes whole degrees, unlike drawArc, and a negative sweep runs clockwise: from the
      // right edge through the bottom to the left one.
      clip.arcTo(QRectF(6, 9.5, 4.5, 4.5), 0, -180);
      clip.lineTo(6, 3.5);
      clip.arcTo(QRectF(6, 1.5, 6, 4), 180, -180);
      clip.lineTo(12, 12);
      clip.arcTo(QRectF(4.5, 8.5, 7.5, 7), 0, -180);
      clip.lineTo(4.5, 5);
      p.drawPath(clip);
      break;
    }
    case Kind::Delete:
      p.setPen(QPen(dimmed(QColor(0xC0, 0x20, 0x20), mode), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case Kind::Up:
    case Kind::Down: {
      QPainterPath arrow;
      const bool up = kind == Kind::Up;
      // Down is Up mirrored about the middle, y = 8: the tip moves from 3 to 13 and the base from
      // 10 to 6.
      arrow.moveTo(8, up ? 3 : 13);
      arrow.lineTo(13, up ? 10 : 6);
      arrow.lineTo(3, up ? 10 : 6);
      arrow.closeSubpath();
      p.setBrush(line);
      p.drawPath(arrow);
      break;
    }
    case Kind::Note: {
      QPainterPath page;
      page.moveTo(3, 1.5);
      page.lineTo(10, 1.5);
      page.lineTo(13, 4.5);
      page.lineTo(13, 14.5);
      page.lineTo(3, 14.5);
      page.closeSubpath();
      p.setBrush(QApplication::palette().color(QPalette::Base));
      p.drawPath(page);
      p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
      p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
      p.setPen(QPen(line, 1));
      for (qreal y : {7.0, 9.5, 12.0}) p.drawLine(QPointF(5, y), QPointF(11, y));
      break;
    }
  }
  p.restore();
}

class VectorIconEngine : public QIconEngine {
 public:
  explicit VectorIconEngine(Kind kind) : kind_(kind) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    draw(*painter, kind_, rect, mode);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    // The pixmap is sized in device pixels but painted in logical ones: size 16 at scale 1.5 gives
    // 24 pixels, while the drawing rectangle below stays 16 wide.
    QPixmap result(size * scale);
    result.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined, so the area around the shape must be cleared first.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    draw(painter, kind_, QRectF(QPointF(0, 0), QSizeF(size)), mode);
    return result;
  }
  QIconEngine* clone() const override { return new VectorIconEngine(kind_); }
  QString key() const override { return QStringLiteral("mvschedule-vector"); }

 private:
  Kind kind_;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon icon(Kind kind) { return QIcon(new VectorIconEngine(kind)); }

QPixmap pixmap(Kind kind, int size, qreal devicePixelRatio) {
  VectorIconEngine engine(kind);
  return engine.scaledPixmap(QSize(size, size), QIcon::Normal, QIcon::Off, devicePixelRatio);
}

}  // namespace EditorIcons
