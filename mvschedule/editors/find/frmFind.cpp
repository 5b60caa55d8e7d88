/*
 * Builds and runs a search window over a schedule's appointments. The widgets on three pages hold
 * the search settings; query() copies them into a FindQuery, and Find() hands that to FindRun,
 * which delivers finished rows in batches to FindResultsModel for the list. Two small rule
 * methods, UpdateControls and UpdateAdvancedValue, decide which inputs are live, and AddToList
 * relies on that enabled state to know which value to read. Deletions come back through the
 * collection's BeforeDelete and AfterDelete signals, which must be handled as a pair. The pages
 * have to exist before the constructor applies window flags, time format and the collapsed size,
 * and closing ends in unload(), which notifies the relay a single time.
 */
#include "mvschedule/editors/find/frmFind.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/editors/find/FindConditions.h"
#include "mvschedule/editors/find/FindResultsModel.h"
#include "mvschedule/editors/find/FindRun.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/Clock.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {

constexpr char kModule[] = "frmFind";

// The design sizes in pixels: the collapsed window keeps one height, the expanded one a minimum.
constexpr int kMinWidth = 441;
constexpr int kCollapsedHeight = 246;
constexpr int kExpandedMinHeight = 267;
// Rows of two lines the result list shows at least once it is open.
constexpr int kVisibleResultRows = 4;

// The four More Choices bounds, in the order of their lists.
enum Bound { TimeStart, TimeEnd, DateStart, DateEnd };

// Roles of a criteria row's data (column 0).
constexpr int kFieldRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
// Holds text as a string, a boolean as a bool, and a date or time as an OLE date number; it stays
// an invalid QVariant when the condition takes no value. query() and EditCriterion read these
// roles, not the visible column texts.
constexpr int kValueRole = Qt::UserRole + 2;

// Registry of the living dialogs, which CloseAll walks. The constructor adds each dialog and the
// destructor takes it out, so the list never owns anything.
QList<frmFind*>& openDialogs() {
  static QList<frmFind*> dialogs;
  return dialogs;
}

// Returns the widget it names, so creating, naming and storing a widget fit in one expression and
// the concrete type is kept.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QString withColon(int textId) { return LoadResString(textId) + QStringLiteral(": "); }

}  // namespace

frmFind::frmFind(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFind"));
  setWindowTitle(LoadResString(367));
  setSizeGripEnabled(true);
  openDialogs().append(this);

  results_ = new FindResultsModel(this);
  results_->setObjectName(QStringLiteral("results"));
  results_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  run_ = new FindRun(this);
  run_->setObjectName(QStringLiteral("run"));
  // The signal's flag is ignored: every finish goes through the same clean-up in searchDone.
  connect(run_, &FindRun::finished, this, [this](bool) { searchDone(); });

  tabFind_ = named(new QTabWidget(this), "tabFind");
  auto* fraWords = named(new QWidget, "fraWords");
  auto* fraMoreChoices = named(new QWidget, "fraMoreChoices");
  auto* fraAdvanced = named(new QWidget, "fraAdvanced");
  buildWordsPage(fraWords);
  buildMoreChoicesPage(fraMoreChoices);
  buildAdvancedPage(fraAdvanced);
  tabFind_->addTab(fraWords, LoadResString(369));
  tabFind_->addTab(fraMoreChoices, LoadResString(634));
  tabFind_->addTab(fraAdvanced, LoadResString(635));
  // Changing tabs drops a half-entered criterion but leaves the criteria already in the list. The
  // connection is made after the addTab calls, so the first page becoming current does not trigger
  // it.
  connect(tabFind_, &QTabWidget::currentChanged, this, [this] { ClearAdvancedEditArea(); });

  cmdFind_ = named(new QPushButton(LoadResString(367), this), "cmdFind");
  cmdStop_ = named(new QPushButton(LoadResString(368), this), "cmdStop");
  cmdStop_->setEnabled(false);
  mv::setEnterButton(this, cmdFind_);
  picFind_ = named(new QLabel(this), "picFind");
  picFind_->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(QSize(32, 32), devicePixelRatioF()));
  picFind_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  connect(cmdFind_, &QPushButton::clicked, this, &frmFind::Find);
  connect(cmdStop_, &QPushButton::clicked, this, &frmFind::Stop);

  lvwResults_ = named(new QTreeView(this), "lvwResults");
  lvwResults_->setModel(results_);
  lvwResults_->setRootIsDecorated(false);
  // Display texts may run over two lines: each row is as high as its text.
  lvwResults_->setUniformRowHeights(false);
  lvwResults_->setAllColumnsShowFocus(true);
  lvwResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwResults_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // No sort column until the user clicks a header: rows stay in collection order.
  lvwResults_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  lvwResults_->setSortingEnabled(true);
  lvwResults_->header()->setSectionResizeMode(QHeaderView::Stretch);
  connect(lvwResults_, &QTreeView::doubleClicked, this, &frmFind::OpenResult);

  sbStatus_ = named(new QStatusBar(this), "sbStatus");
  sbStatus_->setSizeGripEnabled(false);
  lblStatus_ = named(new QLabel(sbStatus_), "lblStatus");
  sbStatus_->addWidget(lblStatus_, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdFind_);
  buttons->addWidget(cmdStop_);
  buttons->addWidget(picFind_);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(tabFind_, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lvwResults_, 1);
  layout->addWidget(sbStatus_);
  layout->setContentsMargins(8, 8, 8, 0);

  buildActions();
  mv::dialogs::swallowHelpKey(this);
  // No collection is set yet, so there is no owner and the wanted parent is null: a parent passed
  // to the constructor is let go here. A later setter picks the owner's window if the dialog is
  // modal or floating.
  applyWindowFlags();
  // Storing the same value again is deliberate: the call gives the time pickers their first
  // display format, which buildMoreChoicesPage leaves open. It needs the More Choices and Advanced
  // widgets to exist.
  setTimeFormat(timeFormat_);
  UpdateControls();
  // Must come last, because it measures the finished layout to fix the window's height.
  collapse();
}

// Covers a dialog that is destroyed without passing through done(); after a normal close, unload()
// returns at once.
frmFind::~frmFind() {
  openDialogs().removeAll(this);
  unload();
}

// ---- Pages ----

void frmFind::buildWordsPage(QWidget* page) {
  auto* lblSearchFor = named(new QLabel(withColon(363), page), "lblSearchFor");
  cboSearch_ = named(new QComboBox(page), "cboSearch");
  cboSearch_->setEditable(true);
  // The combo box does not add typed text by itself; Find() adds it, together with the history
  // entry, so the two lists stay alike.
  cboSearch_->setInsertPolicy(QComboBox::NoInsert);
  cboSearch_->lineEdit()->setObjectName(QStringLiteral("txtSearch"));
  lblSearchFor->setBuddy(cboSearch_);
  auto* lblIn = named(new QLabel(withColon(364), page), "lblIn");
  chkDisplayText_ = named(new QCheckBox(LoadResString(330), page), "chkDisplayText");
  chkSubject_ = named(new QCheckBox(LoadResString(323), page), "chkSubject");
  chkCategory_ = named(new QCheckBox(LoadResString(318), page), "chkCategory");
  chkNotes_ = named(new QCheckBox(LoadResString(345), page), "chkNotes");
  for (QCheckBox* box : {chkDisplayText_, chkSubject_, chkCategory_, chkNotes_}) box->setChecked(true);
  chkMatchCase_ = named(new QCheckBox(LoadResString(362), page), "chkMatchCase");

  auto* grid = new QGridLayout(page);
  grid->addWidget(lblSearchFor, 0, 0);
  grid->addWidget(cboSearch_, 0, 1);
  grid->addWidget(mv::dialogs::sectionLine(QString(), QStringLiteral("tdlWords1"), page), 1, 0, 1, 2);
  grid->addWidget(lblIn, 2, 0, Qt::AlignTop);
  auto* boxes = new QVBoxLayout;
  for (QCheckBox* box : {chkDisplayText_, chkSubject_, chkCategory_, chkNotes_}) boxes->addWidget(box);
  grid->addLayout(boxes, 2, 1);
  grid->addWidget(mv::dialogs::sectionLine(QString(), QStringLiteral("tdlWords2"), page), 3, 0, 1, 2);
  grid->addWidget(chkMatchCase_, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(1, 1);
}

void frmFind::buildMoreChoicesPage(QWidget* page) {
  optAll_ = named(new QRadioButton(LoadResString(360), page), "optAll");
  optSpecified_ = named(new QRadioButton(LoadResString(371), page), "optSpecified");
  optAll_->setChecked(true);
  auto* fraSpecified = named(new QGroupBox(page), "fraSpecified");
  auto* lblTime = named(new QLabel(withColon(303), fraSpecified), "lblTime");
  auto* lblDate = named(new QLabel(withColon(302), fraSpecified), "lblDate");
  static const char* const kListNames[] = {"cboTimeStart", "cboTimeEnd", "cboDateStart", "cboDateEnd"};
  static const char* const kPickerNames[] = {"dtpTimeStart", "dtpTimeEnd", "dtpDateStart", "dtpDateEnd"};
  const QDate today = mv::Clock::current().now().date();
  auto* grid = new QGridLayout(fraSpecified);
  grid->addWidget(lblTime, 0, 0);
  grid->addWidget(lblDate, 2, 0);
  // The enum value is used as the index into both name tables and the widget arrays, and also as
  // the grid row. That is why the date label sits in row 2, the value of DateStart; reordering the
  // enum moves all of these.
  for (int b = TimeStart; b <= DateEnd; ++b) {
    cboBound_[b] = named(new QComboBox(fraSpecified), kListNames[b]);
    // Entry 0 is blank and means no bound; entry 1 switches the bound on. UpdateControls and
    // query() test for an index above 0.
    cboBound_[b]->addItem(QString());
    cboBound_[b]->addItem(LoadResString(b == TimeStart || b == DateStart ? 365 : 366));
    dtpBound_[b] = named(new QDateTimeEdit(fraSpecified), kPickerNames[b]);
    const bool isDate = b == DateStart || b == DateEnd;
    if (isDate) {
      dtpBound_[b]->setCalendarPopup(true);
      dtpBound_[b]->setDisplayFormat(Globals::ShortDateFormat(QLocale::system()));
      dtpBound_[b]->setDate(today);
    } else {
      // The defaults span the day from 00:00 to 23:59.
      dtpBound_[b]->setTime(b == TimeStart ? QTime(0, 0) : QTime(23, 59));
    }
    grid->addWidget(cboBound_[b], b, 1);
    grid->addWidget(dtpBound_[b], b, 2);
    // Connected only after the entries are added. UpdateControls also reads the Advanced page's
    // widgets, whose pointers have no value until buildAdvancedPage has run, so an early signal
    // would go through an uninitialised pointer.
    connect(cboBound_[b], &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  }
  // One connection serves both buttons: they share a parent and exclude each other, so choosing
  // either one toggles optAll_.
  connect(optAll_, &QRadioButton::toggled, this, [this] { UpdateControls(); });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(optAll_);
  layout->addWidget(optSpecified_);
  layout->addWidget(fraSpecified);
  layout->addStretch();
}

void frmFind::buildAdvancedPage(QWidget* page) {
  auto* lblCriteria = named(new QLabel(LoadResString(629), page), "lblCriteria");
  lvwCriteria_ = named(new QTreeWidget(page), "lvwCriteria");
  lvwCriteria_->setColumnCount(3);
  lvwCriteria_->setHeaderHidden(true);
  lvwCriteria_->setRootIsDecorated(false);
  lvwCriteria_->setAllColumnsShowFocus(true);
  lvwCriteria_->header()->setSectionResizeMode(QHeaderView::Stretch);
  lblCriteria->setBuddy(lvwCriteria_);
  cmdRemove_ = named(new QPushButton(LoadResString(630), page), "cmdRemove");
  auto* tdlDefine = mv::dialogs::sectionLine(LoadResString(632), QStringLiteral("tdlDefineCriteria"), page);
  cboField_ = named(new QComboBox(page), "cboField");
  // Field numbers start at 1 and travel as item data, so the position in the list (0 for field 1)
  // is never used as the field number.
  for (qint32 field = 1; field <= FindConditions::kFieldCount; ++field) {
    cboField_->addItem(FindConditions::fieldCaption(field), field);
  }
  // The first added item makes itself current, so the selection is taken back. The handler is
  // connected further down and does not see either change.
  cboField_->setCurrentIndex(-1);
  cboCondition_ = named(new QComboBox(page), "cboCondition");
  txtValue_ = named(new QLineEdit(page), "txtValue");
  cboBoolean_ = named(new QComboBox(page), "cboBoolean");
  cboBoolean_->addItem(LoadResString(628), false);
  cboBoolean_->addItem(LoadResString(627), true);
  dtpValue_ = named(new QDateTimeEdit(page), "dtpValue");
  cmdAddToList_ = named(new QPushButton(LoadResString(631), page), "cmdAddToList");

  // LoadAdvancedCondition ends by calling UpdateControls itself, so only the "no field" case has
  // to call it directly.
  connect(cboField_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) {
      LoadAdvancedCondition();
    } else {
      UpdateControls();
    }
  });
  connect(cboCondition_, &QComboBox::currentIndexChanged, this, [this] { UpdateAdvancedValue(); });
  connect(cmdAddToList_, &QPushButton::clicked, this, &frmFind::AddToList);
  connect(cmdRemove_, &QPushButton::clicked, this, &frmFind::RemoveCriterion);
  connect(lvwCriteria_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { EditCriterion(row); });

  auto* removeRow = new QHBoxLayout;
  removeRow->addStretch();
  removeRow->addWidget(cmdRemove_);
  auto* inputs = new QHBoxLayout;
  inputs->addWidget(cboField_, 1);
  inputs->addWidget(cboCondition_, 1);
  inputs->addWidget(txtValue_, 1);
  inputs->addWidget(cboBoolean_, 1);
  inputs->addWidget(dtpValue_, 1);
  auto* addRow = new QHBoxLayout;
  addRow->addStretch();
  addRow->addWidget(cmdAddToList_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lblCriteria);
  layout->addWidget(lvwCriteria_, 1);
  layout->addLayout(removeRow);
  layout->addWidget(tdlDefine);
  layout->addLayout(inputs);
  layout->addLayout(addRow);
}

void frmFind::buildActions() {
  auto* actFind = named(new QAction(LoadResString(367), this), "actFind");
  actFind->setShortcut(QKeySequence::Find);
  connect(actFind, &QAction::triggered, this, [this] {
    // The button's state doubles as the "search running" flag, so the shortcut cannot start a
    // second search during one.
    if (cmdFind_->isEnabled()) Find();
  });
  addAction(actFind);

  auto* actOpen = named(new QAction(this), "actOpenResult");
  actOpen->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Limits Return and Enter to the moment the result list itself has the focus; elsewhere in the
  // dialog Enter belongs to the Find button.
  actOpen->setShortcutContext(Qt::WidgetShortcut);
  connect(actOpen, &QAction::triggered, this, &frmFind::OpenResult);
  lvwResults_->addAction(actOpen);

  auto* actDelete = named(new QAction(this), "actDeleteResult");
  actDelete->setShortcut(QKeySequence::Delete);
  actDelete->setShortcutContext(Qt::WidgetShortcut);
  connect(actDelete, &QAction::triggered, this, &frmFind::DeleteResult);
  lvwResults_->addAction(actDelete);

  auto* actRemove = named(new QAction(this), "actRemoveCriterion");
  actRemove->setShortcut(QKeySequence::Delete);
  // The same Delete key is bound on both lists. With widget scope only the focused list reacts,
  // and the two shortcuts do not become ambiguous.
  actRemove->setShortcutContext(Qt::WidgetShortcut);
  connect(actRemove, &QAction::triggered, this, &frmFind::RemoveCriterion);
  lvwCriteria_->addAction(actRemove);
}

// ---- Settings ----

CEventPass* frmFind::EventPass() const { return eventPass_.data(); }
void frmFind::setEventPass(CEventPass* value) { eventPass_ = value; }
CScheduleCol* frmFind::ScheduleItems() const { return items_.data(); }
CRoomCol* frmFind::Rooms() const { return rooms_.data(); }
void frmFind::setRooms(CRoomCol* value) { rooms_ = value; }

// Updates the two time bounds at once, but the Advanced picker only while a time field is chosen,
// since it may be showing a date; LoadAdvancedCondition sets its format when the field changes.
// Rows already found keep their texts until the next search, because Find() captures the format
// when it starts.
void frmFind::setTimeFormat(ScheduleTimeFormats value) {
  timeFormat_ = value;
  const QString format = value == Hour12 ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm");
  dtpBound_[TimeStart]->setDisplayFormat(format);
  dtpBound_[TimeEnd]->setDisplayFormat(format);
  if (cboField_->currentIndex() >= 0 && FindConditions::kindOf(cboField_->currentData().toInt()) ==
                                           FindConditions::FieldKind::Time) {
    dtpValue_->setDisplayFormat(format);
  }
}

void frmFind::setViewMode(ViewModeConstants value) {
  mv::reportErrors(kModule, "ViewMode [Let]", [&] {
    viewMode_ = value;
    results_->setViewMode(value);
  });
}

void frmFind::setSearchStrings(CIdNameCol* value) {
  searchStrings_ = value;
  mv::reportErrors(kModule, "SearchStrings [Set]", [&] {
    // Clearing an editable combo box also empties its edit field, so the text the user has typed
    // is kept aside and put back after the list is filled.
    const QString typed = cboSearch_->currentText();
    cboSearch_->clear();
    if (value) {
      for (const auto& entry : *value) cboSearch_->addItem(entry->Name());
    }
    cboSearch_->setEditText(typed);
  });
}

void frmFind::setScheduleItems(CScheduleCol* value) {
  // Cuts the ties to the previous collection and owner first; otherwise deletions in the old
  // collection would still mark rows here, and the old owner's end would still take this dialog
  // down.
  if (items_) disconnect(items_, nullptr, this, nullptr);
  if (owner_) disconnect(owner_, nullptr, this, nullptr);
  items_ = value;
  owner_ = value ? value->Parent() : nullptr;
  if (value) {
    // BeforeDelete carries its arguments by reference: a direct connection.
    connect(value, &CScheduleCol::BeforeDelete, this,
            [this](qint32 index, QString&, bool&, bool) { onBeforeDelete(index); }, Qt::DirectConnection);
    connect(value, &CScheduleCol::AfterDelete, this, [this] { onAfterDelete(); });
  }
  // A window of its own (not a child of the control's) must still go with the control; until it is
  // gone it touches nothing the control owned.
  if (owner_) {
    // searchStrings_ is a plain pointer and deleteItem_ may refer to the control, so both are
    // cleared by hand, while the QPointer members clear themselves. The dialog is hidden now and
    // deleted from the event loop, not inside the owner's destruction.
    connect(owner_, &QObject::destroyed, this, [this] {
      run_->stop();
      searchStrings_ = nullptr;
      deleteItem_ = nullptr;
      hide();
      deleteLater();
    });
  }
  const QString word = noun();
  tabFind_->setTabText(0, word);
  results_->setNoun(word);
  // The owner may have changed, and with it the window a modal or floating dialog must stay above.
  applyWindowFlags();
}

void frmFind::setAmIModal(bool value) {
  amIModal_ = value;
  applyWindowFlags();
}

void frmFind::setAmIFloater(bool value) {
  amIFloater_ = value;
  applyWindowFlags();
}

// Derives parent and flags from amIModal_, amIFloater_ and owner_, so each setter that changes one
// of them calls it again. An owner that is not a widget counts as none, which gives a window of
// its own.
void frmFind::applyWindowFlags() {
  // Both setParent and setWindowFlags hide a window, so its visibility is noted first and restored
  // at the end.
  const bool wasVisible = isVisible();
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  // A modeless window can be minimised; none can be maximised.
  if (!amIModal_) flags |= Qt::WindowMinimizeButtonHint;
  // Modal and floating windows stay above the control's window; a plain modeless one is a window
  // of its own.
  auto* ownerWidget = qobject_cast<QWidget*>(owner_.data());
  QWidget* wanted = (amIModal_ || amIFloater_) && ownerWidget ? ownerWidget->window() : nullptr;
  if (wanted != parentWidget()) {
    setParent(wanted, flags);
  } else {
    setWindowFlags(flags);
  }
  if (wasVisible) show();
}

void frmFind::setItemsPerSlice(int count) { run_->setItemsPerSlice(count); }

// ---- Searching ----

QString frmFind::timeFormatText() const {
  return timeFormat_ == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
}

QString frmFind::noun() const {
  const QString text = items_ ? items_->AppointmentsSingular() : QString();
  return text.isEmpty() ? LoadResString(369) : text;
}

// Takes a snapshot from all three pages, whichever tab is in front: words, criteria and bounds are
// all filled in. Bounds that are off keep the defaults of FindQuery.
FindQuery frmFind::query() const {
  FindQuery q;
  q.words = FindQuery::GetTexts(cboSearch_->currentText());
  q.matchCase = chkMatchCase_->isChecked();
  q.inDisplayText = chkDisplayText_->isChecked();
  q.inSubject = chkSubject_->isChecked();
  q.inCategory = chkCategory_->isChecked();
  q.inNotes = chkNotes_->isChecked();
  for (int r = 0; r < lvwCriteria_->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* row = lvwCriteria_->topLevelItem(r);
    // Reads the stored field, condition code and value rather than the captions, so the result
    // does not depend on language or display format.
    q.criteria.append({row->data(0, kFieldRole).toInt(), row->data(0, kCodeRole).toInt(), row->data(0, kValueRole)});
  }
  q.specified = optSpecified_->isChecked();
  if (q.specified) {
    auto bound = [&](Bound b) { return cboBound_[b]->currentIndex() > 0; };
    // The time becomes a fraction of a day, so 06:00 is stored as 0.25; the date bounds become
    // whole day numbers.
    if (bound(TimeStart)) q.startTime = mv::OleDate::fromTime(dtpBound_[TimeStart]->time());
    if (bound(TimeEnd)) q.endTime = mv::OleDate::fromTime(dtpBound_[TimeEnd]->time());
    if (bound(DateStart)) q.startDate = mv::OleDate::fromDate(dtpBound_[DateStart]->date());
    if (bound(DateEnd)) q.endDate = mv::OleDate::fromDate(dtpBound_[DateEnd]->date());
  }
  return q;
}

void frmFind::Find() {
  mv::reportErrors(kModule, "cmdFind_Click", [&] {
    // Opens the result area before anything else, so it is on screen even if the search then fails
    // to start.
    expand();
    cmdFind_->setEnabled(false);
    cmdStop_->setEnabled(true);

    const QString text = cboSearch_->currentText();
    // The history keeps each text once; a blank search is not worth remembering.
    if (searchStrings_ && !text.trimmed().isEmpty() && !searchStrings_->Exists(text, false)) {
      if (searchStrings_->Add(text, 0, QString())) cboSearch_->addItem(text);
      cboSearch_->setEditText(text);
    }

    // Old rows go before the run starts, so the first batch is appended to an empty list and the
    // status starts again from zero.
    results_->clear();
    UpdateStatus();
    // The row maker gets copies, so changing the settings in mid-search does not mix two styles in
    // one result list. The rooms travel as a QPointer, which turns null if that collection is
    // destroyed while slices are still to come.
    QPointer<CRoomCol> rooms = rooms_;
    const TextDisplayConstants textDisplay = textDisplay_;
    const ScheduleTimeFormats timeFormat = timeFormat_;
    run_->start(
        items_.data(), query(),
        [rooms, textDisplay, timeFormat](const CScheduleEl& item) {
          return FindResultRow::of(item, textDisplay, timeFormat, rooms.data());
        },
        [this](std::vector<FindResultRow> rows) {
          results_->append(std::move(rows));
          UpdateStatus();
        });
  });
  // Whatever went wrong above, the user can search again.
  if (!run_->isRunning()) searchDone();
}

// Only asks the run to end. The buttons are set back in searchDone, and the rows found so far stay
// in the list.
void frmFind::Stop() { run_->stop(); }

bool frmFind::isSearching() const { return run_->isRunning(); }

// Common end of a search, reached from the run's finished signal and from Find() when no run is
// active after it tried to start one.
void frmFind::searchDone() {
  cmdFind_->setEnabled(true);
  cmdStop_->setEnabled(false);
  const QHeaderView* header = lvwResults_->header();
  // Batches are appended in the order they arrive, so a column the user has chosen for sorting is
  // applied again over the whole list. Section -1 means no header was clicked.
  if (header->sortIndicatorSection() >= 0) results_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  UpdateStatus();
  // With the focus in the list, Enter opens a result instead of searching again.
  if (!collapsed_) lvwResults_->setFocus();
  // Selects the first row only if there is no current one, so a row picked while the search was
  // running is kept.
  if (results_->rowCount() > 0 && !lvwResults_->currentIndex().isValid()) {
    lvwResults_->setCurrentIndex(results_->index(0, 0));
  }
  cboSearch_->hidePopup();
}

void frmFind::UpdateStatus() {
  mv::reportErrors(kModule, "UpdateStatus", [&] {
    const int count = results_->liveCount();
    QString word;
    if (items_) word = count == 1 ? items_->AppointmentsSingular() : items_->AppointmentsPlural();
    // Used when there is no collection or it supplies no word. Only a count of 1 takes the
    // singular; 0 takes the plural.
    if (word.isEmpty()) word = LoadResString(count == 1 ? 369 : 370);
    lblStatus_->setText(QString::number(count) + u' ' + word);
  });
}

QString frmFind::statusText() const { return lblStatus_->text(); }

void frmFind::collapse() {
  collapsed_ = true;
  lvwResults_->hide();
  sbStatus_->hide();
  // Brings the layout up to date after hiding the two widgets, so that minimumSizeHint() no longer
  // counts them.
  layout()->activate();
  // Large fonts or long captions can need more than the design height: a hint of 300 gives 300, a
  // hint of 200 gives 246. expand() builds on the stored result.
  collapsedHeight_ = std::max(kCollapsedHeight, minimumSizeHint().height());
  setMinimumWidth(std::max(kMinWidth, minimumSizeHint().width()));
  setFixedHeight(collapsedHeight_);
}

void frmFind::expand() {
  if (!collapsed_) return;
  collapsed_ = false;
  lvwResults_->show();
  sbStatus_->show();
  // Room for several two-line rows under the pages.
  const int twoLineRow = 2 * lvwResults_->fontMetrics().lineSpacing() + 4;
  lvwResults_->setMinimumHeight(lvwResults_->header()->sizeHint().height() + kVisibleResultRows * twoLineRow +
                                2 * lvwResults_->frameWidth());
  // collapse() fixed the height, which set both minimum and maximum. Both limits have to be lifted
  // before the window can grow.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  layout()->activate();
  // Adds the design difference of 267 - 246 = 21 pixels to the real collapsed height: 246 becomes
  // 267 and 300 becomes 321, unless the layout itself needs more.
  setMinimumHeight(std::max(collapsedHeight_ + (kExpandedMinHeight - kCollapsedHeight), minimumSizeHint().height()));
  resize(width(), std::max(height(), minimumHeight()));
}

// ---- More Choices and Advanced rules ----

void frmFind::UpdateControls() {
  mv::reportErrors(kModule, "UpdateControls", [&] {
    const bool specified = optSpecified_->isChecked();
    for (int b = TimeStart; b <= DateEnd; ++b) {
      cboBound_[b]->setEnabled(specified);
      // A bound's picker needs both: the "specified" option chosen and its own list off the blank
      // entry.
      dtpBound_[b]->setEnabled(specified && cboBound_[b]->currentIndex() > 0);
    }
    const bool field = cboField_->currentIndex() >= 0;
    cboCondition_->setEnabled(field);
    if (!field) {
      cboCondition_->clear();
      txtValue_->clear();
    }
    UpdateAdvancedValue();
  });
}

// Fills the condition list for the chosen field's kind and shows the one editor that suits it;
// text and number fields share the text box. Whether that editor is enabled is left to
// UpdateAdvancedValue, as it depends on the condition.
void frmFind::LoadAdvancedCondition() {
  mv::reportErrors(kModule, "LoadAdvancedCondition", [&] {
    const auto kind = FindConditions::kindOf(cboField_->currentData().toInt());
    // Keeps clearing and refilling from running UpdateAdvancedValue at every step. The blocker
    // ends with the lambda, and the UpdateControls call after it does the work once.
    const QSignalBlocker quiet(cboCondition_);
    cboCondition_->clear();
    for (qint32 code : FindConditions::codesFor(kind)) cboCondition_->addItem(FindConditions::conditionLabel(code), code);
    // The first added item has become current, so it is deselected: the user has to choose a
    // condition before Add is enabled.
    cboCondition_->setCurrentIndex(-1);
    using Kind = FindConditions::FieldKind;
    txtValue_->setVisible(kind == Kind::Text || kind == Kind::Number);
    cboBoolean_->setVisible(kind == Kind::Boolean);
    dtpValue_->setVisible(kind == Kind::Date || kind == Kind::Time);
    if (kind == Kind::Date) {
      dtpValue_->setCalendarPopup(true);
      dtpValue_->setDisplayFormat(Globals::ShortDateFormat(QLocale::system()));
    } else if (kind == Kind::Time) {
      dtpValue_->setCalendarPopup(false);
      dtpValue_->setDisplayFormat(timeFormat_ == Hour12 ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm"));
    }
  });
  UpdateControls();
}

void frmFind::UpdateAdvancedValue() {
  mv::reportErrors(kModule, "UpdateAdvancedValue", [&] {
    // Code 0 stands for no condition chosen, and it keeps the Add button disabled below.
    const qint32 code = cboCondition_->currentIndex() >= 0 ? cboCondition_->currentData().toInt() : 0;
    using Input = FindConditions::ValueInput;
    const Input input = FindConditions::inputFor(code);
    // At most one editor is enabled, since input has a single value; a condition that needs no
    // value leaves all three off. AddToList depends on this to find the value.
    txtValue_->setEnabled(input == Input::Text);
    dtpValue_->setEnabled(input == Input::Date || input == Input::Time);
    cboBoolean_->setEnabled(input == Input::Boolean);
    // A boolean condition needs a value, but clearing the edit area leaves this list without a
    // selection. Entry 0, which carries false, is the default.
    if (input == Input::Boolean && cboBoolean_->currentIndex() < 0) cboBoolean_->setCurrentIndex(0);
    cmdAddToList_->setEnabled(cboField_->currentIndex() >= 0 && code > 0);
    if (cboField_->currentIndex() < 0) {
      // No field: one empty text box stands where the value goes.
      txtValue_->setVisible(true);
      cboBoolean_->setVisible(false);
      dtpValue_->setVisible(false);
    }
  });
}

void frmFind::ClearAdvancedEditArea() {
  mv::reportErrors(kModule, "ClearAdvancedEditArea", [&] {
    cboField_->setCurrentIndex(-1);
    {
      // The field's handler has usually emptied this list already; the blocker avoids one more
      // update before the final UpdateControls.
      const QSignalBlocker quiet(cboCondition_);
      cboCondition_->setCurrentIndex(-1);
    }
    txtValue_->clear();
    cboBoolean_->setCurrentIndex(-1);
    dtpValue_->setDateTime(QDateTime(mv::Clock::current().now().date(), QTime(0, 0)));
  });
  UpdateControls();
}

void frmFind::AddToList() {
  mv::reportErrors(kModule, "cmdAddToList_Click", [&] {
    if (cboField_->currentIndex() < 0 || cboCondition_->currentIndex() < 0) return;
    const qint32 field = cboField_->currentData().toInt();
    const qint32 code = cboCondition_->currentData().toInt();
    QVariant value;
    QString text;
    // The enabled editor tells which kind of value applies. If none is enabled, value stays
    // invalid and text empty, as for a condition without a value. A number field is stored as the
    // typed string here.
    if (txtValue_->isEnabled()) {
      text = txtValue_->text();
      value = text;
    } else if (cboBoolean_->isEnabled()) {
      text = cboBoolean_->currentText();
      value = cboBoolean_->currentData();
    } else if (dtpValue_->isEnabled()) {
      if (FindConditions::inputFor(code) == FindConditions::ValueInput::Date) {
        value = mv::OleDate::fromDate(dtpValue_->date());
        text = mv::model::formatShortDate(value.toDouble());
      } else {
        value = mv::OleDate::fromTime(dtpValue_->time());
        text = mv::model::formatDate(value.toDouble(), timeFormatText());
      }
    }
    // Creating the item with the tree as its parent appends it to the list and gives the tree
    // ownership.
    auto* row = new QTreeWidgetItem(lvwCriteria_, {cboField_->currentText(), cboCondition_->currentText(), text});
    row->setData(0, kFieldRole, field);
    row->setData(0, kCodeRole, code);
    row->setData(0, kValueRole, value);
  });
  ClearAdvancedEditArea();
}

void frmFind::RemoveCriterion() {
  mv::reportErrors(kModule, "cmdRemove_Click", [&] {
    QTreeWidgetItem* current = lvwCriteria_->currentItem();
    if (!current || !current->isSelected()) return;
    const int position = lvwCriteria_->indexOfTopLevelItem(current);
    // Deleting the item also removes it from the tree, so its position has to be read beforehand.
    delete current;
    const int count = lvwCriteria_->topLevelItemCount();
    if (count == 0) return;
    // Selects the row that moved up, or the new last one, so Delete can be pressed repeatedly. Of
    // four rows, removing position 1 selects 1 again; removing position 3 leaves three rows and
    // selects min(3, 2) = 2.
    QTreeWidgetItem* next = lvwCriteria_->topLevelItem(std::min(position, count - 1));
    lvwCriteria_->setCurrentItem(next);
    next->setSelected(true);
  });
}

// Moves a criterion back into the editors and takes its row out of the list; adding it again puts
// it at the end.
void frmFind::EditCriterion(QTreeWidgetItem* row) {
  if (!row) return;
  ClearAdvancedEditArea();
  mv::reportErrors(kModule, "lvwCriteria_DblClick", [&] {
    const qint32 field = row->data(0, kFieldRole).toInt();
    const qint32 code = row->data(0, kCodeRole).toInt();
    const QVariant value = row->data(0, kValueRole);
    // The order matters: choosing the field fills the condition list through its handler, and
    // choosing the condition enables the editor and may preset the boolean. The value is therefore
    // set last.
    cboField_->setCurrentIndex(cboField_->findData(field));
    cboCondition_->setCurrentIndex(cboCondition_->findData(code));
    switch (FindConditions::inputFor(code)) {
      case FindConditions::ValueInput::Text:
        txtValue_->setText(value.toString());
        break;
      case FindConditions::ValueInput::Boolean:
        cboBoolean_->setCurrentIndex(cboBoolean_->findData(value.toBool()));
        break;
      case FindConditions::ValueInput::Date:
        dtpValue_->setDate(mv::OleDate::toDate(value.toDouble()));
        break;
      case FindConditions::ValueInput::Time:
        dtpValue_->setTime(mv::OleDate::toTime(value.toDouble()));
        break;
      case FindConditions::ValueInput::None:
        break;
    }
    delete row;
  });
}

// ---- Results ----

qint32 frmFind::selectedIndex() const {
  const QModelIndex current = lvwResults_->currentIndex();
  if (!items_ || !current.isValid() || !lvwResults_->selectionModel()->isRowSelected(current.row())) return 0;
  if (results_->row(current.row()).deleted) return 0;
  return items_->GetUniqueIndex(results_->row(current.row()).uniqueKey);
}

void frmFind::OpenResult() {
  mv::reportErrors(kModule, "lvwResults_DblClick", [&] {
    if (!allowEdit_) return;
    const qint32 index = selectedIndex();
    if (index <= 0) return;
    bool developerSetCancel = false;
    // The appointment is opened by whoever handles this event. The cancel flag is required by the
    // call but not read afterwards, since nothing follows here.
    items_->RaiseGoEdit(index, developerSetCancel);
  });
}

void frmFind::DeleteResult() {
  mv::reportErrors(kModule, "lvwResults_KeyDown", [&] {
    if (!allowDelete_ || !deleteItem_) return;
    const qint32 index = selectedIndex();
    // The result list is not touched here. If the item is really removed, the collection's signals
    // mark the row, so a deletion the user declines leaves the list as it was.
    if (index > 0) deleteItem_(index);
  });
}

void frmFind::onBeforeDelete(qint32 index) {
  mv::reportErrors(kModule, "mScheduleItems_BeforeDelete", [&] {
    const auto item = items_ ? items_->Item(index) : nullptr;
    // The key has to be taken now, while the item can still be reached by its index. A missing
    // item gives 0.
    deletedKey_ = item ? item->UniqueKey() : 0;
  });
}

void frmFind::onAfterDelete() {
  mv::reportErrors(kModule, "mScheduleItems_AfterDelete", [&] {
    // Runs for deletions made elsewhere in the control too; the count is refreshed only if the
    // model reports that it marked a row.
    if (results_->markDeleted(deletedKey_)) UpdateStatus();
    deletedKey_ = 0;
  });
}

// ---- Closing ----

void frmFind::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opened to type what to look for; a text from before is selected, so typing replaces it.
  if (!event->spontaneous()) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and they leave the focus where it was.
    cboSearch_->setFocus(Qt::TabFocusReason);
    cboSearch_->lineEdit()->selectAll();
  }
}

void frmFind::keyPressEvent(QKeyEvent* event) {
  // Esc first ends a running search; pressed again it closes the window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && run_->isRunning()) {
    Stop();
    event->accept();
    return;
  }
  // For Esc, QDialog calls reject(), which leads to done() and so to unload().
  QDialog::keyPressEvent(event);
}

// accept(), reject() and closing the visible window all arrive here. The search is stopped first,
// so no more slices run for a hidden dialog.
void frmFind::done(int result) {
  run_->stop();
  QDialog::done(result);
  unload();
}

void frmFind::unload() {
  if (unloaded_) return;
  // Set before the signal goes out, so a handler that closes or deletes the dialog does not cause
  // a second AfterFind.
  unloaded_ = true;
  // This can run inside the destructor, where an escaping exception would end the program.
  mv::ignoreErrors([&] {
    if (eventPass_) emit eventPass_->AfterFind();
  });
}

void frmFind::CloseAll(const QObject* owner) {
  // A copy is walked because closing a dialog can change the registry. A null owner closes
  // nothing, not even dialogs that have no owner.
  const QList<frmFind*> dialogs = openDialogs();
  for (frmFind* dialog : dialogs) {
    if (owner && dialog->owner_ == owner && openDialogs().contains(dialog)) dialog->close();
  }
}
