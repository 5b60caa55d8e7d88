#pragma once

#include <QtCore/qnamespace.h>
#include <array>

#include "mvsubclass/WindowMessages.h"
#include "platform/VirtualKeys.h"

class QEvent;
class QWidget;

namespace mv {

// The messages one Qt event becomes, in the order a window would receive them. A WM_SIZING's lParam
// points at sizingRect, so a translation is filled in place and never copied.
struct Translation {
  static constexpr int kCapacity = 4;

  std::array<WinMessage, kCapacity> messages{};
  int count = 0;
  RECT sizingRect;

  Translation() = default;
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  void add(int message, qintptr wParam = 0, qintptr lParam = 0);
};

// Fills `out` with what the window procedure of `widget` would receive for `event`: mouse buttons,
// moves and the wheel, keys and their characters, paint, size (and sizing, for a window the user
// resizes), move, show and hide, focus, enabling, activation, close, theme colours and dropped
// files. Other events give nothing.
void translateEvent(QWidget* widget, QEvent* event, Translation& out);

// MK_ flags for held buttons and modifiers.
int mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace mv
