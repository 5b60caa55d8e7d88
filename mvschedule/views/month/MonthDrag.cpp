// Drag and drop of the month view: an entry dragged to another day, to another window or to the
// file system, and appointments, contacts, tasks, saved schedule files and other data dropped on a
// day. A drop on a day changes only the date: time, length and room stay.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <cmath>

#include "mvschedule/editors/controls/RepeatButton.h"
#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleFile.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/views/month/MonthDrag.h"
#include "mvschedule/views/month/MonthSettings.h"
#include "mvschedule/views/month/MonthSurface.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/DrawingGlobals.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

namespace ms = monthsettings;
using namespace Globals;

namespace {

constexpr qint32 kNone = 0;
constexpr qint32 kCopy = 1;
constexpr qint32 kMove = 2;
constexpr qint32 kMinutesInDay = 1440;

// Drop kinds of the events and tips.
enum Kind { kNoKind = 0, kAppointment = 1, kContact = 2, kTask = 4, kOther = 5 };

bool has(const QMimeData* data, int format) { return data && data->hasFormat(DragFormatMimeType(format)); }

// The effect when the source offers it, else none.
qint32 offeredEffect(Qt::DropActions offered, qint32 effect) {
  return offered.testFlag(static_cast<Qt::DropAction>(effect)) ? effect : kNone;
}

mv::ClockTimer* makeTimer(QObject* parent, const char* name, int interval) {
  auto* timer = new mv::ClockTimer(parent);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(interval);
  return timer;
}

}  // namespace

void ScheduleMonth::setupDrag() {
  drag_ = std::make_unique<DragState>();
  tempFile_ = std::make_unique<CTempFile>();
  holdTimer_ = makeTimer(this, "Timer1", 200);
  scrollTimer_ = makeTimer(this, "Timer2", 500);
  tipTimer_ = makeTimer(this, "Timer3", 1000);
  connect(holdTimer_, &mv::ClockTimer::timeout, this, [this] { onHoldToDrag(); });
  connect(scrollTimer_, &mv::ClockTimer::timeout, this, [this] { onDragScroll(); });
  connect(tipTimer_, &mv::ClockTimer::timeout, this, [this] { onTipTimer(); });
  lblToolTip_ = new QLabel(this);
  lblToolTip_->setObjectName(QStringLiteral("lblToolTip"));
  lblToolTip_->setFrameShape(QFrame::Box);
  lblToolTip_->setTextFormat(Qt::PlainText);
  lblToolTip_->setBackgroundRole(QPalette::ToolTipBase);
  lblToolTip_->setForegroundRole(QPalette::ToolTipText);
  lblToolTip_->setAutoFillBackground(true);
  lblToolTip_->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblToolTip_->hide();
  surface_->setAcceptDrops(true);
}

// ---- Services ----

Schedule* ScheduleMonth::host() const { return items_ ? qobject_cast<Schedule*>(items_->Parent()) : nullptr; }

CConflictCol* ScheduleMonth::Conflicts() const { return items_ ? items_->Conflicts() : nullptr; }

qint32 ScheduleMonth::OLEDragFormat() const { return ObjectLengthFormat; }

qint32 ScheduleMonth::defaultLength() const {
  if (const Schedule* h = host()) return h->ScheduleIncrement();
  return std::max(s_->number(ms::DefaultLength), 1);
}

qint32 ScheduleMonth::clampLength(qint64 length) const {
  // A length from drag data or a host's answer is kept within the view's range, so no span test or
  // new item runs past what the view can show.
  const qint64 range = (qint64(std::llround(maxDate_ - minDate_)) + 1) * kMinutesInDay;
  return static_cast<qint32>(std::clamp<qint64>(length, 1, std::clamp<qint64>(range, 1, INT32_MAX)));
}

double ScheduleMonth::dayDate(qint32 day) const { return mv::OleDate::fromDate(QDate(Year(), Month(), day)); }

bool ScheduleMonth::IsEnabledAreaByValues(double date, qint32 room, double time, qint32 length, bool timeOnly) {
  return mv::reportErrors("ScheduleMonth", "IsEnabledAreaByValues", false, [&] {
    if (!noDropAreas_ || noDropAreas_->Count() == 0) return true;
    const qint32 slot = std::max(s_->number(ms::DefaultLength), 1);
    const qint32 minutes = std::max(length, 1);
    const qint32 count = minutes / slot + (minutes % slot != 0 ? 1 : 0);
    if (timeOnly) return !noDropAreas_->ExistsInSlots(CScheduleAreaEl::kAnyDate, QString(), time, slot, count);
    // Each slot is asked with its date and room: an area of one date keeps its hours on that date.
    return !noDropAreas_->ExistsInSlots(date, QString::number(room), time, slot, count);
  });
}

QByteArray ScheduleMonth::CreateByteArray(const QString& sText) const {
  return mv::reportErrors("ScheduleMonth", "CreateByteArray", QByteArray(),
                          [&] { return CreateByteArrayInternal(sText); });
}

// ---- Starting a drag ----

void ScheduleMonth::armDrag(bool ctrl) {
  if (!drag_->armed || !s_->flag(ms::AllowMove)) return;
  drag_->operation = ctrl ? dragCopy : dragMove;
  if (selected_ && !selected_->BlackOut()) holdTimer_->start();
}

void ScheduleMonth::onHoldToDrag() {
  mv::reportErrors("ScheduleMonth", "Timer1_Timer", [&] {
    holdTimer_->stop();
    drag_->armed = false;
    if (!selected_ || !items_) return;
    bool cancel = false;
    emit events_->BeforeDrag(selected_->Index(), DragOperationConstants(drag_->operation), cancel);
    if (cancel || !items_ || !selected_) return;
    runDrag(drag_->operation);
  });
}

void ScheduleMonth::runDrag(qint32 operation) {
  const std::shared_ptr<CScheduleEl> item = selected_;
  if (!item) return;
  DragState& s = *drag_;
  auto ticket = std::make_shared<DragTicket>();
  ticket->item = item;
  ticket->uniqueKey = item->UniqueKey();
  auto* data = new DragMimeData([this, ticket](int format) { return supplyDragData(*ticket, format); });
  data->DeclareFormat(ScheduleItemFileFormat);
  data->DeclareFormat(ScheduleItemDataFormat);
  if (s_->flag(ms::AllowDragToFile)) data->DeclareFormat(FileListFormat);
  const Qt::DropActions allowed =
      Setting("AllowCopy").toBool() ? (Qt::CopyAction | Qt::MoveAction) : Qt::DropActions(Qt::MoveAction);
  ++s.pending;
  item->setIsDragged(true);
  const Qt::DropAction preferred =
      operation == dragCopy && allowed.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::MoveAction;
  // The day held is the pressed entry's, when the drag carries the item pressed.
  const qint32 first = static_cast<qint32>(std::floor(item->StartDate()));
  s.spanDays = item->IsActivity() ? std::max(static_cast<qint32>(std::floor(item->EndDate())) - first, 0) : 0;
  s.heldDays = s.pressedItem.lock() == item
                   ? std::clamp(static_cast<qint32>(std::floor(s.pressedDay)) - first, 0, s.spanDays)
                   : 0;
  s.held = ticket->data = data;
  DragRun::start(surface_, data, allowed, preferred, dragLife_.get(),
                 [this, ticket](Qt::DropAction action) { completeDrag(*ticket, action); });
}

QByteArray ScheduleMonth::supplyDragData(DragTicket& ticket, int format) {
  return mv::reportErrors("ScheduleMonth", "picScreen_OLESetData", QByteArray(), [&] {
    const std::shared_ptr<CScheduleEl> item = ticket.item.lock();
    if (!s_->flag(ms::Enabled) || !item) return QByteArray();
    switch (format) {
      case ScheduleItemFileFormat: {
        const QString path = tempFile_->CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        ticket.tempFile = path;
        ticket.uniqueKey = item->UniqueKey();
        drag_->uniqueKey = item->UniqueKey();
        tempFile_->SaveScheduleTempFile(*item, vmcMonth);
        return CreateByteArrayInternal(ScheduleItemFileRecord(path, *item));
      }
      case ScheduleItemDataFormat:
        return CreateByteArrayInternal(ScheduleItemDataRecord(*item));
      case FileListFormat: {
        Schedule* h = host();
        const QString path = h ? ScheduleContext::of(*h).dragSource().ExportItem(*item) : QString();
        if (path.isEmpty()) return QByteArray();
        ticket.fileListRead = true;
        return FileListData(path);
      }
      default:
        return QByteArray();
    }
  });
}

void ScheduleMonth::completeDrag(DragTicket& ticket, Qt::DropAction action) {
  DragState& s = *drag_;
  qint32 result = DragRun::deliveredEffect(action, false, false, ticket.fileListRead);
  mv::reportErrors("ScheduleMonth", "picScreen_OLECompleteDrag", [&] {
    const std::shared_ptr<CScheduleEl> dragged = ticket.item.lock();
    const QString own = ticket.tempFile;
    ticket.tempFile.clear();
    if (!own.isEmpty()) {
      tempFile_->setFileName(own);
      const bool placed = tempFile_->ConfirmTempFile(false);
      result = DragRun::deliveredEffect(action, true, placed, ticket.fileListRead);
      const qint32 position = placed && items_ ? items_->GetUniqueIndex(ticket.uniqueKey) : 0;
      if (position > 0 && (result & kMove)) {
        // Only the dragged item itself leaves: a move inside this view already replaced it.
        const std::shared_ptr<CScheduleEl> item = items_->Item(ItemKey(position));
        if (item && item == dragged && item->IsDragged()) {
          const bool quiet = items_->SuppressEvents();
          items_->setSuppressEvents(true);
          const auto resume = qScopeGuard([&] { items_->setSuppressEvents(quiet); });
          items_->Remove(ItemKey(position));
        }
      }
      tempFile_->DeleteTempFile();
    }
    if (dragged) dragged->setIsDragged(false);
    if (s.held == ticket.data) s.held = nullptr;
    if (selected_ && !selected_->Parent()) setSelectedItem(nullptr);
    Refresh();
  });
  --s.pending;
  mv::reportErrors("ScheduleMonth", "picScreen_OLECompleteDrag", [&] { emit events_->DragComplete(result); });
}

// ---- Over the view ----

qint32 ScheduleMonth::dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y,
                               DragStep step) {
  qint32 effect = kNone;
  mv::reportErrors("ScheduleMonth", "picScreen_OLEDragOver", [&] {
    DragState& s = *drag_;
    if (step == DragStep::Leave) {
      eraseDragOutline();
      scrollTimer_->stop();
      s.scroll = 0;
      emit events_->DragExitSchedule();
      return;
    }
    const bool interWindow = s.pending > 0 || Setting("AllowInterWindowDrop").toBool();
    if (step == DragStep::Enter) {
      qint32 operation = dragNone;
      if (has(data, ScheduleItemFileFormat)) {
        operation = ctrl ? dragCopy : dragMove;
        effect = offeredEffect(offered, ctrl ? kCopy : kMove);
      } else if (s_->flag(ms::AllowOtherDrops)) {
        operation = dragAdd;
        effect = offeredEffect(offered, kCopy);
        const qint32 day = layout_->dayAt(x, y);
        if (day == 0 || !IsEnabledAreaByValues(dayDate(day), 0, s_->values[ms::DefaultStartTime].toDouble(),
                                               defaultLength()))
          effect = kNone;
      } else {
        return;
      }
      if (!interWindow) effect = kNone;
      eraseDragOutline();
      emit events_->DragEnterSchedule(DragOperationConstants(operation));
      return;
    }
    const DropTarget target = items_ ? dropTarget(data, x, y) : DropTarget{};
    const qint32 day = target.day;
    qint32 kind = kNoKind;
    qint32 operation = dragNone;
    if (day > 0) {
      operation = ctrl ? dragCopy : dragMove;
      effect = offeredEffect(offered, ctrl ? kCopy : kMove);
      if (!interWindow || target.refused) {
        effect = kNone;
        return;
      }
      kind = target.kind;
      if (target.operation == dragAdd || target.operation == dragCopy) {
        operation = target.operation;
        effect = offeredEffect(offered, kCopy);
      } else if (target.operation == dragNone) {
        operation = dragNone;
        effect = kNone;
      }
      if (!target.open) effect = kNone;
      if (effect != kNone && !target.files)
        drawDragOutline(target);
      else
        eraseDragOutline();
    } else {
      eraseDragOutline();
    }
    if (!showDragTip(target, kind, operation, effect, x, y)) effect = kNone;
    // At or above the weekday row the previous month comes, near the bottom the next.
    s.scroll = y <= layout_->headerHeight ? -1 : y > surface_->height() * 0.95 ? 1 : 0;
    if (s.scroll == 0)
      scrollTimer_->stop();
    else if (!scrollTimer_->isActive())
      scrollTimer_->start();
  });
  // Where the release would drop nothing (the host's answer included), no outline says otherwise.
  if (step == DragStep::Over && effect == kNone) eraseDragOutline();
  // The pointer sees what lies under it, not the tip.
  if (step != DragStep::Leave) KeepTipOffPoint(lblToolTip_, surface_, QPoint(x, y));
  return effect;
}

ScheduleMonth::DropTarget ScheduleMonth::dropTarget(const QMimeData* data, qint32 x, qint32 y) {
  DropTarget t;
  t.day = layout_->dayAt(x, y);
  if (t.day == 0) return t;
  // This view's own item lands as far from the pointer's day as the entry held lay from its start.
  const bool held = data && data == drag_->held;
  t.first = t.day - (held ? drag_->heldDays : 0);
  t.last = t.first + (held ? drag_->spanDays : 0);
  const double pointed = dayDate(t.day);
  t.date = pointed - (t.day - t.first);
  const double date = t.date;
  // The first and last months may show days outside the range: none of them takes a drop, and no
  // item lands with its start outside it.
  if (pointed < minDate_ || pointed > maxDate_ || date < minDate_ || date > maxDate_) {
    t.day = 0;
    return t;
  }
  if (!data) {
    t.refused = true;
    return t;
  }
  const double startTime = s_->values[ms::DefaultStartTime].toDouble();
  qint32 length = defaultLength();
  if (has(data, ScheduleItemDataFormat)) {
    t.kind = kAppointment;
    QString path, unused;
    double start = startTime;
    bool flag = false;
    ParseByteArray(*data, ScheduleItemDataFormat, path, length, unused, start, flag);
    // The reader skips the room name, the second field.
    int position = 0;
    const QString record = DecodeDragData(data->data(DragFormatMimeType(ScheduleItemDataFormat)));
    NextDragField(record, position);
    const QString room = NextDragField(record, position);
    length = clampLength(length);
    const qint32 roomIndex = rooms_ && !room.isEmpty() && rooms_->Exists(room) ? rooms_->Index(room) : 0;
    if (!IsEnabledAreaByValues(date, roomIndex, start, length)) {
      t.operation = dragMove;
      t.open = false;
    } else if (has(data, ScheduleItemFileFormat)) {
      t.operation = dragMove;
    } else {
      t.operation = s_->flag(ms::AllowOtherDrops) ? dragAdd : dragNone;
    }
  } else if (has(data, ContactMarkerFormat) || has(data, TaskMarkerFormat)) {
    const bool task = !has(data, ContactMarkerFormat);
    if (!s_->flag(task ? ms::AllowTaskDrops : ms::AllowContactDrops)) {
      t.refused = true;
      return t;
    }
    // A contact or a task becomes a new item: the switch of its kind is enough.
    t.kind = task ? kTask : kContact;
    t.operation = dragAdd;
  } else if (s_->flag(ms::AllowDragFromFile) && host() &&
             ScheduleFile(ScheduleContext::of(*host())).IsScheduleFile(data, false)) {
    // Files are read, never taken away from where they lie.
    t.kind = kAppointment;
    t.files = true;
    t.operation = dragCopy;
  } else if (s_->flag(ms::AllowOtherDrops)) {
    t.kind = kOther;
    t.operation = dragAdd;
    if (has(data, ObjectLengthFormat)) length = clampLength(DraggedObjectLength(*data, length));
  } else {
    t.refused = true;
    return t;
  }
  if (t.operation == dragAdd && !IsEnabledAreaByValues(date, 0, startTime, length)) t.open = false;
  return t;
}

bool ScheduleMonth::showDragTip(const DropTarget& target, qint32 kind, qint32 operation, qint32& effect, qint32 x,
                                qint32 y) {
  return mv::reportErrors("ScheduleMonth", "ShowDragTip", false, [&] {
    QString text;
    if (target.day > 0) {
      const double date = target.date;
      text = ResText(302) + QStringLiteral(": ") +
             mv::model::formatDate(date, s_->values[ms::DragFormatDate].toString());
      const auto op = DragOperationConstants(operation);
      if (kind == kAppointment)
        emit events_->DragOverScheduleItem(date, op, x, y, effect);
      else if (kind == kContact)
        emit events_->DragOverContact(date, op, x, y, effect);
      else if (kind == kTask)
        emit events_->DragOverTask(date, op, x, y, effect);
    } else {
      text = ResText(310);
    }
    if (items_ && s_->flag(ms::DisplayDragTip)) {
      emit events_->BeforeDragTip(text);
      if (!text.isEmpty()) {
        // At the top edge of the day grid, right of the previous-month button.
        const QPoint at(header_->x() + prev_->geometry().right() + 4, surface_->y());
        ShowToolTip(text, at.x(), at.y(), 1, drag_->tipShownAt, lblToolTip_);
        tipTimer_->start();
      } else {
        hideDragTip();
      }
    }
    return target.day > 0;
  });
}

void ScheduleMonth::onTipTimer() {
  mv::reportErrors("ScheduleMonth", "Timer3_Timer", [&] {
    auto second = [](double date) { return std::floor(date * 86400.0 + 1e-6); };
    const double now = mv::OleDate::fromDateTime(mv::Clock::current().now());
    if (std::abs(second(now) - second(drag_->tipShownAt)) < 1) return;
    hideDragTip();
  });
}

void ScheduleMonth::hideDragTip() {
  lblToolTip_->hide();
  tipTimer_->stop();
}

void ScheduleMonth::onDragScroll() {
  mv::reportErrors("ScheduleMonth", "Timer2_Timer", [&] {
    const int direction = drag_->scroll;
    const bool back = direction < 0 && position_ > 0;
    const bool on = direction > 0 && position_ < monthsInRange();
    // Qt sends no drag-over while the pointer rests, so the timer keeps stepping until the drag
    // moves away from the edge, leaves or drops. At an end of the range the month, its outline and
    // its picture stay as they are.
    if (!(back || on) || !s_->flag(ms::Enabled)) return scrollTimer_->stop();
    eraseDragOutline();
    if (back)
      ScrollUpBy(false);
    else
      ScrollDownBy(false);
    // The pointer rests over another month now: its answer, outline and tip are asked again.
    drag_->lastMove.replay([this](const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
      dragOver(data, offered, ctrl, at.x(), at.y(), DragStep::Over);
    });
  });
}

void ScheduleMonth::drawDragOutline(const DropTarget& target) {
  // Only the shown month's days: the item is listed on no other cell.
  const qint32 first = std::max(target.first, 1);
  const qint32 last = std::min(target.last, layout_->daysInMonth);
  if (first == drag_->outlineFirst && last == drag_->outlineLast) return;
  drag_->outlineFirst = first;
  drag_->outlineLast = last;
  surface_->update();
}

void ScheduleMonth::eraseDragOutline() {
  if (drag_->outlineFirst == 0) return;
  drag_->outlineFirst = drag_->outlineLast = 0;
  surface_->update();
}

QRegion ScheduleMonth::dragOutline() const {
  QRegion cells;
  if (drag_->outlineFirst > 0)
    for (qint32 d = drag_->outlineFirst; d <= drag_->outlineLast; ++d) cells += layout_->cellOfDay(d);
  return cells;
}

// ---- Drops ----

qint32 ScheduleMonth::drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y) {
  qint32 effect = kNone;
  mv::reportErrors("ScheduleMonth", "picScreen_OLEDragDrop", [&] {
    DragState& s = *drag_;
    surface_->unsetCursor();
    eraseDragOutline();
    scrollTimer_->stop();
    s.scroll = 0;
    hideDragTip();
    if (!items_ || !data) return;
    if (s.pending == 0 && !Setting("AllowInterWindowDrop").toBool()) return;
    // The answer Qt holds may be older than the month under the pointer: the drop asks again.
    const DropTarget target = dropTarget(data, x, y);
    if (target.day == 0 || !target.open) return;
    const qint32 day = target.day;
    if (has(data, ScheduleItemFileFormat)) {
      effect = dropAppointment(data, offered, ctrl, x, y, target.date);
      return;
    }
    if (has(data, ContactFileFormat) && s_->flag(ms::AllowContactDrops)) {
      effect = dropListObject(data, offered, false, x, y, day);
      return;
    }
    if (has(data, TaskFileFormat) && s_->flag(ms::AllowTaskDrops)) {
      effect = dropListObject(data, offered, true, x, y, day);
      return;
    }
    if (has(data, ContactFileFormat) || has(data, TaskFileFormat)) return;
    if (Schedule* h = host(); h && s_->flag(ms::AllowDragFromFile)) {
      ScheduleFile file(ScheduleContext::of(*h));
      if (file.IsScheduleFile(data, false)) {
        const bool redraw = s_->flag(ms::AutoRedraw);
        s_->values[ms::AutoRedraw] = false;
        bool imported = false;
        {
          const auto restore = qScopeGuard([&] { s_->values[ms::AutoRedraw] = redraw; });
          imported = file.IsScheduleFile(data, true);
        }
        Refresh();
        // A file is read, never taken away from where it lies.
        if (imported) effect = offeredEffect(offered, kCopy);
        return;
      }
    }
    if (!s_->flag(ms::AllowOtherDrops)) return;
    effect = dropOther(data, x, y, day);
  });
  return effect;
}

qint32 ScheduleMonth::dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y,
                                      double date) {
  QString path, room;
  qint32 length = 0;
  double start = 0;
  bool flag = false;
  ParseByteArray(*data, ScheduleItemFileFormat, path, length, room, start, flag);
  // Only a drag temp file of this program is read or answered; anything else is left alone.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const bool copy = ctrl && offered.testFlag(Qt::CopyAction) && Setting("AllowCopy").toBool();
  qint32 effect = copy ? kCopy : kMove;
  if (!RescheduleAppt(x, y, date, copy, copy ? dragCopy : dragMove, effect, file)) return kNone;
  return effect == kNone ? kNone : copy ? kCopy : kMove;
}

qint32 ScheduleMonth::dropListObject(const QMimeData* data, Qt::DropActions offered, bool task, qint32 x, qint32 y,
                                     qint32 day) {
  int position = 0;
  const QString path =
      GetNextFieldFromByteArray(data->data(DragFormatMimeType(task ? TaskFileFormat : ContactFileFormat)), position);
  // Only a drag temp file of this program is read.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const double date = dayDate(day);
  const double startTime = s_->values[ms::DefaultStartTime].toDouble();
  qint32 length = defaultLength();
  qint32 effect = kCopy;
  bool cancel = false;
  std::shared_ptr<CContactEl> contact;
  if (task) {
    const std::shared_ptr<CTaskEl> dropped = file.LoadTaskTempFile(true);
    if (!dropped) return kNone;
    emit events_->DragDropTask(dropped, date, 0, startTime, length, dragAdd, x, y, effect, cancel);
    if (effect == kNone || cancel || !items_) return kNone;
    dropped->setTempFileName(path);
  } else {
    contact = file.LoadContactTempFile();
    if (!contact) return kNone;
    emit events_->DragDropContact(contact, date, 0, startTime, length, dragAdd, x, y, effect, cancel);
    if (effect == kNone || cancel || !items_) return kNone;
    contact->setTempFileName(path);
  }
  const std::shared_ptr<CScheduleEl> added = MakeDefaultAppt(x, y, clampLength(length), contact);
  if (!added) return kNone;
  // The source learns that its object landed: without that answer it reports no drop.
  file.ConfirmTempFile(true, true);
  return AddedItemDropEffect(added.get(), effect, offered);
}

qint32 ScheduleMonth::dropOther(const QMimeData* data, qint32 x, qint32 y, qint32 day) {
  qint32 length = DraggedObjectLength(*data, defaultLength());
  qint32 effect = kCopy;
  bool cancel = false;
  emit events_->DragDropOtherObject(dayDate(day), 0, s_->values[ms::DefaultStartTime].toDouble(), length, dragAdd, x,
                                    y, effect, cancel);
  if (effect == kNone || cancel || !items_) return kNone;
  if (!MakeDefaultAppt(x, y, clampLength(length))) return kNone;
  // Data from outside is copied, whatever the host answered.
  return kCopy;
}

// ---- Rescheduling a dropped appointment ----

bool ScheduleMonth::RescheduleAppt(qint32 x, qint32 y, double newDate, bool copy, qint32 operation, qint32& effect,
                                   CTempFile& file) {
  qint32 sourceMode = vmcMonth;
  std::shared_ptr<CScheduleEl> loaded;
  std::shared_ptr<CScheduleEl> placed;
  const bool redraw = s_->flag(ms::AutoRedraw);
  bool answered = false;
  try {
    loaded = file.LoadScheduleTempFile(sourceMode);
    // A file that does not load (its failure was shown) changes nothing.
    if (!loaded) return false;
    const DragState& s = *drag_;
    // A move inside this collection only when this view started the drag and the file is the one
    // it wrote: a foreign item never replaces a local one of the same key.
    const bool own = s.pending > 0 && tempFile_->CreatedFiles().contains(file.FileName()) &&
                     s.uniqueKey == loaded->UniqueKey() && items_->GetUniqueIndex(loaded->UniqueKey()) > 0;
    if (!copy && own && std::floor(loaded->StartDate()) == std::floor(newDate)) {
      effect = kNone;
      return false;
    }
    if (copy) {
      // A copy is a new item of its own: new internal key, new GUID, out of its series.
      loaded->NewUKey();
      loaded->setGUID(GetGUID());
      loaded->setGroupId(GetGUID());
    }
    answered = true;
    s_->values[ms::AutoRedraw] = false;
    [&] {
      qint32 length = loaded->Length();
      bool cancel = false;
      emit events_->DragDropSchedule(newDate, 0, loaded->StartTimeValue(), length, DragOperationConstants(operation),
                                     x, y, effect, cancel);
      if (effect == kNone) return;
      // The item's own length stays; one the host gave is kept within the range.
      if (length != loaded->Length()) loaded->setLength(clampLength(length));
      if (cancel || !items_) return;
      qint32 oldIndex = own ? items_->GetUniqueIndex(loaded->UniqueKey()) : 0;
      // An all-day item conflicts with none, whatever time it keeps for when it stops being one.
      if (s_->flag(ms::ConflictWarn) && !loaded->IsEvent() && items_->Conflicts() &&
          items_->Conflicts()->IsConflictByData(newDate, QStringLiteral("0"), loaded->StartTimeValue(),
                                                loaded->Length(), QString::number(oldIndex))) {
        QString prompt = ResText(101) + QStringLiteral("\r\n") + ResText(106);
        emit events_->BeforeConflictPrompt(prompt);
        prompt = prompt.trimmed();
        if (!prompt.isEmpty() && mv::MsgBox(prompt, mv::pbYesNo | mv::piQuestion, ResText(300)) != mv::prYes) return;
      }
      bool doPrompt = true;
      cancel = false;
      const auto oldMode = ViewModeConstants(sourceMode);
      if (copy)
        emit events_->BeforeCopy(loaded, oldIndex, oldMode, newDate, vmcMonth, doPrompt, cancel);
      else
        emit events_->BeforeMove(loaded, oldIndex, oldMode, newDate, vmcMonth, doPrompt, cancel);
      if (cancel || !items_) return;
      if (doPrompt) {
        const QString date = ResText(302) + QStringLiteral(": ");
        const QString question = ResText(copy ? 108 : 106) + QStringLiteral("\r\n\r\n") + ResText(306) +
                                 QStringLiteral(": \r\n") + date + mv::model::formatShortDate(loaded->StartDate()) +
                                 QStringLiteral("\r\n\r\n\r\n") + ResText(304) + QStringLiteral(": \r\n") + date +
                                 mv::model::formatShortDate(newDate) + QStringLiteral("\r\n");
        if (mv::MsgBox(question, mv::pbYesNo | mv::piQuestion, ResText(copy ? 341 : 305)) != mv::prYes) return;
      }
      // The host's handlers may have removed items before the dragged one: a move finds it again
      // by its key, and moves nothing when the host removed the item itself.
      if (own && !copy) {
        oldIndex = items_->GetUniqueIndex(loaded->UniqueKey());
        if (oldIndex == 0) return;
      }
      loaded->setStartDate(std::floor(newDate));
      loaded->setIsNew(true);
      // The collection's add and delete events stay quiet: the view reports a move or a copy.
      const bool quiet = items_->SuppressEvents();
      items_->setSuppressEvents(true);
      const auto resume = qScopeGuard([&] { items_->setSuppressEvents(quiet); });
      const qint32 key = loaded->UniqueKey();
      if (oldIndex > 0 && !copy) items_->Remove(ItemKey(oldIndex));
      // AddObject draws a colliding key again: an item from elsewhere never replaces a local one.
      placed = items_->AddObject(loaded, 0, false);
      if (placed && oldIndex > 0 && !copy) placed->setUniqueKey(key);
      if (placed && copy) {
        // Every copy gets a key of its own, wherever it came from.
        qint32 fresh = GetRandomNumber();
        while (fresh == key || items_->GetUniqueIndex(fresh) > 0) fresh = GetRandomNumber();
        placed->setUniqueKey(fresh);
      }
      if (placed) placed->setIsNew(false);
    }();
    if (placed) {
      // Its first day in the shown month: an item held by a later day may start in the month before.
      const QDate start = mv::OleDate::toDate(placed->StartDate());
      setSelDay(start < QDate(Year(), Month(), 1) ? 1 : start.day());
      items_->RaiseGoRefresh(0);
    }
  } catch (const std::exception& e) {
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QStringLiteral("ScheduleMonth"), QStringLiteral("RescheduleAppt"));
  }
  if (!answered) return false;
  file.ConfirmTempFile(true, placed != nullptr);
  s_->values[ms::AutoRedraw] = redraw;
  Refresh();
  if (placed) {
    setSelectedItem(placed);
    if (copy)
      emit events_->AfterCopy(placed);
    else
      emit events_->AfterMove(placed);
  }
  return placed != nullptr;
}

// ---- The surface's drag events ----

namespace {
bool ctrlHeld(const QDropEvent* event) { return event->modifiers().testFlag(Qt::ControlModifier); }
}  // namespace

void MonthSurface::dragEnterEvent(QDragEnterEvent* event) {
  const QPoint p = event->position().toPoint();
  view_.drag_->lastMove.remember(event->mimeData(), event->possibleActions(), ctrlHeld(event), p);
  const qint32 effect = view_.dragOver(event->mimeData(), event->possibleActions(), ctrlHeld(event), p.x(), p.y(),
                                       ScheduleMonth::DragStep::Enter);
  event->setDropAction(static_cast<Qt::DropAction>(effect));
  // The enter is taken whatever its effect, so the moves that follow still reach the view.
  event->accept();
}

void MonthSurface::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint p = event->position().toPoint();
  view_.drag_->lastMove.remember(event->mimeData(), event->possibleActions(), ctrlHeld(event), p);
  const qint32 effect = view_.dragOver(event->mimeData(), event->possibleActions(), ctrlHeld(event), p.x(), p.y(),
                                       ScheduleMonth::DragStep::Over);
  event->setDropAction(static_cast<Qt::DropAction>(effect));
  if (effect != kNone)
    event->accept();
  else
    event->ignore();
}

void MonthSurface::dragLeaveEvent(QDragLeaveEvent*) {
  view_.drag_->lastMove.forget();
  view_.dragOver(nullptr, Qt::IgnoreAction, false, -1, -1, ScheduleMonth::DragStep::Leave);
}

void MonthSurface::dropEvent(QDropEvent* event) {
  view_.drag_->lastMove.forget();
  const QPoint p = event->position().toPoint();
  const qint32 effect = view_.drop(event->mimeData(), event->possibleActions(), ctrlHeld(event), p.x(), p.y());
  event->setDropAction(static_cast<Qt::DropAction>(effect));
  if (effect != kNone)
    event->accept();
  else
    event->ignore();
}
