#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <functional>
#include <utility>

namespace dialogtest {

// Runs an action on every dialog of type D that shows while it lives, modal or modeless, once the
// dialog's show is over (inside a modal dialog's own event loop).
template <class D>
class WhenShown : public QObject {
 public:
  explicit WhenShown(std::function<void(D&)> action) : action_(std::move(action)) { qApp->installEventFilter(this); }
  ~WhenShown() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<D*>(watched);
    if (dialog && event->type() == QEvent::Show) QTimer::singleShot(0, dialog, [this, dialog] { action_(*dialog); });
    return false;
  }

 private:
  std::function<void(D&)> action_;
};

}  // namespace dialogtest
