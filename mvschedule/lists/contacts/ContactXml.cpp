// The XML elements of one contact and of a contact collection.
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "mvschedule/model/xml/XmlList.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

// The element is named here and gets one child per filled field. HeaderOnly, ItemData and
// UniqueKey are written whatever their value, while an empty text, date or category leaves no
// child at all. On loading, a missing child leaves the field as it was, so an empty field comes
// back empty just when the receiving contact starts out empty.
void CContactEl::SaveToFile(XmlElement element) const {
  mv::reportErrors("CContactEl", "SaveToFile", [&] {
    element.setName(QStringLiteral("Contact"));
    XmlList<XmlElement> children = element.Children();
    auto text = [&](const char* name, const QString& value) {
      if (!value.isEmpty()) children.Add(QString::fromLatin1(name), value);
    };
    auto date = [&](const char* name, const QString& value) {
      const std::optional<QDate> day = StoredDate(value);
      if (!day) return;
      // Every reader takes day number 0 for no date, as older files wrote it; that day itself goes
      // as an ISO date, which reads as the day.
      const double number = mv::OleDate::fromDate(*day);
      // Day number 0 is 30 December 1899, so that date is written as 1899-12-30 and other dates go
      // through the number format.
      children.Add(QString::fromLatin1(name),
                   number == 0 ? day->toString(Qt::ISODate) : Globals::GetXMLDateFormat(number, true, true));
    };
    text("Address", address_);
    date("Anniversary", anniversary_);
    date("Birthday", birthday_);
    if (!mv::model::variantText(category_).isEmpty())
      children.Add(QStringLiteral("Category"), mv::model::variantText(category_));
    text("Company", company_);
    text("Email", email_);
    text("Header", header_);
    children.Add(QStringLiteral("HeaderOnly"), headerOnly_ ? QStringLiteral("True") : QStringLiteral("False"));
    text("JobTitle", jobTitle_);
    text("NameFirst", nameFirst_);
    text("NameLast", nameLast_);
    text("NameMiddle", nameMiddle_);
    text("NameSuffix", nameSuffix_);
    text("NameTitle", nameTitle_);
    text("Notes", notes_);
    text("PhoneBusiness", phoneBusiness_);
    text("PhoneBusinessFax", phoneBusinessFax_);
    text("PhoneHome", phoneHome_);
    text("PhoneMobile", phoneMobile_);
    text("WebAddress", webAddress_);
    children.Add(QStringLiteral("ItemData"), QString::number(itemData_));
    text("Tag", tag_);
    children.Add(QStringLiteral("UniqueKey"), QString::number(uniqueKey_));
    // The child is added without a name, as the collection's own SaveToFile fills the element.
    // LoadFromFile looks for these two under the names ExtraProperties and ExtraFields, in any
    // letter case.
    if (extraProperties_->Count() > 0) extraProperties_->SaveToFile(children.Add(QString()));
    if (extraFields_->Count() > 0) extraFields_->SaveToFile(children.Add(QString()));
  });
}

// Walks the children in file order and picks the target by lower-cased name. Unknown names are
// passed over, and of two children for the same plain field the later one wins. The definitions
// may be null, in which case those of the contact's owner are used.
bool CContactEl::LoadFromFile(const XmlElement& element, const CScheduleExtraFieldDefCol* definitions) {
  return mv::reportErrors("CContactEl", "LoadFromFile", false, [&] {
    using Setter = void (CContactEl::*)(const QString&);
    // Built once and shared by all loads. The keys must be in lower case, since the child's name
    // is lowered before the lookup.
    static const QHash<QString, Setter> setters = {
        {QStringLiteral("address"), &CContactEl::setAddress},
        {QStringLiteral("company"), &CContactEl::setCompany},
        {QStringLiteral("email"), &CContactEl::setEmail},
        {QStringLiteral("header"), &CContactEl::setHeader},
        {QStringLiteral("jobtitle"), &CContactEl::setJobTitle},
        {QStringLiteral("namefirst"), &CContactEl::setNameFirst},
        {QStringLiteral("namelast"), &CContactEl::setNameLast},
        {QStringLiteral("namemiddle"), &CContactEl::setNameMiddle},
        {QStringLiteral("namesuffix"), &CContactEl::setNameSuffix},
        {QStringLiteral("nametitle"), &CContactEl::setNameTitle},
        {QStringLiteral("notes"), &CContactEl::setNotes},
        {QStringLiteral("phonebusiness"), &CContactEl::setPhoneBusiness},
        {QStringLiteral("phonebusinessfax"), &CContactEl::setPhoneBusinessFax},
        {QStringLiteral("phonehome"), &CContactEl::setPhoneHome},
        {QStringLiteral("phonemobile"), &CContactEl::setPhoneMobile},
        {QStringLiteral("webaddress"), &CContactEl::setWebAddress},
        {QStringLiteral("tag"), &CContactEl::setTag},
    };
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (const auto it = setters.constFind(name); it != setters.constEnd()) {
        (this->*it.value())(child.Text());
      } else if (name == u"anniversary") {
        // The text is parsed to a date and formatted again, so the field holds the same form
        // whether the file had a day number or an ISO date.
        setAnniversary(DateText(StoredDate(child.Text())));
      } else if (name == u"birthday") {
        setBirthday(DateText(StoredDate(child.Text())));
      } else if (name == u"category") {
        setCategory(child.Text());
      } else if (name == u"headeronly") {
        headerOnly_ = Globals::GetBoolean(child.Text());
      } else if (name == u"itemdata") {
        setItemData(mv::model::readLong(child.Text()));
      } else if (name == u"uniquekey") {
        setUniqueKey(mv::model::readLong(child.Text()));
      } else if (name == u"extraproperties") {
        extraProperties_->LoadFromFile(child);
      } else if (name == u"extrafields") {
        // Extra field values are matched to definitions by name, so the definitions must be loaded
        // before the contacts that use them.
        LoadExtraFieldValuesByName(*extraFields_, child,
                                   DefinedExtraFields(definitions ? definitions : OwnerExtraFieldDefs()));
      }
    }
    return true;
  });
}

// With an item key in the parameters, the contact with that unique key is the only one written. A
// key that is no number, or that no contact has, leaves an element with just the extra field
// definitions.
void CContactCol::SaveToFile(XmlElement element, const CXMLContactParameters& parameters) const {
  mv::reportErrors("CContactCol", "SaveToFile", [&] {
    XmlList<XmlElement> children = element.Children();
    // The definitions go first because loading works in file order and the contacts after them
    // need them.
    extraFields_->SaveToFile(children.Add(QString()));
    element.setName(QStringLiteral("Contacts"));
    if (!parameters.ItemKey().isEmpty()) {
      const auto key = Globals::ToLong(parameters.ItemKey());
      const qint32 position = key ? GetUniqueIndex(*key) : 0;
      if (position > 0) store_.at(position)->SaveToFile(children.Add(QString()));
      return;
    }
    store_.forEach([&](const ElementPtr& contact) { contact->SaveToFile(children.Add(QString())); });
  });
}

// An empty item key means a plain load of the collection; a filled one means contacts dragged in,
// which the host can look at and refuse one by one.
bool CContactCol::LoadFromFile(const XmlElement& element, const CXMLContactParameters& parameters) {
  return mv::reportErrors("CContactCol", "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name();
      if (name.compare(QLatin1String("Contact"), Qt::CaseInsensitive) == 0) {
        auto contact = CContactEl::create();
        if (parameters.ItemKey().isEmpty()) {
          // The contact joins the collection before it is filled, because no definitions are
          // passed and it finds them through its owner. One that is refused is skipped with its
          // data unread.
          if (!AddObject(contact)) continue;
          contact->LoadFromFile(child);
        } else {
          // Here the order is reversed: the contact is filled first, so that the handler of
          // BeforeDragFromFile sees its data before deciding. It has no owner yet, so the
          // definitions are passed in.
          contact->LoadFromFile(child, extraFields_.get());
          bool cancel = false;
          emit BeforeDragFromFile(contact, cancel);
          if (cancel) continue;
          AddObject(contact);
          emit AfterDragFromFile(contact);
        }
      } else if (name.compare(QLatin1String("ExtraFields"), Qt::CaseInsensitive) == 0) {
        extraFields_->LoadFromFile(child);
      }
    }
    return true;
  });
}
