/*
 * Turns a Qt event into the window messages it stands for, with wParam and lParam packed the way
 * MessageDecoder.cpp unpacks them. translateEvent picks by event type and hands mouse buttons,
 * keys and resizes to helpers. Results are appended through Translation::add, so the order of the
 * calls is the order of the messages. The widget and the event are only read; an event type
 * without a case adds nothing.
 */
#include "mvsubclass/EventTranslator.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include "mvsubclass/MessageDecoder.h"

namespace mv {
namespace {

constexpr int kWaInactive = 0;
constexpr int kWaActive = 1;
constexpr int kSizeRestored = 0;
constexpr int kSizeMinimized = 1;
constexpr int kSizeMaximized = 2;
// A QResizeEvent does not say which edge was dragged, so the bottom right corner is given for
// every drag.
constexpr int kSizingBottomRight = 8;

// Keystroke flags of lParam: repeat count 1, context code (Alt held), previous state, transition.
qintptr keyLParam(bool alt, bool previouslyDown, bool released) {
  // Alt held on a repeated press gives 0x60000001; a release without Alt gives 0xC0000001.
  quint32 flags = 1;
  if (alt) flags |= 1u << 29;
  if (previouslyDown) flags |= 1u << 30;
  if (released) flags |= 1u << 31;
  return static_cast<qintptr>(flags);
}

void translateMouseButton(const QMouseEvent* e, int left, int right, int middle, Translation& out) {
  int message = 0;
  switch (e->button()) {
    case Qt::LeftButton: message = left; break;
    case Qt::RightButton: message = right; break;
    case Qt::MiddleButton: message = middle; break;
    // Other buttons, such as the back button, have no message here and add nothing.
    default: return;
  }
  const QPoint p = e->position().toPoint();
  out.add(message, mouseKeyState(e->buttons(), e->modifiers()), makeLong(p.x(), p.y()));
}

void translateKey(const QKeyEvent* e, bool released, Translation& out) {
  const bool alt = e->modifiers().testFlag(Qt::AltModifier);
  // A key without a virtual key code gets no key message, but on a press its text below still
  // becomes character messages.
  if (const int vk = virtualKeyCode(e->key(), e->modifiers())) {
    const int message = released ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
    // A key being released was down before, so its previous-state bit is set, as it is for an
    // auto-repeat.
    out.add(message, vk, keyLParam(alt, released || e->isAutoRepeat(), released));
  }
  if (released) return;
  // One character message per UTF-16 unit, as a window receives them after translation.
  for (const QChar c : e->text()) out.add(alt ? WM_SYSCHAR : WM_CHAR, c.unicode(), keyLParam(alt, e->isAutoRepeat(), false));
}

void translateResize(QWidget* w, const QResizeEvent* e, Translation& out) {
  const QSize size = e->size();
  // Only the window system resizes a window the way a user's drag does; our own resizes do not size.
  if (w->isWindow() && e->spontaneous()) {
    // WM_SIZING goes before WM_SIZE. A window at (100, 50) sized 300 by 200 gives the rectangle
    // 100, 50, 400, 250. lParam points at it inside out, so out must outlive the handling of the
    // message.
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    out.sizingRect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
    out.add(WM_SIZING, kSizingBottomRight, reinterpret_cast<qintptr>(&out.sizingRect));
  }
  int kind = kSizeRestored;
  if (w->isWindow() && w->isMinimized()) kind = kSizeMinimized;
  else if (w->isWindow() && w->isMaximized()) kind = kSizeMaximized;
  out.add(WM_SIZE, kind, makeLong(size.width(), size.height()));
}

}  // namespace

void Translation::add(int message, qintptr wParam, qintptr lParam) {
  // Messages beyond kCapacity are dropped, so the array is not overrun; only the first count
  // entries are filled.
  if (count < kCapacity) messages[static_cast<size_t>(count++)] = WinMessage{message, wParam, lParam};
}

int mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

void translateEvent(QWidget* w, QEvent* event, Translation& out) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      out.add(WM_MOUSEMOVE, mouseKeyState(e->buttons(), e->modifiers()), makeLong(p.x(), p.y()));
      break;
    }
    case QEvent::MouseButtonPress:
      translateMouseButton(static_cast<QMouseEvent*>(event), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, out);
      break;
    case QEvent::MouseButtonRelease:
      translateMouseButton(static_cast<QMouseEvent*>(event), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, out);
      break;
    case QEvent::MouseButtonDblClick:
      translateMouseButton(static_cast<QMouseEvent*>(event), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK, out);
      break;
    case QEvent::Wheel: {
      const auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (delta == 0) break;  // a sideways wheel has no message here
      const QPoint g = e->globalPosition().toPoint();
      // The wheel carries a screen position, while the other mouse messages carry one inside the
      // widget. The delta is clamped because makeLong keeps 16 bits: 40000 would wrap to -25536
      // and turn the direction round.
      out.add(WM_MOUSEWHEEL, makeLong(mouseKeyState(e->buttons(), e->modifiers()), qBound(-32768, delta, 32767)),
              makeLong(g.x(), g.y()));
      break;
    }
    case QEvent::KeyPress: translateKey(static_cast<QKeyEvent*>(event), false, out); break;
    case QEvent::KeyRelease: translateKey(static_cast<QKeyEvent*>(event), true, out); break;
    case QEvent::Paint:
      out.add(WM_ERASEBKGND);
      out.add(WM_PAINT);
      break;
    case QEvent::Resize: translateResize(w, static_cast<QResizeEvent*>(event), out); break;
    case QEvent::Move: {
      // For a child this is relative to its parent, for a window to the screen, and the window
      // frame is left out.
      const QPoint p = w->geometry().topLeft();
      out.add(WM_MOVE, 0, makeLong(p.x(), p.y()));
      break;
    }
    case QEvent::Show: out.add(WM_SHOWWINDOW, 1); break;
    case QEvent::Hide: out.add(WM_SHOWWINDOW, 0); break;
    case QEvent::Close: out.add(WM_CLOSE); break;
    case QEvent::FocusIn: out.add(WM_SETFOCUS); break;
    case QEvent::FocusOut: out.add(WM_KILLFOCUS); break;
    case QEvent::EnabledChange: out.add(WM_ENABLE, w->isEnabled() ? 1 : 0); break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      // Every widget of a window hears of its activation; only the window itself gets the messages.
      if (w->isWindow()) {
        const bool active = event->type() == QEvent::WindowActivate;
        out.add(WM_NCACTIVATE, active ? 1 : 0);
        out.add(WM_ACTIVATE, active ? kWaActive : kWaInactive);
      }
      break;
    case QEvent::ThemeChange: out.add(WM_SYSCOLORCHANGE); break;
    case QEvent::Drop: {
      const auto* e = static_cast<QDropEvent*>(event);
      if (e->mimeData() && e->mimeData()->hasUrls()) out.add(WM_DROPFILES);
      break;
    }
    default: break;
  }
}

}  // namespace mv
