/*
 * Checks adding, renaming, deleting and listing consultants in the users database. A rename
 * reaches across three files: the consultant's row, the appointments that carry the name as their
 * room and the proposals that carry it as their consultant must all change, or none. The tests
 * force failures with triggers or missing files and then read all the affected files back.
 */
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "platform/MvError.h"

using namespace kestavo;

namespace {

class UsersDbTest : public KestavoFixture {
 protected:
  void SetUp() override { makeDatabases(); }
  // Builds a new UsersDb for each call, so no test depends on state held in an earlier object.
  UsersDb users() const { return UsersDb(folders.programFolder); }
  QString usersPath() const { return programFile(DbKind::Users); }
  QString schedule() const { return dataFile(DbKind::Schedule); }
  QStringList names() const {
    QStringList out;
    for (const ConsultantRow& c : UsersDb(folders.programFolder).consultants()) out << c.name;
    return out;
  }
  // Every appointment gets the same day and time and differs only in its room, so
  // appointmentRooms() finds them all by loading that single day.
  void storeAppointment(const QString& room) {
    AppointmentRow r;
    r.startDate = QDate(2024, 3, 4);
    r.startTime = QTime(9, 0);
    r.roomname = room;
    QList<AppointmentRow> rows = {r};
    ScheduleDb(folders.dataFolder).store(rows);
  }
  QStringList appointmentRooms() const {
    QStringList rooms;
    for (const auto& r : ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4))) {
      rooms << r.roomname;
    }
    return rooms;
  }
};

// Turns an expected MvError into its number so that it can be compared; 0 means nothing was
// thrown. An exception of another type passes through to the test.
qint32 raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const mv::MvError& e) {
    return e.Number();
  }
  return 0;
}

// These hexadecimal values are too large for a positive qint32, so the casts turn them into the
// negative numbers that Number() returns.
constexpr qint32 kEmpty = qint32(0x8004019A), kNumeric = qint32(0x8004019B), kNotUnique = qint32(0x8004019C),
                 kTooMany = qint32(0x800401A3);

TEST_F(UsersDbTest, AddingAnEmptyNumericOrRepeatedConsultantIsRefusedBeforeTheInsert) {
  users().addConsultant("Alice");
  // Names are judged after trimming and without regard to case: "   " counts as empty and " ALICE
  // " as a repeat of "Alice".
  const struct {
    const char* name;
    qint32 error;
  } cases[] = {{"", kEmpty}, {"   ", kEmpty}, {"12", kNumeric}, {"1.5", kNumeric}, {"alice", kNotUnique},
               {" ALICE ", kNotUnique}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raised([&] { users().addConsultant(c.name); }), c.error);
  }
  EXPECT_EQ(names(), QStringList{"Alice"});
  // Nothing was inserted and rolled back: the next key follows the first at once.
  const qint64 first = users().consultants()[0].key;
  EXPECT_EQ(users().addConsultant(" Bob "), first + 1);
  EXPECT_EQ(names(), (QStringList{"Alice", "Bob"}));
}

TEST_F(UsersDbTest, The4097thConsultantIsRefused) {
  {
    // Inserts straight into the table, in one transaction, so that 4096 rows need neither 4096
    // checks nor 4096 commits. The block closes the file before addConsultant() opens it.
    SqliteFile file(usersPath());
    SqliteFile::Transaction t(file, "test");
    QSqlQuery insert = file.prepare("INSERT INTO consult (consultant) VALUES (?)", "test");
    for (int i = 0; i < 4096; ++i) file.run(insert, {QStringLiteral("Consultant %1").arg(i)}, "test");
    insert.finish();
    t.commit();
  }
  // 4096 consultants are stored already, so the next one goes over the limit.
  EXPECT_EQ(raised([&] { users().addConsultant("One more"); }), kTooMany);
}

TEST_F(UsersDbTest, AKeyAbove32767CanBeRenamedAndDeleted) {
  // 40000 does not fit a signed 16-bit number and 5000000000 does not fit 32 bits, so a key
  // narrowed anywhere on the way would miss its row.
  sql(usersPath(), "INSERT INTO consult (auto, consultant) VALUES (40000, 'Alice'), (5000000000, 'Bob')");
  users().renameConsultant(40000, "Alicia", folders.dataFolder);
  users().renameConsultant(5000000000, "Robert", folders.dataFolder);
  EXPECT_EQ(users().consultant(40000)->name, "Alicia");
  EXPECT_EQ(users().consultant(5000000000)->name, "Robert");
  users().deleteConsultant(40000);
  users().deleteConsultant(5000000000);
  EXPECT_TRUE(names().isEmpty());
  EXPECT_EQ(raised([&] { users().deleteConsultant(40000); }), 3021);
  // The table is empty here, yet the new key follows the highest one ever used, so a deleted
  // consultant's key is not given out again.
  EXPECT_EQ(users().addConsultant("Carl"), 5000000001) << "keys keep growing";
}

TEST_F(UsersDbTest, ARenameKeepsEveryStoredAppointmentOnThatConsultant) {
  const qint64 alice = users().addConsultant("Alice");
  users().addConsultant("Bob");
  for (const char* room : {"Alice", "alice", "Bob", "Alice"}) storeAppointment(room);
  users().renameConsultant(alice, "Alicia", folders.dataFolder);
  // "alice" is renamed as well, since rooms are matched without regard to case; Bob's appointment
  // keeps its place and name.
  EXPECT_EQ(appointmentRooms(), (QStringList{"Alicia", "Alicia", "Bob", "Alicia"}));
  // Its own name in another case is no repeat.
  users().renameConsultant(alice, "ALICIA", folders.dataFolder);
  EXPECT_EQ(appointmentRooms().count("ALICIA"), 3);
}

TEST_F(UsersDbTest, ARefusedOrFailedRenameChangesNeitherTheConsultantNorTheAppointments) {
  const qint64 alice = users().addConsultant("Alice");
  users().addConsultant("Bob");
  storeAppointment("Alice");
  EXPECT_EQ(raised([&] { users().renameConsultant(alice, "bob", folders.dataFolder); }), kNotUnique);
  EXPECT_EQ(raised([&] { users().renameConsultant(alice, "42", folders.dataFolder); }), kNumeric);
  EXPECT_EQ(raised([&] { users().renameConsultant(999, "Zed", folders.dataFolder); }), 3021);

  // The trigger makes each update of an appointment fail, so the rename breaks off partway and the
  // consultant's own row must keep its old name.
  sql(schedule(), "CREATE TRIGGER refuse BEFORE UPDATE ON schedule BEGIN SELECT RAISE(ABORT, 'locked'); END");
  EXPECT_THROW(users().renameConsultant(alice, "Alicia", folders.dataFolder), StepError);
  EXPECT_EQ(names(), (QStringList{"Alice", "Bob"}));
  EXPECT_EQ(appointmentRooms(), QStringList{"Alice"});

  // A missing appointments file is not made by the rename.
  const QString missing = tempPath("nowhere/schedule.mdb");
  EXPECT_THROW(users().renameConsultant(alice, "Alicia", tempPath("nowhere")), StepError);
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(names(), (QStringList{"Alice", "Bob"}));
}

TEST_F(UsersDbTest, ARenameTakesTheConsultantsProposalsAlongInTheSameTransaction) {
  // Regression: the proposals kept the old name, so a search by the new one missed them.
  const qint64 alice = users().addConsultant("Alice");
  users().addConsultant("Bob");
  storeAppointment("Alice");
  // " alice " must be matched despite its blanks and case, while "Alicea" must not be taken for
  // Alice just because it begins in a similar way.
  for (const char* consultant : {"Alice", " alice ", "Bob", "Alicea"}) {
    ProposalRow row;
    row.name = "Customer";
    row.saleseng = consultant;
    AppointDb(folders.dataFolder).insert(row);
  }
  auto proposalConsultants = [this] {
    QStringList names;
    SqliteFile file(dataFile(DbKind::Appoint), SqliteFile::Access::ReadOnly);
    // Sorting by key returns the proposals in the order they were inserted, which the expected
    // lists rely on.
    QSqlQuery q = file.run("SELECT saleseng FROM proposal ORDER BY auto", {}, "test");
    while (q.next()) names << q.value(0).toString();
    return names;
  };

  // A proposal that cannot be changed stops the whole rename.
  sql(dataFile(DbKind::Appoint), "CREATE TRIGGER refuse BEFORE UPDATE ON proposal BEGIN SELECT RAISE(ABORT, 'locked'); END");
  EXPECT_THROW(users().renameConsultant(alice, "Alicia", folders.dataFolder), StepError);
  // The failure is in the proposals file, but the consultant and the appointments have to stay
  // unchanged with it.
  EXPECT_EQ(names(), (QStringList{"Alice", "Bob"}));
  EXPECT_EQ(appointmentRooms(), QStringList{"Alice"});
  EXPECT_EQ(proposalConsultants(), (QStringList{"Alice", " alice ", "Bob", "Alicea"}));

  sql(dataFile(DbKind::Appoint), "DROP TRIGGER refuse");
  users().renameConsultant(alice, "Alicia", folders.dataFolder);
  EXPECT_EQ(names(), (QStringList{"Alicia", "Bob"}));
  EXPECT_EQ(appointmentRooms(), QStringList{"Alicia"});
  EXPECT_EQ(proposalConsultants(), (QStringList{"Alicia", "Alicia", "Bob", "Alicea"}));

  // Without the proposals file nothing changes, and no empty file is made.
  QFile::rename(dataFile(DbKind::Appoint), tempPath("appoint.aside"));
  EXPECT_THROW(users().renameConsultant(alice, "Ali", folders.dataFolder), StepError);
  // SQLite by default creates a missing file when it opens one for writing, so the rename has to
  // notice the absence without leaving an empty database.
  EXPECT_FALSE(QFile::exists(dataFile(DbKind::Appoint)));
  EXPECT_EQ(names(), (QStringList{"Alicia", "Bob"}));
  EXPECT_EQ(appointmentRooms(), QStringList{"Alicia"});
}

TEST_F(UsersDbTest, ConsultantsByNameIgnoreCase) {
  for (const char* name : {"carl", "Bob", "alice", "Dora"}) users().addConsultant(name);
  QStringList sorted;
  for (const ConsultantRow& c : users().consultantsByName()) sorted << c.name;
  // A plain byte comparison would put the capitals first: Bob, Dora, alice, carl.
  EXPECT_EQ(sorted, (QStringList{"alice", "Bob", "carl", "Dora"}));
}

TEST_F(UsersDbTest, TheUserListReadsNamesAndLevelsNeverPasswords) {
  sql(usersPath(), "INSERT INTO protect (UserName, Password, Level) VALUES ('manager', 's3cret', 9)");
  const QList<UserRow> list = users().users();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].userName, "manager");
  // The level is inserted as the number 9 and comes back as text.
  EXPECT_EQ(list[0].level, "9");
}

}  // namespace
