// Text typed in an appointment's in-place box on the schedule page, and what becomes of it when the
// user goes on without leaving the box: a click on a view tab, another step that stores, reloads or
// opens another window, or a quit.
#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/windows/frmopen.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"

using namespace kestavo;

namespace {

const QString kStored = QStringLiteral("Boiler check");
const QString kTyped = QStringLiteral(" TABTEST");

// The main window on the schedule page, active, with one stored appointment of Alice's today, a
// stored proposal for the finder, and the question whether to save at closing switched on.
class TypedText : public MainWindowFixture {
 public:
  // For the steps of the tables below.
  using KestavoFixture::prompt;
  using KestavoFixture::tempPath;
  using MainWindowFixture::click;
  using MainWindowFixture::form;
  using MainWindowFixture::kToday;

 protected:
  void SetUp() override {
    makeDatabases();
    sql(programFile(DbKind::Schedule), "UPDATE data SET PromptSave = 1");
    addConsultants({"Alice"});
    storeAppointment(kToday, QTime(9, 0), "Alice", kStored);
    ProposalRow proposal;
    proposal.name = QStringLiteral("Dana Whitfield");
    AppointDb(folders.dataFolder).insert(proposal);
    MainWindowFixture::SetUp();
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  ScheduleMonth* month() const { return schedule().findChild<ScheduleMonth*>(); }
  ScheduleList* planner() const {
    return static_cast<ScheduleList*>(ScheduleContext::of(schedule()).dayPlanner.get());
  }
  // The surface the view shown draws its items on, and its text box.
  QWidget* surface() const {
    if (schedule().ViewMode() == vmcMonth) return month()->surface();
    if (schedule().ViewMode() == vmcList) return planner()->surface();
    return ScheduleContext::of(schedule()).picScreen;
  }
  QWidget* box() const {
    if (schedule().ViewMode() == vmcMonth) return month()->findChild<QLineEdit*>(QStringLiteral("txtBox"));
    if (schedule().ViewMode() == vmcList) return planner()->textBox();
    return ScheduleContext::of(schedule()).txtBox;
  }

  // The user clicks the appointment, presses F2 and types at the end of its text, leaving the box
  // open; the box.
  QWidget* typeInTheBox() {
    if (items().Count() != 1) {
      ADD_FAILURE() << "the appointment is not on screen";
      return nullptr;
    }
    QApplication::processEvents();
    const auto drawn = (*items().begin())->Coordinates().FirstObject();
    if (!drawn || drawn->Left() == CMoreApptCorCol::kOffScreen) {
      ADD_FAILURE() << "the appointment is not drawn";
      return nullptr;
    }
    QTest::mouseClick(surface(), Qt::LeftButton, {},
                      QPoint((drawn->Left() + drawn->Right()) / 2, (drawn->Top() + drawn->Bottom()) / 2));
    QWidget* keys = QApplication::focusWidget();
    if (!keys || !schedule().isAncestorOf(keys)) keys = surface();
    QTest::keyClick(keys, Qt::Key_F2);
    clock.advanceMs(300);
    QApplication::processEvents();
    QWidget* editor = box();
    if (!editor || !editor->isVisible()) {
      ADD_FAILURE() << "no box opened";
      return nullptr;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->end(false);
    } else {
      static_cast<QPlainTextEdit*>(editor)->moveCursor(QTextCursor::End);
    }
    QTest::keyClicks(editor, kTyped);
    return editor;
  }


 public:
  void clickTab(int index) const {
    QTabBar* tabs = window->TabStrip1();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  }
  // A click on the day in the calendar's grid (its first cell of that number: for a day from 7 to
  // 22 one of the month shown).
  void clickCalendarDay(const QDate& day) const {
    auto* view = window->MonthView1()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    for (int row = 1; row < model->rowCount(); ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(row, column);
        if (cell.data().toInt() != day.day()) continue;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        return;
      }
    }
    ADD_FAILURE() << "no cell for " << day.toString().toStdString();
  }
  // Acts in the next modal window once it runs its own loop, then closes it if still open.
  static void inNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      act(modal);
      if (QApplication::activeModalWidget() == modal) modal->close();
    });
  }
  // In the finder: its one proposal picked, then the button pressed.
  static void pickAndPress(QWidget* modal, frmopen::Button button) {
    auto* finder = qobject_cast<frmopen*>(modal);
    ASSERT_NE(finder, nullptr);
    finder->waitForList();
    QTableView* grid = finder->vsffind();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QTest::mouseClick(finder->vbtclose(button), Qt::LeftButton);
  }
  QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }

 protected:
  QStringList storedSubjects() const {
    SqliteFile file(dataFile(DbKind::Schedule), SqliteFile::Access::ReadOnly);
    QSqlQuery q = file.run("SELECT Subject FROM schedule ORDER BY scheduleid", {}, "test");
    QStringList subjects;
    while (q.next()) subjects << q.value(0).toString();
    return subjects;
  }
};

// What the user does next, with the box still open over the appointment shown in a display mode.
struct HostStep {
  const char* name;
  int mode;
  std::function<void(TypedText&, QWidget* box)> act;
  // The step stores the schedule itself; otherwise "Save/Update Schedule" is clicked afterwards.
  bool stores;
  friend void PrintTo(const HostStep& s, std::ostream* os) { *os << s.name; }
};

class HostSteps : public TypedText, public testing::WithParamInterface<HostStep> {};

const HostStep kHostSteps[] = {
    {"DailyTab", frmmain::dmWeekly, [](TypedText& t, QWidget*) { t.clickTab(0); }, true},
    {"WorkWeekTab", frmmain::dmDaily, [](TypedText& t, QWidget*) { t.clickTab(1); }, true},
    {"WeeklyTab", frmmain::dmDaily, [](TypedText& t, QWidget*) { t.clickTab(2); }, true},
    {"WorkWeekTabFromTheMonthView", frmmain::dmMonth, [](TypedText& t, QWidget*) { t.clickTab(1); }, true},
    {"WorkWeekTabFromTheDayPlanner", frmmain::dmList, [](TypedText& t, QWidget*) { t.clickTab(1); },
     true},
    {"CalendarDay", frmmain::dmDaily,
     [](TypedText& t, QWidget*) { t.clickCalendarDay(TypedText::kToday.addDays(1)); },
     true},
    {"SaveUpdateSchedule", frmmain::dmDaily, [](TypedText& t, QWidget*) { t.click(20); },
     true},
    {"PrintScheduleButton", frmmain::dmDaily,
     [](TypedText& t, QWidget*) {
       TypedText::inNextModal([](QWidget*) {});
       t.click(16);
     },
     true},
    {"PrintKey", frmmain::dmDaily,
     [](TypedText&, QWidget* box) {
       TypedText::inNextModal([](QWidget*) {});
       QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
     },
     true},
    {"ExportFromTheFileMenu", frmmain::dmDaily,
     [](TypedText& t, QWidget*) {
       const QString target = t.tempPath(QStringLiteral("exported.mdb"));
       const auto previous = frmopen::installSaveFileChooser(
           [target](QWidget*, const QString&, const QString&, const QString&) { return std::optional<QString>(target); });
       const auto restore = qScopeGuard([&] { frmopen::installSaveFileChooser(previous); });
       TypedText::inNextModal([](QWidget* modal) { TypedText::pickAndPress(modal, frmopen::btExport); });
       t.action("mnuexport")->trigger();
       EXPECT_TRUE(QFile::exists(target));
     },
     false},
    {"CustomizeScheduleAndSaveSettings", frmmain::dmDaily,
     [](TypedText& t, QWidget*) {
       t.click(22);
       t.click(3);
     },
     false},
    {"ConsultantsWindow", frmmain::dmDaily,
     [](TypedText& t, QWidget*) {
       TypedText::inNextModal([](QWidget* modal) {
         auto* consultants = qobject_cast<frmaddconsult*>(modal);
         ASSERT_NE(consultants, nullptr);
         consultants->vbtuser_Click(frmaddconsult::btnClose);
       });
       t.click(15);
     },
     false},
    {"FinderOpen", frmmain::dmDaily,
     [](TypedText& t, QWidget* box) {
       TypedText::inNextModal([](QWidget* modal) { TypedText::pickAndPress(modal, frmopen::btOpen); });
       QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
       EXPECT_EQ(t.form().text(0), "Dana Whitfield");
     },
     false},
};

// A click on a view tab stored the appointment with the box still open (the tab bar takes no
// focus), then the reload closed the box over an item that was gone: the typed text was lost
// without a word. Every step that stores, reloads, prints or opens another window keeps it, and it
// is stored once, in the appointment's own row; nothing is left for recovery.
TEST_P(HostSteps, TheTypedTextIsStoredOnceWhateverTheUserDoesNext) {
  const HostStep& step = GetParam();
  if (step.mode == frmmain::dmWeekly) clickTab(2);
  if (step.mode == frmmain::dmMonth || step.mode == frmmain::dmList) window->setDisplayMode(step.mode);
  ASSERT_EQ(window->DisplayMode(), step.mode);
  QWidget* editor = typeInTheBox();
  ASSERT_NE(editor, nullptr);
  step.act(*this, editor);
  if (!step.stores) {
    // Back in the main window, as the desktop gives it back once a dialog closed.
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(20);
  }
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(storedSubjects(), QStringList{kStored + kTyped});
  EXPECT_FALSE(window->journal().exists());
  for (const auto& item : items()) EXPECT_EQ(item->Subject(), kStored + kTyped);
}

std::string hostStepName(const testing::TestParamInfo<HostStep>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Steps, HostSteps, testing::ValuesIn(kHostSteps), hostStepName);

// How the program is left with the box open, and whether the schedule is to be stored.
struct Leaving {
  const char* name;
  std::function<void(TypedText&)> leave;
  bool stored;
  friend void PrintTo(const Leaving& l, std::ostream* os) { *os << l.name; }
};

class Leavings : public TypedText, public testing::WithParamInterface<Leaving> {};

// Exit as its shortcut (Ctrl+Q on the desktops) runs it, the focus left in the box: the offscreen
// platform binds no key to Quit.
void exitByShortcut(TypedText& t, mv::PromptResult answer) {
  t.prompt.answer(answer);
  t.action("mnuexit")->trigger();
}

const Leaving kLeavings[] = {
    {"CtrlQAnsweringYes", [](TypedText& t) { exitByShortcut(t, mv::prYes); }, true},
    {"CtrlQAnsweringNo", [](TypedText& t) { exitByShortcut(t, mv::prNo); }, false},
    {"QuitRequest", [](TypedText&) { QuitRequest::closeEverything(); }, true},
};

// Ctrl+Q and Yes stored the rest but not the typed text; the window's hiding then put the text
// into the recovery journal after the close had let it go, and the next start said Kestavo had
// not closed properly. The text is stored with the rest on Yes (and on a quit request, which
// answers Yes), nothing is stored on No, and either way nothing is left for the next start.
TEST_P(Leavings, QuittingWithTheBoxOpenStoresWhatWasAskedAndLeavesNothingToRecover) {
  const Leaving& leaving = GetParam();
  ASSERT_NE(typeInTheBox(), nullptr);
  prompt.clear();
  leaving.leave(*this);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
  if (std::string(leaving.name) != "QuitRequest") {
    EXPECT_EQ(messages(), QStringList{"Would you like to save your schedule?"});
  }
  window.reset();
  const QString saved = leaving.stored ? kStored + kTyped : kStored;
  EXPECT_EQ(storedSubjects(), QStringList{saved});
  EXPECT_FALSE(RecoveryJournal(folders.dataFolder).exists());

  prompt.clear();
  open();
  EXPECT_EQ(messages(), QStringList());
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ((*items().begin())->Subject(), saved);
}

std::string leavingName(const testing::TestParamInfo<Leaving>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Quit, Leavings, testing::ValuesIn(kLeavings), leavingName);

// A window of its own over the box, which copies or replaces the files the journal keeps the
// changes for.
struct OtherWindow {
  const char* name;
  const char* command;
  friend void PrintTo(const OtherWindow& w, std::ostream* os) { *os << w.name; }
};
const OtherWindow kOtherWindows[] = {{"Backup", "mnubackup"}, {"Restore", "mnurestore"}};

class OtherWindows : public TypedText, public testing::WithParamInterface<OtherWindow> {};

// The box stayed open under the backup or restore window, the text in it nowhere else: a crash
// meanwhile lost it. It is kept for recovery as the window opens, and the next start brings it back.
TEST_P(OtherWindows, ACrashWhileTheWindowIsOpenKeepsTheTypedTextForRecovery) {
  ASSERT_NE(typeInTheBox(), nullptr);
  action(GetParam().command)->trigger();
  window.reset();
  prompt.clear();
  prompt.answer(mv::prYes);
  open();
  EXPECT_EQ(messages().value(0).toStdString(),
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  EXPECT_EQ(storedSubjects(), QStringList{kStored + kTyped});
}

std::string otherWindowName(const testing::TestParamInfo<OtherWindow>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Windows, OtherWindows, testing::ValuesIn(kOtherWindows), otherWindowName);

}  // namespace
