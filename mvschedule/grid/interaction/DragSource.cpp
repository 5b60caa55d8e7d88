#include "mvschedule/grid/interaction/DragSource.h"

#include <QObject>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <cmath>

#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "platform/ErrorBox.h"

using namespace Globals;

namespace {

constexpr qint32 kMove = 2;

}  // namespace

// One drag of the grid: what its completion needs, kept apart from a drag started after it.
struct DragSource::Ticket {
  std::weak_ptr<CScheduleEl> item;
  qint32 uniqueKey = 0;
  QString tempFile;  // made when a target asked for the item
  bool fileListRead = false;
};

DragSource::DragSource(ScheduleContext& context) : d_(context), life_(std::make_unique<QObject>()) {}

DragSource::~DragSource() { release(); }

void DragSource::attach() {
  d_.mouse().startDrag = [this](qint32 operation) { run(operation); };
}

void DragSource::run(qint32 operation) {
  if (!life_) return;
  Qt::DropActions allowed;
  DragMimeData* data = begin(allowed);
  if (!data) return;
  const Qt::DropAction preferred =
      operation == dragCopy && allowed.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::MoveAction;
  DragRun::start(d_.picScreen, data, allowed, preferred, life_.get(),
                 [this, ticket = current_](Qt::DropAction effect) { complete(*ticket, effect); });
}

DragMimeData* DragSource::begin(Qt::DropActions& allowed) {
  return mv::reportErrors("Schedule", "picScreen_OLEStartDrag", static_cast<DragMimeData*>(nullptr), [&] {
    ScheduleState::Drag& s = d_.state.drag;
    const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
    if (!item) return static_cast<DragMimeData*>(nullptr);
    s.IsDragSource = true;
    auto ticket = std::make_shared<Ticket>();
    ticket->item = item;
    ticket->uniqueKey = item->UniqueKey();
    current_ = ticket;
    auto* data = new DragMimeData([this, ticket](int format) { return supply(*ticket, format); });
    data->DeclareFormat(ScheduleItemFileFormat);
    data->DeclareFormat(ScheduleItemDataFormat);
    if (d_.q.AllowDragToFile()) data->DeclareFormat(FileListFormat);
    allowed = d_.q.AllowCopy() ? (Qt::CopyAction | Qt::MoveAction) : Qt::MoveAction;
    item->setIsDragged(true);
    s.DragData = data;
    s.DragGrabOffset = grabOffset(*item);
    s.DragCutStart = item->IsCutTop();
    s.DragCellGrab = cellGrab(*item);
    return data;
  });
}

qint32 DragSource::grabOffset(CScheduleEl& item) const {
  const qint32 mode = d_.viewMode();
  const bool across = isTimeTopView(mode);
  if (!across && !isTimeLeftView(mode)) return 0;
  const std::shared_ptr<CMoreApptCorEl> box = item.Coordinates().FirstObject();
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return 0;
  GridGeometry& g = d_.geometry();
  // An item in the band has no cell on the time axis: it goes where the pointer goes.
  if (!across && box->Top() < g.headerSize() + d_.q.EventHeaderHeight()) return 0;
  const QPoint press = d_.state.mouse.PressPoint;
  // The whole cells from the item's own start cell to the pressed one, both found as the drop
  // finds the pointer's: the item keeps that distance, whichever pixel of a cell was pressed.
  // An item cut at its start starts, for the drag, on the first cell shown.
  const qint64 own = item.IsCutTop() ? 0 : std::max<qint64>(0, g.timeCellOf(item.GetStartTime()));
  const qint64 cell = across ? g.columnWidth() : g.rowHeight();
  return static_cast<qint32>((g.timeCellFromCor(press.x(), press.y()) - own) * cell);
}

QPoint DragSource::cellGrab(CScheduleEl& item) const {
  const qint32 mode = d_.viewMode();
  GridGeometry& g = d_.geometry();
  const qint64 colW = g.columnWidth();
  const qint64 rowH = g.rowHeight();
  const QPoint press = d_.state.mouse.PressPoint;
  // Whole cells, rounded down: a pixel above or left of the item's cell lies in the cell before it.
  const auto cells = [](qint64 pixels, qint64 size) {
    return (pixels >= 0 ? pixels / size : -((size - 1 - pixels) / size)) * size;
  };
  // With the time across, the box reaches a pixel into the day's (room's) rows above and below.
  if (isTimeTopView(mode)) {
    const qint32 own = g.apptPos(item, true);
    return own < 0 ? QPoint() : QPoint(0, int(cells(press.y() - g.rowTop(own), rowH)));
  }
  // A multi-day item in the band of view 0 is drawn across its days, from its first one shown: it
  // keeps the day it was pressed on under the pointer, counted from its own start, which may lie
  // before the first day shown. Any other band box is one column wide.
  if (mode == vmcNormalDayTopTimeLeft) {
    const std::shared_ptr<CMoreApptCorEl> box = item.Coordinates().FirstObject();
    if (!box || box->Left() == CMoreApptCorCol::kOffScreen || box->Top() >= g.headerSize() + d_.q.EventHeaderHeight())
      return {};
    const qint64 own = qint64(std::floor(item.StartDate())) - qint64(std::floor(g.firstVisibleDay()));
    return QPoint(int(std::max<qint64>(0, cells(press.x() - (g.leftMarginCor() + own * colW), colW))), 0);
  }
  const bool daysDown = mode == vmcNormalDayLeftRoomTopNoTime;
  if (!daysDown && mode != vmcNormalDayTopRoomLeftNoTime) return {};
  const qint32 room = d_.q.ResolveRoom(item.Room());
  if (room < 1) return {};
  const qint64 day = qint64(std::floor(item.StartDate())) - qint64(std::floor(g.firstVisibleDay()));
  const qint64 across = daysDown ? room - g.firstVisibleRoom() : day;
  const qint64 down = daysDown ? day : room - g.firstVisibleRoom();
  return QPoint(int(cells(press.x() - (g.leftMarginCor() + across * colW), colW)),
                int(cells(press.y() - (g.headerSize() + down * rowH), rowH)));
}

QByteArray DragSource::supply(int format) {
  return current_ ? supply(*current_, format) : QByteArray();
}

QByteArray DragSource::supply(Ticket& ticket, int format) {
  return mv::reportErrors("Schedule", "picScreen_OLESetData", QByteArray(), [&] {
    const std::shared_ptr<CScheduleEl> item = ticket.item.lock();
    if (!d_.q.Enabled() || !item) return QByteArray();
    switch (format) {
      case ScheduleItemFileFormat: {
        if (!d_.tempFile) return QByteArray();
        const QString path = d_.tempFile->CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        ticket.tempFile = path;
        ticket.uniqueKey = item->UniqueKey();
        d_.state.drag.DragUniqueKey = item->UniqueKey();
        d_.tempFile->SaveScheduleTempFile(*item, d_.viewMode());
        return CreateByteArrayInternal(ScheduleItemFileRecord(path, *item));
      }
      case ScheduleItemDataFormat:
        return CreateByteArrayInternal(ScheduleItemDataRecord(*item));
      case FileListFormat: {
        const QString path = ExportItem(*item);
        if (path.isEmpty()) return QByteArray();
        ticket.fileListRead = true;
        return FileListData(path);
      }
      default:
        return QByteArray();
    }
  });
}

QString DragSource::GetDragToFileName() {
  const std::shared_ptr<CScheduleEl> item = current_ ? current_->item.lock() : nullptr;
  return item ? ExportItem(*item) : QString();
}

QString DragSource::SourceTempFile() const { return current_ ? current_->tempFile : QString(); }

qint32 DragSource::DraggedItemDays() const {
  const std::shared_ptr<CScheduleEl> item = current_ ? current_->item.lock() : nullptr;
  return item ? GridGeometry::daysOf(*item) : 1;
}

QString DragSource::ExportItem(const CScheduleEl& item) {
  return mv::reportErrors("Schedule", "GetDragToFileName", QString(), [&] {
    // The ".tmp" name only reserves a unique name; it goes with this object.
    CTempFile reserved;
    const QString reservedPath = reserved.CreateTempFile(true);
    if (reservedPath.isEmpty()) return QString();
    const QString path = FileOps::ReplaceTempExtension(reservedPath, QStringLiteral(".qsf"));
    CXMLParameters options;
    options.setEmployGMT(false);
    options.UseAllCollections(false);
    options.setSaveDefaults(true);
    options.setOverwrite(true);
    options.setItemKey(QString::number(item.UniqueKey()));
    options.setFileName(path);
    d_.state.drag.ExportedFiles.append(path);
    if (!d_.q.ExportXML(options)) return QString();
    return path;
  });
}

void DragSource::complete(Qt::DropAction effect) {
  if (current_) complete(*current_, effect);
}

void DragSource::complete(Ticket& ticket, Qt::DropAction effect) {
  ScheduleState::Drag& s = d_.state.drag;
  // A drag that ends while a later one runs leaves the later one's state alone.
  const bool latest = current_.get() == &ticket;
  qint32 result = DragRun::deliveredEffect(effect, false, false, ticket.fileListRead);
  const auto reset = qScopeGuard([&] {
    if (latest) {
      s.DragData = nullptr;
      s.DragGrabOffset = 0;
      s.DragCutStart = false;
      s.DragCellGrab = QPoint();
    }
  });
  mv::reportErrors("Schedule", "picScreen_OLECompleteDrag", [&] {
    CTempFile* file = d_.tempFile.get();
    const QString own = ticket.tempFile;
    ticket.tempFile.clear();
    if (file && !own.isEmpty()) {
      file->setFileName(own);
      const bool placed = file->ConfirmTempFile(false);
      result = DragRun::deliveredEffect(effect, true, placed, ticket.fileListRead);
      const qint32 position = placed ? d_.items->GetUniqueIndex(ticket.uniqueKey) : 0;
      if (position > 0) {
        CScheduleCol& items = *d_.items;
        const bool quiet = items.SuppressEvents();
        items.setSuppressEvents(true);
        const auto resume = qScopeGuard([&] { items.setSuppressEvents(quiet); });
        const std::shared_ptr<CScheduleEl> item = items.Item(ItemKey(position));
        if ((result & kMove) && item && item->IsDragged()) {
          {
            QScopedValueRollback internal(d_.state.itemOps.InternalDelete, true);
            items.Remove(ItemKey(position));
          }
          // Removed without events, so nothing else repaints: a drop into another program
          // leaves no redraw of this grid behind it.
          d_.cache.SetDirty();
          d_.refresh();
        }
      }
      file->DeleteTempFile();
    }
    if (const std::shared_ptr<CScheduleEl> dragged = ticket.item.lock()) dragged->setIsDragged(false);
    if (!latest) return;
    d_.tips().HideToolTip();
    if (d_.q.AutoHilite()) d_.q.setSelectedItem(nullptr);
  });
  if (latest) {
    current_.reset();
    s.IsDragSource = false;
  }
  mv::reportErrors("Schedule", "picScreen_OLECompleteDrag",
                   [&] { d_.events.raise<&Schedule::DragComplete>(result); });
}

void DragSource::release() {
  // No completion runs once the control is going.
  life_.reset();
  current_.reset();
  ScheduleState::Drag& s = d_.state.drag;
  for (const QString& path : s.ExportedFiles) FileOps::DeleteFile(path);
  s.ExportedFiles.clear();
  // The temp files it made go with the control's temp-file object.
  d_.tempFile.reset();
}
