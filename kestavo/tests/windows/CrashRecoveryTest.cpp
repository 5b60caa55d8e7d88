#include "kestavo/data/DurableFile.h"
#include "kestavo/tests/support/MainWindowFixture.h"

using namespace kestavo;

namespace {

class CrashRecovery : public MainWindowFixture {
 protected:
  void SetUp() override {
    setPromptSave(1);
    MainWindowFixture::SetUp();
  }
  void setPromptSave(int value) {
    makeDatabases();
    sql(programFile(DbKind::Schedule), "UPDATE data SET PromptSave = ?", {value});
  }
  // The program ends without closing: what a crash or a kill leaves.
  void crashAndStartAgain(std::optional<mv::PromptResult> answer = std::nullopt) {
    window.reset();
    prompt.clear();
    if (answer) prompt.answer(*answer);
    open();
  }
  static QString recoveryQuestion(int n) {
    if (n == 1) {
      return QStringLiteral("Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
    }
    return QStringLiteral("Kestavo did not close properly. %1 changes to the schedule were not saved. Restore them?")
        .arg(n);
  }
  QStringList storedSubjects() const {
    QStringList subjects;
    kestavo::SqliteFile file(dataFile(DbKind::Schedule), kestavo::SqliteFile::Access::ReadOnly);
    QSqlQuery q = file.run("SELECT Subject FROM schedule ORDER BY scheduleid", {}, "test");
    while (q.next()) subjects << q.value(0).toString();
    return subjects;
  }
};

TEST_F(CrashRecovery, ABookingConfirmedBeforeACrashIsOfferedBackAndStoredOnYes) {
  // Regression: a booking confirmed with "Save and Close" was lost when the program died before
  // the schedule was stored.
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("Mary Smith");
  item->GoAfterEdit(nullptr);  // the dialog's "Save and Close"
  EXPECT_TRUE(window->journal().exists());
  EXPECT_EQ(durable::modeOf(window->journal().path()), 0600);
  EXPECT_EQ(storedCount(), 0);

  crashAndStartAgain(mv::prYes);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbYesNo | mv::piQuestion);
  EXPECT_EQ(storedSubjects(), QStringList{"Mary Smith"});
  EXPECT_FALSE(window->journal().exists());
  ASSERT_EQ(items().Count(), 1) << "today's grid shows the recovered booking";
  EXPECT_EQ((*items().begin())->Subject(), "Mary Smith");

  // Asked once: the next start has nothing to offer.
  crashAndStartAgain();
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(CrashRecovery, TheOfferCountsOneChangeInTheSingularAndMoreInThePlural) {
  // Regression: one change was offered as "1 changes to the schedule were not saved".
  addItem(kToday, QTime(10, 0), "Room1")->setSubject("first");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  addItem(kToday, QTime(11, 0), "Room1")->setSubject("second");
  addItem(kToday, QTime(12, 0), "Room1")->setSubject("third");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 2 changes to the schedule were not saved. Restore them?");
}

TEST_F(CrashRecovery, NoDropsTheChangesAndTheQuestionIsNotAskedAgain) {
  addItem(kToday, QTime(10, 0), "Room1")->setSubject("not wanted");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(storedCount(), 0);
  EXPECT_FALSE(window->journal().exists());
  crashAndStartAgain();
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(CrashRecovery, EveryKindOfConfirmedChangeComesBack) {
  const qint64 moved = storeAppointment(kToday, QTime(8, 0), "Room1", "to be moved");
  const qint64 deleted = storeAppointment(kToday, QTime(9, 0), "Room1", "to be deleted");
  const qint64 resized = storeAppointment(kToday, QTime(13, 0), "Room1", "to be resized");
  window->RefreshForm();
  ASSERT_EQ(items().Count(), 3);
  auto find = [&](qint64 key) {
    for (const auto& item : items()) {
      if (item->Id() == key) return item;
    }
    return std::shared_ptr<CScheduleEl>();
  };
  const auto move = find(moved);
  move->setStartTimeValue(mv::OleDate::fromTime(QTime(15, 0)));
  emit schedule().AfterMove(move);
  const auto resize = find(resized);
  resize->setLength(90);
  emit schedule().AfterItemResize(resize->Index());
  prompt.answer(mv::prYes);
  schedule().ScheduleItems()->Remove(ItemKey(find(deleted)->Index()), QString(), false);
  const auto added = addItem(kToday, QTime(16, 0), "Room1");
  added->setSubject("added");
  added->GoAfterEdit(nullptr);
  // The copy is stored at once; its subject changed afterwards is not.
  const auto copy = addItem(kToday, QTime(17, 0), "Room1");
  emit schedule().AfterCopy(copy);
  copy->setSubject("copy, renamed");
  copy->GoAfterEdit(nullptr);

  crashAndStartAgain(mv::prYes);
  // The move, the resize, the add and the copy's edit; the delete and the copy were stored at once.
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(4));
  kestavo::ScheduleDb db(folders.dataFolder);
  const QList<AppointmentRow> rows = db.loadRange(kToday, kToday);
  QStringList seen;
  for (const AppointmentRow& r : rows) seen << r.startTime.toString("HH:mm") + " " + r.subject + " " + QString::number(r.length);
  EXPECT_EQ(seen, (QStringList{"13:00 to be resized 90", "15:00 to be moved 30", "16:00 added 30",
                               "17:00 copy, renamed 30"}));
}

TEST_F(CrashRecovery, StoringOrLeavingProperlyLetsTheJournalGo) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Save/Update Schedule", [this] { window->vbtinfo_Click(20); }},
      {"Exit answering No", [this] {
         prompt.answer(mv::prNo);
         window->close();
       }},
      {"Exit answering Yes", [this] {
         prompt.answer(mv::prYes);
         window->close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    addItem(kToday, QTime(10, 0), "Room1");
    ASSERT_TRUE(window->journal().exists());
    c.leave();
    EXPECT_FALSE(window->journal().exists());
  }
}

TEST_F(CrashRecovery, AClosingThatCouldNotStoreKeepsTheJournalForTheNextStart) {
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("kept for later");
  item->GoAfterEdit(nullptr);
  sql(dataFile(DbKind::Schedule), "ALTER TABLE schedule RENAME TO gone");
  prompt.answer(mv::prYes);
  prompt.answer(mv::prCancel);
  window->close();
  EXPECT_TRUE(window->journal().exists());
  sql(dataFile(DbKind::Schedule), "ALTER TABLE gone RENAME TO schedule");
  crashAndStartAgain(mv::prYes);
  EXPECT_EQ(storedSubjects(), QStringList{"kept for later"});
}

TEST_F(CrashRecovery, AChangeToAnAppointmentDeletedMeanwhileIsReportedNotStored) {
  const qint64 key = storeAppointment(kToday, QTime(8, 0), "Room1", "edited");
  window->RefreshForm();
  const auto item = *items().begin();
  item->setSubject("edited again");
  item->GoAfterEdit(nullptr);
  window.reset();
  sql(dataFile(DbKind::Schedule), "DELETE FROM schedule WHERE scheduleid = ?", {key});
  prompt.clear();
  prompt.answer(mv::prYes);
  open();
  ASSERT_EQ(prompt.messageCount(), 2);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_TRUE(prompt.asked()[1].request.text.contains("were not stored again"));
  EXPECT_EQ(storedCount(), 0);
}

}  // namespace
