/*
 * Paints the summary bars of the left margin, turning appointments or provider times into coloured
 * boxes on the day's time scale. Each public painter runs inside failures_.run, leaves at once
 * when its section is not shown, and takes its measurements and colours from section(). It then
 * paints the band part, the frame with the bar columns, and the caption. With `fill` it collects
 * Spans in minutes, and paintSpans turns them into pixels last, so the boxes lie on top of the
 * white columns. Bars are numbered from 1 in the order of their collection.
 */
#include "mvschedule/grid/layout/paint/CategoryBars.h"

#include <QPainter>
#include <QSet>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"
#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/ColorRef.h"
#include "platform/DrawingGlobals.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"
#include "platform/Numeric.h"

// Built afresh by section() for each paint. DrawOtherCategories and DrawProviderAvailable replace
// `bottom` afterwards, because they end their sections by other rules.
struct CategoryBars::Section {
  qint32 header = 0;  // H
  qint32 band = 0;    // E
  qint32 rowH = 0;
  // A divisor for every slot calculation, so it must not be 0; section() replaces the default with
  // ScheduleIncrement.
  qint32 increment = 30;
  qint32 dayStart = 0;  // StartTime in minutes
  qint32 s0 = 0;        // the first visible slot
  double slotsLeft = 0;  // from the first visible slot to the end of the grid day
  qint32 bottom = 0;     // B
  qint32 barWidth = 0;
  QColor back;
  QColor fore;
  QFont font;
  bool edge = false;
};

// One filled stretch of a bar: its bar (from 1), the start of its day in minutes, its length.
struct CategoryBars::Span {
  qint32 bar = 0;
  // On the same scale as Section::dayStart, which paintSpans subtracts to find the slot.
  qint32 minutes = 0;
  qint32 length = 0;
  QColor color;
};

CategoryBars::CategoryBars(ScheduleContext& context, PaintFailures& failures) : d_(context), failures_(failures) {}

bool CategoryBars::inView() const { return d_.viewMode() <= vmcNormalDayRoomTopTimeLeft && !d_.state.layout.HideLeftMargin; }

CategoryBars::Section CategoryBars::section(bool providers) {
  GridGeometry& g = d_.geometry();
  const ScheduleSettings& settings = d_.settings;
  const QPalette palette = d_.q.palette();
  Section s;
  s.header = g.headerSize();
  s.band = d_.q.EventHeaderHeight();
  s.rowH = g.rowHeight();
  s.increment = d_.q.ScheduleIncrement();
  s.dayStart = g.startMinutes();
  const qint32 first = minutesOf(g.firstVisibleTime());
  // Whole increments scrolled off above the view: with a day from 480, a first visible time of 600
  // and 30-minute slots, s0 is 4. A ten-hour day then leaves (480 + 600 - 600) / 30 = 16 slots.
  s.s0 = (first - s.dayStart) / s.increment;
  s.slotsLeft = double(s.dayStart + d_.q.DayLength() * 60 - first) / s.increment;
  // Rounds to whole rows before scaling, so the frame ends on a row edge: 13.33 slots of 20 pixels
  // give 260, not 267.
  s.bottom = s.header + s.band + qint32(mv::roundHalfEven(s.slotsLeft)) * s.rowH;
  s.barWidth = providers ? settings.ProviderBarWidth : settings.CategoryBarWidth;
  s.back = mv::ColorRef::toQColor(providers ? settings.ProviderBackColor : settings.CategoryBackColor, palette);
  s.fore = mv::ColorRef::toQColor(providers ? settings.ProviderForeColor : settings.CategoryForeColor, palette);
  s.font = d_.font(providers ? FontRole::ProviderFont : FontRole::CategoryFont);
  s.edge = (providers ? settings.ProviderAppearance : settings.CategoryAppearance) == ac3d;
  return s;
}

// The date test is left out in the view with rooms only, and the room test in the view with days
// only; the view with both applies both tests. Dates are compared by whole days over MinDate to
// MaxDate, not just over the days in view, so the bars also count appointments of days scrolled
// out of sight.
bool CategoryBars::inRange(const CScheduleEl& item) const {
  const qint32 mode = d_.viewMode();
  if (mode != vmcNormalRoomTopTimeLeft) {
    const double day = std::floor(item.StartDate());
    if (day < std::floor(d_.settings.MinDate) || day > std::floor(d_.settings.MaxDate)) return false;
  }
  return mode == vmcNormalDayTopTimeLeft || d_.q.ResolveRoom(item.Room()) != 0;
}

// Leaves the brush empty and the pen in the section's fore colour, except that the pen is white
// when printing with no bars.
void CategoryBars::paintFrame(QPainter& painter, const Section& s, int x0, int width, int bars, bool otherCategories) {
  const qint32 top = s.header + s.band;
  painter.setPen(s.fore);
  painter.setBrush(s.back);
  mv::gdi::rectangle(painter, mv::gdi::rect(x0, top, x0 + width + 1, s.bottom));
  const QColor white(Qt::white);
  // On screen each column is one pixel wider than barWidth, so neighbours share a border line:
  // with x0 50 and a width of 6, the first column's rectangle runs from 50 to 57 and the second
  // from 56 to 63. In print a single white area is filled and only the right edge of each bar is
  // drawn as a line.
  if (!d_.printing()) {
    painter.setBrush(white);
    for (int i = 1; i <= bars; ++i)
      mv::gdi::rectangle(painter, mv::gdi::rect(x0 + s.barWidth * (i - 1), top, x0 + s.barWidth * i + 1, s.bottom + 1));
  } else {
    painter.setPen(white);
    painter.setBrush(white);
    mv::gdi::rectangle(painter,
                       mv::gdi::rect(x0, top, x0 + bars * s.barWidth + (otherCategories ? 1 : 0), s.bottom + 1));
    painter.setPen(s.fore);
    for (int i = 1; i <= bars; ++i)
      mv::gdi::line(painter, QPoint(x0 + s.barWidth * i, top), QPoint(x0 + s.barWidth * i, s.bottom + 1));
  }
  painter.setBrush(Qt::NoBrush);
}

// A header of height 0 has no caption cell. The cell's fill and border come first, then the raised
// edge, then the text, since each would cover what was painted before it.
void CategoryBars::paintCaption(QPainter& painter, const Section& s, int x0, int width, const QString& caption,
                                bool edge, unsigned flags) {
  if (s.header == 0) return;
  painter.setPen(s.fore);
  painter.setBrush(s.back);
  const QRect cell = mv::gdi::rect(x0, 0, x0 + width, s.header);
  mv::gdi::rectangle(painter, cell);
  painter.setBrush(Qt::NoBrush);
  if (edge) mv::gdi::drawEdge(painter, cell, mv::gdi::RaisedInner, mv::gdi::SideRect, d_.q.palette());
  // Without ready fonts the cell stays empty. The painter's font has not been changed yet, so
  // there is nothing to restore on this path.
  if (!d_.state.flags.FontsReady) return;
  painter.setFont(s.font);
  QRect r = cell;
  Globals::DisplayUnicode(painter, caption, r, flags, d_.settings.RightToLeft, d_.settings.UseUnicode);
  // GridRenderer sets this font once for all layers, so it is put back after the caption.
  painter.setFont(d_.font(FontRole::Font));
}

// Converts minutes to boxes, cuts them at the top of the bars and, with clipBottom, at the
// section's bottom. Example: day start 480, 30-minute slots of 20 pixels, s0 4, and a span at 570
// lasting 60. Its slot is 3, so its top lies 20 pixels above top0 with a height of 40; the cut
// leaves 20 pixels starting at top0.
void CategoryBars::paintSpans(QPainter& painter, const Section& s, int x0, const std::vector<Span>& spans,
                              bool clipBottom) {
  const qint32 top0 = s.header + s.band;
  struct Box {
    QRect rect;
    QColor color;
  };
  // Many appointments share a stretch: painting one box twice looks like painting it once, so
  // only the last of equal boxes is painted, in the order they came.
  std::vector<Box> boxes;
  QSet<QRect> seen;
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    // Integer division moves the start back to the beginning of its slot: 10 minutes into a
    // 30-minute slot still starts at the slot's top edge.
    const qint32 slot = (it->minutes - s.dayStart) / s.increment;
    qint32 top = top0 + (slot - s.s0) * s.rowH;
    // The length is not rounded to slots: 45 minutes at 30 minutes per 20-pixel row give 30
    // pixels.
    qint32 height = mv::roundToInt(double(it->length) / s.increment * s.rowH);
    if (top < top0) {
      // The height loses what the top gains, so the lower edge stays where it was.
      height -= top0 - top;
      top = top0;
    }
    if (clipBottom && s.bottom < top + height) height = s.bottom - top;
    // Drops spans without length, spans wholly above the first visible slot and, with clipBottom,
    // spans that start at or below the bottom.
    if (height < 1) continue;
    const qint32 left = x0 + (it->bar - 1) * s.barWidth;
    const QRect rect = mv::gdi::rect(left, top, left + s.barWidth, top + height);
    // The colour is not part of the key. Walking backwards meets the last of several equal boxes
    // first, and that is the one whose colour would have ended on top.
    if (seen.contains(rect)) continue;
    seen.insert(rect);
    boxes.push_back({rect, it->color});
  }
  painter.setPen(s.fore);
  // The boxes were collected back to front, so this second reverse walk restores the order of the
  // spans, and later spans cover earlier ones where they overlap.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    painter.setBrush(it->color);
    mv::gdi::rectangle(painter, it->rect);
  }
  painter.setBrush(Qt::NoBrush);
}

void CategoryBars::DrawCategoryBars(QPainter& painter, bool fill) {
  failures_.run("DrawCategoryBars", [&] {
    const qint32 count = d_.categories ? d_.categories->Count() : 0;
    // Tab 2 is the provider tab, where the two provider painters use this part of the margin
    // instead.
    if (!inView() || !d_.settings.CategoryBar || count == 0 || d_.q.SelTab() == 2) return;
    const Section s = section(false);
    const qint32 x0 = d_.state.layout.TimeMarginWidth;
    const qint32 width = d_.geometry().categoryBarsSize();
    painter.setPen(s.back);
    painter.setBrush(s.back);
    mv::gdi::rectangle(painter, mv::gdi::rect(x0, s.header, x0 + width, s.header + s.band));
    paintFrame(painter, s, x0, width, count, false);
    paintCaption(painter, s, x0, width, d_.categories->Name(), s.edge, mv::gdi::DtCenter | mv::gdi::DtWordBreak);
    if (!fill || !d_.items) return;
    std::vector<QColor> colors;
    // Resolved once per category rather than per appointment; entry bar - 1 belongs to bar `bar`.
    for (const auto& category : *d_.categories) colors.push_back(mv::ColorRef::toQColor(category->Color(), d_.q.palette()));
    std::vector<Span> spans;
    for (const auto& item : *d_.items) {
      if (!inRange(*item)) continue;
      const qint32 bar = d_.categories->Index(item->Category());
      // An index outside 1 to count has neither a column nor an entry in `colors`, so the
      // appointment is left out.
      if (bar < 1 || bar > count) continue;
      spans.push_back({bar, minutesOf(item->GetStartTime()), item->Length(), colors[std::size_t(bar - 1)]});
    }
    paintSpans(painter, s, x0, spans, true);
  });
}

// Paints one block of bars per category group, side by side to the right of the category bars. An
// appointment's k-th chosen category belongs to the k-th group, so both collections must keep the
// same order.
void CategoryBars::DrawOtherCategories(QPainter& painter, bool fill) {
  failures_.run("DrawOtherCategories", [&] {
    const CSchCategorySuperCol* groups = d_.items ? d_.items->Categories() : nullptr;
    if (!inView() || !d_.settings.CategoryBar || !d_.settings.UseOtherCategories || !groups || groups->Count() == 0 ||
        d_.q.SelTab() == 2)
      return;
    GridGeometry& g = d_.geometry();
    Section s = section(false);
    // This section ends at the client area's bottom when the day runs on below it.
    const qint32 rowsLeft = qint32(mv::roundHalfEven(s.slotsLeft)) * s.rowH;
    if (!(rowsLeft < s.header + s.band + g.clientHeight())) s.bottom = s.header + s.band + g.clientHeight();
    const qint32 start = d_.state.layout.TimeMarginWidth + g.categoryBarsSize();
    painter.setPen(s.back);
    painter.setBrush(s.back);
    // Argument 0 gives the width used for the whole section; 1 and up give the width of a single
    // group.
    mv::gdi::rectangle(painter,
                       mv::gdi::rect(start, s.header, start + g.categoryOtherBarsSize(0), s.header + s.band));
    const QPalette palette = d_.q.palette();
    qint32 x0 = start;
    qint32 k = 0;
    for (const auto& group : *groups) {
      ++k;
      const qint32 width = g.categoryOtherBarsSize(k);
      paintFrame(painter, s, x0, width, group->Count(), true);
      paintCaption(painter, s, x0, width, group->Name(), true, mv::gdi::DtCenter);
      if (fill && d_.items) {
        std::vector<Span> spans;
        for (const auto& item : *d_.items) {
          if (!inRange(*item)) continue;
          const CSchCategoryCol* chosen = item->Categories();
          // An appointment may have fewer choices than there are groups, and a choice without a
          // name counts as none.
          if (!chosen || chosen->Count() < k) continue;
          const QString name = chosen->Item(QVariant(k))->Name();
          if (name.isEmpty()) continue;
          const qint32 bar = group->Index(QVariant(name));
          if (bar < 1) continue;
          const QColor color = mv::ColorRef::toQColor(group->Item(QVariant(bar))->Color(), palette);
          spans.push_back({bar, minutesOf(item->GetStartTime()), item->Length(), color});
        }
        // Only the cut at the top applies here, as clipBottom is false.
        paintSpans(painter, s, x0, spans, false);
      }
      x0 += width;
    }
  });
}

// Fills the bars from each provider's available times rather than from appointments, so inRange
// plays no part here.
void CategoryBars::DrawProviderAvailable(QPainter& painter, bool fill) {
  failures_.run("DrawProviderAvailable", [&] {
    const qint32 count = d_.providers ? d_.providers->Count() : 0;
    if (!inView() || d_.q.SelTab() != 2 || !d_.settings.ShowProviderAvailableTime || count == 0) return;
    Section s = section(true);
    // This section rounds the rows left only after scaling them to pixels.
    s.bottom = s.header + s.band + mv::roundToInt(s.slotsLeft * s.rowH);
    const qint32 x0 = d_.state.layout.TimeMarginWidth;
    const qint32 width = d_.geometry().providerAvailableWidth();
    painter.setPen(s.back);
    painter.setBrush(s.back);
    mv::gdi::rectangle(painter, mv::gdi::rect(x0, s.header, x0 + width, s.header + s.band));
    paintFrame(painter, s, x0, width, count, false);
    paintCaption(painter, s, x0, width, d_.providers->CaptionAvailable(), s.edge,
                 mv::gdi::DtCenter | mv::gdi::DtWordBreak);
    if (!fill) return;
    std::vector<Span> spans;
    qint32 bar = 0;
    for (const auto& provider : *d_.providers) {
      // Counted before the check for missing times, so a provider without any still keeps its
      // empty column and the later providers stay in theirs.
      ++bar;
      const QColor color = mv::ColorRef::toQColor(provider->Color(), d_.q.palette());
      CProvTimeCol* times = provider->AvailableTimes();
      if (!times) continue;
      times->Refresh();
      for (const auto& time : *times) spans.push_back({bar, minutesOf(time->GetStartTime()), time->Length(), color});
    }
    paintSpans(painter, s, x0, spans, true);
  });
}

// Fills one bar per provider with the appointments that name that provider, to the right of the
// available times. It follows DrawCategoryBars in steps and checks, but looks the bar up by
// provider.
void CategoryBars::DrawProviderScheduled(QPainter& painter, bool fill) {
  failures_.run("DrawProviderScheduled", [&] {
    const qint32 count = d_.providers ? d_.providers->Count() : 0;
    if (!inView() || d_.q.SelTab() != 2 || !d_.settings.ShowProviderScheduledTime || count == 0) return;
    GridGeometry& g = d_.geometry();
    const Section s = section(true);
    const qint32 margin = d_.state.layout.TimeMarginWidth;
    const qint32 x0 = margin + g.providerAvailableWidth();
    const qint32 width = g.providerScheduledWidth();
    // The band part runs under both provider sections.
    painter.setPen(s.back);
    painter.setBrush(s.back);
    // Starts at the margin rather than at x0, so it repaints the band part DrawProviderAvailable
    // has already filled.
    mv::gdi::rectangle(painter, mv::gdi::rect(margin, s.header, x0 + width, s.header + s.band));
    paintFrame(painter, s, x0, width, count, false);
    paintCaption(painter, s, x0, width, d_.providers->CaptionScheduled(), s.edge,
                 mv::gdi::DtCenter | mv::gdi::DtWordBreak);
    if (!fill || !d_.items) return;
    std::vector<QColor> colors;
    for (const auto& provider : *d_.providers) colors.push_back(mv::ColorRef::toQColor(provider->Color(), d_.q.palette()));
    std::vector<Span> spans;
    for (const auto& item : *d_.items) {
      if (!inRange(*item)) continue;
      const qint32 bar = d_.providers->Index(item->Provider());
      if (bar < 1 || bar > count) continue;
      spans.push_back({bar, minutesOf(item->GetStartTime()), item->Length(), colors[std::size_t(bar - 1)]});
    }
    paintSpans(painter, s, x0, spans, true);
  });
}
