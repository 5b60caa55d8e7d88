/*
 * Draws text through a cache of rendered pictures. On a hit, draw() blends the stored image at the
 * box's corner; on a miss it renders the text into a transparent image, trims that to the pixels
 * coveredPixels() finds, stores it and then blends it. Painters that don't qualify for this go
 * straight to Globals::DisplayUnicode.
 */
#include "mvschedule/grid/layout/paint/TextLayoutCache.h"

#include <QHashFunctions>
#include <QPainter>
#include <QTransform>
#include <algorithm>

#include "platform/DrawingGlobals.h"
#include "platform/GdiText.h"

size_t qHash(const TextLayoutCache::Key& key, size_t seed) {
  return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.color, key.format,
                    int(key.rightToLeft), key.ratio);
}

namespace {

// The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
QRect coveredPixels(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  int top = h, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    // Rows are scanned inwards from both ends, stopping at the first pixel that shows. The scan
    // from the right needs no bound, since the left scan has already found such a pixel in this
    // row.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = 0;
    while (first < w && qAlpha(line[first]) == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (qAlpha(line[last]) == 0) --last;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

TextLayoutCache::TextLayoutCache() : cache_(kMaxBytes) {}

void TextLayoutCache::draw(QPainter& painter, const QString& text, QRect r, unsigned format, bool rightToLeft,
                           bool useUnicode) {
  QPaintDevice* device = painter.device();
  const bool cacheable = device && device->devType() == QInternal::Image && !(format & mv::gdi::DtNoClip) &&
                         !(format & mv::gdi::DtCalcRect) && painter.transform().type() <= QTransform::TxTranslate &&
                         !text.isEmpty();
  if (!cacheable) {
    Globals::DisplayUnicode(painter, text, r, format, rightToLeft, useUnicode);
    return;
  }
  if (r.isEmpty() || !painter.isActive()) return;
  const qreal ratio = device->devicePixelRatioF();
  Key key{text, painter.font(), r.size(), painter.pen().color().rgba(), format, rightToLeft, ratio};
  Entry* entry = cache_.object(key);
  if (!entry) {
    // The image is in device pixels: a 100 x 20 box at ratio 2 becomes 200 x 40. Setting the ratio
    // on it lets the painter below keep working in the box's own units.
    QImage made(r.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(ratio);
    made.fill(Qt::transparent);
    {
      // The inner scope ends this painter before the image is scanned, moved or copied.
      QPainter p(&made);
      p.setRenderHints(painter.renderHints());
      p.setFont(painter.font());
      p.setPen(painter.pen());
      QRect local(QPoint(0, 0), r.size());
      Globals::DisplayUnicode(p, text, local, format, rightToLeft, useUnicode);
    }
    ++layouts_;
    auto kept = std::make_unique<Entry>();
    const QRect covered = coveredPixels(made);
    if (!covered.isEmpty()) {
      kept->image = covered.size() == made.size() ? std::move(made) : made.copy(covered);
      kept->image.setDevicePixelRatio(ratio);
      kept->offset = covered.topLeft();
    }
    entry = kept.get();
    // Text that leaves no visible pixel is stored too, as a null image at cost 1, so it is not
    // laid out again on the next repaint.
    const qsizetype cost = std::max<qsizetype>(kept->image.sizeInBytes(), 1);
    // QCache takes ownership and deletes an entry that costs more than its limit, so after a
    // failed insert the entry pointer must not be used.
    if (!cache_.insert(key, kept.release(), cost)) {
      // Larger than the whole cache: drawn directly.
      Globals::DisplayUnicode(painter, text, r, format, rightToLeft, useUnicode);
      return;
    }
  }
  if (entry->image.isNull()) return;
  // Whole device pixels from the box's corner: the same pixels as the uncut picture at the corner.
  const QPointF at = QPointF(r.topLeft()) + QPointF(entry->offset) / ratio;
  painter.drawImage(at, entry->image);
}
