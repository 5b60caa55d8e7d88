/*
 * Ties one control to its collaborators: it builds them around a shared context, passes settings
 * on to the hosted month and day planner views, and decides when the grid is laid out and
 * repainted. Repaints go straight to the renderer or are queued so that a batch of changes costs
 * one. Layout sizes the scroll bars first, since the canvas gets what they leave, and then
 * refreshes either the hosted view or the grid. Fonts are kept in slots by role, with a fallback
 * derived from the surface font.
 */
#include "mvschedule/grid/surface/ScheduleContext.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <cmath>

#include "mvschedule/grid/interaction/AlarmClock.h"
#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/KeyboardController.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/layout/ViewSwitch.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "platform/ColorRef.h"
#include "platform/Numeric.h"

// Members are built in the order of their declaration, so settings exists before events binds to
// its frozen flag. Each collaborator receives a context whose later collaborators are still null,
// so a constructor must not call on those.
ScheduleContext::ScheduleContext(Schedule& control)
    : q(control),
      events(control, settings.EventsFrozen),
      geometry_(std::make_unique<GridGeometry>(*this)),
      paintedItems_(std::make_unique<PaintedItemIndex>()),
      renderer_(std::make_unique<GridRenderer>(*this)),
      scrolling_(std::make_unique<ScrollController>(*this)),
      tips_(std::make_unique<TipController>(*this)),
      itemOps_(std::make_unique<ItemOperations>(*this)),
      mouse_(std::make_unique<MouseController>(*this)),
      inPlaceEditor_(std::make_unique<InPlaceEditor>(*this)),
      keyboard_(std::make_unique<KeyboardController>(*this)),
      alarms_(std::make_unique<AlarmClock>(*this)),
      dragSource_(std::make_unique<DragSource>(*this)),
      dropTarget_(std::make_unique<DropTarget>(*this)) {}

// Defined here because the owning pointers need the complete collaborator types, which the header
// only declares.
ScheduleContext::~ScheduleContext() = default;

void ScheduleContext::notify(const char* name) { emit q.propertyChanged(QString::fromLatin1(name)); }

void ScheduleContext::copyToHostedViews(const char* controlName, const HostedCopy& copy) {
  // An empty name means that the view does not use the setting. Otherwise the view must exist and
  // be current, unless the copy is marked as always.
  const bool toMonth = *copy.month && month && (copy.always || viewMode() == vmcMonth);
  const bool toPlanner = *copy.dayPlanner && dayPlanner && (copy.always || viewMode() == vmcList);
  if (!toMonth && !toPlanner) return;
  // The views get what the control's getter answers, so combined switches arrive combined.
  const QVariant value = q.property(controlName);
  if (toMonth) month->setSetting(copy.month, value);
  if (toPlanner) dayPlanner->setSetting(copy.dayPlanner, value);
}

HostedView* ScheduleContext::currentHostedView() const {
  if (viewMode() == vmcMonth) return month.get();
  if (viewMode() == vmcList) return dayPlanner.get();
  return nullptr;
}

void ScheduleContext::refresh() { renderer_->refresh(); }

void ScheduleContext::requestRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  // Posting to the control's event loop lets the running batch finish first. With the control as
  // the context object, Qt drops the call if the control is destroyed before it runs.
  QMetaObject::invokeMethod(
      &q,
      [this] {
        // A refresh that painted meanwhile has shown the batch already.
        if (!refreshQueued_) return;
        // Cleared before painting, so a request made during the refresh can queue another one
        // instead of being swallowed.
        refreshQueued_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

bool ScheduleContext::hostHandles(const QMetaMethod& signal) const { return q.isSignalConnected(signal); }

void ScheduleContext::layoutChildren() {
  // Without both scroll bars there is nothing to measure, so an early call does nothing.
  if (!hScroll || !vScroll) return;
  const QStyle* style = q.style();
  const int barHeight = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hScroll);
  const int barWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vScroll);
  // A refresh first lets automatic fitting settle the sizes the scroll bars depend on.
  if (settings.AutoColumnFit || settings.AutoRowFit) mv::ignoreErrors([&] { refresh(); });
  // A fitted column still at the minimum width may not fit the view, so the bar stays. Only a
  // width above the minimum shows that fitting succeeded and the bar can go. Rows follow the same
  // rule below.
  const bool noHorz = settings.NoHorzScroll || (settings.AutoColumnFit && q.ColumnWidth() > minColumnWidth());
  const bool noVert = settings.NoVertScroll || (settings.AutoRowFit && q.RowHeight() > minRowHeight());
  const int horzHeight = !settings.AllowScrollBars || noHorz ? 0 : barHeight;
  const int vertWidth = !settings.AllowScrollBars || noVert ? 0 : barWidth;
  const int width = q.width();
  const int height = q.height();
  // A 400 by 300 control with both bars 17 pixels thick leaves a canvas of 383 by 283. The lower
  // limit of 0 covers a control smaller than its bars.
  state.layout.ScreenWidth = std::max(0, width - vertWidth);
  state.layout.ScreenHeight = std::max(0, height - horzHeight);
  vScroll->setGeometry(width - vertWidth, 0, vertWidth, height - horzHeight);
  hScroll->setGeometry(0, height - horzHeight, width - vertWidth, horzHeight);
  if (picScreen) picScreen->setGeometry(0, 0, state.layout.ScreenWidth, state.layout.ScreenHeight);
  // The grid under an open edit box moves: what was typed is kept before the box goes.
  if (inPlaceEditor_) inPlaceEditor_->SaveDisplayText();
  if (txtBox) txtBox->hide();
  // Other days come into view: the all-day band is worked out again when next asked for.
  if ((viewMode() == vmcNormalDayTopTimeLeft || viewMode() == vmcNormalDayRoomTopTimeLeft) && q.AllowEventHeader())
    cache.SetDirty();
  if (HostedView* view = currentHostedView()) {
    // A hosted view covers the whole control, including the strips reserved for the grid's scroll
    // bars. The Resize event below is raised only for the grid.
    view->widget()->setGeometry(0, 0, width, height);
    view->Refresh();
  } else {
    // A failed repaint is swallowed here so that the Resize event still reaches the host. Before
    // the items collection exists there is nothing to paint.
    mv::ignoreErrors([&] {
      if (items) refresh();
    });
    events.raise<&Schedule::Resize>();
  }
  if (picScreen) picScreen->update();
}

void ScheduleContext::setupFont() {
  report("SetupFont", "", [&] { geometry_->setupFont(); });
}

void ScheduleContext::setupViewMode() { ViewSwitch(*this).run(); }

QFont ScheduleContext::font(FontRole role) const {
  const FontSlot& slot = fonts[static_cast<int>(role)];
  // A stored font is returned untouched. The fallback is built anew on each call and not stored,
  // so it follows later changes of the surface font.
  if (slot.font) return *slot.font;
  QFont surface = picScreen ? picScreen->font() : q.font();
  if (role == FontRole::TimeFont) {
    surface.setBold(true);
    surface.setPointSize(12);
  } else {
    surface.setPointSize(10);
  }
  return surface;
}

void ScheduleContext::setFont(FontRole role, const QFont& value) {
  FontSlot& slot = fonts[static_cast<int>(role)];
  slot.font = value;
  // The base size is a whole number, with halves going to the even neighbour: 10.5 points gives 10
  // and 11.5 gives 12. The font itself keeps its exact size.
  slot.baseSize = static_cast<qint32>(mv::roundHalfEven(value.pointSizeF()));
}

qint32 ScheduleContext::minColumnWidth() { return geometry_->minColumnWidth(); }

qint32 ScheduleContext::minRowHeight() { return geometry_->minRowHeight(); }
