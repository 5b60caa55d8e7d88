#include "mvschedule/grid/layout/paint/BuiltInIcons.h"

#include <QHash>
#include <QImage>

QPixmap BuiltInIcon(const QString& key, qreal devicePixelRatio) {
  static QHash<QString, QPixmap> loaded;
  const bool twice = devicePixelRatio > 1.5;
  const QString name = key.toLower() + (twice ? QStringLiteral("@2x") : QString());
  auto it = loaded.constFind(name);
  if (it != loaded.constEnd()) return *it;
  // Read as an image: a pixmap load would swap in the 2x file by the application's ratio.
  QPixmap picture = QPixmap::fromImage(QImage(QStringLiteral(":/mvschedule/icons/%1.png").arg(name)));
  if (!picture.isNull()) picture.setDevicePixelRatio(twice ? 2.0 : 1.0);
  loaded.insert(name, picture);
  return picture;
}
