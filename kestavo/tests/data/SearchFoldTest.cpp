/*
 * Checks that searchfold::key gives one key to texts that differ just in case or letter form, and
 * that storedPrefixes finds such texts through SQLite's LIKE, which ignores case for ASCII letters
 * alone. One test runs a model of LIKE over a full set of short spellings; another pins down exact
 * prefix lists and how they shorten under a limit.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "kestavo/data/SearchFold.h"

using namespace kestavo;

namespace {

TEST(SearchFold, KeysFoldEveryLetterFullyAndBothTurkishIsToI) {
  // Folding may change the length: ß is one letter and its key ss is two, so a position in a key
  // is not one in the text.
  const std::pair<QString, QString> cases[] = {
      {"Straße", "strasse"},
      {"STRAẞE", "strasse"},
      {"İstanbul", "istanbul"},
      {"ıspartalı", "ispartali"},
      {"ISPARTA", "isparta"},
      {"ﬁnch", "finch"},
      {"\u212Aelvin", "kelvin"},
      {"ſt", "st"},
      {"ΌΣΟΣ", "όσοσ"},
      {"ᾼ", "αι"},
      {QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428x")},
      {"Élodie", "élodie"},
      {"", ""},
  };
  for (const auto& [text, key] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(searchfold::key(text), key);
    EXPECT_EQ(searchfold::key(key), key) << "a key is its own key";
  }
}

// LIKE as SQLite runs it on a prefix pattern: ASCII letters in either case, the rest as it is.
bool likeBegins(const QString& stored, const QString& prefix) {
  if (stored.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i) {
    const char16_t a = stored[i].unicode(), b = prefix[i].unicode();
    // S matches s, but É does not match é, so a prefix list has to carry both spellings of such a
    // letter.
    if (a != b && !(a < 0x80 && b < 0x80 && QChar::toLower(a) == QChar::toLower(b))) return false;
  }
  return true;
}

TEST(SearchFold, TheStoredPrefixesFindEveryTextWhoseKeyBeginsWithTheSearchedOne) {
  // Every spelling, up to three letters long, of the letters whose folding LIKE does not know.
  const QStringList letters = {"s", "S", "ſ", "ß", "ẞ", "t", "ﬆ", "i", "I", "İ", "ı"};
  QStringList stored = {""};
  for (int length = 0; length < 3; ++length) {
    // A copy, because the list grows while its texts are being extended. The three rounds add 11,
    // 121 and 1331 texts to the empty one.
    const QStringList shorter = stored;
    for (const QString& text : shorter) {
      if (text.size() < length) continue;
      for (const QString& letter : letters) stored << text + letter;
    }
  }
  stored.removeDuplicates();
  QStringList searched;
  for (const QString& text : stored) {
    if (text.size() <= 2) searched << text;
  }
  QStringList keys;
  for (const QString& text : stored) keys << searchfold::key(text);
  int missed = 0;
  // Also where the limit cuts the spellings short.
  for (const int limit : {16, 4}) {
    for (const QString& text : searched) {
      const QString key = searchfold::key(text);
      const QStringList prefixes = searchfold::storedPrefixes(text, limit);
      ASSERT_FALSE(prefixes.isEmpty());
      ASSERT_LE(prefixes.size(), limit);
      for (qsizetype n = 0; n < stored.size(); ++n) {
        // Just misses count. A prefix may also find texts whose keys do not match, as the empty
        // prefix does.
        if (!keys[n].startsWith(key)) continue;
        bool found = false;
        for (const QString& prefix : prefixes) found = found || likeBegins(stored[n], prefix);
        if (!found && ++missed <= 5) {
          ADD_FAILURE() << "'" << text.toStdString() << "' misses '" << stored[n].toStdString() << "' (at most "
                        << limit << " prefixes)";
        }
      }
    }
  }
  EXPECT_EQ(missed, 0);
}

TEST(SearchFold, ASearchWithTooManySpellingsAsksForShorterPrefixes) {
  // The i has three spellings that LIKE tells apart, so two letters give 9 prefixes and three
  // would give 27, above 16. With a limit of 2 even one letter is too many, and the empty prefix
  // is left, which matches every text.
  const struct {
    const char* text;
    int limit;
    QStringList prefixes;
  } cases[] = {
      {"customer 1", 16, {"cuſtomer 1", "customer 1", "cuﬅomer 1", "cuﬆomer 1"}},
      {"Élan", 16, {"Élan", "élan"}},
      // The text may end inside a letter's folding: "st" begins "sẗ".
      {"ST", 16, {"st", "sẗ", "ſt", "ſẗ", "ﬅ", "ﬆ"}},
      {"iii", 16, {"iı", "iİ", "ii", "ıı", "ıİ", "ıi", "İı", "İİ", "İi"}},
      {"iii", 2, {""}},
      {"", 16, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QStringList expected = c.prefixes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(searchfold::storedPrefixes(QString::fromUtf8(c.text), c.limit), expected);
  }
}

}  // namespace
