/*
 * Runs the main window: pages for the customer, the survey and the schedule, the menus, the
 * numbered buttons and the closing. The constructor builds and connects the widgets; Form_Load()
 * then prepares the databases, offers recovery, loads the schedule and applies the settings. The
 * numbered buttons come from one maker and report to one click handler, which acts by number.
 * Closing first keeps the typed edits, then settles the customer, then the schedule, and clears
 * the journal only if that ended well. A database that can only be read turns saving off, at the
 * button and at the close.
 */
#include "kestavo/windows/frmmain.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/TransferWindow.h"
#include "kestavo/consultants/ConsultantRooms.h"
#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/Help.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/windows/AppIcon.h"
#include "kestavo/windows/BusyCursor.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/SettingsPanel.h"
#include "kestavo/windows/frmAbout.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/PropertyBag.h"

namespace kestavo {
namespace {

// The captions of `vbtinfo`.
const char* buttonCaption(int index) {
  // Buttons that share a caption are still separate ones, on different pages or with different
  // work. A number without a caption gives nullptr, which makeButton() turns into an empty text.
  switch (index) {
    case 0: case 2: case 5: return "&Next";
    case 1: case 4: case 6: return "&Back";
    case 3: return "Save Settings";
    case 7: return "Set &Appointment";
    case 8: case 9: case 10: return "E&xit";
    case 11: case 12: return "&Save Appointment";
    case 13: return "Open/Export &Data";
    case 14: case 19: return "&Update Appointment";
    case 15: return "Add Sales Consultants";
    case 16: return "&Print Schedule";
    case 17: return "&Print Current Appointment";
    case 18: return "&Print Current Appoint.";
    case 20: return "Save/Update Schedule";
    case 21: return "&Clear Data";
    case 22: return "Customize Schedule";
    case 23: return "Close";
    default: return nullptr;
  }
}

// A bag of the window's form data that cannot be read is reported, and the design data used.
mv::PropertyBag loadFormData(const QString& programFolder) {
  const QString path = frmmain::formDataPath(programFolder);
  if (!QFile::exists(path)) {
    const mv::PropertyBag design = frmmain::designFormData();
    // A failed write does not stop the start: the design data is used from memory, and a later
    // start that still finds no file tries again.
    mv::ignoreErrors([&] { durable::write(path, design.toText(), QStringLiteral("saving the form data")); });
    return design;
  }
  mv::PropertyBag bag;
  try {
    bag.LoadFromFile(path);
  } catch (const std::exception& e) {
    AppMsgBox(QStringLiteral("The schedule's saved settings in %1 could not be read; the schedule starts with its "
                             "design settings.\r\n%2")
                  .arg(path, mv::describeException(e).second),
              mv::pbOKOnly | mv::piExclamation);
    // The unreadable file is not overwritten here, so its contents stay as they were and the
    // message comes back while it cannot be read.
    return frmmain::designFormData();
  }
  return bag;
}

}  // namespace

mv::PropertyBag frmmain::designFormData() {
  mv::PropertyBag bag;
  QFont body(QStringLiteral("Arial"));
  body.setPointSizeF(9.75);
  QFont time(QStringLiteral("Arial"), 12);
  time.setBold(true);
  const QFont headers(QStringLiteral("Arial"), 10);
  bag.WriteProperty(QStringLiteral("Font"), body);
  bag.WriteProperty(QStringLiteral("TimeFont"), time);
  for (const char* key : {"DayRoomFont", "CategoryFont", "ProviderFont"}) bag.WriteProperty(QLatin1String(key), headers);
  // Form_Load() replaces this with the start time of the settings row, if the schedule accepts
  // that one.
  bag.WriteProperty(QStringLiteral("StartTime"), QStringLiteral("00:00"));
  bag.WriteProperty(QStringLiteral("RowHeight"), 23);
  bag.WriteProperty(QStringLiteral("SelTab"), 1);
  bag.WriteProperty(QStringLiteral("RoomCount"), 2);
  bag.WriteProperty(QStringLiteral("RoomName(1)"), QStringLiteral("Room1"));
  bag.WriteProperty(QStringLiteral("RoomName(2)"), QStringLiteral("Room2"));
  bag.WriteProperty(QStringLiteral("CategoryName"), QStringLiteral("Categories"));
  return bag;
}

QString frmmain::formDataPath(const QString& programFolder) {
  return programFolder + QStringLiteral("/frmmain.bag");
}

frmmain::frmmain(const AppFolders& folders, QWidget* parent)
    : QMainWindow(parent), folders_(folders), journal_(folders.dataFolder) {
  setObjectName(QStringLiteral("frmmain"));
  setWindowTitle(AppTitle());
  setWindowIcon(AppIcon());
  schedule_ = new Schedule(loadFormData(folders_.programFolder));
  schedule_->setObjectName(QStringLiteral("Schedule1"));
  // The appointment dialog takes no time the grid would not show: an appointment stored there
  // could be found on no page.
  schedule_->setEnforceTimeLimits(true);
  // The schedule must exist by now, since buildSchedulePage() puts it on its page, and
  // connectSchedule() further down needs it as well.
  buildPages();
  buildMenus();
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  readOnlyLabel_ = new QLabel(statusBar());
  readOnlyLabel_->setObjectName(QStringLiteral("lblReadOnly"));
  readOnlyLabel_->hide();
  statusBar()->addPermanentWidget(readOnlyLabel_);
  connectSchedule();
  resize(1100, 760);
}

frmmain::~frmmain() {
  // The schedule goes with the pages after this window's own members: it must not reach them.
  disconnect(schedule_, nullptr, this, nullptr);
}

CRoomCol& frmmain::Rooms() const { return *schedule_->Rooms(); }

// A number outside the array gives nullptr, so a caller has to test the result.
QPushButton* frmmain::vbtinfo(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

// Makes the button and files it under its number for vbtinfo(). The number must lie within the
// array, as nothing checks it here, and should be used once: a second button with the same number
// would take the first one's place in the array while the first stays on its page.
QPushButton* frmmain::makeButton(int index, QWidget* parent) {
  auto* button = new QPushButton(QLatin1String(buttonCaption(index)), parent);
  button->setObjectName(QStringLiteral("vbtinfo_%1").arg(index));
  button->setAutoDefault(false);
  if (index == 16) button->setStatusTip(QStringLiteral("Print Schedule"));
  if (index == 17 || index == 18) button->setStatusTip(QStringLiteral("Print the appointment sheet of this customer"));
  // The number is captured by value, which is how the shared handler knows the button that was
  // clicked.
  connect(button, &QPushButton::clicked, this, [this, index] { vbtinfo_Click(index); });
  buttons_[index] = button;
  return button;
}

// Wraps a page's contents with a row of buttons below it, in the order the numbers are listed; the
// stretch between the two lists pushes the second to the right edge. The new page has no parent
// until addTab() takes it over, and it becomes the parent of the contents.
QWidget* frmmain::withButtons(QWidget* content, std::initializer_list<int> left, std::initializer_list<int> right) {
  auto* page = new QWidget;
  page->setObjectName(content->objectName() + QStringLiteral("Frame"));
  auto* row = new QHBoxLayout;
  for (int index : left) row->addWidget(makeButton(index, page));
  row->addStretch(1);
  for (int index : right) row->addWidget(makeButton(index, page));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(content, 1);
  layout->addLayout(row);
  return page;
}

void frmmain::buildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("SSTab1"));
  form_ = new CustomerForm([this](int index, QWidget* parent) { return makeButton(index, parent); }, this);
  // The click handler changes pages by index, so the order of these three tabs must agree with
  // pgCustomer, pgSurvey and pgSchedule.
  pages_->addTab(withButtons(form_->customerPage(), {11, 14, 13, 17, 21}, {1, 0, 8}), QStringLiteral("Customer Information"));
  pages_->addTab(withButtons(form_->surveyPage(), {12, 19, 18}, {4, 2, 9}), QStringLiteral("Phone Survey"));
  pages_->addTab(buildSchedulePage(), QStringLiteral("Appointment Schedule"));
  setCentralWidget(pages_);
  // The window opens on the customer's name: what the user types at once lands there.
  form_->focusFirstField();
}

QWidget* frmmain::buildSchedulePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageSchedule"));

  calendar_ = new QCalendarWidget(page);
  calendar_->setObjectName(QStringLiteral("MonthView1"));
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The panel sits between the calendar and the buttons and stays hidden until button 22 shows it;
  // its own button 23 hides it again.
  panel_ = new SettingsPanel([this](int index, QWidget* parent) { return makeButton(index, parent); }, page);

  auto* side = new QVBoxLayout;
  side->addWidget(calendar_);
  side->addWidget(panel_);
  side->addStretch(1);
  for (int index : {15, 16, 22, 20}) side->addWidget(makeButton(index, page));
  auto* nav = new QHBoxLayout;
  for (int index : {6, 5, 10}) nav->addWidget(makeButton(index, page));
  side->addLayout(nav);

  tabs_ = new QTabBar(page);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setExpanding(false);
  for (const char* caption : {"Daily", "Work Week", "Weekly"}) tabs_->addTab(QLatin1String(caption));
  // The schedule was made without a parent; from here on the page owns it and deletes it.
  schedule_->setParent(page);
  schedule_->setFocusPolicy(Qt::StrongFocus);
  // The notice, and the button that opens what it counts, shown together.
  outsideNotice_ = new QWidget(page);
  outsideNotice_->setObjectName(QStringLiteral("fraOutsideHours"));
  outsideNotice_->hide();
  outsideHours_ = new QLabel(outsideNotice_);
  outsideHours_->setObjectName(QStringLiteral("lblOutsideHours"));
  outsideHours_->setWordWrap(true);
  outsideHours_->setMargin(4);
  auto* openButton = new QToolButton(outsideNotice_);
  openButton->setObjectName(QStringLiteral("cmdOpenHidden"));
  openButton->setText(QStringLiteral("Open Hidden Appointment"));
  openButton->setPopupMode(QToolButton::InstantPopup);
  auto* hidden = new QMenu(openButton);
  hidden->setObjectName(QStringLiteral("mnuOpenHidden"));
  openButton->setMenu(hidden);
  // Listed as they are when the user looks; the dialog opens once the menu has closed.
  connect(hidden, &QMenu::aboutToShow, this, [this, hidden] {
    // The menu is filled again at every opening, so the old entries have to go first or they would
    // be listed twice.
    hidden->clear();
    for (const Hidden& h : hiddenByHours()) {
      QString text = describe(h.row);
      // A menu takes a single ampersand as a shortcut mark: "Lee & Son" is passed as "Lee && Son"
      // to show as written. The entry carries just the appointment's key, for openHidden().
      hidden->addAction(text.replace(u'&', QStringLiteral("&&")))->setData(h.uniqueKey);
    }
  });
  connect(hidden, &QMenu::triggered, this, [this](QAction* chosen) {
    const qint32 key = chosen->data().toInt();
    // The key is copied out of the action first, because the queued call runs later and the next
    // opening of the menu clears its actions.
    QMetaObject::invokeMethod(this, [this, key] { openHidden(key); }, Qt::QueuedConnection);
  });
  auto* notice = new QHBoxLayout(outsideNotice_);
  notice->setContentsMargins(0, 0, 4, 0);
  notice->addWidget(outsideHours_, 1);
  notice->addWidget(openButton);
  auto* grid = new QVBoxLayout;
  grid->setSpacing(0);
  grid->addWidget(tabs_);
  grid->addWidget(outsideNotice_);
  grid->addWidget(schedule_, 1);

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(side);
  layout->addLayout(grid, 1);

  connect(tabs_, &QTabBar::currentChanged, this, [this] {
    // Code that sets the tab or the calendar itself raises settingCalendar_, so only the user's
    // own change gets through and the schedule is not loaded in the middle of such a setting.
    if (!settingCalendar_) TabStrip1_Click();
  });
  connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
    if (!settingCalendar_) MonthView1_DateClick(calendar_->selectedDate());
  });
  // Not held back by settingCalendar_: a month turned by code needs its bold days worked out just
  // as one the user turned to.
  connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this] { MonthView1_GetDayBold(); });
  return page;
}

// Adds a menu entry that runs the command and returns the action, so the caller can add a status
// tip or a menu role. The inner lambda takes no argument, which drops the checked flag that
// triggered() sends.
QAction* frmmain::addCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> command,
                             const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
  return action;
}

void frmmain::buildMenus() {
  menuBar()->setObjectName(QStringLiteral("ActiveBar1"));
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnpfile"));
  // Open, Delete and Export all call ShowFinder(), as button 13 does; they differ in caption, tip
  // and shortcut.
  QAction* open = addCommand(file, "mnuopen", QStringLiteral("&Open File"), [this] { ShowFinder(); }, QKeySequence::Open);
  open->setStatusTip(QStringLiteral("Open File from Disk"));
  addCommand(file, "mnudelete", QStringLiteral("&Delete Appointments"), [this] { ShowFinder(); })
      ->setStatusTip(QStringLiteral("Delete Appointments"));
  addCommand(file, "mnuexport", QStringLiteral("&Export Appointments"), [this] { ShowFinder(); })
      ->setStatusTip(QStringLiteral("Export Appointments to a database file for another program"));
  addCommand(file, "mnuprint", QStringLiteral("&Print"), [this] { ShowPrint(); }, QKeySequence::Print)
      ->setStatusTip(QStringLiteral("Print Schedule"));
  file->addSeparator();
  addCommand(file, "mnubackup", QStringLiteral("&Backup"), [this] { ShowBackup(); });
  addCommand(file, "mnurestore", QStringLiteral("&Restore"), [this] { ShowRestore(); });
  addCommand(file, "mnucompact", QStringLiteral("&Compact Databases"), [this] { CompactDatabases(); });
  addCommand(file, "mnurepair", QStringLiteral("Re&pair Databases"), [this] { RepairDatabases(); });
  file->addSeparator();
  // Exit goes through close(), so it meets the same questions in closeEvent() as the exit buttons
  // and the window's own close button.
  QAction* exit = addCommand(file, "mnuexit", QStringLiteral("E&xit"), [this] { close(); }, QKeySequence::Quit);
  // The roles matter on macOS, where Qt moves entries with the quit and about roles into the
  // application menu.
  exit->setMenuRole(QAction::QuitRole);
  exit->setStatusTip(QStringLiteral("Exit Program"));
  exit->setToolTip(QStringLiteral("Exit Program"));

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnphelp"));
  addCommand(help, "mnuabout", QStringLiteral("&About"), [this] { ShowAbout(); })->setMenuRole(QAction::AboutRole);
  addCommand(help, "mnucontents", QStringLiteral("&Contents"), [this] { ShowHelp(); }, QKeySequence::HelpContents);
}

// Brings the window from built to ready, and the order counts: the databases have to exist before
// anything reads them, and the upgrades and the recovery come before the first load, so that the
// load shows their result. The marks for unsaved work are reset near the end, so the start's own
// loading does not pass for the user's edits.
void frmmain::Form_Load(QWidget* splash) {
  InitHelp(folders_.programFolder);
  // A fresh install starts with empty databases; the data folder's users.mdb is the one the
  // backup, restore and maintenance commands carry.
  for (DbKind kind : {DbKind::Users, DbKind::Schedule}) ensureDatabase(folders_.programFolder, kind);
  for (DbKind kind : allDatabases()) ensureDatabase(folders_.dataFolder, kind);
  markFieldLength(folders_.programFolder);
  if (splash) splash->close();
  ScheduleDb(folders_.programFolder).upgradeSettings();
  upgradeAppointments();
  // A file that can only be read could not store what the journal holds: it waits for one that can.
  if (readOnly_) {
    showReadOnly();
  } else {
    offerRecovery();
  }

  const QDate today = mv::Clock::current().now().date();
  {
    // Choosing today and the first tab would otherwise each run their click handlers; the one load
    // wanted is showRange() below. The flag gets its old value back when the block ends, after an
    // exception too.
    const QScopedValueRollback<bool> quiet(settingCalendar_, true);
    calendar_->setSelectedDate(today);
    tabs_->setCurrentIndex(0);
  }
  form_->proposalDate()->setDate(today);
  // The first load is the start's own: a failure stops the start, it is not only shown.
  schedule_->setAutoRedraw(false);
  setView(dmDaily);
  showRange();

  LoadConsultantRooms(*schedule_->Rooms(), folders_);
  // Cleared once the range and the rooms are in; an exception above leaves it set.
  loading_ = false;
  fillConsultantList(true);

  const SettingsRow settings = ScheduleDb(folders_.programFolder).readSettings();
  panel_->showSettings(settings);
  // A stored value the schedule refuses (a day running past midnight) is shown, and the schedule
  // keeps its own value for it.
  reportErrors("frmmain", "Form_Load", [&] { applySettings(*schedule_, settings); });
  countOutsideHoursSoon();
  // Drawing has been off since before the first load, so rows, rooms and settings appear in one
  // paint instead of step by step.
  schedule_->setAutoRedraw(true);
  schedule_->Refresh();
  // What is on the schedule now is what was loaded, not an edit of the user.
  schedule_->setIsDirty(false);
  pendingAppointment_ = false;
  form_->markUnchanged();
  // Must come after markUnchanged(): fields put back here have to differ from the marked state, or
  // the close would not ask about them.
  offerUnsavedCustomer();
}

void frmmain::fillConsultantList(bool pickFirst) {
  const QList<ConsultantRow> consultants = UsersDb(folders_.programFolder).consultantsByName();
  QComboBox* box = form_->consultant();
  // Read before clear(), which empties the choice along with the list.
  const QString chosen = box->currentText();
  box->clear();
  for (const ConsultantRow& c : consultants) box->addItem(c.name);
  // A refill while a customer is typed in keeps the consultant chosen for them.
  if (pickFirst) {
    // The test for an empty list comes first because first() may not be called on one.
    box->setCurrentText(consultants.isEmpty() ? QString() : consultants.first().name);
  } else {
    box->setCurrentText(chosen);
  }
}

// Carries out the click of a numbered button. The page buttons form a ring: Next leads from
// customer to survey (0), on to the schedule (2) and round to the customer (5), and Back runs the
// other way with 4, 6 and 1.
void frmmain::vbtinfo_Click(int index) {
  switch (index) {
    case 0: case 6: pages_->setCurrentIndex(pgSurvey); break;
    case 1: case 2: pages_->setCurrentIndex(pgSchedule); break;
    case 4: case 5: pages_->setCurrentIndex(pgCustomer); break;
    case 3: SaveSettings(); break;
    case 7:
      // The click stores nothing: it sets the flag and shows the schedule. Form_Load() clears the
      // flag, so a start never begins with it set.
      pendingAppointment_ = true;
      pages_->setCurrentIndex(pgSchedule);
      break;
    case 8: case 9: case 10: close(); break;
    case 11: case 12: SaveInfo(); break;
    case 14: case 19: UpdateInfo(); break;
    case 13: ShowFinder(); break;
    case 15: ShowConsultants(); break;
    case 16: ShowPrint(); break;
    case 17: case 18: PrintSheet(); break;
    case 20: {
      // Tested before any attempt to save, so the user is told which file is in the way and why.
      if (readOnly_) {
        AppMsgBox(QStringLiteral("The schedule cannot be saved: %1 can only be read (%2). Make it writable, then start "
                                 "Kestavo again.")
                      .arg(QDir::toNativeSeparators(readOnly_->File()), readOnly_->Reason()),
                  mv::pbOKOnly | mv::piExclamation);
        break;
      }
      // The false is the result when UpdateSchedule() throws: the error has then been reported,
      // and the message that the schedule was saved must not follow it.
      const bool saved = reportErrors("frmmain", "UpdateSchedule", false, [this] {
        UpdateSchedule();
        return true;
      });
      if (saved) AppMsgBox(QStringLiteral("Saved schedule."));
      break;
    }
    case 21: form_->ClearForm(); break;
    case 22: panel_->setVisible(true); break;
    case 23: panel_->setVisible(false); break;
    default: break;
  }
}

void frmmain::ShowConsultants() {
  frmaddconsult dialog(folders_, *schedule_->Rooms(), this);
  // The rows are gathered when the dialog asks for them, from the items on the schedule at that
  // moment and not from the database.
  dialog.setAppointmentsOnScreen([this] {
    QList<AppointmentRow> rows;
    for (const auto& item : *schedule_->ScheduleItems()) rows << rowOf(*item);
    return rows;
  });
  connect(&dialog, &frmaddconsult::ConsultantRenamed, this, &frmmain::followConsultantRename);
  connect(&dialog, &frmaddconsult::ConsultantsChanged, this, [this] {
    // Runs inside the dialog's signal, and an exception must not travel through Qt's signal code,
    // so it is reported here. Passing false keeps the consultant already chosen for the customer.
    reportErrors("frmmain", "fillConsultantList", [this] { fillConsultantList(false); });
  });
  // Kept so that UnloadAllForms() can reach the dialog while exec() is still running here.
  consultants_ = &dialog;
  dialog.exec();
}

// Opens a window of which there is one at a time. A QPointer turns null when its window is
// deleted, so the next call makes a new one; a window that still exists is shown and brought to
// the front with its contents as they were.
template <class Window>
static void showOnce(QPointer<Window>& window, const AppFolders& folders) {
  if (!window) window = new Window(folders);
  window->show();
  window->raise();
  window->activateWindow();
}

// The backup copies, and the restore replaces, the files the journal keeps the changes for: the
// text of an open box is kept with the others first.
void frmmain::ShowBackup() {
  storeTypedText();
  showOnce(backup_, folders_);
}

void frmmain::ShowRestore() {
  storeTypedText();
  // Has to be read before showOnce() fills the pointer. Connecting at every opening would make one
  // restore reload the schedule several times.
  const bool made = !restore_;
  showOnce(restore_, folders_);
  if (made) connect(restore_.data(), &frminport::Restored, this, &frmmain::reloadAfterRestore);
}

// Compacts one file after another and stops at the first that fails or is given up, which is why
// both messages can say that the later files were not touched. The closing message appears only
// after the last file went through.
void frmmain::CompactDatabases() {
  try {
    for (DbKind kind : allDatabases()) {
      const QString path = inUsePath(folders_, kind);
      const bool compacted = retryingWhenFull(path, QFileInfo(path).absolutePath(), [&] {
        // Lives inside the step, so the busy cursor ends with each try and does not stay on
        // between tries.
        BusyCursor busy;
        compactDatabase(path, kind);
      });
      if (!compacted) {
        AppMsgBox(QStringLiteral("The databases were not all compacted; %1 and the ones after it were not touched.")
                      .arg(QDir::toNativeSeparators(path)),
                  mv::pbOKOnly | mv::piExclamation);
        return;
      }
    }
  } catch (const StepError& e) {
    AppMsgBox(QStringLiteral("The databases were not all compacted; the ones after this file were not touched.\r\n") +
                  e.Description(),
              mv::pbOKOnly | mv::piExclamation);
    return;
  }
  AppMsgBox(QStringLiteral("All Database's Compacted"));
}

void frmmain::RepairDatabases() {
  QList<RepairOutcome> outcomes;
  {
    BusyCursor busy;
    outcomes = repairDatabases(folders_);
  }
  QStringList repaired, damaged;
  const QList<DbKind> kinds = allDatabases();
  // The outcomes carry no file of their own here: number i is taken to belong to kind i, so
  // repairDatabases() has to report in the order of allDatabases().
  for (qsizetype i = 0; i < outcomes.size(); ++i) {
    // Each file with its folder, as the start's repair names it: the kept one is found beside it.
    const RepairOutcome& o = outcomes[i];
    const QString name = QDir::toNativeSeparators(inUsePath(folders_, kinds[i]));
    if (o.state == RepairOutcome::Damaged) damaged << repairReport(o, name);
    if (o.state == RepairOutcome::Repaired) repaired << repairReport(o, name);
  }
  // SQLite's own words about the damage are for whoever looks into it: behind the details button.
  const QString details = repairDetails(outcomes);
  // With any file damaged, the lines about damage come first, the box shows as an error, and the
  // sentence that everything was repaired is left out.
  if (!damaged.isEmpty()) {
    AppMsgBox((damaged + repaired).join(QStringLiteral("\r\n")), mv::pbOKOnly | mv::piCritical, details);
    return;
  }
  AppMsgBox((repaired << QStringLiteral("All Database's Repaired")).join(QStringLiteral("\r\n")), mv::pbOKOnly, details);
}

void frmmain::ShowAbout() {
  frmAbout about(this);
  about.exec();
}

void frmmain::ShowHelp() { ShowHelpContents(); }

void frmmain::UnloadAllForms() {
  // reject() makes the dialog's exec() return, so ShowConsultants() can finish.
  if (consultants_) consultants_->reject();
}

// Settles the schedule before the window goes and tells closeEvent() what to do next. Done means
// nothing is left to keep, so the journal may be cleared; Kept closes but leaves the journal for
// the next start; StayOpen calls the close off.
frmmain::OnClose frmmain::saveOnClose() {
  // Nothing was stored, and a journal an earlier start left waits for a file that takes it.
  if (readOnly_) return OnClose::Kept;
  // A quit request (a logout, a service manager) may have nobody to answer: the question takes
  // its default answer, Yes, and a failure is not offered again.
  const bool unattended = QuitRequest::closing();
  // Each step is offered again after a failure; Cancel leaves without saving.
  auto attempt = [unattended](const std::function<void()>& step) {
    // The loop ends with the step's success, with any answer other than Retry, or at the first
    // failure when nobody is there to answer.
    for (;;) {
      try {
        step();
        return true;
      } catch (const std::exception& e) {
        const QString reason = mv::describeException(e).second;
        if (unattended) {
          std::fprintf(stderr, "Kestavo: the schedule could not be saved: %s\n", qPrintable(reason));
          return false;
        }
        const mv::PromptResult answer = AppMsgBox(
            QStringLiteral("The schedule could not be saved.\r\n%1\r\n\r\nRetry to try again, or Cancel to close "
                           "Kestavo without saving the schedule.")
                .arg(reason),
            mv::pbRetryCancel | mv::piExclamation | mv::pdDefaultButton2);
        if (answer != mv::prRetry) return false;
      }
    }
  };
  // Read from the stored row and not from the panel, whose ticks may have been changed without
  // being saved.
  int promptSave = 0;
  if (!attempt([&] { promptSave = ScheduleDb(folders_.programFolder).readSettings().promptSave; }))
    return OnClose::Kept;
  // Only a stored 1 asks. With 0, or the third state's 2, the window closes without saving, and
  // Done lets the journal go as well.
  if (promptSave != 1) return OnClose::Done;
  if (!unattended) {
    const mv::PromptResult answer =
        AppMsgBox(QStringLiteral("Would you like to save your schedule?"), mv::pbYesNo | mv::piQuestion);
    // Escape or the box's close button is a step back, not a No: nothing is thrown away.
    if (answer == mv::prNo) return OnClose::Done;
    if (answer != mv::prYes) return OnClose::StayOpen;
  }
  const bool stored = attempt([this] {
    BusyCursor busy;
    UpdateSchedule();
  });
  return stored ? OnClose::Done : OnClose::Kept;
}

// Returns true when the close may go on: nothing was changed, the user said No, or the save went
// through. Cancel, a dismissed box or a save that returns false keeps the window open.
bool frmmain::formSavedOrDropped() {
  if (!form_->isModified()) return true;
  const mv::PromptResult answer =
      AppMsgBox(QStringLiteral("The customer information has changed. Would you like to save the changes?"),
                mv::pbYesNoCancel | mv::piQuestion);
  if (answer == mv::prNo) return true;
  if (answer != mv::prYes) return false;
  // An empty key means the proposal was never stored, so it is saved as a new one; otherwise the
  // stored one is updated.
  return form_->key().isEmpty() ? SaveInfo() : UpdateInfo();
}

void frmmain::closeEvent(QCloseEvent* event) {
  // What was edited last is kept before anything is asked: the text of an open box too, which
  // the window's hiding would otherwise put into the journal after the close let it go.
  storeTypedText();
  keepEditsForRecovery();
  if (QuitRequest::closing()) {
    // A quit request gets no question about the customer: the fields are kept instead, and
    // Form_Load() ends with offerUnsavedCustomer().
    keepUnsavedCustomer();
  } else if (!formSavedOrDropped()) {
    event->ignore();
    return;
  }
  // A journal left behind is offered at the next start: only a proper close lets it go. While
  // changes offered at the start wait unanswered, leaving stores nothing: what was not stored
  // waits with them.
  if (!recoveryUnanswered_) {
    const OnClose outcome = saveOnClose();
    if (outcome == OnClose::StayOpen) {
      event->ignore();
      return;
    }
    // A journal that cannot be cleared does not hold the window open, as the schedule itself has
    // been settled by now.
    if (outcome == OnClose::Done) mv::ignoreErrors([this] { journal_.clear(); });
  }
  // Comes after the last point where the close can be called off, so a window that stays open
  // keeps its dialog.
  UnloadAllForms();
  event->accept();
}

}  // namespace kestavo
