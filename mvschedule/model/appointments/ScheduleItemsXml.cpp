#include "mvschedule/model/appointments/ScheduleItemsXml.h"

#include <algorithm>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/SharedTexts.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "platform/ErrorBox.h"
#include "platform/ErrorBoxBatch.h"

namespace ScheduleItemsXml {

namespace {

thread_local std::vector<std::vector<ExtraFieldTexts>>* deferred = nullptr;

// Sets the place for the item being read, and takes it away again however the read ends.
class DeferScope {
 public:
  explicit DeferScope(std::vector<std::vector<ExtraFieldTexts>>* to) : previous_(deferred) { deferred = to; }
  ~DeferScope() { deferred = previous_; }
  DeferScope(const DeferScope&) = delete;
  DeferScope& operator=(const DeferScope&) = delete;

 private:
  std::vector<std::vector<ExtraFieldTexts>>* previous_;
};

constexpr std::size_t kItemsAhead = 16;
constexpr std::size_t kKeysAhead = 8;

void prefetchItem(const CScheduleEl* item) {
  if (!item) return;
  const char* bytes = reinterpret_cast<const char*>(item);
  for (std::size_t at = 0; at < sizeof(CScheduleEl); at += 64) __builtin_prefetch(bytes + at);
}

bool isItemElement(const XmlElement& child) { return child.NameIs(QLatin1StringView("appointment")); }

struct DocumentProperty {
  const char* name;
  void (CScheduleCol::*set)(const QString&);
};

const DocumentProperty kDocumentProperties[] = {
    {"Title", &CScheduleCol::setTitle},         {"Subject", &CScheduleCol::setSubject},
    {"Creator", &CScheduleCol::setCreator},     {"Description", &CScheduleCol::setDescription},
    {"Manager", &CScheduleCol::setManager},     {"Company", &CScheduleCol::setCompany},
    {"KeyWords", &CScheduleCol::setKeyWords},
};

}  // namespace

std::vector<std::vector<ExtraFieldTexts>>* deferredExtraFields() { return deferred; }

XmlSplitDoc SplitDoc() { return XmlSplitDoc(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment")); }

qint32 CountItemElements(const XmlList<XmlElement>& children, const XmlSplitDoc::Group* split) {
  qint32 count = split ? split->Count() : 0;
  for (const XmlElement& child : children) count += isItemElement(child) ? 1 : 0;
  return count;
}

std::unique_ptr<ReadItems> ReadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options,
                                        const std::function<bool(qint32, qint32)>& progress, bool release,
                                        const XmlSplitDoc* splitDoc, const XmlSplitDoc::Group* split) {
  // A file with many damaged items shows the first failure and a count, not one box per item.
  mv::ErrorBoxBatch batch;
  const SharedTexts shared;  // rooms, categories and field names repeat from item to item
  auto read = std::make_unique<ReadItems>();
  if (!splitDoc) split = nullptr;
  const qint32 total = progress || split ? CountItemElements(children, split) : 0;
  read->items.reserve(static_cast<std::size_t>(total));
  // False when the user called the read off.
  const auto readItem = [&](const XmlElement& child) {
    ReadItems::Read entry;
    entry.item = CScheduleEl::createForRead();
    {
      const DeferScope scope(&entry.extraFields);
      // A half-read item is left out: its failure was shown, and the next one is read.
      if (!entry.item->LoadFromFile(child, options)) entry.item.reset();
    }
    read->items.push_back(std::move(entry));
    const auto done = static_cast<qint32>(read->items.size());
    return !progress || done % kReadStep != 0 || progress(done, total);
  };
  if (split) {
    // The element keeps its other children; the appointments come from the text in file order.
    std::size_t other = 0;
    for (const XmlElement& child : children)
      read->others.push_back({child, static_cast<std::size_t>(split->ItemsBefore().at(other++))});
    if (!splitDoc->ForEachItem(*split, readItem)) return nullptr;
    return read;
  }
  for (auto it = children.begin(); it != children.end();) {
    const XmlElement child = *it;
    ++it;  // before the child may leave the document
    if (!isItemElement(child)) {
      read->others.push_back({child, read->items.size()});
      continue;
    }
    const bool goOn = readItem(child);
    if (release) XmlList<XmlElement>(children).Remove(child);
    if (!goOn) return nullptr;
  }
  return read;
}

bool AddFromFile(CScheduleCol& collection, const CXMLParameters& options, ReadItems& read) {
  return mv::reportErrors("CScheduleCol", "LoadFromFile", false, [&] {
    const bool dragged = !options.ItemKey().isEmpty();
    CScheduleExtraFieldDefCol* definitions = collection.ExtraFields();
    qint32 toAdd = 0;
    for (const ReadItems::Read& entry : read.items) toAdd += entry.item ? 1 : 0;
    collection.ReserveFor(toAdd);
    std::size_t next = 0;
    // The items read before position `until`, in file order.
    const auto addItems = [&](std::size_t until) {
      for (; next < until && next < read.items.size(); ++next) {
        // In a large load the items read long before have left the caches: their own memory is
        // fetched well ahead, the index entries their keys lead to (which reads the keys) nearer.
        // Far enough for the loads to land, near enough that they are still cached.
        if (next + kItemsAhead < read.items.size()) prefetchItem(read.items[next + kItemsAhead].item.get());
        if (next + kKeysAhead < read.items.size() && read.items[next + kKeysAhead].item)
          collection.PrefetchFor(*read.items[next + kKeysAhead].item);
        ReadItems::Read& entry = read.items[next];
        const std::shared_ptr<CScheduleEl> item = std::move(entry.item);
        if (!item) continue;
        for (const std::vector<ExtraFieldTexts>& values : entry.extraFields)
          LoadExtraFieldValuesByName(*item->ExtraFields(), values, *definitions);
        entry.extraFields.clear();
        if (!dragged) {
          collection.AddObject(item, 0, false);
          continue;
        }
        bool cancel = false;
        emit collection.BeforeDragFromFile(item, cancel);
        if (cancel) return false;
        collection.AddObject(item, 0, false);
        emit collection.AfterDragFromFile(item);
      }
      return true;
    };
    for (const ReadItems::Other& other : read.others) {
      if (!addItems(other.itemsBefore)) return false;
      const XmlElement& child = other.element;
      if (child.NameIs(QLatin1StringView("extrafields"))) {
        definitions->LoadFromFile(child);
        continue;
      }
      const QString name = child.Name();
      for (const DocumentProperty& property : kDocumentProperties) {
        if (name.compare(QLatin1String(property.name), Qt::CaseInsensitive) == 0) {
          (collection.*property.set)(child.Text());
          break;
        }
      }
    }
    return addItems(read.items.size());
  });
}

}  // namespace ScheduleItemsXml
