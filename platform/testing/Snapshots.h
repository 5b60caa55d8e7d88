#pragma once

#include <functional>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileDevice>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QSaveFile>
#include <QString>
#include <QWidget>

namespace mv {

// A dark palette like a desktop's dark theme, so pictures show the widgets readable in both.
inline QPalette darkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(220, 220, 220));
  p.setColor(QPalette::Base, QColor(30, 30, 30));
  p.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
  p.setColor(QPalette::Text, QColor(220, 220, 220));
  p.setColor(QPalette::Button, QColor(60, 60, 64));
  p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, QColor(220, 220, 220));
  p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  p.setColor(QPalette::Light, QColor(90, 90, 95));
  p.setColor(QPalette::Midlight, QColor(75, 75, 80));
  p.setColor(QPalette::Mid, QColor(50, 50, 54));
  p.setColor(QPalette::Dark, QColor(25, 25, 28));
  p.setColor(QPalette::Shadow, QColor(0, 0, 0));
  p.setColor(QPalette::Highlight, QColor(60, 110, 180));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(100, 170, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
  return p;
}

// The folder MV_SNAPSHOTS names, made when missing; empty when the variable is unset.
inline QString snapshotFolder() {
  const QString folder = qEnvironmentVariable("MV_SNAPSHOTS");
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

// Writes the picture as <name>.png into the snapshot folder, private and all or nothing. True when
// it was written or there is nowhere to write it.
inline bool saveSnapshot(const QImage& image, const QString& name) {
  const QString folder = snapshotFolder();
  if (folder.isEmpty()) return true;
  QSaveFile file(QDir(folder).filePath(name + QStringLiteral(".png")));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return image.save(&file, "PNG") && file.commit();
}
inline bool saveSnapshot(const QPixmap& picture, const QString& name) { return saveSnapshot(picture.toImage(), name); }

// Pictures of the widget in the application's palette and in the dark one, as <name><lightSuffix>.png
// and <name>-dark.png; nothing when MV_SNAPSHOTS is unset. The palette goes to the application too,
// so children and popups follow it. repaint runs after each change for widgets that paint into a
// buffer of their own. The light palette is back when it returns; true when every picture was written.
inline bool writeSnapshots(QWidget& widget, const QString& name, const std::function<void()>& repaint = {},
                           const QString& lightSuffix = QStringLiteral("-light")) {
  if (snapshotFolder().isEmpty()) return true;
  const QPalette light = QApplication::palette();
  const QPalette own = widget.palette();
  bool written = true;
  for (bool dark : {false, true}) {
    QApplication::setPalette(dark ? darkPalette() : light);
    widget.setPalette(dark ? darkPalette() : own);
    if (repaint) repaint();
    QApplication::processEvents();
    written = saveSnapshot(widget.grab(), name + (dark ? QStringLiteral("-dark") : lightSuffix)) && written;
  }
  QApplication::setPalette(light);
  widget.setPalette(own);
  if (repaint) repaint();
  QApplication::processEvents();
  return written;
}

}  // namespace mv
