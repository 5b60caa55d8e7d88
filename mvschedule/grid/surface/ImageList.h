#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace mv {

// Pictures under keys, for a host to hand to a control (Schedule::ImageList) so items can show
// them as icons by key. With UseMaskColor, pixels of MaskColor are drawn transparent.
class ImageList : public QObject {
  Q_OBJECT

 public:
  explicit ImageList(QObject* parent = nullptr);

  // Adds or replaces the picture under a key (keys compare without regard to case).
  void Add(const QString& key, const QPixmap& picture);
  void Remove(const QString& key);
  void Clear();
  qint32 Count() const { return static_cast<qint32>(keys_.size()); }
  bool Exists(const QString& key) const;
  // The picture under the key, with the mask applied; a null picture when there is none.
  QPixmap Picture(const QString& key) const;
  // Keys in the order they were added.
  QStringList Keys() const { return keys_; }

  // False by default; MaskColor defaults to a pure magenta (&HFF00FF).
  bool UseMaskColor() const { return useMaskColor_; }
  void setUseMaskColor(bool value);
  quint32 MaskColor() const { return maskColor_; }
  void setMaskColor(quint32 value);

 private:
  QStringList keys_;
  QHash<QString, QPixmap> pictures_;  // by lower-cased key
  bool useMaskColor_ = false;
  quint32 maskColor_ = 0xFF00FF;
};

}  // namespace mv
