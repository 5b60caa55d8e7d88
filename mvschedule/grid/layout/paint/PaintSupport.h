#pragma once

#include <QColor>
#include <QPainter>
#include <QString>
#include <exception>
#include <optional>
#include <utility>

#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "platform/ErrorBox.h"

// What the grid painters share: colours as the control stores them, the pen-and-fill state of the
// drawing surface, the painting guard, the report-once rule and the selector's place.
namespace paint {

// A stored colour (0x00BBGGRR or a system colour) through the control's palette.
QColor color(const ScheduleContext& d, quint32 value);

// The pen in one colour, one pixel wide, and a solid fill or none (the hollow fill style).
void setPen(QPainter& painter, const QColor& pen);
void setFill(QPainter& painter, const std::optional<QColor>& fill);
inline void setPenFill(QPainter& painter, const QColor& pen, const std::optional<QColor>& fill) {
  setPen(painter, pen);
  setFill(painter, fill);
}

// Labels on the grid are drawn only while the zoomed fonts are ready.
inline bool textVisible(const ScheduleContext& d) { return d.state.flags.FontsReady; }
// A control switched off in a running program draws its labels in the grey-text colour.
inline constexpr quint32 kGrayText = 0x80000011;
bool greyedText(ScheduleContext& d);
// The control's text routine with its RightToLeft and UseUnicode, through the renderer's label cache.
void drawText(ScheduleContext& d, QPainter& painter, const QString& text, QRect r, unsigned format);

// Marks the control as painting for its lifetime (nesting allowed): a refresh asked for meanwhile,
// by a host's handler of a header event for instance, is queued for after the paint.
class PaintingScope {
 public:
  explicit PaintingScope(ScheduleContext& d) : flag_(d.state.paint.Painting), was_(flag_) { flag_ = true; }
  ~PaintingScope() { flag_ = was_; }
  PaintingScope(const PaintingScope&) = delete;
  PaintingScope& operator=(const PaintingScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// Runs a painter: a failure ends it, leaving what it drew, and is shown in the error box (module
// "Schedule", the painter's name) only the first time that painter fails on this control.
template <typename F>
void run(ScheduleContext& d, const char* procedure, F&& body) {
  PaintFailures(d.state.paint.ReportedFailures).run(procedure, std::forward<F>(body));
}

// The right edge (exclusive) of what a painter draws across the grid, cut to the printed stretch's
// while one prints: the stretch's last column then carries the closing line, as the grid's last
// column does on screen, also where the grid goes on after the stretch.
qint32 printedRight(const ScheduleContext& d, qint32 right);
// Where the printed picture ends at the bottom (exclusive) while one prints, when that lies on
// this surface at or above `bottom`: the printed stretch's end, or `bottom` while the control
// prints in one piece. Nothing on screen, or when the stretch goes on below.
std::optional<qint32> printedBottom(const ScheduleContext& d, qint32 bottom);

// Whole minutes of a time of day, and a floor division: slots before the first visible one are
// negative, never slot 0.
qint64 minutesOfDay(double time);
qint64 floorDiv(qint64 a, qint64 b);
qint64 ceilDiv(qint64 a, qint64 b);

// The selector as a painter uses it: its first row and column, moved into view where the view asks
// for it, and its length.
struct SelectorPlace {
  qint32 row = 0;
  qint32 col = 0;
  qint32 count = 0;
};
// In a running program a selector that lies before the first visible row (moveRow) or column
// (moveCol) is moved onto it and its length clamped to the grid day, in place and without a
// repaint, since the paint that asks is already under way. In a form designer the selector lies one
// row and one column before the first visible ones. Rows and columns are absolute (0-based).
SelectorPlace placeSelector(ScheduleContext& d, qint32 firstRow, qint32 firstCol, bool moveRow, bool moveCol);

}  // namespace paint
