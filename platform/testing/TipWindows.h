#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/OwnDrag.h"

namespace mv {

// The texts of the tip windows of the process now shown: Qt's tool tips and the grid's hover
// label are top-level windows of type Qt::ToolTip.
inline std::vector<std::string> shownTipWindows() {
  std::vector<std::string> texts;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowType() != Qt::ToolTip || !window->isVisible()) continue;
    const auto* label = qobject_cast<const QLabel*>(window);
    texts.push_back((label ? label->text() : window->objectName()).toStdString());
  }
  return texts;
}

// The ToolTip event Qt sends once the pointer rested over the widget; it shows the widget's own
// tool tip.
inline void askForToolTip(QWidget* widget, QPoint at) {
  QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &help);
}

// The pointer comes to rest at a point of the widget with no button held: the move, then the
// ToolTip event.
inline void restPointer(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  askForToolTip(widget, at);
}

}  // namespace mv
