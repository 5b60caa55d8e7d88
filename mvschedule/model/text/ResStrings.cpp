/*
 * Finds localised texts by id and builds numbered errors from them. A lookup goes to the override
 * table if one is set, otherwise to the table chosen from the system's languages, and falls back
 * to English when that table lacks the id. Line break markers are replaced next, and placeholders
 * last. The only state that changes after start-up is one atomic pointer to a constant table.
 */
#include "mvschedule/model/text/ResStrings.h"

#include <QLatin1String>
#include <QLocale>
#include <algorithm>
#include <atomic>

#include "mvschedule/model/text/ResStringTables.h"

namespace {

const ResTable* const kTables[] = {&kResTableEn, &kResTableDa, &kResTableDe, &kResTableEs, &kResTableFr,
                                   &kResTableIt, &kResTableNl, &kResTableNb, &kResTablePtBR, &kResTableSv};

// Language subtag -> table. Every region of a language reads its language's table; the two other
// Norwegian codes read Bokmål and Portugal reads the Brazilian texts.
struct Route {
  const char* language;
  const ResTable* table;
};

const Route kRoutes[] = {
    {"da", &kResTableDa}, {"de", &kResTableDe}, {"es", &kResTableEs}, {"fr", &kResTableFr},
    {"it", &kResTableIt}, {"nl", &kResTableNl}, {"nb", &kResTableNb}, {"nn", &kResTableNb},
    {"no", &kResTableNb}, {"pt", &kResTablePtBR}, {"sv", &kResTableSv},
};

// "de-CH", "de_CH.UTF-8", "de@euro" -> "de".
QString languageSubtag(const QString& uiLanguage) {
  // A name that does not start with a letter gives an empty subtag, which matches no route and so
  // ends in English.
  qsizetype end = 0;
  while (end < uiLanguage.size() && uiLanguage.at(end).isLetter()) ++end;
  return uiLanguage.left(end).toLower();
}

const ResTable& tableFor(const QStringList& uiLanguages) {
  if (uiLanguages.isEmpty()) return kResTableEn;
  // Later entries are ignored: {"pl", "de"} gives English, not German.
  const QString language = languageSubtag(uiLanguages.first());
  for (const Route& route : kRoutes) {
    if (language == QLatin1String(route.language)) return *route.table;
  }
  return kResTableEn;
}

// Null means that no override is set.
std::atomic<const ResTable*> overrideTable{nullptr};

const ResTable& currentTable() {
  if (const ResTable* table = overrideTable.load(std::memory_order_acquire)) return *table;
  // Chosen once, on the first call without an override, and kept for the rest of the run.
  static const ResTable& system = tableFor(QLocale::system().uiLanguages());
  return system;
}

// The binary search needs ids in ascending order. It stops at the first id not below the key, so
// with ids 1 and 3 a search for 2 lands on 3, and the equality test turns that into null.
const char16_t* find(const ResTable& table, int id) {
  const auto strings = table.strings;
  const auto it =
      std::lower_bound(strings.begin(), strings.end(), id, [](const ResString& s, int key) { return s.id < key; });
  return it != strings.end() && it->id == id ? it->text : nullptr;
}

// The value goes in after the line breaks are converted, so a "CRLF" inside it stays as it is.
QString filled(int id, QLatin1String placeholder, const QString& value) {
  return ResText(id).replace(placeholder, value);
}

}  // namespace

std::span<const ResTable* const> ResTables() { return kTables; }

QString LoadResString(int id) {
  const char16_t* text = find(currentTable(), id);
  if (!text) text = find(kResTableEn, id);
  return text ? QString::fromUtf16(text) : QString();
}

QString ResText(int id) { return LoadResString(id).replace(QLatin1String("CRLF"), QLatin1String("\r\n")); }

mv::MvError ResError(int id) { return mv::MvError::numbered(id, ResText(id)); }

mv::MvError ResErrorMaxRoomCount(int maxRoomCount) {
  return mv::MvError::numbered(419, filled(419, QLatin1String("MAXROOMCOUNT"), QString::number(maxRoomCount)));
}

mv::MvError ResErrorMaxDate(const QString& maxDateText) {
  return mv::MvError::numbered(420, filled(420, QLatin1String("MAXDATE"), maxDateText));
}

QString ResLanguageFor(const QStringList& uiLanguages) { return QLatin1String(tableFor(uiLanguages).language); }

void SetResLanguage(const QString& uiLanguage) {
  // A language without a table stores the English one; only an empty name clears the override.
  overrideTable.store(uiLanguage.isEmpty() ? nullptr : &tableFor({uiLanguage}), std::memory_order_release);
}

QString ResLanguage() { return QLatin1String(currentTable().language); }
