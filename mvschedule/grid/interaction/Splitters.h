#pragma once

#include <QtGlobal>

class ScheduleContext;

// The column and row splitters: every column of the grid shares ColumnWidth and every row
// RowHeight, and the user changes them by dragging a border between two columns in the top header
// band, or between two rows in the left margin. Hovering over a border shows the splitter pointer;
// a press there (BeforeColumnResize or BeforeRowResize may cancel it) shows a thin black bar
// (picScroll) that follows the mouse; the release sets the new size through the public setter,
// which raises AfterColumnResize or AfterRowResize.
class Splitters {
 public:
  explicit Splitters(ScheduleContext& context);

  // Hover: True and the splitter pointer on a border's zone, else the default pointer and False.
  bool SplitterColMove(qint32 x, qint32 y);
  bool SplitterRowMove(qint32 x, qint32 y);
  // Press: starts dragging the border under the point (the bar hides first wherever it lands).
  void SplitterColDown(qint32 x, qint32 y);
  void SplitterRowDown(qint32 x, qint32 y);
  // The bar is shown: a border is being dragged.
  bool dragging() const;
  // The left button moved with the bar shown: the bar follows, never past the far border of the
  // column or row that shrinks.
  void dragTo(qint32 x, qint32 y);
  // The release: the new width or height, then the bar hides.
  void apply();
  // The gesture ends without its release: the bar hides and the sizes stay.
  void cancel();

 private:
  const char* procedure(const char* kind) const;
  bool inColumnRegion(qint32 x, qint32 y);
  bool inRowRegion(qint32 x);
  bool onColumnZone(qint32 x);
  bool onRowZone(qint32 y);
  void hideBar();
  bool hover(bool column, qint32 x, qint32 y);
  void press(bool column, qint32 x, qint32 y);

  ScheduleContext& d_;
};
