#pragma once

#include <array>

#include "mvsubclass/WindowMessages.h"

// Taking a window message apart into the typed event it raises. Pure functions, kept apart from the
// control so that the whole table can be checked without a window.
namespace mv {

// The events of the subclass control in interface order; each value is the event's dispatch id.
enum class SubclassEvent : int {
  None = 0,
  Message, WinCreate, WinDestroy, WinMove, WinSize, WinSizing, WinActivate, WinSetFocus, WinKillFocus,
  WinEnable, WinSetRedraw, WinPaint, WinClose, WinQuit, WinEraseBackground, WinShow, WinPosChanging,
  WinPosChanged, WinFontChange, ChildActivate, GetMinMaxInfo, NCPaint, NCActivate, NCCreate, NCDestroy,
  MDINext, MDIActivate, MDIRestore, MDIMaximize, MDIDestroy, MDICreate, MDITile, MDICascade,
  MDIIconArrange, MDIRefreshMenu, SysColorChange, TimeChange, SysKeyDown, SysKeyUp, DevModeChange,
  PaintIcon, IconEraseBackground, SetFont, GetFont, OtherWindowCreated, OtherWindowDestroyed,
  NCMouseDown, NCMouseMove, NCMouseUp, NCDblClick, KeyDown, KeyUp, KeyPress, Char, SysChar, Command,
  SysCommand, Timer, HScroll, VScroll, InitMenu, InitMenuPopup, EnterIdle, MouseDown, MouseMove,
  MouseUp, MouseWheel, DblClick, MouseActivate, MenuEnterLoop, MenuExitLoop, MenuInit, MenuInitPopup,
  MenuSelect, MenuChar, DrawItem, PaletteIsChanging, PaletteChanged, EndSession, AppActivate,
  AppDeactivate, Compacting, SpoolerStatus, DropFiles, Paste, Undo, Cut, Copy,
};
inline constexpr int kSubclassEventCount = 88;

// The event's name as hosts find it ("MouseWheel"); "" for None.
const char* subclassEventName(SubclassEvent event);

// A message taken apart: its typed event and that event's by-value arguments in order, booleans
// as 1 or 0. WinSizing and GetMinMaxInfo have no arguments here: their record is behind lParam.
struct DecodedMessage {
  SubclassEvent event = SubclassEvent::None;
  std::array<qint32, 5> args{};
  int argCount = 0;
};

// The typed event (message, wParam, lParam) raises and its arguments; None for a message that
// raises only the generic Message (WM_NCCALCSIZE, WM_NCHITTEST and WM_TIMECHANGE among them).
DecodedMessage decodeMessage(int message, qintptr wParam, qintptr lParam);

// Bits 0-15 and 16-31 of a parameter, read as signed 16-bit numbers (0xFFFF gives -1).
qint32 loWord(qintptr value);
qint32 hiWord(qintptr value);
// Two 16-bit words packed into a parameter the way messages carry coordinates and sizes.
qintptr makeLong(int lo, int hi);
// 1 left, 2 right, 4 middle, summed from a mouse message's key-state flags.
qint32 buttonMask(qintptr wParam);
// 1 Shift, 2 Ctrl, summed from the same flags.
qint32 shiftMask(qintptr wParam);

// The six by-reference values of WinSizing. A limit of 0 means none.
struct SizingValues {
  qint32 lWidth = 0;
  qint32 lHeight = 0;
  qint32 lMinWidth = 0;
  qint32 lMinHeight = 0;
  qint32 lMaxWidth = 0;
  qint32 lMaxHeight = 0;
};

// Width and height of the dragged rectangle, no limits.
SizingValues sizingValuesFor(const RECT& dragged);
// The rectangle after a handler's values: left and top stay; the width and height are the
// handler's, held to its limits, maxima first, so a minimum wins over a smaller maximum.
RECT applySizingLimits(const RECT& dragged, const SizingValues& values);

}  // namespace mv
