/*
 * Draws a thin separator and keeps the control's thickness matched to it. Setters run through
 * set(); those that change the geometry call layoutLine, which fixes the thickness, places the
 * check box and ends in Refresh, while the simpler ones call Refresh directly to show or hide the
 * box and ask for a repaint. resizeEvent also leads to layoutLine, with layingOut_ breaking the
 * loop. The tick lives both in checked_ and in the child box, and setChecked and onBoxToggled
 * carry changes from one to the other.
 */
#include "mvschedule/editors/controls/ThreeDLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>

#include "platform/ControlSupport.h"
#include "platform/ErrorBox.h"
#include "platform/PropertyBag.h"

namespace {
constexpr char kModule[] = "ThreeDLine";
constexpr int kDefaultLength = 100;  // 1500 twips
}  // namespace

ThreeDLine::ThreeDLine(QWidget* parent) : QWidget(parent), check_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("ThreeDLine"));
  check_->setObjectName(QStringLiteral("chkChecked"));
  check_->hide();
  font_ = containerFont();
  connect(check_, &QCheckBox::toggled, this, &ThreeDLine::onBoxToggled);
  resize(kDefaultLength, 2);
  layoutLine();
}

ThreeDLine::~ThreeDLine() = default;

QFont ThreeDLine::containerFont() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font(this);
}

// The name must be the Q_PROPERTY name, since propertyChanged passes it on. The signal follows the
// body, so listeners read the new value.
template <class F>
void ThreeDLine::set(const char* name, F&& body) {
  mv::reportErrors(kModule, name, std::forward<F>(body));
  emit propertyChanged(QString::fromLatin1(name));
}

template <class T>
void ThreeDLine::assignAndRefresh(const char* name, T& field, const T& value) {
  set(name, [&] {
    field = value;
    Refresh();
  });
}

void ThreeDLine::setChecked(bool value) {
  set("Checked", [&] {
    checked_ = value;
    // Changing the box runs onBoxToggled, which raises Checked. When the box already agrees
    // nothing toggles, so Checked stays silent while propertyChanged still goes out.
    if (check_->isChecked() != value) check_->setChecked(value);
    Refresh();
  });
}

void ThreeDLine::onBoxToggled(bool ticked) {
  // A Checked handler may call setChecked itself. That nested toggle stops here: setChecked has
  // already stored the state, and Checked isn't raised again inside its own handler.
  if (handlingBox_) return;
  handlingBox_ = true;
  mv::reportErrors(kModule, "chkChecked_Click", [&] {
    checked_ = ticked;
    emit Checked(ticked);
  });
  handlingBox_ = false;
}

void ThreeDLine::setAllowChecked(bool value) { assignAndRefresh("AllowChecked", allowChecked_, value); }

void ThreeDLine::setLineColor(quint32 value) { assignAndRefresh("LineColor", lineColor_, value); }

void ThreeDLine::setAppearance(qint32 value) { assignAndRefresh("Appearance", appearance_, value); }

void ThreeDLine::setAlignment(qint32 value) {
  set("Alignment", [&] {
    alignment_ = value;
    layoutLine();
  });
}

void ThreeDLine::setFont(const QFont& value) {
  set("Font", [&] {
    font_ = value;
    QWidget::setFont(value);
    layoutLine();
  });
}

void ThreeDLine::setForeColor(quint32 value) { assignAndRefresh("ForeColor", foreColor_, value); }

void ThreeDLine::setBackColor(quint32 value) { assignAndRefresh("BackColor", backColor_, value); }

void ThreeDLine::setCaption(const QString& value) {
  set("Caption", [&] {
    caption_ = value;
    layoutLine();
  });
}

void ThreeDLine::setDisplayMode(qint32 value) {
  set("DisplayMode", [&] {
    const qint32 mode = value == dtcVertical ? dtcVertical : dtcHorizontal;
    if (mode != displayMode_) {
      // Stored before the resize, because resizeEvent may run at once and layoutLine must see the
      // new direction.
      displayMode_ = mode;
      // The new direction starts at the designed length.
      if (mode == dtcHorizontal) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        resize(kDefaultLength, height());
      } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), kDefaultLength);
      }
    }
    layoutLine();
  });
}

void ThreeDLine::setBevel(qint32 value) {
  set("Bevel", [&] {
    bevel_ = value == bcOutset ? bcOutset : bcInset;
    Refresh();
  });
}

// ---- Layout and drawing ----

void ThreeDLine::layoutLine() {
  // Setting a fixed size below can call resizeEvent at once; the flag keeps that from starting a
  // second layout.
  if (layingOut_) return;
  layingOut_ = true;
  mv::ignoreErrors([&] {
    if (displayMode_ == dtcVertical) {
      if (width() != 2 || minimumWidth() != 2) setFixedWidth(2);
      return;
    }
    // A caption needs its font height plus 2, so a 16-pixel font gives 18. sizeHint repeats this
    // sum and must change with it.
    const int h = caption_.isEmpty() ? 2 : 2 + QFontMetrics(font_).height();
    if (height() != h || minimumHeight() != h || maximumHeight() != h) setFixedHeight(h);
  });
  mv::ignoreErrors([&] {
    if (displayMode_ != dtcHorizontal) return;
    const QSize box = check_->sizeHint();
    check_->resize(box);
    // Centres the box: a height of 18 and a 14-pixel box give y = 2. Centre alignment moves
    // nothing, as Refresh hides the box there.
    const int y = (height() - box.height()) / 2;
    if (alignment_ == 0) check_->move(0, y);
    if (alignment_ == 1) check_->move(width() - box.width(), y);
  });
  layingOut_ = false;
  Refresh();
}

void ThreeDLine::Refresh() {
  mv::reportErrors(kModule, "Refresh", [&] {
    check_->setVisible(displayMode_ == dtcHorizontal && allowChecked_ && (alignment_ == 0 || alignment_ == 1));
    update();
  });
}

QSize ThreeDLine::sizeHint() const {
  if (displayMode_ == dtcVertical) return {2, kDefaultLength};
  return {kDefaultLength, caption_.isEmpty() ? 2 : 2 + QFontMetrics(font_).height()};
}

void ThreeDLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Thickness changes made by layoutLine stop here and raise no Resize.
  if (layingOut_) return;
  layoutLine();
  emit Resize();
}

void ThreeDLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  const QColor grey = mv::controls::colorOf(kGrey, *this);
  const QColor white = mv::controls::colorOf(kWhite, *this);
  const QColor first = bevel_ == bcOutset ? white : grey;
  const QColor second = bevel_ == bcOutset ? grey : white;
  const QFontMetrics metrics(font_);
  const bool hasCaption = !caption_.isEmpty();
  // The line runs through the middle of the caption: a 16-pixel font gives m = 8, so an etched
  // line takes rows 8 and 9. Without a caption it takes rows 0 and 1.
  const int m = hasCaption ? metrics.height() / 2 : 0;
  const int tw = hasCaption ? metrics.horizontalAdvance(caption_) + 4 : 0;
  const QColor back = mv::controls::colorOf(backColor_, *this);
  painter.fillRect(rect(), back);
  if (displayMode_ == dtcVertical) {
    if (appearance_ == 0) {
      painter.fillRect(0, 0, 1, h, mv::controls::colorOf(lineColor_, *this));
    } else {
      painter.fillRect(0, 0, 1, h, first);
      painter.fillRect(1, 0, 1, h, second);
    }
    return;
  }
  if (appearance_ == 0) {
    painter.fillRect(0, m + 1, w, 1, mv::controls::colorOf(lineColor_, *this));
  } else {
    painter.fillRect(0, m, w, 1, first);
    painter.fillRect(0, m + 1, w, 1, second);
  }
  if (!hasCaption) return;
  int left = alignment_ == 1 ? w - tw : alignment_ == 2 ? (w - tw) / 2 : 0;
  int right = left + tw;
  const int c = check_->sizeHint().width() + 6;
  // Widens the area to blank by the box and its gap. Aligned right with w = 200, tw = 50 and c =
  // 20, the caption spans 150 to 200 and left drops to 130.
  if (allowChecked_) {
    if (alignment_ == 0) right += c;
    if (alignment_ == 1) left -= c;
  }
  // Blank the line behind the caption and the check box.
  painter.fillRect(QRect(QPoint(left - 2, 0), QPoint(right - 1, h - 1)), back);
  // Narrows the area again to the text alone. In the same example left becomes 132 and right 180,
  // which keeps the text clear of the box at the right edge.
  if (allowChecked_ && alignment_ == 0) left += c;
  if (allowChecked_ && alignment_ == 1) {
    left += 2;
    right -= c;
  }
  painter.setFont(font_);
  painter.setPen(mv::controls::colorOf(foreColor_, *this));
  painter.drawText(QRect(left, 0, std::max(0, right - left), h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   caption_);
}

// ---- Property bag ----

void ThreeDLine::InitProperties() {
  mv::ignoreErrors([&] {
    checked_ = false;
    allowChecked_ = false;
    lineColor_ = 0;
    appearance_ = 1;
    alignment_ = 0;
    foreColor_ = 0x80000012;
    backColor_ = 0x8000000F;
    caption_.clear();
    displayMode_ = dtcHorizontal;
    bevel_ = bcInset;
    font_ = containerFont();
  });
  layoutLine();
}

void ThreeDLine::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    // The fields are set directly, so a single layoutLine serves them all and no propertyChanged
    // goes out for them.
    displayMode_ = bag.ReadProperty("DisplayMode", 0).toInt();
    bevel_ = bag.ReadProperty("Bevel", 0).toInt();
    caption_ = bag.ReadProperty("Caption", QString()).toString();
    foreColor_ = bag.ReadProperty("ForeColor", 0x80000012u).toUInt();
    backColor_ = bag.ReadProperty("BackColor", 0x8000000Fu).toUInt();
    alignment_ = bag.ReadProperty("Alignment", 0).toInt();
    appearance_ = bag.ReadProperty("Appearance", 1).toInt();
    lineColor_ = bag.ReadProperty("LineColor", 0u).toUInt();
    allowChecked_ = bag.ReadProperty("AllowChecked", false).toBool();
    font_ = mv::controls::fontFrom(bag.ReadProperty("Font"), containerFont());
    QWidget::setFont(font_);
    layoutLine();
    // Goes through the setter, unlike the rest, because the child box has to be ticked as well.
    // This raises propertyChanged, and Checked if the box changes.
    setChecked(bag.ReadProperty("Checked", false).toBool());
  });
}

void ThreeDLine::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    // The last argument is the default and must match the one in ReadProperties, or a value
    // missing from the bag would come back changed.
    bag.WriteProperty("DisplayMode", displayMode_, 0);
    bag.WriteProperty("Bevel", bevel_, 0);
    bag.WriteProperty("Caption", caption_, QString());
    bag.WriteProperty("ForeColor", foreColor_, 0x80000012u);
    bag.WriteProperty("BackColor", backColor_, 0x8000000Fu);
    bag.WriteProperty("Alignment", alignment_, 0);
    bag.WriteProperty("Font", font_, containerFont());
    bag.WriteProperty("Appearance", appearance_, 1);
    bag.WriteProperty("LineColor", lineColor_, 0u);
    bag.WriteProperty("AllowChecked", allowChecked_, false);
    bag.WriteProperty("Checked", checked_, false);
  });
}
