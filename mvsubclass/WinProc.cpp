#include "mvsubclass/WinProc.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include "mvsubclass/EventTranslator.h"
#include "mvsubclass/Subclass.h"
#include "platform/ErrorBox.h"

namespace mv {

WinProc& WinProc::instance() {
  static WinProc winProc;
  return winProc;
}

void WinProc::HookWindow(QWidget* h, Subclass* control) {
  if (!h || !control) return;
  UnhookWindow(h, control);
  auto it = table_.find(h);
  if (it == table_.end()) {
    it = table_.insert(h, Hook{});
    it->destroyed = connect(h, &QObject::destroyed, this, &WinProc::windowDestroyed);
  }
  it->controls.append(control);
  updateFilter();
}

void WinProc::UnhookWindow(QWidget* h, Subclass* control) {
  auto it = table_.find(h);
  if (it == table_.end()) return;
  it->controls.removeIf([control](const QPointer<Subclass>& c) { return c.isNull() || c.data() == control; });
  if (it->controls.isEmpty()) {
    disconnect(it->destroyed);
    table_.erase(it);
  }
  updateFilter();
}

bool WinProc::isHooked(const QWidget* h) const { return table_.contains(h); }

bool WinProc::WndProc(QWidget* h, WinMessage& message) { return dispatch(h, h, message); }

bool WinProc::dispatch(QObject* h, QWidget* window, WinMessage& message) {
  const auto it = table_.constFind(h);
  if (it == table_.constEnd()) return true;
  // Handlers may hook and unhook meanwhile: walk a copy, skipping controls that left this window.
  const QList<QPointer<Subclass>> controls = it->controls;
  for (auto c = controls.crbegin(); c != controls.crend(); ++c) {
    QPointer<Subclass> control = *c;
    if (!control || control->hooked_ != h) continue;
    const bool reported = control->reportMessage(message, window);
    if (reported && control && !control->CallWndProc()) return false;
  }
  return true;
}

void WinProc::updateFilter() {
  auto* app = QCoreApplication::instance();
  const bool wanted = !table_.isEmpty() && app;
  if (wanted == filtering_) return;
  filtering_ = wanted;
  if (wanted) {
    applicationActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    app->installEventFilter(this);
  } else if (app) {
    app->removeEventFilter(this);
  }
}

bool WinProc::eventFilter(QObject* watched, QEvent* event) {
  try {
    switch (event->type()) {
      case QEvent::ApplicationStateChange:
        if (watched == QCoreApplication::instance())
          applicationStateChanged(static_cast<QApplicationStateChangeEvent*>(event)->applicationState() ==
                                  Qt::ApplicationActive);
        return false;
      case QEvent::Wheel: return wheelEvent(watched, static_cast<QWheelEvent*>(event));
      default: break;
    }
    if (!table_.contains(watched)) return false;
    return windowEvent(static_cast<QWidget*>(watched), event);
  } catch (...) {
    // Nothing throws through the event dispatch; the event goes on as if unhooked.
    return false;
  }
}

bool WinProc::windowEvent(QWidget* w, QEvent* event) {
  Translation t;
  translateEvent(w, event, t);
  if (t.count == 0) return false;
  QPointer<QWidget> alive(w);
  bool handOn = true;
  bool resizedWhileSizing = false;
  for (int i = 0; i < t.count; ++i) {
    WinMessage& m = t.messages[static_cast<size_t>(i)];
    // The window took another size while sizing: its own resize has reported that size already.
    if (m.message == WM_SIZE && resizedWhileSizing) continue;
    handOn = dispatch(w, w, m) && handOn;
    // A handler deleted the widget: the event must not reach it any more.
    if (!alive) return true;
    if (m.message == WM_SIZING) {
      // The rewritten rectangle is what the window ends up with.
      const QSize wanted(t.sizingRect.Right - t.sizingRect.Left, t.sizingRect.Bottom - t.sizingRect.Top);
      if (wanted != w->size() && wanted.isValid()) w->resize(wanted);
      if (!alive) return true;
      resizedWhileSizing = w->size() != static_cast<QResizeEvent*>(event)->size();
    }
  }
  if (handOn) return false;
  // A close kept from the window leaves it open.
  if (event->type() == QEvent::Close) event->ignore();
  return true;
}

// The wheel counts where it turns: at the widget under the cursor. Qt hands the same wheel on to
// parents that ignore it and scroll areas pass it to their scroll bars; those later deliveries are
// not new turns. From there every hooked widget up the parents (a window's parent is its owner)
// hears it once, the nearest first.
bool WinProc::wheelEvent(QObject* receiver, QWheelEvent* event) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) return false;
  const QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
  if (under && under != widget) return false;
  Translation t;
  translateEvent(widget, event, t);
  if (t.count == 0) return false;
  for (QPointer<QWidget> w = widget; w; w = w->parentWidget()) {
    if (!table_.contains(w.data())) continue;
    WinMessage m = t.messages[0];
    if (!dispatch(w.data(), w.data(), m)) return true;
    if (!w) return true;
  }
  return false;
}

void WinProc::applicationStateChanged(bool active) {
  if (active == applicationActive_) return;
  applicationActive_ = active;
  const QList<const QObject*> windows = table_.keys();
  for (const QObject* h : windows) {
    if (!table_.contains(h)) continue;
    WinMessage m{WM_ACTIVATEAPP, active ? 1 : 0, 0};
    auto* w = static_cast<QWidget*>(const_cast<QObject*>(h));
    dispatch(w, w, m);
  }
}

// The widget is gone: its controls hear WM_DESTROY and WM_NCDESTROY, then lose their hook.
void WinProc::windowDestroyed(QObject* h) {
  const auto it = table_.constFind(h);
  if (it == table_.constEnd()) return;
  const QList<QPointer<Subclass>> controls = it->controls;
  ignoreErrors([&] {
    WinMessage destroy{WM_DESTROY, 0, 0};
    dispatch(h, nullptr, destroy);
    WinMessage ncDestroy{WM_NCDESTROY, 0, 0};
    dispatch(h, nullptr, ncDestroy);
  });
  for (const QPointer<Subclass>& c : controls)
    if (c && c->hooked_ == h) c->windowDestroyed();
  table_.remove(h);
  updateFilter();
}

}  // namespace mv
