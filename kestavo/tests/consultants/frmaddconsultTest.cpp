/*
 * Drives the sales consultants window through its own widgets and checks what comes of it in the
 * grid, in the users and appointments databases, and in the prompts the fixture records. Before
 * each test the databases are made and three consultants added, and a test then opens the window
 * on the fixture's folders and rooms. The window works on that same room list, so a test can put a
 * stale column in it and see what closing makes of it. Stored names are read back from the
 * database, apart from what the grid shows.
 */
#include <QLineEdit>
#include <functional>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "mvschedule/model/resources/CRoomCol.h"

using namespace kestavo;

namespace {

class ConsultantsWindow : public KestavoFixture {
 protected:
  // The order matters: Bob is consultants()[1] and Carl consultants()[2] in the tests below, while
  // the grid lists the three the other way round.
  void SetUp() override {
    makeDatabases();
    for (const char* name : {"Alice", "Bob", "Carl"}) UsersDb(folders.programFolder).addConsultant(name);
  }
  std::unique_ptr<frmaddconsult> open() {
    auto window = std::make_unique<frmaddconsult>(folders, rooms);
    window->show();
    return window;
  }
  // The widgets are found by object name. findChild gives null for a name that is not there, and
  // the helpers use the result unchecked, so renaming a widget in the window crashes these tests
  // instead of failing them.
  static QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>("vsfsales"); }
  static QLineEdit* nameBox(QWidget* w) { return w->findChild<QLineEdit*>("txtuser_2"); }
  static QLineEdit* keyBox(QWidget* w) { return w->findChild<QLineEdit*>("txtuser_4"); }
  // The btn constants double as the number in the button's object name: an index of 2 clicks
  // "vbtuser_2".
  static void press(QWidget* w, int index) {
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("vbtuser_%1").arg(index)), Qt::LeftButton);
  }
  static QStringList listed(QWidget* w) {
    QStringList names;
    for (int row = 0; row < grid(w)->rowCount(); ++row) names << grid(w)->item(row, 0)->text();
    return names;
  }
  // Gives -1 for a name not listed; setCurrentCell then picks no row, and the test fails at its
  // next check.
  static int rowOf(QWidget* w, const QString& name) {
    for (int row = 0; row < grid(w)->rowCount(); ++row) {
      if (grid(w)->item(row, 0)->text() == name) return row;
    }
    return -1;
  }
  QStringList stored() const {
    QStringList names;
    for (const ConsultantRow& c : UsersDb(folders.programFolder).consultants()) names << c.name;
    return names;
  }

  CRoomCol rooms;
};

TEST_F(ConsultantsWindow, ListsTheConsultantsLastAddedFirstUnderUsernameWithTheKeysHidden) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "Sales Consultants");
  EXPECT_EQ(listed(w.get()), (QStringList{"Carl", "Bob", "Alice"}));
  EXPECT_EQ(grid(w.get())->horizontalHeaderItem(0)->text(), "Username");
  EXPECT_TRUE(grid(w.get())->isColumnHidden(1));
  EXPECT_TRUE(grid(w.get())->isColumnHidden(2));
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(ConsultantsWindow, TheUserListNeverHoldsAPassword) {
  sql(programFile(DbKind::Users), "INSERT INTO protect (UserName, Password, Level) VALUES ('manager', 's3cret', 9)");
  auto w = open();
  // Swaps the list of the three consultants for the user list, hence the single row expected next.
  w->RefreshGrid();
  ASSERT_EQ(grid(w.get())->rowCount(), 1);
  // columnCount takes in hidden columns too, so a password in a column out of sight would also be
  // found. A cell may have no item, which holds no text and passes.
  for (int column = 0; column < grid(w.get())->columnCount(); ++column) {
    const QTableWidgetItem* cell = grid(w.get())->item(0, column);
    EXPECT_FALSE(cell && cell->text().contains("s3cret")) << column;
  }
  EXPECT_EQ(grid(w.get())->item(0, 0)->text(), "manager");
  EXPECT_EQ(grid(w.get())->item(0, 2)->text(), "9");
}

TEST_F(ConsultantsWindow, AddingARefusedNameShowsWhyAndStoresNothing) {
  auto w = open();
  // "bob" differs from the stored Bob in case alone and still counts as taken. It stays last
  // because the text checked after the loop is that of the last message.
  for (const char* name : {"", "  ", "17", "bob"}) {
    SCOPED_TRACE(name);
    prompt.clear();
    nameBox(w.get())->setText(name);
    press(w.get(), frmaddconsult::btnAdd);
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.lastMessage().title, "Kestavo");
    EXPECT_EQ(prompt.lastMessage().icon(), mv::piExclamation);
  }
  EXPECT_EQ(prompt.lastMessage().text, "The specified name is not unique.");
  EXPECT_EQ(stored(), (QStringList{"Alice", "Bob", "Carl"}));

  prompt.clear();
  nameBox(w.get())->clear();
  QTest::keyClicks(nameBox(w.get()), "Dora");
  press(w.get(), frmaddconsult::btnAdd);
  EXPECT_EQ(prompt.messageCount(), 0);
  EXPECT_EQ(listed(w.get()).first(), "Dora");
}

TEST_F(ConsultantsWindow, PickRenameAndDeleteWorkOnTheChosenConsultant) {
  // An appointment belongs to a consultant by name, through roomname. This one lets the test see
  // that a rename reaches the schedule and that a delete asks first.
  AppointmentRow booked;
  booked.startDate = QDate(2024, 3, 4);
  booked.roomname = "Bob";
  QList<AppointmentRow> rows = {booked};
  ScheduleDb(folders.dataFolder).store(rows);

  auto w = open();
  grid(w.get())->setCurrentCell(rowOf(w.get(), "Bob"), 0);
  EXPECT_EQ(nameBox(w.get())->text(), "Bob");
  // Picking a row fills the key box as well as the name box; the key must be Bob's own, the second
  // in the order stored.
  const QString bobKey = keyBox(w.get())->text();
  EXPECT_EQ(bobKey.toLongLong(), UsersDb(folders.programFolder).consultants()[1].key);

  nameBox(w.get())->setText("Robert");
  press(w.get(), frmaddconsult::btnUpdate);
  EXPECT_EQ(stored(), (QStringList{"Alice", "Robert", "Carl"}));
  EXPECT_EQ(ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4))[0].roomname, "Robert");

  // Delete goes by the key box, which still names the consultant picked; with an appointment of
  // theirs stored it asks first.
  prompt.answer(mv::prYes);
  press(w.get(), frmaddconsult::btnDelete);
  EXPECT_EQ(stored(), (QStringList{"Alice", "Carl"}));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Robert has 1 appointment on the schedule."));
  press(w.get(), frmaddconsult::btnDelete);
  EXPECT_EQ(prompt.messageCount(), 2) << "a second press finds no consultant";
  EXPECT_EQ(stored(), (QStringList{"Alice", "Carl"}));
}

TEST_F(ConsultantsWindow, TheDeleteQuestionShowsANameHoldingPercentSignsAsItIs) {
  // Regression: "Sale %1 Bob" with 1002 appointments was asked about as "Sale 1002 Bob has %2
  // appointments": the count went into the name.
  const struct {
    // Names with a place marker of their own, or a bare percent sign, would be altered if the
    // count were filled in after the name. The count of 1 also checks the singular wording.
    QString name;
    int appointments;
  } cases[] = {{"Sale %1 Bob", 1002}, {"Dana %2", 3}, {"%1", 1}, {"Evan 100%", 2}};
  QList<AppointmentRow> rows;
  for (const auto& c : cases) {
    UsersDb(folders.programFolder).addConsultant(c.name);
    for (int n = 0; n < c.appointments; ++n) {
      AppointmentRow booked;
      // One appointment a day, so the 1002 of the first case run from 4 March 2024 to 30 November
      // 2026 and the count cannot come from a short range of dates.
      booked.startDate = QDate(2024, 3, 4).addDays(n);
      booked.roomname = c.name;
      rows << booked;
    }
  }
  // Stored in one go after the loop: 1002 + 3 + 1 + 2 = 1008 rows.
  ScheduleDb(folders.dataFolder).store(rows);
  auto w = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    prompt.clear();
    grid(w.get())->setCurrentCell(rowOf(w.get(), c.name), 0);
    prompt.answer(mv::prNo);
    press(w.get(), frmaddconsult::btnDelete);
    ASSERT_EQ(prompt.messageCount(), 1);
    // Only the number goes through arg; the name is joined with +, so the expected text cannot
    // suffer the mix-up it is there to catch.
    const QString count = c.appointments == 1 ? QStringLiteral("1 appointment") : QStringLiteral("%1 appointments").arg(c.appointments);
    EXPECT_TRUE(prompt.lastMessage().text.startsWith(c.name + " has " + count + " on the schedule. Delete " + c.name +
                                                     " from the sales consultants all the same?"))
        << prompt.lastMessage().text.toStdString();
  }
  // Three consultants from SetUp and four from the cases.
  EXPECT_EQ(stored().size(), 7) << "No deletes nobody";
}

TEST_F(ConsultantsWindow, UpdateWithoutAPickedRowDoesNothing) {
  auto w = open();
  // Clears the current cell, so Update has no row to work on whatever opening the window may have
  // picked.
  grid(w.get())->setCurrentCell(-1, -1);
  nameBox(w.get())->setText("Zed");
  press(w.get(), frmaddconsult::btnUpdate);
  EXPECT_EQ(prompt.messageCount(), 0);
  EXPECT_EQ(stored(), (QStringList{"Alice", "Bob", "Carl"}));
}

TEST_F(ConsultantsWindow, CloseMakesTheConsultantsTheRoomsByNameAndClosesTheWindow) {
  auto w = open();
  // Added after the window opened, so its absence at the end shows that closing replaces the rooms
  // and does not just add to them.
  rooms.Add("Old column");
  press(w.get(), frmaddconsult::btnClose);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_FALSE(w->isVisible());
  QStringList names;
  for (const auto& room : rooms) names << room->Name();
  EXPECT_EQ(names, (QStringList{"Alice", "Bob", "Carl"}));
  // A room carries its consultant's key as its Id, which ties a column to the database row and not
  // just to the name.
  EXPECT_EQ(rooms.Item("Carl")->Id(), UsersDb(folders.programFolder).consultants()[2].key);
}

TEST_F(ConsultantsWindow, EscAndTheCloseBoxAlsoMakeTheConsultantsTheRooms) {
  // Regression: a consultant added and the window left with Esc had no column until the window
  // was opened and closed with its button again.
  const std::function<void(frmaddconsult&)> ways[] = {
      [](frmaddconsult& w) { QTest::keyClick(nameBox(&w), Qt::Key_Escape); },
      [](frmaddconsult& w) { w.close(); },
  };
  for (const auto& leave : ways) {
    auto w = open();
    // The rooms outlive each window, so the second way must not start from the columns the first
    // one left.
    rooms.Clear();
    rooms.Add("Old column");
    // The count keeps the names apart: "Dora 3" on the first pass and "Dora 4" on the second. The
    // same name twice would be refused.
    nameBox(w.get())->setText(QStringLiteral("Dora %1").arg(stored().size()));
    press(w.get(), frmaddconsult::btnAdd);
    leave(*w);
    EXPECT_FALSE(w->isVisible());
    QStringList names;
    for (const auto& room : rooms) names << room->Name();
    EXPECT_EQ(names, stored());
  }
}

TEST_F(ConsultantsWindow, EscClosesTheWindowEvenWhenTheRoomsCannotBeMade) {
  auto w = open();
  // Spoiled only after the window has loaded its list, so it is the reading on the way out that
  // fails. The window must tell of it once and still close, or the user could not leave it.
  writeText(programFile(DbKind::Users), "Not a database at all");
  QTest::keyClick(nameBox(w.get()), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(prompt.messageCount(), 1);
}

}  // namespace
