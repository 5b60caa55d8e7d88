#pragma once

#include <QIcon>

// The pictures of the editors, drawn as vectors at whatever size and pixel ratio they are shown, in
// the palette's text colour (plus a few fixed signal colours: the red flag, the yellow warning).
namespace EditorIcons {

enum class Kind { Clock, Bell, Warning, Save, Recurrence, Flag, Clip, Delete, Up, Down, Note };

QIcon icon(Kind kind);
// A pixmap of the icon at a logical size, sharp at the given pixel ratio.
QPixmap pixmap(Kind kind, int size, qreal devicePixelRatio = 1.0);

}  // namespace EditorIcons
