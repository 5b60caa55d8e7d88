#pragma once

#include <QPixmap>
#include <QString>

// The control's own 16 x 16 pictures (its private image list): "bell", "continuedn",
// "continueup", "check", "flag", "clock", "recur" and "lt", with transparent backgrounds. The
// picture comes at the device pixel ratio asked for (1 or 2, the nearer), so it stays sharp on a
// high-DPI screen; its logical size is 16 x 16 either way. Any other key gives a null picture.
QPixmap BuiltInIcon(const QString& key, qreal devicePixelRatio = 1.0);
