/*
 * Keeps tool tips away while drags run: a count of live drags decides when one application-wide
 * event filter goes in and out.
 */
#include "platform/OwnDrag.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace mv {

namespace {

// Eats the ToolTip events that would have Qt show a widget's tool tip.
class ToolTipBlock : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

int g_running = 0;
QPointer<ToolTipBlock> g_block;

}  // namespace

void hideTipWindows() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowType() == Qt::ToolTip && window->isVisible()) window->hide();
}

void beginOwnDrag(QDrag& drag) {
  hideTipWindows();
  if (g_running++ == 0 && qApp) {
    g_block = new ToolTipBlock(qApp);
    qApp->installEventFilter(g_block);
  }
  // Each call pairs its increment with one decrement on the drag's destruction. Deleting the block
  // also uninstalls the filter, and the QPointer is null if qApp deleted it first.
  QObject::connect(&drag, &QObject::destroyed, [] {
    if (--g_running == 0) delete g_block.data();
  });
}

bool ownDragRunning() { return g_running > 0; }

}  // namespace mv
