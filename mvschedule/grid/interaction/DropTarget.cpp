#include "mvschedule/grid/interaction/DropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <cmath>

#include "mvschedule/grid/interaction/AddDragGesture.h"
#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/Rescheduler.h"
#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleFile.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/ClockTimer.h"
#include "platform/DrawingGlobals.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

using namespace Globals;

namespace {

constexpr qint32 kMinutesInDay = 1440;

// Whole minutes in a span of days (or a time of day).
qint64 minutesOf(double days) { return std::llround(days * kMinutesInDay); }

bool has(const QMimeData* data, int format) { return data && data->hasFormat(DragFormatMimeType(format)); }

// The effect when the source offers it, else none.
qint32 offeredEffect(Qt::DropActions offered, qint32 effect) {
  return offered.testFlag(static_cast<Qt::DropAction>(effect)) ? effect : DropTarget::kNone;
}

bool ctrlHeld(const QDropEvent* event) { return event->modifiers().testFlag(Qt::ControlModifier); }

}  // namespace

qint32 Schedule::OLEDragFormat() const { return ObjectLengthFormat; }

DropTarget::DropTarget(ScheduleContext& context) : d_(context) {}

void DropTarget::attach() {
  if (d_.picScreen) {
    d_.picScreen->setAcceptDrops(true);
    d_.picScreen->installEventFilter(this);
  }
  if (d_.dragOutline) QObject::connect(d_.dragOutline, &mv::ClockTimer::timeout, this, [this] { RefreshDragOver(); });
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != d_.picScreen) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      const QPoint p = e->position().toPoint();
      const bool enter = event->type() == QEvent::DragEnter;
      lastMove_.remember(e->mimeData(), e->possibleActions(), ctrlHeld(e), p);
      const qint32 effect = dragOver(e->mimeData(), e->possibleActions(), ctrlHeld(e), p.x(), p.y(), enter ? Enter : Over);
      e->setDropAction(static_cast<Qt::DropAction>(effect));
      // The enter is taken whatever its effect, so the moves that follow still reach the grid.
      if (effect != kNone || enter)
        e->accept();
      else
        e->ignore();
      return true;
    }
    case QEvent::DragLeave:
      lastMove_.forget();
      dragOver(nullptr, Qt::IgnoreAction, false, -1, -1, Leave);
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const QPoint p = e->position().toPoint();
      lastMove_.forget();
      const qint32 effect = drop(e->mimeData(), e->possibleActions(), ctrlHeld(e), p.x(), p.y());
      e->setDropAction(static_cast<Qt::DropAction>(effect));
      if (effect != kNone)
        e->accept();
      else
        e->ignore();
      return true;
    }
    default:
      return false;
  }
}

// ---- Drag over ----

bool DropTarget::overGrid(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  if (x < g.leftMarginCor() || y < g.headerSize()) return false;
  // A day outside the range is refused by the rest of the tip's test.
  if (mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalRoomLeftTimeTop) {
    const qint32 room = g.roomFromCor(x, y);
    if (room < 1 || room > g.totalRoomCount()) return false;
  }
  const double time = g.timeFromCor(x, y);
  return time < 0 || time < g.endTime();
}

bool DropTarget::eventGateOpen(qint32 y) {
  if (d_.q.AllowEventDrag()) return true;
  const bool overBand = y < d_.geometry().headerSize() + d_.q.EventHeaderHeight();
  return overBand == d_.state.drag.DragIsEvent;
}

DropTarget::Cells DropTarget::cellsAt(qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  const qint32 increment = d_.q.ScheduleIncrement();
  qint32 cells = s.DragLength / increment + (s.DragLength % increment != 0 ? 1 : 0);
  // The band takes the item for its whole day, asked in one go.
  const bool band = bandUnder(x, y);
  if (band || (!isTimeTopView(mode) && !isTimeLeftView(mode))) cells = 1;
  if (cells == 0) cells = 1;
  const auto finding = [&] {
    return s.LastDragEnabled ? Cells::kEnabled : s.LastDragFits ? Cells::kDisabled : Cells::kNoPlace;
  };
  if (x == s.LastDragX && y == s.LastDragY && cells == s.LastDragCellCount) return finding();
  EnabledAreas areas(d_);
  bool enabled = true;
  bool fits = true;
  qint32 ux = x, uy = y;
  ungrab(ux, uy);
  const double time = isTimeTopView(mode) || isTimeLeftView(mode) ? placeTime(x, y) : -2;
  if (band) {
    enabled = areas.bandByCor(ux, uy);
  } else if (time < 0) {
    enabled = areas.cellByCor(ux, uy);
  } else {
    // The cells the item takes where the drop puts it: an item that would run past the end of the
    // grid day starts that much earlier, as the tip says.
    const qint64 start = minutesOf(g.timeInGridDay(time, s.DragLength));
    const qint64 end = start + std::max(s.DragLength, 1);
    const qint64 first =
        g.startMinutes() + qint64(std::floor(double(start - g.startMinutes()) / increment)) * increment;
    // One longer than the grid day fits nowhere.
    fits = end <= minutesOf(g.endTime());
    enabled = fits;
    const double day = g.dayFromCor(ux, uy);
    const qint32 room = g.roomFromCor(ux, uy);
    for (qint64 cell = first; cell < end && enabled; cell += increment)
      enabled = areas.cellByValues(day, room, double(cell) / kMinutesInDay);
  }
  s.LastDragX = x;
  s.LastDragY = y;
  s.LastDragCellCount = cells;
  s.LastDragEnabled = enabled;
  s.LastDragFits = fits;
  return finding();
}

qint32 DropTarget::dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y,
                            State state) {
  qint32 effect = kNone;
  held_ = data && data == d_.state.drag.DragData;
  mv::reportErrors("Schedule", "picScreen_OLEDragOver", [&] {
    Schedule& q = d_.q;
    ScheduleState::Drag& s = d_.state.drag;
    GridGeometry& g = d_.geometry();
    if (state == Leave) {
      DrawDragOverOutline(x, y, Leave);
      d_.events.raise<&Schedule::DragExitSchedule>();
      return;
    }
    qint32 operation = dragNone;
    bool files = false;
    bool cellsChecked = true;
    bool fits = true;
    if (state == Over) {
      // No place of the grid lies under the pointer: the tip says so at once, not the last place.
      if (!overGrid(x, y)) return void(ShowDragTip(s.DragLength, dragNone, effect, x, y, kind_, true));
      operation = ctrl ? dragCopy : dragMove;
      effect = offeredEffect(offered, ctrl ? kCopy : kMove);
      if (!s.IsDragSource && !q.AllowInterWindowDrop()) return void(effect = kNone);
      const qint32 increment = q.ScheduleIncrement();
      if (has(data, ScheduleItemDataFormat)) {
        QString path, room;
        double start = 0;
        qint32 length = s.DragLength;
        bool isEvent = false;
        ParseByteArray(*data, ScheduleItemDataFormat, path, length, room, start, isEvent);
        s.DragLength = length;
        s.DragIsEvent = isEvent;
        kind_ = kAppointment;
        s.DragDayCount = 1;
        const bool overBand = y < g.headerSize() + q.EventHeaderHeight();
        if (!eventGateOpen(y)) return void(effect = kNone);
        if (s.DragIsEvent && overBand) {
          if (s.DragLength <= 0) {
            s.DragLength = increment;
          } else {
            const qint64 startMinutes = minutesOf(start - std::floor(start));
            s.DragDayCount = 1 + static_cast<qint32>((startMinutes + s.DragLength - 1) / kMinutesInDay);
          }
          // This grid's own item covers the days it is drawn across, all-day or not; its record
          // carries no length for an all-day one.
          if (held_) s.DragDayCount = d_.dragSource().DraggedItemDays();
        } else if (s.DragIsEvent) {
          s.DragLength %= kMinutesInDay;
          if (s.DragLength == 0) s.DragLength = increment;
        }
      } else if (const bool contact = has(data, ContactMarkerFormat) && q.AllowContactDrops();
                 contact || (has(data, TaskMarkerFormat) && q.AllowTaskDrops())) {
        // A contact or a task becomes a new item of one increment.
        s.DragLength = increment;
        s.DragIsEvent = false;
        s.DragDayCount = 1;
        kind_ = contact ? kContact : kTask;
        operation = dragAdd;
      } else if (has(data, ContactMarkerFormat) || has(data, TaskMarkerFormat)) {
        return void(effect = kNone);
      } else if (q.AllowDragFromFile() && ScheduleFile(d_).IsScheduleFile(data, false)) {
        kind_ = kAppointment;
        files = true;
        // A file is only ever copied in: answering Move would let the file manager delete it.
        effect = offeredEffect(offered, kCopy);
        operation = dragCopy;
      } else if (q.AllowOtherDrops()) {
        kind_ = kOther;
        effect = kCopy;
        operation = dragAdd;
        // The host answers at each new point before anything is tested or drawn; where the
        // pointer rests its answer stands.
        if (x != s.LastOutlineX || y != s.LastOutlineY) askOtherObject(*data, offered, x, y);
      } else {
        kind_ = kOther;
        return void(effect = kNone);
      }
      if (!files) {
        const Cells cells = cellsAt(x, y);
        cellsChecked = cells == Cells::kEnabled;
        // An item longer than the grid day has no place at any point: the tip says so, not a place.
        fits = cells != Cells::kNoPlace;
        if (!cellsChecked) effect = kNone;
      }
    }
    if (!files && cellsChecked) {
      if (has(data, ScheduleItemFileFormat)) {
        effect = offeredEffect(offered, ctrl ? kCopy : kMove);
        operation = ctrl ? dragCopy : dragMove;
      } else if (q.AllowTaskDrops() || q.AllowContactDrops() || q.AllowOtherDrops()) {
        effect = offeredEffect(offered, kCopy);
        operation = dragAdd;
      } else {
        effect = kNone;
        operation = dragNone;
        return;
      }
    }
    if (operation == dragAdd) {
      const Place place = addPlaceAt(x, y, s.DragLength);
      if (!q.IsEnabledAreaByValues(place.day, place.room, place.time, s.DragLength, false)) effect = kNone;
    }
    if (state == Enter) {
      DrawDragOverOutline(x, y, Enter);
      d_.events.raise<&Schedule::DragEnterSchedule>(DragOperationConstants(operation));
      return;
    }
    // Other data the drop would refuse here is called so; what the host answered stands elsewhere.
    const bool refused = kind_ == kOther && effect == kNone;
    if (kind_ == kOther && !refused) effect = otherEffect_;
    if (!ShowDragTip(s.DragLength, operation, effect, x, y, kind_, fits, refused)) return void(effect = kNone);
    s.DragScrollDirection = d_.mouse().resizer().NeedToScroll(x, y);
    if (d_.dragOutline) {
      // Moves come faster than the ticks: a running timer keeps its pace.
      if (s.DragScrollDirection == 0)
        d_.dragOutline->stop();
      else if (!d_.dragOutline->isActive())
        d_.dragOutline->start();
    }
    if (kind_ == kOther) {
      if (effect != kNone) markOtherSpan(x, y);
      return;
    }
    s.LastOutlineX = x;
    s.LastOutlineY = y;
    DrawDragOverOutline(x, y, Over);
  });
  // Where the release would drop nothing, no outline says otherwise.
  if (state == Over && effect == kNone && d_.state.drag.OutlineDrawn) eraseOutline();
  // The pointer sees what lies under it, not the tip.
  if (state != Leave) Globals::KeepTipOffPoint(d_.lblToolTip, d_.picScreen, QPoint(x, y));
  return effect;
}

void DropTarget::askOtherObject(const QMimeData& data, Qt::DropActions offered, qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  const qint32 increment = d_.q.ScheduleIncrement();
  // Its own length, one increment where it names none: not what an earlier drag left, nor the 1
  // the tip makes of a length below 1.
  s.DragLength = DraggedObjectLength(data, increment);
  s.DragIsEvent = false;
  s.DragDayCount = 1;
  otherEffect_ = offeredEffect(offered, kCopy);
  // Where no place lies under the pointer the host is not asked, and is asked on coming back.
  if (!validPosition(x, y)) return;
  s.LastOutlineX = x;
  s.LastOutlineY = y;
  const Place place = addPlaceAt(x, y, s.DragLength);
  d_.events.raise<&Schedule::DragOverOtherObject>(place.day, place.room, place.time, s.DragLength, dragAdd, x, y,
                                                  otherEffect_);
  if (s.DragLength < 1) s.DragLength = increment;
}

void DropTarget::ungrab(qint32& x, qint32& y) const {
  if (!held_) return;
  const ScheduleState::Drag& s = d_.state.drag;
  const qint32 mode = d_.viewMode();
  if (isTimeTopView(mode)) x -= s.DragGrabOffset;
  if (isTimeLeftView(mode)) y -= s.DragGrabOffset;
  // A multi-day item keeps the day it was held by where it stays one, over the band; on a timed
  // cell it becomes a one-day item under the pointer, as its time is the pointer's.
  GridGeometry& g = d_.geometry();
  if (!isTimeLeftView(mode) || y < g.headerSize() + d_.q.EventHeaderHeight()) x -= s.DragCellGrab.x();
  y -= s.DragCellGrab.y();
}

qint32 DropTarget::grabOffset() const { return held_ ? d_.state.drag.DragGrabOffset : 0; }

bool DropTarget::cutStart() const { return held_ && d_.state.drag.DragCutStart; }

double DropTarget::placeTime(qint32 x, qint32 y) {
  ungrab(x, y);
  return d_.geometry().placeTimeFromCor(x, y, grabOffset(), cutStart());
}

DropTarget::Place DropTarget::placeAt(qint32 x, qint32 y, qint32 length) {
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  ungrab(x, y);
  Place place{g.placeDayFromCor(x, y), g.roomFromCor(x, y), -2};
  if (isTimeTopView(mode) || isTimeLeftView(mode))
    place.time = g.dropTimeFromCor(x, y, grabOffset(), cutStart(), length);
  return place;
}

DropTarget::Place DropTarget::addPlaceAt(qint32 x, qint32 y, qint32 length) {
  const Place place = placeAt(x, y, length);
  if (!d_.geometry().pointInGrid(x, y)) return Place{0, 0, -2};
  return place;
}

bool DropTarget::bandUnder(qint32 x, qint32 y) { return isTimeLeftView(d_.viewMode()) && placeTime(x, y) == -1; }

bool DropTarget::placeTakes(qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  if (!validPosition(x, y) || (kind_ == kAppointment && !eventGateOpen(y))) return false;
  s.LastDragX = s.LastDragY = -1;
  return cellsAt(x, y) == Cells::kEnabled;
}

bool DropTarget::validPosition(qint32 x, qint32 y) {
  if (!overGrid(x, y)) return false;
  const qint32 mode = d_.viewMode();
  // Past the last row or column of the grid day no time lies under the point.
  if ((isTimeTopView(mode) || isTimeLeftView(mode)) && placeTime(x, y) == -2) return false;
  ungrab(x, y);
  GridGeometry& g = d_.geometry();
  // With the time across, an item held by a pixel in the row above or below its own lands only on
  // a row shown: with the pointer on the first or the last row shown its own row is out of sight.
  if (isTimeTopView(mode) && (y < g.headerSize() || (y - g.headerSize()) / g.rowHeight() >= g.visibleRowCount()))
    return false;
  // A day of the range: a multi-day item held by a later day may start before the first day shown.
  if (mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayLeftTimeTop) return g.dayInRange(x, y);
  const qint32 room = g.roomFromCor(x, y);
  return room >= 1 && room <= d_.rooms->Count() && g.dayInRange(x, y);
}

bool DropTarget::ShowDragTip(qint32& length, qint32 operation, qint32& effect, qint32 x, qint32 y, Kind kind,
                             bool fits, bool refused) {
  return mv::reportErrors("Schedule", "ShowDragTip", false, [&] {
    Schedule& q = d_.q;
    const qint32 mode = d_.viewMode();
    const bool valid = fits && validPosition(x, y);
    const auto [day, room, time] = placeAt(x, y, length);
    ungrab(x, y);
    const QString date = ResText(302) + QStringLiteral(": ") + mv::model::formatDate(day, q.DragFormatDate());
    const QString roomText = d_.rooms->DisplayName() + QStringLiteral(": ") +
                             (room >= 1 && room <= d_.rooms->Count() ? d_.rooms->Item(room)->Name() : QString());
    const QString timeText = ResText(303) + QStringLiteral(": ") + mv::model::formatDate(time, q.DragFormatTime());
    const bool band = isTimeLeftView(mode) && time == -1;
    QString text;
    switch (mode) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalDayLeftTimeTop:
        text = date + (band ? QString() : QString(7, u' ') + timeText);
        break;
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalRoomLeftTimeTop:
        text = roomText + (band ? QString() : QString(4, u' ') + timeText);
        break;
      case vmcNormalDayRoomTopTimeLeft:
      case vmcNormalDayRoomLeftTimeTop:
        text = date + QString(2, u' ') + roomText + (band ? QString() : QString(4, u' ') + timeText);
        break;
      default:
        text = date + QString(2, u' ') + roomText;
        break;
    }
    if (!valid || refused) text = ResText(310);
    const bool dayAxis = mode != vmcNormalRoomTopTimeLeft && mode != vmcNormalRoomLeftTimeTop;
    const bool roomAxis = mode != vmcNormalDayTopTimeLeft && mode != vmcNormalDayLeftTimeTop;
    const double eventDay = dayAxis ? day : 0;
    const qint32 eventRoom = roomAxis ? room : 0;
    const double eventTime = (isTimeTopView(mode) || isTimeLeftView(mode)) ? time : 0;
    const auto op = DragOperationConstants(operation);
    if (valid) {
      if (kind == kAppointment)
        d_.events.raise<&Schedule::DragOverScheduleItem>(eventDay, eventRoom, eventTime, length, op, x, y, effect);
      else if (kind == kContact)
        d_.events.raise<&Schedule::DragOverContact>(eventDay, eventRoom, eventTime, length, op, x, y, effect);
      else if (kind == kTask)
        d_.events.raise<&Schedule::DragOverTask>(eventDay, eventRoom, eventTime, length, op, x, y, effect);
      if (length < 1) length = 1;
    }
    if (q.DisplayDragTip()) {
      d_.events.raise<&Schedule::BeforeDragTip>(text);
      if (!text.isEmpty()) {
        Globals::ShowToolTip(text, 0, 0, 1, d_.state.scroll.TipShownAt, d_.lblToolTip);
        if (d_.scrollTip) d_.scrollTip->start();
      }
    }
    return valid;
  });
}

// ---- The outline ----

QRect DropTarget::outlineAt(qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  const qint32 left = g.leftMarginCor();
  const qint32 band = g.headerSize() + d_.q.EventHeaderHeight();
  const qint32 colW = g.columnWidth();
  const qint32 rowH = g.rowHeight();
  const qint32 increment = d_.q.ScheduleIncrement();
  const double time = isTimeTopView(mode) || isTimeLeftView(mode) ? placeTime(x, y) : -2;
  ungrab(x, y);
  const qint64 n = mv::truncDiv(x - left, colW);
  const qint64 m = mv::truncDiv(y - band, rowH);
  // The last cell of the grid day, counted from the first visible time.
  const auto gridDayEnd = [&](qint32 origin, qint32 cell) {
    const double first = g.firstVisibleTime();
    const qint64 cells = minutesOf(g.endTime() - first) / increment;
    return origin + cells * cell;
  };
  if (isTimeTopView(mode)) {
    if (y - band < 0) return QRect();
    // From the time the drop takes: an item grabbed inside may start left of the first visible
    // column, and then only the part in sight is framed.
    if (time < 0) return QRect();
    qint64 l = left + minutesOf(time - g.firstVisibleTime()) / increment * colW;
    qint64 r = l + std::llround(double(s.DragLength) / increment * colW);
    if (r <= left) return QRect();
    const qint64 top = band + m * rowH;
    const qint64 end = gridDayEnd(left, colW);
    if (r > end) {
      l -= r - end;
      r = end;
    }
    l = std::max<qint64>(l, left);
    return QRect(QPoint(int(l), int(top)), QPoint(int(r) - 1, int(top + rowH) - 1));
  }
  if (isTimeLeftView(mode)) {
    if (time == -1 && x - left < 0) {
      // A multi-day item held by a later day may start left of the first column shown: only the
      // part in sight is framed.
      const qint64 column = qint64(std::floor(g.placeDayFromCor(x, y))) - qint64(std::floor(g.firstVisibleDay()));
      const qint64 r = left + (column + s.DragDayCount) * colW - 2;
      if (r <= left + 2) return QRect();
      const qint32 half = g.eventItemHeight() / 2;
      return QRect(QPoint(left + 2, band - half), QPoint(int(r) - 1, band - 1));
    }
    if (x - left < 0) return QRect();
    const qint64 l = left + n * colW + 2;
    const qint64 r = l + qint64(s.DragDayCount) * colW - 4;
    if (time == -1) {
      const qint32 half = g.eventItemHeight() / 2;
      return QRect(QPoint(int(l), band - half), QPoint(int(r) - 1, band - 1));
    }
    if (time < 0) return QRect();
    if (s.DragLength == 0) s.DragLength = increment;
    // From the time the drop takes, as with the time across: an item cut at its top may land
    // above the first row shown, and then only the part in sight is framed.
    qint64 top = band + minutesOf(time - g.firstVisibleTime()) / increment * rowH;
    qint64 bottom = top + std::llround(double(s.DragLength) / increment * rowH);
    const qint64 end = gridDayEnd(band, rowH);
    if (bottom > end) {
      top -= bottom - end;
      bottom = end;
    }
    top = std::max<qint64>(top, band);
    if (bottom <= top) return QRect();
    return QRect(QPoint(int(l), int(top)), QPoint(int(r) - 1, int(bottom) - 1));
  }
  if (x - left < 0 || y - band < 0) return QRect();
  const qint64 l = left + n * colW;
  const qint64 top = band + m * rowH;
  return QRect(int(l), int(top), colW, rowH);
}

bool DropTarget::DrawDragOverOutline(qint32 x, qint32 y, State state) {
  bool unchanged = true;
  mv::reportErrors("Schedule", "DrawDragOverOutline", [&] {
    ScheduleState::Drag& s = d_.state.drag;
    const QRect rect = state == Leave ? QRect() : outlineAt(x, y);
    const bool changed = rect != s.DragOutline;
    unchanged = !changed;
    if (state == Enter) {
      s.DragOutline = QRect();
      s.OutlineDrawn = false;
    }
    if (state == Leave || (s.OutlineDrawn && changed)) eraseOutline();
    if (state == Leave) return;
    if (changed && !rect.isNull() && (rect.left() != 0 || rect.top() != 0)) {
      s.DragOutline = rect;
      s.OutlineDrawn = true;
      if (d_.picScreen) d_.picScreen->setOverlay(ScheduleCanvas::dashedOutline(rect, QColor(0, 255, 0)));
    }
  });
  if (state == Leave && d_.dragOutline) d_.dragOutline->stop();
  return unchanged;
}

void DropTarget::eraseOutline() {
  ScheduleState::Drag& s = d_.state.drag;
  if (d_.picScreen && d_.picScreen->hasOverlay()) d_.picScreen->setOverlay({});
  s.DragOutline = QRect();
  s.OutlineDrawn = false;
}

void DropTarget::markOtherSpan(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  ScheduleState::AddDrag& span = d_.state.addDrag;
  const ScheduleState::Drag& s = d_.state.drag;
  const qint32 mode = d_.viewMode();
  const qint32 band = g.headerSize() + d_.q.EventHeaderHeight();
  const qint32 increment = d_.q.ScheduleIncrement();
  span.Limit = -1;
  span.LastEnabled = 0;
  // The span from the cell the new item takes, as the tip says.
  const double time = addPlaceAt(x, y, s.DragLength).time;
  const double first = g.firstVisibleTime();
  const qint64 cells = time >= 0 && first >= 0 ? minutesOf(time - first) / increment : 0;
  if (isTimeTopView(mode)) {
    // The span as long as the object.
    const qint64 row = mv::truncDiv(y - band, g.rowHeight());
    span.Anchor = QPoint(int(g.leftMarginCor() + cells * g.columnWidth()), int(band + row * g.rowHeight()));
    span.End = QPoint(span.Anchor.x() + int(g.columnWidth() * (double(s.DragLength) / increment)) - 1, span.Anchor.y());
  } else {
    span.Anchor = QPoint(g.leftMarginCor() + (g.columnFromCor(x, y) - g.firstVisibleColumn() - 1) * g.columnWidth(),
                         int(band + g.rowHeight() * cells));
    span.End = QPoint(span.Anchor.x(), span.Anchor.y() + int(d_.q.RowHeight() * (double(s.DragLength) / increment)) - 1);
  }
  d_.mouse().addDrag().AppointmentSpaceMove(true);
}

void DropTarget::RefreshDragOver() {
  bool scrolled = false;
  mv::reportErrors("Schedule", "RefreshDragOver", [&] {
    ScheduleState::Drag& s = d_.state.drag;
    switch (s.DragScrollDirection) {
      case 1: scrolled = ScrollController::step(d_.hScroll, -1); break;
      case 2: scrolled = ScrollController::step(d_.vScroll, -1); break;
      case 3: scrolled = ScrollController::step(d_.hScroll, 1); break;
      case 4: scrolled = ScrollController::step(d_.vScroll, 1); break;
      default:
        if (d_.dragOutline) d_.dragOutline->stop();
        return;
    }
    // At an end the grid stays as it is: nothing to paint again.
    if (scrolled) d_.refresh();
  });
  if (!scrolled) return;
  // Other cells lie under the resting pointer now: the drag-over asks about them afresh.
  ScheduleState::Drag& s = d_.state.drag;
  s.LastDragX = s.LastDragY = s.LastOutlineX = s.LastOutlineY = -1;
  lastMove_.replay([this](const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
    dragOver(data, offered, ctrl, at.x(), at.y(), Over);
  });
}

// ---- Drop ----

qint32 DropTarget::drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y) {
  qint32 effect = kNone;
  ScheduleState::Drag& s = d_.state.drag;
  held_ = data && data == s.DragData;
  const auto end = qScopeGuard([&] {
    s.DragData = nullptr;
    s.DragGrabOffset = 0;
    s.DragCutStart = false;
    s.DragCellGrab = QPoint();
    s.LastOutlineX = s.LastOutlineY = -1;
  });
  mv::reportErrors("Schedule", "picScreen_OLEDragDrop", [&] {
    Schedule& q = d_.q;
    d_.mouse().setPointer(MouseController::kDefaultPointer);
    eraseOutline();
    if (d_.dragOutline) d_.dragOutline->stop();
    if (!s.IsDragSource && !q.AllowInterWindowDrop()) return;
    // Whatever the last drag-over answered, nothing lands where the drag-over would refuse it now;
    // the point then loses the grab offset, as the item's place.
    const auto landing = [&] {
      if (!placeTakes(x, y)) return false;
      ungrab(x, y);
      return true;
    };
    if (has(data, ScheduleItemFileFormat)) {
      if (!landing()) return;
      effect = dropAppointment(data, offered, ctrl, x, y);
      return;
    }
    if (has(data, TaskFileFormat) && q.AllowTaskDrops()) {
      if (!landing()) return;
      effect = dropTask(data, offered, x, y);
      return;
    }
    if (has(data, ContactFileFormat) && q.AllowContactDrops()) {
      if (!landing()) return;
      effect = dropContact(data, offered, x, y);
      return;
    }
    if (has(data, ContactFileFormat) || has(data, TaskFileFormat)) return;
    ScheduleFile file(d_);
    if (q.AllowDragFromFile() && file.IsScheduleFile(data, false)) {
      const bool redraw = q.AutoRedraw();
      q.setAutoRedraw(false);
      const auto restore = qScopeGuard([&] { q.setAutoRedraw(redraw); });
      if (file.IsScheduleFile(data, true)) effect = offeredEffect(offered, kCopy);
      return;
    }
    if (!q.AllowOtherDrops()) {
      d_.refresh();
      return;
    }
    // Where the drag-over asked the host the length it gave stands; elsewhere the data's own.
    if (x != s.LastOutlineX || y != s.LastOutlineY) s.DragLength = DraggedObjectLength(*data, s.DragLength);
    if (!landing()) return;
    effect = dropOther(offered, x, y);
  });
  return effect;
}

qint32 DropTarget::dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  QString path, room;
  double start = 0;
  bool isEvent = false;
  ParseByteArray(*data, ScheduleItemFileFormat, path, s.DragLength, room, start, isEvent);
  s.DragIsEvent = isEvent;
  // Only a drag temp file of this program is read or answered; anything else is left alone.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const bool copy = ctrl && offered.testFlag(Qt::CopyAction);
  qint32 effect = copy ? kCopy : kMove;
  if (!Rescheduler(d_, file, grabOffset(), cutStart()).RescheduleAppt(x, y, copy, copy ? dragCopy : dragMove, effect))
    return kNone;
  if (effect != kNone) effect = copy ? kCopy : kMove;
  d_.refresh();
  return effect;
}

qint32 DropTarget::dropOther(Qt::DropActions offered, qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  qint32 effect = kCopy;
  bool cancel = false;
  const Place place = addPlaceAt(x, y, s.DragLength);
  d_.events.raise<&Schedule::DragDropOtherObject>(place.day, place.room, place.time, s.DragLength, dragAdd, x, y,
                                                  effect, cancel);
  if (effect == kNone) return kNone;
  if (s.DragLength < 1) s.DragLength = 1;
  if (cancel) return kNone;
  const std::shared_ptr<CScheduleEl> added =
      d_.itemOps().MakeDefaultAppt(x, y, s.DragLength, false, ItemOperations::kDropped);
  d_.refresh();
  return AddedItemDropEffect(added.get(), effect, offered);
}
