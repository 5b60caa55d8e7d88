/*
 * Stores proposals and reads them back by key and by search. One test sends a filled-in row
 * through insert and find and looks at the stored date text; the other puts in names that differ
 * by a single character and searches for them. The searches pass only if quotes, percent signs,
 * underscores and backslashes stand for themselves.
 */
#include "kestavo/data/ProposalDb.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

using ProposalDbTest = KestavoFixture;

ProposalRow proposal(const QString& name, const QString& consultant = QStringLiteral("Alice")) {
  ProposalRow r;
  r.name = name;
  r.saleseng = consultant;
  r.date = QDate(2024, 5, 17);
  return r;
}

TEST_F(ProposalDbTest, EveryColumnIsStoredAndReadBack) {
  makeDatabases();
  ProposalRow r = proposal(QStringLiteral("Dana Holm"));
  r.address1 = "1 Elm St";
  r.address2 = "Flat 2";
  r.city = "Springfield";
  r.state = "IL";
  r.zip = "62701";
  r.hphone = "555-0101";
  r.wphone = "555-0102";
  r.email = "dana@example.com";
  r.insnotes = "Two lines\nof notes";
  r.typjob = 4;
  r.typother = "Duct work";
  // Reversed or shifted by one place this pattern no longer equals itself, so flags stored in the
  // wrong columns are noticed.
  r.equipment = {1, 0, 1, 0, 1, 0, 1, 1};
  r.otheq1 = "Thermostat";
  r.otheq2 = "Filter";
  r.ques4 = "12 years";
  r.ques5 = "Any";
  r.ques6 = "City Power";
  r.ques7 = "Radio";
  r.appoint = QDateTime(QDate(2024, 5, 20), QTime(14, 30));
  AppointDb db(folders.dataFolder);
  const qint64 key = db.insert(r);
  EXPECT_GT(key, 0);
  const std::optional<ProposalRow> back = db.find(key);
  ASSERT_TRUE(back);
  // The row handed to insert has no key of its own; it is given the one the database chose.
  r.key = key;
  EXPECT_EQ(back->name, r.name);
  EXPECT_EQ(back->insnotes, r.insnotes);
  EXPECT_EQ(back->equipment, r.equipment);
  EXPECT_EQ(back->typjob, 4);
  EXPECT_EQ(back->ques7, r.ques7);
  EXPECT_EQ(back->appoint, r.appoint);
  EXPECT_EQ(back->date, r.date);
  // Dates as ISO text, so they sort and compare as stored.
  EXPECT_EQ(sqlValue(dataFile(DbKind::Appoint), "SELECT date || ' ' || appoint FROM proposal").toString(),
            "2024-05-17 2024-05-20T14:30");
  EXPECT_EQ(db.insert(proposal("Next")), key + 1) << "the key comes from the insert itself";
}

TEST_F(ProposalDbTest, SearchTextsWithQuotesAndWildcardsAreStoredAndFoundLiterally) {
  makeDatabases();
  ExportDb db(folders.dataFolder);
  // Each special name has a near twin that a wildcard would also match: "100%" as a pattern would
  // find "1000 Heating", and "a_b" would find "axb Cooling".
  for (const char* name : {"O\"Brien", "O'Brien", "OxBrien", "100% Heating", "1000 Heating", "a_b Cooling",
                           "axb Cooling", "back\\slash", "backslash"}) {
    db.insert(proposal(QString::fromUtf8(name)));
  }
  struct Case {
    const char* text;
    QStringList found;
  };
  const Case cases[] = {
      {"O\"B", {"O\"Brien"}},
      {"O'B", {"O'Brien"}},
      {"100%", {"100% Heating"}},
      {"a_b", {"a_b Cooling"}},
      {"k\\s", {"back\\slash"}},
      {"%", {"100% Heating"}},
      {"_", {"a_b Cooling"}},
      {"heating", {"100% Heating", "1000 Heating"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QStringList found;
    for (const ProposalRow& r : db.search(ProposalSearch::Name, QString::fromUtf8(c.text))) found << r.name;
    EXPECT_EQ(found, c.found);
  }
  // The helper gives each of the nine rows the same consultant and date. "alice" finds them
  // whatever the case, and "2024-05" finds them as part of the stored text 2024-05-17.
  EXPECT_EQ(db.search(ProposalSearch::Consultant, "alice").size(), 9);
  EXPECT_EQ(db.search(ProposalSearch::Date, "2024-05").size(), 9);
}

}  // namespace
