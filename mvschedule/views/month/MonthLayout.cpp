/*
 * Works out the pixel geometry of a month grid of seven columns by six rows and converts between
 * points, days, cells and entry lines. The constructor derives the figures once, in an order where
 * later ones need earlier ones, and the const methods read them without changing anything. A day
 * becomes a cell index by adding leadingCells - 1, and dayAt reverses that step. A change of
 * surface size or month therefore calls for a new object.
 */
#include "mvschedule/views/month/MonthLayout.h"

#include <algorithm>

#include "mvschedule/model/common/Globals.h"
#include "platform/OleDate.h"

int vbWeekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

MonthLayout::MonthLayout(const Input& input) : in(input) {
  const int lh = std::max(in.lineHeight, 1);
  headerHeight = in.printing ? 2 * lh : lh;
  bottomBorder = in.surfaceHeight - 1;
  clientWidth = in.surfaceWidth - in.weekMargin;
  x0 = in.weekMargin + 1;
  columnWidth = std::max((clientWidth - 2) / 7, 1);
  y0 = headerHeight + 1;
  cellHeight = std::max((bottomBorder - y0) / 6, 1);
  firstOfMonth = QDate(in.year, in.month, 1);
  if (!firstOfMonth.isValid()) firstOfMonth = QDate(1899, 12, 1);
  // With weeks starting on Monday (2) and a 1st on Sunday (1), this gives (1 - 2 + 7) % 7 = 6
  // cells before day 1.
  leadingCells = (vbWeekday(firstOfMonth) - in.firstDayOfWeek + 7) % 7;
  daysInMonth = firstOfMonth.daysInMonth();
}

int MonthLayout::linesPerCell() const {
  const int lh = std::max(in.lineHeight, 1);
  const int a = cellHeight - lh - 4;
  int n = a / lh;
  // An exact fit gives up one line: at line height 16, a cell of 84 leaves 64 and holds 3 lines,
  // while 85 holds 4.
  if (n * lh == a) --n;
  return std::max(n, 0);
}

int MonthLayout::dayAt(int x, int y) const {
  // Tested before dividing, because integer division rounds toward zero and would put a point just
  // left of the grid into column 0.
  if (y < y0 || y > bottomBorder || x < x0) return 0;
  const int column = (x - x0) / columnWidth;
  const int row = (y - y0) / cellHeight;
  if (column > 6 || row > 5) return 0;
  const int day = column + 7 * row - leadingCells + 1;
  return day >= 1 && day <= daysInMonth ? day : 0;
}

int MonthLayout::dayHeaderAt(int x, int y, QRect* strip) const {
  const int day = dayAt(x, y);
  if (day == 0) return 0;
  const int offset = (y - y0) % cellHeight;
  if (offset < 0 || offset > in.lineHeight) return 0;
  if (strip) {
    const int column = (x - x0) / columnWidth;
    const int top = y0 + (y - y0) / cellHeight * cellHeight;
    *strip = QRect(QPoint(columnLeft(column), top), QPoint(columnLeft(column) + columnWidth, top + in.lineHeight));
  }
  return day;
}

QRect MonthLayout::cellAt(int index) const {
  return QRect(x0 + index % 7 * columnWidth, y0 + index / 7 * cellHeight, columnWidth, cellHeight);
}

QRect MonthLayout::cellOfDay(int day) const {
  if (day < 1 || day > daysInMonth) return {};
  return cellAt(day + leadingCells - 1);
}

QRect MonthLayout::entryBox(int cellIndex, int line) const {
  const int lh = std::max(in.lineHeight, 1);
  const int c = headerHeight + cellIndex / 7 * cellHeight + 2;
  const int left = columnLeft(cellIndex % 7) + 4;
  const int top = c + lh * (line + 1);
  const int right = left + columnWidth - 8;
  const int bottom = std::min(top + lh, c + cellHeight);
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

int MonthLayout::weekOfRow(int row) const {
  // Every day of a row lies in the same week when weeks start where the row does.
  return Globals::GetWeekNumber(mv::OleDate::fromDate(firstCalendarDay().addDays(7 * row)), in.firstDayOfWeek);
}
