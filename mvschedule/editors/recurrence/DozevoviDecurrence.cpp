/*
 * Edits a CRecurrence through a pane of fields and keeps the two in step in both directions. User
 * input goes through edit() into the pattern; the pattern's GoRefresh signal calls Refresh(),
 * which writes the pattern back into the fields while refreshing_ stops their signals from
 * counting as input. The End-by picker may show a date the pattern does not hold, which shownEnd_
 * and holdingEnd_ keep track of. On OK, refusal() tests whether the pattern yields a further date
 * and names the field to correct if it does not.
 */
#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/editors/recurrence/NumberBox.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/RecurrenceSeries.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

constexpr char kModule[] = "DozevoviDecurrence";
// The pattern groups sit this far in from the section lines (360 twips).
constexpr int kIndent = 24;

// Indexed by kind, 0 to 2. The names are keys in the property bag as well as the names reported by
// propertyChanged, so after a rename stored values would no longer be found and would read as
// allowed.
const char* const kAllowNames[3] = {"AllowDaily", "AllowWeekly", "AllowMonthly"};

template <class W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QLabel* label(int textId, const QString& name, QWidget* parent) {
  return named(new QLabel(LoadResString(textId), parent), name);
}

// Sunday, Monday, ... Saturday: Qt counts Monday as 1 and Sunday as 7.
Qt::DayOfWeek fromSunday(int day) { return day == 0 ? Qt::Sunday : static_cast<Qt::DayOfWeek>(day); }

QString dayName(Qt::DayOfWeek day) { return QLocale().dayName(day, QLocale::LongFormat); }

// Starts at 1 and is limited to the width of five digits plus 16 pixels.
NumberBox* numberBox(const QString& name, QWidget* parent) {
  auto* box = named(new NumberBox(parent), name);
  box->setText(QStringLiteral("1"));
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
  return box;
}

QDateEdit* datePicker(const QString& name, QWidget* parent) {
  auto* picker = named(new QDateEdit(parent), name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(Globals::ShortDateFormat(QLocale()));
  return picker;
}

}  // namespace

// The fields have to exist before setCaptions() and connectFields() use them, and the layout
// before the build methods add their groups to it.
DozevoviDecurrence::DozevoviDecurrence(QWidget* parent) : QWidget(parent), recurrence_(new CRecurrence(this)) {
  setObjectName(QStringLiteral("DozevoviDecurrence"));
  auto* layout = new QVBoxLayout(this);
  // A margin on every side: the texts at the right end of the rows kept off the pane's edge.
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(2);
  buildTop();
  buildMiddle();
  buildBottom();
  setCaptions();
  connectFields();
  connect(recurrence_, &CRecurrence::GoRefresh, this, &DozevoviDecurrence::Refresh);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // No option is checked yet, so this checks the first allowed kind and writes it to the pattern
  // before Refresh() fills the fields.
  applyAllowed();
  Refresh();
}

DozevoviDecurrence::~DozevoviDecurrence() = default;

// ---- Building ----

void DozevoviDecurrence::FocusFirstField() {
  // A disabled option cannot take the focus, so the first enabled one stands in for it. With none
  // enabled the focus stays where it is.
  QAbstractButton* chosen = optMasterInterval_->checkedButton();
  if (!chosen || !chosen->isEnabled()) {
    chosen = nullptr;
    for (QRadioButton* option : masterOptions_)
      if (option->isEnabled()) {
        chosen = option;
        break;
      }
  }
  if (chosen) chosen->setFocus(Qt::TabFocusReason);
}

void DozevoviDecurrence::buildTop() {
  tdlTop_ = mv::dialogs::sectionLine(LoadResString(369), QStringLiteral("tdlTop"), this);
  auto* fraTop = named(new QWidget(this), QStringLiteral("fraTop"));
  lblStartTimeHeader_ = named(new QLabel(fraTop), QStringLiteral("lblStartTimeHeader"));
  lblEndTimeHeader_ = named(new QLabel(fraTop), QStringLiteral("lblEndTimeHeader"));
  lblDurationHeader_ = named(new QLabel(fraTop), QStringLiteral("lblDurationHeader"));
  auto* row = new QHBoxLayout(fraTop);
  row->setContentsMargins(kIndent, 0, 0, 0);
  for (QLabel* header : {lblStartTimeHeader_, lblEndTimeHeader_, lblDurationHeader_}) row->addWidget(header, 1);
  addGroup(tdlTop_, fraTop, true);
}

void DozevoviDecurrence::buildMiddle() {
  tdlMiddle_ = mv::dialogs::sectionLine(LoadResString(702), QStringLiteral("tdlMiddle"), this);
  auto* fraMiddle = named(new QWidget(this), QStringLiteral("fraMiddle"));

  optMasterInterval_ = named(new QButtonGroup(this), QStringLiteral("optMasterInterval"));
  auto* options = new QVBoxLayout;
  // The ids 0 to 2 are one less than the pattern's interval values, which is why connectFields()
  // adds 1 and Refresh() takes 1 away. The captions run alongside as texts 704 to 706.
  for (int kind = 0; kind < 3; ++kind) {
    masterOptions_[kind] = named(new QRadioButton(LoadResString(704 + kind), fraMiddle),
                                 QStringLiteral("optMasterInterval%1").arg(kind));
    optMasterInterval_->addButton(masterOptions_[kind], kind);
    options->addWidget(masterOptions_[kind]);
  }
  options->addStretch();
  auto* divider = named(new QFrame(fraMiddle), QStringLiteral("linDivider"));
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Sunken);

  // Daily.
  auto* fraDay = named(new QWidget(fraMiddle), QStringLiteral("fraDay"));
  optDay_ = named(new QButtonGroup(this), QStringLiteral("optDay"));
  auto* optDay0 = named(new QRadioButton(LoadResString(707), fraDay), QStringLiteral("optDay0"));
  auto* optDay1 = named(new QRadioButton(LoadResString(709), fraDay), QStringLiteral("optDay1"));
  // The ids here and in the month and range groups are also one less than the pattern's values.
  optDay_->addButton(optDay0, 0);
  optDay_->addButton(optDay1, 1);
  txtDayInterval_ = numberBox(QStringLiteral("txtDayInterval"), fraDay);
  auto* dayGrid = new QGridLayout(fraDay);
  dayGrid->addWidget(optDay0, 0, 0);
  dayGrid->addWidget(txtDayInterval_, 0, 1);
  dayGrid->addWidget(label(708, QStringLiteral("lblDays"), fraDay), 0, 2);
  dayGrid->addWidget(optDay1, 1, 0, 1, 3);
  dayGrid->setColumnStretch(3, 1);
  dayGrid->setRowStretch(2, 1);

  // Weekly.
  auto* fraWeek = named(new QWidget(fraMiddle), QStringLiteral("fraWeek"));
  txtWeekInterval_ = numberBox(QStringLiteral("txtWeekInterval"), fraWeek);
  auto* weekGrid = new QGridLayout(fraWeek);
  auto* everyRow = new QHBoxLayout;
  everyRow->addWidget(label(710, QStringLiteral("lblRecurEvery"), fraWeek));
  everyRow->addWidget(txtWeekInterval_);
  everyRow->addWidget(label(711, QStringLiteral("lblWeeksOn"), fraWeek));
  everyRow->addStretch();
  weekGrid->addLayout(everyRow, 0, 0, 1, 4);
  // Box 0 is the first day of the week in the system's locale. The pattern gets the box number and
  // not the weekday, so laysOutAnother() has to expand with the same first day.
  for (int day = 0; day < 7; ++day) {
    const Qt::DayOfWeek weekday = weekdayOfBox(day, QLocale::system().firstDayOfWeek());
    chkWeekday_[day] = named(new QCheckBox(dayName(weekday), fraWeek), QStringLiteral("chkWeekday%1").arg(day));
    // Four boxes in the first row and three in the second: box 5 goes to row 1 + 5 / 4 = 2, column
    // 5 % 4 = 1.
    weekGrid->addWidget(chkWeekday_[day], 1 + day / 4, day % 4);
  }
  weekGrid->setRowStretch(3, 1);

  // Monthly.
  auto* fraMonth = named(new QWidget(fraMiddle), QStringLiteral("fraMonth"));
  optMonth_ = named(new QButtonGroup(this), QStringLiteral("optMonth"));
  auto* optMonth0 = named(new QRadioButton(LoadResString(712), fraMonth), QStringLiteral("optMonth0"));
  auto* optMonth1 = named(new QRadioButton(LoadResString(715), fraMonth), QStringLiteral("optMonth1"));
  optMonth_->addButton(optMonth0, 0);
  optMonth_->addButton(optMonth1, 1);
  txtMonthDayIndex_ = numberBox(QStringLiteral("txtMonthDayIndex"), fraMonth);
  // Both month rows have an interval box, but the pattern has one month interval; connectFields()
  // keeps the two boxes alike.
  txtMonthInterval_[0] = numberBox(QStringLiteral("txtMonthInterval0"), fraMonth);
  txtMonthInterval_[1] = numberBox(QStringLiteral("txtMonthInterval1"), fraMonth);
  cboMonthDayOrdinal_ = named(new QComboBox(fraMonth), QStringLiteral("cboMonthDayOrdinal"));
  // The code is kept as item data, with texts 716 to 720 for codes 1 to 5. Reading and writing go
  // by this data, never by the list index, which is one lower.
  for (int code = 1; code <= 5; ++code) cboMonthDayOrdinal_->addItem(LoadResString(715 + code), code);
  cboMonthDayPosition_ = named(new QComboBox(fraMonth), QStringLiteral("cboMonthDayPosition"));
  // Codes 0 to 2 take texts 721 to 723. The weekdays follow as 3 for Sunday to 9 for Saturday,
  // independent of the locale's first day of the week.
  for (int code = 0; code <= 2; ++code) cboMonthDayPosition_->addItem(LoadResString(721 + code), code);
  for (int day = 0; day < 7; ++day) cboMonthDayPosition_->addItem(dayName(fromSunday(day)), 3 + day);
  auto* monthGrid = new QGridLayout(fraMonth);
  auto* dayRow = new QHBoxLayout;
  dayRow->addWidget(optMonth0);
  dayRow->addWidget(txtMonthDayIndex_);
  dayRow->addWidget(label(713, QStringLiteral("lblOfEvery0"), fraMonth));
  dayRow->addWidget(txtMonthInterval_[0]);
  dayRow->addWidget(label(714, QStringLiteral("lblMonths0"), fraMonth));
  dayRow->addStretch();
  auto* theRow = new QHBoxLayout;
  theRow->addWidget(optMonth1);
  theRow->addWidget(cboMonthDayOrdinal_);
  theRow->addWidget(cboMonthDayPosition_);
  theRow->addWidget(label(713, QStringLiteral("lblOfEvery1"), fraMonth));
  theRow->addWidget(txtMonthInterval_[1]);
  theRow->addWidget(label(714, QStringLiteral("lblMonths1"), fraMonth));
  theRow->addStretch();
  monthGrid->addLayout(dayRow, 0, 0);
  monthGrid->addLayout(theRow, 1, 0);
  monthGrid->setRowStretch(2, 1);

  // One place for the three kinds, as large as the largest: a window the desktop has shown keeps
  // its size when the kind changes, instead of squeezing the weekday boxes until it follows.
  patternFrames_ = {fraDay, fraWeek, fraMonth};
  patternStack_ = named(new QStackedWidget(fraMiddle), QStringLiteral("stkPattern"));
  for (QWidget* frame : patternFrames_) patternStack_->addWidget(frame);

  auto* row = new QHBoxLayout(fraMiddle);
  row->setContentsMargins(kIndent, 0, 0, 0);
  row->addLayout(options);
  row->addWidget(divider);
  row->addWidget(patternStack_, 1);
  addGroup(tdlMiddle_, fraMiddle, true);
}

void DozevoviDecurrence::buildBottom() {
  tdlBottom_ = mv::dialogs::sectionLine(LoadResString(703), QStringLiteral("tdlBottom"), this);
  auto* fraBottom = named(new QWidget(this), QStringLiteral("fraBottom"));
  lblRangeStart_ = label(700, QStringLiteral("lblRangeStart"), fraBottom);
  dtpRangeStart_ = datePicker(QStringLiteral("dtpRangeStart"), fraBottom);
  lblRangeStart_->setBuddy(dtpRangeStart_);
  optRangeEnd_ = named(new QButtonGroup(this), QStringLiteral("optRangeEnd"));
  QRadioButton* ends[3];
  for (int i = 0; i < 3; ++i) {
    ends[i] = named(new QRadioButton(LoadResString(724 + i), fraBottom), QStringLiteral("optRangeEnd%1").arg(i));
    optRangeEnd_->addButton(ends[i], i);
  }
  txtRangeOccurences_ = numberBox(QStringLiteral("txtRangeOccurences"), fraBottom);
  txtRangeOccurences_->setText(QStringLiteral("10"));
  dtpRangeEnd_ = datePicker(QStringLiteral("dtpRangeEnd"), fraBottom);
  // Lets eventFilter() see keys pressed in the picker, so that typing a date also chooses the
  // End-by option.
  dtpRangeEnd_->installEventFilter(this);

  auto* grid = new QGridLayout(fraBottom);
  grid->setContentsMargins(kIndent, 0, 0, 0);
  grid->addWidget(lblRangeStart_, 0, 0);
  grid->addWidget(dtpRangeStart_, 0, 1);
  grid->setColumnMinimumWidth(2, 16);
  grid->addWidget(ends[0], 0, 3);
  grid->addWidget(ends[1], 1, 3);
  auto* afterRow = new QHBoxLayout;
  afterRow->addWidget(txtRangeOccurences_);
  afterRow->addWidget(label(727, QStringLiteral("lblOccurences"), fraBottom));
  afterRow->addStretch();
  grid->addLayout(afterRow, 1, 4);
  grid->addWidget(ends[2], 2, 3);
  grid->addWidget(dtpRangeEnd_, 2, 4, Qt::AlignLeft);
  grid->setColumnStretch(5, 1);
  addGroup(tdlBottom_, fraBottom, false);
}

void DozevoviDecurrence::addGroup(QWidget* line, QWidget* frame, bool spaceAfter) {
  // The constructor installs a QVBoxLayout before any group is built, which the static cast relies
  // on.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addWidget(line);
  layout->addWidget(frame);
  if (spaceAfter) layout->addSpacing(16);
}

// The top caption depends on the item's collection, so it is left to writeHeader().
void DozevoviDecurrence::setCaptions() {
  mv::dialogs::setSectionCaption(tdlMiddle_, LoadResString(702));
  mv::dialogs::setSectionCaption(tdlBottom_, LoadResString(703));
  writeHeader();
}

// ---- Fields to pattern ----

template <class F>
void DozevoviDecurrence::edit(const char* procedure, F&& write) {
  // Refresh() sets dates, and QDateEdit reports these just like a user's change. Without this
  // check, values from a half-written pane would go back into the pattern.
  if (refreshing_) return;
  mv::reportErrors(kModule, procedure, std::forward<F>(write));
}

// Both month interval boxes fall through to the last line, as they share one value. A new box
// needs its own branch here and in setValueOf(), or it would read and write the month interval.
qint32 DozevoviDecurrence::valueOf(const NumberBox* box) const {
  if (box == txtDayInterval_) return recurrence_->RecurrenceDay()->DayInterval();
  if (box == txtWeekInterval_) return recurrence_->RecurrenceWeek()->WeekInterval();
  if (box == txtMonthDayIndex_) return recurrence_->RecurrenceMonth()->DayInterval();
  if (box == txtRangeOccurences_) return recurrence_->EndIterations();
  return recurrence_->RecurrenceMonth()->MonthInterval();
}

void DozevoviDecurrence::setValueOf(NumberBox* box, qint32 value) {
  if (box == txtDayInterval_) {
    recurrence_->RecurrenceDay()->setDayInterval(value);
  } else if (box == txtWeekInterval_) {
    recurrence_->RecurrenceWeek()->setWeekInterval(value);
  } else if (box == txtMonthDayIndex_) {
    recurrence_->RecurrenceMonth()->setDayInterval(value);
  } else if (box == txtRangeOccurences_) {
    recurrence_->setEndIterations(value);
  } else {
    recurrence_->RecurrenceMonth()->setMonthInterval(value);
  }
}

// Writes the number and reads it back, so the limits stay with the pattern and are not repeated
// here.
void DozevoviDecurrence::numberEdited(NumberBox* box, qint32 value) {
  setValueOf(box, value);
  // A value the pattern corrected (0 becomes 1) shows corrected at once.
  const qint32 kept = valueOf(box);
  if (kept != value) {
    box->showValue(kept);
    // The copying in connectFields() follows only typed text, so a corrected value has to be
    // written to both boxes of the pair here.
    if (box == txtMonthInterval_[0] || box == txtMonthInterval_[1]) {
      for (NumberBox* pair : txtMonthInterval_) pair->showValue(kept);
    }
  }
}

// A box left without a usable number goes back to 1, not to its last good value. It then shows
// what the pattern made of that 1.
void DozevoviDecurrence::numberLeft(NumberBox* box) {
  edit("NumberBox_LostFocus", [&] {
    setValueOf(box, 1);
    box->showValue(valueOf(box));
    if (box == txtMonthInterval_[0] || box == txtMonthInterval_[1]) {
      for (NumberBox* pair : txtMonthInterval_) pair->showValue(valueOf(box));
    }
  });
}

void DozevoviDecurrence::connectFields() {
  // idClicked comes from a click or from click() in code, but not from setChecked(). Refresh() can
  // therefore check options without ending up here.
  connect(optMasterInterval_, &QButtonGroup::idClicked, this, [this](int kind) {
    edit("optMasterInterval_Click", [&] {
      recurrence_->setRecurrenceInterval(kind + 1);
      showPatternFrame(kind);
    });
  });
  connect(optDay_, &QButtonGroup::idClicked, this, [this](int mode) {
    edit("optDay_Click", [&] { recurrence_->RecurrenceDay()->setRecurrenceMode(mode + 1); });
  });
  connect(optMonth_, &QButtonGroup::idClicked, this, [this](int mode) {
    edit("optMonth_Click", [&] { recurrence_->RecurrenceMonth()->setRecurrenceMode(mode + 1); });
  });
  connect(optRangeEnd_, &QButtonGroup::idClicked, this, [this](int end) {
    edit("optRangeEnd_Click", [&] { recurrence_->setEndType(end + 1); });
  });

  // A key pressed in a box switches on the option the box belongs to (as a click on it would).
  auto switchOn = [this](NumberBox* box, QButtonGroup* group, int id) {
    connect(box, &NumberBox::keyPressed, this, [box, group, id] {
      // Clicking an option that is already checked would write its mode again with each key.
      if (group->checkedId() == id) return;
      // Kept because the click below may bring on a Refresh() that overwrites the box.
      const QString typed = box->text();
      group->button(id)->click();
      // The option shows the pattern's value again; a number still being typed ("-" of "-3") stays.
      if (!NumberBox::toNumber(typed)) box->setText(typed);
    });
  };
  // The week interval box belongs to no option and is left out. Each of the others names the
  // option of its own row, so the two month interval boxes switch on different ones.
  switchOn(txtDayInterval_, optDay_, 0);
  switchOn(txtMonthDayIndex_, optMonth_, 0);
  switchOn(txtMonthInterval_[0], optMonth_, 0);
  switchOn(txtMonthInterval_[1], optMonth_, 1);
  switchOn(txtRangeOccurences_, optRangeEnd_, 1);

  for (NumberBox* box : {txtDayInterval_, txtWeekInterval_, txtMonthDayIndex_, txtRangeOccurences_}) {
    connect(box, &NumberBox::numberTyped, this,
            [this, box](qint32 value) { edit("NumberBox_Change", [&] { numberEdited(box, value); }); });
    // numberLeft() goes through edit() itself and is not wrapped again.
    connect(box, &NumberBox::leftInvalid, this, [this, box] { numberLeft(box); });
  }
  for (int i = 0; i < 2; ++i) {
    NumberBox* box = txtMonthInterval_[i];
    NumberBox* other = txtMonthInterval_[1 - i];
    // The pair shows one value: each edit is copied into the other box.
    connect(box, &QLineEdit::textEdited, this, [other](const QString& text) {
      // setText() does not raise textEdited, so the copy does not bounce back to the first box.
      if (other->text() != text) other->setText(text);
    });
    connect(box, &NumberBox::numberTyped, this,
            [this, box](qint32 value) { edit("txtMonthInterval_Change", [&] { numberEdited(box, value); }); });
    connect(box, &NumberBox::leftInvalid, this, [this, box] { numberLeft(box); });
  }

  for (int day = 0; day < 7; ++day) {
    // clicked is not raised by setChecked(), so the ticks that Refresh() sets are not written
    // back.
    connect(chkWeekday_[day], &QCheckBox::clicked, this, [this, day](bool ticked) {
      edit("chkWeekday_Click", [&] { recurrence_->RecurrenceWeek()->setDay(day, ticked); });
    });
  }

  auto listChosen = [this](QComboBox* list, const char* procedure, void (CRecurrenceMonth::*write)(qint32)) {
    // activated is raised when the user chooses an entry, not when Refresh() sets the current
    // index.
    connect(list, &QComboBox::activated, this, [this, list, procedure, write](int index) {
      edit(procedure, [&] {
        list->setToolTip(index >= 0 ? list->itemText(index) : QString());
        if (index < 0) return;
        (recurrence_->RecurrenceMonth().get()->*write)(list->itemData(index).toInt());
        // The value is already in the pattern when the option is clicked, so a refresh this sets
        // off shows the new choice. Only a list used while the other option is checked needs the
        // click.
        if (optMonth_->checkedId() != 1) optMonth_->button(1)->click();
      });
    });
  };
  listChosen(cboMonthDayOrdinal_, "cboMonthDayOrdinal_Click", &CRecurrenceMonth::setDayOrdinal);
  listChosen(cboMonthDayPosition_, "cboMonthDayPosition_Click", &CRecurrenceMonth::setDayPosition);

  // Unlike the click signals above, dateChanged is also raised by setDate() in code. Refresh()
  // relies on edit() to ignore that, while pickStart() relies on it to reach startPicked().
  connect(dtpRangeStart_, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { edit("dtpRangeStart_Change", [&] { startPicked(date); }); });
  connect(dtpRangeEnd_, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { edit("dtpRangeEnd_Change", [&] { endPicked(date); }); });
}

// The pattern moves an end its start passes to a year after the start at once, so a step of the
// start picker through a later day (its month stepped up and back) would book a year. The end
// stays what the End-by picker shows; OK refuses it while the start is past it.
void DozevoviDecurrence::startPicked(const QDate& date) {
  {
    // While this is set, Refresh() leaves the End-by picker alone even if the pattern moves its
    // end. The rollback restores the flag also when setStartDate() throws, and it ends before
    // endPicked() runs.
    const QScopedValueRollback holding(holdingEnd_, true);
    recurrence_->setStartDate(mv::OleDate::fromDate(date));
  }
  // An end the user picked before the old start may now be after the new one.
  endPicked(dtpRangeEnd_->date());
}

// The pattern would put an end before its start a year after the start at once, so a step of the
// picker through an earlier day (the month stepped down before the day is typed) would book a year.
// Such an end stays in the picker only, for the user to go on editing; OK refuses it if it is still
// there.
void DozevoviDecurrence::endPicked(const QDate& date) {
  const double end = mv::OleDate::fromDate(date);
  // An end on the start day itself is accepted.
  if (end >= recurrence_->StartDate()) recurrence_->setEndDate(end);
  // Notes the pattern's end, not the picker's. With start 45000 and pattern end 45010, stepping
  // the picker to 44990 leaves the pattern at 45010 and notes 45010; Refresh() then finds no
  // change and the picker keeps 44990.
  shownEnd_ = recurrence_->EndDate();
}

// Goes through the picker so that the date takes the same path as one chosen by the user. A date
// already shown raises no signal, and the pattern is then not written.
void DozevoviDecurrence::pickStart(double date) { dtpRangeStart_->setDate(mv::OleDate::toDate(date)); }

bool DozevoviDecurrence::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dtpRangeEnd_ && event->type() == QEvent::KeyPress && optRangeEnd_->checkedId() != 2) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab, Backtab and Escape leave the field or the dialog and do not enter a date, so they do
    // not change the option.
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape) {
      optRangeEnd_->button(2)->click();
    }
  }
  // The key is not consumed: the picker still handles it after the option has been switched.
  return QWidget::eventFilter(watched, event);
}

// ---- Checks on OK ----

namespace {

// Whether the pattern gives a date besides the appointment's own, up to its end or, without one,
// up to the last day an appointment may have.
bool laysOutAnother(const CRecurrence& pattern, double appointmentDate) {
  // Set by the callback, which ignores the date it gets: one call is enough for a yes.
  bool another = false;
  RecurrenceSeries::expand(pattern, appointmentDate, pattern.StartDate(),
                           RecurrenceSeries::lastDateFor(pattern, mv::model::kMaxDate),
                           QLocale::system().firstDayOfWeek(), [&another](double) {
                             another = true;
                             return true;
                           });
  return another;
}

// The same without the pattern's end, asked only for its first two appointments, so a pattern that
// repeats is not walked to the last possible day.
bool laysOutAnotherWithoutEnd(const CRecurrence& pattern, double appointmentDate) {
  // The end is changed on a copy made through the XML form, so the edited pattern keeps its own
  // end and the pane is not refreshed.
  CRecurrence open;
  open.ImportXML(pattern.ExportXML());
  open.setEndType(recEndByInterval);
  // The first occurrence is the appointment itself; a second one shows that the pattern repeats.
  open.setEndIterations(2);
  return laysOutAnother(open, appointmentDate);
}

// Empty words are left out so that they add no extra blank: "a", "" and "b" give "a b".
QString joined(std::initializer_list<QString> words) {
  QStringList shown;
  for (const QString& word : words)
    if (!word.isEmpty()) shown << word;
  return shown.join(u' ');
}

}  // namespace

// Returns the text and the field to correct, or nothing when the pattern can be accepted. The
// order matters: an End-by date before the start and a day above 31 are refused before any dates
// are laid out, and only then is it worked out whether the end or the pattern itself is to blame.
std::optional<DozevoviDecurrence::Refusal> DozevoviDecurrence::refusal(double appointmentDate) const {
  const CRecurrence& p = *recurrence_;
  const Refusal endAfter{joined({LoadResString(725), QString::number(p.EndIterations()), LoadResString(727)}),
                         txtRangeOccurences_};
  const Refusal endBy{joined({LoadResString(726), dtpRangeEnd_->text()}), dtpRangeEnd_};
  // The picker may hold an end the pattern could not take yet: one before the start.
  if (p.EndType() == recEndByDate && mv::OleDate::fromDate(dtpRangeEnd_->date()) < p.StartDate()) return endBy;
  const auto& month = *p.RecurrenceMonth();
  const QString monthInterval = QString::number(month.MonthInterval());
  const Refusal monthDay{joined({LoadResString(712), QString::number(month.DayInterval()), LoadResString(713),
                                 monthInterval, LoadResString(714)}),
                         txtMonthDayIndex_};
  const bool dayOfMonth = p.RecurrenceInterval() == ricMonthly && month.RecurrenceMode() == rmcMonthInterval;
  // No month has such a day, so this is refused whatever the end.
  if (dayOfMonth && month.DayInterval() > 31) return monthDay;
  const bool ends = p.EndType() == recEndByInterval || p.EndType() == recEndByDate;
  // An end the user chose has to leave room for a further date, so the pattern is expanded as it
  // stands. Without an end, two occurrences are enough to ask for.
  if (ends ? laysOutAnother(p, appointmentDate) : laysOutAnotherWithoutEnd(p, appointmentDate)) return std::nullopt;
  // The end leaves no room when the pattern would go on without it; otherwise the pattern itself.
  if (ends && laysOutAnotherWithoutEnd(p, appointmentDate))
    return p.EndType() == recEndByInterval ? endAfter : endBy;
  // Reached when the pattern yields no further date even without its end. The texts are put
  // together from the captions of the option's row, so the message reads like the line on the
  // pane.
  switch (p.RecurrenceInterval()) {
    case ricDaily:
      if (p.RecurrenceDay()->RecurrenceMode() == rdcDayWeekdays) return Refusal{LoadResString(709), optDay_->button(1)};
      return Refusal{joined({LoadResString(707), QString::number(p.RecurrenceDay()->DayInterval()), LoadResString(708)}),
                     txtDayInterval_};
    case ricWeekly:
      return Refusal{joined({LoadResString(710), QString::number(p.RecurrenceWeek()->WeekInterval()),
                             LoadResString(711)}),
                     txtWeekInterval_};
    case ricMonthly:
      if (dayOfMonth) return monthDay;
      // The two lists are quoted as they are shown, and the first of them is the field returned.
      return Refusal{joined({LoadResString(715), cboMonthDayOrdinal_->currentText(), cboMonthDayPosition_->currentText(),
                             LoadResString(713), monthInterval, LoadResString(714)}),
                     cboMonthDayOrdinal_};
    // An interval outside the three kinds has no field to point at and is not refused.
    default:
      return std::nullopt;
  }
}

Qt::DayOfWeek DozevoviDecurrence::weekdayOfBox(int box, Qt::DayOfWeek firstDayOfWeek) {
  // Qt counts Monday as 1 to Sunday as 7, so the sum is taken from zero and wrapped. With Sunday
  // first, box 0 gives (6 + 0) % 7 + 1 = 7, Sunday, and box 1 gives 7 % 7 + 1 = 1, Monday.
  return static_cast<Qt::DayOfWeek>((static_cast<int>(firstDayOfWeek) - 1 + box) % 7 + 1);
}

// ---- Pattern to fields ----

void DozevoviDecurrence::showPatternFrame(int kind) {
  // checkedId() gives -1 while no option is checked; the frame shown then stays.
  if (kind >= 0 && kind < 3) patternStack_->setCurrentWidget(patternFrames_[kind]);
}

void DozevoviDecurrence::Refresh() {
  // A GoRefresh sent while the fields are being written does not start a second pass inside the
  // first.
  if (refreshing_) return;
  refreshing_ = true;
  mv::reportErrors(kModule, "Refresh", [&] {
    const CRecurrence& p = *recurrence_;
    const int kind = p.RecurrenceInterval() - 1;
    // A kind that is not allowed is not checked. The frame below follows the option actually
    // checked, so it matches the visible choice even where the pattern holds another kind.
    if (kind >= 0 && kind < 3 && allowed_[kind]) masterOptions_[kind]->setChecked(true);
    showPatternFrame(optMasterInterval_->checkedId());

    const auto& day = *p.RecurrenceDay();
    // button() returns null for an unknown mode, and the option checked before then stays.
    if (auto* option = optDay_->button(day.RecurrenceMode() - 1)) option->setChecked(true);
    txtDayInterval_->showValue(day.DayInterval());

    const auto& week = *p.RecurrenceWeek();
    txtWeekInterval_->showValue(week.WeekInterval());
    // The index is the box number, as in the click handler, and not a fixed weekday.
    for (int d = 0; d < 7; ++d) chkWeekday_[d]->setChecked(week.UseDay(d));

    const auto& month = *p.RecurrenceMonth();
    if (auto* option = optMonth_->button(month.RecurrenceMode() - 1)) option->setChecked(true);
    txtMonthDayIndex_->showValue(month.DayInterval());
    for (NumberBox* box : txtMonthInterval_) box->showValue(month.MonthInterval());
    // findData() gives -1 for a code the list does not hold, which leaves the list without a
    // choice.
    cboMonthDayOrdinal_->setCurrentIndex(cboMonthDayOrdinal_->findData(month.DayOrdinal()));
    cboMonthDayPosition_->setCurrentIndex(cboMonthDayPosition_->findData(month.DayPosition()));

    dtpRangeStart_->setDate(mv::OleDate::toDate(p.StartDate()));
    if (auto* option = optRangeEnd_->button(p.EndType() - 1)) {
      option->setChecked(true);
    } else if (auto* checked = optRangeEnd_->checkedButton()) {
      // No option stands for an unknown end type.
      optRangeEnd_->setExclusive(false);
      // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
      // this one call.
      checked->setChecked(false);
      optRangeEnd_->setExclusive(true);
    }
    if (p.EndType() == recEndByInterval) {
      txtRangeOccurences_->showValue(p.EndIterations());
    } else {
      // The box stands at 1 while another end is chosen, and so does the pattern's count: choosing
      // "End after" later starts from one occurrence.
      txtRangeOccurences_->showValue(1);
      recurrence_->setEndIterations(1);
    }
    // The picker follows the pattern's end when that changed, and otherwise keeps an end the user
    // is still editing.
    if (!holdingEnd_ && !mv::OleDate::equal(p.EndDate(), shownEnd_)) {
      dtpRangeEnd_->setDate(mv::OleDate::toDate(p.EndDate()));
      // Has to be noted here: the setDate() above runs with refreshing_ set, so endPicked() does
      // not get to record it.
      shownEnd_ = p.EndDate();
    }
  });
  // Stands outside the guarded block, so that a failure reported there does not leave the flag
  // set; with it set, edit() would ignore all further input.
  refreshing_ = false;
}

// ---- Header ----

void DozevoviDecurrence::writeHeader() {
  mv::reportErrors(kModule, "ScheduleItem", [&] {
    auto line = [](int textId, const QString& value) { return LoadResString(textId) + QStringLiteral(": ") + value; };
    QString noun;
    if (item_) {
      // The item's own collection comes first. The one given to setScheduleItem() serves an item
      // that has no parent.
      CScheduleCol* collection = item_->Parent() ? item_->Parent() : itemCollection_.data();
      if (collection) noun = collection->AppointmentsSingular();
    }
    mv::dialogs::setSectionCaption(tdlTop_, noun.isEmpty() ? LoadResString(369) : noun);
    // Without an item, the three lines stay in place and show text 311 for their values.
    if (!item_) {
      lblStartTimeHeader_->setText(line(700, LoadResString(311)));
      lblEndTimeHeader_->setText(line(701, LoadResString(311)));
      lblDurationHeader_->setText(line(308, LoadResString(311)));
      return;
    }
    const QString format = timeFormat_ == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
    const double start = item_->GetStartTime();
    const qint32 length = item_->Length();
    lblStartTimeHeader_->setText(line(700, mv::model::formatDate(start, format)));
    // Dates count in days and the length in minutes: 90 minutes after 0.5 (12:00) is 0.5 + 0.0625
    // = 0.5625, or 13:30. The divisor is a double because a whole-number division would drop any
    // part of a day.
    lblEndTimeHeader_->setText(line(701, mv::model::formatDate(start + length / 1440.0, format)));
    lblDurationHeader_->setText(line(308, QString::number(length) + u' ' + LoadResString(728)));
  });
}

void DozevoviDecurrence::setScheduleItem(const std::shared_ptr<CScheduleEl>& value, CScheduleCol* collection) {
  item_ = value;
  itemCollection_ = collection;
  writeHeader();
  emit propertyChanged(QStringLiteral("ScheduleItem"));
}

// ---- Properties ----

void DozevoviDecurrence::setTimeFormat(qint32 value) {
  timeFormat_ = value;
  emit propertyChanged(QStringLiteral("TimeFormat"));
}

void DozevoviDecurrence::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    // Does nothing while no ScheduleDialogs is current.
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

void DozevoviDecurrence::setAllowDaily(bool value) { setAllowed(0, value, kAllowNames[0]); }
void DozevoviDecurrence::setAllowWeekly(bool value) { setAllowed(1, value, kAllowNames[1]); }
void DozevoviDecurrence::setAllowMonthly(bool value) { setAllowed(2, value, kAllowNames[2]); }

void DozevoviDecurrence::setAllowed(int kind, bool value, const char* name) {
  // The change is tried on a copy, so a refused one leaves allowed_ as it was.
  std::array<bool, 3> wanted = allowed_;
  wanted[kind] = value;
  // At least one kind has to stay allowed. To go from daily only to weekly only, allow weekly
  // first and then take daily away. The exception is thrown outside reportErrors() and so goes to
  // the caller.
  if (!wanted[0] && !wanted[1] && !wanted[2]) throw mv::MvError::plain(ResText(424));
  allowed_ = wanted;
  mv::reportErrors(kModule, name, [&] { applyAllowed(); });
  emit propertyChanged(QString::fromLatin1(name));
}

void DozevoviDecurrence::applyAllowed() {
  // A hidden option takes no place: the allowed ones stack from the top.
  for (int kind = 0; kind < 3; ++kind) masterOptions_[kind]->setVisible(allowed_[kind]);
  const int chosen = optMasterInterval_->checkedId();
  // The checked kind is still allowed, so the pattern is left untouched.
  if (chosen >= 0 && allowed_[chosen]) return;
  for (int kind = 0; kind < 3; ++kind) {
    if (!allowed_[kind]) continue;
    // setChecked() raises no idClicked, so the pattern and the frame, which a click would also
    // change, are set by hand below.
    masterOptions_[kind]->setChecked(true);
    recurrence_->setRecurrenceInterval(kind + 1);
    showPatternFrame(kind);
    return;
  }
}

void DozevoviDecurrence::InitProperties() {
  mv::reportErrors(kModule, "InitProperties", [&] {
    allowed_ = {true, true, true};
    timeFormat_ = Hour12;
    // A newly placed control starts with a new pattern.
    CRecurrence* old = recurrence_;
    // The member points to the new pattern before the old one is deleted. Pointers to the old
    // pattern fetched earlier are invalid after this call, and the signal has to be connected
    // anew.
    recurrence_ = new CRecurrence(this);
    connect(recurrence_, &CRecurrence::GoRefresh, this, &DozevoviDecurrence::Refresh);
    delete old;
    // Forgets the end noted for the old pattern. If the new pattern happened to have the same end,
    // Refresh() would see no change and leave the picker on a date the user was still editing.
    shownEnd_ = -1;
    applyAllowed();
    Refresh();
  });
}

void DozevoviDecurrence::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "ReadProperties", [&] {
    std::array<bool, 3> read{};
    // A missing entry reads as true, so an empty bag allows all three kinds.
    for (int kind = 0; kind < 3; ++kind) read[kind] = bag.ReadProperty(QLatin1String(kAllowNames[kind]), true).toBool();
    // A bag that allows no kind at all is read as the default.
    if (read[0] || read[1] || read[2]) allowed_ = read;
    timeFormat_ = bag.ReadProperty(QStringLiteral("TimeFormat"), qint32{Hour12}).toInt();
    // May move the pattern to the first allowed kind when the checked one is no longer allowed;
    // Refresh() then shows the outcome.
    applyAllowed();
    Refresh();
  });
}

void DozevoviDecurrence::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "WriteProperties", [&] {
    // The defaults passed here and below have to agree with those in ReadProperties(), or a value
    // equal to one of them could come back as the other.
    for (int kind = 0; kind < 3; ++kind) bag.WriteProperty(QLatin1String(kAllowNames[kind]), allowed_[kind], true);
    bag.WriteProperty(QStringLiteral("TimeFormat"), timeFormat_, qint32{Hour12});
  });
}
