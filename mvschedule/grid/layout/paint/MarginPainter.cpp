/*
 * Paints what surrounds the cells: headers, time margin, the all-day band's background and the
 * corner with its tabs. Headers and time margin go to painters built for the one call, while the
 * band and the corner are measured and drawn here from the current geometry and settings. Each
 * entry point works inside paint::run, so a failure ends that layer alone. The QPainter keeps its
 * state between layers, which is why a fill is taken off again after use.
 */
#include "mvschedule/grid/layout/paint/MarginPainter.h"

#include <QPainterPath>
#include <algorithm>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/HeaderPainter.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/layout/paint/TimeMarginPainter.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "platform/Gdi.h"

using mv::gdi::rect;

namespace {

constexpr quint32 kButtonFace = 0x8000000F;
constexpr qint32 kTabWidth = 16;

// The check mark of the selected tab, in the 8 x 8 pixels the built-in picture covers there.
void drawCheck(QPainter& painter, const QRect& box, const QColor& color) {
  // Save and restore confine antialiasing and the round pen to this mark; straight lines drawn
  // later with the same painter would otherwise be smoothed too.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(color, 1.6);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QRectF r(box);
  QPainterPath path;
  path.moveTo(r.left() + 0.12 * r.width(), r.top() + 0.55 * r.height());
  path.lineTo(r.left() + 0.40 * r.width(), r.top() + 0.85 * r.height());
  path.lineTo(r.left() + 0.90 * r.width(), r.top() + 0.15 * r.height());
  painter.drawPath(path);
  painter.restore();
}

}  // namespace

MarginPainter::MarginPainter(ScheduleContext& context) : d_(context) {}

void MarginPainter::DrawHeaders(QPainter& painter) {
  // The header events run host code: whatever it sets is painted by a refresh after this one.
  paint::PaintingScope painting(d_);
  paint::run(d_, "DrawHeaders", [&] { HeaderPainter(d_, painter).DrawHeaders(); });
}

void MarginPainter::DrawTimeMargin(QPainter& painter) {
  // The scope encloses run, so the control still counts as painting while a failure's error box is
  // shown; afterwards the flag gets back the value it had.
  paint::PaintingScope painting(d_);
  paint::run(d_, "DrawTimeMargin", [&] { TimeMarginPainter(d_, painter).DrawTimeMargin(); });
}

void MarginPainter::DrawEventHeader(QPainter& painter) {
  paint::run(d_, "DrawEventHeader", [&] {
    if (d_.viewMode() > vmcNormalDayRoomLeftTimeTop) return;
    GridGeometry& g = d_.geometry();
    const qint32 colW = g.columnWidth();
    const qint32 n = g.visibleColumnCount();
    const qint32 first = g.firstVisibleColumn();
    const qint32 total = g.totalColumnCount();
    const qint32 left = g.leftMarginCor();
    // Fewer columns than fit can remain at the grid's end: with total 10, first 7 and n 5, only 3
    // columns are covered.
    const qint32 drawn = total < first + n ? (total - first) * colW : std::min(n * colW, g.clientWidth());
    const qint32 width = paint::printedRight(d_, left + drawn) - left;
    const qint32 top = g.headerSize();
    paint::setPenFill(painter, paint::color(d_, d_.settings.ForeColor), paint::color(d_, d_.settings.EventHeaderColor));
    // The extra pixel keeps a band of height 0 one pixel high, which leaves just the pen's line.
    mv::gdi::rectangle(painter, rect(left, top, left + width, top + d_.q.EventHeaderHeight() + 1));
    paint::setFill(painter, std::nullopt);
  });
}

void MarginPainter::DrawTabs(QPainter& painter, bool cornerOnly) {
  paint::run(d_, "DrawTabs", [&] {
    const ScheduleState::Layout& layout = d_.state.layout;
    if (d_.viewMode() > vmcNormalDayRoomTopTimeLeft || layout.HideHeader || layout.HideLeftMargin) return;
    if (!d_.settings.TabVisible) return;
    GridGeometry& g = d_.geometry();
    const qint32 right = layout.TimeMarginWidth;
    const qint32 left = right - kTabWidth;
    const qint32 band = g.headerSize() + d_.q.EventHeaderHeight();
    // Both tabs have to fit in the band: 24 pixels give two of 12, marked with a dot, while 40
    // give two of 16, the height the check mark needs.
    const qint32 tabH = std::min(band / 2, 16);

    const QColor corner = paint::color(d_, d_.settings.OtherAreaBackColor);
    paint::setPenFill(painter, corner, corner);
    mv::gdi::rectangle(painter, rect(0, 0, right, band));
    paint::setFill(painter, std::nullopt);
    if (!g.tabsVisible() || cornerOnly) return;

    QRect* tabs = d_.state.paint.TabRects;
    tabs[0] = rect(left, 0, right, tabH);
    tabs[1] = rect(left, tabH, right, 2 * tabH);
    const QColor face = paint::color(d_, kButtonFace);
    for (int i = 0; i < 2; ++i) {
      paint::setPenFill(painter, face, face);
      mv::gdi::rectangle(painter, tabs[i]);
      paint::setFill(painter, std::nullopt);
      mv::gdi::drawEdge(painter, tabs[i], mv::gdi::EdgeRaised, mv::gdi::SideRect, d_.q.palette());
    }

    const qint32 selected = d_.q.SelTab();
    const QColor fore = paint::color(d_, d_.settings.ForeColor);
    // SelTab counts from 1 and the array from 0; another value leaves both tabs unmarked.
    if (selected == 1 || selected == 2) {
      const QRect& tab = tabs[selected - 1];
      if (tabH < 16) {
        paint::setPenFill(painter, fore, fore);
        mv::gdi::ellipse(painter, tab.adjusted(3, 3, -3, -3));
        paint::setFill(painter, std::nullopt);
      } else {
        drawCheck(painter, QRect(tab.left() + tab.width() / 2 - 4, tab.top() + 4, 8, 8),
                  d_.q.palette().color(QPalette::ButtonText));
      }
    }
    paint::setPen(painter, fore);
    mv::gdi::line(painter, {0, band}, {right, band});
  });
}
