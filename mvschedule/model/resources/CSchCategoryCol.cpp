/*
 * Keeps an ordered list of category entries, finds them by position or name, and moves them to and
 * from XML. Positions count from 1. Removal and file access run inside an error wrapper, and
 * saving and loading leave each entry to handle its own element.
 */
#include "mvschedule/model/resources/CSchCategoryCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CSchCategoryCol";
}

CSchCategoryCol::CSchCategoryCol(QObject* parent) : QObject(parent), name_(LoadResString(309)) {}

CSchCategoryCol::~CSchCategoryCol() = default;

qint32 CSchCategoryCol::Count() const { return static_cast<qint32>(entries_.list.size()); }

CSchCategoryCol::ElementPtr CSchCategoryCol::Item(const QVariant& Key) const {
  return entries_.item(Key, kModule, "Index: ");
}

CSchCategoryCol::ElementPtr CSchCategoryCol::Add(const QString& name) {
  auto entry = std::make_shared<CSchCategoryEl>();
  entry->setName(name);
  entries_.list.append(entry);
  return entry;
}

void CSchCategoryCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    // The key is only converted to a number, not looked up as a name; a key that gives none fails
    // like a position outside the list.
    const std::optional<qint32> pos = mv::model::toLong(Key);
    if (!pos || !entries_.list.contains(*pos)) throw mv::model::subscriptOutOfRange();
    entries_.list.takeAt(*pos);
  });
}

void CSchCategoryCol::Clear() {
  while (entries_.list.size() > 0) entries_.list.takeAt(1);
  entries_.list.takeAll();
}

qint32 CSchCategoryCol::GetIndex(const QString& text) const { return entries_.getIndex(text); }

void CSchCategoryCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleCategories"));
    for (const ElementPtr& entry : entries_.list) entry->SaveToFile(element.Children().Add(QString()));
  });
}

bool CSchCategoryCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : children) {
      // The entry joins the list nameless and is then read, so entries follow the order of the
      // children.
      Add(QString())->LoadFromFile(child);
    }
    return true;
  });
}
