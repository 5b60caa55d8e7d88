/*
 * Reports the messages of another widget as Qt signals. Setting hWnd hooks the widget through
 * WinProc; reportMessage filters each message it is given, emits the generic Message and lets
 * raiseTypedEvent decode it and emit the typed signal. WinSizing and GetMinMaxInfo have a record
 * behind lParam, and what their handlers leave is written back there. hooked_ names the widget to
 * unhook, so it must be cleared whenever the hook ends; limitsApplied_ remembers whether size
 * limits set from here are in force.
 */
#include "mvsubclass/Subclass.h"

#include "mvsubclass/MessageDecoder.h"
#include "mvsubclass/WinProc.h"
#include "platform/ControlFactory.h"
#include "platform/ErrorBox.h"
#include "platform/PropertyBag.h"

namespace mv {
namespace {

constexpr char kModule[] = "Subclass";
constexpr char kAllEvents[] = "AllEvents";
constexpr int kControlSize = 32;  // 480 twips

}  // namespace

Subclass::Subclass(QWidget* parent) : QWidget(parent), messages_(new CSubclassMessageCol(this)) {
  setFixedSize(kControlSize, kControlSize);
  // Hosts add it at run time and never show it; it stays hidden when its parent is shown.
  hide();
}

Subclass::~Subclass() {
  // An exception must not leave a destructor, so errors stop here. WinProc was given this pointer
  // in sethWnd, so the hook has to end with the control.
  ignoreErrors([&] {
    if (hooked_) WinProc::instance().UnhookWindow(hooked_, this);
  });
}

void Subclass::registerControl(ControlFactory& factory) {
  factory.registerControl(QString::fromLatin1(kProgId), [](QWidget* parent) -> QObject* { return new Subclass(parent); });
}

void Subclass::setAllEvents(bool value) {
  if (allEvents_ == value) return;
  allEvents_ = value;
  emit propertyChanged(QString::fromLatin1(kAllEvents));
}

void Subclass::sethWnd(QWidget* value) {
  reportErrors(kModule, "hWnd", [&] {
    // The old hook ends before the new one starts, even when the same widget is set again. hooked_
    // is filled only after HookWindow returns, so if that throws, the destructor has nothing to
    // unhook.
    if (hooked_) WinProc::instance().UnhookWindow(hooked_, this);
    hooked_ = nullptr;
    hWnd_ = value;
    limitsApplied_ = false;
    if (value) {
      WinProc::instance().HookWindow(value, this);
      hooked_ = value;
    }
  });
}

// Drops the pointers without calling UnhookWindow, so neither the destructor nor the next sethWnd
// passes on a widget that is gone.
void Subclass::windowDestroyed() {
  hooked_ = nullptr;
  hWnd_ = nullptr;
  limitsApplied_ = false;
}

void Subclass::InitProperties() {
  reportErrors(kModule, "InitProperties", [&] {
    // Replaced rather than cleared, so no Refresh is raised for each element; connections to the
    // old collection end with it, and pointers to it become invalid.
    delete messages_;
    messages_ = new CSubclassMessageCol(this);
    allEvents_ = true;
  });
}

void Subclass::ReadProperties(const PropertyBag& bag) {
  reportErrors(kModule, "ReadProperties", [&] {
    delete messages_;
    messages_ = new CSubclassMessageCol(this);
    // Only AllEvents is read, and a bag without it gives true. When it is false the new filter is
    // empty, so no message is reported until Add is called.
    allEvents_ = bag.ReadProperty(QString::fromLatin1(kAllEvents), true).toBool();
  });
}

void Subclass::WriteProperties(PropertyBag& bag) const {
  reportErrors(kModule, "WriteProperties", [&] { bag.WriteProperty(QString::fromLatin1(kAllEvents), allEvents_, true); });
}

// Returns false when the filter holds the message back, and true once Message was emitted, even if
// a handler of it failed or deleted the control. With AllEvents False and only WM_PAINT added,
// WM_SIZE gives false and raises neither event.
bool Subclass::reportMessage(WinMessage& message, QWidget* window) {
  if (!allEvents_ && !messages_->Exists(message.message)) return false;
  // A Message handler may delete this control; the QPointer then turns null and no member is
  // touched after it.
  QPointer<Subclass> self(this);
  // A failing handler of the generic event does not keep the typed event or the widget from the message.
  ignoreErrors([&] { emit Message(message.message, message.wParam, message.lParam); });
  if (self) raiseTypedEvent(message, window);
  return true;
}

void Subclass::raiseTypedEvent(WinMessage& m, QWidget* window) {
  using E = SubclassEvent;
  const DecodedMessage d = decodeMessage(m.message, m.wParam, m.lParam);
  if (d.event == E::None) return;
  const auto& a = d.args;
  reportErrors(kModule, subclassEventName(d.event), [&] {
    switch (d.event) {
      case E::WinCreate: emit WinCreate(); break;
      case E::WinDestroy: emit WinDestroy(); break;
      case E::WinMove: emit WinMove(a[0], a[1]); break;
      case E::WinSize: emit WinSize(a[0], a[1]); break;
      case E::WinSizing: raiseSizing(m, window); break;
      case E::WinActivate: emit WinActivate(); break;
      case E::WinSetFocus: emit WinSetFocus(); break;
      case E::WinKillFocus: emit WinKillFocus(); break;
      case E::WinEnable: emit WinEnable(); break;
      case E::WinPaint: emit WinPaint(); break;
      case E::WinClose: emit WinClose(); break;
      case E::WinEraseBackground: emit WinEraseBackground(); break;
      case E::WinShow: emit WinShow(); break;
      case E::WinPosChanging: emit WinPosChanging(); break;
      case E::WinPosChanged: emit WinPosChanged(); break;
      case E::WinFontChange: emit WinFontChange(); break;
      case E::ChildActivate: emit ChildActivate(); break;
      case E::GetMinMaxInfo:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam)) {
          // Handlers work on a copy, so one that throws leaves the caller's record as it was; a
          // null lParam raises no event.
          MINMAXINFO copy = *info;
          emit GetMinMaxInfo(copy);
          *info = copy;
        }
        break;
      case E::NCPaint: emit NCPaint(); break;
      case E::NCActivate: emit NCActivate(); break;
      case E::NCCreate: emit NCCreate(); break;
      case E::NCDestroy: emit NCDestroy(); break;
      case E::MDINext: emit MDINext(a[0], a[1] != 0); break;
      case E::MDIActivate: emit MDIActivate(a[0]); break;
      case E::MDIRestore: emit MDIRestore(a[0]); break;
      case E::MDIMaximize: emit MDIMaximize(a[0]); break;
      case E::MDIDestroy: emit MDIDestroy(a[0]); break;
      case E::MDICreate: emit MDICreate(); break;
      case E::MDITile: emit MDITile(a[0]); break;
      case E::MDICascade: emit MDICascade(); break;
      case E::MDIIconArrange: emit MDIIconArrange(); break;
      case E::MDIRefreshMenu: emit MDIRefreshMenu(); break;
      case E::SysColorChange: emit SysColorChange(); break;
      case E::SysKeyDown: emit SysKeyDown(); break;
      case E::SysKeyUp: emit SysKeyUp(); break;
      case E::PaintIcon: emit PaintIcon(); break;
      case E::NCMouseDown: emit NCMouseDown(a[0]); break;
      case E::NCMouseMove: emit NCMouseMove(a[0], a[1]); break;
      case E::NCMouseUp: emit NCMouseUp(a[0]); break;
      case E::NCDblClick: emit NCDblClick(a[0]); break;
      case E::KeyDown: emit KeyDown(a[0]); break;
      case E::KeyUp: emit KeyUp(a[0]); break;
      case E::KeyPress: emit KeyPress(a[0]); break;
      case E::SysCommand: emit SysCommand(a[0]); break;
      case E::HScroll: emit HScroll(); break;
      case E::VScroll: emit VScroll(); break;
      case E::MouseDown: emit MouseDown(a[0], a[1], a[2], a[3]); break;
      case E::MouseMove: emit MouseMove(a[0], a[1], a[2], a[3]); break;
      case E::MouseUp: emit MouseUp(a[0], a[1], a[2], a[3]); break;
      case E::MouseWheel: emit MouseWheel(a[0], a[1], a[2], a[3], a[4] != 0); break;
      case E::DblClick: emit DblClick(a[0], a[1], a[2], a[3]); break;
      case E::MouseActivate: emit MouseActivate(a[0]); break;
      case E::MenuEnterLoop: emit MenuEnterLoop(); break;
      case E::MenuExitLoop: emit MenuExitLoop(); break;
      case E::MenuInit: emit MenuInit(); break;
      case E::MenuInitPopup: emit MenuInitPopup(); break;
      case E::MenuSelect: emit MenuSelect(); break;
      case E::MenuChar: emit MenuChar(a[0]); break;
      case E::DrawItem: emit DrawItem(); break;
      case E::PaletteIsChanging: emit PaletteIsChanging(); break;
      case E::PaletteChanged: emit PaletteChanged(); break;
      case E::EndSession: emit EndSession(); break;
      case E::AppActivate: emit AppActivate(); break;
      case E::AppDeactivate: emit AppDeactivate(); break;
      case E::Compacting: emit Compacting(); break;
      case E::SpoolerStatus: emit SpoolerStatus(a[0]); break;
      case E::DropFiles: emit DropFiles(); break;
      case E::Paste: emit Paste(); break;
      case E::Undo: emit Undo(); break;
      case E::Cut: emit Cut(); break;
      case E::Copy: emit Copy(); break;
      default: break;  // declared events that no message raises
    }
  });
}

void Subclass::raiseSizing(WinMessage& m, QWidget* window) {
  auto* rect = reinterpret_cast<RECT*>(m.lParam);
  if (!rect) return;
  // Handlers change v through the signal's references, and the result goes back through lParam. A
  // 300 by 200 drag with lMinWidth set to 320 makes the rectangle 320 wide and the window's
  // minimum width 320.
  SizingValues v = sizingValuesFor(*rect);
  emit WinSizing(v.lWidth, v.lHeight, v.lMinWidth, v.lMinHeight, v.lMaxWidth, v.lMaxHeight);
  *rect = applySizingLimits(*rect, v);
  applyWindowLimits(window, v.lMinWidth, v.lMinHeight, v.lMaxWidth, v.lMaxHeight);
}

// The limits become the window's minimum and maximum size, so the window system holds every later
// drag to them. A control whose handlers never set limits leaves the window's own sizes alone.
void Subclass::applyWindowLimits(QWidget* window, int minWidth, int minHeight, int maxWidth, int maxHeight) {
  const bool any = minWidth > 0 || minHeight > 0 || maxWidth > 0 || maxHeight > 0;
  // With no limits now but some applied before, it goes on once, to lift the old ones; after that
  // limitsApplied_ is false and the window is left alone.
  if (!window || (!any && !limitsApplied_)) return;
  limitsApplied_ = any;
  // Zero or negative minimums become 0, and a missing maximum becomes QWIDGETSIZE_MAX, Qt's value
  // for no limit. A minimum of 300 with a maximum of 200 gives a maximum of 300, which agrees with
  // applySizingLimits.
  const QSize minimum(qBound(0, minWidth, QWIDGETSIZE_MAX), qBound(0, minHeight, QWIDGETSIZE_MAX));
  // A minimum wins over a smaller maximum.
  const QSize maximum(maxWidth > 0 ? qBound(minimum.width(), maxWidth, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX,
                      maxHeight > 0 ? qBound(minimum.height(), maxHeight, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX);
  window->setMaximumSize(maximum);
  window->setMinimumSize(minimum);
}

}  // namespace mv
