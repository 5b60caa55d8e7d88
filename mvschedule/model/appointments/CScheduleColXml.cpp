// The "ScheduleItems" element: CScheduleCol's XML writer and reader.
#include <optional>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleCol";
}

// The document properties, in the order they are written.
struct CScheduleCol::DocumentProperty {
  const char* name;
  // Member pointers let one loop handle the properties alike; the name in the same row becomes the
  // name of the child element.
  const QString& (CScheduleCol::*get)() const;
  void (CScheduleCol::*set)(const QString&);
};

const CScheduleCol::DocumentProperty CScheduleCol::kDocumentProperties[] = {
    {"Title", &CScheduleCol::Title, &CScheduleCol::setTitle},
    {"Subject", &CScheduleCol::Subject, &CScheduleCol::setSubject},
    {"Creator", &CScheduleCol::Creator, &CScheduleCol::setCreator},
    {"Description", &CScheduleCol::Description, &CScheduleCol::setDescription},
    {"Manager", &CScheduleCol::Manager, &CScheduleCol::setManager},
    {"Company", &CScheduleCol::Company, &CScheduleCol::setCompany},
    {"KeyWords", &CScheduleCol::KeyWords, &CScheduleCol::setKeyWords},
};

// Has two modes. With no item key it writes the document properties, the field definitions and the
// items; with a key it writes the definitions and at most that one item.
void CScheduleCol::SaveToFile(XmlElement element, const CXMLParameters& options) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleItems"));
    XmlList<XmlElement> children = element.Children();
    const QString& itemKey = options.ItemKey();
    if (itemKey.isEmpty()) {
      for (const DocumentProperty& property : kDocumentProperties) {
        const QString& text = (this->*property.get)();
        // An empty property is left out unless defaults are to be saved as well.
        if (options.SaveDefaults() || !text.isEmpty()) children.Add(QLatin1String(property.name), text);
      }
    }
    extraFields_->SaveToFile(children.Add(QString()));
    if (itemKey.isEmpty()) {
      for (const auto& item : items_) item->SaveToFile(children.Add(QString()), options, false);
      return;
    }
    // A key that is not a number, or that no item has, gives position 0. No item is written then,
    // though the field definitions already are.
    const std::optional<qint32> key = Globals::ToLong(itemKey);
    const qint32 position = key ? GetUniqueIndex(*key) : 0;
    // Positions count from 1 and items_ from 0, so position 3 is items_.at(2).
    if (position > 0) items_.at(position - 1)->SaveToFile(children.Add(QString()), options, false);
  });
}

bool CScheduleCol::LoadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options) {
  // Read first, then added: the reader of a long load (ScheduleFile) takes the two steps itself.
  const std::unique_ptr<ScheduleItemsXml::ReadItems> read = ScheduleItemsXml::ReadFromFile(children, options);
  // The read result is owned by this function and must live until the add step returns, whose
  // outcome is also the result of the load.
  return ScheduleItemsXml::AddFromFile(*this, options, *read);
}
