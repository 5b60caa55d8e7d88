#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace mv {

// Tells when a widget that is shown by itself stops being seen because an ancestor was hidden (the
// control, a page of the host's tab widget, the host's window): Qt then sends the widget a hide
// event of its own and leaves it unhidden, and the focus it loses may leave later or not at all.
// For an edit box that must store what was typed before a host reloads what it edits. A window the
// system minimises is not told: everything comes back as it was.
class HideWatch : public QObject {
 public:
  explicit HideWatch(std::function<void()> hidden);

  // Watches the widget (none: nothing) instead of the one watched so far.
  void watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> hidden_;
  QPointer<QWidget> widget_;
};

}  // namespace mv
