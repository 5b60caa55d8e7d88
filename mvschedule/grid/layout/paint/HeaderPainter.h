#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

class ScheduleContext;

// The date and room headers of views 0 to 7: one cell per visible day and room in DayRoomBackColor,
// flat (neighbours share a border) or raised, captioned with the date in HeaderDateFormat or the
// room's name. Before each cell the control raises BeforeDateHeaderDraw or BeforeRoomHeaderDraw,
// whose handler may change that one cell's caption and colours; a setter the handler calls only
// queues a refresh for after this paint. The settings are read once per painter, so a handler that
// changes them changes the next picture, not the rest of this one.
class HeaderPainter {
 public:
  HeaderPainter(ScheduleContext& context, QPainter& painter);

  // The headers of the current view.
  void DrawHeaders();

 private:
  void DrawHeadersDayTop(qint32 offset);
  void DrawHeadersDayLeft(qint32 offset);
  void DrawHeadersRoomTop(qint32 left, qint32 firstRoom);
  void DrawHeadersRoomLeft(qint32 top, qint32 firstRoom);
  void DrawHeadersDayNoTimeDaysLeft(qint32 offset);
  void DrawHeadersDayNoTimeDaysTop(qint32 offset);
  void DrawHeadersRoomNoTimeDaysLeft();
  void DrawHeadersRoomNoTimeDaysTop();

  // Where a cell goes and where its caption goes.
  struct Place {
    QRect cell;
    QRect text;
  };
  // The visible days from the first, k counting them from 0.
  void paintDays(const std::function<Place(qint32 k)>& place, bool captionInHeaderColor);
  // The rooms from firstRoom on that are visible.
  void paintRooms(qint32 firstRoom, const std::function<Place(qint32 k)>& place);
  // One cell with what the host's handler made of its caption and colours. `fit`: a caption wider
  // than its place is drawn smaller first (a date in a narrow column). A line still too wide ends
  // in "…" rather than being cut at both ends.
  void paintCell(const Place& place, const QString& caption, quint32 back, quint32 fore, unsigned align,
                 bool captionInHeaderColor, bool fit);
  // DayRoomFont made small enough for the caption's widest line to fit the width, down to
  // kLeastCaptionScale of its size.
  QFont fitted(const QString& caption, qint32 width) const;
  // The caption with each line too wide for the width cut at its end, "…" after it.
  static QString elided(const QString& caption, const QFont& font, qint32 width);
  static constexpr qreal kLeastCaptionScale = 0.6;

  ScheduleContext& d_;
  QPainter& painter_;
  // The settings of this paint.
  qint32 mode_;
  quint32 back_;
  quint32 fore_;  // DayRoomForeColor, or grey while disabled in a running program
  bool raised_;
  QFont font_;
  bool textVisible_;
  qint32 dayHeader_;
  qint32 roomHeader_;
  qint32 colW_;
  qint32 rowH_;
};
