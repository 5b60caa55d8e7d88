#include "mvschedule/model/resources/ExtraFieldValuesXml.h"

#include <QHash>
#include <array>
#include <optional>
#include <string_view>

#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/common/SharedTexts.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {

// Position of the definition of that name, 0 when none. The definitions take a numeric key as a
// position, so a numeric name is confirmed against the definition found, or looked for in turn.
qint32 definitionPosition(const CScheduleExtraFieldDefCol& definitions, const QString& name) {
  const auto named = [&](qint32 pos) {
    return (*(definitions.begin() + (pos - 1)))->Name().compare(name, Qt::CaseInsensitive) == 0;
  };
  const qint32 pos = definitions.GetIndex(QVariant(name));
  if (pos >= 1 && pos <= definitions.Count() && named(pos)) return pos;
  if (!mv::model::isNumericText(name)) return 0;
  for (qint32 p = 1; p <= definitions.Count(); ++p) {
    if (named(p)) return p;
  }
  return 0;
}

// definitionPosition for the names a file repeats on every item: the answers are kept while the
// definitions stay as they were (the same stamp), per thread, for a bounded number of names. Only
// a name that starts with a letter is kept: it is never read as a number, whatever the locale, so
// its answer depends on the definitions alone.
class PositionCache {
 public:
  // This thread's cache, emptied when the definitions changed since it was last used.
  static PositionCache& of(const CScheduleExtraFieldDefCol& definitions) {
    thread_local PositionCache cache;
    if (cache.stamp_ != definitions.changeStamp() || cache.positions_.size() >= kMostNames) {
      cache.positions_.clear();
      cache.recent_ = {};
      cache.stamp_ = definitions.changeStamp();
    }
    return cache;
  }

  qint32 position(const CScheduleExtraFieldDefCol& definitions, const QString& name) {
    if (!name.front().isLetter()) return definitionPosition(definitions, name);
    // A long read hands out one shared text for a name it meets again: the very same text is
    // the same name. The entry holds the text, so its memory is not another text's meanwhile.
    Recent& recent = recent_[(reinterpret_cast<quintptr>(name.constData()) >> 4) % recent_.size()];
    if (recent.name.constData() == name.constData() && recent.name.size() == name.size()) return recent.position;
    qint32 position = 0;
    const auto found = positions_.constFind(name);
    if (found != positions_.constEnd()) {
      position = *found;
    } else {
      position = definitionPosition(definitions, name);
      positions_.insert(name, position);
    }
    recent = {name, position};
    return position;
  }

 private:
  static constexpr qsizetype kMostNames = 256;
  struct Recent {
    QString name;
    qint32 position = 0;
  };
  quint64 stamp_ = 0;
  QHash<QString, qint32> positions_;
  std::array<Recent, 16> recent_;
};

// Whether the name equals this lower-case ASCII name regardless of ASCII letter case, as
// XmlElement::NameIs tells.
bool isAsciiName(QUtf8StringView name, std::string_view lower) {
  if (size_t(name.size()) != lower.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    char c = name.data()[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<ExtraFieldTexts> ReadExtraFieldTexts(const XmlElement& element) {
  std::vector<ExtraFieldTexts> texts;
  texts.reserve(4);  // most items carry a few values: one allocation
  for (const XmlElement& child : element.Children()) {
    ExtraFieldTexts& entry = texts.emplace_back();
    for (const XmlElement& part : child.Children()) {
      // Each name is fetched once and told apart by its length first: every item asks.
      const QUtf8StringView name = part.NameView();
      if (isAsciiName(name, "name")) {
        entry.name = SharedTexts::text(part.TextView());
      } else if (isAsciiName(name, "value")) {
        entry.value = SharedTexts::text(part.TextView());
      }
    }
  }
  return texts;
}

bool LoadExtraFieldValuesByName(CScheduleExtraFieldCol& values, const std::vector<ExtraFieldTexts>& texts,
                                const CScheduleExtraFieldDefCol& definitions) {
  return mv::reportErrors("CScheduleExtraFieldCol", "LoadFromFile", false, [&] {
    values.addEmptyTexts(definitions.Count() - values.Count());
    PositionCache* cache = nullptr;
    qint32 position = 0;
    for (const ExtraFieldTexts& entry : texts) {
      ++position;
      qint32 target = position;
      if (entry.name && !entry.name->isEmpty()) {
        if (!cache) cache = &PositionCache::of(definitions);
        target = cache->position(definitions, *entry.name);
        if (target == 0) continue;
      }
      if (target > values.Count()) {
        // Beyond the definitions, as a file read by position would have it; the owner trims it.
        if (auto value = values.Add(QString(), sdtText); value && entry.value) value->setValueText(*entry.value);
        continue;
      }
      if (entry.value) values.at(target).setValueText(*entry.value);
    }
    return true;
  });
}

bool LoadExtraFieldValuesByName(CScheduleExtraFieldCol& values, const XmlElement& element,
                                const CScheduleExtraFieldDefCol* definitions) {
  if (!definitions) return values.LoadFromFile(element);
  return LoadExtraFieldValuesByName(values, ReadExtraFieldTexts(element), *definitions);
}

const CScheduleExtraFieldDefCol* DefinedExtraFields(const CScheduleExtraFieldDefCol* definitions) {
  return definitions && definitions->Count() > 0 ? definitions : nullptr;
}
