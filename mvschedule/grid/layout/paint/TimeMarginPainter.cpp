/*
 * Draws the grid's time scale, either down the left side or across the top. The constructor takes
 * a snapshot of the scroll position, increment, font and colour; DrawTimeMargin() then picks the
 * orientation from the view mode. Both orientations walk the slots from the first visible one and
 * share the helpers that turn a slot number into hour and minute text. Each slot is labelled
 * either on one line, as hour:minutes, or with the hour set apart from the minutes.
 */
#include "mvschedule/grid/layout/paint/TimeMarginPainter.h"

#include <algorithm>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"
#include "platform/Numeric.h"

using mv::gdi::line;
using mv::gdi::rect;

namespace {
constexpr quint32 kButtonShadow = 0x80000010;
}

// The values are read once, so a painter made before a scroll or a change of increment would draw
// the old scale. The increment must not be zero. With 15 minutes perHour_ is 4; the lower limit of
// 1 keeps the modulo by perHour_ valid for increments above an hour.
TimeMarginPainter::TimeMarginPainter(ScheduleContext& context, QPainter& painter) : d_(context), painter_(painter) {
  GridGeometry& g = d_.geometry();
  font_ = d_.font(FontRole::TimeFont);
  fore_ = paint::color(d_, paint::greyedText(d_) ? paint::kGrayText : d_.settings.TimeForeColor);
  increment_ = d_.q.ScheduleIncrement();
  perHour_ = std::max(60 / increment_, 1);
  startMinutes_ = g.startMinutes();
  const qint32 mode = d_.viewMode();
  // Time runs along the rows in the time-left views and along the columns in the others, so the
  // first slot comes from a different scroll position.
  first_ = mode <= vmcNormalDayRoomTopTimeLeft ? g.firstVisibleRow() : g.firstVisibleColumn();
  oneLine_ = d_.settings.TimeLayout == tiMinute || increment_ == sch60Minute;
}

// Draws nothing in the views past the time-top ones, or when the layout hides the side the scale
// would be on.
void TimeMarginPainter::DrawTimeMargin() {
  const qint32 mode = d_.viewMode();
  if (mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop) {
    if (!d_.state.layout.HideHeader) DrawTimeMarginTop();
  } else if (mode <= vmcNormalDayRoomTopTimeLeft) {
    if (!d_.state.layout.HideLeftMargin) DrawTimeMarginLeft();
  }
}

// Goes by the clock, not by the slot's number: with a start at 8:30 (510) and 30-minute slots,
// slot 1 is at 540 and starts an hour, slot 0 does not.
bool TimeMarginPainter::startsHour(qint32 slot) const { return (startMinutes_ + qint64(slot) * increment_) % 60 == 0; }

// Hours past midnight wrap: 1500 minutes is hour 25, shown as 1. In the 12-hour format an hour
// that comes out as 0 is shown as 12.
QString hourLabel(qint64 minutesOfDay, qint32 timeFormat) {
  qint64 hour = minutesOfDay / 60 % 24 % Globals::GetMaxHour(timeFormat);
  if (timeFormat == Hour12 && hour == 0) hour = 12;
  return QString::number(hour);
}

QString TimeMarginPainter::hourText(qint32 slot) const {
  return hourLabel(startMinutes_ + qint64(slot) * increment_, d_.settings.TimeFormat);
}

QString TimeMarginPainter::shownMinutes(qint32 slot) const {
  const qint64 minute = (startMinutes_ + qint64(slot) * increment_) % 60;
  // Unless all minutes are to be shown, only full hours get "00" and the slots between them stay
  // blank; the tiMinute layout shows minutes on every slot.
  if (d_.settings.DisplayMinutes == mdcShowAll || minute == 0 || d_.settings.TimeLayout == tiMinute)
    return QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
  return QString();
}

// Leaves its font and pen set on the painter, so callers must set their own pen again before
// drawing lines.
void TimeMarginPainter::drawLabel(const QString& text, const QRect& r, unsigned align, const QFont& font) {
  if (!paint::textVisible(d_) || text.isEmpty()) return;
  painter_.setFont(font);
  paint::setPen(painter_, fore_);
  paint::drawText(d_, painter_, text, r, align);
}

void TimeMarginPainter::drawTopCell(const QRect& cell) {
  if (d_.settings.TimeAppearance == ac3d) {
    mv::gdi::drawEdge(painter_, cell, mv::gdi::RaisedInner, mv::gdi::SideRect, d_.q.palette());
    return;
  }
  // Outline only: a fill would cover the selector triangle, which is drawn before the cells. The
  // rectangle reaches one pixel to the left, into the neighbouring cell's edge, so the borders
  // don't double up.
  paint::setPenFill(painter_, fore_, std::nullopt);
  mv::gdi::rectangle(painter_, cell.adjusted(-1, 0, 0, 1));
}

void TimeMarginPainter::DrawTimeMarginLeft() {
  paint::run(d_, "DrawTimeMarginLeft", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 rowH = g.rowHeight();
    const qint32 width = d_.state.layout.TimeMarginWidth;
    const paint::SelectorPlace selector = paint::placeSelector(d_, first_, g.firstVisibleColumn(), true, true);
    const qint32 rel = selector.row - first_;
    // One past the last slot drawn, unlike in DrawTimeMarginTop, where the last slot is included.
    const qint32 last = std::min(first_ + g.visibleTimeCount(), g.totalTimeCount());
    const qint32 y0 = g.headerSize() + d_.q.EventHeaderHeight();

    // The band reaches up into the corner above it.
    const QColor back = paint::color(d_, d_.settings.TimeBackColor);
    paint::setPenFill(painter_, back, back);
    mv::gdi::rectangle(painter_, rect(0, 0, width, y0 + (last - first_) * rowH));
    paint::setFill(painter_, std::nullopt);

    if (d_.q.AllowTimeSelector() && !d_.printing()) {
      // A solid triangle pointing right at the middle of the selector's first row.
      paint::setPen(painter_, paint::color(d_, d_.settings.TimeSelectorColor));
      const qint32 top = y0 + rel * rowH + rowH / 2 - 7;
      // Seven vertical lines, each two pixels shorter than the one before: they span 13 pixels at
      // j = 1 and 1 pixel at j = 7, which forms the tip.
      for (qint32 j = 1; j <= 7; ++j) line(painter_, {j, top + j - 1}, {j, top + 14 - j});
    }

    const QColor shadow = paint::color(d_, kButtonShadow);
    const qint32 tick = mv::roundToInt(width * 0.65);
    const bool fullLines = d_.settings.TimeLayout == tiMinute;
    QFont big = font_;
    // A font set in pixels reports a point size of -1, so its pixel size has to be doubled
    // instead.
    if (big.pointSizeF() > 0) {
      big.setPointSizeF(big.pointSizeF() * 2);
    } else {
      big.setPixelSize(big.pixelSize() * 2);
    }
    // The right edge of the large hour number stays about 3 pixels short of where the ticks begin,
    // so the ticks don't cross it: at width 60 it is 36 and the tick starts at 39.
    const qint32 bigRight = mv::roundToInt(2 + (width - 2) * 0.65 - 4);
    qint32 y = y0;
    for (qint32 i = first_; i < last; ++i, y += rowH) {
      // Every slot boundary has at least a tick on the right, every hour a full line.
      paint::setPen(painter_, shadow);
      if (fullLines || i % perHour_ == 0) {
        line(painter_, {0, y}, {width, y});
      } else if (i == first_) {
        // Only the first row needs a tick on its upper edge; each later row already has one from
        // the lower line of the row above.
        line(painter_, {tick, y}, {width, y});
      }
      line(painter_, {oneLine_ ? 0 : tick, y + rowH}, {width, y + rowH});
      if (oneLine_) {
        drawLabel(hourText(i) + QLatin1Char(':') + shownMinutes(i), rect(2, y + 2, width, y + 2 + rowH),
                  mv::gdi::DtRight, font_);
        continue;
      }
      // The box is two rows high because the doubled font may not fit into one.
      if (startsHour(i)) drawLabel(hourText(i), rect(2, y + 2, bigRight, y + 2 + 2 * rowH), mv::gdi::DtRight, big);
      drawLabel(shownMinutes(i), rect(2, y + 2, width, y + 2 + 2 * rowH), mv::gdi::DtRight, font_);
    }
    // The labels changed the pen. By now y is the lower edge of the last row, and this line closes
    // the scale there over the full width.
    paint::setPen(painter_, shadow);
    line(painter_, {0, y}, {width, y});
  });
}

void TimeMarginPainter::DrawTimeMarginTop() {
  paint::run(d_, "DrawTimeMarginTop", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 colW = g.columnWidth();
    const qint32 left = g.leftMarginCor();
    const qint32 header = g.headerSize();
    const qint32 band = header + d_.q.EventHeaderHeight();
    const paint::SelectorPlace selector = paint::placeSelector(d_, g.firstVisibleRow(), first_, false, true);
    // A slot only partly shown at the right edge is labelled too.
    const qint32 last = std::min(first_ + g.visibleTimeCount(), g.totalTimeCount() - 1);
    // Width of the part of the first hour that is scrolled off. With 4 slots an hour, 20 pixels
    // each and slot 6 first, it is 2 * 20 = 40, so that hour's cell is 80 - 40 = 40 wide.
    const qint32 firstOffset = first_ % perHour_ * colW;

    const QColor corner = paint::color(d_, d_.settings.OtherAreaBackColor);
    paint::setPenFill(painter_, corner, corner);
    mv::gdi::rectangle(painter_, rect(0, 0, left, band));
    const QColor back = paint::color(d_, d_.settings.TimeBackColor);
    paint::setPenFill(painter_, back, back);
    // The + 1 is there because the last slot is included.
    mv::gdi::rectangle(painter_, rect(left, 0, left + (last - first_ + 1) * colW, band));
    paint::setFill(painter_, std::nullopt);

    if (d_.q.AllowTimeSelector() && !d_.printing()) {
      // A triangle at the band's top edge pointing down at the selector's first slot.
      paint::setPen(painter_, paint::color(d_, d_.settings.TimeSelectorColor));
      const qint32 at = left + (selector.col - first_) * colW + colW / 2 - 7;
      for (qint32 i = 1; i <= 7; ++i) line(painter_, {at + i - 1, i}, {at + 14 - i, i});
    }

    const qint32 half = header / 2;
    qint32 x = left;
    for (qint32 i = first_; i <= last; ++i, x += colW) {
      if (oneLine_) {
        const QRect cell = rect(x, 0, x + colW, header);
        drawTopCell(cell);
        drawLabel(hourText(i) + QLatin1Char(':') + shownMinutes(i), cell, mv::gdi::DtCenter, font_);
        continue;
      }
      // The first visible slot gets an hour cell even in mid-hour, so the left end of the scale
      // always names its hour.
      if (startsHour(i) || i == first_) {
        // The hour over its slots; a first hour scrolled into ends with that hour.
        const qint32 right = x + colW * perHour_ - (i == first_ ? firstOffset : 0);
        const QRect hourCell = rect(x, 0, right, header - half);
        drawTopCell(hourCell);
        drawLabel(hourText(i), hourCell, mv::gdi::DtCenter, font_);
        const QRect slotCell = rect(x, half, x + colW, half + half);
        drawTopCell(slotCell);
        drawLabel(shownMinutes(i), slotCell, mv::gdi::DtCenter, font_);
        continue;
      }
      // Slots within an hour draw only the lower half; the upper half belongs to the hour cell
      // drawn at an earlier slot.
      const QRect slotCell = rect(x, half, x + colW, header);
      drawTopCell(slotCell);
      drawLabel(shownMinutes(i), slotCell, mv::gdi::DtCenter, font_);
    }
  });
}
