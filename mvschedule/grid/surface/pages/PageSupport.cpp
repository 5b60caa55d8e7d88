/*
 * Gives the property pages their shared pieces: naming and asking, a colour field, small widget
 * makers and a pause for redrawing. The asking functions go through the prompt service or MsgBox
 * and return an empty optional or false when there is nothing to apply, so callers test the result
 * before they change their working copy.
 */
#include "mvschedule/grid/surface/pages/PageSupport.h"

#include <QLabel>
#include <QPainter>
#include <QSet>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/common/FoldedKey.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

namespace mv::pages {

namespace {

bool holds(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

}  // namespace

// With "Room 1" and "Room 3" taken, the stem "Room " gives "Room 2": the lowest free number wins,
// even in a gap.
QString nextFreeName(const QString& stem, const QStringList& taken) {
  QSet<FoldedKey> names;
  names.reserve(taken.size());
  for (const QString& name : taken) names.insert(FoldedKey(name));
  // Of taken.size() + 1 numbers one is free.
  for (qint64 n = 1;; ++n) {
    const QString name = stem + QString::number(n);
    if (!names.contains(FoldedKey(name))) return name;
  }
}

std::optional<QString> askNewName(const QString& title, const QString& current, const QStringList& taken,
                                  bool refuseNumeric) {
  const std::optional<QString> answer = PromptService::current().inputBox(ResText(500), title, current);
  const QString name = answer.value_or(QString()).trimmed();
  // A cancelled box and a blank answer end the same way, without a message. The checks below see
  // the trimmed name, which is also the one returned.
  if (name.isEmpty()) return std::nullopt;
  if (refuseNumeric && mv::model::isNumericText(name)) {
    MsgBox(ResText(411), pbOKOnly | piExclamation, QStringLiteral("Error!"));
    return std::nullopt;
  }
  if (holds(taken, name)) {
    MsgBox(ResText(412), pbOKOnly | piExclamation, QStringLiteral("Error!"));
    return std::nullopt;
  }
  return name;
}

bool confirmRemove() { return MsgBox(ResText(102), pbYesNo | piQuestion, ResText(301)) == prYes; }

std::optional<quint32> askColor(quint32 initial) {
  return PromptService::current().chooseColor(initial, ResText(203));
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setMinimumHeight(fontMetrics().height());
}

void ColorSwatch::setColor(std::optional<quint32> color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QSize ColorSwatch::sizeHint() const { return {120, fontMetrics().height() + 2 * frameWidth()}; }

void ColorSwatch::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    // Without a colour the swatch takes the palette's button colour.
    const QColor fill = color_ ? ColorRef::toQColor(*color_, palette()) : palette().color(QPalette::Button);
    painter.fillRect(contentsRect(), fill);
  }
  // The block above ends the painter first, because the frame opens its own and a widget can have
  // only one active painter at a time.
  QFrame::paintEvent(event);
}

QLabel* header(const QString& caption, const QString& name, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  return label;
}

QFrame* separator(const QString& name, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

RedrawPause::RedrawPause(Schedule& control) : control_(control), was_(control.AutoRedraw()) {
  control_.setAutoRedraw(false);
}

RedrawPause::~RedrawPause() {
  // An exception that left a destructor would end the program, so errors are dropped here. The
  // remembered setting is applied last and is the one that stays.
  ignoreErrors([&] {
    control_.setAutoRedraw(true);
    control_.setAutoRedraw(was_);
  });
}

}  // namespace mv::pages
