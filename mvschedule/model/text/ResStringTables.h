#pragma once

#include <span>

// The compiled-in text tables behind ResStrings.h, one per language, each holding every id of the
// English table in ascending order. Only the lookup in ResStrings.cpp picks among them.

struct ResString {
  int id;
  const char16_t* text;
};

struct ResTable {
  const char* language;  // tag of the table's language: "en", "de", "pt-BR", ...
  std::span<const ResString> strings;
};

extern const ResTable kResTableEn;
extern const ResTable kResTableDa;
extern const ResTable kResTableDe;
extern const ResTable kResTableEs;
extern const ResTable kResTableFr;
extern const ResTable kResTableIt;
extern const ResTable kResTableNl;
extern const ResTable kResTableNb;
extern const ResTable kResTablePtBR;
extern const ResTable kResTableSv;

// Every table, English first.
std::span<const ResTable* const> ResTables();
