#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "mvschedule/model/resources/ExtraFieldOwner.h"

class CContactCol;
class CScheduleExtraFieldCol;
class CScheduleItemPropCol;
class ContactStore;
class XmlElement;

// One detail row of a card, resolved once: one of the six standard fields, or an extra-field
// value by its position. Row numbers shift when a field becomes empty; a resolved row does not.
struct ContactRow {
  enum Field { None = -1, Address = 0, PhoneBusiness, PhoneHome, PhoneMobile, PhoneBusinessFax, Email };
  Field field = None;
  qint32 extra = 0;  // position of the extra-field value when field is None; 0 for no row
  bool isValid() const { return field != None || extra > 0; }
  friend bool operator==(const ContactRow&, const ContactRow&) = default;
};

// One contact of a Contacts control: name parts, company, address, four telephone numbers, e-mail,
// web address, two dates, notes, typed extra fields and free extra properties, and where its card
// was laid out last. Held by std::shared_ptr; Parent is the collection that holds it, if any.
// Module name in error reports: "CContactEl".
class CContactEl final : public ExtraFieldOwner, public std::enable_shared_from_this<CContactEl> {
 public:
  CContactEl();
  ~CContactEl();
  CContactEl(const CContactEl&) = delete;
  CContactEl& operator=(const CContactEl&) = delete;

  static std::shared_ptr<CContactEl> create() { return std::make_shared<CContactEl>(); }

  // The XML text of a document whose root is this contact's "Contact" element.
  QString GetXML() const;

  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool value) { isDirty_ = value; }
  // The card shows its header row alone; a change redraws the card (IsDirty untouched).
  bool HeaderOnly() const { return headerOnly_; }
  void setHeaderOnly(bool value);
  // Text drawn in front of the name in the card header.
  QString Header() const { return header_; }
  void setHeader(const QString& value);

  CScheduleExtraFieldCol* ExtraFields() const { return extraFields_.get(); }
  CScheduleItemPropCol* ExtraProperties() const { return extraProperties_.get(); }

  // Stored only: never drawn, edited or saved.
  QString Children() const { return children_; }
  void setChildren(const QString& value);
  QString Department() const { return department_; }
  void setDepartment(const QString& value);
  QString Gender() const { return gender_; }
  void setGender(const QString& value);
  QString GovernmentId() const { return governmentId_; }
  void setGovernmentId(const QString& value);
  QString Hobbies() const { return hobbies_; }
  void setHobbies(const QString& value);
  QString ISDN() const { return isdn_; }
  void setISDN(const QString& value);

  QVariant Category() const { return category_; }
  void setCategory(const QVariant& value);
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 value);
  QString Tag() const { return tag_; }
  void setTag(const QString& value);
  // Drawn at creation (0 to 2^30); unique within the collection that holds the contact: a key
  // another contact there has already is drawn again.
  qint32 UniqueKey() const { return uniqueKey_; }
  void setUniqueKey(qint32 value);

  // Setting a name part moves the contact to its sorted place in its collection.
  QString NameFirst() const { return nameFirst_; }
  void setNameFirst(const QString& value);
  QString NameMiddle() const { return nameMiddle_; }
  void setNameMiddle(const QString& value);
  QString NameLast() const { return nameLast_; }
  void setNameLast(const QString& value);
  QString NameTitle() const { return nameTitle_; }
  void setNameTitle(const QString& value);
  QString NameSuffix() const { return nameSuffix_; }
  void setNameSuffix(const QString& value);

  // Position in Parent from 1; 0 without Parent.
  qint32 Index() const;
  CContactCol* Parent() const;
  void setParent(CContactCol* parent);
  // "Last, First Middle" of the parts that are set.
  QString Name() const;
  // The lower-cased Name the collection sorts by.
  const QString& SortKey() const { return sortKey_; }

  QString Address() const { return address_; }
  void setAddress(const QString& value);
  QString JobTitle() const { return jobTitle_; }
  void setJobTitle(const QString& value);
  QString Company() const { return company_; }
  void setCompany(const QString& value);
  QString PhoneBusiness() const { return phoneBusiness_; }
  void setPhoneBusiness(const QString& value);
  QString PhoneHome() const { return phoneHome_; }
  void setPhoneHome(const QString& value);
  QString PhoneBusinessFax() const { return phoneBusinessFax_; }
  void setPhoneBusinessFax(const QString& value);
  QString PhoneMobile() const { return phoneMobile_; }
  void setPhoneMobile(const QString& value);
  QString Email() const { return email_; }
  void setEmail(const QString& value);
  QString WebAddress() const { return webAddress_; }
  void setWebAddress(const QString& value);
  // A date as text; empty, or a number of day 0 such as "0", when the contact has none.
  QString Birthday() const { return birthday_; }
  void setBirthday(const QString& value);
  QString Anniversary() const { return anniversary_; }
  void setAnniversary(const QString& value);
  QString Notes() const { return notes_; }
  void setNotes(const QString& value);

  // ---- Library only ----

  // The day a Birthday or Anniversary text names; nullopt for no date: an empty text, a number of
  // day 0 (what editors and older files store for none) or a text that reads as no date. A date
  // text naming 30 December 1899 is that day.
  static std::optional<QDate> StoredDate(const QString& text);
  // A day as a Birthday or Anniversary text, in the locale's short form ("" for none).
  static QString DateText(const std::optional<QDate>& date);

  // The drag temp file this contact was read from.
  QString TempFileName() const { return tempFileName_; }
  void setTempFileName(const QString& value) { tempFileName_ = value; }
  // Where the card was laid out last.
  qint32 Column = 0;
  qint32 CardTop = 0;
  qint32 CardHeight = 0;
  qint32 SubItemCount = 0;
  qint32 ExpandBoxLeft = 0, ExpandBoxTop = 0, ExpandBoxRight = 0, ExpandBoxBottom = 0;
  bool IsDragged = false;

  // Moves the contact to its sorted place in Parent (no events of its own).
  void ReAdd();
  // Asks Parent to raise AfterEdit with the contact's Index.
  void GoAfterEdit();
  // The detail rows of the card: the non-empty fields among Address, PhoneBusiness, PhoneHome,
  // PhoneMobile, PhoneBusinessFax and Email, numbered from 1, then the extra-field values.
  ContactRow ResolveRow(qint32 row) const;
  QString GetRowData(const ContactRow& row) const;
  // Stores through the field's setter; for an extra value False when there is none at that
  // position or it refuses the text.
  bool SetRowData(const ContactRow& row, const QString& text);
  QString GetData(qint32 row) const { return GetRowData(ResolveRow(row)); }
  bool SetData(qint32 row, const QString& text) { return SetRowData(ResolveRow(row), text); }
  // How many of the six standard fields are not empty.
  qint32 FilledFieldCount() const;
  // Clears Parent, the extra properties and the extra fields.
  void Release();
  // Names the element "Contact" and writes the fields into it.
  void SaveToFile(XmlElement element) const;
  // Reads the fields from a "Contact" element; extra-field values land under the definitions
  // their names name (those of Parent, or the given ones for a contact not yet held). False after
  // a failure (shown in the box).
  bool LoadFromFile(const XmlElement& element, const CScheduleExtraFieldDefCol* definitions = nullptr);

  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

 private:
  friend class ContactStore;
  friend class CContactCol;
  void setString(QString& field, const QString& value);
  void nameChanged();
  void refresh();

  QString nameFirst_, nameMiddle_, nameLast_, nameTitle_, nameSuffix_;
  QString company_, jobTitle_, address_;
  QString phoneBusiness_, phoneHome_, phoneMobile_, phoneBusinessFax_;
  QString email_, webAddress_, birthday_, anniversary_, notes_;
  QString children_, department_, gender_, governmentId_, hobbies_, isdn_;
  QVariant category_;
  qint32 itemData_ = 0;
  QString tag_;
  QString header_;
  bool headerOnly_ = false;
  qint32 uniqueKey_ = 0;
  bool isDirty_ = false;
  QString sortKey_;
  QString tempFileName_;
  QPointer<CContactCol> parent_;
  std::unique_ptr<CScheduleExtraFieldCol> extraFields_;
  std::unique_ptr<CScheduleItemPropCol> extraProperties_;

  // Where the store keeps the contact.
  const ContactStore* store_ = nullptr;
  void* storeBlock_ = nullptr;
  int storeLocal_ = -1;
};
