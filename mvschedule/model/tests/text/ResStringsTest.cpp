/*
 * Checks how a UI language name selects a text table, how texts are looked up by id, and whether
 * the translations agree with the English table. SetResLanguage sets a choice that outlasts the
 * call and that later lookups depend on, so tests choose a language before reading a text.
 * ResLanguageFor takes its list as an argument and is tested without that choice.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "mvschedule/model/text/ResStringTables.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

// Every test reads the texts in a language it chose, never in the machine's.
class ResStrings : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ended the test early, so one test's language does not carry over into
  // the next.
  void TearDown() override { SetResLanguage(QString()); }
};

TEST_F(ResStrings, RegionalVariantsReadTheirBaseLanguage) {
  // The names come with hyphen or underscore, in mixed case, and with codeset or modifier
  // suffixes. Both nn and no read nb, pt-PT reads pt-BR, and languages without a table, such as
  // ja, read en.
  const struct {
    const char* uiLanguage;
    const char* table;
  } cases[] = {
      {"de-CH", "de"},     {"de_CH", "de"},    {"de-AT", "de"},       {"de-LI", "de"},    {"de_LU.UTF-8", "de"},
      {"es-ES", "es"},     {"es-MX", "es"},    {"es_AR", "es"},       {"fr-FR", "fr"},    {"fr-CA", "fr"},
      {"fr_BE@euro", "fr"}, {"fr-CH", "fr"},   {"it-IT", "it"},       {"it-CH", "it"},    {"nl-NL", "nl"},
      {"nl-BE", "nl"},     {"nb-NO", "nb"},    {"nn_NO", "nb"},       {"nn", "nb"},       {"no", "nb"},
      {"pt-BR", "pt-BR"},  {"pt-PT", "pt-BR"}, {"sv-SE", "sv"},       {"sv-FI", "sv"},    {"da-DK", "da"},
      {"DE-de", "de"},     {"en-US", "en"},    {"en-GB", "en"},       {"ja-JP", "en"},    {"ja_JP", "en"},
      {"zh-Hant-TW", "en"}, {"C", "en"},       {"", "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResLanguageFor({QString::fromLatin1(c.uiLanguage)}), QLatin1String(c.table)) << c.uiLanguage;
  }
}

TEST_F(ResStrings, FirstUiLanguageDecides) {
  // German has a table, but the list is not searched for the first supported language: ja-JP comes
  // first and settles on English.
  EXPECT_EQ(ResLanguageFor({"ja-JP", "de-DE"}), "en");
  EXPECT_EQ(ResLanguageFor({"sv-FI", "sv", "en-US"}), "sv");
  EXPECT_EQ(ResLanguageFor({}), "en");
}

TEST_F(ResStrings, LookupFollowsTheChosenLanguage) {
  const struct {
    const char* uiLanguage;
    const char16_t* text410;
  } cases[] = {
      {"de_CH", u"Der Name darf keine leere Zeichenfolge sein."},
      {"ja_JP", u"The name can not be an empty string."},
      {"nn_NO", u"Navnet kan ikke være en tom streng."},
      {"pt_PT", u"O nome não pode ser uma cadeia de caracteres vazia."},
      {"fr_CA", u"Le nom ne peut pas être une chaîne vide."},
  };
  for (const auto& c : cases) {
    SetResLanguage(QString::fromLatin1(c.uiLanguage));
    EXPECT_EQ(LoadResString(410), QString::fromUtf16(c.text410)) << c.uiLanguage;
  }
  SetResLanguage("nn_NO");
  // Gives the tag of the table in use, not the name that was passed in.
  EXPECT_EQ(ResLanguage(), "nb");
}

TEST_F(ResStrings, UnknownIdGivesEmptyText) {
  for (const char* language : {"en-US", "de-DE"}) {
    SetResLanguage(language);
    // 317 lies between ids in use, such as 109 and 380, so a search that settled for the nearest
    // entry would fail here.
    EXPECT_TRUE(LoadResString(317).isEmpty()) << language;
    EXPECT_TRUE(ResText(0).isEmpty()) << language;
    EXPECT_TRUE(LoadResString(99999).isEmpty()) << language;
  }
}

TEST_F(ResStrings, Text109BreaksLinesWhereTheStoredTextHoldsTheMarker) {
  for (const ResTable* table : ResTables()) {
    SetResLanguage(QLatin1String(table->language));
    // LoadResString returns the text as stored, with the CRLF marker in it; ResText returns it
    // with real line breaks.
    const QString stored = LoadResString(109);
    const QString shown = ResText(109);
    EXPECT_EQ(stored.count(QLatin1String("CRLF")), 2) << table->language;
    EXPECT_FALSE(shown.contains(QLatin1String("CRLF"))) << table->language;
    EXPECT_EQ(shown.count(QLatin1String("\r\n")), 2) << table->language;
    // Undoing the replacement has to give back the stored text, which shows that nothing else was
    // altered.
    EXPECT_EQ(QString(shown).replace(QLatin1String("\r\n"), QLatin1String("CRLF")), stored) << table->language;
  }
  SetResLanguage("en-US");
  // The blank after the break belongs to the stored text: "recurringCRLF item" becomes a line
  // break followed by " item".
  EXPECT_TRUE(ResText(109).startsWith("Do you wish to remove only this occurrence of the recurring\r\n item?"));
}

// Each translation holds exactly the English ids, in the same ascending order the lookup searches,
// and keeps the line-break markers, the placeholders and the quotes of the English text.
TEST_F(ResStrings, EveryTableMatchesTheEnglishIdsAndMarkers) {
  const auto english = kResTableEn.strings;
  // These totals are fixed, so adding a text or a language means updating them, and the tag count
  // at the end, along with the tables.
  ASSERT_EQ(english.size(), 191u);
  ASSERT_EQ(ResTables().size(), 10u);
  ASSERT_EQ(ResTables().front(), &kResTableEn);
  QSet<QString> tags;
  for (const ResTable* table : ResTables()) {
    SCOPED_TRACE(table->language);
    tags.insert(QLatin1String(table->language));
    // Has to stop the test on a mismatch, because the loop below indexes both tables by the same
    // position.
    ASSERT_EQ(table->strings.size(), english.size());
    SetResLanguage(QLatin1String(table->language));
    EXPECT_EQ(ResLanguage(), QLatin1String(table->language));
    for (size_t i = 0; i < english.size(); ++i) {
      const int id = english[i].id;
      ASSERT_EQ(table->strings[i].id, id);
      if (i > 0) {
        // Strictly less, so a repeated id fails as well as one out of order; a search that relies
        // on the order could miss such entries.
        ASSERT_LT(english[i - 1].id, id);
      }
      const QString en = QString::fromUtf16(english[i].text);
      const QString text = LoadResString(id);
      // Compares the text found by id with the entry at this position, so every id in every table
      // is shown to be reachable.
      EXPECT_EQ(text, QString::fromUtf16(table->strings[i].text)) << id;
      EXPECT_FALSE(text.trimmed().isEmpty()) << id;
      for (const char* marker : {"CRLF", "MAXROOMCOUNT", "MAXDATE"}) {
        // Only the number of markers is compared, as a translation may place them elsewhere in the
        // sentence.
        EXPECT_EQ(text.count(QLatin1String(marker)), en.count(QLatin1String(marker))) << id << " " << marker;
      }
      // Some texts include their quotes, as 450 does, and a translation has to keep them at the
      // same ends.
      EXPECT_EQ(text.startsWith('"'), en.startsWith('"')) << id;
      EXPECT_EQ(text.endsWith('"'), en.endsWith('"')) << id;
    }
  }
  // The set drops repeats, so ten entries mean that no two tables share a language tag.
  EXPECT_EQ(tags.size(), 10);
}

TEST_F(ResStrings, StoredEnglishTextsKeepTheirQuirks) {
  SetResLanguage("en-US");
  // The expected texts follow the stored ones to the letter, including quotes, spelling and raw
  // markers, so tidying a table entry fails here.
  EXPECT_EQ(LoadResString(450), "\"XML Parse Error!\"");
  EXPECT_EQ(LoadResString(452), "The XML funtionality is not installed properly.");
  EXPECT_EQ(LoadResString(380),
            "This is a recurring item. Do you wish toCRLFopen this occurence or the series? Press 'Yes' toCRLFopen "
            "this occurence, 'No' to open the series.");
}

TEST_F(ResStrings, NumberedErrorsCarryTheFilledInText) {
  SetResLanguage("en-US");
  const mv::MvError rooms = ResErrorMaxRoomCount(4096);
  // The hex value exceeds the range of a signed 32-bit integer, hence the cast; the error number
  // is negative.
  EXPECT_EQ(rooms.Number(), static_cast<qint32>(0x800401A3u));
  EXPECT_EQ(rooms.Description(), "The maximum number of rooms is 4096!");
  // The date arrives as finished text and is inserted unchanged, so its format is up to the
  // caller, as the German case below also shows.
  const mv::MvError date = ResErrorMaxDate("1/1/2400");
  EXPECT_EQ(date.Number(), static_cast<qint32>(0x800401A4u));
  EXPECT_EQ(date.Description(), "The maxdate is 1/1/2400!");
  const mv::MvError name = ResError(410);
  // The number is 0x80040000 plus the text id: 410 is 0x19A, which gives 0x8004019A.
  EXPECT_EQ(name.Number(), static_cast<qint32>(0x8004019Au));
  EXPECT_EQ(name.Description(), "The name can not be an empty string.");

  SetResLanguage("de-AT");
  EXPECT_EQ(ResErrorMaxRoomCount(4096).Description(), QString::fromUtf16(u"Die maximale Anzahl an Räumen beträgt 4096!"));
  EXPECT_EQ(ResErrorMaxDate("01.01.2400").Description(), QString::fromUtf16(u"Das späteste zulässige Datum ist 01.01.2400!"));
}

}  // namespace
