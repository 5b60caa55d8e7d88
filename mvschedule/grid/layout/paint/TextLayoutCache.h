#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QPainter;

// The captions of the items as laid out and drawn once: a repaint that changes nothing, and a
// scroll that shows items already seen, lays out no text again. An entry is kept per text, font,
// box size, colour, format and pixel ratio, so a change of any of them makes a new one; the least
// recently drawn go when the cache is full.
//
// Only where the picture is a raster image drawn without scaling (the control's back buffer) and
// clipped to the box; anything else (a printer, a scaled painter) is drawn directly.
class TextLayoutCache {
 public:
  // Bytes of laid-out text kept.
  static constexpr qsizetype kMaxBytes = qsizetype(32) * 1024 * 1024;

  TextLayoutCache();

  // Draws as Globals::DisplayUnicode draws, with the painter's font and pen.
  void draw(QPainter& painter, const QString& text, QRect r, unsigned format, bool rightToLeft, bool useUnicode);
  // Texts laid out since the cache was made: what a test counts to see that nothing was laid out
  // again.
  qint64 layouts() const { return layouts_; }
  void clear() { cache_.clear(); }

 private:
  struct Key {
    QString text;
    QFont font;
    QSize size;
    QRgb color;
    unsigned format;
    bool rightToLeft;
    qreal ratio;
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& key, size_t seed);
  // The laid-out text cut to the pixels it covers, and where that part lies in the box (device
  // pixels): most of a tall box is empty, and every pixel kept is blended on every repaint.
  struct Entry {
    QImage image;
    QPoint offset;
  };

  QCache<Key, Entry> cache_;
  qint64 layouts_ = 0;
};
