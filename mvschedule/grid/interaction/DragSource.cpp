#include "mvschedule/grid/interaction/DragSource.h"

#include <QDrag>
#include <QScopedValueRollback>
#include <QScopeGuard>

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
#include "platform/Numeric.h"
#include "platform/OwnDrag.h"

using namespace Globals;

namespace {

DragSource::Runner& runner() {
  static DragSource::Runner installed;
  return installed;
}

}  // namespace

DragSource::Runner DragSource::installRunner(Runner replacement) {
  Runner previous = std::move(runner());
  runner() = std::move(replacement);
  return previous;
}

const DragSource::Runner& DragSource::InstalledRunner() { return runner(); }

DragSource::DragSource(ScheduleContext& context) : d_(context) {}

DragSource::~DragSource() { release(); }

void DragSource::attach() {
  d_.mouse().startDrag = [this](qint32 operation) { run(operation); };
}

void DragSource::run(qint32 operation) {
  Qt::DropActions allowed;
  DragMimeData* data = begin(allowed);
  if (!data) return;
  Qt::DropAction effect = Qt::IgnoreAction;
  {
    // The drag object owns the data; it goes with the drag.
    QDrag drag(d_.picScreen);
    mv::beginOwnDrag(drag);
    drag.setMimeData(data);
    const Qt::DropAction preferred =
        operation == dragCopy && allowed.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::MoveAction;
    if (runner())
      effect = runner()(drag, allowed, preferred);
    else
      effect = drag.exec(allowed, preferred);
  }
  complete(effect);
}

DragMimeData* DragSource::begin(Qt::DropActions& allowed) {
  return mv::reportErrors("Schedule", "picScreen_OLEStartDrag", static_cast<DragMimeData*>(nullptr), [&] {
    ScheduleState::Drag& s = d_.state.drag;
    const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
    if (!item) return static_cast<DragMimeData*>(nullptr);
    s.IsDragSource = true;
    auto* data = new DragMimeData([this](int format) { return supply(format); });
    data->DeclareFormat(ScheduleItemFileFormat);
    data->DeclareFormat(ScheduleItemDataFormat);
    if (d_.q.AllowDragToFile()) data->DeclareFormat(FileListFormat);
    allowed = d_.q.AllowCopy() ? (Qt::CopyAction | Qt::MoveAction) : Qt::MoveAction;
    item->setIsDragged(true);
    s.DragGrabOffset = grabOffset(*item);
    dragged_ = item;
    return data;
  });
}

qint32 DragSource::grabOffset(CScheduleEl& item) const {
  const qint32 mode = d_.viewMode();
  const bool across = isTimeTopView(mode);
  if (!across && !isTimeLeftView(mode)) return 0;
  const std::shared_ptr<CMoreApptCorEl> box = item.Coordinates().FirstObject();
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return 0;
  const QPoint press = d_.state.mouse.PressPoint;
  // The stored cell size, not the zoomed one, as the grab has always been measured.
  const qint32 cell = std::max<qint32>(1, across ? d_.q.ColumnWidth() : d_.q.RowHeight());
  const qint32 pressed = across ? press.x() : press.y();
  const qint32 edge = across ? box->Left() : box->Top();
  const qint32 margin = across ? d_.state.layout.TimeMarginWidth : d_.geometry().headerSize();
  qint32 offset = static_cast<qint32>(mv::truncDiv(pressed - edge, cell) * cell);
  if (offset < margin && item.IsCutTop()) offset = std::max(0, pressed - margin - cell);
  return offset;
}

QByteArray DragSource::supply(int format) {
  return mv::reportErrors("Schedule", "picScreen_OLESetData", QByteArray(), [&] {
    const std::shared_ptr<CScheduleEl> item = dragged_.lock();
    if (!d_.q.Enabled() || !item) return QByteArray();
    ScheduleState::Drag& s = d_.state.drag;
    switch (format) {
      case ScheduleItemFileFormat: {
        if (!d_.tempFile) return QByteArray();
        const QString path = d_.tempFile->CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        s.SourceTempFile = path;
        s.DragUniqueKey = item->UniqueKey();
        d_.tempFile->SaveScheduleTempFile(*item, d_.viewMode());
        return CreateByteArrayInternal(ScheduleItemFileRecord(path, *item));
      }
      case ScheduleItemDataFormat:
        return CreateByteArrayInternal(ScheduleItemDataRecord(*item));
      case FileListFormat: {
        const QString path = GetDragToFileName();
        return path.isEmpty() ? QByteArray() : FileListData(path);
      }
      default:
        return QByteArray();
    }
  });
}

QString DragSource::GetDragToFileName() {
  const std::shared_ptr<CScheduleEl> item = dragged_.lock();
  return item ? ExportItem(*item) : QString();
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
  ScheduleState::Drag& s = d_.state.drag;
  qint32 result = static_cast<qint32>(effect);
  // The grab offset goes however the completion ends.
  const auto reset = qScopeGuard([&s] { s.DragGrabOffset = 0; });
  mv::reportErrors("Schedule", "picScreen_OLECompleteDrag", [&] {
    CTempFile* file = d_.tempFile.get();
    const QString own = s.SourceTempFile;
    s.SourceTempFile.clear();
    if (file && !own.isEmpty()) {
      file->setFileName(own);
      const bool placed = file->ConfirmTempFile(false);
      const qint32 position = placed ? d_.items->GetUniqueIndex(s.DragUniqueKey) : 0;
      if (position > 0) {
        CScheduleCol& items = *d_.items;
        const bool quiet = items.SuppressEvents();
        items.setSuppressEvents(true);
        const auto resume = qScopeGuard([&] { items.setSuppressEvents(quiet); });
        const std::shared_ptr<CScheduleEl> item = items.Item(ItemKey(position));
        if ((result & Qt::MoveAction) && item && item->IsDragged()) {
          QScopedValueRollback internal(d_.state.itemOps.InternalDelete, true);
          items.Remove(ItemKey(position));
        }
      }
      file->DeleteTempFile();
    }
    d_.tips().HideToolTip();
    if (d_.q.AutoHilite()) d_.q.setSelectedItem(nullptr);
  });
  dragged_.reset();
  s.IsDragSource = false;
  mv::reportErrors("Schedule", "picScreen_OLECompleteDrag",
                   [&] { d_.events.raise<&Schedule::DragComplete>(result); });
}

void DragSource::release() {
  ScheduleState::Drag& s = d_.state.drag;
  for (const QString& path : s.ExportedFiles) FileOps::DeleteFile(path);
  s.ExportedFiles.clear();
  s.SourceTempFile.clear();
  // The temp files it made go with the control's temp-file object.
  d_.tempFile.reset();
}
