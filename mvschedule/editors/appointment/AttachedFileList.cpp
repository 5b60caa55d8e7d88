/*
 * Shows file entries as icons and turns what the user does with them into signals, leaving it to
 * the receiver to add, remove or open files. Enter, move and drop events follow one rule: a drag
 * that began in this list, or that holds no local file, is ignored. An entry must carry its full
 * path under Qt::UserRole, because dragging it out reads the path from there.
 */
#include "mvschedule/editors/appointment/AttachedFileList.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/OwnDrag.h"

AttachedFileList::AttachedFileList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setWordWrap(true);
  setIconSize(QSize(32, 32));
  setGridSize(QSize(96, 72));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAcceptDrops(true);
  // An item view receives drags on its viewport.
  viewport()->setAcceptDrops(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { emit openRequested(row(item)); });
}

QString AttachedFileList::fileName(const QListWidgetItem* item) {
  return item ? item->data(Qt::UserRole).toString() : QString();
}

QStringList AttachedFileList::localFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  return files;
}

QStringList AttachedFileList::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

// A drag from elsewhere that carries at least one local file is taken as a copy.
void AttachedFileList::acceptFiles(QDropEvent* event) const {
  if (event->source() != this && !localFiles(event->mimeData()).isEmpty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void AttachedFileList::dragEnterEvent(QDragEnterEvent* event) { acceptFiles(event); }

void AttachedFileList::dragMoveEvent(QDragMoveEvent* event) { acceptFiles(event); }

void AttachedFileList::dropEvent(QDropEvent* event) {
  const QStringList files = localFiles(event->mimeData());
  if (event->source() == this || files.isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit filesDropped(files);
}

void AttachedFileList::startDrag(Qt::DropActions) {
  QListWidgetItem* item = currentItem();
  // The current entry can be unselected, and then there is nothing to drag.
  if (!item || !item->isSelected()) return;
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(fileName(item))});
  auto* drag = new QDrag(this);
  mv::beginOwnDrag(*drag);
  drag->setMimeData(data);
  drag->setPixmap(item->icon().pixmap(iconSize()));
  // Copy is the sole action offered, so a drop target is not invited to move the file away. QDrag
  // owns the mime data.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void AttachedFileList::keyPressEvent(QKeyEvent* event) {
  const int current = currentRow();
  // Delete without a selected entry goes on to the base class. With one, the row is just
  // announced; the entry stays until the receiver removes it.
  if (event->key() == Qt::Key_Delete && current >= 0 && currentItem()->isSelected()) {
    emit removeRequested(current);
    return;
  }
  QListWidget::keyPressEvent(event);
}
