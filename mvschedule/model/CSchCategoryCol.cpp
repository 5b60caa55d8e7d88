/*
 * Keeps an appointment's further categories in a list with positions from 1, found by position or
 * by name. Keys that read as numbers are taken as positions first, so a category named "2" cannot
 * be reached by that name.
 */
#include "mvschedule/model/CSchCategoryCol.h"

#include "mvschedule/model/ModelSupport.h"
#include "mvschedule/model/ResStrings.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CSchCategoryCol";
}

CSchCategoryCol::CSchCategoryCol(QObject* parent) : QObject(parent), name_(LoadResString(309)) {}

CSchCategoryCol::~CSchCategoryCol() = default;

qint32 CSchCategoryCol::Count() const { return static_cast<qint32>(list_.size()); }

CSchCategoryCol::ElementPtr CSchCategoryCol::Item(const QVariant& Key) const {
  if (std::optional<qint32> pos = mv::model::toLong(Key)) {
    return mv::model::reportWithKey(kModule, "Item", "Index: ", Key, ElementPtr(), [&] {
      if (!list_.contains(*pos)) throw mv::model::subscriptOutOfRange();
      return list_.at(*pos);
    });
  }
  const QString name = mv::model::variantText(Key);
  // An empty name gives null without an error.
  if (name.isEmpty()) return nullptr;
  const qsizetype pos = list_.firstPosition(name);
  // Thrown straight to the caller, while a bad position above goes through reportWithKey.
  if (pos == 0) throw mv::model::subscriptOutOfRange();
  return list_.at(pos);
}

CSchCategoryCol::ElementPtr CSchCategoryCol::Add(const QString& name) {
  auto entry = std::make_shared<CSchCategoryEl>();
  entry->setName(name);
  list_.append(entry);
  return entry;
}

void CSchCategoryCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const std::optional<qint32> pos = mv::model::toLong(Key);
    // Removal works by position; a key that is not a number ends here too.
    if (!pos || !list_.contains(*pos)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(*pos);
  });
}

void CSchCategoryCol::Clear() {
  while (list_.size() > 0) list_.takeAt(1);
  list_.takeAll();
}

qint32 CSchCategoryCol::GetIndex(const QString& text) const {
  // Numeric text is returned unchecked: "7" gives 7 even in a list of two. An unknown name gives
  // 0.
  if (std::optional<qint32> pos = mv::model::toLong(text)) return *pos;
  return static_cast<qint32>(list_.firstPosition(text));
}
