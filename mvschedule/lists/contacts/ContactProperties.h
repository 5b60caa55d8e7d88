#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class CContactEl;
class ContactDateField;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
namespace mv {
class PropertyBag;
}

// The contact editor control: the main fields of one contact in text boxes and date pickers,
// telephone numbers formatted with PhoneMask when a box is left, buttons that open the e-mail
// program and the web page. Every edit raises Changed; Save writes the fields back. Module name in
// error reports: "ContactProperties".
//
// Child widgets: txtFName, txtLName, txtCompany, dtBirthDate and dtAnniversary (each with its
// check box chkBirthDate, chkAnniversary: checked when there is a date), txtAddress,
// txtPhoneBusiness, txtPhoneHome, txtPhoneBusinessFax, txtPhoneMobile, txtEMail,
// txtHomePageAddress, imgEmail, imgWeb.
class ContactProperties : public QWidget {
  Q_OBJECT

 public:
  explicit ContactProperties(QWidget* parent = nullptr);
  ~ContactProperties() override;

  // The mask of the four telephone boxes ("(000) 000-0000"); a change reloads the fields.
  QString PhoneMask() const { return phoneMask_; }
  void setPhoneMask(const QString& value);
  // An edit since the last load or save (False). Setting True raises Changed.
  bool Changed() const { return changed_; }
  void setChanged(bool value);
  // (True) A disabled editor shows its fields greyed and takes no input; reloads the fields.
  bool Enabled() const { return enabled_; }
  void setEnabled(bool value);
  // The contact shown (none at first); setting one loads its fields.
  std::shared_ptr<CContactEl> Contact() const { return contact_; }
  void setContact(const std::shared_ptr<CContactEl>& contact);
  // Loads the fields from the contact; Changed becomes False.
  void Refresh();
  // Writes the fields the user changed into the contact when it is in a collection (names re-sort
  // it), then GoRefresh(0) on the collection; Changed becomes False. A field left as it was loaded
  // keeps the contact's value as it stands; a date field emptied writes an empty text.
  void Save();
  void AboutBox();
  // Opens the e-mail address or the web page through the desktop, when the text makes a safe link.
  void OpenEmail();
  void OpenWebPage();

  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

 signals:
  void ChangedEvent();
  void propertyChanged(const QString& propertyName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildUi();
  void markChanged();
  // What Save would write, field by field, in the order it writes them.
  QStringList fieldValues() const;
  // The web address in the palette's link colour, light or dark.
  void applyLinkColor();

  std::shared_ptr<CContactEl> contact_;
  bool enabled_ = true;
  bool changed_ = false;
  bool loading_ = false;
  QString phoneMask_ = QStringLiteral("(000) 000-0000");

  QLineEdit* first_ = nullptr;
  QLineEdit* last_ = nullptr;
  QLineEdit* company_ = nullptr;
  ContactDateField* birthday_ = nullptr;
  ContactDateField* anniversary_ = nullptr;
  // The field values as the last load or save left them.
  QStringList loaded_;
  QPlainTextEdit* address_ = nullptr;
  QLineEdit* phoneBusiness_ = nullptr;
  QLineEdit* phoneHome_ = nullptr;
  QLineEdit* phoneFax_ = nullptr;
  QLineEdit* phoneMobile_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* web_ = nullptr;
  QToolButton* emailButton_ = nullptr;
  QToolButton* webButton_ = nullptr;
};
