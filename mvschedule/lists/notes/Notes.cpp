// The notes list: settings, the relay of the collection's events, the list's mouse and keys, and
// the note windows. Drag and drop are in NotesDrag.cpp, the note file in NotesFile.cpp.
#include "mvschedule/lists/notes/Notes.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/frmNoteProperties.h"
#include "mvschedule/model/common/PositionNow.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ClockTimer.h"
#include "platform/ColorRef.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"
#include "platform/PropertyBag.h"
#include "platform/VirtualKeys.h"

namespace {

constexpr const char* kModule = "Notes";
constexpr quint32 kButtonFace = 0x8000000Fu;

// The "note" picture: a yellow sheet with a turned-down corner, drawn at the screen's density.
QIcon noteIcon() {
  QIcon icon;
  for (int size : {16, 32}) {
    for (qreal ratio : {1.0, 2.0}) {
      QPixmap pixmap(QSize(size, size) * ratio);
      pixmap.setDevicePixelRatio(ratio);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      const qreal m = size / 8.0;
      const qreal fold = size / 3.5;
      QPainterPath sheet;
      sheet.moveTo(m, m);
      sheet.lineTo(size - m, m);
      sheet.lineTo(size - m, size - m - fold);
      sheet.lineTo(size - m - fold, size - m);
      sheet.lineTo(m, size - m);
      sheet.closeSubpath();
      p.setPen(QPen(QColor(150, 120, 20), size / 16.0));
      p.setBrush(QColor(255, 236, 120));
      p.drawPath(sheet);
      QPainterPath corner;
      corner.moveTo(size - m, size - m - fold);
      corner.lineTo(size - m - fold, size - m - fold);
      corner.lineTo(size - m - fold, size - m);
      corner.closeSubpath();
      p.setBrush(QColor(225, 196, 70));
      p.drawPath(corner);
      p.setPen(QPen(QColor(150, 120, 20, 160), size / 20.0));
      for (int line = 1; line <= 3; ++line) {
        const qreal y = m + line * (size - 2 * m - fold) / 4.0;
        p.drawLine(QPointF(m * 2, y), QPointF(size - m * 2.5, y));
      }
      p.end();
      icon.addPixmap(pixmap);
    }
  }
  return icon;
}

// A list whose rename box keeps its place while items are added. Qt lays every item out again on
// each insertion while a box is open, and a scroll bar that appears halfway through resizes the view
// while the items have no places yet: the box, found without a place, was hidden and its rename
// ended. The box is placed once a layout is whole, and an insertion leaves the layout to the
// pending one, so adds stay cheap while a rename is open.
class NoteListView : public QListWidget {
 public:
  using QListWidget::QListWidget;

  // Ends an open rename as Enter would.
  void commitRename() {
    for (QWidget* box : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!box->isVisible()) continue;
      commitData(box);
      closeEditor(box, QAbstractItemDelegate::NoHint);
    }
  }

  void doItemsLayout() override {
    {
      const QScopedValueRollback<bool> hold(holdEditors_, true);
      QListWidget::doItemsLayout();
    }
    QListWidget::updateEditorGeometries();
  }

 protected:
  void rowsInserted(const QModelIndex& parent, int start, int end) override {
    const QScopedValueRollback<bool> hold(holdEditors_, true);
    QListWidget::rowsInserted(parent, start, end);
  }
  void updateEditorGeometries() override {
    if (!holdEditors_) QListWidget::updateEditorGeometries();
  }

 private:
  bool holdEditors_ = false;
};

// The rename box takes a text of any length: a long note would otherwise come back from a rename
// cut at 32,767 characters.
class NoteRenameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) mv::takeAnyLength(box);
    return editor;
  }
};

const char* const kKeys[] = {"AllowInterWindowDrop", "AllowCopy",          "AllowDragFromFile", "AllowDragToFile",
                             "AllowOtherDrops",      "Enabled",            "DefaultDialogModal", "DefaultDialogFloater",
                             "AllowEdit",            "AllowDelete",        "View",               "BackColor",
                             "ForeColor"};

}  // namespace

Notes::Notes(QWidget* parent) : QWidget(parent) {
  build();
  mv::reportErrors(kModule, "UserControl_Initialize", [&] { applySettings(); });
  Refresh();
}

Notes::Notes(const mv::PropertyBag& bag, QWidget* parent) : QWidget(parent) {
  build();
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    allowInterWindowDrop_ = bag.ReadProperty(QStringLiteral("AllowInterWindowDrop"), true).toBool();
    allowCopy_ = bag.ReadProperty(QStringLiteral("AllowCopy"), true).toBool();
    allowDragFromFile_ = bag.ReadProperty(QStringLiteral("AllowDragFromFile"), false).toBool();
    allowDragToFile_ = bag.ReadProperty(QStringLiteral("AllowDragToFile"), false).toBool();
    allowOtherDrops_ = bag.ReadProperty(QStringLiteral("AllowOtherDrops"), false).toBool();
    enabled_ = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    defaultDialogModal_ = bag.ReadProperty(QStringLiteral("DefaultDialogModal"), true).toBool();
    defaultDialogFloater_ = bag.ReadProperty(QStringLiteral("DefaultDialogFloater"), false).toBool();
    allowEdit_ = bag.ReadProperty(QStringLiteral("AllowEdit"), true).toBool();
    allowDelete_ = bag.ReadProperty(QStringLiteral("AllowDelete"), true).toBool();
    const qint32 view = bag.ReadProperty(QStringLiteral("View"), 0).toInt();
    view_ = view >= nvcLargeIcons && view <= nvcList ? view : nvcLargeIcons;
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), 0x80000005u).toUInt();
    foreColor_ = bag.ReadProperty(QStringLiteral("ForeColor"), 0x80000008u).toUInt();
  });
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] { applySettings(); });
  Refresh();
}

Notes::~Notes() {
  mv::ignoreErrors([&] {
    // An open rename reaches its note while this control is whole: the list and its box go after
    // it, and their signals would reach a control that is half gone.
    static_cast<NoteListView*>(list_)->commitRename();
    disconnect(list_, nullptr, this, nullptr);
    disconnect(list_->itemDelegate(), nullptr, this, nullptr);
    CloseAllPropertyWindows();
    disconnect(notes_, nullptr, this, nullptr);
  });
}

void Notes::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    const QVariant values[] = {allowInterWindowDrop_, allowCopy_,   allowDragFromFile_,   allowDragToFile_,
                               allowOtherDrops_,      enabled_,     defaultDialogModal_,  defaultDialogFloater_,
                               allowEdit_,            allowDelete_, view_,                backColor_,
                               foreColor_};
    const QVariant defaults[] = {true, true, false, false, false, true, true, false, true, true, 0, 0x80000005u,
                                 0x80000008u};
    for (size_t i = 0; i < std::size(kKeys); ++i)
      bag.WriteProperty(QString::fromLatin1(kKeys[i]), values[i], defaults[i]);
  });
}

void Notes::build() {
  setObjectName(QStringLiteral("Notes"));
  setFocusPolicy(Qt::StrongFocus);
  notes_ = new CNoteCol(this);
  notes_->setObjectName(QStringLiteral("NoteCol"));
  connectCollection();
  tempFile_ = std::make_unique<CTempFile>();
  list_ = new NoteListView(this);
  list_->setObjectName(QStringLiteral("lvwNotes"));
  list_->setItemDelegate(new NoteRenameDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setDragEnabled(false);
  list_->setAcceptDrops(true);
  list_->viewport()->setAcceptDrops(true);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(false);
  list_->setWordWrap(true);
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  setFocusProxy(list_);
  timer_ = new mv::ClockTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(200);
  connect(timer_, &mv::ClockTimer::timeout, this, &Notes::onTimer);
  connect(list_, &QListWidget::itemChanged, this, &Notes::onItemChanged);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    mv::reportErrors(kModule, "lvwNotes_ItemClick", [&] {
      const qint32 position = list_->row(item) + 1;
      emit SelectedItemChange(noteAt(position));
      emit NoteClick(position, pressButton_, pressShift_, pressPoint_.x(), pressPoint_.y());
    });
  });
  connect(list_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { list_->setFocus(); });
}

void Notes::connectCollection() {
  connect(notes_, &CNoteCol::BeforeAdd, this, [this](bool& cancel) { emit BeforeAdd(cancel); });
  connect(notes_, &CNoteCol::ValidateAdd, this, [this](qint32 index) { emit ValidateAdd(index); });
  connect(notes_, &CNoteCol::AfterAdd, this, [this](qint32 index) {
    mv::reportErrors(kModule, "m_Notes_AfterAdd", [&] {
      addListItem(noteAt(index));
      selectAddedItem(index - 1);
    });
    emit AfterAdd(index);
  });
  connect(notes_, &CNoteCol::BeforeDelete, this, [this](qint32 index, bool& cancel) {
    emit BeforeDelete(noteAt(index), cancel);
  });
  connect(notes_, &CNoteCol::ValidateDelete, this, [this](qint32 index) {
    mv::reportErrors(kModule, "m_Notes_ValidateDelete", [&] {
      const std::shared_ptr<CNoteEl> note = noteAt(index);
      const CNoteEl* before = removingNote_;
      removingNote_ = note.get();
      ScheduleModule::IsNotePropertyWindowOpen(note.get(), false, true);
      removingNote_ = before;
    });
    emit ValidateDelete(index);
  });
  connect(notes_, &CNoteCol::AfterDelete, this, [this](qint32 index) {
    mv::reportErrors(kModule, "m_Notes_AfterDelete", [&] {
      if (index >= 1 && index <= list_->count()) delete list_->takeItem(index - 1);
    });
    emit AfterDelete(index);
  });
  connect(notes_, &CNoteCol::BeforeDragFromFile, this,
          [this](const std::shared_ptr<CNoteEl>& note, bool& cancel) { emit BeforeDragFromFile(note, cancel); });
  connect(notes_, &CNoteCol::AfterDragFromFile, this,
          [this](const std::shared_ptr<CNoteEl>& note) { emit AfterDragFromFile(note); });
  connect(notes_, &CNoteCol::AfterEdit, this, [this](qint32 index) {
    mv::reportErrors(kModule, "m_Notes_AfterEdit", [&] {
      if (index < 1 || index > list_->count()) return;
      const QSignalBlocker block(list_);
      list_->item(index - 1)->setText(noteAt(index)->Text());
    });
    emit AfterEdit(index);
  });
  connect(notes_, &CNoteCol::GetParent, this, [this](QObject*& parent) { parent = this; });
  connect(notes_, &CNoteCol::GoRefresh, this, [this](qint32) { Refresh(); });
  // Notes whose removal the host cancelled leave the collection without events: the list follows.
  connect(notes_, &CNoteCol::Cleared, this, [this] {
    closeDroppedNoteWindows();
    showCollection();
  });
}

void Notes::closeDroppedNoteWindows() {
  mv::reportErrors(kModule, "m_Notes_Cleared", [&] {
    QList<QPointer<frmNoteProperties>> dropped;
    for (EditorWindow* window : EditorWindowRegistry::instance().Windows()) {
      auto* noteWindow = dynamic_cast<frmNoteProperties*>(window);
      if (noteWindow && noteWindow->Collection() == notes_ && noteWindow->Note() &&
          !notes_->Exists(noteWindow->Note().get()))
        dropped.append(noteWindow);
    }
    for (const QPointer<frmNoteProperties>& window : dropped)
      if (window) window->Unload();
  });
}

void Notes::selectAddedItem(int row) {
  {
    const QSignalBlocker block(list_);
    // Told of the new current item at once, the view would lay out every item again to show it,
    // and adding notes one by one would cost the square of their number. It is repainted, and
    // scrolled to the current item once the adds are over.
    const QSignalBlocker quiet(list_->selectionModel());
    if (renameBoxOpen()) {
      // The item being renamed stays current, so the view stays on its box, which is what the user
      // is typing into: Qt brings the current item into view while a box is open.
      list_->selectionModel()->select(list_->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
      list_->viewport()->update();
      return;
    }
    list_->setCurrentRow(row);
  }
  list_->viewport()->update();
  if (showCurrentPending_) return;
  showCurrentPending_ = true;
  QTimer::singleShot(0, this, [this] {
    showCurrentPending_ = false;
    mv::ignoreErrors([&] {
      if (QListWidgetItem* item = list_->currentItem()) list_->scrollToItem(item);
    });
  });
}

void Notes::showCollection() {
  mv::reportErrors(kModule, "m_Notes_Cleared", [&] {
    {
      // An item being renamed goes with the others; its edit is dropped, not given to another note.
      const QSignalBlocker block(list_);
      list_->clear();
    }
    for (const std::shared_ptr<CNoteEl>& note : *notes_) addListItem(note);
    Refresh();
  });
}

std::shared_ptr<CNoteEl> Notes::noteAt(qint32 position) const {
  if (position < 1 || position > notes_->Count()) return nullptr;
  return *(notes_->begin() + (position - 1));
}

void Notes::addListItem(const std::shared_ptr<CNoteEl>& note) {
  mv::reportErrors(kModule, "AddToListView", [&] {
    if (!note) return;
    static const QIcon icon = noteIcon();
    // Not under a signal blocker: a rename the insertion ends must still reach its note.
    auto* item = new QListWidgetItem(icon, note->Text());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list_->addItem(item);
  });
}

// ---- Settings ----

void Notes::changed(const char* name) { emit propertyChanged(QString::fromLatin1(name)); }

void Notes::applySettings() {
  list_->setEnabled(enabled_);
  // System colours resolve against the control's own palette, which follows the desktop's.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, mv::ColorRef::toQColor(enabled_ ? backColor_ : kButtonFace, palette));
  palette.setColor(QPalette::Text, mv::ColorRef::toQColor(foreColor_, palette));
  list_->setPalette(palette);
  switch (view_) {
    case nvcSmallIcons:
      list_->setViewMode(QListView::ListMode);
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      list_->setIconSize(QSize(16, 16));
      // Each item as wide as its caption, so no caption is cut.
      list_->setGridSize(QSize());
      list_->setSpacing(4);
      break;
    case nvcList:
      list_->setViewMode(QListView::ListMode);
      list_->setFlow(QListView::TopToBottom);
      list_->setWrapping(true);
      list_->setIconSize(QSize(16, 16));
      list_->setSpacing(2);
      list_->setGridSize(QSize());
      break;
    default:
      list_->setViewMode(QListView::IconMode);
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      list_->setIconSize(QSize(32, 32));
      list_->setSpacing(0);
      list_->setGridSize(QSize(96, 76));
      break;
  }
  // A static list turns drops off on its viewport; drops are ours to decide.
  list_->setMovement(QListView::Static);
  list_->viewport()->setAcceptDrops(true);
}

void Notes::setBackColor(quint32 value) {
  backColor_ = value;
  mv::reportErrors(kModule, "BackColor", [&] { applySettings(); });
  changed("BackColor");
}
void Notes::setForeColor(quint32 value) {
  foreColor_ = value;
  mv::reportErrors(kModule, "ForeColor", [&] { applySettings(); });
  changed("ForeColor");
}
void Notes::setEnabled(bool value) {
  enabled_ = value;
  mv::reportErrors(kModule, "Enabled", [&] { applySettings(); });
  changed("Enabled");
}
void Notes::setView(qint32 value) {
  view_ = value >= nvcLargeIcons && value <= nvcList ? value : nvcLargeIcons;
  mv::reportErrors(kModule, "View", [&] { applySettings(); });
  changed("View");
}
void Notes::setAllowDelete(bool value) {
  allowDelete_ = value;
  changed("AllowDelete");
}
void Notes::setAllowEdit(bool value) {
  allowEdit_ = value;
  changed("AllowEdit");
}
void Notes::setDefaultDialogModal(bool value) {
  defaultDialogModal_ = value;
  changed("DefaultDialogModal");
}
void Notes::setDefaultDialogFloater(bool value) {
  defaultDialogFloater_ = value;
  changed("DefaultDialogFloater");
}
void Notes::setAllowDragToFile(bool value) {
  allowDragToFile_ = value;
  changed("AllowDragToFile");
}
void Notes::setAllowDragFromFile(bool value) {
  allowDragFromFile_ = value;
  changed("AllowDragFromFile");
}
void Notes::setAllowInterWindowDrop(bool value) {
  allowInterWindowDrop_ = value;
  changed("AllowInterWindowDrop");
}
void Notes::setAllowCopy(bool value) {
  allowCopy_ = value;
  changed("AllowCopy");
}
void Notes::setAllowOtherDrops(bool value) {
  allowOtherDrops_ = value;
  changed("AllowOtherDrops");
}

// ---- Object model ----

std::shared_ptr<CNoteEl> Notes::SelectedItem() const {
  return mv::reportErrors(kModule, "SelectedItem", std::shared_ptr<CNoteEl>(), [&] {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return std::shared_ptr<CNoteEl>();
    return noteAt(list_->row(selected.first()) + 1);
  });
}

void Notes::setSelectedItem(const std::shared_ptr<CNoteEl>& note) {
  mv::reportErrors(kModule, "SelectedItem", [&] {
    const qint32 index = note && note->Parent() == notes_ ? note->Index() : 0;
    // Not under a signal blocker: moving the current item ends an open rename, which must reach
    // its note.
    if (index < 1 || index > list_->count()) {
      list_->clearSelection();
      list_->setCurrentItem(nullptr);
    } else {
      list_->setCurrentRow(index - 1);
    }
  });
  emit SelectedItemChange(note);
  changed("SelectedItem");
}

void Notes::Refresh() {
  list_->viewport()->update();
  emit Repaint();
}

void Notes::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

QByteArray Notes::CreateByteArray(const QString& sText) const {
  return mv::reportErrors(kModule, "CreateByteArray", QByteArray(),
                          [&] { return Globals::CreateByteArrayInternal(sText); });
}

frmNoteProperties* Notes::NoteWindow(const CNoteEl* note) const {
  for (EditorWindow* window : EditorWindowRegistry::instance().Windows()) {
    if (window->EditorKind() == EditorWindow::Kind::Note && window->EditedObject() == note)
      return dynamic_cast<frmNoteProperties*>(window);
  }
  return nullptr;
}

bool Notes::EditItem(qint32 Index) {
  return mv::reportErrors(kModule, "EditItem", false, [&] {
    if (!notes_->Exists(QVariant(Index))) return false;
    const std::shared_ptr<CNoteEl> note = noteAt(Index);
    if (ScheduleModule::IsNotePropertyWindowOpen(note.get(), true, false)) return false;
    bool cancel = false;
    emit BeforeEdit(Index, cancel);
    if (cancel) return false;
    // A host may remove the note in BeforeEdit.
    if (!notes_->Exists(note.get())) return false;
    auto* dialog = new frmNoteProperties(window());
    dialog->setNote(note);
    dialog->setAmIModal(defaultDialogModal_);
    dialog->setAmIFloater(defaultDialogFloater_ && !defaultDialogModal_);
    if (defaultDialogModal_) {
      dialog->setWindowModality(Qt::ApplicationModal);
      dialog->exec();
    } else {
      dialog->show();
      if (!dialog->isVisible()) {
        dialog->setAmIModal(true);
        dialog->setAmIFloater(false);
        dialog->exec();
      }
    }
    return true;
  });
}

void Notes::CloseAllPropertyWindows() {
  mv::reportErrors(kModule, "CloseAllPropertyWindows", [&] {
    QList<const CNoteEl*> notes;
    for (const std::shared_ptr<CNoteEl>& note : *notes_) notes.append(note.get());
    for (const CNoteEl* note : notes) ScheduleModule::IsNotePropertyWindowOpen(note, false, true);
  });
}

void Notes::makeDefaultNote() {
  mv::reportErrors(kModule, "MakeDefaultNote", [&] {
    const std::shared_ptr<CNoteEl> note = notes_->Add(QString());
    if (!note) return;
    if (EditItem(note->Index())) {
      if (notes_->Exists(note.get())) setSelectedItem(note);
      return;
    }
    if (notes_->Exists(note.get())) notes_->Remove(note->Index());
  });
}

// ---- Mouse and keys ----

bool Notes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        mv::reportErrors(kModule, "lvwNotes_MouseDown", [&] {
          pressButton_ = mv::controls::buttonCode(e->button());
          pressShift_ = mv::controls::shiftCode(e->modifiers());
          pressPoint_ = e->position().toPoint();
          emit MouseDown(pressButton_, pressShift_, pressPoint_.x(), pressPoint_.y());
          timer_->start();
        });
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        emit MouseMove(mv::controls::buttonCode(e->buttons()), mv::controls::shiftCode(e->modifiers()), p.x(), p.y());
        return false;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        timer_->stop();
        const QPoint p = e->position().toPoint();
        emit MouseUp(mv::controls::buttonCode(e->button()), mv::controls::shiftCode(e->modifiers()), p.x(), p.y());
        return false;
      }
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        pressPoint_ = e->position().toPoint();
        onDoubleClick();
        return true;
      }
      case QEvent::DragEnter:
        onDragEnter(static_cast<QDragEnterEvent*>(event));
        return true;
      case QEvent::DragMove:
        onDragMove(static_cast<QDragMoveEvent*>(event));
        return true;
      case QEvent::DragLeave:
        onDragLeave();
        return true;
      case QEvent::Drop:
        onDrop(static_cast<QDropEvent*>(event));
        return true;
      default:
        return false;
    }
  }
  if (watched == list_) {
    // A key the rename box leaves unused (Enter that ends the rename) climbs to the list; it is
    // the box's key, not the list's.
    if (event->type() == QEvent::KeyPress && renameBoxOpen()) return false;
    if (event->type() == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      onKey(e);
      return e->isAccepted();
    }
    if (event->type() == QEvent::KeyRelease) {
      auto* e = static_cast<QKeyEvent*>(event);
      qint16 code = static_cast<qint16>(mv::virtualKeyCode(e->key(), e->modifiers()));
      qint16 shift = mv::controls::shiftCode(e->modifiers());
      emit KeyUp(code, shift);
      const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
      if (e->key() == Qt::Key_F5 && (e->modifiers() & all) == all) mv::ignoreErrors([&] { AboutBox(); });
      return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The rename box is the list's only child on its viewport; it is hidden the moment the rename ends.
bool Notes::renameBoxOpen() const {
  const auto children = list_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  return std::any_of(children.begin(), children.end(), [](const QWidget* w) { return w->isVisible(); });
}

void Notes::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }

void Notes::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) mv::ignoreErrors([&] { applySettings(); });
}

void Notes::onKey(QKeyEvent* event) {
  mv::reportErrors(kModule, "lvwNotes_KeyDown", [&] {
    qint16 code = static_cast<qint16>(mv::virtualKeyCode(event->key(), event->modifiers()));
    qint16 shift = mv::controls::shiftCode(event->modifiers());
    emit KeyDown(code, shift);
    if (!event->text().isEmpty() && event->text().at(0).unicode() < 256) {
      qint16 ascii = static_cast<qint16>(event->text().at(0).unicode());
      emit KeyPress(ascii);
    }
    const std::shared_ptr<CNoteEl> selected = SelectedItem();
    switch (code) {
      case 113:  // F2
        if (allowEdit_ && selected) {
          QString data = list_->item(selected->Index() - 1)->text();
          bool cancel = false;
          emit BeforeEditText(data, cancel);
          // The host may have removed the note, or moved it, in BeforeEditText.
          if (!cancel && notes_->Exists(selected.get())) {
            renamedNote_ = selected;
            list_->editItem(list_->item(selected->Index() - 1));
          }
        }
        event->accept();
        return;
      case 46:  // Delete
        if (allowDelete_ && selected) {
          if (mv::MsgBox(LoadResString(102), mv::pbYesNo | mv::piQuestion, LoadResString(301)) == mv::prYes &&
              notes_->Exists(selected.get()))
            notes_->Remove(selected->Index());
        }
        event->accept();
        return;
      case 13:  // Enter
        if (allowEdit_ && selected) EditItem(selected->Index());
        event->accept();
        return;
      default:
        event->ignore();
    }
  });
}

void Notes::onItemChanged(QListWidgetItem* item) {
  mv::reportErrors(kModule, "lvwNotes_AfterLabelEdit", [&] {
    // A rename belongs to the note it was started on, not to the row: a box the host's removal of
    // its note ends is committed while the next note already stands on that row. A rename whose
    // note is gone is dropped.
    const std::shared_ptr<CNoteEl> note = renamedNote_.lock();
    renamedNote_.reset();
    if (!note || !notes_->Exists(note.get())) return;
    const qint32 position = note->Index();
    if (list_->row(item) + 1 != position) return;
    QString text = item->text();
    note->setText(text);
    emit AfterEditText(position, text);
  });
}

void Notes::onDoubleClick() {
  mv::reportErrors(kModule, "lvwNotes_DblClick", [&] {
    QListWidgetItem* item = list_->itemAt(pressPoint_);
    if (!item) {
      emit NoteDblClick(0);
      if (!allowEdit_) return;
      const std::shared_ptr<CNoteEl> note = notes_->Add(QString());
      // A cancelled add leaves nothing to edit or remove: the last note is someone else's.
      if (!note) return;
      if (!EditItem(note->Index()) && notes_->Exists(note.get())) notes_->Remove(note->Index());
      return;
    }
    const qint32 position = list_->row(item) + 1;
    const std::shared_ptr<CNoteEl> note = noteAt(position);
    emit NoteDblClick(position);
    // The note where it stands after the host's handler; one taken out opens nothing.
    const qint32 now = positionNow(note, notes_);
    if (now > 0 && allowEdit_) EditItem(now);
  });
}

void Notes::onTimer() {
  mv::reportErrors(kModule, "Timer1_Timer", [&] {
    // A release stops the timer, so the button is still down here.
    timer_->stop();
    StartDrag();
  });
}

void Notes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mv::ignoreErrors([&] { list_->setGeometry(0, 0, width(), height()); });
  emit Resize();
}
