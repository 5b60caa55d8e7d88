/*
 * Unpacks a window message into an event id and up to five 32-bit arguments, and works out the
 * rectangle of a resize. decodeMessage is one switch whose cases build the result through event or
 * mouse, taking words out of wParam and lParam with the small readers here; makeLong is the
 * reverse of loWord and hiWord. sizingValuesFor and applySizingLimits stand on either side of a
 * WinSizing handler: the first gives it the dragged size, the second turns its answer back into a
 * rectangle. No function keeps state between calls.
 */
#include "mvsubclass/MessageDecoder.h"

namespace mv {
namespace {

// Indexed by the enum value, so the order must match SubclassEvent exactly: WinMove is 4 and its
// name is the fifth entry, counting the empty one for None. A name left out would shift those
// behind it and leave a null pointer at the end.
constexpr const char* kEventNames[kSubclassEventCount + 1] = {
    "",
    "Message", "WinCreate", "WinDestroy", "WinMove", "WinSize", "WinSizing", "WinActivate", "WinSetFocus",
    "WinKillFocus", "WinEnable", "WinSetRedraw", "WinPaint", "WinClose", "WinQuit", "WinEraseBackground",
    "WinShow", "WinPosChanging", "WinPosChanged", "WinFontChange", "ChildActivate", "GetMinMaxInfo",
    "NCPaint", "NCActivate", "NCCreate", "NCDestroy", "MDINext", "MDIActivate", "MDIRestore", "MDIMaximize",
    "MDIDestroy", "MDICreate", "MDITile", "MDICascade", "MDIIconArrange", "MDIRefreshMenu",
    "SysColorChange", "TimeChange", "SysKeyDown", "SysKeyUp", "DevModeChange", "PaintIcon",
    "IconEraseBackground", "SetFont", "GetFont", "OtherWindowCreated", "OtherWindowDestroyed",
    "NCMouseDown", "NCMouseMove", "NCMouseUp", "NCDblClick", "KeyDown", "KeyUp", "KeyPress", "Char",
    "SysChar", "Command", "SysCommand", "Timer", "HScroll", "VScroll", "InitMenu", "InitMenuPopup",
    "EnterIdle", "MouseDown", "MouseMove", "MouseUp", "MouseWheel", "DblClick", "MouseActivate",
    "MenuEnterLoop", "MenuExitLoop", "MenuInit", "MenuInitPopup", "MenuSelect", "MenuChar", "DrawItem",
    "PaletteIsChanging", "PaletteChanged", "EndSession", "AppActivate", "AppDeactivate", "Compacting",
    "SpoolerStatus", "DropFiles", "Paste", "Undo", "Cut", "Copy",
};

// Drops the upper half of a 64-bit parameter, so bit 31 becomes the sign whether or not the value
// was sign-extended.
qint32 low32(qintptr value) { return static_cast<qint32>(static_cast<quint32>(static_cast<quintptr>(value))); }

// Character and key codes are never negative, so their word is read unsigned: a character at or
// above U+8000 keeps its code.
qint32 codeWord(qintptr value) { return static_cast<qint32>(static_cast<quintptr>(value) & 0xFFFFu); }

DecodedMessage event(SubclassEvent e) { return DecodedMessage{e, {}, 0}; }

DecodedMessage event(SubclassEvent e, std::initializer_list<qint32> args) {
  DecodedMessage d{e, {}, 0};
  // args holds five values, the number MouseWheel uses; a longer list would write past it, so an
  // event with more needs a larger array.
  for (qint32 a : args) d.args[static_cast<size_t>(d.argCount++)] = a;
  return d;
}

// button is the one that changed for down, up and double click, and the sum of those held for a
// move. The position is signed, since a drag can leave the widget to the left or above.
DecodedMessage mouse(SubclassEvent e, qint32 button, qintptr wParam, qintptr lParam) {
  return event(e, {button, shiftMask(wParam), loWord(lParam), hiWord(lParam)});
}

}  // namespace

const char* subclassEventName(SubclassEvent e) {
  const int id = static_cast<int>(e);
  return id >= 0 && id <= kSubclassEventCount ? kEventNames[id] : "";
}

// The cast to qint16 brings the sign back: 0xFFF6 reads as -10.
qint32 loWord(qintptr value) { return static_cast<qint16>(static_cast<quint16>(low32(value) & 0xFFFF)); }

qint32 hiWord(qintptr value) {
  return static_cast<qint16>(static_cast<quint16>((static_cast<quint32>(low32(value)) >> 16) & 0xFFFF));
}

// Each word passes through quint16 so that a negative low word does not spill into the high one:
// makeLong(-1, 5) is 0x0005FFFF, which loWord and hiWord read back as -1 and 5.
qintptr makeLong(int lo, int hi) {
  return static_cast<qintptr>((static_cast<quint32>(static_cast<quint16>(lo))) |
                              (static_cast<quint32>(static_cast<quint16>(hi)) << 16));
}

// Left and middle held give 1 + 4 = 5. The flags sit in the low word, so a wheel delta in the high
// word does not disturb the sum.
qint32 buttonMask(qintptr wParam) {
  const qint32 flags = low32(wParam);
  return ((flags & MK_LBUTTON) ? 1 : 0) + ((flags & MK_RBUTTON) ? 2 : 0) + ((flags & MK_MBUTTON) ? 4 : 0);
}

qint32 shiftMask(qintptr wParam) {
  const qint32 flags = low32(wParam);
  return ((flags & MK_SHIFT) ? 1 : 0) + ((flags & MK_CONTROL) ? 2 : 0);
}

// The cases fix the number and order of args that Subclass::raiseTypedEvent reads by index, so a
// change here needs the same change there.
DecodedMessage decodeMessage(int message, qintptr wParam, qintptr lParam) {
  using E = SubclassEvent;
  switch (message) {
    case WM_CREATE: return event(E::WinCreate);
    case WM_DESTROY: return event(E::WinDestroy);
    case WM_MOVE: return event(E::WinMove, {loWord(lParam), hiWord(lParam)});
    case WM_SIZE: return event(E::WinSize, {loWord(lParam), hiWord(lParam)});
    case WM_SIZING: return event(E::WinSizing);
    case WM_ACTIVATE: return event(E::WinActivate);
    case WM_SETFOCUS: return event(E::WinSetFocus);
    case WM_KILLFOCUS: return event(E::WinKillFocus);
    case WM_ENABLE: return event(E::WinEnable);
    case WM_PAINT: return event(E::WinPaint);
    case WM_CLOSE: return event(E::WinClose);
    case WM_ERASEBKGND: return event(E::WinEraseBackground);
    case WM_SHOWWINDOW: return event(E::WinShow);
    case WM_WINDOWPOSCHANGING: return event(E::WinPosChanging);
    case WM_WINDOWPOSCHANGED: return event(E::WinPosChanged);
    case WM_FONTCHANGE: return event(E::WinFontChange);
    // One message, two events: wParam is nonzero when the application is being activated.
    case WM_ACTIVATEAPP: return event(low32(wParam) != 0 ? E::AppActivate : E::AppDeactivate);
    case WM_ENDSESSION: return event(E::EndSession);
    case WM_SYSCOLORCHANGE: return event(E::SysColorChange);
    case WM_CHILDACTIVATE: return event(E::ChildActivate);
    case WM_GETMINMAXINFO: return event(E::GetMinMaxInfo);
    case WM_PAINTICON: return event(E::PaintIcon);
    case WM_SPOOLERSTATUS: return event(E::SpoolerStatus, {low32(lParam)});
    case WM_COMPACTING: return event(E::Compacting);
    case WM_NCCREATE: return event(E::NCCreate);
    case WM_NCDESTROY: return event(E::NCDestroy);
    case WM_NCPAINT: return event(E::NCPaint);
    case WM_NCACTIVATE: return event(E::NCActivate);
    case WM_NCMOUSEMOVE: return event(E::NCMouseMove, {loWord(lParam), hiWord(lParam)});
    case WM_NCLBUTTONDOWN: return event(E::NCMouseDown, {1});
    case WM_NCRBUTTONDOWN: return event(E::NCMouseDown, {2});
    case WM_NCMBUTTONDOWN: return event(E::NCMouseDown, {4});
    case WM_NCLBUTTONUP: return event(E::NCMouseUp, {1});
    case WM_NCRBUTTONUP: return event(E::NCMouseUp, {2});
    case WM_NCMBUTTONUP: return event(E::NCMouseUp, {4});
    case WM_NCLBUTTONDBLCLK: return event(E::NCDblClick, {1});
    case WM_NCRBUTTONDBLCLK: return event(E::NCDblClick, {2});
    case WM_NCMBUTTONDBLCLK: return event(E::NCDblClick, {4});
    case WM_KEYDOWN: return event(E::KeyDown, {codeWord(wParam)});
    case WM_KEYUP: return event(E::KeyUp, {codeWord(wParam)});
    // WM_CHAR raises KeyPress, not Char, and WM_SYSCHAR has no case, so it raises only the generic
    // Message.
    case WM_CHAR: return event(E::KeyPress, {codeWord(wParam)});
    case WM_SYSKEYDOWN: return event(E::SysKeyDown);
    case WM_SYSKEYUP: return event(E::SysKeyUp);
    // The system uses the low four bits of a system command itself, so they are cleared: 0xF012
    // becomes 0xF010.
    case WM_SYSCOMMAND: return event(E::SysCommand, {low32(wParam) & ~0xF});
    case WM_HSCROLL: return event(E::HScroll);
    case WM_VSCROLL: return event(E::VScroll);
    case WM_MOUSEMOVE: return mouse(E::MouseMove, buttonMask(wParam), wParam, lParam);
    case WM_LBUTTONDOWN: return mouse(E::MouseDown, 1, wParam, lParam);
    case WM_RBUTTONDOWN: return mouse(E::MouseDown, 2, wParam, lParam);
    case WM_MBUTTONDOWN: return mouse(E::MouseDown, 4, wParam, lParam);
    case WM_LBUTTONUP: return mouse(E::MouseUp, 1, wParam, lParam);
    case WM_RBUTTONUP: return mouse(E::MouseUp, 2, wParam, lParam);
    case WM_MBUTTONUP: return mouse(E::MouseUp, 4, wParam, lParam);
    case WM_LBUTTONDBLCLK: return mouse(E::DblClick, 1, wParam, lParam);
    case WM_RBUTTONDBLCLK: return mouse(E::DblClick, 2, wParam, lParam);
    case WM_MBUTTONDBLCLK: return mouse(E::DblClick, 4, wParam, lParam);
    case WM_MOUSEWHEEL:
      // The delta is the high word, so its sign is bit 31 of wParam: a delta of -120 is 0xFF88
      // there and makes the last argument 1. The amount itself is not passed on.
      return event(E::MouseWheel, {buttonMask(wParam), shiftMask(wParam), loWord(lParam), hiWord(lParam),
                                   low32(wParam) < 0 ? 1 : 0});
    case WM_MOUSEACTIVATE: return event(E::MouseActivate, {low32(wParam)});
    case WM_ENTERMENULOOP: return event(E::MenuEnterLoop);
    case WM_EXITMENULOOP: return event(E::MenuExitLoop);
    case WM_INITMENU: return event(E::MenuInit);
    case WM_INITMENUPOPUP: return event(E::MenuInitPopup);
    case WM_MENUSELECT: return event(E::MenuSelect);
    case WM_MENUCHAR: return event(E::MenuChar, {codeWord(wParam)});
    case WM_PALETTEISCHANGING: return event(E::PaletteIsChanging);
    case WM_PALETTECHANGED: return event(E::PaletteChanged);
    case WM_DRAWITEM: return event(E::DrawItem);
    case WM_PASTE: return event(E::Paste);
    case WM_UNDO: return event(E::Undo);
    case WM_CUT: return event(E::Cut);
    case WM_COPY: return event(E::Copy);
    case WM_DROPFILES: return event(E::DropFiles);
    case WM_MDICREATE: return event(E::MDICreate);
    case WM_MDIDESTROY: return event(E::MDIDestroy, {low32(wParam)});
    case WM_MDIACTIVATE: return event(E::MDIActivate, {low32(wParam)});
    case WM_MDIRESTORE: return event(E::MDIRestore, {low32(wParam)});
    // The second argument is 1 when lParam is 0, which asks for the next child window; a nonzero
    // lParam asks for the previous one.
    case WM_MDINEXT: return event(E::MDINext, {low32(wParam), lParam == 0 ? 1 : 0});
    case WM_MDIMAXIMIZE: return event(E::MDIMaximize, {low32(wParam)});
    case WM_MDITILE: return event(E::MDITile, {(low32(wParam) & 1) ? MDITILE_HORIZONTAL : MDITILE_VERTICAL});
    case WM_MDICASCADE: return event(E::MDICascade);
    case WM_MDIICONARRANGE: return event(E::MDIIconArrange);
    case WM_MDIREFRESHMENU: return event(E::MDIRefreshMenu);
    default: return event(E::None);
  }
}

SizingValues sizingValuesFor(const RECT& dragged) {
  SizingValues v;
  v.lWidth = dragged.Right - dragged.Left;
  v.lHeight = dragged.Bottom - dragged.Top;
  return v;
}

// With Left 100, a width of 500, a maximum of 400 and a minimum of 450, the width goes 500, 400,
// 450 and Right becomes 550. A limit of 0 or less is skipped.
RECT applySizingLimits(const RECT& dragged, const SizingValues& values) {
  qint32 width = values.lWidth;
  qint32 height = values.lHeight;
  if (values.lMaxWidth > 0 && values.lMaxWidth < width) width = values.lMaxWidth;
  if (values.lMaxHeight > 0 && values.lMaxHeight < height) height = values.lMaxHeight;
  if (values.lMinWidth > 0 && width < values.lMinWidth) width = values.lMinWidth;
  if (values.lMinHeight > 0 && height < values.lMinHeight) height = values.lMinHeight;
  RECT result = dragged;
  result.Right = dragged.Left + width;
  result.Bottom = dragged.Top + height;
  return result;
}

}  // namespace mv
