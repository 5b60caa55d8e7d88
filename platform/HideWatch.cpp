#include "platform/HideWatch.h"

#include <QEvent>
#include <QWidget>

namespace mv {

HideWatch::HideWatch(std::function<void()> hidden) : hidden_(std::move(hidden)) {}

void HideWatch::watch(QWidget* widget) {
  if (widget_) widget_->removeEventFilter(this);
  widget_ = widget;
  if (widget_) widget_->installEventFilter(this);
}

bool HideWatch::eventFilter(QObject* watched, QEvent* event) {
  // The widget's own hide() marks it hidden before its hide event; an ancestor's leaves it unhidden.
  if (watched == widget_ && event->type() == QEvent::Hide && !event->spontaneous() && !widget_->isHidden())
    hidden_();
  return false;
}

}  // namespace mv
