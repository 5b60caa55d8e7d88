#include "mvschedule/grid/surface/print/GridFrameRenderer.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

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
  qint64 perFrame = 1;
  qint64 frames = 0;
  qint32 cellSize = 1;  // pixels

  // The scroll value that shows frame `frame` (0 is the header or margin, shown like frame 1).
  qint64 wanted(qint64 frame) const { return first + (std::max<qint64>(frame, 1) - 1) * perFrame; }
};

qint64 ceilDiv(qint64 a, qint64 b) { return a / b + (a % b != 0 ? 1 : 0); }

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

    // The surface the frames are painted on: four columns by eight rows.
    const qint32 columnWidth = g.columnWidth();
    const qint32 rowHeight = g.rowHeight();
    layout.ScreenWidth = 4 * columnWidth;
    layout.ScreenHeight = 8 * rowHeight;
    if (d_.picScreen) d_.picScreen->setGeometry(0, 0, layout.ScreenWidth, layout.ScreenHeight);
    d_.cache.SetDirty();
    {
      QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
      d_.scrolling().SetupScroll();
    }

    const bool timeTop = mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop;
    const bool noTime = mode >= vmcNormalDayLeftRoomTopNoTime;
    const qint64 minDay = qint64(std::floor(d_.settings.MinDate));
    const qint64 firstDay = qint64(std::floor(first));
    const qint64 days = qint64(std::floor(last)) - firstDay + 1;
    const qint64 startMinutes = mv::roundToInt(firstTimeOrRoom * 1440);
    const qint64 endMinutes = mv::roundToInt(lastTimeOrRoom * 1440);
    const qint64 slotCount = startMinutes == endMinutes ? 1440 / increment : (endMinutes - startMinutes) / increment;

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

    // Cells per frame, counted on the shrunken surface with its header and margin shown.
    if (timeTop) {
      // Whole hours across, so each frame column starts on the hour.
      const qint64 perHour = std::max<qint64>(1, 60 / increment);
      across.perFrame = std::max<qint64>(1, g.visibleTimeCount() / perHour * perHour);
      down.perFrame = std::max<qint64>(1, (mode == vmcNormalRoomLeftTimeTop ? g.visibleRoomCount() : g.visibleRowCount()) - 1);
    } else {
      across.perFrame = std::max<qint64>(1, g.visibleColumnCount() - 1);
      down.perFrame = std::max<qint64>(1, (noTime ? g.visibleRowCount() : g.visibleTimeCount()) - 1);
    }
    across.cellSize = columnWidth;
    down.cellSize = rowHeight;
    across.frames = ceilDiv(across.total, across.perFrame);
    down.frames = ceilDiv(down.total, down.perFrame);

    // The picture's rows and columns in twips: the header row and margin column, full frames, and
    // a last one for the cells left over.
    const auto twips = [](qint64 pixels) { return qint32(pixels * mv::kTwipsPerPixel); };
    CPrintRowCol& rowList = engine_.Rows();
    CPrintRowCol& columnList = engine_.Columns();
    rowList.Clear();
    columnList.Clear();
    const qint32 headerRow = g.headerSize() + (timeTop ? 0 : q.EventHeaderHeight());
    rowList.Add(twips(headerRow), 0);
    for (qint64 r = 1; r < down.frames; ++r) rowList.Add(twips(down.perFrame * rowHeight), 0);
    rowList.Add(twips((down.total - (down.frames - 1) * down.perFrame) * rowHeight), 0);
    qint32 marginColumn = g.leftMarginCor();
    if (mode == vmcNormalDayLeftTimeTop || mode == vmcNormalDayRoomLeftTimeTop)
      marginColumn = g.dayHeaderSize() + g.roomHeaderSize();
    else if (mode == vmcNormalRoomLeftTimeTop)
      marginColumn = g.roomHeaderSize();
    columnList.Add(twips(marginColumn), 0);
    for (qint64 c = 1; c < across.frames; ++c) columnList.Add(twips(across.perFrame * columnWidth), 0);
    columnList.Add(twips((across.total - (across.frames - 1) * across.perFrame) * columnWidth), 0);
    engine_.Refresh();

    const qint64 totalFrames = (across.frames + 1) * (down.frames + 1);
    qint64 framesDone = 0;
    qint32 lastPercent = 0;
    for (qint64 c = 0; c <= across.frames; ++c) {
      for (qint64 r = 0; r <= down.frames; ++r) {
        layout.HideEventHeader = r > 0;
        layout.HideHeader = r > 0;
        if (!noTime) layout.TimeMarginWidth = c == 0 ? marginWidth : 0;
        layout.HideLeftMargin = c > 0;
        ++framesDone;

        const QSize frame(columnList.Item(qint32(c + 1))->Length() / mv::kTwipsPerPixel,
                          rowList.Item(qint32(r + 1))->Length() / mv::kTwipsPerPixel);
        const qint64 wantedAcross = across.wanted(c);
        const qint64 wantedDown = down.wanted(r);
        d_.cache.SetDirty();
        {
          // The bars raise their scroll events; the one repaint follows.
          QScopedValueRollback suspended(d_.state.flags.RefreshSuspended, true);
          QScopedValueRollback showing(d_.state.scroll.ShowInProgress, true);
          d_.scrolling().SetupScroll();
          if (d_.hScroll) d_.hScroll->setValue(int(std::clamp<qint64>(wantedAcross, d_.hScroll->minimum(), d_.hScroll->maximum())));
          if (d_.vScroll) d_.vScroll->setValue(int(std::clamp<qint64>(wantedDown, d_.vScroll->minimum(), d_.vScroll->maximum())));
        }
        // Where the grid could not scroll that far, the frame's cells lie further on the surface.
        const qint64 x = c == 0 || !d_.hScroll ? 0 : (wantedAcross - d_.hScroll->value()) * across.cellSize;
        const qint64 y = r == 0 || !d_.vScroll ? 0 : (wantedDown - d_.vScroll->value()) * down.cellSize;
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
        {
          QPainter painter(&engine_.Canvas());
          painter.drawImage(QRectF(0, 0, frame.width(), frame.height()), surface,
                            QRectF(x * ratio, y * ratio, frame.width() * ratio, frame.height() * ratio));
        }
        engine_.Frames().Item(qint32(framesDone))->setPicture(engine_.Canvas());

        const qint32 percent = qint32(framesDone * 100 / totalFrames / 2);
        if (percent > lastPercent) {
          bool cancel = false;
          d_.events.raise<&Schedule::PrintProgess>(percent, cancel);
          if (cancel) {
            engine_.Frames().Clear();
            d_.events.raise<&Schedule::PrintCancel>();
            return false;
          }
          lastPercent = percent;
        }
      }
    }
    engine_.DropCanvas();
    layout.TimeMarginWidth = marginWidth;
    return engine_.GoPrint(parameters);
  });
}
