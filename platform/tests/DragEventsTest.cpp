#include "platform/testing/DragEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QStringList>
#include <QWidget>

namespace {

// A drop target that writes down what reaches it and takes the drag, or refuses its enter.
class Recorder : public QWidget {
 public:
  explicit Recorder(bool takes) : takes_(takes) { setAcceptDrops(true); }
  QStringList log;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    log << QStringLiteral("enter");
    e->setAccepted(takes_);
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    log << QStringLiteral("move");
    e->setAccepted(takes_);
  }
  void dragLeaveEvent(QDragLeaveEvent*) override { log << QStringLiteral("leave"); }
  void dropEvent(QDropEvent* e) override {
    log << QStringLiteral("drop");
    e->setAccepted(takes_);
  }

 private:
  bool takes_;
};

// Qt 6 under X11 (seen on Xvfb with drags driven by xdotool, within one program and between two)
// sends a widget that refused a drag's enter nothing more of that drag: no move, no drop, and no
// leave, whether the button goes up over it or the drag goes on to another widget. A leave sent
// anyway does not stay with that widget: QApplication hands it to the drag target it still knows,
// here a widget whose drag mv::over handed to the test, and that widget's drag-over would end in
// the middle of the test's own steps.
TEST(DragSession, AWidgetThatRefusedTheEnterGetsNothingMoreAndTakesNoOtherWidgetsDragAway) {
  const struct {
    const char* what;
    bool release;  // else the drag goes on elsewhere
  } cases[] = {{"released over it", true}, {"the drag goes on elsewhere", false}};
  QMimeData data;
  data.setText(QStringLiteral("x"));
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder taker(true);
    Recorder refuser(false);
    taker.resize(100, 100);
    refuser.resize(100, 100);
    EXPECT_NE(mv::over(&taker, &data, offered, QPoint(10, 10)), Qt::IgnoreAction);
    {
      mv::DragSession drag(&refuser, &data, offered);
      EXPECT_EQ(drag.moveTo(QPoint(10, 10)), Qt::IgnoreAction);
      EXPECT_EQ(drag.moveTo(QPoint(20, 20)), Qt::IgnoreAction);
      if (c.release) {
        EXPECT_EQ(drag.release(), Qt::IgnoreAction);
      }
    }
    EXPECT_EQ(refuser.log.join(u' ').toStdString(), "enter");
    EXPECT_EQ(taker.log.join(u' ').toStdString(), "enter move");
    // The drag handed over leaves its widget.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&taker, &leave);
    EXPECT_EQ(taker.log.join(u' ').toStdString(), "enter move leave");
  }
}

}  // namespace
