#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "mvschedule/model/xml/XmlSplitDoc.h"

class CScheduleCol;
class CScheduleEl;
class CXMLParameters;

// CScheduleCol::LoadFromFile in two steps, so that a long read can show how far it got and be
// called off before the collection changed.
namespace ScheduleItemsXml {

// Items read between two progress reports.
constexpr qint32 kReadStep = 256;

// The items read from the "Appointment" children, in file order: none where the read failed;
// each with the texts of its "ExtraFields" children, matched when it joins (against the
// definitions in force then). Beside them, the other children in file order, each with the
// number of "Appointment" children before it.
struct ReadItems {
  struct Read {
    std::shared_ptr<CScheduleEl> item;
    std::vector<std::vector<ExtraFieldTexts>> extraFields;
  };
  struct Other {
    XmlElement element;
    std::size_t itemsBefore = 0;
  };
  std::vector<Read> items;
  std::vector<Other> others;
};

// The names a saved schedule gives the element of the collection and those of its items, as
// XmlSplitDoc takes them: a large import keeps the items as text until it reads them.
XmlSplitDoc SplitDoc();

// The "Appointment" children of a "ScheduleItems" element; with split, also those taken out of it.
qint32 CountItemElements(const XmlList<XmlElement>& children, const XmlSplitDoc::Group* split = nullptr);
// Reads the appointments into items of no collection (a read that fails is shown in the box, as
// LoadFromFile shows it); changes no collection. progress, when given, is asked after every
// kReadStep items with the number read and the number there are; False from it ends the read and
// gives none. With release, each "Appointment" element is taken out of the document as soon as
// its item is made, so that a large import does not hold the whole tree beside the items. With
// split (the group of the children's element in splitDoc), the appointments are those taken out
// of the element, read from splitDoc a run at a time. Many appointments are read on several
// threads, with the items, boxes, random draws and progress calls of a read on this thread alone.
std::unique_ptr<ReadItems> ReadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options,
                                        const std::function<bool(qint32, qint32)>& progress = {},
                                        bool release = false, const XmlSplitDoc* splitDoc = nullptr,
                                        const XmlSplitDoc::Group* split = nullptr);
// The rest of LoadFromFile with what ReadFromFile read: document properties, definitions and
// items in file order, with the same events and result.
bool AddFromFile(CScheduleCol& collection, const CXMLParameters& options, ReadItems& read);

// Tests only: True reads every schedule on the calling thread alone, False (the default) reads
// large ones on several threads.
void setSerialReadOnly(bool serial);
// Tests only: the items a large read on several threads hands them at a time (0: the default).
void setRoundItems(std::size_t items);

// Where an item's reader leaves the texts of its "ExtraFields" children, while ReadFromFile runs
// on this thread; none otherwise.
std::vector<std::vector<ExtraFieldTexts>>* deferredExtraFields();

}  // namespace ScheduleItemsXml
