#pragma once

#include <QPainter>

class ScheduleContext;

// The bands around the cells of views 0 to 7, painted over the grid's first layer: the date and
// room headers (with their per-cell BeforeDateHeaderDraw / BeforeRoomHeaderDraw events), the
// all-day band's background, the time margin, and the corner above the time margin with the two
// tab buttons that switch the left bars between categories and providers. Painters draw onto the
// drawing surface's back buffer in logical pixels and never repaint: a setter a host calls from a
// header event queues one refresh for after the paint. Each painter that fails ends, keeps what
// it drew and shows its error box once.
class MarginPainter {
 public:
  explicit MarginPainter(ScheduleContext& context);

  // Date and room headers of the current view (none while the print frame hides them).
  void DrawHeaders(QPainter& painter);
  // The all-day band's background in views 0 to 5, as wide as the visible columns but never wider
  // than the client area; a line in ForeColor under the headers where the band has no height.
  void DrawEventHeader(QPainter& painter);
  // The time labels: down the left in views 0 to 2, across the top in views 3 to 5.
  void DrawTimeMargin(QPainter& painter);
  // Views 0 to 2 with TabVisible: the corner above the time margin and, when provider bars can be
  // shown and cornerOnly is False, the two tab buttons (recorded in state.paint.TabRects) with the
  // selected one marked: a dot in a tab under 16 pixels high, else a check mark.
  void DrawTabs(QPainter& painter, bool cornerOnly);

 private:
  ScheduleContext& d_;
};
