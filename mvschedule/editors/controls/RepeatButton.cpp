/*
 * Turns a held left mouse button into a run of Click signals. A press goes through setLeftPressed,
 * which raises the first Click and starts a single timer; onTick raises the further ones until the
 * release, or until the last known mouse position lies outside. Press and move events store that
 * position in lastPos_, since a tick carries none of its own. leftPressed_ drives the drawing of
 * the frame, while mouseDown_ spans the whole press up to MouseUp.
 */
#include "mvschedule/editors/controls/RepeatButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/Gdi.h"
#include "platform/MvError.h"
#include "platform/PropertyBag.h"

namespace {

constexpr char kModule[] = "RepeatButton";

// The accepted range of both delays; a refused value raises to the caller.
void checkDelay(qint32 value, const char* name) {
  if (value <= 0)
    throw mv::MvError::plain(QStringLiteral("The %1 must be greater than 0!").arg(QLatin1String(name)));
  if (value > RepeatButton::kMaxDelay)
    throw mv::MvError::plain(QStringLiteral("The %1 must be less than 1000!").arg(QLatin1String(name)));
}

qint32 clampDelay(qint32 value) { return std::clamp(value, 1, RepeatButton::kMaxDelay); }

}  // namespace

RepeatButton::RepeatButton(QWidget* parent) : QWidget(parent), timer_(new mv::ClockTimer(this)) {
  setObjectName(QStringLiteral("RepeatButton"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  timer_->setObjectName(QStringLiteral("tmrRepeat"));
  connect(timer_, &mv::ClockTimer::timeout, this, &RepeatButton::onTick);
  Refresh();
}

// The timer is a child and is deleted later, by the base class; stopped here, it can't tick into a
// half-destroyed button.
RepeatButton::~RepeatButton() { timer_->stop(); }

void RepeatButton::setEnabled(bool value) {
  mv::reportErrors(kModule, "Enabled", [&] {
    enabled_ = value;
    Refresh();
  });
}

void RepeatButton::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

void RepeatButton::setBackColor(quint32 value) {
  mv::reportErrors(kModule, "BackColor", [&] {
    backColor_ = value;
    Refresh();
  });
  emit propertyChanged(QStringLiteral("BackColor"));
}

void RepeatButton::setIcon(const QPixmap& value) {
  mv::reportErrors(kModule, "Icon", [&] {
    icon_ = value;
    Refresh();
  });
  emit propertyChanged(QStringLiteral("Icon"));
}

// Not wrapped in reportErrors, so a refused value throws to the caller before anything is stored.
// A new pause counts from the next press, when setLeftPressed loads it.
void RepeatButton::setInitPause(qint32 value) {
  checkDelay(value, "InitPause");
  initPause_ = value;
  emit propertyChanged(QStringLiteral("InitPause"));
}

// Takes effect even during a running repeat, because onTick compares the timer's interval with
// this field.
void RepeatButton::setClickRate(qint32 value) {
  checkDelay(value, "ClickRate");
  clickRate_ = value;
  emit propertyChanged(QStringLiteral("ClickRate"));
}

void RepeatButton::ManualPress() { emit Click(); }

void RepeatButton::Refresh() { update(); }

// ---- Pressing and repeating ----

bool RepeatButton::inside(const QPoint& point) const {
  return point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
}

void RepeatButton::setLeftPressed(bool value, bool cursorInside) {
  mv::reportErrors(kModule, "IsLeftPressed [Let]", [&] {
    leftPressed_ = value;
    Refresh();
    if (value) {
      // onTick leaves the interval at clickRate_, so each press must load the first pause again.
      // With the defaults, clicks come at 0, 400, 420 and 440 ms.
      timer_->setInterval(initPause_);
      emit Click();
    }
    // The first Click above doesn't depend on AllowRepeat, just the timer does. Release and onTick
    // pass false and so end in stop().
    if (value && allowRepeat_ && cursorInside)
      timer_->start();
    else
      timer_->stop();
  });
}

void RepeatButton::onTick() {
  mv::reportErrors(kModule, "tmrRepeat_Timer", [&] {
    // Moves still arrive from outside while a button is held, because Qt grabs the mouse for the
    // pressed widget, so lastPos_ stays current.
    if (inside(lastPos_)) {
      emit Click();
    } else {
      // Off the control: the frame comes up and this press repeats no more.
      setLeftPressed(false, false);
      return;
    }
    // The first tick of a press switches from the pause to the repeat rate; later ticks find the
    // two equal and leave the timer undisturbed.
    if (timer_->interval() != clickRate_) timer_->setInterval(clickRate_);
  });
}

void RepeatButton::mousePressEvent(QMouseEvent* event) {
  // One press at a time: a second button pressed while the first is held is ignored until
  // mouseReleaseEvent clears mouseDown_.
  if (!enabled_ || mouseDown_) return;
  mouseDown_ = true;
  const QPointF pos = event->position();
  lastPos_ = pos.toPoint();
  emit MouseDown(mv::controls::buttonCode(event->button()), mv::controls::shiftCode(event->modifiers()),
                 static_cast<float>(pos.x()), static_cast<float>(pos.y()));
  if (event->button() == Qt::LeftButton) setLeftPressed(true, inside(pos.toPoint()));
}

// A second press within the double-click time is a press like any other.
void RepeatButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void RepeatButton::mouseMoveEvent(QMouseEvent* event) {
  if (!enabled_) return;
  // No button held means the press is over, even if its release never reached this control.
  if (event->buttons() == Qt::NoButton) timer_->stop();
  const QPointF pos = event->position();
  lastPos_ = pos.toPoint();
  emit MouseMove(mv::controls::buttonCode(event->buttons()), mv::controls::shiftCode(event->modifiers()),
                 static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void RepeatButton::mouseReleaseEvent(QMouseEvent* event) {
  // Must come before the check below: a button disabled while held would otherwise keep its timer
  // running and its frame pressed.
  setLeftPressed(false, false);
  if (!enabled_ || !mouseDown_) return;
  const QPointF pos = event->position();
  emit MouseUp(mv::controls::buttonCode(event->button()), mv::controls::shiftCode(event->modifiers()),
               static_cast<float>(pos.x()), static_cast<float>(pos.y()));
  mouseDown_ = false;
}

// Space and Enter click once per key press; holding the key repeats as the keyboard does.
void RepeatButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (enabled_ && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    if (allowRepeat_ || !event->isAutoRepeat()) emit Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- Drawing ----

void RepeatButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Refresh();
}

void RepeatButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  const QPalette& pal = palette();
  painter.fillRect(rect(), mv::controls::colorOf(backColor_, *this));
  const QColor workspace = mv::ColorRef::systemColor(12, pal);
  const QColor dark = mv::ColorRef::systemColor(21, pal);
  const QColor light = mv::ColorRef::systemColor(20, pal);
  const QColor face = mv::ColorRef::systemColor(15, pal);
  // A raised button has the light line inside at the top left and the dark one at the bottom
  // right; a pressed one swaps them.
  const QColor outer = leftPressed_ ? light : dark;
  const QColor inner = leftPressed_ ? dark : light;
  // Each line leaves out its end point.
  auto line = [&](QPoint from, QPoint to, const QColor& colour) {
    painter.setPen(QPen(colour, 0));
    mv::gdi::line(painter, from, to);
  };
  line({0, 0}, {0, h}, workspace);
  line({0, 0}, {w, 0}, workspace);
  line({w - 1, 0}, {w - 1, h}, outer);
  line({0, h - 1}, {w, h - 1}, outer);
  line({1, 1}, {1, h - 1}, inner);
  line({1, 1}, {w - 1, 1}, inner);
  line({w - 2, 1}, {w - 2, h - 1}, face);
  line({1, h - 2}, {w - 2, h - 2}, face);
  if (!icon_.isNull()) {
    const int offset = leftPressed_ ? 2 : 1;
    const QSizeF logical = icon_.deviceIndependentSize();
    // The source is in the picture's own pixels, the target in logical ones. A 32-pixel picture
    // with ratio 2 is 16 logical pixels wide; on a 16-wide button min(15, 16) gives 15, so 30
    // source pixels land on 15 logical ones, cut off rather than scaled.
    const QRectF source(0, 0, std::min<qreal>(w - 1, logical.width()) * icon_.devicePixelRatio(),
                        std::min<qreal>(h - 1, logical.height()) * icon_.devicePixelRatio());
    painter.drawPixmap(QRectF(offset, offset, source.width() / icon_.devicePixelRatio(),
                              source.height() / icon_.devicePixelRatio()),
                       icon_, source);
  }
}

// ---- Property bag ----

void RepeatButton::InitProperties() {
  clickRate_ = 20;
  initPause_ = 400;
  backColor_ = 0x8000000F;
  enabled_ = true;
  allowRepeat_ = true;
  icon_ = QPixmap();
  Refresh();
}

void RepeatButton::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    // Clamped, not sent through the setters: checkDelay would throw on a bad value and end the
    // read before the later fields.
    clickRate_ = clampDelay(bag.ReadProperty("ClickRate", 20).toInt());
    initPause_ = clampDelay(bag.ReadProperty("InitPause", 400).toInt());
    backColor_ = bag.ReadProperty("BackColor", 0x8000000Fu).toUInt();
    enabled_ = bag.ReadProperty("Enabled", true).toBool();
    allowRepeat_ = bag.ReadProperty("AllowRepeat", true).toBool();
    icon_ = mv::controls::pictureFrom(bag.ReadProperty("Icon"));
    Refresh();
  });
}

void RepeatButton::WriteProperties(mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    bag.WriteProperty("ClickRate", clickRate_, 20);
    bag.WriteProperty("InitPause", initPause_, 400);
    bag.WriteProperty("Icon", mv::controls::pictureValue(icon_));
    bag.WriteProperty("BackColor", backColor_, 0x8000000Fu);
    bag.WriteProperty("Enabled", enabled_, true);
    bag.WriteProperty("AllowRepeat", allowRepeat_, true);
    Refresh();
  });
}
