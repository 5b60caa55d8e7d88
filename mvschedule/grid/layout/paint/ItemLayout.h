#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class CScheduleEl;
class ScheduleContext;

// A rectangle as the painters reckon: left and top its first pixel, right and bottom the first
// pixel after it.
struct Edges {
  qint32 left = 0;
  qint32 top = 0;
  qint32 right = 0;
  qint32 bottom = 0;
};

// Where one item is drawn and how, as its family of views lays it out: pixels of the drawing
// surface.
struct PlacedItem {
  // The box after clipping, before the gap is taken off.
  qint32 left = 0;
  qint32 top = 0;
  qint32 width = 0;
  qint32 height = 0;
  // The drawn box (the gap taken off where side-by-side neighbours meet); it becomes the item's
  // rectangle in Coordinates.
  Edges box;
  qint32 origin = 0;  // DrawOrigin
  bool cutTop = false;
  bool cutBottom = false;
  // An all-day or multi-day item in the band above the grid: outlined when highlighted, on the
  // band's colour, folded with a single line.
  bool band = false;
  bool clockMarks = false;  // an activity's clock pictures at both ends
  bool itemBar = false;     // the category or provider bar down the item's left edge
  Edges clear;              // shape 1: cleared in the background colour first
  QSize corner;             // shape 1: the corner ellipse
  Edges text;
  unsigned textFlags = 0;
  Edges markStart;  // highlight bars, at the start and the end of the item along its time axis
  Edges markEnd;
  // The fold's edge drawn again in the background colour when there is a gap: the vertical edge
  // (boxes side by side across) or the bottom edge (boxes stacked down a row).
  bool foldEdgeIsBottom = false;
};

// One family of views places items: the time-left views 0 to 2, the time-top views 3 to 5 and the
// views without a time axis, 6 and 7.
class ItemLayout {
 public:
  virtual ~ItemLayout() = default;
  // The painter's name, for the error box.
  virtual const char* name() const = 0;
  // Reads the visible range for a pass; false when no item can be in view.
  virtual bool begin() = 0;
  // Every item a full pass has to look at; the others cannot be in view. Any order.
  virtual std::vector<std::shared_ptr<CScheduleEl>> candidates() = 0;
  // Only that part of the surface is kept (a print frame copies it): candidates() may leave out
  // the items whose boxes cannot reach it. By default every candidate stays.
  virtual void keepOnly(const QRect& area) { Q_UNUSED(area); }
  // Places one item: empty when it is not drawn in the view. A full pass hands the items over in
  // collection order (the event band stacks them so).
  virtual std::optional<PlacedItem> place(CScheduleEl& item, bool fullPass) = 0;

  // The family of a grid view (0 to 7); none for the hosted views.
  static std::unique_ptr<ItemLayout> forView(ScheduleContext& context, qint32 viewMode);
};
