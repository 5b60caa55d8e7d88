#pragma once

#include <QRect>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "mvschedule/grid/layout/paint/TextLayoutCache.h"

class CScheduleEl;
class ItemLayout;
class PaintFailures;
class QPainter;
class ScheduleContext;
struct PlacedItem;

// Paints the items of the grid views 0 to 7 onto the control's back buffer (DrawAppts) and leaves
// in each item it covers where it was drawn: one rectangle in Coordinates (the painted box, or the
// off-screen placeholder), IsCutTop / IsCutBottom, DrawOrigin and, in the event band,
// EventRowIndex. Painted items are entered in the control's PaintedItemIndex for hit testing.
//
// A full pass costs what is visible: it looks only at the items that can lie in the visible days
// (every item in the room-only views 1 and 4, which show all dates) and resets the items the last
// passes painted. An item no pass has painted since it joined the collection keeps the placeholder
// the control gave it when it was added.
class ItemPainter {
 public:
  // How far below its box an item may draw: the clock marks of a short activity reach 20 pixels
  // down from its top. Nothing is drawn above it or to its left.
  static constexpr qint32 kOverhang = 24;
  // How far right of its box: an icon cut at a text's right edge keeps one pixel past it, and in
  // view 6 that edge is the box's own.
  static constexpr qint32 kOverhangRight = 1;

  ItemPainter(ScheduleContext& context, PaintFailures& failures);
  ~ItemPainter();

  // Index 0 paints every item, not highlighted; an index above 0 paints only the item at that
  // position, highlighted or not, and nothing when it is asked highlighted and is already drawn so
  // (HilitedItemIndex). Views 8 and 9 paint nothing here.
  void DrawAppts(QPainter& painter, qint32 index, bool highlight);
  // The items' captions as laid out by the passes so far.
  const TextLayoutCache& texts() const { return texts_; }
  // The part of the surface a print frame copies: items that cannot reach it are placed but
  // neither drawn nor given a box. Empty (the default, and always on screen): every item is drawn.
  void setCopiedArea(const QRect& area) { copied_ = area; }

 private:
  struct Pass;
  void run(QPainter& painter, ItemLayout& layout, qint32 index, bool highlight);
  void paintItem(Pass& pass, ItemLayout& layout, const std::shared_ptr<CScheduleEl>& item, qint32 position,
                 bool fullPass, bool highlight);
  // Draws a placed item and leaves its box, cut marks and origin in it. `known`: it had a painted
  // box before this pass placed it.
  void finishItem(Pass& pass, const std::shared_ptr<CScheduleEl>& item, const PlacedItem& placed, qint32 position,
                  bool fullPass, bool highlight, bool known);
  void drawBox(Pass& pass, CScheduleEl& item, const PlacedItem& placed, bool highlight);
  void drawFold(Pass& pass, const PlacedItem& placed);
  // Gives every item the last passes painted its placeholder back.
  void forgetPainted();

  ScheduleContext& d_;
  PaintFailures& failures_;
  std::vector<std::weak_ptr<CScheduleEl>> painted_;
  TextLayoutCache texts_;
  QRect copied_;
};
