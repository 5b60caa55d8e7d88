#pragma once

#include <QPainter>
#include <QtGlobal>

class ScheduleContext;
namespace paint {
struct SelectorPlace;
}

// The first layer of a grid paint (views 0 to 7): the cell block's background (BackColor, or the
// Background picture tiled so that it scrolls with the cells), the outside and no-drop areas, the
// grid lines (a white 4-pixel double line between the columns of views 0 to 2 on screen), the time
// lines and the selector. Records where the selector's first cell was drawn
// (state.paint.SelectorCell*); with GridLines False only the background and the areas are drawn.
// Raises no event and never repaints: a selector scrolled out of a time view is moved into view in
// place. Each painter that fails ends, keeps what it drew and shows its error box once.
class BackgroundPainter {
 public:
  explicit BackgroundPainter(ScheduleContext& context);

  // Onto the drawing surface's back buffer, in logical pixels. Views 1, 2, 4 and 5 without rooms
  // and views 8 and 9 draw nothing.
  void DrawGridLines(QPainter& painter);

 private:
  // The cell block of one paint and the selector's place in it.
  struct Block {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 lower = 0;  // the lower edge: bottom in views 0 to 2, top + height elsewhere
    qint32 colW = 1;
    qint32 rowH = 1;
    qint32 firstCol = 0;
    qint32 rel = 0;     // the selector's first row from the first visible one
    qint32 selCol = 0;  // the selector's first column (absolute)
    qint32 count = 0;   // its length in cells
    void place(const paint::SelectorPlace& selector, qint32 firstRow);
  };

  void DrawGridLinesTimeLeft(QPainter& painter);
  void DrawGridLinesTimeTop(QPainter& painter);
  void DrawGridLinesNoTimeDaysLeft(QPainter& painter);
  void DrawGridLinesNoTimeDaysTop(QPainter& painter);
  void DrawGridLinesNoTime(QPainter& painter, qint32 nCols, qint32 nRows);

  // The block's cell sizes, left edge and first column, with its top edge.
  Block startBlock(qint32 top);
  // The block's columns: the visible ones, cut at the last column.
  qint32 columnsDrawn();
  // Picture or colour, then the areas; the background rectangle starts at `outlineLeft`.
  void drawBackground(QPainter& painter, const Block& block, qint32 outlineLeft);
  // The time lines over the block, along rows (views 0 to 2) or columns (3 to 5).
  void drawTimeLines(QPainter& painter, const Block& block, bool alongRows);
  void drawSelector(QPainter& painter, const QRect& r);
  // The date, room and time of the selector's first cell (row and column absolute).
  void recordSelectorCell(qint32 row, qint32 col);

  ScheduleContext& d_;
};
