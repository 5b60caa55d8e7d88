#pragma once

#include <QObject>
#include <QtGlobal>

class QScrollBar;
class CScheduleCol;
class ScheduleContext;

// The keys of the grid (views 0 to 7). The control sees every key first, also while its edit box
// has the focus: it moves or extends the selector (arrows, Shift+arrows along the time axis) or
// scrolls, resizes the selected item (Shift+arrows, by one ScheduleIncrement at the end, under the
// rules of a mouse resize), steps from item to item (Tab, by position, or ordered: by the host's
// OrderIndex when items have one, else by start), adds an
// item over the selector (Enter), deletes the selected one (Delete, after DeleteItem's question),
// pages and jumps (Page Up/Down, Home/End, with Ctrl also the other bar), opens the find dialog
// (Ctrl+F) and the edit box (F2); then the host hears KeyDown, KeyPress and KeyUp, which it may
// change or clear. Tab and a keyboard resize end without KeyDown. In views 8 and 9 the hosted views
// take their own keys. Key codes are the hosts' virtual keys; Shift holds 1 Shift, 2 Ctrl, 4 Alt.
class KeyboardController : public QObject {
 public:
  explicit KeyboardController(ScheduleContext& context);

  // Sees the keys of the control, its drawing surface and its edit box.
  void attach();

  // The handlers, also for callers that have no Qt event.
  void keyDown(qint16& keyCode, qint16& shift);
  void keyPress(qint16& keyAscii);
  void keyUp(qint16& keyCode, qint16& shift);

  // The selector moves (with Shift: its length along the time axis).
  void ProcessKeyUp(qint16 shift);
  void ProcessKeyDown(qint16 shift);
  void ProcessKeyLeft(qint16 shift);
  void ProcessKeyRight(qint16 shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The steps of keyDown once the control takes keys; False when the key ends without KeyDown.
  bool handle(qint16& keyCode, qint16 shift);
  void tab(qint16 shift);
  // The ordered walk: by the host's ordinals (OrderIndex) when any item has one, else by start.
  static bool hasOrdinals(CScheduleCol& items);
  static qint32 nextByStart(CScheduleCol& items, qint32 current, bool forward);
  void resizeSelected(qint16 keyCode);
  void addAtSelector();
  void deleteSelected();
  // A bar moved by the keyboard: the repaint happens also with AutoRedraw off.
  void scroll(QScrollBar* bar, qint32 delta);
  // One selector step along an axis: back (Up, Left) or forth (Down, Right).
  void moveSelector(bool vertical, bool forth, qint16 shift);

  ScheduleContext& d_;
};
