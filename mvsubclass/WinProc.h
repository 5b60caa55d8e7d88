#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include "mvsubclass/WindowMessages.h"

class QWheelEvent;
class QWidget;

namespace mv {

class Subclass;

// The process-wide hook table and the replacement window procedure: one application event filter
// that turns the events of hooked widgets into messages and hands them to the controls that hooked
// them. Each control has its own registration on a widget, so several controls can watch one
// widget and each keeps its events until it unhooks itself.
class WinProc : public QObject {
  Q_OBJECT

 public:
  static WinProc& instance();

  // Registers control on h after the registrations already there; a control that hooks h again
  // moves to the end. nullptr hooks nothing.
  void HookWindow(QWidget* h, Subclass* control);
  // Removes control's own registration on h, and nothing else.
  void UnhookWindow(QWidget* h, Subclass* control);
  // Hands one message of h to the controls hooked to it, the latest first. False when a control
  // kept the message from the widget. A widget the table does not know is never kept.
  bool WndProc(QWidget* h, WinMessage& message);

  bool isHooked(const QWidget* h) const;
  int hookedWindowCount() const { return static_cast<int>(table_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Hook {
    QList<QPointer<Subclass>> controls;  // in hook order
    QMetaObject::Connection destroyed;
  };

  WinProc() = default;
  bool windowEvent(QWidget* w, QEvent* event);
  bool wheelEvent(QObject* receiver, QWheelEvent* event);
  void applicationStateChanged(bool active);
  void windowDestroyed(QObject* h);
  bool dispatch(QObject* h, QWidget* window, WinMessage& message);
  void updateFilter();

  QHash<const QObject*, Hook> table_;
  bool filtering_ = false;
  bool applicationActive_ = false;
};

}  // namespace mv
