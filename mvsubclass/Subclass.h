#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "mvsubclass/CSubclassMessageCol.h"
#include "mvsubclass/WindowMessages.h"

namespace mv {

class ControlFactory;
class PropertyBag;

// Hooks one widget and turns what happens to it into window messages: for every message it reports
// (the message is in Messages, or AllEvents is True) it raises the generic Message event and then
// the one typed event that names the message, its parameters already taken apart. Hosts find the
// events and their parameters by name. The control itself stays hidden and 32 x 32 pixels.
class Subclass : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool AllEvents READ AllEvents WRITE setAllEvents)
  Q_PROPERTY(mv::CSubclassMessageCol* Messages READ Messages)
  Q_PROPERTY(QWidget* hWnd READ hWnd WRITE sethWnd DESIGNABLE false)
  Q_PROPERTY(bool CallWndProc READ CallWndProc WRITE setCallWndProc)

 public:
  static constexpr char kProgId[] = "MvSubclass.SubClass";

  explicit Subclass(QWidget* parent = nullptr);
  ~Subclass() override;

  // Registers kProgId with the factory (the plugin does this when it is loaded).
  static void registerControl(ControlFactory& factory);

  // Default True: every message of the hooked widget raises events; False: only those in Messages.
  // A change tells the container through propertyChanged("AllEvents").
  bool AllEvents() const { return allEvents_; }
  void setAllEvents(bool value);
  // The filter of message numbers; never null, empty on creation.
  CSubclassMessageCol* Messages() const { return messages_; }
  // The hooked widget; nullptr for none, and again once that widget is destroyed.
  QWidget* hWnd() const { return hWnd_.data(); }
  // Unhooks the current widget, then hooks value (nullptr only unhooks). Hooking the same widget
  // again hooks it anew. Other controls on the same widget keep their hooks either way.
  void sethWnd(QWidget* value);
  // Default True: a message goes on to the widget after its events. False: the messages this
  // control reports are kept from the widget and from the controls that hooked it earlier; a
  // handler may set it for the one message it is handling.
  bool CallWndProc() const { return callWndProc_; }
  void setCallWndProc(bool value) { callWndProc_ = value; }

  // The property bag holds one key, "AllEvents" (default True). Init and Read also start a fresh,
  // empty Messages.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

 signals:
  // The events, in their interface order. Coordinates are signed; by-reference arguments are read
  // back after the handlers ran.
  void Message(int lMessage, qintptr wParam, qintptr lParam);
  void WinCreate();
  void WinDestroy();
  void WinMove(int X, int Y);
  void WinSize(int Width, int Height);
  // lWidth and lHeight: the size being dragged to; the limits start at 0 (none) and are then held
  // as the widget's minimum and maximum size.
  void WinSizing(int& lWidth, int& lHeight, int& lMinWidth, int& lMinHeight, int& lMaxWidth, int& lMaxHeight);
  void WinActivate();
  void WinSetFocus();
  void WinKillFocus();
  void WinEnable();
  void WinSetRedraw();
  void WinPaint();
  void WinClose();
  void WinQuit();
  void WinEraseBackground();
  void WinShow();
  void WinPosChanging();
  void WinPosChanged();
  void WinFontChange();
  void ChildActivate();
  void GetMinMaxInfo(mv::MINMAXINFO& MinMaxStruc);
  void NCPaint();
  void NCActivate();
  void NCCreate();
  void NCDestroy();
  void MDINext(int lChildhWnd, bool IsNext);
  void MDIActivate(int lChildhWnd);
  void MDIRestore(int lChildhWnd);
  void MDIMaximize(int lChildhWnd);
  void MDIDestroy(int lChildhWnd);
  void MDICreate();
  void MDITile(int Direction);
  void MDICascade();
  void MDIIconArrange();
  void MDIRefreshMenu();
  void SysColorChange();
  void TimeChange();
  void SysKeyDown();
  void SysKeyUp();
  void DevModeChange();
  void PaintIcon();
  void IconEraseBackground();
  void SetFont();
  void GetFont();
  void OtherWindowCreated();
  void OtherWindowDestroyed();
  void NCMouseDown(int Button);
  void NCMouseMove(int X, int Y);
  void NCMouseUp(int Button);
  void NCDblClick(int Button);
  void KeyDown(int KeyAscii);
  void KeyUp(int KeyAscii);
  void KeyPress(int KeyAscii);
  void Char();
  void SysChar();
  void Command();
  void SysCommand(int lCommand);
  void Timer();
  void HScroll();
  void VScroll();
  void InitMenu();
  void InitMenuPopup();
  void EnterIdle();
  void MouseDown(int Button, int Shift, int X, int Y);
  void MouseMove(int Button, int Shift, int X, int Y);
  void MouseUp(int Button, int Shift, int X, int Y);
  // X and Y in screen pixels; bScrollDown True for a turn towards the user.
  void MouseWheel(int Button, int Shift, int X, int Y, bool bScrollDown);
  void DblClick(int Button, int Shift, int X, int Y);
  void MouseActivate(int lhWnd);
  void MenuEnterLoop();
  void MenuExitLoop();
  void MenuInit();
  void MenuInitPopup();
  void MenuSelect();
  void MenuChar(int KeyAscii);
  void DrawItem();
  void PaletteIsChanging();
  void PaletteChanged();
  void EndSession();
  void AppActivate();
  void AppDeactivate();
  void Compacting();
  void SpoolerStatus(int lCurrentJobs);
  void DropFiles();
  void Paste();
  void Undo();
  void Cut();
  void Copy();

  // Tells the container that a persisted property changed.
  void propertyChanged(const QString& propertyName);

 private:
  friend class WinProc;

  // Raises the events of one message that `window` received. False when the filter let it pass
  // without events. Called by the window procedure; `window` is nullptr once it is destroyed.
  bool reportMessage(WinMessage& message, QWidget* window);
  void raiseTypedEvent(WinMessage& message, QWidget* window);
  void raiseSizing(WinMessage& message, QWidget* window);
  void applyWindowLimits(QWidget* window, int minWidth, int minHeight, int maxWidth, int maxHeight);
  void windowDestroyed();

  bool allEvents_ = true;
  bool callWndProc_ = true;
  bool limitsApplied_ = false;
  CSubclassMessageCol* messages_ = nullptr;
  QPointer<QWidget> hWnd_;
  QWidget* hooked_ = nullptr;  // the hook table's key for hWnd_, valid while the widget dies
};

}  // namespace mv
