#pragma once

#include <QJsonObject>
#include <QObject>
#include <array>
#include <functional>

#include "kestavo/data/ProposalDb.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kestavo {

class DateField;

// The customer proposal on the main window's first two pages: the fields are the record. Fields
// keep the names and indexes the office's forms always had (`txtcust(0)` is the customer's name)
// as object names, "txtcust_0" and so on.
class CustomerForm : public QObject {
  Q_OBJECT

 public:
  // Makes a button of the window's `vbtinfo` array inside a page ("Set Appointment" is one).
  using ButtonMaker = std::function<QPushButton*(int index, QWidget* parent)>;

  explicit CustomerForm(const ButtonMaker& makeButton, QObject* parent = nullptr);

  // The contents of "Customer Information" and "Phone Survey", made once; the caller places them.
  QWidget* customerPage() const { return customerPage_; }
  QWidget* surveyPage() const { return surveyPage_; }

  // The text of `txtcust(i)`; indexes 16 to 23 are not used and read as empty.
  QString text(int index) const;
  void setText(int index, const QString& value);
  // The record key box `txtcust(10)`: empty while the proposal was never stored.
  QString key() const { return text(10); }
  void setKey(qint64 key);

  // Every bound field as a `proposal` row (the key is not part of it).
  ProposalRow row() const;
  // The first date field (the proposal's date, then the appointment time) whose text reads as no
  // date, which a row would store as empty; nullptr when both are empty or dates.
  DateField* unreadableDate() const;
  // Puts a stored row into the fields; a job type other than 1 to 4 selects no option.
  void fill(const ProposalRow& row);
  // Empties every field for the next customer, the date included.
  void ClearForm();
  // Puts the focus in the customer's name, where the work on a proposal starts.
  void focusFirstField();

  // Every field as typed, by its object name, the record key and dates not read as dates
  // included; setFields() puts them back (as typed: the form then holds changes).
  QJsonObject fields() const;
  void setFields(const QJsonObject& fields);

  // True when a field differs from what was last filled in, cleared, saved or marked unchanged.
  bool isModified() const;
  void markUnchanged();
  // True when the form holds a customer: a name typed in, or a stored proposal opened.
  bool holdsCustomer() const;

  // The customer's appointment `fpdtime(2)`.
  DateField* appointment() const { return fpdtime2_; }
  DateField* proposalDate() const { return fpddate_; }
  QComboBox* consultant() const { return cmbconsult_[0]; }
  // The five lines an appointment booked for this customer shows: name; first address line;
  // city, state and zip; home phone; work phone.
  QString displayText() const;
  // The customer's notes `txtcust(24)`.
  QString notes() const;

  // "How did you hear about our Company?"
  static const QStringList& heardOfUs();

 private:
  void buildCustomerPage();
  void buildSurveyPage(const ButtonMaker& makeButton);
  QLineEdit* makeText(int index, QWidget* parent);
  void setJobType(int typjob);
  ProposalRow rowWithKey() const;

  QWidget* customerPage_ = nullptr;
  QWidget* surveyPage_ = nullptr;
  std::array<QLineEdit*, 24> txtcust_{};  // index 24 is the notes box
  QPlainTextEdit* notes_ = nullptr;
  std::array<QComboBox*, 2> cmbconsult_{};
  std::array<QRadioButton*, 4> optinfo_{};
  QButtonGroup* jobTypes_ = nullptr;
  std::array<QCheckBox*, 8> chkinfo_{};
  DateField* fpddate_ = nullptr;
  DateField* fpdtime2_ = nullptr;
  ProposalRow unchanged_;
};

}  // namespace kestavo
