/*
 * Edits the fields and notes of one contact at a time and can step through the collection it
 * belongs to. setContact loads both tabs and follows the collection's refresh signal; later edits
 * set changed flags, from which UpdateButtons enables the actions. Saving writes the fields and
 * the notes back to the contact before GoAfterEdit announces the edit. The tool bar and Esc record
 * the outcome first and then close by code, which keeps closeEvent from asking. closeEvent finally
 * translates the recorded outcome into the dialog's own result code.
 */
#include "mvschedule/lists/contacts/frmContactProperties.h"

#include <QAction>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "mvschedule/editors/EditorIcons.h"
#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/ContactProperties.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EditedText.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

frmContactProperties::frmContactProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmContactProperties"));
  buildUi();
  // The commands are on the tool bar: Enter in a field presses no button.
  mv::setEnterButton(this);
  setAmIModal(true);
}

// The slot reads contact_ and editor_. Qt would drop the connection only in the QObject
// destructor, after this class's members are gone.
frmContactProperties::~frmContactProperties() { QObject::disconnect(refreshConnection_); }

void frmContactProperties::buildUi() {
  setWindowTitle(ResText(340));
  auto* layout = new QVBoxLayout(this);
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  auto add = [&](const char* key, EditorIcons::Kind icon, int tip, const QKeySequence& shortcut) {
    auto* a = toolbar->addAction(EditorIcons::icon(icon), ResText(tip));
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(ResText(tip));
    a->setShortcut(shortcut);
    return a;
  };
  save_ = add("save", EditorIcons::Kind::Save, 760, QKeySequence::Save);
  delete_ = add("delete", EditorIcons::Kind::Delete, 763, QKeySequence(Qt::CTRL | Qt::Key_Delete));
  up_ = add("up", EditorIcons::Kind::Up, 764, QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  down_ = add("down", EditorIcons::Kind::Down, 765, QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  connect(save_, &QAction::triggered, this, &frmContactProperties::saveAndClose);
  connect(delete_, &QAction::triggered, this, &frmContactProperties::deleteContact);
  connect(up_, &QAction::triggered, this, [this] { browse(-1); });
  connect(down_, &QAction::triggered, this, [this] { browse(1); });
  layout->addWidget(toolbar);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabStrip"));
  editor_ = new ContactProperties(tabs_);
  editor_->setObjectName(QStringLiteral("ContactProperties1"));
  connect(editor_, &ContactProperties::ChangedEvent, this, &frmContactProperties::UpdateButtons);
  notes_ = new QPlainTextEdit(tabs_);
  notes_->setObjectName(QStringLiteral("txtNotes"));
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    // setContact fills the box while loading_ is set; that text is not a change by the user.
    if (loading_) return;
    notesChanged_ = true;
    // Changed notes are saved by "save" as the fields are.
    UpdateButtons();
  });
  tabs_->addTab(editor_, ResText(633));
  tabs_->addTab(notes_, ResText(337));
  layout->addWidget(tabs_);
  mv::dialogs::swallowHelpKey(this);
}

QAction* frmContactProperties::action(const char* key) const {
  for (QAction* a : {save_, delete_, up_, down_})
    if (a->objectName() == QLatin1String(key)) return a;
  return nullptr;
}

void frmContactProperties::setContact(const std::shared_ptr<CContactEl>& contact) {
  mv::reportErrors("frmContactProperties", "Contact [Set]", [&] {
    contact_ = contact;
    editor_->setContact(contact);
    loading_ = true;
    // Without this, every step to another contact would add one more connection to the collection.
    QObject::disconnect(refreshConnection_);
    if (!contact) {
      // With no contact the box is empty and locked, and the null collection turns both browse
      // actions off in UpdateButtons.
      notes_->clear();
      notes_->setEnabled(false);
      collection_ = nullptr;
    } else {
      mv::loadText(notes_, contact->Notes());
      notes_->setEnabled(true);
      collection_ = contact->Parent();
      if (collection_) {
        // The index is asked for when the signal arrives, because a contact's position can change
        // while it is open. Signals for other positions are ignored.
        refreshConnection_ = connect(collection_.data(), &CContactCol::GoRefresh, this, [this](qint32 index) {
          if (index > 0 && contact_ && index == contact_->Index()) editor_->Refresh();
        });
      }
      editor_->setChanged(false);
    }
    loading_ = false;
    // Cleared before UpdateButtons, which reads it to decide whether saving is possible.
    notesChanged_ = false;
    UpdateButtons();
  });
}

void frmContactProperties::setAmIModal(bool value) {
  amIModal_ = value;
  // Changing window flags hides a window that is already shown, and a new modality takes effect
  // only at the next show, so this belongs before showing the dialog.
  setWindowFlag(Qt::WindowMinimizeButtonHint, !value);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowModality(value ? Qt::ApplicationModal : Qt::NonModal);
}

void frmContactProperties::setAmIFloater(bool value) {
  amIFloater_ = value;
  setWindowFlag(Qt::WindowStaysOnTopHint, value);
}

QString frmContactProperties::PhoneMask() const { return editor_->PhoneMask(); }
void frmContactProperties::setPhoneMask(const QString& value) { editor_->setPhoneMask(value); }

void frmContactProperties::setAllowBrowse(bool value) {
  allowBrowse_ = value;
  UpdateButtons();
}

void frmContactProperties::UpdateButtons() {
  // Positions count from 1, and 0 means no contact or one outside a collection. Of 3 contacts, the
  // first can only go down, the third only up, and index 0 neither way.
  const qint32 index = contact_ ? contact_->Index() : 0;
  const qint32 count = collection_ ? collection_->Count() : 0;
  save_->setEnabled(editor_->Changed() || notesChanged_);
  up_->setEnabled(allowBrowse_ && index >= 2);
  down_->setEnabled(allowBrowse_ && index >= 1 && index < count);
}

// Returns true only when the contact still has a place in its collection. Otherwise nothing is
// written and the dialog closes.
bool frmContactProperties::SaveForm() {
  notesChanged_ = false;
  if (contact_ && contact_->Index() > 0) {
    editor_->Save();
    saveNotes();
    return true;
  }
  closeByCode();
  return false;
}

// Notes the user left alone stay as stored: the box shows CR LF as LF and some spaces and
// separators otherwise, and would write them back so.
void frmContactProperties::saveNotes() {
  if (mv::textEdited(notes_)) contact_->setNotes(notes_->toPlainText());
}

void frmContactProperties::ProcessApply() {
  if (!contact_ || contact_->Index() == 0) return;
  editor_->Save();
  // The notes go with the fields: browsing on must not drop what was typed on the Notes tab.
  saveNotes();
  notesChanged_ = false;
  // Raised after both saves, so that listeners read the new values.
  if (collection_) collection_->RaiseGoRefresh(contact_->Index());
  contact_->GoAfterEdit();
  editor_->setChanged(false);
}

void frmContactProperties::ProcessCancel() {
  result_ = DialogResult::Cancelled;
  // The relay is held by a QPointer, so one that has been destroyed is skipped. Index 0 stands for
  // no contact.
  if (eventPass_) emit eventPass_->PropertiesCancelClick(contact_ ? contact_->Index() : 0);
}

void frmContactProperties::saveAndClose() {
  mv::reportErrors("frmContactProperties", "Toolbar1_ButtonClick", [&] {
    // Set before SaveForm, which may close the dialog itself, and before hide(), which ends the
    // event loop of a modal run.
    result_ = DialogResult::Accepted;
    if (SaveForm()) {
      hide();
      contact_->GoAfterEdit();
    }
    closeByCode();
  });
}

void frmContactProperties::deleteContact() {
  mv::reportErrors("frmContactProperties", "Toolbar1_ButtonClick", [&] {
    const auto contact = contact_;
    // A contact that has already lost its place is not removed again, but the dialog still ends as
    // Deleted.
    if (contact && collection_ && contact->Index() > 0) collection_->Remove(contact->Index(), QString());
    result_ = DialogResult::Deleted;
    closeByCode();
  });
}

void frmContactProperties::browse(int step) {
  mv::reportErrors("frmContactProperties", "Toolbar1_ButtonClick", [&] {
    if (!contact_ || !collection_) return;
    // Moving on stores unsaved changes without asking. This happens even at either end of the
    // list, where the step itself then leads nowhere.
    if (editor_->Changed() || notesChanged_) ProcessApply();
    const qint32 index = contact_->Index() + step;
    // Stepping back from position 1 gives 0 and is ignored, so browsing does not wrap around.
    if (index >= 1 && index <= collection_->Count()) setContact(collection_->Item(index));
    UpdateButtons();
  });
}

void frmContactProperties::closeByCode() {
  // Tells closeEvent to skip the question and the cancel signal; closeEvent clears it again.
  closingByCode_ = true;
  close();
}

void frmContactProperties::Activate() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// The outcome stays as last recorded, Cancelled unless something set it, and no cancel signal is
// sent.
void frmContactProperties::Unload() { closeByCode(); }

DialogResult::Outcome frmContactProperties::showModal() {
  setAmIModal(true);
  exec();
  // exec() can only tell accepted from rejected, so the outcome is taken from result_, which also
  // knows Deleted.
  return result_;
}

void frmContactProperties::reject() {
  ProcessCancel();
  closeByCode();
}

// The base class version is not called: it would call reject(), which closes the dialog again.
void frmContactProperties::closeEvent(QCloseEvent* event) {
  if (!closingByCode_) {
    // A close by the user with unsaved changes, of the notes or of the contact's fields, asks.
    if (notesChanged_ || editor_->Changed()) {
      switch (mv::MsgBox(QStringLiteral("Do you wish to save the changes?"), mv::pbYesNoCancel | mv::piQuestion,
                         QStringLiteral("Save?"))) {
        case mv::prYes:
          SaveForm();
          result_ = DialogResult::Accepted;
          // Announced only for a contact that still has a place, the same condition under which
          // SaveForm writes.
          if (contact_ && contact_->Index() > 0) contact_->GoAfterEdit();
          break;
        case mv::prNo: ProcessCancel(); break;
        // Cancel keeps the dialog open, with its edits and its connection to the collection
        // intact.
        default: event->ignore(); return;
      }
    } else {
      ProcessCancel();
    }
  }
  // Reset so that a dialog shown again asks when the user closes it.
  closingByCode_ = false;
  QObject::disconnect(refreshConnection_);
  event->accept();
  // done() hides the dialog and ends a modal run. A deleted contact counts as rejected here.
  QDialog::done(result_ == DialogResult::Accepted ? QDialog::Accepted : QDialog::Rejected);
}
