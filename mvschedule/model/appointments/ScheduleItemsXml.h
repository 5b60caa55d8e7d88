#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "mvschedule/model/xml/XmlElement.h"

class CScheduleCol;
class CScheduleEl;
class CXMLParameters;

// CScheduleCol::LoadFromFile in two steps, so that a long read can show how far it got and be
// called off before the collection changed.
namespace ScheduleItemsXml {

// Items read between two progress reports.
constexpr qint32 kReadStep = 256;

// The items read from the "Appointment" children, in file order: none where the read failed;
// each with its "ExtraFields" children, read when it joins (against the definitions in force then).
struct ReadItems {
  struct Read {
    std::shared_ptr<CScheduleEl> item;
    std::vector<XmlElement> extraFields;
  };
  std::vector<Read> items;
};

// The "Appointment" children of a "ScheduleItems" element.
qint32 CountItemElements(const XmlList<XmlElement>& children);
// Reads the appointments into items of no collection (a read that fails is shown in the box, as
// LoadFromFile shows it); changes no collection. progress, when given, is asked after every
// kReadStep items with the number read and the number there are; False from it ends the read and
// gives none.
std::unique_ptr<ReadItems> ReadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options,
                                        const std::function<bool(qint32, qint32)>& progress = {});
// The rest of LoadFromFile on the same children, with the items read: document properties,
// definitions and items in file order, with the same events and result.
bool AddFromFile(CScheduleCol& collection, const XmlList<XmlElement>& children, const CXMLParameters& options,
                 ReadItems& read);

// Where an item's reader leaves its "ExtraFields" children unread, while ReadFromFile runs on this
// thread; none otherwise.
std::vector<XmlElement>* deferredExtraFields();

}  // namespace ScheduleItemsXml
