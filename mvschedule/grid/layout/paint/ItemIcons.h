#pragma once

#include <QPixmap>
#include <QVarLengthArray>
#include <QString>
#include <QtGlobal>

#include "mvschedule/grid/layout/paint/ItemLayout.h"

class CScheduleEl;
class PaintFailures;
class QPainter;
class ScheduleContext;

// The 16 x 16 icons inside an item's box, before its text: continuation marks of a box cut at its
// end or start, the alarm bell, the recurrence mark, the flag, then the item's own icons from the
// host's image list (Schedule::ImageList), in the order of its Icons. They push the text aside.
//
// Rectangles are the painters' (see ItemLayout.h). A painter makes one per pass.
class ItemIcons {
 public:
  ItemIcons(ScheduleContext& context, PaintFailures& failures, QPainter& painter);

  // Stacks the icons down the left side of the text rectangle, in columns 16 pixels apart; the
  // host's icons are also clipped to `clip`. Returns the new left edge for the text: 18 pixels
  // right of the last column when an icon was handled, else the rectangle's left; 0 without an item.
  qint32 DrawApptIconsLeft(const CScheduleEl* item, const Edges& text, const Edges& clip);
  // The same across the top, in rows; returns the new top edge for the text.
  qint32 DrawApptIconsTop(const CScheduleEl* item, const Edges& text, const Edges& clip);
  // Paints `picture` (or `fallback` when it is null) at (x, y): its left w columns, w = 16 or
  // what remains to the rectangle's right edge, at full height; nothing when w or the height left
  // is not positive. Returns w.
  qint32 DrawApptPredefinedIcon(const QPixmap& picture, const QPixmap& fallback, qint32 x, qint32 y,
                                const Edges& text);

 private:
  struct Fixed {
    QPixmap picture;
    QPixmap fallback;
  };
  // The fixed icons the item shows, in their order (at most five). Only those are made: most items
  // show none, and a picture made empty still costs a check of the thread.
  using FixedIcons = QVarLengthArray<Fixed, 5>;
  void fixedIcons(const CScheduleEl& item, FixedIcons& icons);
  qint32 seriesSize(const CScheduleEl& item) const;
  // The top-left w x h logical pixels of a picture at (x, y).
  void paintPart(const QPixmap& picture, qint32 x, qint32 y, qint32 w, qint32 h);
  // Down the left (columns) or across the top (rows).
  qint32 drawIcons(const CScheduleEl* item, const Edges& text, const Edges& clip, bool down);

  ScheduleContext& d_;
  PaintFailures& failures_;
  QPainter& painter_;
  qreal ratio_;
};
