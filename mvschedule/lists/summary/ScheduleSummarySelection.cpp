// The summary's selection: the two select bars as columns, the date, time and length they read as,
// the mouse and the keys that move them, and the free-slot search.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/lists/summary/ScheduleSummary.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/VirtualKeys.h"

namespace {

constexpr const char* kModule = "SummarySchedule";
constexpr double kNoDate = -3;

qint32 minutesOf(double time) { return static_cast<qint32>(std::nearbyint(mv::model::timePart(time) * 1440)); }

// A time the left bar is set to: 1.0 is 24:00, the end of a day that ends at midnight, as the bar
// reads it.
qint32 barMinutes(double time) { return time == 1.0 ? 1440 : minutesOf(time); }

}  // namespace

void ScheduleSummary::holdColumns() const {
  const qint32 total = columns_.totalColumns();
  if (total <= 0) {
    leftCol_ = rightCol_ = 0;
    return;
  }
  leftCol_ = std::clamp(leftCol_, 0, total - 1);
  rightCol_ = std::clamp(rightCol_, 0, total);
  if (rightCol_ < leftCol_ + 1) {
    // Pushed right: on a day boundary it ends the day before, so the night is not counted.
    rightCol_ = leftCol_ + 1;
    rightUp_ = true;
  }
}

void ScheduleSummary::setLeftColumn(qint32 column) {
  if (column != leftCol_) leftUp_ = column > leftCol_;
  leftCol_ = column;
  if (rightCol_ <= column) setRightColumn(column + 1);
}

void ScheduleSummary::placeLeftBar(double date, qint32 minutes) {
  setLeftColumn(columns_.columnOf(date, minutes));
  // A bar on a day boundary reads as the end of the day before or the start of its day: as the
  // moment it was set to, not by the way it happened to move.
  if (leftCol_ % columns_.minorPerDay() == 0)
    leftUp_ = leftCol_ > 0 && minutes - columns_.startMinutes >= columns_.dayLength * 60;
}

void ScheduleSummary::setRightColumn(qint32 column) {
  if (column != rightCol_) rightUp_ = column > rightCol_;
  rightCol_ = column;
}

void ScheduleSummary::raiseSelectionChanged() {
  emit SelectionChanged(SelectBarDate(), SelectBarTime(), SelectBarLength());
}

double ScheduleSummary::SelectBarDate() const {
  return mv::reportErrors(kModule, "SelectBarDate [Get]", kNoDate, [&] {
    if (!schedule_) return kNoDate;
    holdColumns();
    const qint32 perDay = columns_.minorPerDay();
    const bool onBoundary = leftCol_ % perDay == 0;
    return columns_.minDate + leftCol_ / perDay - (onBoundary && leftUp_ && leftCol_ > 0 ? 1 : 0);
  });
}

double ScheduleSummary::SelectBarTime() const {
  return mv::reportErrors(kModule, "SelectBarTime [Get]", kNoDate, [&] {
    if (!schedule_) return kNoDate;
    holdColumns();
    const qint32 perDay = columns_.minorPerDay();
    qint32 minutes = columns_.startMinutes + (leftCol_ % perDay) * subIncrement_;
    if (leftCol_ % perDay == 0 && leftUp_ && leftCol_ > 0) minutes = columns_.startMinutes + columns_.dayLength * 60;
    return minutes / 1440.0;
  });
}

qint32 ScheduleSummary::SelectBarLength() const {
  return mv::reportErrors(kModule, "SelectBarLength [Get]", 0, [&] {
    if (!schedule_) return 0;
    holdColumns();
    const qint32 perDay = columns_.minorPerDay();
    // The span starts where its first column starts: a left bar on a day boundary read as the end
    // of the day before does not add the hidden night in front of that column.
    const double leftDate = columns_.dateOfColumn(leftCol_);
    const qint64 leftMinutes = columns_.minutesOfColumn(leftCol_);
    double rightDate = columns_.minDate + rightCol_ / perDay;
    qint64 rightMinutes = columns_.startMinutes + (rightCol_ % perDay) * subIncrement_;
    if (rightCol_ % perDay == 0 && rightUp_ && rightCol_ > 0) {
      rightDate -= 1;
      rightMinutes = columns_.startMinutes + columns_.dayLength * 60;
    }
    // 24:00 counts as midnight of the next day on either side, which this sum does by itself.
    return static_cast<qint32>(static_cast<qint64>(rightDate - leftDate) * 1440 + rightMinutes - leftMinutes);
  });
}

void ScheduleSummary::setSelectBarDate(double value) {
  mv::reportErrors(kModule, "SelectBarDate [Let]", [&] {
    if (!schedule_) return;
    takeOverSchedule();
    const qint32 oldLeft = leftCol_, oldRight = rightCol_;
    placeLeftBar(std::floor(value), barMinutes(SelectBarTime()));
    if (!updating_) {
      repaintSelection(oldLeft, oldRight);
      raiseSelectionChanged();
    }
  });
  emit propertyChanged(QStringLiteral("SelectBarDate"));
}

void ScheduleSummary::setSelectBarTime(double value) {
  mv::reportErrors(kModule, "SelectBarTime [Let]", [&] {
    if (!schedule_) return;
    takeOverSchedule();
    const qint32 oldLeft = leftCol_, oldRight = rightCol_;
    placeLeftBar(SelectBarDate(), barMinutes(value));
    if (!updating_) {
      repaintSelection(oldLeft, oldRight);
      raiseSelectionChanged();
    }
  });
  emit propertyChanged(QStringLiteral("SelectBarTime"));
}

void ScheduleSummary::setSelectBarLength(qint32 value) {
  mv::reportErrors(kModule, "SelectBarLength [Let]", [&] {
    if (!schedule_) return;
    takeOverSchedule();
    const qint32 oldLeft = leftCol_, oldRight = rightCol_;
    holdColumns();
    const qint32 sub = std::max(1, subIncrement_);
    const qint32 length = std::max(value, sub);
    const qint32 hiddenPerNight = (24 - columns_.dayLength) * 60 / sub;
    // Minutes from midnight of MinDate, counted from the start of the left bar's column, as the
    // length is read. Night k lies between the end of day k and the start of day k + 1, before or
    // after midnight as the day's hours fall: a span passes it only when it reaches that start, and
    // one that ends inside it runs on into the next day by its shown minutes.
    const qint32 perDay = columns_.minorPerDay();
    const qint64 start = columns_.startMinutes;
    const qint64 firstDay = leftCol_ / perDay;
    const qint64 from = firstDay * 1440 + columns_.minutesOfColumn(leftCol_);
    const qint64 end = from + length;
    const qint64 lastDay = std::max(firstDay, (end - start) / 1440);
    const qint32 n = length / sub - static_cast<qint32>(hiddenPerNight * (lastDay - firstDay));
    setRightColumn(leftCol_ + n);
    // On a day boundary the bar reads as the start of the day the span reaches, or as the end of
    // the day before.
    if (rightCol_ > 0 && rightCol_ % perDay == 0) rightUp_ = end < (rightCol_ / perDay) * 1440 + start;
    if (!updating_) {
      repaintSelection(oldLeft, oldRight);
      raiseSelectionChanged();
    }
  });
  emit propertyChanged(QStringLiteral("SelectBarLength"));
}

QRect ScheduleSummary::selectionBand(qint32 left, qint32 right) const {
  const qint32 a = std::min(barX(left), barX(right)) - 3;
  const qint32 b = std::max(barX(left), barX(right)) + 4;
  return QRect(QPoint(a, headerHeight_ - 3), QPoint(b, headerHeight_ + gridHeight_));
}

// Only the columns between where the bars were and where they are now are drawn again.
void ScheduleSummary::repaintSelection(qint32 oldLeft, qint32 oldRight) {
  holdColumns();
  QRect dirty;
  if (oldLeft != leftCol_) dirty |= selectionBand(oldLeft, leftCol_);
  if (oldRight != rightCol_) dirty |= selectionBand(oldRight, rightCol_);
  if (dirty.isNull()) return;
  paintPass(dirty);
}

bool ScheduleSummary::SearchNextFreeSlot() {
  mv::BusyPointer busy(true);
  return mv::reportErrors(kModule, "SearchNextFreeSlot", false, [&] {
    if (!schedule_) return false;
    takeOverSchedule();
    const qint32 length = SelectBarLength();
    if (columns_.dayLength * 60 < length) return false;
    // One step after the start of the selected column, as a date and a time of day: the reading of a
    // bar on a day boundary, or a step past 24:00, would ask from an earlier moment.
    holdColumns();
    double date = columns_.dateOfColumn(leftCol_);
    qint32 minutes = columns_.minutesOfColumn(leftCol_) + subIncrement_;
    if (minutes >= 1440) {
      date += minutes / 1440;
      minutes %= 1440;
    }
    const auto slot = schedule_->GetNextFreeSlot(QString(), date, QString(), minutes / 1440.0, length);
    if (!slot) return false;
    updating_ = true;
    leftUp_ = rightUp_ = true;
    setSelectBarDate(slot->StartDate());
    setSelectBarTime(slot->StartTimeValue());
    setSelectBarLength(length);
    updating_ = false;
    ShowDateTime(SelectBarDate(), SelectBarTime());
    raiseSelectionChanged();
    Refresh();
    return true;
  });
}

bool ScheduleSummary::SlotIsFree() {
  mv::BusyPointer busy(true);
  return mv::reportErrors(kModule, "SlotIsFree", false, [&] {
    if (!schedule_) return false;
    takeOverSchedule();
    const qint32 length = SelectBarLength();
    if (columns_.dayLength * 60 < length) return false;
    // Asked and compared from the start of the selected column, whichever day its bar reads as.
    holdColumns();
    const double date = columns_.dateOfColumn(leftCol_);
    const qint32 minutes = columns_.minutesOfColumn(leftCol_);
    const auto slot = schedule_->GetNextFreeSlot(QString(), date, QString(), minutes / 1440.0, length);
    if (!slot) return false;
    leftUp_ = rightUp_ = true;
    return std::abs(date - slot->StartDate()) < 1e-9 && minutes == minutesOf(slot->StartTimeValue()) &&
           SelectBarLength() == slot->Length();
  });
}

// ---- Mouse ----

bool ScheduleSummary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        mousePress(static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseButtonRelease:
        mouseRelease(static_cast<QMouseEvent*>(event));
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ScheduleSummary::mousePress(QMouseEvent* event) {
  mv::reportErrors(kModule, "picScreen_MouseDown", [&] {
    setFocus();
    const QPoint at = event->position().toPoint();
    pressPoint_ = at;
    emit MouseDown(mv::controls::buttonCode(event->button()), mv::controls::shiftCode(event->modifiers()), at.x(), at.y());
    if (locked_ || !enabled_) return;
    const bool left = event->button() == Qt::LeftButton;
    if (overLeft_ || overRight_) {
      if (left) dragging_ = true;
      return;
    }
    if (!left || at.x() <= columns_.leftMargin || at.y() <= headerHeight_ || !schedule_) return;
    const qint32 column = columns_.columnAt(at.x());
    updating_ = true;
    setSelectBarDate(columns_.dateOfColumn(column));
    setSelectBarTime(columns_.minutesOfColumn(column) / 1440.0);
    setSelectBarLength(subIncrement_);
    overRight_ = true;
    overLeft_ = false;
    dragging_ = true;
    surface_->setCursor(Qt::SplitHCursor);
    updating_ = false;
    raiseSelectionChanged();
    Refresh();
  });
}

void ScheduleSummary::mouseMove(QMouseEvent* event) {
  mv::reportErrors(kModule, "picScreen_MouseMove", [&] {
    const QPoint at = event->position().toPoint();
    emit MouseMove(mv::controls::buttonCode(event->buttons()), mv::controls::shiftCode(event->modifiers()), at.x(), at.y());
    if (locked_ || !enabled_ || !schedule_) return;
    if (dragging_) {
      if (event->buttons() == Qt::NoButton) {
        surface_->unsetCursor();
        dragging_ = false;
      }
      const qint32 column = columns_.columnAt(at.x() + columns_.minorWidth() / 2);
      const qint32 oldLeft = leftCol_, oldRight = rightCol_;
      if (overLeft_) {
        setLeftColumn(column);
        repaintSelection(oldLeft, oldRight);
        raiseSelectionChanged();
      } else if (overRight_) {
        const double date = columns_.dateOfColumn(column);
        const qint32 minutes = columns_.minutesOfColumn(column);
        setRightColumn(column);
        if (std::abs(date - SelectBarDate()) < 1e-9) setSelectBarLength(minutes - minutesOf(SelectBarTime()));
        repaintSelection(oldLeft, oldRight);
        raiseSelectionChanged();
      }
      return;
    }
    holdColumns();
    const auto inBand = [&](qint32 column) {
      const qint32 x = barX(column);
      return at.x() >= x - 2 && at.x() <= x + 3 && at.y() >= headerHeight_ && at.y() < headerHeight_ + gridHeight_;
    };
    overLeft_ = inBand(leftCol_);
    overRight_ = !overLeft_ && inBand(rightCol_);
    if (overLeft_ || overRight_)
      surface_->setCursor(Qt::SplitHCursor);
    else
      surface_->unsetCursor();
  });
}

void ScheduleSummary::mouseRelease(QMouseEvent* event) {
  mv::reportErrors(kModule, "picScreen_MouseUp", [&] {
    const QPoint at = event->position().toPoint();
    const qint16 button = mv::controls::buttonCode(event->button());
    const qint16 shift = mv::controls::shiftCode(event->modifiers());
    emit MouseUp(button, shift, at.x(), at.y());
    if (locked_ || !enabled_) return;
    if (dragging_) {
      surface_->unsetCursor();
      dragging_ = false;
    }
    const std::optional<qint32> pressed = ProviderRowAt(pressPoint_.y());
    const std::optional<qint32> released = ProviderRowAt(at.y());
    if (!pressed || !released || *pressed != *released) return;
    const qint32 providers = rowCount_ - (allowUnassigned_ ? 1 : 0);
    emit ProviderClick(*released > providers ? 0 : *released, button, shift);
  });
}

// ---- Keys ----

void ScheduleSummary::keyPressEvent(QKeyEvent* event) {
  keyDown(event);
  if (!event->text().isEmpty() && event->text().at(0).unicode() < 256) {
    qint16 ascii = static_cast<qint16>(event->text().at(0).unicode());
    emit KeyPress(ascii);
  }
}

void ScheduleSummary::keyReleaseEvent(QKeyEvent* event) {
  qint16 code = static_cast<qint16>(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = mv::controls::shiftCode(event->modifiers());
  emit KeyUp(code, shift);
}

void ScheduleSummary::keyDown(QKeyEvent* event) {
  qint16 code = static_cast<qint16>(mv::virtualKeyCode(event->key(), event->modifiers()));
  qint16 shift = mv::controls::shiftCode(event->modifiers());
  try {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const qint32 value = hbar_->value();
    const qint32 perDay = columns_.majorPerDay();
    switch (code) {
      case 35:  // End
        setScrollValue(hbar_, hbar_->maximum());
        if (ctrl) setScrollValue(vbar_, vbar_->maximum());
        break;
      case 36:  // Home
        setScrollValue(hbar_, hbar_->minimum());
        if (ctrl) setScrollValue(vbar_, vbar_->minimum());
        break;
      case 37:  // Left
        if (!ctrl) {
          if (value > hbar_->minimum()) setScrollValue(hbar_, value - 1);
        } else {
          const qint32 target = value % perDay != 0 ? value - value % perDay : value - perDay;
          if (target >= hbar_->minimum()) setScrollValue(hbar_, target);
        }
        break;
      case 39:  // Right
        if (!ctrl) {
          if (value < hbar_->maximum()) setScrollValue(hbar_, value + 1);
        } else {
          const qint32 target = (value / perDay + 1) * perDay;
          if (target <= hbar_->maximum()) setScrollValue(hbar_, target);
        }
        break;
      case 38:  // Up
        if (vbar_->value() > vbar_->minimum()) setScrollValue(vbar_, vbar_->value() - 1);
        break;
      case 40:  // Down
        if (vbar_->value() < vbar_->maximum()) setScrollValue(vbar_, vbar_->value() + 1);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nKeyCode: ") + QString::number(code), QString::fromLatin1(kModule),
                     QStringLiteral("UserControl_KeyDown"));
  }
  emit KeyDown(code, shift);
}
