/*
 * Keeps the data of one contact and tells the collection that holds it when a change matters
 * there. A change to a name part re-sorts the contact, a change to a field that fills a row asks
 * for a redraw, and other text only marks the contact dirty. Without a parent those notices do
 * nothing and Index() is 0. For display and editing, ResolveRow turns a row number into a field or
 * extra value, which GetRowData and SetRowData then read or write.
 */
#include "mvschedule/lists/contacts/CContactEl.h"

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

// The random key is provisional: joining a collection replaces it if another contact there already
// holds the same one.
CContactEl::CContactEl()
    : uniqueKey_(Globals::GetRandomNumber()),
      extraFields_(std::make_unique<CScheduleExtraFieldCol>()),
      extraProperties_(std::make_unique<CScheduleItemPropCol>()) {
  extraFields_->setParent(this);
}

CContactEl::~CContactEl() {
  // Cleared first, so a call that comes back to this contact during teardown finds no collection.
  parent_ = nullptr;
  extraFields_->setParent(static_cast<ExtraFieldOwner*>(nullptr));
}

std::optional<QDate> CContactEl::StoredDate(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  const auto value = Globals::ToDate(text);
  if (!value) return std::nullopt;
  const QDate date = mv::OleDate::toDate(*value);
  if (!date.isValid() || (date == mv::OleDate::baseDate() && Globals::ToDouble(text))) return std::nullopt;
  return date;
}

QString CContactEl::DateText(const std::optional<QDate>& date) {
  if (!date) return QString();
  // The text follows the system locale, so the same date can read differently on another machine.
  const QLocale locale = QLocale::system();
  return locale.toString(*date, Globals::ShortDateFormat(locale));
}

void CContactEl::setParent(CContactCol* parent) { parent_ = parent; }
CContactCol* CContactEl::Parent() const { return parent_; }

CScheduleExtraFieldDefCol* CContactEl::OwnerExtraFieldDefs() const { return parent_ ? parent_->ExtraFields() : nullptr; }

// Looked up on each call instead of being stored, because adding or removing other contacts shifts
// the position.
qint32 CContactEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

// Last "Berg", first "Anna" and middle "M" give "Berg, Anna M"; without a first name it is "Berg
// M", without a last name "Anna M". Title and suffix are left out, so they do not affect the
// sorting.
QString CContactEl::Name() const {
  QString name = nameLast_;
  if (!nameFirst_.isEmpty()) {
    if (!name.isEmpty()) name += QStringLiteral(", ");
    name += nameFirst_;
  }
  if (!nameMiddle_.isEmpty()) {
    if (!name.isEmpty()) name += u' ';
    name += nameMiddle_;
  }
  return name;
}

// There is no comparison with the old value: setting the same text again also marks the contact
// dirty.
void CContactEl::setString(QString& field, const QString& value) {
  field = value;
  isDirty_ = true;
}

void CContactEl::refresh() {
  if (parent_) parent_->RaiseGoRefresh(Index());
}

void CContactEl::nameChanged() {
  // The sort key is renewed before the contact goes back into the list, and the refresh comes last
  // so that it reports the new position.
  sortKey_ = Name().toLower();
  if (!parent_) return;
  ReAdd();
  refresh();
}

void CContactEl::setNameFirst(const QString& value) {
  setString(nameFirst_, value);
  nameChanged();
}
void CContactEl::setNameMiddle(const QString& value) {
  setString(nameMiddle_, value);
  nameChanged();
}
void CContactEl::setNameLast(const QString& value) {
  setString(nameLast_, value);
  nameChanged();
}
// From here to setNotes the values are neither part of Name() nor rows of their own, so no re-sort
// or refresh follows.
void CContactEl::setNameTitle(const QString& value) { setString(nameTitle_, value); }
void CContactEl::setNameSuffix(const QString& value) { setString(nameSuffix_, value); }
void CContactEl::setHeader(const QString& value) { setString(header_, value); }
void CContactEl::setChildren(const QString& value) { setString(children_, value); }
void CContactEl::setDepartment(const QString& value) { setString(department_, value); }
void CContactEl::setGender(const QString& value) { setString(gender_, value); }
void CContactEl::setGovernmentId(const QString& value) { setString(governmentId_, value); }
void CContactEl::setHobbies(const QString& value) { setString(hobbies_, value); }
void CContactEl::setISDN(const QString& value) { setString(isdn_, value); }
void CContactEl::setTag(const QString& value) { setString(tag_, value); }
void CContactEl::setJobTitle(const QString& value) { setString(jobTitle_, value); }
void CContactEl::setCompany(const QString& value) { setString(company_, value); }
void CContactEl::setWebAddress(const QString& value) { setString(webAddress_, value); }
void CContactEl::setBirthday(const QString& value) { setString(birthday_, value); }
void CContactEl::setAnniversary(const QString& value) { setString(anniversary_, value); }
void CContactEl::setNotes(const QString& value) { setString(notes_, value); }

// This and the next five setters fill the rows that ResolveRow counts. Emptying or filling one
// shifts the rows below it, so a refresh is needed.
void CContactEl::setAddress(const QString& value) {
  setString(address_, value);
  refresh();
}
void CContactEl::setPhoneBusiness(const QString& value) {
  setString(phoneBusiness_, value);
  refresh();
}
void CContactEl::setPhoneHome(const QString& value) {
  setString(phoneHome_, value);
  refresh();
}
void CContactEl::setPhoneMobile(const QString& value) {
  setString(phoneMobile_, value);
  refresh();
}
void CContactEl::setPhoneBusinessFax(const QString& value) {
  setString(phoneBusinessFax_, value);
  refresh();
}
void CContactEl::setEmail(const QString& value) {
  setString(email_, value);
  refresh();
}

void CContactEl::setCategory(const QVariant& value) {
  category_ = value;
  isDirty_ = true;
}

void CContactEl::setItemData(qint32 value) {
  itemData_ = value;
  isDirty_ = true;
}

// Unlike the other setters, this one refreshes without marking the contact dirty.
void CContactEl::setHeaderOnly(bool value) {
  headerOnly_ = value;
  refresh();
}

// claimKey runs before the assignment and still sees the old key, which it needs to free it. The
// key kept can differ from value when another contact holds that one.
void CContactEl::setUniqueKey(qint32 value) { uniqueKey_ = parent_ ? parent_->claimKey(this, value) : value; }

void CContactEl::ReAdd() {
  if (!parent_) return;
  const qint32 position = Index();
  // AddObject sets the parent before it inserts, so a contact can have a parent and no position
  // yet; there is nothing to take out then.
  if (position < 1) return;
  CContactCol* parent = parent_;
  // The shared pointer returned by RemoveAt keeps this contact alive while the store does not hold
  // it. The move raises ValidateAdd but no delete signal.
  parent->AddObject(parent->RemoveAt(position));
}

void CContactEl::GoAfterEdit() {
  if (parent_) parent_->GoAfterEdit(Index());
}

qint32 CContactEl::FilledFieldCount() const {
  qint32 n = 0;
  // Must list the same six fields as ResolveRow, or the count would disagree with the row at which
  // the extra values begin.
  for (const QString* f : {&address_, &phoneBusiness_, &phoneHome_, &phoneMobile_, &phoneBusinessFax_, &email_})
    if (!f->isEmpty()) ++n;
  return n;
}

// With only address and email filled, row 1 is the address, row 2 the email, and row 3 gives extra
// 1. The upper end of extra is not checked here; the functions that use the result do that.
ContactRow CContactEl::ResolveRow(qint32 row) const {
  ContactRow result;
  if (row < 1) return result;
  const QString* fields[] = {&address_, &phoneBusiness_, &phoneHome_, &phoneMobile_, &phoneBusinessFax_, &email_};
  qint32 count = 0;
  for (int i = 0; i < 6; ++i) {
    if (fields[i]->isEmpty()) continue;
    if (++count == row) {
      // The cast relies on ContactRow::Field numbering these fields from 0 in the same order as
      // the array.
      result.field = static_cast<ContactRow::Field>(i);
      return result;
    }
  }
  result.extra = row - count;
  return result;
}

QString CContactEl::GetRowData(const ContactRow& row) const {
  switch (row.field) {
    case ContactRow::Address: return address_;
    case ContactRow::PhoneBusiness: return phoneBusiness_;
    case ContactRow::PhoneHome: return phoneHome_;
    case ContactRow::PhoneMobile: return phoneMobile_;
    case ContactRow::PhoneBusinessFax: return phoneBusinessFax_;
    case ContactRow::Email: return email_;
    case ContactRow::None: break;
  }
  if (row.extra < 1 || row.extra > extraFields_->Count()) return QString();
  return extraFields_->Item(row.extra)->Value().toString();
}

// A field accepts any text, even an empty one. Clearing the address when email is also filled
// makes email row 1, so row numbers must be resolved again afterwards.
bool CContactEl::SetRowData(const ContactRow& row, const QString& text) {
  switch (row.field) {
    case ContactRow::Address: setAddress(text); return true;
    case ContactRow::PhoneBusiness: setPhoneBusiness(text); return true;
    case ContactRow::PhoneHome: setPhoneHome(text); return true;
    case ContactRow::PhoneMobile: setPhoneMobile(text); return true;
    case ContactRow::PhoneBusinessFax: setPhoneBusinessFax(text); return true;
    case ContactRow::Email: setEmail(text); return true;
    case ContactRow::None: break;
  }
  if (row.extra < 1 || row.extra > extraFields_->Count()) return false;
  const auto value = extraFields_->Item(row.extra);
  // Text that does not suit the extra value is turned down before anything changes.
  if (!value->IsValidValue(text)) return false;
  return mv::reportErrors("CContactEl", "SetData", false, [&] {
    value->setValue(text);
    // Reached only when setValue raised no error; otherwise the result is false and the flag stays
    // as it was.
    isDirty_ = true;
    return true;
  });
}

void CContactEl::Release() {
  // With the parent gone first, clearing the lists below cannot reach the collection through this
  // contact.
  parent_ = nullptr;
  extraProperties_->Clear();
  extraFields_->Clear();
}

QString CContactEl::GetXML() const {
  // On an error the caller gets an empty string instead of a partly written document.
  return mv::reportErrors("CContactEl", "GetXML", QString(), [&] {
    XmlDoc doc;
    SaveToFile(doc.RootElement());
    return doc.XML();
  });
}
