#include "mvschedule/grid/layout/paint/TextLayoutCache.h"

#include <QHashFunctions>
#include <QPainter>
#include <QTransform>

#include "platform/DrawingGlobals.h"
#include "platform/GdiText.h"

size_t qHash(const TextLayoutCache::Key& key, size_t seed) {
  return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.color, key.format,
                    int(key.rightToLeft), key.ratio);
}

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
  QImage* image = cache_.object(key);
  if (!image) {
    auto made = std::make_unique<QImage>(r.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    made->setDevicePixelRatio(ratio);
    made->fill(Qt::transparent);
    {
      QPainter p(made.get());
      p.setRenderHints(painter.renderHints());
      p.setFont(painter.font());
      p.setPen(painter.pen());
      QRect local(QPoint(0, 0), r.size());
      Globals::DisplayUnicode(p, text, local, format, rightToLeft, useUnicode);
    }
    ++layouts_;
    image = made.get();
    const qsizetype cost = made->sizeInBytes();
    if (!cache_.insert(key, made.release(), cost)) {
      // Larger than the whole cache: drawn directly.
      Globals::DisplayUnicode(painter, text, r, format, rightToLeft, useUnicode);
      return;
    }
  }
  painter.drawImage(r.topLeft(), *image);
}
