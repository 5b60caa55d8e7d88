#pragma once

#include <QtGlobal>
#include <memory>

#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/layout/paint/TextLayoutCache.h"

class CategoryBars;
class ItemPainter;
class ScheduleContext;

// The one redraw entry of a Schedule control (Schedule::Refresh): repaints the whole visible grid
// of views 0 to 7 onto the drawing surface's back buffer in a fixed order and shows it once at the
// end, or refreshes the hosted view of views 8 and 9; then raises Repaint. Also the repaints of
// single items (selection and hover) and CorrectSelector.
//
// Nothing is painted from inside a paint: a refresh asked for while the layers are drawn (a
// setter a host calls from a per-cell header event) queues one refresh for afterwards. A layer
// that fails ends where it failed; the others still paint, and each failure shows its box once.
class GridRenderer {
 public:
  explicit GridRenderer(ScheduleContext& context);
  ~GridRenderer();

  // Does nothing while refreshing is suspended, before the control has its properties, and with
  // AutoRedraw False unless the control acts for the user.
  void refresh();
  // Paints one item over the last picture, highlighted or not, and shows the result; nothing
  // where refresh would not paint, while a paint is under way, or outside views 0 to 7.
  void repaintItem(qint32 index, bool highlight);
  // Keeps the selector's length inside the grid day (views 0 to 5); one cell in views 6 and 7.
  void CorrectSelector();

  ItemPainter& items() { return *items_; }
  CategoryBars& bars() { return *bars_; }
  PaintFailures& failures() { return failures_; }
  // The labels of the headers, the time margin and the areas as laid out so far: the same on every
  // repaint of a view, so a repaint lays out none of them again.
  TextLayoutCache& labels() { return labels_; }

 private:
  bool mayPaint() const;
  // The layers of views 0 to 7, in their order.
  void paintGrid();
  // AutoColumnFit and AutoRowFit, through the public setters while refreshing is suspended.
  void fitCells();

  ScheduleContext& d_;
  PaintFailures failures_;
  std::unique_ptr<ItemPainter> items_;
  std::unique_ptr<CategoryBars> bars_;
  TextLayoutCache labels_;
};
