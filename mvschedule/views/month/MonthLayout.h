#pragma once

#include <QDate>
#include <QRect>
#include <QtGlobal>
#include <vector>

// The month grid's figures in pixels of the drawing surface, and the mappings between points and
// days. Pure: built from the surface size, the text height and the shown month, no widget.
struct MonthLayout {
  struct Input {
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int lineHeight = 1;     // height of "W" in the surface font + 4
    int weekMargin = 0;     // width of "WW" with the week margin, else 0
    bool printing = false;  // the page keeps a second line for the title
    int firstDayOfWeek = 1; // 1 Sunday ... 7 Saturday
    int year = 1899;
    int month = 12;
  };

  explicit MonthLayout(const Input& input);

  Input in;
  int headerHeight = 0;
  int bottomBorder = 0;
  int clientWidth = 0;
  int x0 = 0;
  int y0 = 0;
  int columnWidth = 1;  // never below 1
  int cellHeight = 1;   // never below 1
  int leadingCells = 0;
  int daysInMonth = 0;
  QDate firstOfMonth;

  // The date in the first cell.
  QDate firstCalendarDay() const { return firstOfMonth.addDays(-leadingCells); }
  int columnLeft(int column) const { return x0 + columnWidth * column; }
  // Entry lines that fit in a cell under its number strip.
  int linesPerCell() const;
  // Day of the shown month under the point; 0 outside the grid or on a neighbouring month's cell.
  int dayAt(int x, int y) const;
  // As dayAt, but only on the day's number strip; strip receives that strip.
  int dayHeaderAt(int x, int y, QRect* strip = nullptr) const;
  // Cell of a day of the shown month (1 to daysInMonth); an empty rectangle otherwise.
  QRect cellOfDay(int day) const;
  // Cell by its index 0-41 (row-major).
  QRect cellAt(int index) const;
  // Box of the entry line u (from 0) of a cell; bottom cut to the cell.
  QRect entryBox(int cellIndex, int line) const;
  // The number in the week margin beside row 0-5: the week of the days the row shows, weeks
  // starting on the grid's own first day.
  int weekOfRow(int row) const;
};

// The weekday (1 Sunday ... 7 Saturday) of a date.
int vbWeekday(const QDate& date);
