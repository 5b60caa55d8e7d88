/*
 * Builds and runs the window around the appointment editor, adding notes, attached files, a flag
 * and browsing to the neighbouring items. RefreshForm takes an item from its collection into the
 * fields and may run again on the same window, as browsing does. Edits to the notes, flag and
 * files stay in the dialog and mark the editor as changed; SaveObject lets the editor check and
 * write its own fields first, then writes the rest to the item and to a series just laid out from
 * it. Saving, deleting, cancelling and the loss of the host all end in finish, which runs once and
 * turns result_ into the dialog's return code.
 */
#include "mvschedule/editors/appointment/frmApptProperties.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <vector>

#include "mvschedule/editors/EditorIcons.h"
#include "mvschedule/editors/appointment/AttachedFileList.h"
#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/recurrence/RecurrenceSeries.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CFileEl.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CFileInfo.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "platform/ClockTimer.h"
#include "platform/DesktopHandler.h"
#include "platform/EditedText.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

namespace {

// Pixels between a tab pane and the editor on it.
constexpr int kPageInset = 6;

constexpr char kModule[] = "frmApptProperties";
// Milliseconds between two looks at whether eventPass_ is still alive.
constexpr int kAliveInterval = 1000;
const QString kNoteIconKey = QStringLiteral("DefaultIcon~!\u00B7\u00C6");

void warn(const QString& text, const QString& title) { mv::MsgBox(text, mv::pbOKOnly | mv::piExclamation, title); }

// Files whose opening may run code: programs, scripts and desktop launchers.
bool mayRunCode(const QFileInfo& file) {
  // The execute permission is enough by itself, whatever type the file has.
  if (file.isExecutable()) return true;
  static const char* const kTypes[] = {
      "application/x-executable",   "application/x-sharedlib",       "application/x-desktop",
      "application/x-shellscript",  "application/x-ms-dos-executable", "application/x-msdownload",
      "application/x-msi",          "application/vnd.microsoft.portable-executable",
      "application/x-bat",          "application/x-ms-shortcut",     "application/x-java-archive",
      "application/x-perl",         "text/x-python",                 "application/x-python-code",
      "application/x-ruby",         "application/javascript",        "application/x-appimage",
      "application/vnd.appimage",   "application/x-deb",             "application/x-rpm"};
  // The type comes from the file's content as well as its name, so a script without an extension
  // can be recognised too.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
  // inherits also accepts types derived from a listed one, so the list need not name every
  // variant.
  for (const char* name : kTypes)
    if (type.inherits(QString::fromLatin1(name))) return true;
  return false;
}

}  // namespace

frmApptProperties::frmApptProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmApptProperties"));
  buildUi();
  // The commands are on the tool bar: Enter in a field (the subject, say) presses no button.
  mv::setEnterButton(this);
  // Created here but started by RefreshForm, so nothing closes the window before an item is
  // loaded.
  timer_ = new mv::ClockTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kAliveInterval);
  connect(timer_, &mv::ClockTimer::timeout, this, &frmApptProperties::onAlive);
  setAmIModal(false);
}

frmApptProperties::~frmApptProperties() { timer_->stop(); }

void frmApptProperties::buildUi() {
  setWindowTitle(ResText(340));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 0, 6, 8);
  layout->setSpacing(4);
  // The window takes its size from its content and the user cannot drag it; layoutForm changes it
  // by giving the pages a new fixed size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setIconSize(QSize(16, 16));
  // The key becomes the action's object name, by which action() finds it later, and one text
  // number serves both caption and tool tip. The handlers use editor_ and the pages only when
  // triggered, so the tool bar can be built before those exist.
  auto add = [&](const char* key, EditorIcons::Kind icon, int tip, const QKeySequence& keys,
                 std::function<void()> handler) {
    QAction* action = toolbar_->addAction(EditorIcons::icon(icon), ResText(tip));
    action->setObjectName(QString::fromLatin1(key));
    action->setToolTip(ResText(tip) + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    action->setShortcut(keys);
    if (handler)
      connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
        // An error in a handler is reported here instead of passing into Qt's event loop.
        mv::reportErrors(kModule, "Toolbar1_ButtonClick", handler);
      });
    return action;
  };
  add("save", EditorIcons::Kind::Save, 760, QKeySequence::Save, [this] { onSave(); });
  toolbar_->addSeparator();
  add("recur", EditorIcons::Kind::Recurrence, 741, QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
    editor_->EditRecurrence();
    UpdateButtons();
  });
  // Qt flips a checkable action before it reports the click; onFlag then sets the check mark from
  // flag_, which is the value that gets saved.
  add("flag", EditorIcons::Kind::Flag, 761, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] { onFlag(); })
      ->setCheckable(true);
  add("clip", EditorIcons::Kind::Clip, 762, QKeySequence::Open, [this] { onClip(); });
  toolbar_->addSeparator();
  add("delete", EditorIcons::Kind::Delete, 763, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { onDelete(); });
  toolbar_->addSeparator();
  add("up", EditorIcons::Kind::Up, 764, QKeySequence::Back, [this] { onBrowse(true); });
  add("down", EditorIcons::Kind::Down, 765, QKeySequence::Forward, [this] { onBrowse(false); });
  layout->addWidget(toolbar_);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  appointmentPage_ = new QWidget(this);
  appointmentPage_->setObjectName(QStringLiteral("appointment"));
  editor_ = new ScheduleProperties(appointmentPage_);
  editor_->setObjectName(QStringLiteral("ScheduleProperties1"));
  // As the form places it: no warning line above the fields.
  editor_->setAllowWarning(false);
  // Inset from the tab pane, so the captions at the left of the fields do not touch its edge.
  editor_->move(kPageInset, 0);

  // Pages start as hidden children, so a page no tab shows is still owned by the dialog.
  notesPage_ = new QWidget(this);
  notesPage_->hide();
  notesPage_->setObjectName(QStringLiteral("notes"));
  auto* notesFrame = new QWidget(notesPage_);
  notesFrame->setObjectName(QStringLiteral("fraNotes"));
  txtNotes_ = new QPlainTextEdit(notesFrame);
  txtNotes_->setObjectName(QStringLiteral("txtNotes"));
  txtNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtNotes_->setTabChangesFocus(true);

  filesPage_ = new QWidget(this);
  filesPage_->hide();
  filesPage_->setObjectName(QStringLiteral("files"));
  auto* filesFrame = new QWidget(filesPage_);
  filesFrame->setObjectName(QStringLiteral("fraFiles"));
  lstFiles_ = new AttachedFileList(filesFrame);
  lstFiles_->setObjectName(QStringLiteral("lstFiles"));

  // The notes page gets no tab here; setAllowNotes inserts it between these two.
  tabs_->addTab(appointmentPage_, ResText(369));
  tabs_->addTab(filesPage_, ResText(766));
  layout->addWidget(tabs_);

  connect(editor_, &ScheduleProperties::Resize, this, &frmApptProperties::layoutForm);
  connect(editor_, &ScheduleProperties::Changed, this, &frmApptProperties::UpdateButtons);
  connect(editor_, &ScheduleProperties::CustomButtonClick, this, [this] {
    mv::reportErrors(kModule, "ScheduleProperties1_CustomButtonClick", [&] {
      if (eventPass_) emit eventPass_->PropertiesCustomButtonClick(keys_ ? *keys_ : CAppointmentDetailCol());
    });
  });
  // Says what failed: the pattern, not the place of the appointment. The dialog stays open.
  connect(editor_, &ScheduleProperties::RecurrenceFailed, this, [] { warn(ResText(742), ResText(310)); });
  // The editor emits this in the middle of its check and reads cancel as soon as the emit returns,
  // so the slot has to run directly, not queued.
  connect(editor_, &ScheduleProperties::ValidateAppointment, this,
          [this](double date, qint32 room, double start, qint32 length, const QString&, const QString&, qint32, bool,
                 const QString&, const QString&, const QString&, qint32 uniqueKey, bool& cancel) {
            mv::reportErrors(kModule, "ScheduleProperties1_ValidateAppointment", [&] {
              // With two or more picked occurrences, an item outside the picked set is refused,
              // and with it the whole save, since the editor checks the members before it writes
              // them.
              if (keys_ && keys_->Count() >= 2 && !keys_->UniqueKeyExists(uniqueKey)) {
                cancel = true;
                return;
              }
              if (conflictWarn_ && eventPass_ && !eventPass_->IsEnabledAreaByValues(date, room, start, length, false))
                warn(ResText(451), ResText(310));
            });
          });
  // Notes typed count as an edit, so browsing saves them and the save button takes them.
  connect(txtNotes_, &QPlainTextEdit::textChanged, this, [this] {
    // RefreshForm sets loadingNotes_ while it fills the box, so loading an item does not count as
    // typing.
    if (!loadingNotes_) editor_->setChanged(true);
  });
  connect(lstFiles_, &AttachedFileList::filesDropped, this, [this](const QStringList& paths) {
    mv::reportErrors(kModule, "lstFiles_OLEDragDrop", [&] { AddFiles(paths); });
  });
  connect(lstFiles_, &AttachedFileList::removeRequested, this, [this](int row) {
    // A row has the same position in lstFiles_ and in files_; OpenFile relies on that, so both are
    // shortened together.
    if (readOnly_ || row < 0 || row >= files_.size()) return;
    files_.removeAt(row);
    // takeItem hands the entry over to the caller, who must delete it.
    delete lstFiles_->takeItem(row);
    editor_->setChanged(true);
  });
  connect(lstFiles_, &AttachedFileList::openRequested, this, &frmApptProperties::OpenFile);
}

// Gives null for a key that buildUi did not add, and the callers use the result unchecked, so the
// keys here and there must match.
QAction* frmApptProperties::action(const char* key) const {
  return toolbar_->findChild<QAction*>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
}

// Null before an item is loaded, or when the collection's parent is not a Schedule; callers test
// for that.
Schedule* frmApptProperties::owner() const {
  return items_ ? qobject_cast<Schedule*>(items_->Parent()) : nullptr;
}

QString frmApptProperties::EditedGroupId() const { return item_ ? item_->GroupId() : QString(); }

// ---- Properties ----

void frmApptProperties::setGroupApptKeys(std::shared_ptr<CAppointmentDetailCol> value) {
  // The editor gets the same key collection, not a copy, so its series save and the flag writing
  // in SaveObject go through the same occurrences.
  keys_ = std::move(value);
  editor_->setGroupApptKeys(keys_);
}

void frmApptProperties::setAllowRecurrences(bool value) {
  allowRecurrences_ = value;
  editor_->setAllowRecurrences(value);
}

void frmApptProperties::setAllowNotes(bool value) {
  allowNotes_ = value;
  // Looking up the tab first makes repeated calls harmless. removeTab does not delete the page, so
  // it can be inserted again later with its text.
  const int index = tabs_->indexOf(notesPage_);
  if (value && index < 0) tabs_->insertTab(1, notesPage_, ResText(337));
  if (!value && index >= 0) tabs_->removeTab(index);
}

void frmApptProperties::setAmIModal(bool value) {
  amIModal_ = value;
  // Changing the window flags hides a window that is showing, so its state is noted first and it
  // is shown again afterwards.
  const bool wasVisible = isVisible();
  Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // A modeless dialog is a window of its own that can be minimised.
  flags |= value ? Qt::Dialog : (Qt::Window | Qt::WindowMinimizeButtonHint);
  setWindowFlags(flags);
  if (wasVisible) show();
}

void frmApptProperties::setAmIFloater(bool value) {
  amIFloater_ = value;
  editor_->setRecurrenceDialogFloater(value);
}

void frmApptProperties::setCustomIconFlag(const QPixmap& value) {
  customIconFlag_ = value;
  // A null pixmap brings back the built-in icon.
  action("flag")->setIcon(value.isNull() ? EditorIcons::icon(EditorIcons::Kind::Flag) : QIcon(value));
}

void frmApptProperties::setCustomIconRecurrence(const QPixmap& value) {
  customIconRecurrence_ = value;
  action("recur")->setIcon(value.isNull() ? EditorIcons::icon(EditorIcons::Kind::Recurrence) : QIcon(value));
}

// ---- Loading ----

void frmApptProperties::listenTo(CScheduleCol* items) {
  // Returning early for the same collection keeps a second connection from forming, which would
  // run onGoRefresh twice for each signal.
  if (items_ == items) return;
  if (items_) disconnect(items_, &CScheduleCol::GoRefresh, this, nullptr);
  items_ = items;
  if (items) connect(items, &CScheduleCol::GoRefresh, this, &frmApptProperties::onGoRefresh);
}

// Loads one item, for the first display and for each browsing step. The editor receives its
// settings and lists before the item, and Refresh then fills the fields from all of them. The last
// parameter is ignored.
void frmApptProperties::RefreshForm(qint32 lTimeFormat, bool bAllowEventHeader, bool bReadOnly,
                                    const std::shared_ptr<CScheduleEl>& item, CCategoryCol* oCategories,
                                    CProviderCol* oProviders, CRoomCol* oRooms, bool bUseSeries, bool) {
  mv::reportErrors(kModule, "RefreshForm", [&] {
    if (!item) return;
    // Comes first because owner() and the caption below read items_, which this sets.
    listenTo(item->Parent());
    item_ = item;
    const QString word = items_ ? items_->AppointmentsSingular() : QString();
    tabs_->setTabText(tabs_->indexOf(appointmentPage_), word.isEmpty() ? ResText(369) : word);
    categories_ = oCategories;
    providers_ = oProviders;
    rooms_ = oRooms;

    editor_->setConflictWarn(conflictWarn_);
    editor_->setAllowActivities(allowActivities_);
    // Remembered so that CancelEdit can take an unsaved new item out of its collection again.
    newItem_ = item->IsNew();
    useSeries_ = bUseSeries;

    Schedule* schedule = owner();
    readOnly_ = bReadOnly;
    txtNotes_->setReadOnly(bReadOnly);
    if (allowNotes_) {
      loadingNotes_ = true;
      mv::loadText(txtNotes_, item->Notes());
      loadingNotes_ = false;
    }
    flag_ = item->IsFlagged();
    action("flag")->setChecked(flag_);

    // Without an owning schedule files are not allowed, and both the tab and the button go.
    filesAllowed_ = schedule && schedule->AllowFiles();
    const int filesTab = tabs_->indexOf(filesPage_);
    if (!filesAllowed_ && filesTab >= 0) tabs_->removeTab(filesTab);
    if (filesAllowed_ && filesTab < 0) tabs_->addTab(filesPage_, ResText(766));
    action("clip")->setVisible(filesAllowed_);

    // A working copy: adding and removing change files_ alone, and the item's own collection stays
    // as it is until SaveObject.
    files_.clear();
    if (CFileCol* attached = item->Files())
      for (const auto& file : *attached) files_.append(file->FileName());
    LoadFiles(0);

    // An empty or absent list turns its field off even where the setting allows it.
    editor_->setAllowCategory(oCategories && oCategories->Count() > 0 ? allowCategory_ : false);
    editor_->setAllowProvider(oProviders && oProviders->Count() > 0 ? allowProvider_ : false);

    // Hidden while the settings change one by one, so that the steps in between are not shown.
    editor_->hide();
    editor_->setUseRecurrentSeries(bUseSeries);
    editor_->setAllowEventHeader(bAllowEventHeader);
    editor_->setViewMode(viewMode_);
    editor_->setTimeFormat(lTimeFormat);
    editor_->setReadOnly(bReadOnly);
    editor_->setCategories(oCategories);
    editor_->setProviders(oProviders);
    editor_->setRooms(oRooms);
    editor_->setSelectedItem(item);
    editor_->Refresh();
    editor_->show();
    // These are the view modes in which the editor reads and writes a room; in the others the
    // choice would have no effect.
    editor_->setAllowRoom(viewMode_ == 1 || viewMode_ == 2 || viewMode_ == 4 || viewMode_ == 5 || viewMode_ == 6 ||
                          viewMode_ == 7);

    layoutForm();
    // Filling the fields may have marked the editor as changed. It is cleared before
    // UpdateButtons, which keeps the save button off for a new item nobody has edited.
    editor_->setChanged(false);
    UpdateButtons();
    timer_->start();
  });
}

void frmApptProperties::onGoRefresh(qint32 index) {
  mv::reportErrors(kModule, "ScheduleItems_GoRefresh", [&] {
    // Index 0, which SaveObject raises after writing, is ignored here, as is any index other than
    // that of the item on show.
    if (index <= 0 || !item_ || index != item_->Index()) return;
    // A change made elsewhere is shown only while nothing typed here would be overwritten.
    if (editor_->IsChanged()) return;
    editor_->Refresh();
    editor_->setChanged(false);
  });
}

void frmApptProperties::layoutForm() {
  mv::ignoreErrors([&] {
    // The inset counts on both sides: an editor 400 pixels wide gives pages of 412. All pages get
    // the same size, so changing tabs does not resize the window.
    const QSize size = editor_->size() + QSize(2 * kPageInset, 0);
    appointmentPage_->setFixedSize(size);
    notesPage_->setFixedSize(size);
    filesPage_->setFixedSize(size);
    // Comes to 8 pixels, left free below the notes and the file list: a page 300 high gives them
    // 292.
    const int margin = static_cast<int>(std::lround(120 / 15.0));
    for (QWidget* frame : {txtNotes_->parentWidget(), lstFiles_->parentWidget()}) frame->setGeometry(QRect(QPoint(), size));
    txtNotes_->setGeometry(0, 0, size.width(), std::max(0, size.height() - margin));
    lstFiles_->setGeometry(txtNotes_->geometry());
    // Applies the new page sizes at once instead of at the next pass of the event loop.
    if (layout()) layout()->activate();
  });
}

// ---- Buttons ----

void frmApptProperties::UpdateButtons() {
  mv::reportErrors(kModule, "UpdateButtons", [&] {
    const Schedule* schedule = owner();
    const qint32 keyCount = keys_ ? keys_->Count() : 0;
    // A new item needs an edit before it can be saved; an existing one can be saved unchanged.
    action("save")->setEnabled(!readOnly_ && !(newItem_ && !editor_->IsChanged()));
    // Not for a series edit, whose save writes the picked occurrences and lays out no pattern.
    action("recur")->setEnabled(keyCount < 2 && allowRecurrences_ && RecurrenceSeries::IsRecurrenceViewmode(viewMode_) &&
                                !readOnly_ && !useSeries_);
    action("flag")->setEnabled(!readOnly_);
    action("clip")->setEnabled(!readOnly_ && filesAllowed_);
    // Deleting takes out one item, so it is off when two or more occurrences are picked.
    action("delete")->setEnabled(schedule && schedule->AllowDelete() && keyCount < 2 && !readOnly_);
    const bool browse = allowBrowse_ && !useSeries_ && item_;
    // browse is false without an item, and the test stops there, so item_ is not used while null.
    action("up")->setEnabled(browse && item_->PreviousVisible() != nullptr);
    action("down")->setEnabled(browse && item_->NextVisible() != nullptr);
  });
}

// True means everything was written. The notes and the editor's fields are checked before the
// first write; the parameter is ignored.
bool frmApptProperties::SaveObject(bool) {
  return mv::reportErrors(kModule, "SaveObject", false, [&] {
    // Notes typed or pasted that no file keeps are refused before anything is written.
    if (allowNotes_ && mv::textEdited(txtNotes_) && !mv::dialogs::savableText(txtNotes_, false)) {
      // The first check was silent; the second shows its message once the notes page is in front,
      // so the user sees the text it is about.
      tabs_->setCurrentWidget(notesPage_);
      mv::dialogs::savableText(txtNotes_, true);
      return false;
    }
    // Asked separately because the editor's Save returns true without any check when nothing has
    // changed.
    if (!editor_->IsValid(true)) return false;
    if (!editor_->Save()) return false;
    const std::shared_ptr<CScheduleEl> item = editor_->SelectedItem();
    if (!item) {
      warn(QStringLiteral("The 'ScheduleProperties' control does not have a selected item.\r\n"
                          "Please contact Morvellan with this error."),
           QStringLiteral("Error!"));
      return false;
    }
    // A series the editor has just laid out from the item is made of copies of it, taken before
    // the notes, the flag and the files were written: they get them too.
    std::vector<std::shared_ptr<CScheduleEl>> copies{item};
    // The members are recognised by the item's group id, read after the save, when a newly laid
    // out series has its group. The item itself already stands first in the list.
    if (!useSeries_ && editor_->Recurrence())
      if (CScheduleCol* items = item->Parent())
        for (const auto& member : *items)
          if (member != item && member->GroupId().compare(item->GroupId(), Qt::CaseInsensitive) == 0)
            copies.push_back(member);
    // Notes the user left alone stay as they were (the box shows CR LF as LF).
    if (allowNotes_)
      for (const auto& copy : copies) copy->setNotes(mv::textToStore(txtNotes_, copy->Notes()));
    if (useSeries_) {
      if (!keys_) {
        warn(QStringLiteral("The 'GroupApptKeys' object has not been set.\r\nPlease contact Morvellan with this error."),
             QStringLiteral("Error!"));
        return false;
      }
      if (CScheduleCol* items = item->Parent()) {
        // Each picked occurrence is looked up by its unique key, since positions may have shifted;
        // index 0 means it is gone, and it is skipped.
        for (const auto& key : *keys_) {
          const qint32 index = items->GetUniqueIndex(key->UniqueKey());
          if (index == 0) continue;
          if (auto member = items->Item(ItemKey(index))) member->setIsFlagged(flag_);
        }
      }
    } else {
      for (const auto& copy : copies) copy->setIsFlagged(flag_);
    }
    // files_ holds the complete list, so each collection is emptied and filled anew. Adding
    // without Clear would double the files that were there before.
    for (const auto& copy : copies) {
      if (CFileCol* attached = copy->Files()) {
        attached->Clear();
        for (const QString& file : files_) attached->Add(file);
      }
    }
    // Saved means kept: a later cancel (after browsing back to it) must not take it out again.
    item->setIsNew(false);
    if (item == item_) newItem_ = false;
    if (CScheduleCol* items = item->Parent()) items->RaiseGoRefresh(0);
    result_ = DialogResult::accepted();
    return true;
  });
}

void frmApptProperties::onSave() {
  // A refused save keeps the window open with everything the user typed.
  if (!SaveObject(true)) return;
  newItem_ = false;
  finish();
}

void frmApptProperties::onDelete() {
  if (!item_ || !items_) return;
  // Keeps the item alive while the collection lets go of it.
  const std::shared_ptr<CScheduleEl> item = item_;
  // When the removal does not take place, the window stays open on the item.
  if (!items_->Remove(ItemKey(item), ResText(102), false)) return;
  result_ = DialogResult::deleted();
  finish();
}

void frmApptProperties::onFlag() {
  flag_ = !flag_;
  // The flag reaches the item only in SaveObject; marking the editor changed makes browsing save
  // it too.
  editor_->setChanged(true);
  action("flag")->setChecked(flag_);
  UpdateButtons();
}

void frmApptProperties::onClip() {
  tabs_->setCurrentWidget(filesPage_);
  const std::optional<QString> chosen =
      mv::PromptService::current().chooseOpenFile(QStringLiteral("Open"), QStringLiteral("All Files (*)"));
  // No choice and an empty path both leave the list as it was.
  if (chosen && !chosen->isEmpty()) AddFiles({*chosen});
  UpdateButtons();
}

void frmApptProperties::AddFiles(const QStringList& paths) {
  mv::reportErrors(kModule, "AddFiles", [&] {
    if (readOnly_ || paths.isEmpty()) return;
    // The old count is the first new row: with 3 files held and 2 added, LoadFiles(3) appends rows
    // 3 and 4. A path added twice gets two rows.
    const int first = static_cast<int>(files_.size());
    files_.append(paths);
    LoadFiles(first);
    editor_->setChanged(true);
  });
}

// Appends a row for each path from first on; 0 empties the list and builds it anew.
void frmApptProperties::LoadFiles(int first) {
  mv::reportErrors(kModule, "LoadFiles", [&] {
    if (first == 0) lstFiles_->clear();
    const CFileInfo info;
    const QIcon fallback = EditorIcons::icon(EditorIcons::Kind::Note);
    for (int i = first; i < files_.size(); ++i) {
      const QString& path = files_[i];
      const QString extension = info.GetExtension(path).toLower();
      // Icons are kept per lower-case extension, so "A.PDF" and "b.pdf" share one lookup. A null
      // icon is not kept: the file shows the note icon, and the next one with that extension is
      // looked up again.
      if (!extensionIcons_.contains(extension)) {
        const QIcon icon = info.GetDefaultIcon(path);
        if (!icon.isNull()) extensionIcons_.insert(extension, icon);
      }
      auto* entry = new QListWidgetItem(extensionIcons_.value(extension, fallback), FileOps::StripToFileName(path));
      entry->setToolTip(path);
      entry->setData(Qt::UserRole, path);
      lstFiles_->addItem(entry);
    }
  });
}

void frmApptProperties::OpenFile(int row) {
  mv::reportErrors(kModule, "OpenFile", [&] {
    if (row < 0 || row >= files_.size()) return;
    const QFileInfo file(files_[row]);
    // Only a file that is there opens, and one that may run code only when the user says so.
    if (!file.exists() || !file.isFile()) {
      warn(QStringLiteral("The file \"%1\" does not exist or is not a file.").arg(file.filePath()), ResText(766));
      return;
    }
    if (mayRunCode(file)) {
      const QString question =
          QStringLiteral("\"%1\" is a program or a launcher; opening it runs it on this computer.\r\n\r\n"
                         "Do you wish to open it?")
              .arg(file.filePath());
      // The second button, No, is the default, so pressing Enter without reading does not start
      // the program.
      if (mv::MsgBox(question, mv::pbYesNo | mv::piExclamation | mv::pdDefaultButton2, ResText(766)) != mv::prYes)
        return;
    }
    // The absolute path does not depend on the working directory of whatever opens the file.
    mv::DesktopHandler::current().openFile(file.absoluteFilePath());
  });
}

void frmApptProperties::onBrowse(bool up) {
  // Clicks and shortcuts must not start another step while this one saves and loads, perhaps with
  // a message box open.
  setEnabled(false);
  // Its destructor enables the window again on every way out, and only then sets the buttons for
  // whichever item is showing.
  struct Enable {
    frmApptProperties* form;
    ~Enable() {
      form->setEnabled(true);
      form->UpdateButtons();
    }
  } enable{this};
  // A refused save stops here, on the item the user was editing.
  if (editor_->IsChanged() && !SaveObject(false)) return;
  if (!item_) return;
  // Taken after the save, since a changed date or time can give the item different neighbours.
  const std::shared_ptr<CScheduleEl> next = up ? item_->PreviousVisible() : item_->NextVisible();
  if (!next) return;
  RefreshForm(editor_->TimeFormat(), editor_->AllowEventHeader(), readOnly_, next, categories_, providers_, rooms_,
              useSeries_, false);
}

// ---- Closing ----

void frmApptProperties::onAlive() {
  mv::reportErrors(kModule, "Timer1_Timer", [&] {
    // A missing eventPass_ counts as a dead host, so it has to be set before the first tick, about
    // a second after RefreshForm. Unload does not go through CancelEdit, so edits are dropped
    // without a cancel being reported.
    if (!eventPass_ || !eventPass_->IsAlive()) Unload();
  });
}

void frmApptProperties::CancelEdit() {
  mv::reportErrors(kModule, "CancelEdit", [&] {
    result_ = DialogResult::cancelled();
    const std::shared_ptr<CScheduleEl> item = item_;
    // A new item already stands in the collection while it is edited, so cancelling must remove
    // it; one without a parent has been taken out already.
    if (newItem_ && item && items_ && item->Parent()) items_->Remove(ItemKey(item), QString(), false);
    if (item && eventPass_) emit eventPass_->PropertiesCancelClick(item->Index());
  });
}

// Escape arrives here through QDialog. Once finished_ is set there is nothing left to cancel.
void frmApptProperties::reject() {
  if (finished_) return;
  CancelEdit();
  finish();
}

void frmApptProperties::closeEvent(QCloseEvent* event) {
  // finish may close the window itself and lead back here, and closing after a save must not
  // cancel; finished_ covers both. QDialog's own handler is not called, as it would call reject.
  if (!finished_) {
    CancelEdit();
    finish();
  }
  event->accept();
}

void frmApptProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog of its own opens in the middle of the screen (one with a parent is placed over it).
  if (!centred_ && !parentWidget()) {
    // Set once, so showing the window again leaves it where the user moved it.
    centred_ = true;
    // The screen under the mouse pointer, or the primary one when the pointer is on none.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()) ? QGuiApplication::screenAt(QCursor::pos())
                                                                     : QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  // What the user types at once belongs in the subject.
  if (!event->spontaneous()) {
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // keeps the tab and focus the user had.
    tabs_->setCurrentWidget(appointmentPage_);
    editor_->FocusSubject();
    // Opened from a click or a key in the schedule's window: the keys that follow are meant for
    // this window, not for the one that opened it.
    activateWindow();
  }
}

void frmApptProperties::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // An activation gives the editor the focus, unless the user left it in a field of the dialog.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QWidget* current = focusWidget();
    // No focus, a hidden widget, the tab bar and the tool bar all count as not being in a field.
    // On the other tabs the focus stays where it is.
    if (!current || !current->isVisible() || current == tabs_->tabBar() || toolbar_->isAncestorOf(current))
      if (tabs_->currentWidget() == appointmentPage_) editor_->FocusSubject();
  }
}

void frmApptProperties::keyPressEvent(QKeyEvent* event) {
  // F1 is swallowed here; other keys go on to QDialog, which handles Escape.
  if (event->key() == Qt::Key_F1) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmApptProperties::Unload() { finish(); }

// The one way out for every kind of closing. The guard comes first because the calls below can
// lead back here through reject or closeEvent.
void frmApptProperties::finish() {
  if (finished_) return;
  finished_ = true;
  timer_->stop();
  // Done means gone for the one-dialog-per-item rule, even before the window is deleted.
  EditorWindowRegistry::instance().Unregister(this);
  emit unloaded();
  // Drops every connection from the collection, so a late refresh does not reach a finished
  // window.
  if (items_) disconnect(items_, nullptr, this, nullptr);
  // A deletion also returns Rejected, so a caller that must tell it from a cancel needs result_,
  // not the return code.
  QDialog::done(result_.outcome == DialogResult::Accepted ? QDialog::Accepted : QDialog::Rejected);
  // Deferred because finish runs inside this window's own event handlers and tool bar slots, which
  // still use it after the return.
  if (deleteWhenDone_) deleteLater();
}

void frmApptProperties::Activate() {
  // show() alone would leave a minimised window minimised.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}
