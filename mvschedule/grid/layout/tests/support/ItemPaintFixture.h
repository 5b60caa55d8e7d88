#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>

#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"

// A grid day from 08:00 in 30-minute rows 20 pixels high, columns 100 pixels wide, three rooms,
// in view 0 on the default range (2002); a small time font lets the rows be that low. Paints
// through the control's own Refresh and reads the items' rectangles and the back buffer.
class ItemPaintFixture : public GridFixture {
 protected:
  ItemPaintFixture() {
    setUpRows();
    control->setColumnWidth(100);
  }
  // The rows from 08:00, 30 minutes and 20 pixels each, and the three rooms.
  void setUpRows() {
    control->setTimeFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    control->setScheduleIncrement(sch30Minute);
    control->setStartTime(QStringLiteral("08:00"));
    control->setRowHeight(20);
    roomCount(3);
  }

  // An item on a day (day counts), starting `minutes` after midnight.
  std::shared_ptr<CScheduleEl> add(double date, int minutes, int length, const QString& room = QStringLiteral("Room1"),
                                   const QString& text = QStringLiteral("text")) {
    return control->ScheduleItems()->Add(QString(), date, room, minutes / 1440.0, length, text);
  }
  void paint() { control->Refresh(); }
  // The item's one rectangle as painted (right and bottom exclusive, as stored).
  static QRect box(CScheduleEl& item) {
    auto first = item.Coordinates().FirstObject();
    return first ? QRect(QPoint(first->Left(), first->Top()), QPoint(first->Right() - 1, first->Bottom() - 1))
                 : QRect();
  }
  static bool offScreen(CScheduleEl& item) {
    CMoreApptCorCol& boxes = item.Coordinates();
    if (boxes.Count() == 0) return true;
    auto only = boxes.FirstObject();
    return boxes.Count() == 1 && only->Left() == CMoreApptCorCol::kOffScreen &&
           only->Top() == CMoreApptCorCol::kOffScreen && only->Right() == 0 && only->Bottom() == 0;
  }
  QImage& buffer() { return context().picScreen->buffer(); }
  QColor pixel(int x, int y) { return buffer().pixelColor(x, y); }
  // Where the grid's rows start: below the header and the all-day band.
  int gridTop() { return geometry().headerSize() + control->EventHeaderHeight(); }

  static constexpr double kFirstDay = 37257;  // 1 January 2002, the default MinDate
};
