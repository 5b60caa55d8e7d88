// The road a user walks every day: a customer calls, the form is filled, "Set Appointment" shows
// the schedule, a slot is picked on a consultant's column, the schedule is saved; the appointment
// comes back after a restart, can be moved and deleted.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QToolBar>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/tests/support/ReportScript.h"
#include "kestavo/windows/SettingsPanel.h"
#include "kestavo/windows/frmprint.h"
#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/pickers/frmGroupSelect.h"
#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "platform/PropertyBag.h"

using namespace kestavo;

namespace {

class BookingRoad : public MainWindowFixture {
 protected:
  // The middle of the cell of the room's column at `time` on `day` (any day shown when invalid), in
  // the drawing surface's coordinates; (-1, -1) when there is none.
  QPoint cellAt(int roomPosition, const QTime& time, const QDate& day = {}) {
    Schedule& control = schedule();
    EXPECT_TRUE(control.ShowTime(mv::OleDate::fromTime(time)));
    QCoreApplication::processEvents();
    ScheduleContext& d = ScheduleContext::of(control);
    GridGeometry& g = d.geometry();
    QWidget* surface = d.picScreen;
    const qint32 top = g.headerSize() + control.EventHeaderHeight() + 1;
    QPoint at(-1, -1);
    for (qint32 x = 0; x < surface->width() && at.x() < 0; x += 4) {
      if (control.GetRoomFromCor(x, top, true) != roomPosition) continue;
      if (day.isValid() && !mv::OleDate::equal(control.GetDayFromCor(x, top, true), mv::OleDate::fromDate(day))) continue;
      at.setX(x + g.columnWidth() / 2);
    }
    for (qint32 y = 0; y < surface->height() && at.y() < 0 && at.x() >= 0; ++y)
      if (qRound(control.GetTimeFromCor(at.x(), y, true) * 1440) == time.msecsSinceStartOfDay() / 60000)
        at.setY(y + g.rowHeight() / 2);
    if (at.x() < 0 || at.y() < 0) {
      ADD_FAILURE() << "no cell of room " << roomPosition << " at " << time.toString().toStdString() << " "
                    << day.toString().toStdString();
      return {-1, -1};
    }
    return at;
  }

  // Drag-to-add on the grid: press on an empty cell of the room's column at `time`, wait out the
  // 300 ms arming, move down `rows` - 1 rows and release; the item the control added.
  std::shared_ptr<CScheduleEl> dragToAdd(int roomPosition, const QTime& time, int rows) {
    const QPoint at = cellAt(roomPosition, time);
    if (at.x() < 0) return nullptr;
    QWidget* surface = ScheduleContext::of(schedule()).picScreen;
    const qint32 before = items().Count();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at);
    clock.advanceMs(350);
    const QPoint end = at + QPoint(0, (rows - 1) * ScheduleContext::of(schedule()).geometry().rowHeight());
    QTest::mouseMove(surface, end);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, end);
    if (items().Count() != before + 1) return nullptr;
    return items().Item(items().Count());
  }

  void fillCustomer() {
    type("txtcust_0", "Dana Whitfield");
    type("txtcust_1", "12 Elm Street");
    type("txtcust_2", "Apt 4");
    type("txtcust_3", "Springfield");
    type("txtcust_4", "IL");
    type("txtcust_5", "62701");
    type("txtcust_6", "555-0100");
    type("txtcust_7", "555-0101");
    auto* notes = window->findChild<QPlainTextEdit*>("txtcust_24");
    ASSERT_NE(notes, nullptr);
    QTest::keyClicks(notes, "Furnace is 20 years old");
  }
};

TEST_F(BookingRoad, ACustomerIsBookedStoredReloadedMovedAndDeleted) {
  addConsultants({"Bob", "Alice"});
  open();
  ASSERT_EQ(schedule().Rooms()->Count(), 2);
  EXPECT_EQ(schedule().Rooms()->Item(1)->Name(), "Alice");
  EXPECT_EQ(schedule().Rooms()->Item(1)->Id(), 2);
  EXPECT_EQ(schedule().Rooms()->Item(2)->Name(), "Bob");
  EXPECT_EQ(schedule().Rooms()->Item(2)->Id(), 1);

  fillCustomer();
  snapshot("kestavo-customer");
  click(0);
  EXPECT_EQ(page(), frmmain::pgSurvey);
  snapshot("kestavo-survey");
  click(7);
  EXPECT_EQ(page(), frmmain::pgSchedule);
  EXPECT_TRUE(window->PendingAppointment());

  prompt.answer(mv::prYes);
  const auto item = dragToAdd(1, QTime(10, 0), 3);
  ASSERT_TRUE(item);
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().text, "Would you like to add this to the current Customer?");
  EXPECT_EQ(prompt.lastMessage().title, "Add Appointment");
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbYesNo);
  EXPECT_EQ(item->Subject(), "Dana Whitfield");
  EXPECT_EQ(item->Notes(), "Furnace is 20 years old");
  EXPECT_EQ(item->DisplayText(), "Dana Whitfield\r\n12 Elm Street\r\nSpringfield, IL 62701\r\n555-0100\r\n555-0101");
  EXPECT_EQ(form().appointment()->value(), QDateTime(kToday, QTime(10, 0)));
  EXPECT_FALSE(window->PendingAppointment());
  snapshot("kestavo-schedule");

  click(20);
  EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");
  ASSERT_EQ(storedCount(), 1);
  const QString stored = dataFile(DbKind::Schedule);
  const qint64 key = sqlValue(stored, "SELECT scheduleid FROM schedule").toLongLong();
  EXPECT_EQ(item->Id(), key);
  QSqlQuery row = SqliteFile(stored).run(
      "SELECT StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid FROM schedule", {}, "test");
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.value(0).toString(), "2024-03-06");
  EXPECT_EQ(row.value(1).toString(), "10:00");
  EXPECT_EQ(row.value(2).toInt(), 90);
  EXPECT_EQ(row.value(3).toString(), "Alice");
  EXPECT_EQ(row.value(4).toString(), item->DisplayText());
  EXPECT_EQ(row.value(5).toString(), "Furnace is 20 years old");
  EXPECT_EQ(row.value(6).toString(), "Dana Whitfield");
  EXPECT_EQ(row.value(7).toString(), item->DisplayText());
  row = QSqlQuery();

  // The customer's appointment sheet goes to a PDF with the booked time on it.
  {
    ReportScript report;
    const QString pdf = temp_.filePath("Dana Whitfield.pdf");
    report.saveAs(pdf);
    click(0);
    click(17);
    ASSERT_EQ(report.printed.size(), 1u);
    EXPECT_EQ(report.printed[0].outcome, ReportOutcome::Printed);
    EXPECT_EQ(report.last().item("Field2").text, "Dana Whitfield");
    EXPECT_EQ(report.last().item("Field1").text, form().consultant()->currentText());
    EXPECT_EQ(report.last().item("Field25").text, form().appointment()->text());
    EXPECT_EQ(ReportScript::pdfPageCount(pdf), 1);
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(temp_.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"Dana Whitfield.pdf"});
  }

  // A restart on the same data folder shows the stored appointment with its key.
  open();
  ASSERT_EQ(items().Count(), 1);
  const auto reloaded = items().Item(1);
  EXPECT_EQ(reloaded->Id(), key);
  EXPECT_EQ(reloaded->Subject(), "Dana Whitfield");
  EXPECT_EQ(reloaded->Room(), "Alice");
  EXPECT_FALSE(schedule().IsDirty());

  // Moved to Bob at half past two and stored: the same row changes.
  reloaded->setStartTimeValue(mv::OleDate::fromTime(QTime(14, 30)));
  reloaded->setRoom("Bob");
  click(20);
  EXPECT_EQ(storedCount(), 1);
  EXPECT_EQ(sqlValue(stored, "SELECT StartTime || ' ' || roomname FROM schedule WHERE scheduleid = ?", {key}).toString(),
            "14:30 Bob");

  // Deleted after Yes: the row goes with it.
  prompt.answer(mv::prYes);
  EXPECT_TRUE(schedule().DeleteItem(1));
  EXPECT_EQ(prompt.lastMessage().text, "Do you wish to delete this entry?");
  EXPECT_EQ(prompt.lastMessage().title, "Delete");
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(storedCount(), 0);
}

// An appointment made on the grid without a customer has only the text typed on it, which the
// schedule keeps as its subject while it shows subjects (the office's default). The printed
// schedule shows that text beside the time, also for such rows stored earlier; a customer's
// appointment still prints its name, address and phones.
TEST_F(BookingRoad, AnAppointmentMadeWithoutACustomerPrintsTheTextTypedOnIt) {
  addConsultants({"Alice"});
  open();
  ASSERT_EQ(schedule().TextDisplay(), ttdcSubject);
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  const auto item = dragToAdd(1, QTime(9, 0), 1);
  ASSERT_TRUE(item);
  schedule().setSelectedItem(item);
  QTest::keyClick(&schedule(), Qt::Key_F2);
  clock.advanceMs(300);
  QPlainTextEdit* box = ScheduleContext::of(schedule()).txtBox;
  ASSERT_TRUE(box && box->isVisible());
  QTest::keyClicks(box, "Call back Mr Ames");
  QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(item->Subject(), "Call back Mr Ames");
  EXPECT_TRUE(item->DisplayText().isEmpty());
  click(20);
  ASSERT_EQ(storedCount(), 1);
  const QString stored = dataFile(DbKind::Schedule);
  const qint64 earlier = storeAppointment(kToday, QTime(10, 0), "Alice", "Boiler check");
  sql(stored, "UPDATE schedule SET Description = '', Roomid = NULL WHERE scheduleid = ?", {earlier});
  const qint64 customer = storeAppointment(kToday, QTime(11, 0), "Alice", "Dana Whitfield");
  sql(stored, "UPDATE schedule SET Roomid = ? WHERE scheduleid = ?", {"Dana Whitfield\r\n12 Elm Street", customer});

  ReportScript report;
  report.saveAs(temp_.filePath("schedule.pdf"));
  frmprint dialog(folders, window.get());
  dialog.show();
  QTest::mouseClick(dialog.vbtprint(frmprint::btAll), Qt::LeftButton);
  ASSERT_EQ(report.printed.size(), 1u);
  QStringList printed;
  for (const LaidOutItem& line : report.last().itemsOf("txtroomid")) printed << line.text;
  EXPECT_EQ(printed.join(u'|').toStdString(), "Call back Mr Ames|Boiler check|Dana Whitfield\n12 Elm Street");
}

TEST_F(BookingRoad, PickingADayWithStoredRowsAsksNothingAndChangesNoStoredAppointment) {
  addConsultants({"Alice"});
  storeAppointment(kToday.addDays(1), QTime(9, 0), "Alice", "Stored customer");
  storeAppointment(kToday.addDays(1), QTime(11, 0), "Alice", "Another customer");
  open();
  type("txtcust_0", "New caller");
  click(7);
  prompt.clear();

  window->MonthView1()->setSelectedDate(kToday.addDays(1));
  EXPECT_EQ(prompt.messageCount(), 0);
  ASSERT_EQ(items().Count(), 2);
  for (const auto& item : items()) EXPECT_NE(item->Subject(), "New caller");
  EXPECT_TRUE(window->PendingAppointment());
  EXPECT_TRUE(form().appointment()->text().isEmpty());

  // Going on to another day stores the loaded rows as they were.
  window->MonthView1()->setSelectedDate(kToday.addDays(2));
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT group_concat(Subject, '|') FROM schedule").toString(),
            "Stored customer|Another customer");
}

// What a hand does in a dialog, from an event of its own, so the dialogs' own loops run on.
void later(QWidget* w, std::function<void()> act) { QTimer::singleShot(0, w, std::move(act)); }
void press(QToolBar* bar, QAction* action) {
  later(bar, [bar, action] { QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton); });
}

// The user in the real appointment and recurrence dialogs: `first` made in the appointment dialog
// when given, Recurrences, Daily (Weekly on `weekdays` when given), the end (after a number of
// occurrences, by a date, or none), Ok, then Save and Close, or `save` once the appointment dialog
// is the active window again. Each tick presses what the dialog on top asks for.
class RepeatingHand : public QObject {
 public:
  using Step = std::function<void(frmApptProperties&)>;
  explicit RepeatingHand(int occurrences, const QDate& endBy = {}, Step first = {},
                         QList<Qt::DayOfWeek> weekdays = {}, Step save = {})
      : occurrences_(occurrences),
        endBy_(endBy),
        first_(std::move(first)),
        weekdays_(std::move(weekdays)),
        save_(std::move(save)) {
    connect(&tick_, &QTimer::timeout, this, &RepeatingHand::look);
    tick_.start(20);
  }
  bool saved() const { return saved_; }

 private:
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* recurrence = qobject_cast<frmRecurrence*>(w);
      if (!recurrence || !recurrence->isVisible() || recurrenceDone_) continue;
      recurrenceDone_ = true;
      later(recurrence, [this, recurrence] {
        recurrence->findChild<QRadioButton*>(weekdays_.isEmpty() ? "optMasterInterval0" : "optMasterInterval1")
            ->click();
        for (QCheckBox* box : recurrence->findChildren<QCheckBox*>()) {
          if (weekdays_.isEmpty() || !box->objectName().startsWith("chkWeekday")) continue;
          bool wanted = false;
          for (Qt::DayOfWeek day : weekdays_) wanted = wanted || box->text() == QLocale().dayName(day);
          if (box->isChecked() != wanted) box->click();
        }
        recurrence->findChild<QRadioButton*>(endBy_.isValid()  ? "optRangeEnd2"
                                             : occurrences_ > 0 ? "optRangeEnd1"
                                                                : "optRangeEnd0")
            ->click();
        if (endBy_.isValid()) {
          recurrence->findChild<QDateEdit*>("dtpRangeEnd")->setDate(endBy_);
        } else if (occurrences_ > 0) {
          auto* count = recurrence->findChild<QLineEdit*>("txtRangeOccurences");
          count->setFocus();
          count->selectAll();
          QTest::keyClicks(count, QString::number(occurrences_));
        }
        QTest::mouseClick(recurrence->findChild<QPushButton*>("cmdButton0"), Qt::LeftButton);
      });
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<frmApptProperties*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      if (modal && modal != dialog) return;  // a window of its own is still up
      auto* bar = dialog->findChild<QToolBar*>("Toolbar1");
      if (!recurrenceAsked_) {
        recurrenceAsked_ = true;
        if (first_) first_(*dialog);
        press(bar, dialog->action("recur"));
      } else if (recurrenceDone_ && !saved_) {
        if (!save_) {
          saved_ = true;
          press(bar, dialog->action("save"));
          return;
        }
        // Keys reach the dialog once it is the active window again.
        if (QApplication::activeWindow() != dialog) {
          dialog->activateWindow();
          return;
        }
        saved_ = true;
        later(dialog, [this, dialog] { save_(*dialog); });
      }
      return;
    }
  }

  int occurrences_;
  QDate endBy_;
  Step first_;
  QList<Qt::DayOfWeek> weekdays_;
  Step save_;
  bool recurrenceAsked_ = false;
  bool recurrenceDone_ = false;
  bool saved_ = false;
  QTimer tick_;
};

// The schedule page with the real appointment and recurrence dialogs.
class RepeatingAppointments : public BookingRoad {
 protected:
  // The library's own dialogs instead of the fixture's double (which its end puts back anyway).
  RepeatingAppointments() { ScheduleDialogs::install(previousDialogs); }
  void SetUp() override {
    BookingRoad::SetUp();
    addConsultants({"Alice"});
  }
  void openOn(int mode) {
    open();
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
    window->TabStrip1()->setCurrentIndex(mode - 1);
    ASSERT_EQ(window->DisplayMode(), mode);
  }
  // Double-clicks Alice's 10:00 cell (or the appointment on it) on `day` and makes the appointment
  // repeat daily in the dialogs, `occurrences` times, up to `endBy` when that is given, or without
  // an end (0). True once the appointment dialog saved and closed.
  bool repeatAt(const QDate& day, int occurrences, const QDate& endBy = {}) {
    RepeatingHand hand(occurrences, endBy);
    return openAt(day, [&] { return hand.saved(); });
  }
  // Double-clicks Alice's 10:00 cell (or the appointment on it) on `day`, or that of the room at
  // `roomPosition`; true once `saved` says the hand saved the appointment dialog and it closed.
  bool openAt(const QDate& day, const std::function<bool()>& saved, int roomPosition = 1) {
    const QPoint cell = cellAt(roomPosition, QTime(10, 0), day);
    if (cell.x() < 0) return false;
    QWidget* surface = ScheduleContext::of(schedule()).picScreen;
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, cell);
    const bool closed = QTest::qWaitFor(
        [&] {
          if (!saved()) return false;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmApptProperties*>(w) && w->isVisible()) return false;
          return true;
        },
        10000);
    QTest::qWait(50);
    return closed;
  }
  // Double-clicks Alice's empty 10:00 cell on `day` and presses Escape in the dialog that opens for
  // the new appointment, as the user does. True once the dialog closed.
  bool escapeNewAt(const QDate& day) {
    const QPoint cell = cellAt(1, QTime(10, 0), day);
    if (cell.x() < 0) return false;
    const auto shown = [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) return dialog;
      }
      return static_cast<frmApptProperties*>(nullptr);
    };
    bool pressed = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      frmApptProperties* dialog = shown();
      if (pressed || !dialog) return;
      pressed = true;
      QTimer::singleShot(0, dialog, [dialog] {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
      });
    });
    hand.start(20);
    QWidget* surface = ScheduleContext::of(schedule()).picScreen;
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, cell);
    return QTest::qWaitFor([&] { return pressed && !shown(); }, 10000);
  }
  // The days of the stored appointments in order, each at 10:00 in Alice's column, and their keys.
  std::pair<QList<QDate>, QSet<qint64>> storedDays() const {
    std::pair<QList<QDate>, QSet<qint64>> found;
    SqliteFile file(dataFile(DbKind::Schedule), SqliteFile::Access::ReadOnly);
    QSqlQuery rows =
        file.run("SELECT StartDate, StartTime, roomname, scheduleid FROM schedule ORDER BY StartDate", {}, "test");
    while (rows.next()) {
      found.first << QDate::fromString(rows.value(0).toString(), Qt::ISODate);
      EXPECT_EQ(rows.value(1).toString(), "10:00");
      EXPECT_EQ(rows.value(2).toString(), "Alice");
      found.second << rows.value(3).toLongLong();
    }
    return found;
  }
};

TEST_F(RepeatingAppointments, ARepeatingAppointmentIsStoredOnEveryDayItAsksForWhateverRangeShowed) {
  // Regression: the control lays a pattern out only up to the last day shown, and the window
  // stores what its items hold: made in the Daily view only the first day was stored, from the
  // Work Week view nothing after Friday; and occurrences of a stored appointment carried its key,
  // so they were all written over its one row.
  struct Case {
    const char* what;
    int mode;
    QDate day;          // the day double-clicked, at 10:00 in Alice's column
    bool stored;        // on a stored appointment rather than an empty cell
    int occurrences;    // "End after"; 0: no end
    QDate last;         // the last day booked
  };
  const Case cases[] = {
      {"the Daily view, end after 5", frmmain::dmDaily, kToday, false, 5, QDate(2024, 3, 10)},
      {"the Work Week view from Thursday, end after 5", frmmain::dmWorkWeek, QDate(2024, 3, 7), false, 5,
       QDate(2024, 3, 11)},
      // Laid out by the control alone, inside the week shown.
      {"a stored appointment in the Work Week view, end after 3", frmmain::dmWorkWeek, kToday, true, 3,
       QDate(2024, 3, 8)},
      {"the Daily view, no end", frmmain::dmDaily, kToday, false, 0, QDate(2025, 3, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    qint64 storedKey = 0;
    if (c.stored) storedKey = storeAppointment(c.day, QTime(10, 0), "Alice", "Stored customer");
    openOn(c.mode);
    prompt.clear();

    ASSERT_TRUE(repeatAt(c.day, c.occurrences));

    QList<QDate> expected;
    for (QDate d = c.day; d <= c.last; d = d.addDays(1)) expected << d;
    // Kept for recovery until stored: a crash now loses none of them.
    {
      const JournalReplay kept = replayOf(RecoveryJournal(folders.dataFolder).read().changesFrom(0));
      QList<QDate> days;
      for (const AppointmentRow& row : kept.writes) days << row.startDate;
      std::sort(days.begin(), days.end());
      EXPECT_EQ(days.size(), expected.size());
      EXPECT_EQ(days.first(), expected.first());
      EXPECT_EQ(days.last(), expected.last());
    }
    if (c.occurrences == 0) {
      ASSERT_EQ(prompt.messageCount(), 1);
      EXPECT_TRUE(prompt.lastMessage().text.contains(QLocale().toString(c.last, QLocale::LongFormat)))
          << prompt.lastMessage().text.toStdString();
      EXPECT_TRUE(prompt.lastMessage().text.contains("a year ahead")) << prompt.lastMessage().text.toStdString();
    } else {
      EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
    }

    // The user moves on to another view: what was shown is stored.
    window->TabStrip1()->setCurrentIndex(c.mode == frmmain::dmDaily ? 1 : 0);
    const auto [stored, keys] = storedDays();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(keys.size(), expected.size()) << "each occurrence has a row of its own";
    if (c.stored) {
      EXPECT_TRUE(keys.contains(storedKey)) << "the stored appointment keeps its row";
    }

    // The last day, picked in the calendar, shows its occurrence.
    window->TabStrip1()->setCurrentIndex(frmmain::dmDaily - 1);
    window->MonthView1()->setSelectedDate(c.last);
    ASSERT_EQ(window->RangeStart(), c.last);
    ASSERT_EQ(items().Count(), 1);
    EXPECT_EQ(mv::OleDate::toDate(items().Item(1)->StartDate()), c.last);
    EXPECT_EQ(items().Item(1)->Room(), "Alice");
  }
}

TEST_F(RepeatingAppointments, ARepeatingAppointmentMadeToRepeatAnewLeavesNoRowsOfItsFormerOccurrences) {
  // The control drops a former pattern's occurrences without a delete event: once stored, their
  // rows came back at the next load beside the new ones.
  openOn(frmmain::dmDaily);
  ASSERT_TRUE(repeatAt(kToday, 5));
  click(20);
  ASSERT_EQ(prompt.lastMessage().text, "Saved schedule.");
  ASSERT_EQ(storedDays().first.size(), 5);
  // "Open this occurrence" rather than the series, then a new pattern for it.
  prompt.answer(mv::prYes);
  ASSERT_TRUE(repeatAt(kToday, 2));
  window->TabStrip1()->setCurrentIndex(frmmain::dmWorkWeek - 1);
  EXPECT_EQ(storedDays().first, (QList<QDate>{kToday, kToday.addDays(1)}));
  EXPECT_FALSE(RecoveryJournal(folders.dataFolder).exists());
}

TEST_F(RepeatingAppointments, AStoredSeriesMadeToRepeatAnewIsReplacedWholeAfterARestartOrARangeReadAgain) {
  // Regression: nothing in schedule.mdb tied a series' rows together. Once its days were read
  // again, a new pattern replaced only the occurrences held in memory; the others stayed, two
  // appointments side by side on the days both patterns gave.
  struct Case {
    const char* what;
    int mode;  // the view the first occurrence is opened from again
    std::function<void()> readAgain;
  };
  const Case cases[] = {
      {"a second main window started on the same folder", frmmain::dmDaily, [this] { openOn(frmmain::dmDaily); }},
      {"another day picked in the calendar, then the first again", frmmain::dmDaily,
       [this] {
         window->MonthView1()->setSelectedDate(kToday.addDays(3));
         window->MonthView1()->setSelectedDate(kToday);
       }},
      {"a second main window on the work week, which shows three of them", frmmain::dmWorkWeek,
       [this] { openOn(frmmain::dmWorkWeek); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    openOn(frmmain::dmDaily);
    ASSERT_TRUE(repeatAt(kToday, 5));
    click(20);
    ASSERT_EQ(storedDays().first.size(), 5);

    c.readAgain();
    prompt.clear();
    // "Open this occurrence": asked in every view, since the series is stored.
    prompt.answer(mv::prYes);
    ASSERT_TRUE(repeatAt(kToday, 2));
    click(20);
    EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");
    EXPECT_EQ(storedDays().first, (QList<QDate>{kToday, kToday.addDays(1)}));
  }
}

TEST_F(RepeatingAppointments, MakingASeriesRepeatAnewRemovesNoStoredRowBeforeTheScheduleIsSaved) {
  // Regression: the former occurrences' rows were deleted when the dialog closed, before any save
  // and one transaction each: No at exit left one row, neither the old pattern nor the new one.
  struct Case {
    const char* what;
    std::function<void(const QSet<qint64>& stored)> leave;
    bool replaced;  // the new pattern is stored in the end
  };
  const QString schedule = dataFile(DbKind::Schedule);
  const Case cases[] = {
      {"Exit answering No to the save",
       [this](const QSet<qint64>&) {
         prompt.answer(mv::prNo);
         window->close();
       },
       false},
      {"a crash, the changes restored",
       [this](const QSet<qint64>&) {
         window.reset();
         prompt.answer(mv::prYes);
         open();
       },
       true},
      {"a save that fails, then one that works",
       [&](const QSet<qint64>& stored) {
         sql(schedule, "CREATE TRIGGER refuse BEFORE INSERT ON schedule BEGIN SELECT RAISE(ABORT, 'refused'); END");
         click(20);
         EXPECT_TRUE(prompt.lastMessage().text.contains("refused")) << prompt.lastMessage().text.toStdString();
         EXPECT_EQ(storedDays().second, stored) << "the failed save removed rows";
         sql(schedule, "DROP TRIGGER refuse");
         click(20);
         EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(schedule, "DELETE FROM schedule");
    openOn(frmmain::dmDaily);
    ASSERT_TRUE(repeatAt(kToday, 5));
    click(20);
    const auto [days, keys] = storedDays();
    ASSERT_EQ(days.size(), 5);
    const qint64 first = sqlValue(schedule, "SELECT scheduleid FROM schedule WHERE StartDate = ?",
                                  {kToday.toString(Qt::ISODate)}).toLongLong();
    prompt.clear();
    prompt.answer(mv::prYes);  // "Open this occurrence"
    ASSERT_TRUE(repeatAt(kToday, 2));
    EXPECT_EQ(storedDays().second, keys) << "rows removed before the schedule was saved";

    c.leave(keys);
    const auto [after, afterKeys] = storedDays();
    if (c.replaced) {
      EXPECT_EQ(after, (QList<QDate>{kToday, kToday.addDays(1)}));
      EXPECT_TRUE(afterKeys.contains(first)) << "the appointment itself keeps its row";
    } else {
      EXPECT_EQ(after, days);
      EXPECT_EQ(afterKeys, keys);
    }
    // Applied once: the next start has nothing to offer.
    window.reset();
    prompt.clear();
    open();
    EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
    EXPECT_EQ(storedDays().first, after);
  }
}

TEST_F(RepeatingAppointments, ASeriesEndingOnADateIsLaidOutUnderTheBusyPointerAndStoredWhole) {
  // Regression: every occurrence the control laid out wrote a journal line of its own, flushed it
  // and bolded the calendar again, with no busy pointer: ten years froze the window for seconds.
  openOn(frmmain::dmDaily);
  QList<bool> busy;
  QObject::connect(&schedule(), &Schedule::AfterAdd, window.get(), [&](qint32) {
    if (!items().Expanding()) return;
    const QCursor* pointer = QApplication::overrideCursor();
    busy << (pointer && pointer->shape() == Qt::WaitCursor);
  });
  const QDate last = kToday.addYears(1);
  ASSERT_TRUE(repeatAt(kToday, 0, last));
  ASSERT_EQ(busy.size(), kToday.daysTo(last)) << "every occurrence after the first laid out by the control";
  EXPECT_FALSE(busy.contains(false)) << "an occurrence laid out without the busy pointer";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back once the series is complete";
  // Kept for recovery, and bolded in the calendar, every one of them.
  const JournalReplay kept = replayOf(RecoveryJournal(folders.dataFolder).read().changesFrom(0));
  EXPECT_EQ(kept.writes.size(), kToday.daysTo(last) + 1);
  EXPECT_EQ(window->MonthView1()->dateTextFormat(kToday.addDays(20)).fontWeight(), QFont::Bold);
  EXPECT_NE(window->MonthView1()->dateTextFormat(kToday.addDays(-1)).fontWeight(), QFont::Bold);
  click(20);
  const QList<QDate> stored = storedDays().first;
  ASSERT_EQ(stored.size(), kToday.daysTo(last) + 1);
  EXPECT_EQ(stored.last(), last);
}

TEST_F(RepeatingAppointments, EscapeInTheDialogOfANewAppointmentTakesItAwayWithoutAQuestion) {
  // Regression: Escape asked "Do you wish to delete this entry?" of an appointment the user had
  // only begun to make; No left it on the grid.
  const struct {
    const char* what;
    bool forCustomer;  // made after "Set Appointment", and taken for the customer
  } cases[] = {{"an appointment of its own", false}, {"the customer's appointment", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    openOn(frmmain::dmDaily);
    prompt.clear();
    if (c.forCustomer) {
      type("txtcust_0", "Dana Whitfield");
      click(7);
      prompt.answer(mv::prYes);
    }
    // No, were the user asked whether to delete it.
    prompt.answer(mv::prNo);
    ASSERT_TRUE(escapeNewAt(kToday));
    EXPECT_EQ(prompt.messageCount(), c.forCustomer ? 1 : 0) << messages().join('\n').toStdString();
    EXPECT_EQ(items().Count(), 0);
    EXPECT_TRUE(form().appointment()->text().isEmpty()) << "the customer keeps no time of a taken-back appointment";
    EXPECT_TRUE(replayOf(RecoveryJournal(folders.dataFolder).read().changesFrom(0)).writes.isEmpty())
        << "kept for recovery after a crash";
    // Nothing comes back at the next start.
    prompt.clear();
    open();
    EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
    EXPECT_EQ(items().Count(), 0);
    EXPECT_EQ(storedCount(), 0);
  }
}

TEST_F(RepeatingAppointments, ASeriesIsKeptForRecoveryInTheSameFewJournalWritesWhateverItsLength) {
  // Each write is flushed to the disk: one per occurrence froze the window for seconds on a long
  // series, though every test still passed.
  struct Case {
    const char* what;
    int mode;
    int occurrences;  // "End after"; 0: "End by" the date
    QDate endBy;
  };
  const Case cases[] = {
      {"the Daily view, end after 3", frmmain::dmDaily, 3, {}},
      {"the Daily view, end after 21", frmmain::dmDaily, 21, {}},
      {"the Daily view, ending in 20 days", frmmain::dmDaily, 0, kToday.addDays(20)},
      {"the Work Week view, end after 3", frmmain::dmWorkWeek, 3, {}},
      {"the Work Week view, ending in 20 days", frmmain::dmWorkWeek, 0, kToday.addDays(20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    openOn(c.mode);
    const QString path = window->journal().path();
    ASSERT_FALSE(QFile::exists(path));
    ASSERT_TRUE(repeatAt(kToday, c.occurrences, c.endBy));
    // A write is a line of its own, or a batch of lines written at once, each naming its place in it
    // ("at" of "of"); the first line names the journal and goes with the first write.
    int writes = 0;
    int lines = 0;
    for (const QByteArray& line : bytes(path).split('\n').mid(1)) {
      if (line.isEmpty()) continue;
      ++lines;
      const QJsonObject o = QJsonDocument::fromJson(line.mid(line.indexOf(' ') + 1)).object();
      if (!o.contains("of") || o.value("at").toInteger() == 0) ++writes;
    }
    // The new appointment, the dialog's save of it, then the whole series.
    EXPECT_EQ(writes, 3) << lines << " lines";
    EXPECT_GE(lines, c.occurrences > 0 ? c.occurrences : kToday.daysTo(c.endBy) + 1);
    // Left as a crash leaves it, and the journal with it: the next case starts afresh.
    window.reset();
    QFile::remove(path);
  }
}

TEST_F(RepeatingAppointments, ASeriesWhoseJournalWriteAKillCutShortIsSkippedWholeAtTheNextStart) {
  // Regression: a series journaled in one write and cut short by a kill was offered in part at the
  // next start (175 of its 365 occurrences), though a failed write keeps none of a batch.
  openOn(frmmain::dmDaily);
  ASSERT_TRUE(repeatAt(kToday, 365));
  const QString path = window->journal().path();
  const QByteArray whole = bytes(path);
  // The series' write starts with the line that makes the appointment repeat.
  const qsizetype batch = whole.lastIndexOf('\n', whole.indexOf("\"change\":\"repeat\"")) + 1;
  ASSERT_GT(batch, 0);
  struct Case {
    const char* what;
    qsizetype cut;  // the bytes of the journal a kill left
  };
  const qsizetype middle = batch + (whole.size() - batch) / 2;
  const Case cases[] = {
      {"cut inside a line", middle},
      {"cut at the end of a line", whole.lastIndexOf('\n', middle) + 1},
      {"all but the last line", whole.lastIndexOf('\n', whole.size() - 2) + 1},
  };
  // The files as the kill left them, for each cut.
  window.reset();
  const QString stored = dataFile(DbKind::Schedule);
  const QByteArray pristine = bytes(stored);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.reset();
    writeText(stored, pristine);
    writeText(path, whole.left(c.cut));
    const qsizetype wholeLines = whole.left(c.cut).mid(batch).count('\n');
    prompt.clear();
    prompt.answer(mv::prYes);
    open();
    ASSERT_GE(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.asked()[0].request.text,
              QStringLiteral("Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?"
                             "\r\n\r\n%1 lines of %2 could not be read; the changes in them cannot be restored.")
                  .arg(wholeLines)
                  .arg(path));
    EXPECT_EQ(storedDays().first, QList<QDate>{kToday}) << "the appointment alone, none of its series";
  }
}

// The user in the occurrence list and the appointment dialog: every occurrence ticked ("Select
// All") and OK when the list comes up, then the change made in the dialog, and Save and Close.
class SeriesHand : public QObject {
 public:
  explicit SeriesHand(std::function<void(frmApptProperties&)> change) : change_(std::move(change)) {
    connect(&tick_, &QTimer::timeout, this, &SeriesHand::look);
    tick_.start(20);
  }
  bool saved() const { return saved_; }
  // The rows the occurrence list showed; -1 when it did not come up.
  int listed() const { return listed_; }

 private:
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* picker = qobject_cast<frmGroupSelect*>(w);
      if (!picker || !picker->isVisible() || listed_ >= 0) continue;
      listed_ = picker->findChild<QTreeWidget*>("lvwItems")->topLevelItemCount();
      later(picker, [picker] {
        QTest::mouseClick(picker->findChild<QPushButton*>("cmdSelect0"), Qt::LeftButton);
        QTest::mouseClick(picker->findChild<QPushButton*>("cmdButton0"), Qt::LeftButton);
      });
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<frmApptProperties*>(w);
      if (!dialog || !dialog->isVisible() || saved_ || (modal && modal != dialog)) continue;
      saved_ = true;
      later(dialog, [this, dialog] {
        change_(*dialog);
        press(dialog->findChild<QToolBar*>("Toolbar1"), dialog->action("save"));
      });
      return;
    }
  }

  std::function<void(frmApptProperties&)> change_;
  int listed_ = -1;
  bool saved_ = false;
  QTimer tick_;
};

TEST_F(RepeatingAppointments, AnEditOfTheSeriesReachesEveryStoredOccurrenceWhateverRangeShowed) {
  // Regression: the control asks, lists and edits a series from the items it holds, and the window
  // held only the days shown: opened after a restart or a range change, "the series" was the
  // occurrences on screen (4 of 10,959 renamed from the Work Week view), and the Daily view, with
  // one occurrence, asked nothing and changed that one.
  const QString file = dataFile(DbKind::Schedule);
  const QDate first = kToday.addDays(-10);
  constexpr int kDays = 60;
  enum class Opened { Series, Occurrence };
  enum class Change { Texts, Time };
  enum class End { SaveButton, YesAtExit, NoAtExit, Kill };
  struct Case {
    const char* what;
    int mode;
    bool rangeChange;  // another week picked in the calendar first; otherwise a restart
    Opened opened;
    Change change;
    End end;
  };
  const Case cases[] = {
      {"Work Week after a restart, the series renamed, saved", frmmain::dmWorkWeek, false, Opened::Series, Change::Texts,
       End::SaveButton},
      {"Daily after a restart, the series renamed, Yes at exit", frmmain::dmDaily, false, Opened::Series, Change::Texts,
       End::YesAtExit},
      {"Work Week after a range change, the series renamed, No at exit", frmmain::dmWorkWeek, true, Opened::Series,
       Change::Texts, End::NoAtExit},
      {"Daily after a range change, the series renamed, a kill before the save", frmmain::dmDaily, true, Opened::Series,
       Change::Texts, End::Kill},
      {"Daily after a restart, one occurrence's time, saved", frmmain::dmDaily, false, Opened::Occurrence, Change::Time,
       End::SaveButton},
      {"Work Week after a range change, one occurrence's time, a kill before the save", frmmain::dmWorkWeek, true,
       Opened::Occurrence, Change::Time, End::Kill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.reset();
    sql(file, "DELETE FROM schedule");
    sql(programFile(DbKind::Schedule), "UPDATE data SET PromptSave = 1");
    QList<AppointmentRow> rows;
    for (int i = 0; i < kDays; ++i) {
      AppointmentRow row;
      row.startDate = first.addDays(i);
      row.startTime = QTime(10, 0);
      row.length = 30;
      row.roomname = "Alice";
      row.subject = "Dana Holm";
      row.description = row.roomid = "Dana Holm\r\n12 Elm Street";
      row.series = "{0d3c6a8e-5b1f-4c2a-9e7d-2f4b8a1c6e90}";
      rows << row;
    }
    ScheduleDb(folders.dataFolder).store(rows);
    openOn(c.mode);
    const QDate day = c.rangeChange ? kToday.addDays(14) : kToday;
    if (c.rangeChange) window->MonthView1()->setSelectedDate(day);
    ASSERT_LT(items().Count(), 6) << "the range shows only some of the series";

    prompt.clear();
    prompt.answer(c.opened == Opened::Series ? mv::prNo : mv::prYes);
    SeriesHand hand([&](frmApptProperties& dialog) {
      if (c.change == Change::Texts) {
        auto* subject = dialog.findChild<QLineEdit*>("txtSubject");
        subject->setFocus();
        subject->selectAll();
        QTest::keyClicks(subject, "Dana Holm-Berg");
        auto* text = dialog.findChild<QPlainTextEdit*>("txtDisplayText");
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, "Dana Holm-Berg, 14 Elm Street");
      } else {
        dialog.findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(14, 0));
        dialog.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(14, 30));
      }
    });
    ASSERT_TRUE(openAt(day, [&] { return hand.saved(); }));
    ASSERT_GE(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.asked()[0].request.title, "Open Recurring Item") << "the question whether the series is meant";
    if (c.opened == Opened::Series) {
      EXPECT_EQ(hand.listed(), kDays) << "the list offers every stored occurrence";
    }

    const bool stored = c.end != End::NoAtExit;
    switch (c.end) {
      case End::SaveButton:
        click(20);
        EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");
        break;
      case End::YesAtExit:
      case End::NoAtExit:
        prompt.answer(c.end == End::YesAtExit ? mv::prYes : mv::prNo);
        window->close();
        EXPECT_EQ(prompt.lastMessage().text, "Would you like to save your schedule?");
        break;
      case End::Kill: {
        // The edit goes into the journal with one write, as a booking does.
        const QList<QByteArray> lines = bytes(window->journal().path()).split('\n');
        const int edited = c.opened == Opened::Series ? kDays : 1;
        int batch = 0;
        for (const QByteArray& line : lines) {
          if (line.contains("\"change\":\"edit\"") &&
              (edited == 1 || line.contains(QByteArray("\"of\":") + QByteArray::number(edited))))
            ++batch;
        }
        EXPECT_EQ(batch, edited);
        window.reset();
        prompt.clear();
        prompt.answer(mv::prYes);
        open();
        ASSERT_GE(prompt.messageCount(), 1);
        EXPECT_EQ(prompt.asked()[0].request.text,
                  edited == 1 ? QStringLiteral("Kestavo did not close properly. 1 change to the schedule was not "
                                               "saved. Restore it?")
                              : QStringLiteral("Kestavo did not close properly. %1 changes to the schedule were not "
                                               "saved. Restore them?")
                                    .arg(edited));
        break;
      }
    }

    // The rows as the file holds them: every occurrence on its own day, the series' change in each.
    SqliteFile read(file, SqliteFile::Access::ReadOnly);
    QSqlQuery q = read.run("SELECT StartDate, StartTime, Length, Subject, Description, Roomid FROM schedule "
                           "ORDER BY StartDate, StartTime",
                           {}, "test");
    QList<QDate> days;
    int renamed = 0, moved = 0;
    while (q.next()) {
      const QDate at = QDate::fromString(q.value(0).toString(), Qt::ISODate);
      days << at;
      const bool texts = q.value(3).toString() == "Dana Holm-Berg";
      EXPECT_EQ(texts, q.value(4).toString() == "Dana Holm-Berg, 14 Elm Street") << at.toString().toStdString();
      EXPECT_EQ(q.value(4).toString(), q.value(5).toString());
      renamed += texts;
      const bool late = q.value(1).toString() == "14:00";
      if (late) {
        EXPECT_EQ(at, day) << "only the occurrence opened moves";
      } else {
        EXPECT_EQ(q.value(1).toString(), "10:00") << at.toString().toStdString();
      }
      moved += late;
      EXPECT_EQ(q.value(2).toInt(), 30);
    }
    QList<QDate> expected;
    for (int i = 0; i < kDays; ++i) expected << first.addDays(i);
    EXPECT_EQ(days, expected) << "each occurrence keeps its own date";
    EXPECT_EQ(renamed, stored && c.change == Change::Texts ? kDays : 0);
    EXPECT_EQ(moved, stored && c.change == Change::Time ? 1 : 0);
  }
}

// What the real appointment dialog saved, kept for recovery until the schedule is stored.
class DialogRecovery : public RepeatingAppointments {};

TEST_F(DialogRecovery, NotesTypedInTheAppointmentDialogComeBackAfterAKill) {
  // Regression: the dialog writes the notes after it announced the edit, and the journal kept the
  // appointment as the announcement found it: a kill lost the notes, and only them.
  storeAppointment(kToday, QTime(10, 0), "Alice", "Dana Holm");
  openOn(frmmain::dmDaily);
  SeriesHand hand([](frmApptProperties& dialog) {
    auto* notes = dialog.findChild<QPlainTextEdit*>("txtNotes");
    notes->setFocus();
    QTest::keyClicks(notes, "gate code 4417");
  });
  ASSERT_TRUE(openAt(kToday, [&] { return hand.saved(); }));
  window.reset();
  prompt.clear();
  prompt.answer(mv::prYes);
  open();
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Notes FROM schedule").toString(), "gate code 4417");
}

// The user in the real appointment dialog of a new appointment: ticks "All day event", types the
// subject, Ctrl+S.
class AllDayHand : public QObject {
 public:
  explicit AllDayHand(QString subject) : subject_(std::move(subject)) {
    connect(&tick_, &QTimer::timeout, this, &AllDayHand::look);
    tick_.start(20);
  }
  bool saved() const { return saved_; }

 private:
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<frmApptProperties*>(w);
      if (!dialog || !dialog->isVisible() || saved_ || QApplication::activeWindow() != dialog) continue;
      saved_ = true;
      later(dialog, [this, dialog] {
        QTest::mouseClick(dialog->findChild<QCheckBox*>("chkAllDay"), Qt::LeftButton);
        auto* subject = dialog->findChild<QLineEdit*>("txtSubject");
        QTest::mouseClick(subject, Qt::LeftButton);
        QTest::keyClicks(subject, subject_);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      });
      return;
    }
  }

  QString subject_;
  bool saved_ = false;
  QTimer tick_;
};

class AllDayAppointments : public RepeatingAppointments {
 protected:
  static inline const QDate kThursday = kToday.addDays(1);
  // Double-clicks Alice's empty 2:00 PM cell on `day` and books it all-day in the dialog; true once
  // the dialog saved and closed.
  bool bookAllDay(const QDate& day, const QString& subject) {
    const QPoint cell = cellAt(1, QTime(14, 0), day);
    if (cell.x() < 0) return false;
    AllDayHand hand(subject);
    QWidget* surface = ScheduleContext::of(schedule()).picScreen;
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, cell);
    const bool closed = QTest::qWaitFor(
        [&] {
          if (!hand.saved()) return false;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmApptProperties*>(w) && w->isVisible()) return false;
          return true;
        },
        10000);
    QTest::qWait(50);
    return closed;
  }
  // The one item of the schedule with that subject is all-day on `day`: in the event band, with
  // no time of its own, and keeping the 2:00 PM it was booked at for when it stops being all-day.
  void expectAllDay(const QString& subject, const QDate& day, const char* after) {
    SCOPED_TRACE(after);
    std::shared_ptr<CScheduleEl> found;
    for (const auto& item : items()) {
      if (item->Subject() == subject) found = item;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsEvent());
    EXPECT_EQ(mv::OleDate::toDate(found->StartDate()), day);
    EXPECT_EQ(found->Length(), 0);
    EXPECT_EQ(found->EndTime(), -1);
    EXPECT_EQ(mv::OleDate::toTime(found->GetStartTime()), QTime(14, 0));
    EXPECT_EQ(found->GetLength(), keptLength);
  }
  qint32 keptLength = 0;
};

TEST_F(AllDayAppointments, AnAllDayAppointmentBookedInTheDialogStaysAllDayOnItsDay) {
  // Regression: the row had no place for the all-day state: it was stored as 14:00 with length 0,
  // read back as a timed appointment of one minute at 2:00 PM (a thin line without its text), and
  // the next save stored a length of 1.
  const QString file = dataFile(DbKind::Schedule);
  openOn(frmmain::dmWorkWeek);
  ASSERT_TRUE(bookAllDay(kThursday, "Team training"));
  ASSERT_EQ(items().Count(), 1);
  const std::shared_ptr<CScheduleEl> booked = items().Item(ItemKey(1));
  ASSERT_TRUE(booked->IsEvent());
  keptLength = booked->GetLength();
  ASSERT_GT(keptLength, 0);
  expectAllDay("Team training", kThursday, "booked");

  click(20);
  ASSERT_EQ(storedCount(), 1);
  const qint64 key = sqlValue(file, "SELECT scheduleid FROM schedule").toLongLong();
  const QString stored = rawRow(file, key);
  EXPECT_EQ(sqlValue(file, "SELECT StartDate || ' ' || StartTime || ' ' || Length || ' ' || allday || ' ' || Subject "
                           "FROM schedule")
                .toString(),
            QString("2024-03-07 14:00 %1 -1 Team training").arg(keptLength));

  window->MonthView1()->setSelectedDate(kToday.addDays(7));
  EXPECT_EQ(items().Count(), 0);
  window->MonthView1()->setSelectedDate(kToday);
  expectAllDay("Team training", kThursday, "another week shown and this one again");
  click(20);
  EXPECT_EQ(rawRow(file, key), stored) << "a save after the reload changed the row";

  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  window->MonthView1()->setSelectedDate(kThursday);
  ASSERT_EQ(window->DisplayMode(), frmmain::dmDaily);
  expectAllDay("Team training", kThursday, "a restart, in the Daily view");

  // Backed up, deleted, restored: back all-day.
  const QString stick = makeFolder("stick");
  prompt.clear();
  ASSERT_TRUE(RunBackup(folders, stick));
  sql(file, "DELETE FROM schedule");
  window->ShowRestore();
  frminport* restore = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!restore) restore = qobject_cast<frminport*>(w);
  }
  ASSERT_NE(restore, nullptr);
  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(folders, stick, [restore] { emit restore->Restored(); }));
  expectAllDay("Team training", kThursday, "a backup restored");
  EXPECT_EQ(rawRow(file, key), stored);

  // Booked, then a crash before the schedule was saved: the recovered booking is all-day too.
  openOn(frmmain::dmWorkWeek);
  ASSERT_TRUE(bookAllDay(kThursday.addDays(1), "Offsite"));
  window.reset();
  prompt.clear();
  prompt.answer(mv::prYes);
  openOn(frmmain::dmWorkWeek);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  expectAllDay("Offsite", kThursday.addDays(1), "a crash and the changes restored");
  expectAllDay("Team training", kThursday, "beside it");
  EXPECT_EQ(sqlValue(file, "SELECT allday FROM schedule WHERE Subject = 'Offsite'").toInt(), -1);
}

// The user in the dialog of an all-day occurrence: unticks "All day event", Ctrl+S. What the time
// fields showed then is kept.
class UntickHand : public QObject {
 public:
  UntickHand() {
    connect(&tick_, &QTimer::timeout, this, &UntickHand::look);
    tick_.start(20);
  }
  bool saved() const { return saved_; }
  QTime shownStart, shownEnd;

 private:
  void look() {
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<frmApptProperties*>(w);
      if (!dialog || !dialog->isVisible() || saved_ || (modal && modal != dialog)) continue;
      if (QApplication::activeWindow() != dialog) {
        dialog->activateWindow();
        return;
      }
      saved_ = true;
      later(dialog, [this, dialog] {
        QTest::mouseClick(dialog->findChild<QCheckBox*>("chkAllDay"), Qt::LeftButton);
        shownStart = dialog->findChild<QTimeEdit*>("dtpStartTime")->time();
        shownEnd = dialog->findChild<QTimeEdit*>("dtpEndTime")->time();
        auto* subject = dialog->findChild<QLineEdit*>("txtSubject");
        QTest::mouseClick(subject, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      });
      return;
    }
  }

  bool saved_ = false;
  QTimer tick_;
};

TEST_F(AllDayAppointments, EveryOccurrenceOfAnAllDaySeriesIsStoredWithTheTimeAndLengthOfTheFirst) {
  // Regression: the first row kept 10:00 and 30 minutes, every later occurrence, whether the grid
  // laid it out or Kestavo added it for a later week, was stored with a length of 1: unticking
  // "All day event" on one showed 10:00 - 10:01 and stored a thin line.
  const QString file = dataFile(DbKind::Schedule);
  struct Case {
    const char* what;
    QList<Qt::DayOfWeek> days;
    int occurrences;
    QList<QDate> booked;
  };
  const Case cases[] = {
      {"Wednesday and Friday, end after 3", {Qt::Wednesday, Qt::Friday}, 3,
       {kToday, kToday.addDays(2), kToday.addDays(7)}},
      {"Wednesday, end after 3", {Qt::Wednesday}, 3, {kToday, kToday.addDays(7), kToday.addDays(14)}},
      {"Wednesday and Friday, end after 12", {Qt::Wednesday, Qt::Friday}, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.reset();
    sql(file, "DELETE FROM schedule");
    openOn(frmmain::dmWorkWeek);
    prompt.clear();
    {
      // Made 30 minutes long before "All day event" is ticked; typed and saved with Ctrl+S.
      RepeatingHand hand(
          c.occurrences, {},
          [](frmApptProperties& dialog) {
            dialog.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(10, 30));
            QTest::mouseClick(dialog.findChild<QCheckBox*>("chkAllDay"), Qt::LeftButton);
          },
          c.days,
          [](frmApptProperties& dialog) {
            auto* subject = dialog.findChild<QLineEdit*>("txtSubject");
            QTest::mouseClick(subject, Qt::LeftButton);
            QTest::keyClicks(subject, "Team training");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
          });
      ASSERT_TRUE(openAt(kToday, [&] { return hand.saved(); }));
    }
    click(20);
    EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");

    QList<QDate> expected = c.booked;
    if (expected.isEmpty()) {
      for (int week = 0; expected.size() < c.occurrences; ++week) {
        expected << kToday.addDays(7 * week);
        if (expected.size() < c.occurrences) expected << kToday.addDays(7 * week + 2);
      }
    }
    SqliteFile read(file, SqliteFile::Access::ReadOnly);
    QSqlQuery q = read.run("SELECT StartDate, StartTime, Length, allday, seriesid, Subject FROM schedule "
                           "ORDER BY StartDate",
                           {}, "test");
    QList<QDate> days;
    QSet<QString> series;
    while (q.next()) {
      const QDate at = QDate::fromString(q.value(0).toString(), Qt::ISODate);
      SCOPED_TRACE(at.toString(Qt::ISODate).toStdString());
      days << at;
      EXPECT_EQ(q.value(1).toString(), "10:00");
      EXPECT_EQ(q.value(2).toInt(), 30);
      EXPECT_EQ(q.value(3).toInt(), -1);
      EXPECT_EQ(q.value(5).toString(), "Team training");
      series << q.value(4).toString();
    }
    EXPECT_EQ(days, expected);
    EXPECT_EQ(series.size(), 1);
  }

  // One occurrence made timed again, after a restart: the time and length it was booked with.
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  window->TabStrip1()->setCurrentIndex(frmmain::dmWorkWeek - 1);
  const QDate friday = kToday.addDays(2);
  std::shared_ptr<CScheduleEl> occurrence;
  for (const auto& item : items()) {
    if (mv::OleDate::toDate(item->StartDate()) == friday) occurrence = item;
  }
  ASSERT_NE(occurrence, nullptr);
  ASSERT_TRUE(occurrence->IsEvent());
  schedule().Refresh();
  QCoreApplication::processEvents();
  const auto painted = occurrence->Coordinates().FirstObject();
  ASSERT_NE(painted, nullptr);
  const QPoint at((painted->Left() + painted->Right()) / 2, (painted->Top() + painted->Bottom()) / 2);
  prompt.clear();
  prompt.answer(mv::prYes);  // this occurrence
  UntickHand hand;
  QWidget* surface = ScheduleContext::of(schedule()).picScreen;
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (!hand.saved()) return false;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (qobject_cast<frmApptProperties*>(w) && w->isVisible()) return false;
        return true;
      },
      10000));
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.title, "Open Recurring Item");
  EXPECT_EQ(hand.shownStart, QTime(10, 0));
  EXPECT_EQ(hand.shownEnd, QTime(10, 30));
  click(20);
  // A timed row has no all-day mark.
  EXPECT_EQ(sqlValue(file,
                     "SELECT StartTime || ' ' || Length || ' ' || ifnull(allday, 'none') FROM schedule "
                     "WHERE StartDate = ?",
                     {friday.toString(Qt::ISODate)})
                .toString(),
            "10:00 30 none");
  EXPECT_EQ(sqlValue(file, "SELECT count(*) FROM schedule WHERE StartTime = '10:00' AND Length = 30 AND allday = -1")
                .toInt(),
            11);
}

TEST_F(BookingRoad, AnsweringNoKeepsTheAppointmentPendingForTheNextItem) {
  addConsultants({"Alice"});
  open();
  type("txtcust_0", "Dana Whitfield");
  click(7);
  prompt.answer(mv::prNo);
  const auto declined = dragToAdd(1, QTime(9, 0), 1);
  EXPECT_TRUE(declined->Subject().isEmpty());
  EXPECT_TRUE(window->PendingAppointment());
  prompt.answer(mv::prYes);
  const auto taken = dragToAdd(1, QTime(11, 0), 1);
  EXPECT_EQ(taken->Subject(), "Dana Whitfield");
  EXPECT_EQ(prompt.messageCount(), 2);
  // With nothing pending the next item asks nothing.
  dragToAdd(1, QTime(13, 0), 1);
  EXPECT_EQ(prompt.messageCount(), 2);
}


// How the user leaves the real appointment dialog: Delete is Ctrl+D.
enum class DialogEnd { Save, Escape, CloseBox, Delete };

// The user in the real appointment dialog: makes the change, then presses Ctrl+S (Escape when
// `cancel`).
class DialogHand : public QObject {
 public:
  explicit DialogHand(std::function<void(frmApptProperties&)> change, bool cancel = false)
      : DialogHand(std::move(change), cancel ? DialogEnd::Escape : DialogEnd::Save) {}
  DialogHand(std::function<void(frmApptProperties&)> change, DialogEnd end) : change_(std::move(change)), end_(end) {
    connect(&tick_, &QTimer::timeout, this, &DialogHand::look);
    tick_.start(20);
  }
  bool done() const { return done_; }

 private:
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<frmApptProperties*>(w);
      if (!dialog || !dialog->isVisible() || done_ || QApplication::activeWindow() != dialog) continue;
      done_ = true;
      later(dialog, [this, dialog] {
        if (change_) change_(*dialog);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        switch (end_) {
          case DialogEnd::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
          case DialogEnd::CloseBox: dialog->close(); break;
          case DialogEnd::Save: QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier); break;
          case DialogEnd::Delete: QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier); break;
        }
      });
      return;
    }
  }

  std::function<void(frmApptProperties&)> change_;
  DialogEnd end_;
  bool done_ = false;
  QTimer tick_;
};

// A customer booked on the Work Week view with the real appointment dialog, whose "Appointment
// Time" must follow the appointment wherever the dialog puts it.
class CustomerFollowsTheDialog : public RepeatingAppointments {
 protected:
  static inline const QDate kThursday = kToday.addDays(1);
  static inline const QDate kNextThursday = kThursday.addDays(7);
  static inline const QString kMoveQuestion = "Would you like to update the current Customer with this change?";
  static inline const QString kAddQuestion = "Would you like to add this to the current Customer?";

  void SetUp() override {
    RepeatingAppointments::SetUp();
    addConsultants({"Bob"});
  }
  // A fresh start on the Work Week view with the customer typed in and "Set Appointment" pressed;
  // `stored` puts appointments in the table first.
  void startBooking(const std::function<void()>& stored = {}) {
    window.reset();
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    sql(dataFile(DbKind::Appoint), "DELETE FROM proposal");
    if (stored) stored();
    openOn(frmmain::dmWorkWeek);
    fillCustomer();
    click(7);
    ASSERT_EQ(page(), frmmain::pgSchedule);
    prompt.clear();
  }
  // What the field shows for that start.
  static QString shown(const QDateTime& start) {
    DateField field(DateField::Kind::DateTime);
    field.setValue(start);
    return field.text();
  }
  // The customer's time on the form, in the stored proposal after `button` ("Save Appointment" or
  // "Update Appointment") and on the appointment sheet printed after it, each `start`.
  void expectCustomerAt(const QDateTime& start, int button) {
    EXPECT_EQ(form().appointment()->value(), start);
    prompt.clear();
    window->SSTab1()->setCurrentIndex(frmmain::pgCustomer);
    click(button);
    EXPECT_EQ(prompt.lastMessage().text, button == 11 ? "Appointment Saved!" : "Appointment Updated!");
    const std::optional<ProposalRow> stored = AppointDb(folders.dataFolder).find(form().key().toLongLong());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->appoint, start);
    ReportScript report;
    report.saveAs(temp_.filePath("sheet.pdf"));
    click(17);
    ASSERT_EQ(report.printed.size(), 1u);
    EXPECT_EQ(report.last().item("Field25").text, shown(start));
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  }
  // What "Update Appointment" (`update`), or "Save Appointment" for a proposal never saved, stores
  // as the customer's time: `customer`, or none.
  void expectStoredTime(const std::optional<QDateTime>& customer, bool update) {
    window->SSTab1()->setCurrentIndex(frmmain::pgCustomer);
    prompt.clear();
    click(update ? 14 : 11);
    EXPECT_EQ(prompt.lastMessage().text, update ? "Appointment Updated!" : "Appointment Saved!");
    const std::optional<ProposalRow> stored = AppointDb(folders.dataFolder).find(form().key().toLongLong());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->appoint, customer.value_or(QDateTime()));
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  }
  static std::function<void(frmApptProperties&)> moveTo(const QDate& day) {
    return [day](frmApptProperties& dialog) { dialog.findChild<QDateEdit*>("dtpStartDate")->setDate(day); };
  }
  // The questions asked once the edit is over, `expected` of them at least, then those that follow
  // at once.
  void askedSoFar(int expected) {
    (void)QTest::qWaitFor([&] { return prompt.messageCount() >= expected; }, 5000);
    QTest::qWait(20);
  }
  static QDateTime startOf(const CScheduleEl& item) {
    return QDateTime(mv::OleDate::toDate(item.StartDate()), mv::OleDate::toTime(item.GetStartTime()));
  }
  // Books the customer on Alice's Thursday 10:00 with the dialog saved as it is, and saves the
  // schedule and the proposal.
  void bookThursday() {
    prompt.answer(mv::prYes);
    DialogHand booking({});
    ASSERT_TRUE(openAt(kThursday, [&] { return booking.done(); }));
    ASSERT_EQ(form().appointment()->value(), QDateTime(kThursday, QTime(10, 0)));
    click(20);
    window->SSTab1()->setCurrentIndex(frmmain::pgCustomer);
    click(11);
    ASSERT_EQ(prompt.lastMessage().text, "Appointment Saved!");
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
    prompt.clear();
  }
};

TEST_F(CustomerFollowsTheDialog, AStartChangedInTheAppointmentDialogReachesTheCustomersTimeProposalAndSheet) {
  // Regression: the customer's "Appointment Time" followed an appointment added or dragged, not
  // one whose start the appointment dialog changed: the schedule had it on the new day, while the
  // field, the stored proposal and the printed appointment sheet kept the day it was added on.
  enum class Booked { InTheDialog, Before };
  struct Case {
    const char* what;
    Booked booked;  // in the dialog that changes it, or before (booked, stored, the proposal saved)
    std::function<void(frmApptProperties&)> change;
    bool cancel;                            // Escape instead of Ctrl+S
    std::optional<mv::PromptResult> asked;  // the answer to the move question; nullopt: not asked
    QDateTime customer;                     // the customer's time afterwards
    QDate day;                              // where the appointment is afterwards, at that time, Alice's
  };
  const QDateTime thursday(kThursday, QTime(10, 0)), nextThursday(kNextThursday, QTime(10, 0));
  const Case cases[] = {
      {"booked in the dialog, moved a week on", Booked::InTheDialog, moveTo(kNextThursday), false, std::nullopt,
       nextThursday, kNextThursday},
      {"booked in the dialog, left where it was", Booked::InTheDialog, {}, false, std::nullopt, thursday, kThursday},
      {"booked before, moved a week on, Yes", Booked::Before, moveTo(kNextThursday), false, mv::prYes, nextThursday,
       kNextThursday},
      {"booked before, moved a week on, No", Booked::Before, moveTo(kNextThursday), false, mv::prNo, thursday,
       kNextThursday},
      {"booked before, moved a week on, the dialog cancelled", Booked::Before, moveTo(kNextThursday), true,
       std::nullopt, thursday, kThursday},
      {"booked before, only its time changed, Yes", Booked::Before,
       [](frmApptProperties& dialog) {
         dialog.findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(14, 0));
         dialog.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(14, 30));
       },
       false, mv::prYes, QDateTime(kThursday, QTime(14, 0)), kThursday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startBooking();
    if (c.booked == Booked::Before) {
      bookThursday();
    } else {
      prompt.answer(mv::prYes);  // "add this to the current Customer?"
    }
    if (c.asked) prompt.answer(*c.asked);
    DialogHand hand(c.change, c.cancel);
    ASSERT_TRUE(openAt(kThursday, [&] { return hand.done(); }));
    QStringList questions;
    if (c.booked == Booked::InTheDialog) questions << kAddQuestion;
    if (c.asked) questions << kMoveQuestion;
    askedSoFar(questions.size());
    EXPECT_EQ(messages().join('\n').toStdString(), questions.join('\n').toStdString());
    if (c.asked) {
      EXPECT_EQ(prompt.lastMessage().title, "Add Appointment");
      EXPECT_EQ(prompt.lastMessage().flags, mv::pbYesNo);
    }
    ASSERT_EQ(items().Count(), 1);
    const auto item = items().Item(1);
    EXPECT_EQ(startOf(*item), QDateTime(c.day, c.customer.time())) << "where the dialog left it";
    EXPECT_EQ(item->Subject(), "Dana Whitfield");
    EXPECT_EQ(window->MonthView1()->dateTextFormat(c.day).fontWeight(), QFont::Bold);
    if (c.day != kThursday) {
      EXPECT_NE(window->MonthView1()->dateTextFormat(kThursday).fontWeight(), QFont::Bold) << "the day it left";
    }
    expectCustomerAt(c.customer, c.booked == Booked::Before ? 14 : 11);
    click(20);
    EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT StartDate FROM schedule").toString(),
              c.day.toString(Qt::ISODate));
  }
}


TEST_F(CustomerFollowsTheDialog, AnyAppointmentWhoseStartAnEditChangedIsOfferedToTheCustomerOnceAsADragIs) {
  // As a drag asks for any appointment while the form holds a customer: also for one the dialog
  // reached with its browse button (no dialog was opened for it), once for one made to repeat (its
  // occurrences are new appointments, offered to nobody), after the series is laid out, and for one
  // whose start edge the mouse dragged.
  struct Case {
    const char* what;
    std::function<bool()> edit;
    mv::PromptResult answer;
    QDateTime customer;              // the customer's time afterwards
    const char* before = nullptr;    // what the message box before the question says, if there is one
  };
  const auto browseAndMove = [this] {
    DialogHand hand([](frmApptProperties& dialog) {
      dialog.action("up")->trigger();
      ASSERT_EQ(dialog.findChild<QTimeEdit*>("dtpStartTime")->time(), QTime(11, 0));
      moveTo(kNextThursday)(dialog);
    });
    return openAt(kThursday, [&] { return hand.done(); });
  };
  // The customer's appointment taken by its top edge on the grid and dragged an hour earlier.
  const auto dragStartEdge = [this] {
    std::shared_ptr<CScheduleEl> booked;
    for (const auto& item : items())
      if (item->Subject() == "Dana Whitfield") booked = item;
    // Shows 9:00 and paints the day, so the box is where the user sees it.
    if (!booked || cellAt(1, QTime(9, 0), kThursday).x() < 0) return false;
    const auto box = booked->Coordinates().FirstObject();
    if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return false;
    QWidget* surface = ScheduleContext::of(schedule()).picScreen;
    const QPoint edge((box->Left() + box->Right()) / 2, box->Top() + 1);
    const int rows = 60 / schedule().ScheduleIncrement();
    const int length = booked->Length();
    const QPoint to = edge - QPoint(0, rows * ScheduleContext::of(schedule()).geometry().rowHeight());
    QTest::mouseMove(surface, edge);
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    return startOf(*booked) == QDateTime(kThursday, QTime(9, 0)) && booked->Length() == length + 60;
  };
  const Case cases[] = {
      {"another customer's appointment reached with the browse button, moved a week on, No", browseAndMove, mv::prNo,
       QDateTime(kThursday, QTime(10, 0))},
      {"another customer's appointment reached with the browse button, moved a week on, Yes", browseAndMove,
       mv::prYes, QDateTime(kNextThursday, QTime(11, 0))},
      {"moved a week on and made to repeat without an end, Yes",
       [this] {
         RepeatingHand hand(0, {}, moveTo(kNextThursday));
         return openAt(kThursday, [&] { return hand.saved(); });
       },
       mv::prYes, QDateTime(kNextThursday, QTime(10, 0)), "repeats without an end"},
      {"its start edge dragged an hour earlier, Yes", dragStartEdge, mv::prYes, QDateTime(kThursday, QTime(9, 0))},
  };
  // Both edges of an appointment may be dragged, as the schedule's saved settings can say.
  mv::PropertyBag settings = frmmain::designFormData();
  settings.WriteProperty("AllowItemResizing", int(ircAll));
  writeText(frmmain::formDataPath(folders.programFolder), settings.toText());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startBooking([this] { storeAppointment(kThursday, QTime(11, 0), "Alice", "Another customer"); });
    bookThursday();
    if (c.before) prompt.answer(mv::prOK);
    prompt.answer(c.answer);
    ASSERT_TRUE(c.edit());
    askedSoFar(c.before ? 2 : 1);
    QStringList asked = messages();
    if (c.before) {
      ASSERT_FALSE(asked.isEmpty());
      EXPECT_TRUE(asked.takeFirst().contains(c.before)) << messages().join('\n').toStdString();
    }
    EXPECT_EQ(asked.join('\n').toStdString(), kMoveQuestion.toStdString());
    EXPECT_EQ(form().appointment()->value(), c.customer);
  }
}

TEST_F(CustomerFollowsTheDialog, NoAppointmentIsTakenOrLeftWhereTheHoursShownHideIt) {
  // Regression: with the hours set from 8 AM to 5 PM, an appointment whose start the dialog raised
  // to 6:15 PM was stored, and neither it nor one stored there before showed on any view; nothing
  // told the user it was there.
  window.reset();
  sql(programFile(DbKind::Schedule), "UPDATE data SET daystart = '08:00', dayend = '17:00', Length = 9");
  startBooking([this] { storeAppointment(kThursday, QTime(18, 15), "Alice", "Evening call"); });
  auto* notice = window->findChild<QLabel*>("lblOutsideHours");
  ASSERT_NE(notice, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text().toStdString(),
            "1 appointment of the days shown lies outside the hours shown (8:00 AM to 5:00 PM). Customize Schedule "
            "widens the hours.");
  EXPECT_TRUE(notice->toolTip().contains("Evening call")) << notice->toolTip().toStdString();
  snapshot("kestavo-outside-hours");

  // A new appointment given 6:15 PM in its dialog: the save is refused naming the hours, and the
  // user leaves the dialog with Escape.
  const QDate friday = kThursday.addDays(1);
  QString format;
  DialogHand hand(
      [&](frmApptProperties& dialog) {
        auto* start = dialog.findChild<QTimeEdit*>("dtpStartTime");
        format = start->displayFormat();
        start->setTime(QTime(18, 15));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(dialog.isVisible()) << "the dialog stays open after the refusal";
      },
      DialogEnd::Escape);
  prompt.answer(mv::prNo);  // "add this to the current Customer?"
  ASSERT_TRUE(openAt(friday, [&] { return hand.done(); }));
  askedSoFar(2);
  EXPECT_EQ(messages().join('\n').toStdString(),
            (kAddQuestion + '\n' +
             QStringLiteral("An appointment must start within the hours the schedule shows: from %1 to %2.")
                 .arg(QLocale().toString(QTime(8, 0), format), QLocale().toString(QTime(17, 0), format)))
                .toStdString());
  click(20);
  EXPECT_EQ(storedCount(), 1) << "only the evening call";
  EXPECT_EQ(items().Count(), 1);

  // Widened to 7 PM, the hours show it, and nothing is said.
  click(22);
  SettingsPanel* panel = window->settingsPanel();
  panel->hour(1)->setValue(7);
  prompt.clear();
  click(3);
  QApplication::processEvents();
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_FALSE(notice->isVisible());
  // Narrowed to 5 PM again, "Save Settings" asks first: No keeps the hours, Yes narrows them and
  // the page tells of the appointment left outside.
  panel->hour(1)->setValue(5);
  const QString question =
      "1 stored appointment lies outside 8:00 AM to 5:00 PM and would no longer show on the schedule:\r\n" +
      QStringLiteral("%1 %2, Alice: Evening call")
          .arg(QLocale().toString(kThursday, QLocale::ShortFormat), QLocale().toString(QTime(18, 15), QLocale::ShortFormat)) +
      "\r\n\r\nSave the settings all the same?";
  for (const mv::PromptResult answer : {mv::prNo, mv::prCancel, mv::prYes}) {
    SCOPED_TRACE(answer);
    prompt.clear();
    prompt.answer(answer);
    click(3);
    QApplication::processEvents();
    EXPECT_EQ(messages().join('\n').toStdString(), question.toStdString());
    EXPECT_EQ(ScheduleDb(folders.programFolder).readSettings().dayEnd, answer == mv::prYes ? "17:00" : "19:00");
    EXPECT_EQ(schedule().DayLength(), answer == mv::prYes ? 9 : 11);
    EXPECT_EQ(notice->isVisible(), answer == mv::prYes);
  }
}

class HiddenAppointments : public RepeatingAppointments {};

TEST_F(HiddenAppointments, OneNoHoursShowIsOpenedFromTheNoticeAndMovedOrDeletedThere) {
  // Regression: an appointment stored at 11:15 PM (earlier versions stored any time the dialog
  // took) showed under no hours the panel offers, the widest being 12 AM to 11 PM. The page told of
  // it and sent the user to Customize Schedule, which could not show it: it could be neither
  // opened, moved nor deleted.
  struct Stored {
    QTime time;
    const char* subject;
  };
  struct Case {
    const char* what;
    const char* dayStart;  // the hours set, as a settings row holds them
    const char* dayEnd;
    int length;
    QList<Stored> stored;  // on the day shown, in Alice's column
    const char* notice;
    const char* opened;  // the appointment chosen from the button's list
    DialogEnd end;       // Save after its start is set to 10:00, or Delete
    const char* after;   // what the page says afterwards; nullptr: nothing
  };
  const Case cases[] = {
      {"the widest hours, one at 11:15 PM, moved to 10:00",
       "00:00",
       "23:00",
       23,
       {{QTime(23, 15), "Late call"}},
       "1 appointment of the days shown lies outside the hours shown (12:00 AM to 11:00 PM). It starts at 11:00 PM or "
       "later, which no hours show: Open Hidden Appointment opens it, to move it into the hours or delete it.",
       "Late call",
       DialogEnd::Save,
       nullptr},
      {"the widest hours, two after 11 PM, the later deleted",
       "00:00",
       "23:00",
       23,
       {{QTime(23, 45), "Night call"}, {QTime(23, 0), "Late call"}},
       "2 appointments of the days shown lie outside the hours shown (12:00 AM to 11:00 PM). They start at 11:00 PM "
       "or later, which no hours show: Open Hidden Appointment opens each, to move it into the hours or delete it.",
       "Night call",
       DialogEnd::Delete,
       "1 appointment of the days shown lies outside the hours shown (12:00 AM to 11:00 PM). It starts at 11:00 PM or "
       "later, which no hours show: Open Hidden Appointment opens it, to move it into the hours or delete it."},
      {"8 AM to 5 PM, one at 6:15 PM and one at 11:15 PM, the later moved to 10:00",
       "08:00",
       "17:00",
       9,
       {{QTime(23, 15), "Late call"}, {QTime(18, 15), "Evening call"}},
       "2 appointments of the days shown lie outside the hours shown (8:00 AM to 5:00 PM). Customize Schedule widens "
       "the hours. 1 of them starts at 11:00 PM or later, which no hours show: Open Hidden Appointment opens it, to "
       "move it into the hours or delete it.",
       "Late call",
       DialogEnd::Save,
       "1 appointment of the days shown lies outside the hours shown (8:00 AM to 5:00 PM). Customize Schedule widens "
       "the hours."},
  };
  const QString schedule = dataFile(DbKind::Schedule);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.reset();
    sql(schedule, "DELETE FROM schedule");
    sql(programFile(DbKind::Schedule), "UPDATE data SET daystart = ?, dayend = ?, Length = ?",
        {c.dayStart, c.dayEnd, c.length});
    // Written as an earlier version left them: the time of day as 24-hour text.
    QHash<QString, qint64> keys;
    QStringList expectedList;
    for (const Stored& stored : c.stored) {
      sql(schedule,
          "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid) "
          "VALUES (?, ?, 30, 'Alice', ?, '', ?, ?)",
          {kToday.toString(Qt::ISODate), stored.time.toString("HH:mm"), stored.subject, stored.subject,
           stored.subject});
      keys[stored.subject] = sqlValue(schedule, "SELECT max(scheduleid) FROM schedule").toLongLong();
    }
    std::vector<Stored> byStart(c.stored.begin(), c.stored.end());
    std::sort(byStart.begin(), byStart.end(), [](const Stored& a, const Stored& b) { return a.time < b.time; });
    for (const Stored& stored : byStart) {
      expectedList << QStringLiteral("%1 %2, Alice: %3")
                          .arg(QLocale().toString(kToday, QLocale::ShortFormat),
                               QLocale().toString(stored.time, QLocale::ShortFormat), stored.subject);
    }
    openOn(frmmain::dmDaily);
    QApplication::processEvents();
    auto* notice = window->findChild<QLabel*>("lblOutsideHours");
    auto* button = window->findChild<QToolButton*>("cmdOpenHidden");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(button, nullptr) << "nothing opens them";
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text().toStdString(), c.notice);
    EXPECT_TRUE(button->isVisible());
    if (&c == &cases[0]) snapshot("kestavo-hidden-appointment");

    // The user presses the button and clicks the appointment in the list it drops.
    QStringList listed;
    bool chosen = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      auto* menu = window->findChild<QMenu*>("mnuOpenHidden");
      if (chosen || !menu || !menu->isVisible()) return;
      chosen = true;
      for (QAction* entry : menu->actions()) listed << entry->text();
      for (QAction* entry : menu->actions()) {
        if (!entry->text().endsWith(QStringLiteral(": ") + c.opened)) continue;
        const QPoint at = menu->actionGeometry(entry).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        return;
      }
      menu->close();
    });
    hand.start(20);
    prompt.clear();
    if (c.end == DialogEnd::Delete) prompt.answer(mv::prYes);  // "Do you wish to delete this entry?"
    const auto toTen = [](frmApptProperties& dialog) {
      dialog.findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(10, 0));
      dialog.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(10, 30));
    };
    DialogHand dialogHand(
        c.end == DialogEnd::Delete ? std::function<void(frmApptProperties&)>() : std::function(toTen), c.end);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (!dialogHand.done()) return false;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmApptProperties*>(w) && w->isVisible()) return false;
          return true;
        },
        10000));
    hand.stop();
    EXPECT_EQ(listed.join('\n').toStdString(), expectedList.join('\n').toStdString());
    QApplication::processEvents();
    EXPECT_EQ(messages().join('\n').toStdString(),
              c.end == DialogEnd::Delete ? "Do you wish to delete this entry?" : "");

    click(20);  // "Save/Update Schedule"
    const qint64 key = keys[c.opened];
    if (c.end == DialogEnd::Delete) {
      EXPECT_EQ(sqlValue(schedule, "SELECT count(*) FROM schedule WHERE scheduleid = ?", {key}).toInt(), 0);
    } else {
      EXPECT_EQ(sqlValue(schedule, "SELECT StartDate || ' ' || StartTime FROM schedule WHERE scheduleid = ?", {key})
                    .toString()
                    .toStdString(),
                kToday.toString(Qt::ISODate).toStdString() + " 10:00");
    }
    EXPECT_EQ(storedCount(), c.stored.size() - (c.end == DialogEnd::Delete ? 1 : 0));
    QApplication::processEvents();
    EXPECT_EQ(notice->isVisible(), c.after != nullptr);
    EXPECT_EQ(button->isVisible(), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(notice->text().toStdString(), c.after);
    }
  }
}

TEST_F(CustomerFollowsTheDialog, ACancelledBookingLeavesTheCustomerAsBeforeItsAdd) {
  // Regression: Yes to "add this to the current Customer?" and then Escape in the new appointment's
  // dialog took the appointment away and emptied the customer's "Appointment Time" with it, also
  // where an earlier booking was stored: Update Appointment then stored none, and the customer no
  // longer pointed to the appointment still booked for them.
  struct Case {
    const char* what;
    bool bookedBefore;  // Thursday 10:00 booked, the schedule and the proposal saved
    DialogEnd end;      // how the second (or first) booking's dialog on Friday 10:00 is left
    bool moved;         // its start set to 2 PM in that dialog first
    std::optional<QDateTime> customer;  // the customer's time afterwards; nullopt: none
  };
  const QDate friday = kThursday.addDays(1);
  const QDateTime thursday(kThursday, QTime(10, 0));
  const Case cases[] = {
      {"booked before, the new booking's dialog left by Escape", true, DialogEnd::Escape, false, thursday},
      {"booked before, the new booking's dialog closed by its close box", true, DialogEnd::CloseBox, false, thursday},
      {"booked before, the new booking saved", true, DialogEnd::Save, false, QDateTime(friday, QTime(10, 0))},
      {"booked before, the new booking moved to 2 PM in its dialog and saved", true, DialogEnd::Save, true,
       QDateTime(friday, QTime(14, 0))},
      {"a first booking left by Escape", false, DialogEnd::Escape, false, std::nullopt},
      {"a first booking closed by its close box", false, DialogEnd::CloseBox, false, std::nullopt},
      {"a first booking moved to 2 PM in its dialog and saved", false, DialogEnd::Save, true,
       QDateTime(friday, QTime(14, 0))},
  };
  const auto toTwo = [](frmApptProperties& dialog) {
    dialog.findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(14, 0));
    dialog.findChild<QTimeEdit*>("dtpEndTime")->setTime(QTime(14, 30));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startBooking();
    if (c.bookedBefore) {
      bookThursday();
      // The user books the customer again.
      window->SSTab1()->setCurrentIndex(frmmain::pgSurvey);
      click(7);
    }
    const bool changedBefore = form().isModified();
    prompt.answer(mv::prYes);  // "add this to the current Customer?"
    DialogHand hand(c.moved ? std::function<void(frmApptProperties&)>(toTwo) : nullptr, c.end);
    ASSERT_TRUE(openAt(friday, [&] { return hand.done(); }));
    askedSoFar(1);
    EXPECT_EQ(messages().join('\n').toStdString(), kAddQuestion.toStdString()) << "no question after the add's own";
    const bool kept = c.end == DialogEnd::Save;
    EXPECT_EQ(items().Count(), (c.bookedBefore ? 1 : 0) + (kept ? 1 : 0));
    EXPECT_EQ(form().appointment()->value(), c.customer);
    if (!c.customer) {
      EXPECT_TRUE(form().appointment()->text().isEmpty());
    }
    EXPECT_EQ(window->PendingAppointment(), !kept) << "a cancelled booking is still to be made";
    if (!kept) {
      EXPECT_EQ(form().isModified(), changedBefore) << "the form holds what it held before the add";
    }
    expectStoredTime(c.customer, c.bookedBefore);
    click(20);
  }
}

TEST_F(CustomerFollowsTheDialog, OnlyTheCustomersOwnAppointmentTakesItsTimeAway) {
  // Regression: a new appointment in Bob's column at the customer's time, left by Escape, or any
  // appointment there deleted, emptied the customer's "Appointment Time" although Alice's
  // appointment booked for them was still there; and the appointment just booked, deleted in its
  // own dialog, took the time booked before with it. Update Appointment then stored none.
  enum class Gone {
    NewInBobsColumn,   // a plain new appointment in Bob's column at the customer's time
    BobsAppointment,   // the appointment stored in Bob's column at the customer's time
    TheBookedOne,      // Alice's Thursday appointment booked for the customer
    ANewBooking,       // a new booking for the customer, Alice's Friday 10:00, taken with Yes
  };
  struct Case {
    const char* what;
    bool bookedBefore;        // Thursday 10:00 booked with Alice, the schedule and the proposal saved
    const char* bobsSubject;  // the subject of an appointment stored in Bob's column at that time
    bool readAgain;           // the week read again from the table first
    Gone gone;
    DialogEnd end;
    std::optional<QDateTime> customer;  // the customer's time afterwards, on the form and stored
    bool pending;                       // the booking still to be set afterwards
  };
  const QDateTime thursday(kThursday, QTime(10, 0));
  const Case cases[] = {
      {"Bob's new appointment at the booked time left by Escape", true, nullptr, false, Gone::NewInBobsColumn,
       DialogEnd::Escape, thursday, false},
      {"Bob's new appointment at the booked time closed by its close box", true, nullptr, false, Gone::NewInBobsColumn,
       DialogEnd::CloseBox, thursday, false},
      {"another customer's appointment with Bob at the booked time deleted", true, "Another customer", false,
       Gone::BobsAppointment, DialogEnd::Delete, thursday, false},
      {"the week read again, another customer's appointment with Bob at the booked time deleted", true,
       "Another customer", true, Gone::BobsAppointment, DialogEnd::Delete, thursday, false},
      {"the week read again, one of two appointments at the booked time carrying the customer's name deleted", true,
       "Dana Whitfield", true, Gone::BobsAppointment, DialogEnd::Delete, thursday, false},
      {"the booked appointment deleted", true, "Another customer", false, Gone::TheBookedOne, DialogEnd::Delete,
       std::nullopt, false},
      {"the week read again, the booked appointment deleted", true, "Another customer", true, Gone::TheBookedOne,
       DialogEnd::Delete, std::nullopt, false},
      {"booked before, a new booking deleted in its own dialog", true, nullptr, false, Gone::ANewBooking,
       DialogEnd::Delete, thursday, true},
      {"a first booking deleted in its own dialog", false, nullptr, false, Gone::ANewBooking, DialogEnd::Delete,
       std::nullopt, true},
  };
  const QDate friday = kThursday.addDays(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startBooking([&] {
      if (c.bobsSubject) storeAppointment(kThursday, QTime(10, 0), "Bob", c.bobsSubject);
    });
    if (c.bookedBefore) bookThursday();
    if (c.readAgain) {
      window->MonthView1()->setSelectedDate(kThursday);
      ASSERT_EQ(items().Count(), 2);
    }
    QStringList questions;
    if (c.gone == Gone::ANewBooking) {
      if (c.bookedBefore) {
        // The user books the customer again.
        window->SSTab1()->setCurrentIndex(frmmain::pgSurvey);
        click(7);
        prompt.clear();
      }
      prompt.answer(mv::prYes);
      questions << kAddQuestion;
    }
    if (c.end == DialogEnd::Delete) {
      prompt.answer(mv::prYes);
      questions << "Do you wish to delete this entry?";
    }
    const qint32 before = items().Count();
    DialogHand hand({}, c.end);
    ASSERT_TRUE(openAt(c.gone == Gone::ANewBooking ? friday : kThursday, [&] { return hand.done(); },
                       c.gone == Gone::NewInBobsColumn || c.gone == Gone::BobsAppointment ? 2 : 1));
    askedSoFar(questions.size());
    EXPECT_EQ(messages().join('\n').toStdString(), questions.join('\n').toStdString());
    const bool added = c.gone == Gone::NewInBobsColumn || c.gone == Gone::ANewBooking;
    EXPECT_EQ(items().Count(), before - (added ? 0 : 1)) << "the appointment is gone";
    EXPECT_EQ(form().appointment()->value(), c.customer);
    if (!c.customer) {
      EXPECT_TRUE(form().appointment()->text().isEmpty());
    }
    EXPECT_EQ(window->PendingAppointment(), c.pending);
    expectStoredTime(c.customer, c.bookedBefore);
    click(20);
    EXPECT_EQ(storedCount(), items().Count());
  }
}

}  // namespace
