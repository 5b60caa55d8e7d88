// A new item made from a contact dropped on the grid.
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/CScheduleItemPropEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/TempFileContent.h"
#include "mvschedule/model/xml/XmlList.h"
#include "platform/ErrorBox.h"

namespace {

// The extra-field values of a contact's drag temp file, by the names they carry.
class ContactFieldValues : public TempFileContent {
 public:
  QList<std::pair<QString, QString>> values;

  void SaveToFile(XmlElement) const override {}
  // Returns true also when there is no ExtraFields node; values then stays empty and the item's
  // own fields are left alone. A field without a name is skipped, while one without a value is
  // kept with an empty text, which later overwrites the item's value.
  bool LoadFromFile(XmlElement root) override {
    const XmlElement fields = root.Children().Item(QStringLiteral("ExtraFields"));
    if (fields.isNull()) return true;
    for (const XmlElement& field : fields.Children()) {
      const XmlElement name = field.Children().Item(QStringLiteral("name"));
      const XmlElement value = field.Children().Item(QStringLiteral("value"));
      if (!name.isNull()) values.append({name.Text(), value.isNull() ? QString() : value.Text()});
    }
    return true;
  }
};

}  // namespace

// The item is filled inside the callback handed to makeDefault, the subject last. Trimming removes
// the joining blank when one of the names is missing. With both names empty the subject is not
// touched.
std::shared_ptr<CScheduleEl> ItemOperations::MakeDefaultAppt(qint32 x, qint32 y, qint32 length,
                                                            const std::shared_ptr<CContactEl>& source) {
  const QString subject = (source->NameFirst() + u' ' + source->NameLast()).trimmed();
  return makeDefault(x, y, length, false, kDropped, [&](CScheduleEl& item) {
    LoadApptFromContact(item, *source);
    if (!subject.isEmpty()) item.setSubject(subject);
  });
}

// Copies onto an item that already has its own extra fields. A field value is taken over only
// where the item has a field of that name, so other names in the drag file are dropped. Extra
// properties are added without such a check.
void ItemOperations::LoadApptFromContact(CScheduleEl& item, const CContactEl& contact) {
  mv::reportErrors("Schedule", "LoadApptFromContact", [&] {
    if (!contact.TempFileName().isEmpty() && CTempFile::IsDragTempFile(contact.TempFileName())) {
      CTempFile file;
      file.setFileName(contact.TempFileName());
      ContactFieldValues fields;
      if (file.LoadContentTempFile("LoadApptFromContact", fields)) {
        CScheduleExtraFieldCol& own = *item.ExtraFields();
        for (const auto& [name, value] : fields.values)
          if (own.Exists(name)) own.Item(name)->setValue(value);
      }
    }
    for (const auto& property : *contact.ExtraProperties()) item.ExtraProperties()->Add(property->Name(), property->Value());
    item.setCategory(contact.Category());
    item.setNotes(contact.Notes());
    item.setTag(contact.Tag());
  });
}
