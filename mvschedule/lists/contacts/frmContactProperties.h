#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "mvschedule/grid/surface/DialogResult.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/transfer/EditorWindow.h"

class CContactCol;
class CContactEl;
class CEventPass;
class ContactProperties;
class QAction;
class QPlainTextEdit;
class QTabWidget;

// The library's contact dialog: the contact editor on a "Contact" tab, the notes on a "Notes" tab,
// and a toolbar to save and close, remove the contact, and go to the previous or next contact.
// Closing it with unsaved changes asks whether to save them. It is an EditorWindow, so asking to
// edit its contact again brings it forward. Module name in error reports: "frmContactProperties".
//
// Child widgets: "toolbar" with the actions "save", "delete", "up", "down"; "tabStrip";
// "ContactProperties1"; "txtNotes".
class frmContactProperties : public QDialog, public EditorWindow {
  Q_OBJECT

 public:
  explicit frmContactProperties(QWidget* parent = nullptr);
  ~frmContactProperties() override;

  std::shared_ptr<CContactEl> Contact() const { return contact_; }
  void setContact(const std::shared_ptr<CContactEl>& contact);
  void setAmIModal(bool value);
  void setAmIFloater(bool value);
  QString PhoneMask() const;
  void setPhoneMask(const QString& value);
  void setAllowBrowse(bool value);
  void setEventPass(CEventPass* relay) { eventPass_ = relay; }

  // Shows the dialog modally and returns how it ended: saved, cancelled or the contact deleted.
  DialogResult::Outcome showModal();
  DialogResult::Outcome Result() const { return result_; }
  ContactProperties* editor() const { return editor_; }
  QAction* action(const char* key) const;

  // EditorWindow.
  Kind EditorKind() const override { return Kind::Contact; }
  const void* EditedObject() const override { return contact_.get(); }
  void Activate() override;
  // Closes without asking and without a result of its own.
  void Unload() override;

  // Esc cancels.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildUi();
  void UpdateButtons();
  bool SaveForm();
  // Writes the notes into the contact when the user changed them.
  void saveNotes();
  void ProcessApply();
  void ProcessCancel();
  void saveAndClose();
  void deleteContact();
  void browse(int step);
  void closeByCode();

  std::shared_ptr<CContactEl> contact_;
  QPointer<CContactCol> collection_;
  QMetaObject::Connection refreshConnection_;
  QPointer<CEventPass> eventPass_;
  bool amIModal_ = true;
  bool amIFloater_ = false;
  bool allowBrowse_ = true;
  bool notesChanged_ = false;
  bool loading_ = false;
  bool closingByCode_ = false;
  DialogResult::Outcome result_ = DialogResult::Cancelled;

  ContactProperties* editor_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QAction* save_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* up_ = nullptr;
  QAction* down_ = nullptr;
};
