#pragma once

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "kestavo/backup/TransferWindow.h"
#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/testing/Snapshots.h"

// The appointment dialog as a user who saves it at once; counts how often it was opened.
class SavingDialogs : public ScheduleDialogs {
 public:
  AppointmentDialogOutcome EditAppointment(Schedule&, const std::shared_ptr<CScheduleEl>&, const CAppointmentDetailCol&,
                                           bool) override {
    ++opened;
    return {true, false, DialogResult::accepted()};
  }
  int opened = 0;
};

// The main window on a program and a data folder of its own, on Wednesday 6 March 2024, with
// every prompt answered from the script.
class MainWindowFixture : public KestavoFixture {
 protected:
  static inline const QDate kToday{2024, 3, 6};

  void SetUp() override { open(); }
  void TearDown() override {
    window.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<kestavo::TransferWindow*>(w)) delete w;
    }
  }

  // Makes and loads the window (again, for a restart), and shows it.
  void open() {
    window.reset();
    window = std::make_unique<kestavo::frmmain>(folders);
    window->Form_Load(nullptr);
    window->show();
  }

  Schedule& schedule() const { return *window->Schedule1(); }
  CScheduleCol& items() const { return *schedule().ScheduleItems(); }
  kestavo::CustomerForm& form() const { return *window->form(); }
  QPushButton* button(int index) const {
    return window->findChild<QPushButton*>(QStringLiteral("vbtinfo_%1").arg(index));
  }
  void click(int index) const {
    QPushButton* b = button(index);
    ASSERT_NE(b, nullptr) << index;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  int page() const { return window->SSTab1()->currentIndex(); }
  // Clicks the view tab that reads `text`, as the user does.
  void clickViewTab(const QString& text) const {
    QTabBar* tabs = window->TabStrip1();
    int index = 0;
    while (index < tabs->count() && tabs->tabText(index) != text) ++index;
    ASSERT_LT(index, tabs->count()) << text.toStdString();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QApplication::processEvents();
  }
  // The user renames a consultant in the window button 15 opens: picks the row, types the new
  // name, then Update and Close.
  void renameConsultant(const QString& from, const QString& to) const {
    QTimer::singleShot(0, [from, to] {
      auto* w = qobject_cast<kestavo::frmaddconsult*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      auto* grid = w->findChild<QTableWidget*>("vsfsales");
      for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == from) grid->setCurrentCell(row, 0);
      }
      w->findChild<QLineEdit*>("txtuser_2")->setText(to);
      QTest::mouseClick(w->findChild<QPushButton*>("vbtuser_8"), Qt::LeftButton);
      QTest::mouseClick(w->findChild<QPushButton*>("vbtuser_0"), Qt::LeftButton);
    });
    click(15);
  }
  void type(const char* field, const QString& text) const {
    auto* box = window->findChild<QLineEdit*>(QLatin1String(field));
    ASSERT_NE(box, nullptr) << field;
    box->clear();
    QTest::keyClicks(box, text);
  }
  void addConsultants(const QStringList& names) {
    for (const QString& name : names) kestavo::UsersDb(folders.programFolder).addConsultant(name);
  }

  // Stored appointments, straight into the data folder's table.
  qint64 storeAppointment(const QDate& day, const QTime& time, const QString& room, const QString& subject = {}) {
    kestavo::AppointmentRow row;
    row.startDate = day;
    row.startTime = time;
    row.length = 30;
    row.roomname = room;
    row.subject = subject;
    row.description = subject;
    QList<kestavo::AppointmentRow> rows = {row};
    kestavo::ScheduleDb(folders.dataFolder).store(rows);
    return rows[0].key;
  }
  qint64 storedCount() const {
    return sqlValue(dataFile(kestavo::DbKind::Schedule), "SELECT count(*) FROM schedule").toLongLong();
  }
  // An item as the schedule adds it for the user (the control raises AfterAdd for it).
  std::shared_ptr<CScheduleEl> addItem(const QDate& day, const QTime& time, const QString& room, int minutes = 30) {
    return items().Add(QString(), mv::OleDate::fromDate(day), room, mv::OleDate::fromTime(time), minutes, QString());
  }

  // The middle of a consultant's cell of a day at a time in the grid; (-1, -1) when not in view.
  QPoint cellCentre(const QDate& day, const QString& room, const QTime& time) const {
    ScheduleContext& d = ScheduleContext::of(schedule());
    GridGeometry& g = d.geometry();
    const qint32 firstRow = g.headerSize() + schedule().EventHeaderHeight();
    QPoint at(-1, -1);
    for (qint32 x = g.leftMarginCor(); x < d.picScreen->width() && at.x() < 0; ++x) {
      if (mv::OleDate::equal(g.dayFromCor(x, firstRow + 1), mv::OleDate::fromDate(day)) &&
          schedule().Rooms()->Item(std::max(1, g.roomFromCor(x, firstRow + 1)))->Name() == room)
        at.setX(x + g.columnWidth() / 2);
    }
    for (qint32 y = firstRow; y < d.picScreen->height() && at.x() >= 0 && at.y() < 0; ++y) {
      if (mv::OleDate::toTime(g.timeFromCor(at.x(), y)) == time) at.setY(y + g.rowHeight() / 2);
    }
    return at.y() < 0 ? QPoint(-1, -1) : at;
  }

  // Writes pictures of the window, in the light and the dark palette, into the folder MV_SNAPSHOTS
  // names, for people to look at.
  void snapshot(const QString& name) const {
    if (mv::snapshotFolder().isEmpty()) return;
    QApplication::processEvents();
    EXPECT_TRUE(mv::writeSnapshots(*window, name, {}, QString()));
  }

  mv::FakeClock clock{QDateTime(kToday, QTime(9, 0))};
  mv::ScopedClock clockScope{&clock};
  SavingDialogs dialogs;
  ScheduleDialogs* previousDialogs = ScheduleDialogs::install(&dialogs);
  std::unique_ptr<kestavo::frmmain> window;

  ~MainWindowFixture() override { ScheduleDialogs::install(previousDialogs); }
};
