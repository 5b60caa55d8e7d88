// The task list's layout and drawing: row and header metrics behind dirty flags, the columns'
// placement and the horizontal skew, the scroll-bar ranges, point-to-row and point-to-column
// mapping, and the painting of border, grid, rows, header and add row onto the back buffer.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskListPrivate.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/ColorRef.h"
#include "platform/DrawingGlobals.h"
#include "platform/ErrorBox.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"

namespace {

// System colours by their numbers.
constexpr quint32 kHighlight = 0x8000000Du;
constexpr quint32 kHighlightText = 0x8000000Eu;
constexpr quint32 kButtonFace = 0x8000000Fu;
constexpr quint32 kButtonShadow = 0x80000010u;
constexpr quint32 kGrayText = 0x80000011u;
constexpr quint32 k3DHighlight = 0x80000014u;

// The box that the task picture fits in, since drawTaskIcon reaches no further than x + 10 and y +
// 12. DrawTask uses it to centre the icon in a row.
constexpr int kIconWidth = 12;
constexpr int kIconHeight = 14;

// The task picture drawn in every row: a sheet with a folded corner and three text lines.
void drawTaskIcon(QPainter& p, int x, int y, const QColor& ink, const QColor& paper) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(ink);
  p.setBrush(paper);
  p.drawPolygon(QPolygon({QPoint(x + 1, y + 1), QPoint(x + 7, y + 1), QPoint(x + 10, y + 4), QPoint(x + 10, y + 12),
                          QPoint(x + 1, y + 12)}));
  p.drawLine(x + 7, y + 1, x + 7, y + 4);
  p.drawLine(x + 7, y + 4, x + 10, y + 4);
  for (int line = 0; line < 3; ++line) p.drawLine(x + 3, y + 6 + 2 * line, x + 8, y + 6 + 2 * line);
  p.restore();
}

// The check-box column's header picture: a small ticked box.
void drawCheckHeader(QPainter& p, int x, int y, const QColor& ink) {
  p.save();
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  p.drawRect(x + 1, y + 2, 9, 9);
  p.drawLine(x + 3, y + 6, x + 5, y + 8);
  p.drawLine(x + 5, y + 8, x + 9, y + 4);
  p.restore();
}

}  // namespace

// Looked up with the list's palette at the time of the call. No QColor is kept, so a changed
// palette shows at the next drawing.
QColor TaskList::Private::color(quint32 value) const { return mv::ColorRef::toQColor(value, q.palette()); }

// Positions are 1-based, and one outside 1..Count() gives null. VisibleCols and GetSkewX
// dereference the result directly, so they depend on FirstVisibleCol() naming an existing column.
std::shared_ptr<CTaskColumnEl> TaskList::Private::column(qint32 position) const {
  if (position < 1 || position > columns->Count()) return nullptr;
  return *(columns->begin() + (position - 1));
}

qint32 TaskList::Private::clientWidth() const { return canvas->width(); }
qint32 TaskList::Private::clientHeight() const { return canvas->height(); }

// The metrics build on each other: the header and add-row heights use this one, and TaskAreaTop
// uses both. Each flag guards just its own value, so a new font must set the flags of all four. A
// font height of 15 gives rows of 23, a header of 23, an add area of 29 and a task area starting
// at 52.
qint32 TaskList::RowHeight() const {
  Private& d = *d_;
  if (d.dirtyTextHeight) {
    // The 8 covers the insets of the cell text in DrawTask, 4 above and 2 below, and leaves 2
    // spare.
    d.textHeight = QFontMetrics(d.font).height() + 8;
    d.dirtyTextHeight = false;
  }
  return d.textHeight;
}

qint32 TaskList::HeaderHeight() const {
  Private& d = *d_;
  if (d.dirtyHeaderHeight) {
    d.headerHeight = qMax(RowHeight(), 20);
    d.dirtyHeaderHeight = false;
  }
  return d.headerHeight;
}

qint32 TaskList::NewAreaHeight() const {
  Private& d = *d_;
  if (d.dirtyNewArea) {
    // The 6 above a row's height is the strip between the add row and the tasks. GetRowFromY
    // subtracts the same 6, so the two must change together.
    d.newAreaHeight = d.allowAdd ? RowHeight() + 6 : 0;
    d.dirtyNewArea = false;
  }
  return d.newAreaHeight;
}

qint32 TaskList::TaskAreaTop() const {
  Private& d = *d_;
  if (d.dirtyTaskAreaTop) {
    d.taskAreaTop = HeaderHeight() + NewAreaHeight();
    d.dirtyTaskAreaTop = false;
  }
  return d.taskAreaTop;
}

qint32 TaskList::VisibleRows() const {
  const qint32 room = d_->clientHeight() - HeaderHeight() - NewAreaHeight();
  if (room <= 0) return 0;
  // Rounds up, so a row cut off by the lower edge counts as visible: a room of 200 with rows of 23
  // gives 9, of which 8 fit wholly.
  return (room + RowHeight() - 1) / RowHeight();
}

// The horizontal bar counts columns, not pixels: value 0 puts column 1 at the left. Without
// columns the result is 0, which the callers test for.
qint32 TaskList::FirstVisibleCol() const { return d_->columns->Count() == 0 ? 0 : d_->hScroll->value() + 1; }

// Counts the columns from the first visible one up to, but not including, the one whose right end
// reaches the client width. With a width of 250 and three columns of 100, the sum reaches 300 at
// the third, so the result is 2. The result is cached, so a scroll, a resize or a changed column
// width must set dirtyVisibleCols.
qint32 TaskList::VisibleCols() const {
  Private& d = *d_;
  if (!d.dirtyVisibleCols) return d.visibleCols;
  const qint32 count = d.columns->Count();
  qint32 result = 0;
  if (count > 0) {
    const qint32 first = FirstVisibleCol();
    result = count - first + 1;
    qint64 sum = 0;
    for (qint32 n = first; n <= count; ++n) {
      sum += d.column(n)->Width();
      if (sum >= d.clientWidth()) {
        result = n - first;
        break;
      }
    }
    // A first column wider than the window would give 0, which DrawTask takes as nothing to draw.
    // At least one column therefore counts.
    if (result <= 0) result = 1;
  }
  d.visibleCols = result;
  d.dirtyVisibleCols = false;
  return result;
}

// The shift to add to a column's Left() to get its place on the canvas, zero or negative. If
// column 1 starts at 40 and the first visible one at 140, the skew is -100 and that column is
// drawn at 40.
qint32 TaskList::GetSkewX() const {
  const qint32 first = FirstVisibleCol();
  if (first < 2) return 0;
  return d_->column(1)->Left() - d_->column(first)->Left();
}

// Compares with the unshifted Left(), so a canvas x must have GetSkewX() subtracted first when the
// list is scrolled. Returns 0 when no column lies at x, such as over the icon and check-box cells.
qint32 TaskList::GetColumnFromX(qint32 x) const {
  for (const auto& column : *d_->columns) {
    if (column->Left() <= x && x < column->Left() + column->Width()) return column->Index();
  }
  return 0;
}

// Returns 0 for the add row and -1 for a place that belongs to no row. With a header of 23 and an
// add area of 29, y from 23 to 46 gives 0 and 47 to 52 gives -1. The row is not limited to the
// number of tasks, so callers must check it. With adding off the add area is 0 and the second test
// can't succeed.
qint32 TaskList::GetRowFromY(qint32 y) const {
  if (y > TaskAreaTop()) return (y - TaskAreaTop()) / RowHeight() + TopRow();
  if (y >= HeaderHeight() && y <= HeaderHeight() + NewAreaHeight() - 6) return 0;
  return -1;
}

void TaskList::Private::RecalcColumnWidths() {
  columns->setSuppressRefresh(true);
  // The columns start after the icon cell and the check-box cell, which end at 20 and 40. Widths
  // of 100 and 60 give lefts of 40 and 140.
  qint32 left = 40;
  for (const auto& column : *columns) {
    column->setLeft(left);
    left += column->Width();
  }
  columns->setSuppressRefresh(false);
}

void TaskList::Private::SetupScroll() {
  // Each value is written only when it differs, so a repaint causes no scroll event.
  auto apply = [](QScrollBar* bar, int maximum, int largeChange, bool enabled) {
    if (bar->maximum() != maximum) bar->setMaximum(maximum);
    if (largeChange >= 0 && bar->pageStep() != largeChange) bar->setPageStep(largeChange);
    if (bar->isEnabled() != enabled) bar->setEnabled(enabled);
  };
  const qint32 visible = q.VisibleRows();
  // With no room for a row the bars are only disabled; their ranges and values stay for when the
  // window grows again.
  if (visible == 0) {
    vScroll->setEnabled(false);
    hScroll->setEnabled(false);
    return;
  }
  const qint32 count = tasks->Count();
  if (count >= visible) {
    // 50 tasks with 9 visible rows give a maximum of 42 and a page of 9. Near the limit the page
    // shrinks with the range: 10 tasks give 2 for both.
    const qint32 maximum = count - visible + 1;
    apply(vScroll, maximum, qMin(visible, maximum), enabled);
  } else {
    apply(vScroll, 0, 1, false);
  }
  if (columns->Count() == 0) {
    apply(hScroll, 0, 1, false);
  } else {
    const bool needed = clientWidth() < columns->TotalWidth() && enabled;
    // The maximum of Count() - 1 lets the last column become the first visible one. When no
    // scrolling is needed, or the list is disabled, the range collapses to the minimum and Qt
    // pulls the value back to it.
    apply(hScroll, needed ? columns->Count() - 1 : hScroll->minimum(), 1, needed);
  }
}

void TaskList::Refresh() {
  Private& d = *d_;
  mv::reportErrors("TaskList", "Refresh", [&] {
    // Leaves only the lambda: Repaint is emitted even when the drawing is held back.
    if (d.cancelRefresh > 0 || !d.autoRedraw) return;
    d.drawAll();
  });
  emit Repaint();
}

void TaskList::Private::drawAll() {
  const qreal ratio = canvas->devicePixelRatioF();
  // A QImage of zero size is null and can't be painted on, so each side is at least 1.
  const QSize size(qMax(1, clientWidth()), qMax(1, clientHeight()));
  if (buffer.size() != size * ratio) {
    // The image is sized in device pixels and told its ratio, so the drawing code keeps using
    // logical coordinates: 400 x 300 at a ratio of 1.5 makes an image of 600 x 450.
    buffer = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
  }
  buffer.fill(color(backColor));
  // Must come before the drawing, because it can change the horizontal bar's value, on which the
  // first visible column and the skew depend.
  SetupScroll();
  QPainter p(&buffer);
  p.setFont(font);
  // The order matters: the border's rectangle fills the whole area, and the strip that DrawHeader
  // paints below the add row reaches past TaskAreaTop, so the first task row would cover it if
  // drawn later.
  DrawBorder(p);
  DrawTasks(p);
  DrawHeader(p);
  p.end();
  canvas->update();
}

void TaskList::Private::DrawBorder(QPainter& p) {
  p.setPen(color(borderColor));
  p.setBrush(color(backColor));
  mv::gdi::rectangle(p, mv::gdi::rect(0, 0, clientWidth(), clientHeight()));
  p.setBrush(Qt::NoBrush);
}

void TaskList::Private::DrawTasks(QPainter& p) {
  const QBrush dots = Globals::CreateDotBrush();
  const qint32 top = q.HeaderHeight() + q.NewAreaHeight();
  const qint32 bottom = clientHeight() - 1;
  if (bottom > top) {
    Globals::DrawDotLine(p, dots, 20, top, 21, bottom, backColor, gridColorEmpty);
    Globals::DrawDotLine(p, dots, 40, top, 41, bottom, backColor, gridColorEmpty);
    const qint32 skew = q.GetSkewX();
    for (const auto& column : *columns) {
      const qint32 x = column->Left() + column->Width() + skew;
      if (x >= 0 && x < clientWidth()) Globals::DrawDotLine(p, dots, x, top, x + 1, bottom, backColor, gridColorEmpty);
    }
  }
  const qint32 visible = q.VisibleRows();
  for (qint32 i = 1; i <= visible; ++i) {
    const qint32 y = q.TaskAreaTop() + i * q.RowHeight();
    Globals::DrawDotLine(p, dots, 1, y, clientWidth() - 1, y + 1, backColor, gridColorEmpty);
  }
  const qint32 count = tasks->Count();
  if (count == 0) return;
  const qint32 first = q.TopRow();
  // One row more than VisibleRows() counts. That count is rounded up, so the extra row starts at
  // or below the lower edge and is clipped by the image.
  const qint32 last = qMin(count, first + visible);
  for (qint32 row = first; row <= last; ++row) DrawTask(p, *tasks->Item(row));
}

// Dates and times are parsed and shown in the list's formats; text that can't be parsed is shown
// as it stands. A task with fewer cells than columns gives empty text for the rest. The position
// must be at least 1, as only the upper end is checked here.
QString TaskList::Private::cellText(const CTaskEl& task, qint32 position) const {
  const CTaskItemCol* cells = task.TaskItems();
  if (!cells || position > cells->Count()) return QString();
  const QString text = (*(cells->begin() + (position - 1)))->Text();
  const auto col = column(position);
  if (!col || (col->ColumnType() != ctDate && col->ColumnType() != ctTime) || text.trimmed().isEmpty()) return text;
  const std::optional<double> value = Globals::ToDate(QVariant(text));
  if (!value) return text;
  return mv::model::formatDate(*value, col->ColumnType() == ctDate ? dateFormat : timeFormatString);
}

void TaskList::Private::DrawTask(QPainter& p, CTaskEl& task) {
  const qint32 visibleCols = q.VisibleCols();
  const qint32 index = task.Index();
  if (visibleCols == 0 || !autoRedraw || (index > 0 && index < q.TopRow())) return;
  const qint32 rowHeight = q.RowHeight();
  // Index 0 goes into the add row's place right under the header. Others count from the top row:
  // index 7 with top row 5, rows of 23 and a task area at 52 starts at 98.
  const qint32 top = index == 0 ? q.HeaderHeight() : q.TaskAreaTop() + (index - q.TopRow()) * rowHeight;
  // Kept on the task because drawOne uses it to find the strip of canvas to update.
  task.setRowTop(top);
  const bool isSelected = selected.get() == &task;
  const bool done = task.PercentComplete() == 100;
  const QColor back = color(isSelected ? kHighlight : backColor);
  const QColor text = color(isSelected ? kHighlightText : task.ForeColor());
  const qint32 first = q.FirstVisibleCol();
  const qint32 skew = q.GetSkewX();

  // Row background up to the last wholly visible column.
  const auto lastWhole = column(first + visibleCols - 1);
  const qint32 right = lastWhole ? lastWhole->Left() + lastWhole->Width() : clientWidth() - 2;
  p.setPen(back);
  p.setBrush(back);
  mv::gdi::rectangle(p, mv::gdi::rect(1, top, right, top + rowHeight));

  // The icon and check-box cells.
  p.setBrush(Qt::NoBrush);
  p.setPen(color(gridColorFull));
  // The extra 1 on the right and bottom makes neighbouring cells overlap, so that they share one
  // grid line instead of showing two.
  mv::gdi::rectangle(p, mv::gdi::rect(0, top, 21, top + rowHeight + 1));
  mv::gdi::rectangle(p, mv::gdi::rect(20, top, 41, top + rowHeight + 1));
  const int iconX = kIconWidth / 2 - 2;
  // Centres the icon: a row at 52 with height 23 puts it at 56, and the box 2 lower, from 58 to
  // 69.
  const int iconY = top + rowHeight / 2 - kIconHeight / 2;
  drawTaskIcon(p, iconX, iconY, color(isSelected ? kHighlightText : foreColor), color(isSelected ? kHighlight : backColor));
  const int boxY = iconY + 2;
  p.setPen(color(foreColor));
  p.setBrush(color(backColor));
  mv::gdi::rectangle(p, mv::gdi::rect(25, boxY, 36, boxY + 11));
  p.setBrush(Qt::NoBrush);
  if (done) {
    p.setPen(QPen(color(foreColor), 2));
    p.drawLine(27, boxY + 2, 33, boxY + 8);
    p.drawLine(33, boxY + 2, 27, boxY + 8);
  }

  // The cells, one more than fit wholly.
  for (qint32 position = first; position <= first + visibleCols && position <= columns->Count(); ++position) {
    const auto col = column(position);
    const bool current = position == currentColumn && index == currentRow;
    const qint32 left = col->Left() + skew;
    p.setPen(color(gridColorFull));
    p.setBrush(current ? color(backColor) : back);
    mv::gdi::rectangle(p, mv::gdi::rect(left, top, col->Left() + col->Width() + skew + 1, top + rowHeight + 1));
    p.setBrush(Qt::NoBrush);
    // The current cell takes the plain colours, so it stands out inside a selected row. A disabled
    // list overrides both with grey.
    QColor ink = !enabled ? color(kGrayText) : current ? color(foreColor) : text;
    if (current) {
      p.setPen(QPen(color(foreColor), 1, Qt::DotLine));
      // QPainter::drawRect with a pen of width 1 covers one pixel more than the rectangle each
      // way, hence the shrinking by 1.
      p.drawRect(mv::gdi::rect(left + 1, top + 1, left + col->Width(), top + rowHeight).adjusted(0, 0, -1, -1));
    }
    QFont cellFont = font;
    cellFont.setStrikeOut(done);
    // Set before the text is shortened, because the painter's font metrics follow its current
    // font.
    p.setFont(cellFont);
    p.setPen(ink);
    QRect r = mv::gdi::rect(left + 4, top + 4, left + col->Width(), top + rowHeight - 2);
    // A cell is one line: a text longer than its cell, or of more lines, ends in "..." so that the
    // cut shows. Only the start that can be seen is laid out, however long the text.
    const QString shown = mv::gdi::linesShown(p.fontMetrics(), cellText(task, position), r.width(), 1);
    Globals::DisplayUnicode(p, shown, r, mv::gdi::DtSingleLine, rightToLeft, useUnicode);
    // DrawHeader sets no font of its own, so a strike-out left on the painter would carry over
    // into the captions.
    p.setFont(font);
  }
}

void TaskList::Private::DrawHeader(QPainter& p) {
  const qint32 width = clientWidth();
  const qint32 header = q.HeaderHeight();
  const qint32 rowHeight = q.RowHeight();
  p.setPen(color(kButtonFace));
  p.setBrush(color(kButtonFace));
  mv::gdi::rectangle(p, mv::gdi::rect(1, 1, width - 1, header));
  p.setBrush(Qt::NoBrush);
  p.setPen(color(kButtonShadow));
  mv::gdi::line(p, QPoint(1, header), QPoint(width - 1, header));

  // A dark line with a light one to its right makes the divider look engraved.
  auto separator = [&](int x) {
    p.setPen(color(kButtonShadow));
    mv::gdi::line(p, QPoint(x, 2), QPoint(x, header - 1));
    p.setPen(color(k3DHighlight));
    mv::gdi::line(p, QPoint(x + 1, 2), QPoint(x + 1, header - 1));
  };
  const QColor headerInk = color(enabled ? foreColor : kGrayText);
  drawTaskIcon(p, 4, (header - 12) / 2 - 1, headerInk, color(kButtonFace));
  separator(20);
  drawCheckHeader(p, 25, (header - 12) / 2 + 1, headerInk);
  separator(40);

  const qint32 first = q.FirstVisibleCol();
  const qint32 skew = q.GetSkewX();
  // Covers the same columns with the same skew as DrawTask, which keeps captions above their
  // cells. The test for position >= 1 stops the loop when there are no columns.
  for (qint32 position = first; position >= 1 && position <= first + q.VisibleCols() && position <= columns->Count();
       ++position) {
    const auto col = column(position);
    separator(col->Left() + col->Width() + skew);
    p.setPen(headerInk);
    QRect r = mv::gdi::rect(col->Left() + skew + 3, 3, col->Left() + col->Width() + skew, header);
    Globals::DisplayUnicode(p, col->Caption(), r, 0, rightToLeft, useUnicode);
  }

  if (!allowAdd) return;
  const QRect band = mv::gdi::rect(0, header + rowHeight + 1, width - 1, header + rowHeight + 8);
  p.setPen(color(kButtonFace));
  p.setBrush(color(kButtonFace));
  mv::gdi::rectangle(p, band);
  p.setBrush(Qt::NoBrush);
  p.setPen(color(k3DHighlight));
  // QRect::right() is left + width - 1, so 1 is added to get back to the edge.
  mv::gdi::line(p, band.topLeft(), QPoint(band.right() + 1, band.top()));
  p.setPen(color(kButtonShadow));
  mv::gdi::line(p, QPoint(band.left(), band.bottom()), QPoint(band.right() + 1, band.bottom()));
  // While the add row is current, the new item is drawn there like a task; otherwise the grey
  // prompt text takes its place.
  if (currentRow == 0) {
    DrawTask(p, *addItem);
    return;
  }
  p.setPen(color(kButtonShadow));
  p.setBrush(color(kButtonFace));
  mv::gdi::rectangle(p, mv::gdi::rect(0, header, 40, header + rowHeight + 1));
  p.setPen(color(kButtonFace));
  mv::gdi::line(p, QPoint(1, header + rowHeight), QPoint(39, header + rowHeight));
  p.setBrush(Qt::NoBrush);
  p.setPen(color(kGrayText));
  QRect r = mv::gdi::rect(42, header + 4, width - 1, header + rowHeight + 8);
  Globals::DisplayUnicode(p, addText, r, 0, rightToLeft, useUnicode);
}

// Repaints one task into the existing buffer without clearing it or touching the scroll bars, so
// it needs an earlier drawAll. DrawTask must run before the update, since it sets RowTop. The
// extra 1 in height takes in the shared grid line.
void TaskList::Private::drawOne(CTaskEl& task) {
  if (!autoRedraw || cancelRefresh > 0 || buffer.isNull()) return;
  QPainter p(&buffer);
  p.setFont(font);
  DrawTask(p, task);
  p.end();
  canvas->update(QRect(0, task.RowTop(), clientWidth(), q.RowHeight() + 1));
}

// ---- The canvas ----

TaskList::Canvas::Canvas(TaskList& list) : QWidget(&list), list_(list) {
  setObjectName(QStringLiteral("picScreen"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
  // paintEvent covers the exposed area itself, so Qt need not erase the background first, which
  // would flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the finished buffer and does no list drawing. The source rectangle is scaled because
// drawImage takes it in image pixels, while the event's rectangle is in logical ones.
void TaskList::Canvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const Private& d = *list_.d_;
  if (d.buffer.isNull())
    p.fillRect(event->rect(), d.color(d.backColor));
  else
    p.drawImage(event->rect(), d.buffer, QRectF(event->rect().topLeft() * d.buffer.devicePixelRatio(),
                                                QSizeF(event->rect().size()) * d.buffer.devicePixelRatio()));
  // The resize line of a column being dragged wider or narrower.
  if (d.resizing && d.resizeLineX >= 0) {
    // Drawn on the widget and not into the buffer, so moving the line needs only a canvas update,
    // without redrawing the rows.
    p.setPen(QColor(0, 255, 0));
    p.drawLine(d.resizeLineX, 0, d.resizeLineX, height());
  }
}
