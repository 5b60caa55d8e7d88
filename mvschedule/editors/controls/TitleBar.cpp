/*
 * Paints a caption strip with a close mark and turns raw mouse, key and focus events into signals
 * for the host. Setters that affect the look, resizing and showing all run Refresh, where
 * computeGeometry stores the header height and the boxes that drawStyle and the mouse handlers
 * share, so drawing and hit tests agree. Order matters for the close button: a mouse move sets
 * hover_, a press then sets pressed_, and the release raises CloseButtonClick only while both
 * still hold. ReadProperties and WriteProperties carry the stored fields from and to a property
 * bag.
 */
#include "mvschedule/editors/controls/TitleBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include "platform/ControlSupport.h"
#include "platform/ErrorBox.h"
#include "platform/Gdi.h"
#include "platform/PropertyBag.h"

namespace {

constexpr char kModule[] = "TitleBar";
constexpr int kOutlookHeight = 18;

// A box from its four edges, all included.
QRect box(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// The key codes hosts read (the virtual-key numbers of a US layout).
qint16 keyCode(const QKeyEvent& event) {
  const int key = event.key();
  // Qt numbers letters and digits by their capital or digit character, which is what hosts expect,
  // so they pass unchanged: the A key gives 65 with or without Shift.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<qint16>(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<qint16>(key);
  // F1 is 112, so F4 gives 112 + 3 = 115.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<qint16>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Other keys, punctuation among them, report 0; KeyPress still carries their character.
    default: return 0;
  }
}

}  // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitleBar"));
  // Without tracking, Qt sends moves only while a button is held, and the close button could not
  // light up under a free mouse.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Promises Qt that each paint covers the whole widget; paintEvent keeps the promise by filling
  // rect() first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Must be set before Refresh, because the tb3D header height is measured from this font.
  font_ = defaultFont();
  // The application's signal is used because focus on a child control counts too, and the bar's
  // own focus events would not show that.
  connect(qApp, &QApplication::focusChanged, this, &TitleBar::onFocusChanged);
  Refresh();
}

// The focus signal must not reach a half-destroyed bar.
TitleBar::~TitleBar() { disconnect(qApp, nullptr, this, nullptr); }

// Asks the parent at each call, so the default follows the parent's current font, also when
// WriteProperties passes it as the default for Font.
QFont TitleBar::defaultFont() const {
  const QFont container = parentWidget() ? parentWidget()->font() : QApplication::font(this);
  return mv::controls::derivedFont(container, QStringLiteral("Arial"), 10, false);
}

// Runs the assignment and the optional repaint under one error guard and raises the signal
// afterwards, so a listener that reads the property back finds the new value and geometry. The old
// value is not compared: setting the same value again signals again.
template <class F>
void TitleBar::set(const char* name, bool redraw, F&& body) {
  mv::reportErrors(kModule, name, [&] {
    body();
    if (redraw) Refresh();
  });
  emit propertyChanged(QString::fromLatin1(name));
}

void TitleBar::setHeaderBarColorInactive(quint32 value) {
  set("HeaderBarColorInactive", true, [&] { barInactive_ = value; });
}
void TitleBar::setIcon(const QPixmap& value) {
  set("Icon", true, [&] { icon_ = value; });
}
void TitleBar::setHeaderBarColorActive(quint32 value) {
  set("HeaderBarColorActive", true, [&] { barActive_ = value; });
}
void TitleBar::setStyle(qint32 value) {
  set("Style", true, [&] { style_ = value == tbOutLook ? tbOutLook : tb3D; });
}
void TitleBar::setAppearance(qint32 value) {
  set("Appearance", true, [&] { appearance_ = value; });
}
void TitleBar::setAllowCloseButton(bool value) {
  set("AllowCloseButton", true, [&] { allowCloseButton_ = value; });
}
void TitleBar::setAllowAsCaption(bool value) {
  set("AllowAsCaption", false, [&] { allowAsCaption_ = value; });
}
void TitleBar::setAllowALTF4(bool value) {
  set("AllowALTF4", false, [&] { allowAltF4_ = value; });
}
void TitleBar::setBorderColor(quint32 value) {
  set("BorderColor", true, [&] { borderColor_ = value; });
}
void TitleBar::setHeaderBackColor(quint32 value) {
  set("HeaderBackColor", true, [&] { headerBackColor_ = value; });
}
void TitleBar::setAllowBody(bool value) {
  set("AllowBody", true, [&] {
    allowBody_ = value;
    if (allowBody_) {
      // computeGeometry may have fixed both limits to the header height. Both must be lifted, or
      // the control could not grow to show its body.
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
    }
  });
}
void TitleBar::setBackColor(quint32 value) {
  set("BackColor", true, [&] { backColor_ = value; });
}
void TitleBar::setForeColor(quint32 value) {
  set("ForeColor", true, [&] { foreColor_ = value; });
}
void TitleBar::setCaption(const QString& value) {
  set("Caption", true, [&] { caption_ = value; });
}
void TitleBar::setEnabled(bool value) {
  set("Enabled", true, [&] { enabled_ = value; });
}
void TitleBar::setFont(const QFont& value) {
  set("Font", true, [&] {
    font_ = value;
    // Child controls on the bar can inherit the widget's font; the caption itself is drawn with
    // font_.
    QWidget::setFont(value);
  });
}

// ---- Geometry and drawing ----

bool TitleBar::inBox(const QRect& r, const QPoint& point) { return r.isValid() && r.contains(point); }

void TitleBar::computeGeometry() {
  const int w = width();
  iconBox_ = QRect();
  if (style_ == tbOutLook) {
    headerHeight_ = kOutlookHeight;
    const bool hasIcon = !icon_.isNull();
    // These are hit-test edges; drawStyle paints one pixel less on the right and at the bottom.
    // With w = 200 and no icon, the header area runs from x 2 to 180 and the close box from 182 to
    // 198. On a very narrow control the right edge passes the left one, which makes the rectangle
    // invalid, and inBox then finds no point in it.
    headerArea_ = box(hasIcon ? 20 : 2, 2, w - 20, 16);
    hitBox_ = box(w - 18, 2, w - 2, 16);
    if (hasIcon) iconBox_ = box(2, 2, 18, 18);
    // Leaves before the AllowBody and AllowCloseButton tests, which apply to tb3D only.
    return;
  }
  // The extra 4 leaves 2 pixels above and 2 below the caption, which drawStyle places at y = 2.
  headerHeight_ = QFontMetrics(font_).height() + 4;
  // The resize caused here can come back through resizeEvent and Refresh, and the comparison ends
  // that loop. minimumHeight is tested too, because a control that happens to have the right
  // height may not be fixed to it yet.
  if (!allowBody_ && (height() != headerHeight_ || minimumHeight() != headerHeight_)) setFixedHeight(headerHeight_);
  headerArea_ = box(0, 0, w, headerHeight_);
  if (allowCloseButton_) {
    // For a header 20 high, s goes from 8 to 7. drawStyle repeats this sum for the size of the X,
    // so change both together. The header area then ends at w - 7 while the close box starts at w
    // - 18; they overlap, which is why the mouse handlers look at the close button first.
    int s = headerHeight_ - 12;
    if (s % 2 == 0) --s;
    headerArea_.setRight(headerArea_.right() - s);
    hitBox_ = box(w - headerHeight_ + 2, 2, w - 2, headerHeight_ - 2);
  } else {
    hitBox_ = QRect();
    // With no box left to leave, the flags are dropped here. A leftover hover_ would make
    // mousePressEvent take the next header press for one on the close button.
    hover_ = false;
    pressed_ = false;
  }
}

void TitleBar::Refresh() {
  mv::reportErrors(kModule, "Refresh", [&] {
    computeGeometry();
    update();
  });
  // update only queues the painting, so this signal means that the geometry is new, not that the
  // pixels are.
  emit Repaint();
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), mv::controls::colorOf(backColor_, *this));
  mv::reportErrors(kModule, "DrawBorderStyleOutLook", [&] { drawStyle(painter); });
}

void TitleBar::drawStyle(QPainter& painter) {
  const int w = width();
  const int h = height();
  const int H = headerHeight_;
  const QColor border = mv::controls::colorOf(borderColor_, *this);
  painter.fillRect(0, 0, w, H, mv::controls::colorOf(headerBackColor_, *this));
  painter.setPen(QPen(border, 0));
  // A one-pixel outline covers one pixel more than the size given, hence w - 1 and h - 1.
  painter.drawRect(0, 0, w - 1, h - 1);
  if (style_ == tbOutLook) {
    const QColor bar = mv::controls::colorOf(focus_ ? barActive_ : barInactive_, *this);
    painter.fillRect(QRect(headerArea_.topLeft(), QPoint(headerArea_.right() - 1, headerArea_.bottom() - 1)), bar);
    const QRect close(hitBox_.topLeft(), QPoint(hitBox_.right() - 1, hitBox_.bottom() - 1));
    painter.fillRect(close, bar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mv::controls::colorOf(headerBackColor_, *this), 2));
    const int l = hitBox_.left();
    painter.drawLine(QPoint(l + 3, 4), QPoint(l + 12, 13));
    painter.drawLine(QPoint(l + 3, 13), QPoint(l + 12, 4));
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (iconBox_.isValid()) painter.drawPixmap(QRect(iconBox_.topLeft(), QSize(16, 16)), icon_);
    return;
  }
  const QRect header = mv::gdi::rect(0, 0, w, H);
  // Only 1 gives the raised edge. setAppearance stores any number, and the others draw the plain
  // outline.
  if (appearance_ == 1) {
    mv::gdi::drawEdge(painter, header, mv::gdi::RaisedInner, mv::gdi::SideRect, palette());
  } else {
    painter.setPen(QPen(border, 0));
    painter.drawRect(header.adjusted(0, 0, -1, -1));
  }
  painter.setFont(font_);
  painter.setPen(mv::controls::colorOf(foreColor_, *this));
  const QFontMetrics metrics(font_);
  painter.drawText(QRect(4, 2, metrics.horizontalAdvance(caption_), metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
  if (!allowCloseButton_) return;
  // A pressed X moves one pixel right and down. With w = 200, H = 20 and s = 7 it spans x 186 to
  // 193 and y 6 to 13; pressed, 187 to 194 and 7 to 14.
  const int p = pressed_ ? 1 : 0;
  int s = H - 12;
  if (s % 2 == 0) --s;
  const int right = w - 7 + p;
  const int bottom = H - 7 + p;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(mv::controls::colorOf(foreColor_, *this), 2));
  painter.drawLine(QPoint(right - s, bottom - s), QPoint(right, bottom));
  painter.drawLine(QPoint(right - s, bottom), QPoint(right, bottom - s));
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (hover_) {
    const QRect box = mv::gdi::rect(hitBox_.left(), hitBox_.top(), hitBox_.right(), hitBox_.bottom());
    mv::gdi::drawEdge(painter, box, pressed_ ? mv::gdi::SunkenOuter : mv::gdi::RaisedInner, mv::gdi::SideRect,
                      palette());
  }
}

void TitleBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mv::ignoreErrors([&] {
    // Comes before Resize, so that a host laying out its controls in the slot reads ClientHeight
    // and the like for the new size.
    Refresh();
    emit Resize();
  });
}

void TitleBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  mv::ignoreErrors([&] { Refresh(); });
}

// ---- Mouse ----

void TitleBar::setHover(bool value) {
  // Leaving the close box also ends the press. Dragging off it and back with the button held
  // lights it again but does not press it, so releasing there raises no CloseButtonClick.
  if (hover_ == value && (value || !pressed_)) return;
  hover_ = value;
  if (!value) pressed_ = false;
  update();
}

void TitleBar::setPressed(bool value) {
  if (pressed_ == value) return;
  pressed_ = value;
  update();
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const qint32 button = mv::controls::buttonCode(event->button());
  const qint32 shift = mv::controls::shiftCode(event->modifiers());
  pressPoint_ = pos;
  // Relies on hover_ from the last move, not on pos, and takes any mouse button. It is set before
  // MouseDown so that a slot already sees IsClosePressed.
  if (hover_) setPressed(true);
  emit MouseDown(button, shift, pos.x(), pos.y());
  // A press on the body or on the lit close button is no header press, so HeaderMouseMove and
  // HeaderMouseUp stay silent after it.
  if (pos.y() > headerHeight_ || hover_) {
    headerPress_ = false;
    return;
  }
  if (!inBox(headerArea_, pos)) return;
  if (event->button() == Qt::LeftButton && allowAsCaption_) {
    QWidget* target = nullptr;
    // The slot fills in target through the reference, so it must be connected directly. If target
    // stays null, the press goes on as an ordinary header press.
    emit GetContainerhWnd(target);
    if (target) {
      // The window system moves the window with the mouse from here on.
      if (QWindow* handle = target->window()->windowHandle()) handle->startSystemMove();
      // A press that moves the window raises no HeaderMouseDown, and no header moves or release
      // may follow it.
      headerPress_ = false;
      return;
    }
  }
  headerPress_ = true;
  emit HeaderMouseDown(button, shift, pos.x(), pos.y());
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // A move with no button held means the release did not arrive here, so the press is dropped.
  if (event->buttons() == Qt::NoButton) setPressed(false);
  setHover(inBox(hitBox_, pos));
  const qint32 buttons = mv::controls::buttonCode(event->buttons());
  const qint32 shift = mv::controls::shiftCode(event->modifiers());
  emit MouseMove(buttons, shift, pos.x(), pos.y());
  if (headerPress_) emit HeaderMouseMove(buttons, shift, pos.x(), pos.y());
}

void TitleBar::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Outside the bar no more moves arrive, and the close button would stay lit.
  setHover(false);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Kept for mouseDoubleClickEvent: Qt sends the double click after the first release, and that
  // handler reports these values.
  releaseButton_ = mv::controls::buttonCode(event->button());
  releaseShift_ = mv::controls::shiftCode(event->modifiers());
  releasePoint_ = pos;
  emit MouseUp(releaseButton_, releaseShift_, pos.x(), pos.y());
  if (headerPress_) emit HeaderMouseUp(releaseButton_, releaseShift_, pos.x(), pos.y());
  // The first match wins, and the close button leads because its box overlaps the header area:
  // with w = 200 and a header 20 high, x = 185 lies in both. An icon click needs press and release
  // inside the icon, while header and background clicks look only at the release. A release at
  // header height but outside the boxes raises no click.
  if (inBox(hitBox_, pos) && pressed_ && hover_)
    emit CloseButtonClick(releaseButton_, releaseShift_);
  else if (inBox(iconBox_, pressPoint_) && inBox(iconBox_, pos))
    emit IconClick(releaseButton_, releaseShift_);
  else if (pos.y() <= headerHeight_ && inBox(headerArea_, pos))
    emit HeaderClick(releaseButton_, releaseShift_, pos.x(), pos.y());
  else if (pos.y() > headerHeight_)
    emit BackgroundClick(releaseButton_, releaseShift_, pos.x(), pos.y());
  // Cleared last, because the close test above reads it.
  setPressed(false);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent*) {
  // The base handler is not called, so the second press does not run through mousePressEvent and
  // raises no MouseDown. Only the height of the first release decides between header and
  // background.
  if (releasePoint_.y() <= headerHeight_)
    emit HeaderDblClick(releaseButton_, releaseShift_);
  else
    emit BackgroundDblClick(releaseButton_, releaseShift_);
}

// ---- Keys and focus ----

void TitleBar::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (alt && event->key() == Qt::Key_F4 && allowCloseButton_ && allowAltF4_) {
    // Sends fixed arguments in place of mouse codes and returns before KeyDown, so the host hears
    // of this key only as a close click.
    emit CloseButtonClick(1, 0);
    return;
  }
  qint16 code = keyCode(*event);
  qint16 shift = mv::controls::shiftCode(event->modifiers());
  emit KeyDown(code, shift);
  const QString text = event->text();
  // Return, Escape and other keys without a printable character raise no KeyPress. The A key
  // without Shift gives KeyDown 65 and KeyPress 97.
  if (!text.isEmpty() && text.at(0).isPrint()) {
    qint16 ascii = static_cast<qint16>(text.at(0).unicode());
    emit KeyPress(ascii);
  }
}

void TitleBar::keyReleaseEvent(QKeyEvent* event) {
  qint16 code = keyCode(*event);
  qint16 shift = mv::controls::shiftCode(event->modifiers());
  emit KeyUp(code, shift);
}

void TitleBar::onFocusChanged(QWidget*, QWidget* now) {
  // now is null when no widget of the application has the focus. Focus passing between two
  // children of the bar leaves within unchanged.
  const bool within = now && (now == this || isAncestorOf(now));
  if (within == focus_) return;
  focus_ = within;
  // Only this style shows the focus, in its bar colour.
  if (style_ == tbOutLook) Refresh();
}

// ---- Property bag ----

void TitleBar::InitProperties() {
  // Fields are set directly, so no propertyChanged is raised and one Refresh at the end serves
  // them all. The caption starts as the object name, whereas a bag without a Caption gives an
  // empty one.
  mv::ignoreErrors([&] { caption_ = objectName(); });
  enabled_ = true;
  backColor_ = 0x8000000F;
  foreColor_ = 0x80000012;
  headerBackColor_ = 0x8000000F;
  allowBody_ = true;
  borderColor_ = 0x80000010;
  allowAltF4_ = true;
  allowAsCaption_ = true;
  allowCloseButton_ = true;
  appearance_ = 1;
  style_ = tb3D;
  barActive_ = kBarActive;
  barInactive_ = kBarInactive;
  icon_ = QPixmap();
  mv::ignoreErrors([&] { font_ = defaultFont(); });
  Refresh();
}

void TitleBar::ReadProperties(const mv::PropertyBag& bag) {
  // Each default here must equal the one WriteProperties passes for the same name, or a property
  // left out of the bag would come back changed.
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    caption_ = bag.ReadProperty("Caption", QString()).toString();
    enabled_ = bag.ReadProperty("Enabled", true).toBool();
    backColor_ = bag.ReadProperty("BackColor", 0x8000000Fu).toUInt();
    foreColor_ = bag.ReadProperty("ForeColor", 0x80000012u).toUInt();
    headerBackColor_ = bag.ReadProperty("HeaderBackColor", 0x8000000Fu).toUInt();
    allowBody_ = bag.ReadProperty("AllowBody", true).toBool();
    borderColor_ = bag.ReadProperty("BorderColor", 0x80000010u).toUInt();
    allowAltF4_ = bag.ReadProperty("AllowALTF4", true).toBool();
    allowAsCaption_ = bag.ReadProperty("AllowAsCaption", true).toBool();
    allowCloseButton_ = bag.ReadProperty("AllowCloseButton", true).toBool();
    appearance_ = bag.ReadProperty("Appearance", 1).toInt();
    style_ = bag.ReadProperty("Style", 0).toInt();
    barActive_ = bag.ReadProperty("HeaderBarColorActive", kBarActive).toUInt();
    barInactive_ = bag.ReadProperty("HeaderBarColorInactive", kBarInactive).toUInt();
    icon_ = mv::controls::pictureFrom(bag.ReadProperty("Icon"));
    font_ = mv::controls::fontFrom(bag.ReadProperty("Font"), defaultFont());
    QWidget::setFont(font_);
  });
  Refresh();
}

void TitleBar::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    bag.WriteProperty("Caption", caption_, QString());
    bag.WriteProperty("Enabled", enabled_, true);
    bag.WriteProperty("BackColor", backColor_, 0x8000000Fu);
    bag.WriteProperty("ForeColor", foreColor_, 0x80000012u);
    bag.WriteProperty("Font", font_, defaultFont());
    bag.WriteProperty("HeaderBackColor", headerBackColor_, 0x8000000Fu);
    bag.WriteProperty("AllowBody", allowBody_, true);
    bag.WriteProperty("BorderColor", borderColor_, 0x80000010u);
    // The stored switch, so a bag written while the close button is off keeps Alt+F4 for later.
    bag.WriteProperty("AllowALTF4", allowAltF4_, true);
    bag.WriteProperty("AllowAsCaption", allowAsCaption_, true);
    bag.WriteProperty("AllowCloseButton", allowCloseButton_, true);
    bag.WriteProperty("Appearance", appearance_, 1);
    bag.WriteProperty("Style", style_, 0);
    bag.WriteProperty("HeaderBarColorActive", barActive_, kBarActive);
    bag.WriteProperty("HeaderBarColorInactive", barInactive_, kBarInactive);
    // Passed without a default, unlike the other properties.
    bag.WriteProperty("Icon", mv::controls::pictureValue(icon_));
  });
}
