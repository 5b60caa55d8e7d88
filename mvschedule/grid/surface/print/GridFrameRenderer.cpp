#include "mvschedule/grid/surface/print/GridFrameRenderer.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/layout/paint/ItemPainter.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/print/CPrint.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {

enum class AxisKind { Day, DayRoom, Room, Time };

// One direction of the printed stretch, in cells of the grid (days, day-and-room columns, rooms
// or time slots), and how it is cut into frames.
struct Axis {
  AxisKind kind = AxisKind::Day;
  qint64 first = 0;  // the scroll value (0-based cell of the whole grid) of the first printed cell
  qint64 total = 0;  // cells printed
  // Cells drawn before a frame's own (not before the first frame, which starts where the stretch
  // does), so what reaches over a seam (an item's icons below it, an activity begun in the frame
  // before) is drawn on both sides of it.
  qint64 context = 0;
  // Where each frame starts, in cells from the first printed one, and last the total.
  std::vector<qint64> starts;

  qint64 frames() const { return qint64(starts.size()) - 1; }
  // Frame 0 is the header row or margin column, drawn like frame 1.
  qint64 firstOf(qint64 frame) const { return first + starts[std::size_t(std::max<qint64>(frame, 1) - 1)]; }
  qint64 cellsOf(qint64 frame) const {
    const std::size_t k = std::size_t(std::max<qint64>(frame, 1));
    return starts[k] - starts[k - 1];
  }
  // The scroll value a frame is drawn at: its first cell, after its context.
  qint64 scrollFor(qint64 frame) const { return std::max(first, firstOf(frame) - context); }

  // Frames of `perFrame` cells, the last one holding what is left.
  void cutEvery(qint64 perFrame) {
    starts.assign(1, 0);
    while (starts.back() + perFrame < total) starts.push_back(starts.back() + perFrame);
    starts.push_back(total);
  }
};

qint64 ceilDiv(qint64 a, qint64 b) { return a / b + (a % b != 0 ? 1 : 0); }

// The slots of a printed time axis: the hour labels span their hour's slots, so the stretch ends
// on an hour and every frame but the first (which starts where the stretch does) starts on one,
// with whole hours in each. `startsHour` tells whether a slot of the grid day begins an hour.
void cutIntoHours(Axis& a, qint64 perFrame, qint64 perHour, qint64 slotsInDay,
                  const std::function<bool(qint64)>& startsHour) {
  // The end moves on to the next hour, when the grid day reaches it.
  const qint64 end = a.first + a.total;
  qint64 extra = 0;
  while (extra < perHour && !startsHour(end + extra)) ++extra;
  if (extra < perHour && end + extra <= slotsInDay) a.total += extra;
  perFrame = std::max(perHour, perFrame / perHour * perHour);
  qint64 lead = 0;
  while (lead < perHour && !startsHour(a.first + lead)) ++lead;
  if (lead == perHour) lead = 0;  // the grid's slots never start an hour
  a.starts.assign(1, 0);
  qint64 next = lead > 0 ? lead + perFrame - perHour : perFrame;
  while (next < a.total) {
    a.starts.push_back(next);
    next += perFrame;
  }
  a.starts.push_back(a.total);
}

// Moves a bar to a frame's cells. The move raises the scroll events, but a host that cancels
// them does not keep the grid where it was: the frame would copy cells of another stretch, or none.
void scrollTo(QScrollBar* bar, qint64 value, bool& restoring, qint32& last) {
  if (!bar) return;
  const int wanted = int(std::clamp<qint64>(value, bar->minimum(), bar->maximum()));
  bar->setValue(wanted);
  if (bar->value() == wanted) return;
  {
    QScopedValueRollback swallow(restoring, true);
    bar->setValue(wanted);
  }
  last = bar->value();
}

// Saves what the frames change and puts it back on every way out.
class SavedControl {
 public:
  explicit SavedControl(ScheduleContext& d)
      : d_(d),
        layout_(d.state.layout),
        selection_(d.state.selection),
        hValue_(d.hScroll ? d.hScroll->value() : 0),
        vValue_(d.vScroll ? d.vScroll->value() : 0),
        surface_(d.picScreen ? d.picScreen->geometry() : QRect()) {}

  ~SavedControl() {
    mv::ignoreErrors([&] {
      ScheduleState::Layout& layout = d_.state.layout;
      layout.TimeMarginWidth = layout_.TimeMarginWidth;
      layout.ScreenWidth = layout_.ScreenWidth;
      layout.ScreenHeight = layout_.ScreenHeight;
      layout.HideLeftMargin = false;
      layout.HideHeader = false;
      layout.HideEventHeader = false;
      layout.BandDaysSet = false;
      layout.PrintStretch = QRect();
      if (d_.picScreen) d_.picScreen->setGeometry(surface_);
      d_.state.flags.IsPrinting = false;
      d_.cache.SetDirty();
      {
        QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
        d_.scrolling().SetupScroll();
        restoreBar(d_.hScroll, hValue_, d_.state.scroll.HRestoring, d_.state.scroll.LastHValue);
        restoreBar(d_.vScroll, vValue_, d_.state.scroll.VRestoring, d_.state.scroll.LastVValue);
      }
      d_.state.selection = selection_;
      d_.cache.SetDirty();
      d_.refresh();
    });
  }

 private:
  // The bar goes back where it was without a scroll event: the frames' moves were no scroll of the
  // user's, and a host must not be able to keep the grid where the last frame left it.
  static void restoreBar(QScrollBar* bar, qint32 value, bool& restoring, qint32& last) {
    if (!bar) return;
    {
      QScopedValueRollback swallow(restoring, true);
      bar->setValue(value);
    }
    last = bar->value();
  }

  ScheduleContext& d_;
  const ScheduleState::Layout layout_;
  const ScheduleState::Selection selection_;
  const qint32 hValue_;
  const qint32 vValue_;
  const QRect surface_;
};

}  // namespace

GridFrameRenderer::GridFrameRenderer(ScheduleContext& context, CPrint& engine) : d_(context), engine_(engine) {}

const char* GridFrameRenderer::nameFor(qint32 viewMode) {
  switch (viewMode) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft: return "GoPrintDayTimeOnLeft";
    case vmcNormalRoomTopTimeLeft: return "GoPrintRoomTimeOnLeft";
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop: return "GoPrintDayTimeOnTop";
    case vmcNormalRoomLeftTimeTop: return "GoPrintRoomTimeOnTop";
    case vmcNormalDayLeftRoomTopNoTime: return "GoPrintDayLeftNoTime";
    default: return "GoPrintDayTopNoTime";
  }
}

bool GridFrameRenderer::Print(double first, double last, double firstTimeOrRoom, double lastTimeOrRoom,
                              const CPrinterParameter& parameters) {
  SavedControl saved(d_);
  return mv::reportErrors("Schedule", nameFor(d_.viewMode()), false, [&] {
    Schedule& q = d_.q;
    GridGeometry& g = d_.geometry();
    ScheduleState::Layout& layout = d_.state.layout;
    const qint32 mode = d_.viewMode();
    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    const qint32 increment = std::max<qint32>(1, q.ScheduleIncrement());
    const qint32 marginWidth = layout.TimeMarginWidth;
    engine_.setPrintPageInfo(q.PrintPageInfo());

    const bool timeTop = mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop;
    const bool noTime = mode >= vmcNormalDayLeftRoomTopNoTime;
    const qint64 minDay = qint64(std::floor(d_.settings.MinDate));
    const qint64 firstDay = qint64(std::floor(first));
    const qint64 days = qint64(std::floor(last)) - firstDay + 1;
    const qint64 startMinutes = mv::roundToInt(firstTimeOrRoom * 1440);
    const qint64 endMinutes = mv::roundToInt(lastTimeOrRoom * 1440);
    const qint64 slotCount = startMinutes == endMinutes ? 1440 / increment : (endMinutes - startMinutes) / increment;

    // The all-day band of the whole stretch, in every frame: as high as its busiest day needs.
    layout.BandFirstDay = double(firstDay);
    layout.BandLastDay = double(firstDay + days - 1);
    layout.BandEvents = g.bandEvents(layout.BandFirstDay, layout.BandLastDay).value_or(0);
    layout.BandDaysSet = true;

    // The surface the frames are counted on: four columns by eight rows.
    const qint32 columnWidth = g.columnWidth();
    const qint32 rowHeight = g.rowHeight();
    const auto resizeSurface = [&](qint32 width, qint32 height) {
      layout.ScreenWidth = width;
      layout.ScreenHeight = height;
      if (d_.picScreen) d_.picScreen->setGeometry(0, 0, width, height);
      d_.cache.SetDirty();
      QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
      d_.scrolling().SetupScroll();
    };
    resizeSurface(4 * columnWidth, 8 * rowHeight);

    const auto dayAxis = [&](bool withRooms) {
      Axis a;
      a.kind = withRooms ? AxisKind::DayRoom : AxisKind::Day;
      a.first = (firstDay - minDay) * (withRooms ? rooms : 1);
      a.total = days * (withRooms ? rooms : 1);
      return a;
    };
    const auto roomAxis = [&](double from, double to) {
      Axis a;
      a.kind = AxisKind::Room;
      a.first = qint64(from) - 1;
      a.total = qint64(to) - qint64(from) + 1;
      return a;
    };
    const auto timeAxis = [&] {
      Axis a;
      a.kind = AxisKind::Time;
      a.first = (startMinutes - g.startMinutes()) / increment;
      a.total = slotCount;
      return a;
    };

    Axis across;
    Axis down;
    switch (mode) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalDayRoomTopTimeLeft:
        across = dayAxis(mode == vmcNormalDayRoomTopTimeLeft);
        down = timeAxis();
        break;
      case vmcNormalRoomTopTimeLeft:
        across = roomAxis(first, last);
        down = timeAxis();
        break;
      case vmcNormalDayLeftTimeTop:
      case vmcNormalDayRoomLeftTimeTop:
        across = timeAxis();
        down = dayAxis(mode == vmcNormalDayRoomLeftTimeTop);
        break;
      case vmcNormalRoomLeftTimeTop:
        across = timeAxis();
        down = roomAxis(first, last);
        break;
      case vmcNormalDayLeftRoomTopNoTime:
        across = roomAxis(firstTimeOrRoom, lastTimeOrRoom);
        down = dayAxis(false);
        break;
      default:
        across = dayAxis(false);
        down = roomAxis(firstTimeOrRoom, lastTimeOrRoom);
        break;
    }
    if (across.total < 1 || down.total < 1) return false;

    // Cells per frame, counted on the shrunken surface with its header and margin shown; a time
    // axis is cut into whole hours.
    const qint64 perHour = std::max<qint64>(1, 60 / increment);
    const qint64 slotsInDay = g.totalTimeCount();
    const qint64 dayStart = g.startMinutes();
    const auto startsHour = [&](qint64 slot) { return (dayStart + slot * increment) % 60 == 0; };
    const auto cut = [&](Axis& a, qint64 perFrame) {
      if (a.kind == AxisKind::Time) {
        cutIntoHours(a, std::max<qint64>(1, perFrame), perHour, slotsInDay, startsHour);
      } else {
        a.cutEvery(std::max<qint64>(1, perFrame));
      }
    };
    if (timeTop) {
      cut(across, g.visibleTimeCount());
      cut(down, (mode == vmcNormalRoomLeftTimeTop ? g.visibleRoomCount() : g.visibleRowCount()) - 1);
    } else {
      cut(across, g.visibleColumnCount() - 1);
      cut(down, (noTime ? g.visibleRowCount() : g.visibleTimeCount()) - 1);
    }
    // What reaches over a seam: an activity's start across, an item's icons down; on a time axis
    // the frame's surface starts on the hour.
    const auto contextOf = [&](const Axis& a, qint64 cells) {
      return a.kind == AxisKind::Time ? ceilDiv(cells, perHour) * perHour : cells;
    };
    across.context = contextOf(across, 1);
    down.context = contextOf(down, ceilDiv(ItemPainter::kOverhang, std::max(1, rowHeight)));

    // The picture's rows and columns in twips: the header row and margin column, then the frames.
    const auto twips = [](qint64 pixels) { return qint32(pixels * mv::kTwipsPerPixel); };
    CPrintRowCol& rowList = engine_.Rows();
    CPrintRowCol& columnList = engine_.Columns();
    rowList.Clear();
    columnList.Clear();
    const qint32 headerRow = g.headerSize() + (timeTop ? 0 : q.EventHeaderHeight());
    rowList.Add(twips(headerRow), 0);
    for (qint64 r = 1; r <= down.frames(); ++r) rowList.Add(twips(down.cellsOf(r) * rowHeight), 0);
    qint32 marginColumn = g.leftMarginCor();
    if (mode == vmcNormalDayLeftTimeTop || mode == vmcNormalDayRoomLeftTimeTop)
      marginColumn = g.dayHeaderSize() + g.roomHeaderSize();
    else if (mode == vmcNormalRoomLeftTimeTop)
      marginColumn = g.roomHeaderSize();
    columnList.Add(twips(marginColumn), 0);
    for (qint64 c = 1; c <= across.frames(); ++c) columnList.Add(twips(across.cellsOf(c) * columnWidth), 0);
    engine_.Refresh();

    // Each frame is drawn when a page needs it, on a surface that holds its context and its cells.
    qint64 mostAcross = 0;
    qint64 mostDown = 0;
    for (qint64 c = 1; c <= across.frames(); ++c) mostAcross = std::max(mostAcross, across.cellsOf(c));
    for (qint64 r = 1; r <= down.frames(); ++r) mostDown = std::max(mostDown, down.cellsOf(r));
    resizeSurface(int(marginColumn + (across.context + mostAcross) * columnWidth),
                  int(headerRow + (down.context + mostDown) * rowHeight));

    engine_.setFramePainter([&](const CPrintFrameEl& frameEl) {
      const qint64 c = frameEl.Column() - 1;
      const qint64 r = frameEl.Row() - 1;
      // The first frame row and column are drawn beside the header and the margin, as the stretch
      // in one piece has them: what those draw over the grid's first pixels is kept.
      layout.HideEventHeader = r > 1;
      layout.HideHeader = r > 1;
      if (!noTime) layout.TimeMarginWidth = c <= 1 ? marginWidth : 0;
      layout.HideLeftMargin = c > 1;

      const QSize frame(columnList.Item(qint32(c + 1))->Length() / mv::kTwipsPerPixel,
                        rowList.Item(qint32(r + 1))->Length() / mv::kTwipsPerPixel);
      d_.cache.SetDirty();
      {
        // The bars raise their scroll events; the one repaint follows.
        QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
        QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
        d_.scrolling().SetupScroll();
        scrollTo(d_.hScroll, across.scrollFor(c), d_.state.scroll.HRestoring, d_.state.scroll.LastHValue);
        scrollTo(d_.vScroll, down.scrollFor(r), d_.state.scroll.VRestoring, d_.state.scroll.LastVValue);
      }
      const qint64 hValue = d_.hScroll ? d_.hScroll->value() : across.first;
      const qint64 vValue = d_.vScroll ? d_.vScroll->value() : down.first;
      // The whole stretch on this surface: items are cut at its edges only.
      const qint64 gridLeft = g.leftMarginCor();
      const qint64 gridTop = g.headerSize() + (timeTop ? 0 : q.EventHeaderHeight());
      layout.PrintStretch = QRect(int(gridLeft + (across.first - hValue) * columnWidth),
                                  int(gridTop + (down.first - vValue) * rowHeight), int(across.total * columnWidth),
                                  int(down.total * rowHeight));
      // Where the grid could not scroll that far, the frame's cells lie further on the surface.
      const qint64 x = c == 0 ? 0 : gridLeft + (across.firstOf(c) - hValue) * columnWidth;
      const qint64 y = r == 0 ? 0 : gridTop + (down.firstOf(r) - vValue) * rowHeight;
      {
        // Only items that reach the part copied into the frame are drawn: a header-row frame
        // draws little but the all-day band, a frame of slots little but its own items.
        ItemPainter& items = d_.renderer().items();
        items.setCopiedArea(QRect(int(x), int(y), frame.width(), frame.height()));
        const auto everyItem = qScopeGuard([&items] { items.setCopiedArea(QRect()); });
        d_.cache.SetDirty();
        d_.refresh();
      }
      const QImage& surface = d_.picScreen->buffer();
      const qreal ratio = surface.devicePixelRatio();
      engine_.setCanvasSize(frame, ratio);
      QPainter painter(&engine_.Canvas());
      painter.drawImage(QRectF(0, 0, frame.width(), frame.height()), surface,
                        QRectF(x * ratio, y * ratio, frame.width() * ratio, frame.height() * ratio));
      return true;
    });
    return engine_.GoPrint(parameters);
  });
}
