/*
 * Holds the sample messages that the decoder test runs through, each with the event and arguments
 * it must give. The rows cover negative coordinates, button and key masks, extra bits in wParam
 * and messages without a typed event. Arguments must match in number as well as in value, because
 * the test compares whole lists.
 */
#pragma once

#include <QList>

#include "mvsubclass/MessageDecoder.h"

namespace mv::testing {

// (message, wParam, lParam) and the typed event it raises with its arguments.
struct MessageCase {
  int message;
  qintptr wParam;
  qintptr lParam;
  // None marks a message that must raise no typed event; its args are then empty.
  SubclassEvent event;
  // In the order of the signal's parameters, with a bool written as 0 or 1.
  QList<qint32> args;
};

inline QList<MessageCase> messageCases() {
  using E = SubclassEvent;
  // The high word 0xFF88 is 65416 unsigned, and 65416 - 65536 = -120.
  const qintptr wheelDown = static_cast<qintptr>(0xFF880000u);  // delta -120: towards the user
  // Buttons count 1 for left, 2 for right and 4 for middle; Shift counts 1 and Control 2. A move
  // adds up the held buttons (left and middle give 5), whereas a press names only the button that
  // changed: WM_RBUTTONDOWN with left held gives 2. Size 0x00C80190 splits into width 0x0190 = 400
  // and height 0x00C8 = 200. System command 61458 is 0xF012, and dropping its low four bits leaves
  // SC_MOVE, 0xF010. For tiling, 3 and 2 differ only in the low bit, which picks the direction.
  return {
      {WM_MOVE, 0, makeLong(-1, 20), E::WinMove, {-1, 20}},
      {WM_SIZE, 0, 0x00C80190, E::WinSize, {400, 200}},
      {WM_MOUSEWHEEL, wheelDown | MK_LBUTTON | MK_CONTROL, 0x00640032, E::MouseWheel, {1, 2, 50, 100, 1}},
      {WM_MOUSEWHEEL, 0x00780000 | MK_MBUTTON | MK_SHIFT, 0xFFFF0005, E::MouseWheel, {4, 1, 5, -1, 0}},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON | MK_CONTROL, 0xFFFFFFFF, E::MouseMove, {5, 2, -1, -1}},
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON | MK_SHIFT, makeLong(3, 4), E::MouseDown, {2, 1, 3, 4}},
      {WM_LBUTTONDOWN, MK_LBUTTON, makeLong(0, 0), E::MouseDown, {1, 0, 0, 0}},
      {WM_MBUTTONUP, MK_CONTROL | MK_SHIFT, makeLong(-32768, 32767), E::MouseUp, {4, 3, -32768, 32767}},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, makeLong(7, 8), E::DblClick, {1, 0, 7, 8}},
      {WM_RBUTTONDBLCLK, 0, makeLong(7, 8), E::DblClick, {2, 0, 7, 8}},
      {WM_ACTIVATEAPP, 1, 0, E::AppActivate, {}},
      {WM_ACTIVATEAPP, 0, 0, E::AppDeactivate, {}},
      {WM_SYSCOMMAND, 61458, 0, E::SysCommand, {SC_MOVE}},
      {WM_KEYDOWN, 0x41, 1, E::KeyDown, {0x41}},
      {WM_KEYUP, 0x10025, 0, E::KeyUp, {0x25}},
      {WM_CHAR, 0x61, 1, E::KeyPress, {0x61}},
      {WM_CHAR, 0x8FA8, 1, E::KeyPress, {0x8FA8}},  // a character at or above U+8000 keeps its code
      {WM_MENUCHAR, 0x00010061, 0, E::MenuChar, {0x61}},
      {WM_NCLBUTTONDOWN, 2, 0, E::NCMouseDown, {1}},
      {WM_NCMBUTTONUP, 2, 0, E::NCMouseUp, {4}},
      {WM_NCRBUTTONDBLCLK, 2, 0, E::NCDblClick, {2}},
      {WM_NCMOUSEMOVE, 2, makeLong(-10, 300), E::NCMouseMove, {-10, 300}},
      {WM_MDINEXT, 77, 0, E::MDINext, {77, 1}},
      {WM_MDINEXT, 77, 1, E::MDINext, {77, 0}},
      {WM_MDITILE, 3, 0, E::MDITile, {MDITILE_HORIZONTAL}},
      {WM_MDITILE, 2, 0, E::MDITile, {MDITILE_VERTICAL}},
      {WM_MDIACTIVATE, 12, 0, E::MDIActivate, {12}},
      {WM_MDIDESTROY, 13, 0, E::MDIDestroy, {13}},
      {WM_SPOOLERSTATUS, 0, 4, E::SpoolerStatus, {4}},
      {WM_MOUSEACTIVATE, 1234, 0, E::MouseActivate, {1234}},
      {WM_INITMENU, 0, 0, E::MenuInit, {}},
      {WM_INITMENUPOPUP, 0, 0, E::MenuInitPopup, {}},
      {WM_CLOSE, 0, 0, E::WinClose, {}},
      {WM_PAINT, 0, 0, E::WinPaint, {}},
      {WM_SHOWWINDOW, 1, 0, E::WinShow, {}},
      {WM_SYSKEYDOWN, 0x46, 0, E::SysKeyDown, {}},
      {WM_COPY, 0, 0, E::Copy, {}},
      {WM_DESTROY, 0, 0, E::WinDestroy, {}},
      {WM_NCDESTROY, 0, 0, E::NCDestroy, {}},
      {WM_NCCALCSIZE, 1, 0, E::None, {}},
      {WM_NCHITTEST, 0, 0, E::None, {}},
      {WM_TIMECHANGE, 0, 0, E::None, {}},
      {WM_SETTEXT, 0, 0, E::None, {}},
      {WM_SYSCHAR, 0x66, 0, E::None, {}},
  };
}

}  // namespace mv::testing
