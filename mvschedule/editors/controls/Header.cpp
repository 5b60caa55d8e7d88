/*
 * Paints a single-line header strip with a caption and an icon at its left or right end, and turns
 * mouse input into click signals. Setters store a value and, when it affects the look, call
 * Refresh, which recomputes the part rectangles in layoutParts and schedules a repaint. Painting,
 * hit testing and signal coordinates all read those rectangles, so a change to font, margins or
 * icon size must be followed by a layout. A press records the part it hit, and the drag and
 * release that follow are credited to that part. ReadProperties and WriteProperties exchange the
 * same properties with a property bag.
 */
#include "mvschedule/editors/controls/Header.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"
#include "platform/PropertyBag.h"

namespace {

constexpr char kModule[] = "Header";

// Without a parent the application font for this widget stands in, so the default font can always
// be derived.
QFont containerFont(const QWidget& widget) {
  return widget.parentWidget() ? widget.parentWidget()->font() : QApplication::font(&widget);
}

QFont defaultFont(const QWidget& widget) {
  return mv::controls::derivedFont(containerFont(widget), QStringLiteral("Arial"), 18, true);
}

}  // namespace

Header::Header(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Header"));
  // Moves must arrive with no button down as well, because mouseMoveEvent is where the cursor is
  // chosen.
  setMouseTracking(true);
  // Qt no longer clears the background for this widget, so paintEvent has to cover the whole
  // rectangle itself; its first fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Must come before Refresh, since layoutParts measures font_ and reads the margin and icon
  // settings.
  defaults();
  applyPointerAndTips();
  Refresh();
}

Header::~Header() = default;

void Header::defaults() {
  backColor_ = 0x8000000F;
  headerBackColor_ = 0x8000000C;
  headerForeColor_ = 0x80000009;
  caption_.clear();
  icon_ = QPixmap();
  font_ = defaultFont(*this);
  QWidget::setFont(font_);
  hasSpacer_ = true;
  autoSize_ = true;
  iconSize_ = hiBigIcon;
  borderStyle_ = bcNone;
  iconAlignment_ = iaRight;
  mousePointer_ = 0;
  mouseIcon_ = QPixmap();
  toolTipText_.clear();
}

template <class F>
void Header::set(const char* name, F&& body) {
  // The signal goes out after the body has run, so a listener reads the new value. There is no
  // test for an unchanged value: assigning the same one again still emits.
  mv::reportErrors(kModule, name, std::forward<F>(body));
  emit propertyChanged(QString::fromLatin1(name));
}

template <class T>
void Header::assignAndRefresh(const char* name, T& field, const T& value) {
  set(name, [&] {
    field = value;
    Refresh();
  });
}

void Header::setToolTipText(const QString& value) {
  set("ToolTipText", [&] {
    toolTipText_ = value;
    applyPointerAndTips();
  });
}

void Header::setMouseIcon(const QPixmap& value) {
  set("MouseIcon", [&] {
    // The new picture shows at the next mouse move over the header area, where mouseMoveEvent
    // builds the cursor from it.
    mouseIcon_ = value;
    applyPointerAndTips();
  });
}

void Header::setMousePointer(qint32 value) {
  set("MousePointer", [&] {
    mousePointer_ = value;
    applyPointerAndTips();
  });
}

void Header::setIconAlignment(qint32 value) {
  set("IconAlignment", [&] {
    // Any nonzero value counts as right, so the field holds one of the two known alignments.
    iconAlignment_ = value != 0 ? iaRight : iaLeft;
    Refresh();
  });
}

void Header::setBorderStyle(qint32 value) {
  set("BorderStyle", [&] {
    // Unlike the alignment and icon size setters, this accepts one exact value; every other number
    // means no border.
    borderStyle_ = value == bcFixedSingle ? bcFixedSingle : bcNone;
    Refresh();
  });
}

void Header::setIconSize(qint32 value) {
  set("IconSize", [&] {
    iconSize_ = value != 0 ? hiSmallIcon : hiBigIcon;
    Refresh();
  });
}

void Header::setAutoSize(bool value) {
  set("AutoSize", [&] {
    autoSize_ = value;
    if (!autoSize_) {
      // layoutParts pins the height with setFixedHeight while autosizing. Lifting both limits here
      // lets a parent layout or the user resize the control again; turning autosize on needs no
      // counterpart, because Refresh pins it.
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
    }
    Refresh();
  });
}

void Header::setFont(const QFont& value) {
  set("Font [Set]", [&] {
    // Kept apart from the widget's own font, which Qt may resolve against inherited attributes.
    // Measuring and painting both use font_, so they agree.
    font_ = value;
    QWidget::setFont(value);
    Refresh();
  });
}

void Header::setHasSpacer(bool value) { assignAndRefresh("HasSpacer", hasSpacer_, value); }

void Header::setCaption(const QString& value) { assignAndRefresh("Caption", caption_, value); }

void Header::setBackColor(quint32 value) { assignAndRefresh("BackColor", backColor_, value); }

void Header::setHeaderBackColor(quint32 value) { assignAndRefresh("HeaderBackColor", headerBackColor_, value); }

void Header::setHeaderForeColor(quint32 value) { assignAndRefresh("HeaderForeColor", headerForeColor_, value); }

void Header::setIcon(const QPixmap& value) { assignAndRefresh("Icon", icon_, value); }

void Header::Refresh() {
  mv::reportErrors(kModule, "Refresh", [&] {
    layoutParts();
    // The caption may have changed its height.
    layoutParts();
    update();
  });
}

void Header::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

// ---- Layout ----

void Header::layoutParts() {
  // setFixedHeight below can deliver a resize event at once, and resizeEvent calls back into this
  // method. The flag makes that nested call return, so the rectangles are not recomputed halfway
  // through.
  if (layingOut_) return;
  layingOut_ = true;
  // Each step goes on whatever the one before did.
  mv::ignoreErrors([&] {
    const int captionHeight = QFontMetrics(font_).height();
    // Margin on each side: 4 for the spacer plus 1 for the border, so 5 with both and 0 with
    // neither.
    const int m = (hasSpacer_ ? 4 : 0) + (borderStyle_ == bcFixedSingle ? 1 : 0);
    const int headerWidth = std::max(0, width() - 2 * m);
    int headerHeight = captionHeight + 2 * m;
    const int s = iconSize_ == hiSmallIcon ? 16 : 32;
    QRect caption, icon;
    // With the defaults and a width of 200, m is 4, headerWidth 192 and s 32: the caption is 160
    // wide from x 2 and the icon starts at x 160. After the shift by the margin they start at 6
    // and 164.
    if (iconAlignment_ == iaRight) {
      caption = QRect(2, 0, headerWidth - s, captionHeight);
      icon = QRect(headerWidth - s, 0, s, s);
    } else {
      icon = QRect(0, 0, s, s);
      caption = QRect(s, 0, headerWidth - s, captionHeight);
    }
    // The taller of icon and caption decides. With s 32 and m 4, a caption 29 high gives max(40,
    // 37) = 40, and one 40 high gives max(40, 48) = 48.
    const int h = std::max(s + 2 * m, headerHeight);
    if (autoSize_) {
      headerHeight = h - 2 * m;
      // Skipped when the height and both limits already match, so a repeated layout causes no
      // further geometry change.
      if (height() != h || minimumHeight() != h || maximumHeight() != h) setFixedHeight(h);
    } else {
      headerHeight = height() - 2 * m;
    }
    // The icon's hit area spans the full header height, though paintEvent draws the picture only s
    // by s at its top.
    icon.setHeight(headerHeight);
    // Clamped at zero for a control shorter than its two margins when autosize is off.
    headerRect_ = QRect(m, m, headerWidth, std::max(0, headerHeight));
    captionRect_ = caption.translated(headerRect_.topLeft());
    iconRect_ = icon.translated(headerRect_.topLeft());
    outlineRect_ = hasSpacer_ ? headerRect_ : QRect(0, 0, std::max(0, width() - 2), std::max(0, height() - 2));
  });
  layingOut_ = false;
}

// Uses the same margin and height rule as layoutParts. The 4 extra pixels leave the caption room:
// an advance of 100 with s 32 and m 4 gives 144, from which layoutParts grants the caption 104, so
// it is not elided.
QSize Header::sizeHint() const {
  const int m = (hasSpacer_ ? 4 : 0) + (borderStyle_ == bcFixedSingle ? 1 : 0);
  const int s = iconSize_ == hiSmallIcon ? 16 : 32;
  const QFontMetrics metrics(font_);
  return {metrics.horizontalAdvance(caption_) + s + 2 * m + 4, std::max(s, metrics.height()) + 2 * m};
}

void Header::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

void Header::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), mv::controls::colorOf(backColor_, *this));
  painter.fillRect(headerRect_, mv::controls::colorOf(headerBackColor_, *this));
  if (!icon_.isNull() && !iconRect_.isEmpty()) {
    const int s = iconSize_ == hiSmallIcon ? 16 : 32;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(iconRect_.topLeft(), QSize(s, s)), icon_);
  }
  // In a header no wider than the icon the caption's width is zero or negative, and there is
  // nothing to draw.
  if (!caption_.isEmpty() && captionRect_.width() > 0) {
    painter.setFont(font_);
    painter.setPen(mv::controls::colorOf(headerForeColor_, *this));
    const QString text = QFontMetrics(font_).elidedText(caption_, Qt::ElideRight, captionRect_.width());
    painter.drawText(captionRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  if (borderStyle_ == bcFixedSingle && outlineRect_.width() > 0 && outlineRect_.height() > 0) {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    // A one-pixel outline is drawn one pixel past a QRect's right and bottom edges, so the
    // rectangle is reduced by one to stay inside outlineRect_.
    painter.drawRect(outlineRect_.adjusted(0, 0, -1, -1));
  }
}

// ---- Mouse ----

Header::Part Header::partAt(const QPoint& point) const {
  if (!rect().contains(point)) return Part::None;
  if (iconRect_.contains(point)) return Part::Icon;
  if (captionRect_.contains(point)) return Part::Caption;
  if (headerRect_.contains(point)) return Part::HeaderArea;
  return Part::Control;
}

QRect Header::partRect(Part part) const {
  switch (part) {
    case Part::Icon: return iconRect_;
    case Part::Caption: return captionRect_;
    case Part::HeaderArea: return headerRect_;
    case Part::Control: return rect();
    case Part::None: break;
  }
  return {};
}

// Coordinates are relative to the part's top left corner, so they turn negative when a drag leaves
// the part to the left or above. Part::None has an empty rectangle at the origin and thus yields
// control coordinates.
QPoint Header::twipsIn(Part part, const QPoint& point) const {
  const QPoint local = point - partRect(part).topLeft();
  return {mv::pixelsToTwips(local.x()), mv::pixelsToTwips(local.y())};
}

// Only drops the present cursor. mouseMoveEvent reads mousePointer_ and mouseIcon_ afresh, and
// event() reads toolTipText_ when a tip is asked for, so neither has to be pushed anywhere.
void Header::applyPointerAndTips() {
  // The pointer and the tip belong to the parts over the header area; the margin keeps the default.
  unsetCursor();
}

bool Header::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Both rectangles are tested because without a spacer but with a border they are one pixel
    // apart: at width 100 the header covers x 1 to 98 and the outline 0 to 97.
    if (!toolTipText_.isEmpty() && (headerRect_.contains(help->pos()) || outlineRect_.contains(help->pos())))
      QToolTip::showText(help->globalPos(), toolTipText_, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void Header::mousePressEvent(QMouseEvent* event) {
  const Part part = partAt(event->position().toPoint());
  // Recorded before the early return, so the release is matched to this part even if the part
  // raises no mouse events.
  pressedPart_ = part;
  afterDoubleClick_ = false;
  if (!raisesMouseEvents(part)) return;
  const QPoint t = twipsIn(part, event->position().toPoint());
  emit MouseDown(mv::controls::buttonCode(event->button()), mv::controls::shiftCode(event->modifiers()), t.x(), t.y());
}

void Header::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const Part over = partAt(pos);
  // The cursor follows the part really under the pointer, while the signal below stays with the
  // pressed part during a drag.
  if (over == Part::Icon || over == Part::Caption || over == Part::HeaderArea)
    setCursor(mv::controls::cursorFor(mousePointer_, mouseIcon_));
  else
    unsetCursor();
  const Part part = event->buttons() != Qt::NoButton && pressedPart_ != Part::None ? pressedPart_ : over;
  if (!raisesMouseEvents(part)) return;
  const QPoint t = twipsIn(part, pos);
  emit MouseMove(mv::controls::buttonCode(event->buttons()), mv::controls::shiftCode(event->modifiers()), t.x(), t.y());
}

void Header::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const Part part = pressedPart_ != Part::None ? pressedPart_ : partAt(pos);
  // Cleared before any signal is emitted, so handlers run with the press already over.
  pressedPart_ = Part::None;
  const qint16 button = mv::controls::buttonCode(event->button());
  const qint16 shift = mv::controls::shiftCode(event->modifiers());
  const QPoint t = twipsIn(part, pos);
  if (raisesMouseEvents(part)) emit MouseUp(button, shift, t.x(), t.y());
  // Qt sends press, release, double click, release. This second release still raises MouseUp, but
  // stops here so that a double click does not add a second set of click signals.
  if (afterDoubleClick_) {
    afterDoubleClick_ = false;
    return;
  }
  const QRect area = partRect(part);
  // Only the horizontal position is tested here, whereas Click needs the whole rectangle: a press
  // on the icon released straight below it raises IconClick without Click.
  if (part == Part::Icon && t.x() >= 0 && t.x() <= mv::pixelsToTwips(area.width())) emit IconClick(button, shift, t.x(), t.y());
  if (part == Part::Caption && t.x() >= 0 && t.x() <= mv::pixelsToTwips(area.width()))
    emit TextClick(button, shift, t.x(), t.y());
  // Click belongs to a press and release on the same part.
  if (part != Part::None && area.contains(pos)) emit Click();
}

void Header::mouseDoubleClickEvent(QMouseEvent* event) {
  const Part part = partAt(event->position().toPoint());
  pressedPart_ = part;
  // Qt delivers this event in place of the second press, so the pressed part is recorded here too
  // and the coming release is marked.
  afterDoubleClick_ = true;
  if (part == Part::Control || part == Part::Caption || part == Part::Icon) emit DblClick();
}

// ---- Property bag ----

void Header::InitProperties() {
  mv::reportErrors(kModule, "UserControl_InitProperties", [&] {
    // Runs first because it clears the caption that the next step fills in.
    defaults();
    // A header just placed on a form shows its own name.
    mv::ignoreErrors([&] { caption_ = objectName(); });
  });
  applyPointerAndTips();
  Refresh();
}

// Writes the fields directly instead of using the setters, so loading emits no propertyChanged and
// lays out once at the end. The fallback values repeat those in defaults() and WriteProperties;
// change them together.
void Header::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    backColor_ = bag.ReadProperty("BackColor", 0x8000000Fu).toUInt();
    headerBackColor_ = bag.ReadProperty("HeaderBackColor", 0x8000000Cu).toUInt();
    headerForeColor_ = bag.ReadProperty("HeaderForeColor", 0x80000009u).toUInt();
    caption_ = bag.ReadProperty("Caption", QString()).toString();
    hasSpacer_ = bag.ReadProperty("HasSpacer", true).toBool();
    icon_ = mv::controls::pictureFrom(bag.ReadProperty("Icon"));
    autoSize_ = bag.ReadProperty("AutoSize", true).toBool();
    iconSize_ = bag.ReadProperty("IconSize", 0).toInt();
    borderStyle_ = bag.ReadProperty("BorderStyle", 0).toInt();
    iconAlignment_ = bag.ReadProperty("IconAlignment", 1).toInt();
    mouseIcon_ = mv::controls::pictureFrom(bag.ReadProperty("MouseIcon"));
    mousePointer_ = bag.ReadProperty("MousePointer", 0).toInt();
    toolTipText_ = bag.ReadProperty("ToolTipText", QString()).toString();
    // The fallback depends on the container's font, so the parent should be in place before the
    // properties are read.
    font_ = mv::controls::fontFrom(bag.ReadProperty("Font"), defaultFont(*this));
    QWidget::setFont(font_);
  });
  applyPointerAndTips();
  Refresh();
}

void Header::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    bag.WriteProperty("BackColor", backColor_, 0x8000000Fu);
    bag.WriteProperty("HeaderBackColor", headerBackColor_, 0x8000000Cu);
    bag.WriteProperty("HeaderForeColor", headerForeColor_, 0x80000009u);
    bag.WriteProperty("Caption", caption_, QString());
    bag.WriteProperty("HasSpacer", hasSpacer_, true);
    bag.WriteProperty("Icon", mv::controls::pictureValue(icon_));
    // Written against the default the reader uses, so a font equal to the container's survives.
    bag.WriteProperty("Font", font_, defaultFont(*this));
    bag.WriteProperty("AutoSize", autoSize_, true);
    bag.WriteProperty("IconSize", iconSize_, 0);
    bag.WriteProperty("BorderStyle", borderStyle_, 0);
    bag.WriteProperty("IconAlignment", iconAlignment_, 1);
    bag.WriteProperty("MouseIcon", mv::controls::pictureValue(mouseIcon_));
    bag.WriteProperty("MousePointer", mousePointer_, 0);
    bag.WriteProperty("ToolTipText", toolTipText_, QString());
  });
}
