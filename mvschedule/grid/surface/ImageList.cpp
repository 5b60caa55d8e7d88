/*
 * Pictures sit in a hash under the lower-cased key, and a separate list keeps the keys as first
 * written, so lookups ignore case while the order of adding is kept.
 */
#include "mvschedule/grid/surface/ImageList.h"

#include <QBitmap>

#include "platform/ColorRef.h"

namespace mv {

ImageList::ImageList(QObject* parent) : QObject(parent) {}

void ImageList::Add(const QString& key, const QPixmap& picture) {
  const QString folded = key.toLower();
  // Adding "logo" after "Logo" swaps the picture but keeps the old spelling and place.
  if (!pictures_.contains(folded)) keys_.append(key);
  pictures_.insert(folded, picture);
}

void ImageList::Remove(const QString& key) {
  if (pictures_.remove(key.toLower()) == 0) return;
  keys_.removeIf([&](const QString& k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
}

void ImageList::Clear() {
  keys_.clear();
  pictures_.clear();
}

bool ImageList::Exists(const QString& key) const { return pictures_.contains(key.toLower()); }

QPixmap ImageList::Picture(const QString& key) const {
  QPixmap picture = pictures_.value(key.toLower());
  if (picture.isNull() || !useMaskColor_) return picture;
  // The mask goes on a copy, so a later mask colour still works.
  picture.setMask(picture.createMaskFromColor(ColorRef::toQColor(maskColor_), Qt::MaskInColor));
  return picture;
}

void ImageList::setUseMaskColor(bool value) { useMaskColor_ = value; }

void ImageList::setMaskColor(quint32 value) { maskColor_ = value; }

}  // namespace mv
