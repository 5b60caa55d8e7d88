/*
 * Runs a repaint of the control from the permission check to the picture on screen. refresh()
 * either hands over to a hosted view or paints the grid's layers into the canvas buffer through
 * paintGrid(), then presents the buffer and raises Repaint. The Painting flag, shared through the
 * context's state, keeps one paint from starting inside another. Later layers paint over earlier
 * ones, so the order of calls in paintGrid() decides what stays visible.
 */
#include "mvschedule/grid/layout/paint/GridRenderer.h"

#include <QPainter>
#include <QScopedValueRollback>

#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/CategoryBars.h"
#include "mvschedule/grid/layout/paint/ItemPainter.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/layout/paint/BackgroundPainter.h"
#include "mvschedule/grid/layout/paint/MarginPainter.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/ColorRef.h"
#include "platform/Gdi.h"
#include "platform/Numeric.h"

// failures_ is declared before items_ and bars_ and so is built first; both painters are given a
// reference to it.
GridRenderer::GridRenderer(ScheduleContext& context)
    : d_(context),
      failures_(context.state.paint.ReportedFailures),
      items_(std::make_unique<ItemPainter>(context, failures_)),
      bars_(std::make_unique<CategoryBars>(context, failures_)) {}

// Defined here because the header only forward-declares ItemPainter and CategoryBars, and
// unique_ptr needs the complete types to delete them.
GridRenderer::~GridRenderer() = default;

bool GridRenderer::mayPaint() const {
  const ScheduleState::Flags& flags = d_.state.flags;
  if (flags.RefreshSuspended || !flags.PropertiesLoaded) return false;
  return d_.settings.AutoRedraw || flags.UserAction;
}

void GridRenderer::refresh() {
  if (!mayPaint()) return;
  if (d_.state.paint.Painting) {
    d_.requestRefresh();
    return;
  }
  // This paint covers any refresh still waiting, which would otherwise repeat the same work.
  d_.dropQueuedRefresh();
  {
    // The flag is released at the end of this block, before present() and Repaint, so a Repaint
    // handler that asks for a refresh gets a new paint instead of a queued one.
    QScopedValueRollback painting(d_.state.paint.Painting, true);
    failures_.run("Refresh", [&] {
      if (HostedView* view = d_.currentHostedView()) {
        view->Refresh();
        return;
      }
      paintGrid();
    });
  }
  if (d_.picScreen) d_.picScreen->present();
  d_.events.raise<&Schedule::Repaint>();
}

// Works out sizes in screen pixels and converts them back to unzoomed units for the setters: 700
// pixels over 7 columns at zoom 50 give 100 * 100 / 50 = 200. The minimum sizes win over the fit,
// so the cells may still need more room than the client area has. Suspending refreshes keeps
// mayPaint() false while the setters run.
void GridRenderer::fitCells() {
  GridGeometry& g = d_.geometry();
  Schedule& q = d_.q;
  const qint32 zoom = d_.settings.Zoom;
  QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
  if (d_.settings.AutoColumnFit && g.totalColumnCount() != 0) {
    const qint32 width = std::max(mv::roundToInt(double(g.clientWidth() / g.totalColumnCount()) * 100 / zoom),
                                  d_.minColumnWidth());
    if (width != q.ColumnWidth()) q.setColumnWidth(width);
  }
  if (d_.settings.AutoRowFit && g.totalRowCount() != 0) {
    const qint32 height = std::max(mv::roundToInt(double(g.clientHeight() / g.totalRowCount()) * 100 / zoom),
                                   d_.minRowHeight());
    if (height != q.RowHeight()) q.setRowHeight(height);
  }
}

void GridRenderer::paintGrid() {
  ScheduleCanvas* canvas = d_.picScreen;
  if (!canvas || !d_.rooms || d_.viewMode() > vmcNormalDayTopRoomLeftNoTime) return;
  GridGeometry& g = d_.geometry();
  // There is nothing to lay out with cells of no size.
  if (d_.q.RowHeight() == 0 || g.columnWidth() == 0) return;

  QImage& buffer = canvas->buffer();
  QPainter painter(&buffer);
  // Everything the layers leave unpainted keeps the margin colour.
  painter.fillRect(QRect(0, 0, d_.state.layout.ScreenWidth, d_.state.layout.ScreenHeight),
                   mv::ColorRef::toQColor(d_.settings.MarginColor, d_.q.palette()));
  painter.setFont(d_.font(FontRole::Font));
  // The all-day band is worked out when first asked for, after the column fit has settled the days
  // in view.
  fitCells();

  MarginPainter margins(d_);
  const qint32 mode = d_.viewMode();
  // Views that need rooms are not painted without them.
  if (mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayLeftTimeTop || d_.rooms->Count() != 0) {
    // Follows fitCells(), so the scroll range is set up from the fitted cell sizes.
    d_.scrolling().SetupScroll();
    BackgroundPainter(d_).DrawGridLines(painter);
    margins.DrawHeaders(painter);
    margins.DrawEventHeader(painter);
    bars_->DrawCategoryBars(painter, true);
    bars_->DrawProviderAvailable(painter, true);
    bars_->DrawProviderScheduled(painter, true);
    bars_->DrawOtherCategories(painter, true);
    items_->DrawAppts(painter, 0, false);
    // The selected item again, on top of everything else.
    if (const auto selected = d_.state.selection.SelectedItem.lock(); selected && selected->Index() > 0)
      items_->DrawAppts(painter, selected->Index(), true);
  }
  margins.DrawTimeMargin(painter);
  margins.DrawTabs(painter, false);
}

// Paints over the existing buffer without redrawing the layers beneath, and raises no Repaint.
void GridRenderer::repaintItem(qint32 index, bool highlight) {
  if (index <= 0 || !mayPaint() || d_.state.paint.Painting || !d_.picScreen || d_.currentHostedView()) return;
  if (d_.viewMode() > vmcNormalDayTopRoomLeftNoTime) return;
  {
    QScopedValueRollback painting(d_.state.paint.Painting, true);
    QPainter painter(&d_.picScreen->buffer());
    painter.setFont(d_.font(FontRole::Font));
    items_->DrawAppts(painter, index, highlight);
  }
  d_.picScreen->present();
}

// Shortens the selector but never moves its start: with 20 time cells, a start at 18 and a length
// of 4, the length becomes 2. The time axis follows the rows in views 0 to 2 and the columns in
// views 3 to 5.
void GridRenderer::CorrectSelector() {
  d_.report("CorrectSelector", "", [&] {
    ScheduleState::Selection& sel = d_.state.selection;
    const qint32 mode = d_.viewMode();
    const qint32 total = d_.geometry().totalTimeCount();
    if (mode <= vmcNormalDayRoomTopTimeLeft) {
      if (sel.SelectedRow + sel.SelectedRowColCount > total) sel.SelectedRowColCount = total - sel.SelectedRow;
    } else if (mode <= vmcNormalDayRoomLeftTimeTop) {
      if (sel.SelectedCol + sel.SelectedRowColCount > total) sel.SelectedRowColCount = total - sel.SelectedCol;
    } else if (mode <= vmcNormalDayTopRoomLeftNoTime) {
      sel.SelectedRowColCount = 1;
    }
  });
}
