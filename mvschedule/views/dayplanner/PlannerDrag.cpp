#include "mvschedule/views/dayplanner/PlannerDrag.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringList>
#include <cmath>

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
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

using namespace Globals;

namespace {

constexpr qint32 kMinutesInDay = 1440;
constexpr double kActivityRow = -1;
constexpr double kNoRow = -2;

bool has(const QMimeData* data, int format) { return data && data->hasFormat(DragFormatMimeType(format)); }

qint32 offeredEffect(Qt::DropActions offered, qint32 effect) {
  return offered.testFlag(static_cast<Qt::DropAction>(effect)) ? effect : PlannerDrag::kNone;
}

qint32 minutesOf(double time) { return static_cast<qint32>(std::lround(time * kMinutesInDay)); }

bool inClosed(const QRect& r, const QPoint& p) {
  return !r.isNull() && p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() &&
         p.y() <= r.top() + r.height();
}

bool sameDay(double a, double b) { return mv::OleDate::equal(std::floor(a + 1e-11), std::floor(b + 1e-11)); }

// A timed item that runs on into the next day.
bool overSeveralDays(double start, qint32 length, bool event) {
  return !event && qint64(minutesOf(mv::model::timePart(start))) + length > kMinutesInDay;
}

}  // namespace

PlannerDrag::PlannerDrag(ScheduleList& list)
    : QObject(&list), l_(list), timer1_(new mv::ClockTimer(this)), timer2_(new mv::ClockTimer(this)),
      tempFile_(std::make_unique<CTempFile>()) {
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(200);
  connect(timer1_, &mv::ClockTimer::timeout, this, [this] {
    timer1_->stop();
    StartDrag();
  });
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(200);
  connect(timer2_, &mv::ClockTimer::timeout, this, [this] { RefreshDragOver(); });
  l_.surface_->setAcceptDrops(true);
  l_.surface_->installEventFilter(this);
}

// The temp files this planner made for its drags go with it.
PlannerDrag::~PlannerDrag() = default;

Schedule* PlannerDrag::host() const { return qobject_cast<Schedule*>(l_.parentWidget()); }

bool PlannerDrag::enabledArea(double time, qint32 length) const {
  Schedule* h = host();
  return !h || h->IsEnabledAreaByValues(l_.DisplayDate(), 0, time, length, false);
}

bool PlannerDrag::isScheduleFile(const QMimeData* data, bool load) const {
  Schedule* h = host();
  // Alone the planner has no file format of its own to read.
  return h && ScheduleFile(ScheduleContext::of(*h)).IsScheduleFile(data, load);
}

bool PlannerDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != l_.surface_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      const bool enter = event->type() == QEvent::DragEnter;
      const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
      lastMove_.remember(e->mimeData(), e->possibleActions(), ctrl, e->position().toPoint());
      const qint32 effect = dragOver(e->mimeData(), e->possibleActions(), ctrl, e->position().toPoint(),
                                     enter ? Enter : Over);
      e->setDropAction(static_cast<Qt::DropAction>(effect));
      // The enter is taken whatever its effect, so the moves that follow still reach the page.
      if (effect != kNone || enter)
        e->accept();
      else
        e->ignore();
      return true;
    }
    case QEvent::DragLeave:
      lastMove_.forget();
      dragOver(nullptr, Qt::IgnoreAction, false, QPoint(-1, -1), Leave);
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      lastMove_.forget();
      const qint32 effect = drop(e->mimeData(), e->possibleActions(), e->modifiers().testFlag(Qt::ControlModifier),
                                 e->position().toPoint());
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

// ---- Drag out ----

void PlannerDrag::StartDrag() {
  mv::reportErrors("ScheduleList", "Timer1_Timer", [&] {
    const std::shared_ptr<CScheduleEl> item = l_.SelectedItem();
    if (!item || item->BlackOut() || item->ReadOnly() || !l_.flag("AllowMove") || !l_.flag("Enabled")) return;
    bool cancel = false;
    emit l_.events_->BeforeDrag(item->Index(), dragNone, cancel);
    if (cancel) return;
    Qt::DropActions allowed;
    DragMimeData* data = begin(item, allowed);
    if (!data) return;
    DragRun::start(l_.surface_, data, allowed, Qt::MoveAction, this,
                   [this, ticket = current_](Qt::DropAction effect) { complete(*ticket, effect); });
  });
}

DragMimeData* PlannerDrag::begin(Qt::DropActions& allowed) { return begin(l_.SelectedItem(), allowed); }

DragMimeData* PlannerDrag::begin(const std::shared_ptr<CScheduleEl>& item, Qt::DropActions& allowed) {
  return mv::reportErrors("ScheduleList", "picScreen_OLEStartDrag", static_cast<DragMimeData*>(nullptr), [&] {
    if (!item) return static_cast<DragMimeData*>(nullptr);
    auto ticket = std::make_shared<Ticket>();
    ticket->item = item;
    ticket->uniqueKey = item->UniqueKey();
    current_ = ticket;
    ++pending_;
    auto* data = new DragMimeData([this, ticket](int format) { return supply(*ticket, format); });
    data->DeclareFormat(ScheduleItemFileFormat);
    data->DeclareFormat(ScheduleItemDataFormat);
    if (l_.flag("AllowDragToFile")) data->DeclareFormat(FileListFormat);
    allowed = l_.Setting("AllowCopy").toBool() ? (Qt::CopyAction | Qt::MoveAction) : Qt::MoveAction;
    item->setIsDragged(true);
    return data;
  });
}

QByteArray PlannerDrag::supply(int format) { return current_ ? supply(*current_, format) : QByteArray(); }

QByteArray PlannerDrag::supply(Ticket& ticket, int format) {
  return mv::reportErrors("ScheduleList", "picScreen_OLESetData", QByteArray(), [&] {
    const std::shared_ptr<CScheduleEl> item = ticket.item.lock();
    if (!l_.flag("Enabled") || !item) return QByteArray();
    switch (format) {
      case ScheduleItemFileFormat: {
        const QString path = tempFile_->CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        ticket.tempFile = path;
        ticket.uniqueKey = item->UniqueKey();
        dragUniqueKey_ = item->UniqueKey();
        tempFile_->SaveScheduleTempFile(*item, vmcList);
        // The planner's own events and activities travel as timed items: it takes them back.
        return CreateByteArrayInternal(ScheduleItemFileRecord(path, item->Length(), false));
      }
      case ScheduleItemDataFormat:
        return CreateByteArrayInternal(
            ScheduleItemDataRecord(item->Length(), item->Room(), item->StartTimeValue(), false));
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

void PlannerDrag::complete(Qt::DropAction effect) {
  if (current_) complete(*current_, effect);
}

void PlannerDrag::complete(Ticket& ticket, Qt::DropAction effect) {
  const bool latest = current_.get() == &ticket;
  qint32 result = DragRun::deliveredEffect(effect, false, false, ticket.fileListRead);
  mv::reportErrors("ScheduleList", "picScreen_OLECompleteDrag", [&] {
    if (latest) l_.pageTimer_->stop();
    const QString own = ticket.tempFile;
    ticket.tempFile.clear();
    CScheduleCol* items = l_.items_;
    if (!own.isEmpty()) {
      tempFile_->setFileName(own);
      const bool placed = tempFile_->ConfirmTempFile(false);
      result = DragRun::deliveredEffect(effect, true, placed, ticket.fileListRead);
      const qint32 position = placed && items ? items->GetUniqueIndex(ticket.uniqueKey) : 0;
      if (position > 0) {
        const std::shared_ptr<CScheduleEl> item = items->Item(ItemKey(position));
        // Still marked: the drop went to another window (a move here replaced it already). It leaves
        // without delete events, as from the grid and the month view: the target has placed it,
        // and a host that cancelled the delete would be left with the item twice. The host hears
        // of the move through DragComplete.
        if ((result & kMove) && item && item->IsDragged()) {
          const bool quiet = items->SuppressEvents();
          items->setSuppressEvents(true);
          const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
          items->Remove(ItemKey(position));
        }
      }
      tempFile_->DeleteTempFile();
    }
    l_.ReloadDisplayItems();
    if (latest) l_.setSelectedDisplayItem(nullptr);
  });
  if (const auto item = ticket.item.lock()) item->setIsDragged(false);
  --pending_;
  if (latest) current_.reset();
  mv::reportErrors("ScheduleList", "picScreen_OLECompleteDrag", [&] { emit l_.events_->DragComplete(result); });
}

// ---- Drag over ----

PlannerDrag::Target PlannerDrag::target(const QMimeData* data, QPoint at) {
  Target t;
  t.length = dragLength_;
  t.time = l_.GetTimeFromCor(at.y());
  t.start = t.time;
  qint32 landed = 0;  // an appointment's length where it lands
  t.corner = inClosed(l_.leftCorner_, at) || inClosed(l_.rightCorner_, at);
  t.outside = at.x() < 0 || at.x() > l_.PageWidth() || at.y() < l_.ClientTop() || t.time == kNoRow;
  if (has(data, ScheduleItemDataFormat)) {
    QString path, room;
    double start = 0;
    bool flag = false;
    qint32 length = dragLength_;
    ParseByteArray(*data, ScheduleItemDataFormat, path, length, room, start, flag);
    // A length from outside is held to one day, as the grid and the month view hold it.
    t.length = std::clamp(length, 1, kMinutesInDay);
    // Flagged items are not for the planner; without the library's temp file an appointment is
    // only taken as other data.
    if (!flag && (has(data, ScheduleItemFileFormat) || l_.flag("AllowOtherDrops"))) t.kind = kAppointment;
    // The drop reschedules an appointment that carries the library's temp file (the rest becomes a
    // new appointment at the row): it lands there as the drop places it.
    if (t.kind == kAppointment && has(data, ScheduleItemFileFormat)) {
      const Landing there = landing(t.time, start, length, flag);
      t.start = there.time;
      landed = there.length;
    }
  } else if (const bool contact = has(data, ContactMarkerFormat) && l_.flag("AllowContactDrops");
             contact || (has(data, TaskMarkerFormat) && l_.flag("AllowTaskDrops"))) {
    t.length = l_.incrementMinutes();
    t.kind = contact ? kContact : kTask;
    t.start = addedStart(t.time, t.length);
  } else if (has(data, ContactMarkerFormat) || has(data, TaskMarkerFormat)) {
    return t;
  } else if (l_.flag("AllowDragFromFile") && isScheduleFile(data, false)) {
    t.kind = kAppointment;
    t.file = true;
    return t;
  } else if (l_.flag("AllowOtherDrops")) {
    t.kind = kOther;
    t.length = DraggedObjectLength(*data, l_.incrementMinutes());
    t.start = addedStart(t.time, t.length);
  }
  // The host's no-drop areas are asked about the rows the item takes where it lands.
  if (t.kind != kNoKind) t.enabled = enabledArea(t.start, landed > 0 ? landed : t.length);
  return t;
}

PlannerDrag::Landing PlannerDrag::landing(double rowTime, double start, qint32 length, bool event) const {
  Landing there{rowTime, length};
  if (rowTime < 0) return there;
  // An item over several days lands on a time row as its part of a day, as on the grid.
  if (overSeveralDays(start, length, event)) {
    const qint32 rest = length % kMinutesInDay;
    there.length = rest == 0 ? l_.incrementMinutes() : rest;
  }
  // A timed item ends with the planner's day at the latest: it starts that much earlier, though
  // not before the day starts.
  const qint32 dayStart = l_.startMinutes();
  const qint32 dayEnd = dayEndMinutes();
  if (qint64(minutesOf(rowTime)) + there.length > dayEnd)
    there.time = double(std::max(dayStart, dayEnd - there.length)) / kMinutesInDay;
  return there;
}

qint32 PlannerDrag::dayEndMinutes() const { return l_.startMinutes() + std::max(1, l_.number("DayLength")) * 60; }

double PlannerDrag::addedStart(double rowTime, qint32 length) const {
  if (rowTime < 0 || minutesOf(rowTime) < dayEndMinutes()) return rowTime;
  return landing(rowTime, rowTime, length, false).time;
}

qint32 PlannerDrag::dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at, State state) {
  qint32 effect = kNone;
  mv::reportErrors("ScheduleList", "picScreen_OLEDragOver", [&] {
    const qint32 x = at.x();
    const qint32 y = at.y();
    if (state == Leave) {
      drawOutline(at, Leave, kNoRow);
      l_.pageTimer_->stop();
      l_.Refresh();
      emit l_.events_->DragExitSchedule();
      return;
    }
    const double time = l_.GetTimeFromCor(y);
    qint32 operation = dragNone;
    if (state == Enter) {
      // Only forgotten: the move Qt sends with every enter frames the row, from the data it reads.
      drawOutline(at, Enter, kNoRow);
      lastOver_ = QPoint(-1, -1);
      if (has(data, ScheduleItemFileFormat)) {
        effect = offeredEffect(offered, ctrl ? kCopy : kMove);
        operation = ctrl ? dragCopy : dragMove;
      } else if (l_.flag("AllowOtherDrops")) {
        effect = offeredEffect(offered, kCopy);
        operation = dragAdd;
        if (!enabledArea(time, dragLength_)) effect = kNone;
      } else {
        return;
      }
      emit l_.events_->DragEnterSchedule(DragOperationConstants(operation));
      return;
    }
    const Target target = this->target(data, at);
    // Over a page-turn corner the page turns while the drag waits there.
    if (target.corner) {
      l_.mousePoint_ = at;
      if (!l_.pageTimer_->isActive()) l_.pageTimer_->start();
      return;
    }
    l_.pageTimer_->stop();
    operation = ctrl ? dragCopy : dragMove;
    effect = offeredEffect(offered, ctrl ? kCopy : kMove);
    if (pending_ == 0 && !l_.Setting("AllowInterWindowDrop").toBool()) return void(effect = kNone);
    dragLength_ = target.length;
    if (target.kind == kNoKind) return void(effect = kNone);
    kind_ = target.kind;
    if (target.file) {
      // Files are read, never taken: the file manager keeps them.
      effect = offeredEffect(offered, kCopy);
      operation = dragCopy;
    } else if (kind_ == kOther) {
      effect = offeredEffect(offered, kCopy);
      operation = dragAdd;
      drawOutline(at, Over, target.start);
    } else {
      if (kind_ != kAppointment) operation = dragAdd;
      if (!target.enabled) {
        effect = kNone;
      } else {
        const qint32 increment = l_.incrementMinutes();
        qint32 rows = dragLength_ / increment + (dragLength_ % increment != 0 ? 1 : 0);
        rows = time == kActivityRow ? 0 : std::max(1, rows);
        if (at != lastOver_ || rows != lastRows_) lastRows_ = rows;
        drawOutline(at, Over, target.start);
        // An appointment without the library's temp file comes as other data: a copy. A contact or
        // a task becomes a new appointment: a copy, whatever AllowOtherDrops says.
        if (kind_ != kAppointment || !has(data, ScheduleItemFileFormat)) {
          effect = offeredEffect(offered, kCopy);
          operation = dragAdd;
        }
      }
    }
    if (operation == dragAdd && !target.enabled) effect = kNone;
    const double day = l_.DisplayDate();
    const auto op = DragOperationConstants(operation);
    switch (kind_) {
      case kAppointment: emit l_.events_->DragOverScheduleItem(day, time, dragLength_, op, x, y, effect); break;
      case kContact: emit l_.events_->DragOverContact(day, time, dragLength_, op, x, y, effect); break;
      case kTask: emit l_.events_->DragOverTask(day, time, dragLength_, op, x, y, effect); break;
      default: emit l_.events_->DragOverOtherObject(day, 0, time, dragLength_, op, x, y, effect); break;
    }
    if (dragLength_ < 1) dragLength_ = 1;
    scrollDirection_ = y <= l_.ClientTop() ? 2 : y >= l_.ClientTop() + l_.ClientHeight() ? 4 : 0;
    if (scrollDirection_ == 0)
      timer2_->stop();
    else if (!timer2_->isActive())
      timer2_->start();
    lastOver_ = at;
    if (target.outside) effect = kNone;
  });
  // Where the release would drop nothing, no outline says otherwise.
  if (state == Over && effect == kNone) eraseOutline();
  return effect;
}

void PlannerDrag::drawOutline(QPoint at, State state, double start) {
  mv::reportErrors("ScheduleList", "DrawDragOverOutline", [&] {
    QRect rect;
    // The row the drop would take, found as the drop finds it: the one under the pointer, or, for
    // an appointment moved back to end with the day, the row that holds the time it starts at
    // (16:15 for 45 minutes is on the 16:00 row). A row off the page is not framed.
    auto row = state != Leave ? l_.GetDisplayItemFromCor(6, at.y()) : nullptr;
    if (row && row->StartTime() != start) row = rowHolding(start);
    if (row) {
      const int right = l_.vScroll_->isVisible() ? l_.vScroll_->x() : l_.PageWidth() - 6;
      rect = QRect(QPoint(6, row->Top()), QPoint(right - 1, row->Top() + std::max(1, l_.ItemHeight()) - 1));
    }
    if (state == Enter) {
      outline_ = QRect();
      outlineDrawn_ = false;
    }
    if (state == Leave || (outlineDrawn_ && rect != outline_)) eraseOutline();
    if (state == Leave) {
      timer2_->stop();
      return;
    }
    if (!rect.isNull() && rect.left() != 0 && rect.top() != 0 && rect != outline_) {
      outline_ = rect;
      outlineDrawn_ = true;
      l_.surface_->update();
    }
  });
}

std::shared_ptr<CListBoxEl> PlannerDrag::rowHolding(double time) const {
  // Only the rows on the page are looked at: a drag move costs the same however full the day is.
  const qint32 minutes = minutesOf(time);
  const qint32 increment = l_.incrementMinutes();
  std::shared_ptr<CListBoxEl> holding;
  const int last = std::min(l_.rows_.Count(), l_.TopRow() + l_.VisibleRows() - 1);
  for (int i = std::max(1, l_.TopRow()); i <= last; ++i) {
    const std::shared_ptr<CListBoxEl> row = l_.rows_.Item(i);
    if (!row || row->StartTime() < 0 || !l_.rowOnPage(*row)) continue;
    const qint32 from = minutesOf(row->StartTime());
    if (from <= minutes && minutes < from + increment && (!holding || from > minutesOf(holding->StartTime())))
      holding = row;
  }
  return holding;
}

void PlannerDrag::eraseOutline() {
  if (outlineDrawn_) l_.surface_->update();
  outline_ = QRect();
  outlineDrawn_ = false;
}

void PlannerDrag::paintOutline(QPainter& p) const {
  if (!outlineDrawn_) return;
  // Bright green, dashed, four pixels wide: readable on the page whatever its colours.
  p.setPen(QPen(QColor(0, 255, 0), 4, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(outline_);
}

void PlannerDrag::RefreshDragOver() {
  bool scrolled = false;
  mv::reportErrors("ScheduleList", "RefreshDragOver", [&] {
    QScrollBar* bar = l_.vScroll_;
    const int was = bar->value();
    if (scrollDirection_ == 2 && bar->isEnabled() && bar->value() > bar->minimum())
      bar->setValue(bar->value() - 1);
    else if (scrollDirection_ == 4 && bar->isEnabled() && bar->value() < bar->maximum())
      bar->setValue(bar->value() + 1);
    else if (scrollDirection_ == 0)
      timer2_->stop();
    scrolled = bar->value() != was;
    // At the end of the rows (or refused by the host) nothing moved: the outline stays as it is.
    if (!scrolled) return;
    eraseOutline();
    l_.Refresh();
  });
  // Qt sends no move while the pointer rests: the drag-over is asked again, so its answer, the
  // outline and the host's event are about the row that came under the pointer.
  if (scrolled)
    lastMove_.replay([this](const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
      dragOver(data, offered, ctrl, at, Over);
    });
}

// ---- Drop ----

qint32 PlannerDrag::drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
  qint32 effect = kNone;
  mv::reportErrors("ScheduleList", "picScreen_OLEDragDrop", [&] {
    l_.pageTimer_->stop();
    timer2_->stop();
    eraseOutline();
    l_.surface_->unsetCursor();
    if (pending_ == 0 && !l_.Setting("AllowInterWindowDrop").toBool()) return;
    // A scroll under the resting pointer may have brought a row there that the drag-over refuses.
    if (target(data, at).refused()) return;
    if (has(data, ScheduleItemFileFormat)) {
      effect = dropAppointment(data, offered, ctrl, at);
    } else if (has(data, ContactFileFormat) && l_.flag("AllowContactDrops")) {
      effect = dropContact(data, offered, at);
    } else if (has(data, TaskFileFormat) && l_.flag("AllowTaskDrops")) {
      effect = dropTask(data, offered, at);
    } else if (has(data, ContactFileFormat) || has(data, TaskFileFormat)) {
      return;
    } else if (l_.flag("AllowDragFromFile") && isScheduleFile(data, false)) {
      const bool redraw = l_.flag("AutoRedraw");
      l_.values_["AutoRedraw"] = false;
      const auto restore = qScopeGuard([&] {
        l_.values_["AutoRedraw"] = redraw;
        l_.ReloadDisplayItems();
      });
      // The files stay where they are: the drop is a copy.
      if (isScheduleFile(data, true)) effect = offeredEffect(offered, kCopy);
    } else if (l_.flag("AllowOtherDrops")) {
      effect = dropOther(data, at);
    }
  });
  return effect;
}

qint32 PlannerDrag::dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at) {
  QString path, room;
  double start = 0;
  bool flag = false;
  qint32 length = 0;
  ParseByteArray(*data, ScheduleItemFileFormat, path, length, room, start, flag);
  // Only a drag temp file of this program is read or answered.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const bool copy = ctrl && offered.testFlag(Qt::CopyAction);
  qint32 effect = copy ? kCopy : kMove;
  if (!RescheduleAppt(file, at, copy, copy ? dragCopy : dragMove, effect)) return kNone;
  return effect == kNone ? kNone : copy ? kCopy : kMove;
}

qint32 PlannerDrag::dropContact(const QMimeData* data, Qt::DropActions offered, QPoint at) {
  dragLength_ = l_.incrementMinutes();
  int position = 0;
  const QString path = GetNextFieldFromByteArray(data->data(DragFormatMimeType(ContactFileFormat)), position);
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const std::shared_ptr<CContactEl> contact = file.LoadContactTempFile();
  if (!contact) return kNone;
  qint32 effect = kCopy;
  bool cancel = false;
  emit l_.events_->DragDropContact(contact, l_.DisplayDate(), 0, l_.GetTimeFromCor(at.y()), dragLength_, dragAdd,
                                   at.x(), at.y(), effect, cancel);
  if (dragLength_ < 1) dragLength_ = 1;
  if (cancel || effect == kNone) return kNone;
  contact->setTempFileName(path);
  const QString subject = (contact->NameFirst() + u' ' + contact->NameLast()).trimmed();
  const auto item = l_.MakeDefaultAppt(l_.GetDisplayItemFromCor(at.x(), at.y()), dragLength_, [&](CScheduleEl& made) {
    ItemOperations::LoadApptFromContact(made, *contact);
    if (!subject.isEmpty()) made.setSubject(subject);
  });
  if (!item) return kNone;
  // The source learns that its contact landed: without that answer it reports no drop.
  file.ConfirmTempFile(true, true);
  return AddedItemDropEffect(item.get(), effect, offered);
}

qint32 PlannerDrag::dropTask(const QMimeData* data, Qt::DropActions offered, QPoint at) {
  int position = 0;
  const QByteArray record = data->data(DragFormatMimeType(TaskFileFormat));
  const QString path = GetNextFieldFromByteArray(record, position);
  const QString length = GetNextFieldFromByteArray(record, position);
  bool numeric = false;
  dragLength_ = length.toInt(&numeric);
  if (!numeric || dragLength_ < 1 || dragLength_ > kMinutesInDay) dragLength_ = l_.incrementMinutes();
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const std::shared_ptr<CTaskEl> task = file.LoadTaskTempFile(true);
  if (!task) return kNone;
  qint32 effect = kCopy;
  bool cancel = false;
  emit l_.events_->DragDropTask(task, l_.DisplayDate(), 0, l_.GetTimeFromCor(at.y()), dragLength_, dragAdd, at.x(),
                                at.y(), effect, cancel);
  if (dragLength_ < 1) dragLength_ = 1;
  if (cancel || effect == kNone) return kNone;
  task->setTempFileName(path);
  const auto item = l_.MakeDefaultAppt(l_.GetDisplayItemFromCor(at.x(), at.y()), dragLength_);
  if (!item) return kNone;
  file.ConfirmTempFile(true, true);
  return AddedItemDropEffect(item.get(), effect, offered);
}

qint32 PlannerDrag::dropOther(const QMimeData* data, QPoint at) {
  dragLength_ = DraggedObjectLength(*data, l_.incrementMinutes());
  qint32 effect = kCopy;
  bool cancel = false;
  emit l_.events_->DragDropOtherObject(l_.DisplayDate(), 0, l_.GetTimeFromCor(at.y()), dragLength_, dragAdd, at.x(),
                                       at.y(), effect, cancel);
  if (dragLength_ < 1) dragLength_ = 1;
  if (cancel || effect == kNone) return kNone;
  // Data from another program is read, never taken: a copy.
  return l_.MakeDefaultAppt(l_.GetDisplayItemFromCor(at.x(), at.y()), dragLength_) ? kCopy : kNone;
}

// ---- Rescheduling ----

bool PlannerDrag::RescheduleAppt(CTempFile& file, QPoint at, bool copy, qint32 operation, qint32& effect) {
  std::shared_ptr<CScheduleEl> placed;
  bool answered = true;
  const bool redraw = l_.flag("AutoRedraw");
  {
    const auto restore = qScopeGuard([&] { l_.values_["AutoRedraw"] = redraw; });
    answered = mv::reportErrors("ScheduleList", "RescheduleAppt", true,
                                [&] { return reschedule(file, at, copy, operation, effect, placed); });
  }
  if (!answered) return false;
  const bool answer = placed != nullptr;
  file.ConfirmTempFile(true, answer);
  if (answer) {
    if (copy)
      emit l_.events_->AfterCopy(placed);
    else
      emit l_.events_->AfterMove(placed);
  }
  l_.ReloadDisplayItems();
  if (answer) {
    if (auto row = l_.rows_.GetObjectByScheduleItem(placed.get())) l_.setSelectedDisplayItem(row);
  }
  l_.Refresh();
  return answer;
}

bool PlannerDrag::reschedule(CTempFile& file, QPoint at, bool copy, qint32 operation, qint32& effect,
                             std::shared_ptr<CScheduleEl>& placed) {
  timer2_->stop();
  CScheduleCol* items = l_.items_;
  if (!items) return false;
  const std::shared_ptr<CScheduleEl> loaded = file.LoadScheduleTempFile(sourceMode_);
  if (!loaded) return false;
  if (copy) {
    loaded->NewUKey();
    loaded->setGUID(Globals::GetGUID());
  }
  double t = l_.GetTimeFromCor(at.y());
  // No row under the point: nothing is placed, the source keeps its item.
  if (t == kNoRow) return true;
  const bool multiDay = overSeveralDays(loaded->StartTimeValue(), loaded->Length(), loaded->IsEvent());
  if (t != kActivityRow) {
    const Landing there = landing(t, loaded->StartTimeValue(), loaded->Length(), loaded->IsEvent());
    if (there.length != loaded->Length()) loaded->setLength(there.length);
    t = there.time;
  }
  const double day = l_.DisplayDate();
  // Only the item this planner is dragging, read from the file it wrote, is moved in place; any
  // other drop adds, also one that carries the same key.
  const bool own = pending_ > 0 && tempFile_->CreatedFiles().contains(file.FileName()) &&
                   loaded->UniqueKey() == dragUniqueKey_ && items->GetUniqueIndex(dragUniqueKey_) > 0;
  if (own && sameDay(loaded->StartDate(), day)) {
    const bool wasAllDay = loaded->IsEvent() || multiDay;
    const bool unchanged = t == kActivityRow ? wasAllDay
                                             : !wasAllDay && minutesOf(mv::model::timePart(loaded->StartTimeValue())) ==
                                                                 minutesOf(t);
    if (unchanged) {
      effect = kNone;
      return false;
    }
  }
  l_.values_["AutoRedraw"] = false;
  bool cancel = false;
  qint32 length = loaded->Length();
  emit l_.events_->DragDropSchedule(day, t, 0, length, DragOperationConstants(operation), at.x(), at.y(), effect,
                                    cancel);
  if (effect == kNone || cancel) return true;
  // The host may change the length. An event's reads 0: unless changed, the one it keeps stays.
  if (length != loaded->Length()) loaded->setLength(std::max(1, length));
  qint32 oldIndex = own ? items->GetUniqueIndex(loaded->UniqueKey()) : 0;
  if (t != kActivityRow && l_.flag("ConflictWarn") && items->Conflicts() &&
      items->Conflicts()->IsConflictByData(day, loaded->Room(), t, loaded->Length(), QString::number(oldIndex))) {
    QString prompt = ResText(101) + QStringLiteral("\r\n") + ResText(106);
    emit l_.events_->BeforeConflictPrompt(prompt);
    prompt = prompt.trimmed();
    if (!prompt.isEmpty() && mv::MsgBox(prompt, mv::pbYesNo | mv::piQuestion, ResText(300)) != mv::prYes) return true;
  }
  bool doPrompt = true;
  cancel = false;
  if (copy)
    emit l_.events_->BeforeCopy(loaded, oldIndex, ViewModeConstants(sourceMode_), day, t, vmcList, doPrompt, cancel);
  else
    emit l_.events_->BeforeMove(loaded, oldIndex, ViewModeConstants(sourceMode_), day, t, vmcList, doPrompt, cancel);
  if (cancel) return true;
  if (doPrompt &&
      mv::MsgBox(confirmation(*loaded, t, copy), mv::pbYesNo | mv::piQuestion, ResText(copy ? 341 : 305)) != mv::prYes)
    return true;
  // The host's handlers may have removed items before the dragged one: a move finds it again by its
  // key, and moves nothing when the host removed the item itself.
  if (own && !copy) {
    oldIndex = items->GetUniqueIndex(loaded->UniqueKey());
    if (oldIndex == 0) return true;
  }
  // An event's own start is the activity row: the time it keeps is for when it stops being one.
  if (!doPrompt && !l_.flag("DisplayTimeScale"))
    t = loaded->IsEvent() ? kActivityRow : mv::model::timePart(loaded->StartTimeValue());
  if (t == kActivityRow) {
    loaded->setIsEvent(true);
  } else {
    if (loaded->IsEvent()) loaded->setLength(l_.incrementMinutes());
    loaded->setIsEvent(false);
    loaded->setStartTimeValue(t);
  }
  loaded->setStartDate(day);
  loaded->setIsNew(true);

  // The collection's add and remove events stay quiet: the planner reports a move or a copy.
  const bool quiet = items->SuppressEvents();
  const auto quietly = [&](auto&& step) {
    items->setSuppressEvents(true);
    const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
    return step();
  };
  if (oldIndex == 0) {
    placed = quietly([&] { return items->AddObject(loaded, 0, false); });
  } else if (!copy) {
    const qint32 key = items->Item(ItemKey(oldIndex))->UniqueKey();
    quietly([&] { return items->Remove(ItemKey(oldIndex)); });
    placed = quietly([&] { return items->AddObject(loaded, 0, false); });
    if (placed) placed->setUniqueKey(key);
  } else {
    // A copy leaves any series it belonged to.
    loaded->setGroupId(Globals::GetGUID());
    placed = quietly([&] { return items->AddObject(loaded, 0, false); });
    if (placed) {
      qint32 fresh = Globals::GetRandomNumber();
      while (items->GetUniqueIndex(fresh) > 0) fresh = Globals::GetRandomNumber();
      placed->setUniqueKey(fresh);
    }
  }
  if (placed) placed->setIsNew(false);
  items->RaiseGoRefresh(0);
  return true;
}

QString PlannerDrag::timeText(double time) const {
  const QString format = l_.number("TimeFormat") == 1 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
  return mv::model::formatDate(mv::model::timePart(time), format);
}

QString PlannerDrag::confirmation(const CScheduleEl& item, double time, bool copy) const {
  QStringList lines{ResText(copy ? 108 : 106), QString(), ResText(306) + QStringLiteral(": "),
                    ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(item.StartDate())};
  if (!item.IsEvent() && !item.IsActivity())
    lines << ResText(303) + QStringLiteral(": ") + timeText(item.StartTimeValue());
  lines << QString() << ResText(304) + QStringLiteral(": ")
        << ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(l_.DisplayDate());
  if (time != kActivityRow) lines << ResText(303) + QStringLiteral(": ") + timeText(time);
  return lines.join(QStringLiteral("\r\n"));
}

// ---- The planner's members around drag and drop ----

QByteArray ScheduleList::CreateByteArray(const QString& text) const { return CreateByteArrayInternal(text); }

qint32 ScheduleList::OLEDragFormat() const { return ObjectLengthFormat; }

CConflictCol* ScheduleList::Conflicts() const { return items_ ? items_->Conflicts() : nullptr; }

void ScheduleList::CleanUp() {
  mv::ignoreErrors([&] {
    setSelectedDisplayItem(nullptr);
    setCollections(nullptr, nullptr, nullptr);
    rows_.Clear();
    dirtyCache_.SetDirty();
  });
}
