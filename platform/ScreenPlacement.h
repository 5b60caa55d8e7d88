#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace mv {

// Puts a top-level window inside the available area of its screen, frame included: no larger than
// that area, and moved back inside where it would stick out. A window that has no place yet (not a
// dialog, which Qt centres itself, nor moved by its program) is first centred over the window it
// belongs to, or over the active window, or on the screen. Before a window was first shown its
// frame is not known; the frame of another window, or a title bar's height, stands in for it.
void placeOnScreen(QWidget* window);

// While it lives, every window of the program is placed with placeOnScreen as it is shown, after
// its own show handling (a dialog's centring, a message box's sizing) and before it reaches the
// screen.
class ScreenPlacement : public QObject {
 public:
  ScreenPlacement();
  ~ScreenPlacement() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<QObject*> showing_;
};

}  // namespace mv
