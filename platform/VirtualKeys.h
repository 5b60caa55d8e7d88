#pragma once

#include <QtCore/qnamespace.h>

namespace mv {

// The virtual-key code of a Qt key, as hosts of the controls receive it in their key events
// (letters and digits their capitals' codes, F1 112, Enter 13, Delete 46...); 0 for a key without one.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace mv
