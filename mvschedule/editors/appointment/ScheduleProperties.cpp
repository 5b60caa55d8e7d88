// The appointment editor: its widgets and their layout, its properties, loading an item into the
// fields and the coupling between the fields. Checking and saving are in SchedulePropertiesSave.cpp.
#include "mvschedule/editors/appointment/ScheduleProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimeEdit>
#include <cmath>
#include <utility>

#include "mvschedule/editors/EditorIcons.h"
#include "mvschedule/editors/appointment/SchedulePropertiesUi.h"
#include "platform/ControlSupport.h"
#include "mvschedule/editors/controls/Header.h"
#include "mvschedule/editors/controls/ThreeDLine.h"
#include "mvschedule/editors/recurrence/frmRecurrence.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/WidgetGlobals.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

constexpr char kModule[] = "ScheduleProperties";
constexpr qint32 kMinutesPerDay = 1440;
constexpr int kDesignedFieldHeight = 21;  // 315 twips
constexpr int kMaxDisplayText = 16384;

// Designed positions inside the frames (twips).
constexpr qint32 kFieldLeft = 1395;
// Label width and spacing give 1335 + 60 = 1395, the designed kFieldLeft. measureColumns keeps
// this relation when a caption needs more room.
constexpr qint32 kLabelWidth = 1335;
constexpr qint32 kFieldHeight = 315;
constexpr qint32 kDateWidth = 1620;
constexpr qint32 kTimeWidth = 1380;
constexpr qint32 kListWidth = 3000;
constexpr qint32 kSpacing = 60;
constexpr qint32 kRowTop = 60;
constexpr qint32 kSecondRowTop = 435;
constexpr qint32 kStartLabelLeft = 300;  // right of the clock picture
constexpr qint32 kGroupGap = 120;
constexpr qint32 kAlarmGap = 420;        // the bell picture sits in it

// The object name equals the member's name, so a field can be found by name from outside. The
// parent owns the widget.
template <class W>
W* named(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QFrame* frame(QWidget* parent, const char* name) {
  auto* f = named<QFrame>(parent, name);
  f->setFrameShape(QFrame::NoFrame);
  return f;
}

// The text of a name cut to its first line.
QString oneLine(const QString& text) { return Globals::FormatToOneLine(text); }

QTime timeOfDay(double value) { return mv::OleDate::toTime(value); }

double timeValue(const QTime& time) { return mv::OleDate::fromTime(time); }

}  // namespace

// The order matters: the widgets get their first values before the signals are connected, so
// building them does not count as a change by the user. InitProperties comes last because it
// writes to the widgets and ends in the first Refresh.
ScheduleProperties::ScheduleProperties(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui>()) {
  setObjectName(QStringLiteral("ScheduleProperties"));
  buildUi();
  connectFields();
  InitProperties();
}

// The focus signal must not reach a half-destroyed editor.
ScheduleProperties::~ScheduleProperties() { disconnect(qApp, nullptr, this, nullptr); }

// ---- Widgets ----

void ScheduleProperties::buildUi() {
  Ui& u = *ui_;
  u.fraWarning = frame(this, "fraWarning");
  u.hdrWarning = named<Header>(u.fraWarning, "hdrWarning");
  u.hdrWarning->setHeaderBackColor(0xC0FFFF);
  u.hdrWarning->setHeaderForeColor(0);
  u.hdrWarning->setFont(mv::controls::derivedFont(font(), QStringLiteral("Arial"), 8.25, false));
  u.hdrWarning->setIconSize(hiSmallIcon);
  u.hdrWarning->setBorderStyle(bcFixedSingle);
  u.hdrWarning->setHasSpacer(false);
  u.hdrWarning->setIconAlignment(iaLeft);
  u.hdrWarning->setCaption(QStringLiteral("This is a warning message."));

  u.fraMain = frame(this, "fraMain");
  QWidget* main = u.fraMain;

  u.fraSubject = frame(main, "fraSubject");
  u.lblSubjectHeader = named<QLabel>(u.fraSubject, "lblSubjectHeader");
  u.txtSubject = named<QLineEdit>(u.fraSubject, "txtSubject");
  u.cboSubject = named<QComboBox>(u.fraSubject, "cboSubject");
  // One of the two subject fields shows at a time; setSubjectCombo swaps them, and applyLayout
  // gives both the same rectangle.
  u.cboSubject->hide();

  u.fraRoom = frame(main, "fraRoom");
  u.lblRoomHeader = named<QLabel>(u.fraRoom, "lblRoomHeader");
  u.cboRoom = named<QComboBox>(u.fraRoom, "cboRoom");

  u.fraTime = frame(main, "fraTime");
  u.imgTime = named<QLabel>(u.fraTime, "imgTime");
  u.lblStartTimeHeader = named<QLabel>(u.fraTime, "lblStartTimeHeader");
  u.dtpStartDate = named<QDateEdit>(u.fraTime, "dtpStartDate");
  u.dtpEndDate = named<QDateEdit>(u.fraTime, "dtpEndDate");
  for (QDateEdit* picker : {u.dtpStartDate, u.dtpEndDate}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(Globals::ShortDateFormat(QLocale()));
    // clearFields shows the base date as the empty value, so the pickers must accept it; a later
    // minimum would replace it with another date.
    picker->setMinimumDate(mv::OleDate::baseDate());
  }
  u.dtpStartTime = named<QTimeEdit>(u.fraTime, "dtpStartTime");
  u.dtpEndTime = named<QTimeEdit>(u.fraTime, "dtpEndTime");
  // Stepping past 23:59 goes on at 0:00 instead of stopping. fillFields and CheckTimeBoundry
  // likewise work with times that pass midnight.
  for (QTimeEdit* picker : {u.dtpStartTime, u.dtpEndTime}) picker->setWrapping(true);
  u.chkAllDay = named<QCheckBox>(u.fraTime, "chkAllDay");
  u.cmdRecurrence = named<QPushButton>(u.fraTime, "cmdRecurrence");
  u.cmdRecurrence->setIcon(EditorIcons::icon(EditorIcons::Kind::Recurrence));
  u.hdrRecurrenceMsg = named<Header>(u.fraTime, "hdrRecurrenceMsg");
  u.hdrRecurrenceMsg->setHeaderBackColor(0xC0FFFF);
  u.hdrRecurrenceMsg->setHeaderForeColor(0);
  u.hdrRecurrenceMsg->setFont(mv::controls::derivedFont(font(), QStringLiteral("Arial"), 8.25, false));
  u.hdrRecurrenceMsg->setIconSize(hiSmallIcon);
  u.hdrRecurrenceMsg->setBorderStyle(bcFixedSingle);
  u.hdrRecurrenceMsg->setHasSpacer(false);
  u.hdrRecurrenceMsg->setIconAlignment(iaLeft);
  u.hdrRecurrenceMsg->setCaption(QStringLiteral("<Recurrence Message>"));
  u.hdrRecurrenceMsg->hide();

  u.fraPriorityAlarm = frame(main, "fraPriorityAlarm");
  u.lblPriorityHeader = named<QLabel>(u.fraPriorityAlarm, "lblPriorityHeader");
  u.txtPriority = named<QLineEdit>(u.fraPriorityAlarm, "txtPriority");
  u.txtPriority->setMaxLength(50);
  // Whole numbers only: the priority is stored as one.
  u.txtPriority->setValidator(new QIntValidator(u.txtPriority));
  u.imgAlarm = named<QLabel>(u.fraPriorityAlarm, "imgAlarm");
  u.chkAlarm = named<QCheckBox>(u.fraPriorityAlarm, "chkAlarm");

  u.fraDisplayText = frame(main, "fraDisplayText");
  u.txtDisplayText = named<QPlainTextEdit>(u.fraDisplayText, "txtDisplayText");
  u.txtDisplayText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  u.txtDisplayText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next field instead of putting a tab character into the text.
  u.txtDisplayText->setTabChangesFocus(true);

  u.fraProvider = frame(main, "fraProvider");
  u.lblProviderHeader = named<QLabel>(u.fraProvider, "lblProviderHeader");
  u.cboProvider = named<QComboBox>(u.fraProvider, "cboProvider");

  u.fraCategory = frame(main, "fraCategory");
  u.lblCategoryHeader = named<QLabel>(u.fraCategory, "lblCategoryHeader");
  u.cboCategory = named<QComboBox>(u.fraCategory, "cboCategory");
  u.cmdCustomButton = named<QPushButton>(u.fraCategory, "cmdCustomButton");

  u.Line1 = named<ThreeDLine>(main, "Line1");
  u.Line2 = named<ThreeDLine>(main, "Line2");
  u.Line3 = named<ThreeDLine>(main, "Line3");

  u.lblSubjectHeader->setBuddy(u.txtSubject);
  u.lblRoomHeader->setBuddy(u.cboRoom);
  u.lblStartTimeHeader->setBuddy(u.dtpStartDate);
  u.lblPriorityHeader->setBuddy(u.txtPriority);
  u.lblProviderHeader->setBuddy(u.cboProvider);
  u.lblCategoryHeader->setBuddy(u.cboCategory);

  // Keyboard order follows the column, top to bottom.
  QWidget* order[] = {u.txtSubject,  u.cboSubject,  u.cboRoom,        u.dtpStartDate,    u.dtpStartTime,
                      u.chkAllDay,   u.dtpEndDate,  u.dtpEndTime,     u.cmdRecurrence,   u.txtPriority,
                      u.chkAlarm,    u.txtDisplayText, u.cboProvider, u.cboCategory,     u.cmdCustomButton};
  // setTabOrder links two widgets at a time, so the array is chained pair by pair. A new field has
  // to be entered at its place in the array to be reached in order.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  setFocusProxy(u.txtSubject);
  applyTimeFormat();
  applyPictures();
}

// Drawn again by changeEvent, since a finished pixmap does not follow a change of palette by
// itself.
void ScheduleProperties::applyPictures() {
  const qreal ratio = devicePixelRatioF();
  ui_->imgTime->setPixmap(EditorIcons::pixmap(EditorIcons::Kind::Clock, 16, ratio));
  ui_->imgAlarm->setPixmap(EditorIcons::pixmap(EditorIcons::Kind::Bell, 16, ratio));
}

void ScheduleProperties::connectFields() {
  Ui& u = *ui_;
  connect(u.txtSubject, &QLineEdit::textChanged, this, &ScheduleProperties::markChanged);
  connect(u.cboSubject, &QComboBox::currentIndexChanged, this, &ScheduleProperties::markChanged);
  connect(u.txtPriority, &QLineEdit::textChanged, this, &ScheduleProperties::markChanged);
  // The document is changed again only once it has finished the change that was just made.
  connect(u.txtDisplayText->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { lastInsert_ = {position, added}; });
  // Runs after contentsChange has noted what was put in, and cuts the surplus before the change is
  // marked. The cut raises both signals once more, now with 0 characters added, so the nested call
  // to limitDisplayText ends at once.
  connect(u.txtDisplayText, &QPlainTextEdit::textChanged, this, [this] {
    limitDisplayText();
    markChanged();
  });
  connect(u.chkAlarm, &QCheckBox::toggled, this, &ScheduleProperties::markChanged);
  // clicked comes from the user alone, while toggled also follows setChecked. Loading an item
  // therefore marks through toggled but does not run the step that shows or hides the time fields.
  connect(u.chkAllDay, &QCheckBox::clicked, this, &ScheduleProperties::onAllDayClicked);
  connect(u.chkAllDay, &QCheckBox::toggled, this, &ScheduleProperties::markChanged);
  connect(u.dtpStartTime, &QTimeEdit::timeChanged, this, &ScheduleProperties::onStartTimeChanged);
  connect(u.dtpEndTime, &QTimeEdit::timeChanged, this, &ScheduleProperties::onEndTimeChanged);
  // Taken before the signal is connected, so the first change of the date already has a correct
  // previous date to measure the item's days from.
  startDateShown_ = u.dtpStartDate->date();
  connect(u.dtpStartDate, &QDateEdit::dateChanged, this, &ScheduleProperties::onStartDateChanged);
  connect(u.dtpEndDate, &QDateEdit::dateChanged, this, &ScheduleProperties::markChanged);
  // editingFinished comes when the focus leaves a picker or Enter is pressed, which checks the
  // times once more after typing is over.
  for (QTimeEdit* picker : {u.dtpStartTime, u.dtpEndTime})
    connect(picker, &QTimeEdit::editingFinished, this, &ScheduleProperties::CheckTimeBoundry);
  for (QComboBox* list : {u.cboRoom, u.cboCategory, u.cboProvider})
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { onListChosen(list); });
  connect(u.cmdCustomButton, &QPushButton::clicked, this, &ScheduleProperties::CustomButtonClick);
  connect(u.cmdRecurrence, &QPushButton::clicked, this, [this] {
    mv::reportErrors(kModule, "cmdRecurrence_Click", [&] { EditRecurrence(); });
  });
  connect(u.hdrWarning, &Header::Click, this, &ScheduleProperties::WarningClick);
  connect(u.hdrWarning, &Header::MouseDown, this, &ScheduleProperties::WarningMouseDown);
  connect(u.hdrWarning, &Header::MouseMove, this, &ScheduleProperties::WarningMouseMove);
  connect(u.hdrWarning, &Header::MouseUp, this, &ScheduleProperties::WarningMouseUp);
  // The focus step also runs whenever the focus enters the editor from outside.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const bool wasInside = old && isAncestorOf(old);
    if (now && isAncestorOf(now) && !wasInside) focusStep();
  });
}

// ---- Owner ----

Schedule* ScheduleProperties::owner() const {
  // Goes from the item to its collection and on to the collection's parent. The result is null
  // without an item, for an item in no collection, and for a collection whose parent is no
  // Schedule, so callers have to test it.
  if (!item_) return nullptr;
  CScheduleCol* items = item_->Parent();
  if (!items) return nullptr;
  return qobject_cast<Schedule*>(items->Parent());
}

qint32 ScheduleProperties::ownerIncrement() const {
  const Schedule* schedule = owner();
  // Without a Schedule one minute is used, which is enough to put an end after its start.
  return schedule ? static_cast<qint32>(schedule->ScheduleIncrement()) : 1;
}

bool ScheduleProperties::IsGroup() const {
  // A series edit with a single item in its group does not count as a group, so its dates and
  // start time can still be edited.
  if (!useRecurrentSeries_ || !item_ || !item_->Parent()) return false;
  return item_->Parent()->GroupCount(item_->GroupId()) > 1;
}

// fillFields relies on this before it uses the item and the three collections; if one is missing,
// the fields are cleared and disabled.
bool ScheduleProperties::complete() const { return item_ && categories_ && providers_ && rooms_; }

// ---- Setters ----

template <class F>
void ScheduleProperties::set(const char* name, F&& body) {
  // Held in a local variable because constData points into it and has to stay valid for the whole
  // call.
  const QByteArray procedure = QByteArray(name) + " [Let]";
  mv::reportErrors(kModule, procedure.constData(), std::forward<F>(body));
  // Sent whether or not the value differs from the old one. A return inside the body leaves just
  // the body, so setSubjectCombo with an empty list still gets here.
  emit propertyChanged(QString::fromLatin1(name));
}

// The Allow switches of the field groups: store, then the layout step.
void ScheduleProperties::setLayoutSwitch(const char* name, bool& field, bool value) {
  set(name, [&] {
    field = value;
    layoutStep();
  });
}

// The caption texts: store, captions only, then Refresh.
void ScheduleProperties::setCaptionText(const char* name, QString& field, const QString& value) {
  set(name, [&] {
    field = value;
    applyCaptions(true);
    Refresh();
  });
}

void ScheduleProperties::setSubjectCombo(const QString& value) {
  set("SubjectCombo", [&] {
    subjectCombo_ = value.trimmed();
    Ui& u = *ui_;
    // Clearing and filling the list would otherwise raise currentIndexChanged and mark the
    // appointment as changed.
    const QSignalBlocker block(u.cboSubject);
    u.cboSubject->clear();
    if (subjectCombo_.isEmpty()) {
      u.cboSubject->hide();
      u.txtSubject->show();
      setFocusProxy(u.txtSubject);
      return;
    }
    // Semicolons at the ends are optional: "A;B" and ";A;B;" both become ";A;B;", are cut to "A;B"
    // and give the entries A and B. Just one is taken off at each end, so ";;A" begins with an
    // empty entry.
    QString framed = subjectCombo_;
    if (!framed.startsWith(u';')) framed.prepend(u';');
    if (!framed.endsWith(u';')) framed.append(u';');
    const QString inner = framed.mid(1, framed.size() - 2);
    u.cboSubject->addItems(inner.split(u';'));
    u.txtSubject->hide();
    u.cboSubject->show();
    setFocusProxy(u.cboSubject);
    // The new list knows nothing of the item's subject yet, so it is chosen again, or added as an
    // extra entry if the list lacks it.
    if (item_) chooseSubject();
  });
}

qint32 ScheduleProperties::DayLength() const {
  // A property bag can bring in 0 or less, as ReadProperties stores the number unchecked. The
  // getter turns that into 1 and keeps it, which is why a const method writes the member.
  if (dayLength_ <= 0) dayLength_ = 1;
  return dayLength_;
}

void ScheduleProperties::setDayLength(qint32 value) {
  if (value < 1 || value > 24) throw mv::MvError(mv::MvError::kSubscriptOutOfRange, ResText(404));
  // Both checks stand outside set, so a refused length throws to the caller with nothing stored or
  // announced. With a start of 8:00 there are 1440 - 480 = 960 minutes left, so 16 hours pass and
  // 17 throw.
  const qint32 startMinutes = timeOfDay(startTime_).msecsSinceStartOfDay() / 60000;
  if (kMinutesPerDay - startMinutes < value * 60) throw ResError(405);
  set("DayLength", [&] {
    dayLength_ = value;
    CheckTimeBoundry();
  });
}

void ScheduleProperties::setStartTime(const QVariant& value) {
  // Converts the value and leaves the check for a full hour to the overload below; what cannot be
  // read as a date throws before anything is changed.
  const std::optional<double> date = Globals::ToDate(value);
  if (!date) throw mv::MvError::plain(QStringLiteral("Invalid property value!"));
  setStartTime(*date);
}

void ScheduleProperties::setStartTime(double value) {
  // The date part is dropped, and the time must be a full hour because the day's hours are counted
  // in whole hours from it.
  const QTime time = timeOfDay(value);
  if (time.minute() != 0 || time.second() != 0) throw ResError(402);
  set("StartTime", [&] {
    startTime_ = timeValue(time);
    // The start wins over the length: a start of 18:00 with a length of 10 leaves 360 minutes,
    // less than 600, so the length becomes 6. The day's window thus ends at midnight at the
    // latest.
    const qint32 toMidnight = kMinutesPerDay - time.hour() * 60;
    if (toMidnight < DayLength() * 60) dayLength_ = toMidnight / 60;
    CheckTimeBoundry();
  });
}

void ScheduleProperties::setEnforceTimeLimits(bool value) {
  set("EnforceTimeLimits", [&] {
    enforceTimeLimits_ = value;
    // Switching the limits on affects times the user has changed; a stored item's untouched times
    // stay as loaded.
    CheckTimeBoundry();
  });
}

void ScheduleProperties::setRecurrenceDialogFloater(bool value) {
  set("RecurrenceDialogFloater", [&] { recurrenceDialogFloater_ = value; });
}

bool ScheduleProperties::EditRecurrence() {
  return mv::reportErrors(kModule, "EditRecurrence", false, [&] {
    // A listener can set cancel to keep the built-in dialog from opening, for example to show its
    // own. The method then answers false, as it does when the dialog ends without a pattern.
    bool cancel = false;
    emit RecurrenceClick(cancel);
    if (cancel) return false;
    const Ui& u = *ui_;
    // The pattern first moves along with the date now in the fields, so the dialog opens with the
    // start the user sees there.
    followAppointmentDate();
    // The dialog works on its own copy: a cancelled dialog leaves the pattern chosen before as it was.
    std::unique_ptr<CRecurrence> pattern = frmRecurrence::EditRecurrence(
        this, timeFormat_, item_, mv::OleDate::fromDate(u.dtpStartDate->date()),
        mv::OleDate::fromTime(u.dtpStartTime->time()), ApptLength(), recurrence_.get(),
        recurrence_ ? patternStart() : 0, recurrenceDialogFloater_);
    if (!pattern) return false;
    setRecurrence(std::move(pattern));
    setChanged(true);
    return true;
  });
}

void ScheduleProperties::setIconWarning(const QPixmap& value) {
  set("IconWarning", [&] {
    // The value is stored as given, also when it is null. The header then shows the built-in
    // picture, but WriteProperties still writes the empty one, so the default is not saved as if
    // the host had chosen it.
    iconWarning_ = value;
    ui_->hdrWarning->setIcon(value.isNull() ? EditorIcons::pixmap(EditorIcons::Kind::Warning, 16, devicePixelRatioF())
                                            : value);
  });
}

void ScheduleProperties::setIconRecurrence(const QPixmap& value) {
  set("IconRecurrence", [&] {
    iconRecurrence_ = value;
    ui_->hdrRecurrenceMsg->setIcon(
        value.isNull() ? EditorIcons::pixmap(EditorIcons::Kind::Warning, 16, devicePixelRatioF()) : value);
  });
}

void ScheduleProperties::setGroupApptKeys(std::shared_ptr<CAppointmentDetailCol> keys) {
  // The keys are shared with the caller. No propertyChanged follows, unlike in the setters that go
  // through set.
  groupApptKeys_ = std::move(keys);
}

void ScheduleProperties::setRecurrence(std::unique_ptr<CRecurrence> pattern) {
  recurrence_ = std::move(pattern);
  // The date shown at this moment becomes the anchor from which patternStart counts later changes.
  // It must be renewed with the pattern, or the new one would be moved by days counted for the old
  // one.
  recurrenceAnchor_ = mv::OleDate::fromDate(ui_->dtpStartDate->date());
}

double ScheduleProperties::patternStart() const {
  // Needs a pattern. One that starts on the 10th, chosen while the fields showed the 8th, starts
  // on the 13th once they show the 11th. Rounding the difference makes the move a whole number of
  // days.
  return recurrence_->StartDate() +
         std::nearbyint(mv::OleDate::fromDate(ui_->dtpStartDate->date()) - recurrenceAnchor_);
}

bool ScheduleProperties::startPassesChosenEnd() const {
  // Asks about the start as it would be after the move, not the one stored in the pattern. An end
  // on the day of the start still passes.
  return recurrence_ && recurrence_->EndType() == recEndByDate && patternStart() > recurrence_->EndDate();
}

// A pattern is chosen for the appointment's date as the fields had it then. When that date is
// changed afterwards, the pattern's start moves by as many days, so the series starts from the
// date the appointment is saved with. An end the user chose by date stays where they put it (an
// end the pattern does not use moves along); a start that would pass it stays until the user
// moves the appointment back or chooses another end, and the save refuses it meanwhile.
void ScheduleProperties::followAppointmentDate() {
  // Leaving here keeps the old anchor too, so the move stays pending: once the date is back before
  // the chosen end, the next call counts the full distance again.
  if (!recurrence_ || startPassesChosenEnd()) return;
  CRecurrence& pattern = *recurrence_;
  // Read before the anchor is renewed, since patternStart measures from the anchor; afterwards the
  // distance would come out as 0.
  const double start = patternStart();
  const double days = start - pattern.StartDate();
  recurrenceAnchor_ = mv::OleDate::fromDate(ui_->dtpStartDate->date());
  if (days == 0) return;
  if (pattern.EndType() == recEndByDate) {
    pattern.setStartDate(start);
    return;
  }
  const double end = pattern.EndDate() + days;
  // In this order the end is never before the start on the way, which would move it a year on.
  if (days > 0) {
    // Take a pattern from the 10th to the 20th moved by 15 days: setting the start first would put
    // it on the 25th, past the old end. With the end first, the pattern passes through 10th to
    // 35th day and then 25th to 35th.
    pattern.setEndDate(end);
    pattern.setStartDate(start);
  } else {
    pattern.setStartDate(start);
    pattern.setEndDate(end);
  }
}

void ScheduleProperties::setAllowActivities(bool value) {
  set("AllowActivities", [&] {
    allowActivities_ = value;
    // Hidden directly, before the label rule asks which fields of the time row are showing.
    if (!value) ui_->dtpEndDate->hide();
    applyStartLabelRule();
    layoutStep();
  });
}

void ScheduleProperties::setSubjectText(const QString& value) { setCaptionText("SubjectText", subjectText_, value); }

void ScheduleProperties::setAlarmText(const QString& value) { setCaptionText("AlarmText", alarmText_, value); }

void ScheduleProperties::setAllDayText(const QString& value) { setCaptionText("AllDayText", allDayText_, value); }

void ScheduleProperties::setPriorityText(const QString& value) { setCaptionText("PriorityText", priorityText_, value); }

void ScheduleProperties::setAllowDate(bool value) { setLayoutSwitch("AllowDate", allowDate_, value); }

void ScheduleProperties::setViewMode(qint32 value) {
  set("ViewMode", [&] {
    viewMode_ = value;
    // Refresh does this as well, but returns at once while the properties are not loaded; the
    // button must follow the view mode in that case too.
    setupRecurrences();
    Refresh();
  });
}

void ScheduleProperties::setAllowCustomButton(bool value) { setLayoutSwitch("AllowCustomButton", allowCustomButton_, value); }

QString ScheduleProperties::CustomButtonText() const { return ui_->cmdCustomButton->text(); }

void ScheduleProperties::setCustomButtonText(const QString& value) {
  set("CustomButtonText", [&] { ui_->cmdCustomButton->setText(value); });
}

void ScheduleProperties::setUseRecurrentSeries(bool value) {
  set("UseRecurrentSeries", [&] {
    useRecurrentSeries_ = value;
    Refresh();
  });
}

void ScheduleProperties::setAllowRecurrences(bool value) {
  set("AllowRecurrences", [&] {
    allowRecurrences_ = value;
    setupRecurrences();
  });
}

void ScheduleProperties::setConflictWarn(bool value) {
  set("ConflictWarn", [&] { conflictWarn_ = value; });
}

CProviderCol* ScheduleProperties::Providers() const { return providers_; }
CCategoryCol* ScheduleProperties::Categories() const { return categories_; }
CRoomCol* ScheduleProperties::Rooms() const { return rooms_; }

// Unlike the setters for categories and rooms, this one does not refresh: the list and the enabled
// state of the fields follow at the next Refresh.
void ScheduleProperties::setProviders(CProviderCol* value) {
  set("Providers", [&] { providers_ = value; });
}

void ScheduleProperties::setAllowProvider(bool value) { setLayoutSwitch("AllowProvider", allowProvider_, value); }

void ScheduleProperties::setAllowPriority(bool value) { setLayoutSwitch("AllowPriority", allowPriority_, value); }

void ScheduleProperties::setAllowAlarm(bool value) { setLayoutSwitch("AllowAlarm", allowAlarm_, value); }

void ScheduleProperties::setAllowSubject(bool value) { setLayoutSwitch("AllowSubject", allowSubject_, value); }

// The answer can differ from the stored switch: views 0 and 3 and the edit of a whole group have
// no room field. The layout asks this getter, while WriteProperties saves allowRoom_ itself.
bool ScheduleProperties::AllowRoom() const {
  if ((useRecurrentSeries_ && IsGroup()) || viewMode_ == 0 || viewMode_ == 3) return false;
  return allowRoom_;
}

void ScheduleProperties::setAllowRoom(bool value) { setLayoutSwitch("AllowRoom", allowRoom_, value); }

void ScheduleProperties::setAllowTime(bool value) { setLayoutSwitch("AllowTime", allowTime_, value); }

void ScheduleProperties::setAllowDisplayText(bool value) { setLayoutSwitch("AllowDisplayText", allowDisplayText_, value); }

void ScheduleProperties::setAllowCategory(bool value) { setLayoutSwitch("AllowCategory", allowCategory_, value); }

void ScheduleProperties::setChanged(bool value) {
  // Both signals mark a switch between changed and unchanged, in either direction. Further edits
  // of an appointment already marked as changed send nothing.
  if (value == changed_) return;
  changed_ = value;
  emit Changed();
  emit propertyChanged(QStringLiteral("Changed"));
}

void ScheduleProperties::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

QString ScheduleProperties::WarningMessage() const { return ui_->hdrWarning->Caption(); }

void ScheduleProperties::setWarningMessage(const QString& value) {
  set("WarningMessage", [&] { ui_->hdrWarning->setCaption(value); });
}

void ScheduleProperties::setAllowWarning(bool value) { setLayoutSwitch("AllowWarning", allowWarning_, value); }

void ScheduleProperties::setAllowEventHeader(bool value) {
  set("AllowEventHeader", [&] {
    allowEventHeader_ = value;
    Refresh();
  });
}

void ScheduleProperties::setTimeFormat(qint32 value) {
  set("TimeFormat", [&] {
    timeFormat_ = value;
    applyTimeFormat();
    Refresh();
  });
}

void ScheduleProperties::setCategories(CCategoryCol* value) {
  set("Categories", [&] {
    categories_ = value;
    if (value) ui_->lblCategoryHeader->setText(value->Name() + QStringLiteral(": "));
    Refresh();
  });
}

void ScheduleProperties::setRooms(CRoomCol* value) {
  set("Rooms", [&] {
    rooms_ = value;
    Refresh();
  });
}

void ScheduleProperties::setReadOnly(bool value) {
  set("ReadOnly", [&] {
    readOnly_ = value;
    Refresh();
  });
}

void ScheduleProperties::setSelectedItem(const std::shared_ptr<CScheduleEl>& value) {
  set("SelectedItem", [&] {
    // A pattern chosen for one appointment is never laid out from another (browsing moves on).
    if (value != item_) recurrence_.reset();
    // Setting the same item again keeps the chosen pattern, but Refresh loads the fields anew, so
    // edits that were not saved are replaced by the item's values.
    item_ = value;
    Refresh();
  });
}

// ---- Layout ----

qint32 ScheduleProperties::px(qint32 twips) const { return static_cast<qint32>(std::lround(twips * unit_ / 15.0)); }

// The layout runs by itself first, because Refresh does nothing before the properties are loaded.
void ScheduleProperties::layoutStep() {
  applyLayout();
  Refresh();
}

void ScheduleProperties::applyLayout() {
  // setFixedSize below can raise a resize event, and resizeEvent calls this method again. The flag
  // ends that inner call before it computes or emits anything.
  if (inLayout_) return;
  inLayout_ = true;
  Ui& u = *ui_;
  // Larger fonts than the designed one scale the whole column, so no field is cut off.
  mv::ignoreErrors([&] {
    int needed = kDesignedFieldHeight;
    for (QWidget* field : std::initializer_list<QWidget*>{u.txtSubject, u.cboRoom, u.dtpStartDate, u.dtpStartTime})
      needed = std::max(needed, field->sizeHint().height());
    // A field that needs 28 pixels instead of 21 gives 28 / 21 = 1.33, and px multiplies by it:
    // 315 twips become 28 pixels. If the measuring fails, the previous scale stays.
    unit_ = static_cast<double>(needed) / kDesignedFieldHeight;
  });
  mv::ignoreErrors([&] {
    EditorLayout::Switches s;
    s.allowWarning = allowWarning_;
    s.warningHeaderHeight = mv::pixelsToTwips(u.hdrWarning->height());
    s.allowSubject = allowSubject_;
    s.allowRoom = AllowRoom();
    s.allowTime = allowTime_;
    s.allowDate = allowDate_;
    s.allowPriority = allowPriority_;
    s.allowAlarm = allowAlarm_;
    s.allowDisplayText = allowDisplayText_;
    s.allowProvider = allowProvider_;
    s.allowCategory = allowCategory_;
    s.allowCustomButton = allowCustomButton_;
    s.allowActivities = allowActivities_;
    s.viewMode = viewMode_;
    s.isEvent = item_ && item_->IsEvent();
    s.isGroup = IsGroup();
    const bool seriesBar = useRecurrentSeries_ && s.isGroup;
    if (seriesBar) s.timeHeight = mv::pixelsToTwips(u.hdrRecurrenceMsg->height());
    // A copy, since layout_ is overwritten on the next line while the separator lines still need
    // their former places.
    const EditorLayout::Result previous = layout_;
    layout_ = EditorLayout::compute(s);
    const EditorLayout::Result& r = layout_;
    // Has to follow compute: it reads layout_ to learn which captions and buttons show and may
    // therefore widen a column.
    measureColumns();
    const Columns& c = columns_;
    const int width = px(c.width);

    u.fraWarning->setVisible(r.warningHeight > 0);
    u.fraWarning->setGeometry(0, 0, width, px(r.warningHeight));
    u.hdrWarning->setGeometry(0, 0, width, u.hdrWarning->height());
    // The height is the difference of two rounded values, not a rounded difference, so the frame's
    // lower edge meets the fixed height set below to the pixel.
    u.fraMain->setGeometry(0, px(r.mainTop), width, px(r.height) - px(r.mainTop));

    auto place = [&](QFrame* f, const EditorLayout::Frame& where, qint32 height) {
      f->setVisible(where.visible);
      if (where.visible) f->setGeometry(0, px(where.top), width, px(height));
    };
    place(u.fraSubject, r.subject, EditorLayout::kSubjectHeight);
    place(u.fraRoom, r.room, EditorLayout::kRoomHeight);
    place(u.fraTime, r.time, s.timeHeight);
    // A series edit shows the bar alone: nothing of the time row may peek out below it.
    if (seriesBar) {
      u.fraTime->resize(width, u.hdrRecurrenceMsg->height());
      u.hdrRecurrenceMsg->raise();
    }
    place(u.fraPriorityAlarm, r.priority, EditorLayout::kPriorityHeight);
    place(u.fraDisplayText, r.displayText, EditorLayout::kDisplayTextHeight);
    place(u.fraProvider, r.provider, EditorLayout::kProviderHeight);
    place(u.fraCategory, r.category, EditorLayout::kCategoryHeight);

    auto row = [&](QWidget* label, QWidget* field, qint32 fieldWidth) {
      label->setGeometry(0, px(kRowTop + 30), px(c.fieldLeft - kSpacing), px(kFieldHeight - 60));
      field->setGeometry(px(c.fieldLeft), px(30), px(fieldWidth), px(kFieldHeight));
    };
    row(u.lblSubjectHeader, u.txtSubject, c.width - c.fieldLeft);
    // The list covers the same rectangle as the text box, as either can be the one in use.
    u.cboSubject->setGeometry(u.txtSubject->geometry());
    row(u.lblRoomHeader, u.cboRoom, kListWidth);
    row(u.lblProviderHeader, u.cboProvider, kListWidth);
    row(u.lblCategoryHeader, u.cboCategory, kListWidth);
    // The button fills what is left beside the list: in the designed columns it starts at 1395 +
    // 3000 + 120 = 4515 and is 6495 - 4515 = 1980 twips wide.
    const qint32 customLeft = c.fieldLeft + kListWidth + kGroupGap;
    u.cmdCustomButton->setGeometry(px(customLeft), px(15), px(c.width - customLeft), px(kFieldHeight + 30));
    u.lblCategoryHeader->setVisible(r.categoryListVisible);
    u.cboCategory->setVisible(r.categoryListVisible);
    u.cmdCustomButton->setVisible(r.customButtonVisible);

    u.lblPriorityHeader->setGeometry(0, px(120), px(c.fieldLeft - kSpacing), px(kFieldHeight - 60));
    u.txtPriority->setGeometry(px(c.fieldLeft), px(90), px(c.timeWidth), px(kFieldHeight));
    u.imgAlarm->setGeometry(px(c.fieldLeft + c.timeWidth + kGroupGap), px(127), px(240), px(240));
    const qint32 alarmLeft = c.fieldLeft + c.timeWidth + kAlarmGap;
    u.chkAlarm->setGeometry(px(alarmLeft), px(90), px(c.width - alarmLeft), px(kFieldHeight));
    u.lblPriorityHeader->setVisible(r.priorityVisible);
    u.txtPriority->setVisible(r.priorityVisible);
    u.imgAlarm->setVisible(r.alarmVisible);
    u.chkAlarm->setVisible(r.alarmVisible);

    u.txtDisplayText->setGeometry(0, px(60), width, px(EditorLayout::kDisplayTextHeight - 120));
    u.hdrRecurrenceMsg->setGeometry(0, 0, width, u.hdrRecurrenceMsg->height());

    // Uses the layout and the columns stored above, so it cannot run before both are worked out.
    placeTimeRow();

    // A line whose condition fails keeps its place.
    auto line = [&](ThreeDLine* l, bool placed, qint32 top, bool wasPlaced, qint32 previousTop) {
      if (placed)
        l->setGeometry(0, px(top), width, l->height());
      else if (wasPlaced)
        l->setGeometry(0, px(previousTop), width, l->height());
      else
        l->setGeometry(0, l->y(), width, l->height());
    };
    line(u.Line1, r.line1Placed, r.line1Top, previous.line1Placed, previous.line1Top);
    line(u.Line2, r.line2Placed, r.line2Top, previous.line2Placed, previous.line2Top);
    line(u.Line3, r.line3Placed, r.line3Top, previous.line3Placed, previous.line3Top);
    // compute leaves the top at 0 for a line it does not place, so the last known one is carried
    // over into layout_.
    if (!r.line1Placed) layout_.line1Top = previous.line1Top;
    if (!r.line2Placed) layout_.line2Top = previous.line2Top;
    if (!r.line3Placed) layout_.line3Top = previous.line3Top;

    setFixedSize(width, px(r.height));
  });
  // A step of its own, so the label still follows the time row if something above failed.
  mv::ignoreErrors([&] { applyStartLabelRule(); });
  inLayout_ = false;
  emit Resize();
}

// The designed columns fit the English captions at the designed font. Each is widened where a
// caption or a field needs more at the font and in the language of the moment, so nothing is cut.
void ScheduleProperties::measureColumns() {
  const Ui& u = *ui_;
  const EditorLayout::Result& r = layout_;
  // The reverse of px: 140 pixels at a scale of 1.5 are 140 * 15 / 1.5 = 1400 twips, which px
  // turns back into 140. Rounding up keeps the column from coming out too narrow.
  const auto needs = [this](const QWidget* w) {
    return static_cast<qint32>(std::ceil(w->sizeHint().width() * 15.0 / unit_));
  };
  Columns c;
  c.dateWidth = std::max(kDateWidth, needs(u.dtpStartDate));
  c.timeWidth = std::max(kTimeWidth, needs(u.dtpStartTime));
  c.recurrenceWidth = std::max(kDateWidth, needs(u.cmdRecurrence));
  qint32 captions = kLabelWidth;
  // A hidden caption must not widen the column, so each label is paired with whether its row
  // shows.
  const std::pair<const QLabel*, bool> labels[] = {{u.lblSubjectHeader, r.subject.visible},
                                                   {u.lblRoomHeader, r.room.visible},
                                                   {u.lblPriorityHeader, r.priority.visible && r.priorityVisible},
                                                   {u.lblProviderHeader, r.provider.visible},
                                                   {u.lblCategoryHeader, r.categoryListVisible}};
  for (const auto& [label, visible] : labels)
    if (visible) captions = std::max(captions, needs(label));
  if (r.time.visible && r.startLabelVisible)
    captions = std::max(captions, kStartLabelLeft + needs(u.lblStartTimeHeader));
  // A caption that needs 1500 twips moves the fields to 1560, and the time pickers and the box
  // beside them move along, as their places are counted from here.
  c.fieldLeft = std::max(kFieldLeft, captions + kSpacing);
  // The time pickers sit beside the dates, or in their place when no date is edited.
  c.timeLeft = r.timesAtDateColumn ? c.fieldLeft : c.fieldLeft + c.dateWidth + kSpacing;
  const qint32 boxLeft = c.timeLeft + c.timeWidth + kSpacing;
  // The width is the largest of the designed one and what the widest rows need. In the designed
  // columns the box starts at 3075 + 1380 + 60 = 4515, and the recurrence button ends at 6135,
  // inside the 6495.
  c.width = std::max({EditorLayout::kWidth, boxLeft + needs(u.chkAllDay), boxLeft + c.recurrenceWidth,
                      c.fieldLeft + c.timeWidth + kAlarmGap + needs(u.chkAlarm)});
  if (r.customButtonVisible)
    c.width = std::max(c.width, c.fieldLeft + kListWidth + kGroupGap + needs(u.cmdCustomButton));
  columns_ = c;
}

void ScheduleProperties::placeTimeRow() {
  Ui& u = *ui_;
  // Hidden fields get their rectangles too, because onAllDayClicked shows and hides them later
  // without a new layout.
  const EditorLayout::Result& r = layout_;
  u.imgTime->setGeometry(0, px(75), px(240), px(240));
  u.imgTime->setAlignment(Qt::AlignCenter);
  u.imgTime->setVisible(r.clockVisible);
  const Columns& c = columns_;
  u.lblStartTimeHeader->setGeometry(px(kStartLabelLeft), px(kRowTop + 30), px(c.fieldLeft - kStartLabelLeft - kSpacing),
                                    px(kFieldHeight - 60));
  u.dtpStartDate->setGeometry(px(c.fieldLeft), px(kRowTop), px(c.dateWidth), px(kFieldHeight));
  u.dtpEndDate->setGeometry(px(c.fieldLeft), px(kSecondRowTop), px(c.dateWidth), px(kFieldHeight));
  u.dtpStartDate->setVisible(r.startDateVisible);
  u.dtpEndDate->setVisible(r.endDateVisible);
  const qint32 timeLeft = c.timeLeft;
  u.dtpStartTime->setGeometry(px(timeLeft), px(kRowTop), px(c.timeWidth), px(kFieldHeight));
  u.dtpEndTime->setGeometry(px(timeLeft), px(kSecondRowTop), px(c.timeWidth), px(kFieldHeight));
  u.dtpStartTime->setVisible(r.startTimeVisible);
  u.dtpEndTime->setVisible(r.endTimeVisible);
  // The same sum as in measureColumns, which reserved the width for it; the two must change
  // together, or the box and the button may be cut off.
  const qint32 boxLeft = timeLeft + c.timeWidth + kSpacing;
  u.chkAllDay->setGeometry(px(boxLeft), px(kRowTop), px(c.width - boxLeft), px(kFieldHeight));
  u.cmdRecurrence->setGeometry(px(boxLeft), px(kSecondRowTop), px(c.recurrenceWidth), px(kFieldHeight));
}

void ScheduleProperties::applyStartLabelRule() {
  const Ui& u = *ui_;
  // Asked of the frame rather than isVisible(), which is False for every child of a hidden editor.
  const bool any = u.dtpStartDate->isVisibleTo(u.fraTime) || u.dtpEndDate->isVisibleTo(u.fraTime) ||
                   u.dtpStartTime->isVisibleTo(u.fraTime) || u.dtpEndTime->isVisibleTo(u.fraTime);
  // Counts what is really showing at the moment, so it also fits after onAllDayClicked, which
  // changes the fields without going through compute.
  u.lblStartTimeHeader->setVisible(any);
}

void ScheduleProperties::setupRecurrences() {
  mv::reportErrors(kModule, "SetupRecurrences", [&] {
    Ui& u = *ui_;
    // The button can be visible yet disabled: the view and the switches decide whether it shows,
    // and it works once an item and the three collections are there.
    u.cmdRecurrence->setVisible(
        EditorLayout::recurrenceButtonVisible(viewMode_, allowRecurrences_, useRecurrentSeries_, IsGroup()));
    u.cmdRecurrence->setEnabled(complete());
  });
}

void ScheduleProperties::applyCaptions(bool textsOnly) {
  mv::reportErrors(kModule, "InitCtrl", [&] {
    Ui& u = *ui_;
    for (QFrame* f : {u.fraMain, u.fraWarning}) {
      f->setBackgroundRole(QPalette::Button);
      f->setAutoFillBackground(true);
    }
    u.cboSubject->setGeometry(u.txtSubject->geometry());
    const QString colon = QStringLiteral(": ");
    // The fixed captions are reset when the properties are loaded. A change of one caption text
    // skips them, since the room, provider and category labels may by then carry the names of
    // their collections.
    if (!textsOnly) {
      u.lblRoomHeader->setText(ResText(307) + colon);
      u.lblStartTimeHeader->setText(ResText(329) + colon);
      u.lblProviderHeader->setText(ResText(344));
      u.lblCategoryHeader->setText(ResText(309));
      u.cmdRecurrence->setText(ResText(741));
      u.hdrRecurrenceMsg->move(0, 0);
    }
    // An empty text of the host means the library's own wording, here and for the three captions
    // below.
    u.lblPriorityHeader->setText((priorityText_.isEmpty() ? ResText(331) : priorityText_) + colon);
    u.chkAlarm->setText(alarmText_.isEmpty() ? ResText(342) : alarmText_);
    u.chkAllDay->setText(allDayText_.isEmpty() ? ResText(343) : allDayText_);
    u.lblSubjectHeader->setText((subjectText_.isEmpty() ? ResText(323) : subjectText_) + colon);
  });
}

void ScheduleProperties::arrangeTextBox() {
  mv::reportErrors(kModule, "CreateDynamicControls", [&] {
    Ui& u = *ui_;
    u.txtDisplayText->setGeometry(0, px(60), u.fraDisplayText->width(), px(EditorLayout::kDisplayTextHeight - 120));
  });
}

// Format 1 is the 12-hour clock with AM/PM, and any other value gives 24 hours. applyTimeFormat
// makes the same choice for the pickers in Qt's own notation, so the two have to agree.
QString ScheduleProperties::timeFormatString() const {
  return timeFormat_ == 1 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
}

void ScheduleProperties::applyTimeFormat() {
  // "hh:nn AM/PM" shows as "hh:mm AP", "hh:nn" as "HH:mm".
  const QString format = timeFormat_ == 1 ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm");
  ui_->dtpStartTime->setDisplayFormat(format);
  ui_->dtpEndTime->setDisplayFormat(format);
}

void ScheduleProperties::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizing from outside does not last: the layout sets the editor's fixed size again.
  applyLayout();
}

void ScheduleProperties::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyStartLabelRule();
}

void ScheduleProperties::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Font and style decide how much room the fields ask for, so the scale and the columns are
  // measured again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) applyLayout();
  // The pictures follow the palette (light or dark theme) and the screen's pixel ratio.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) applyPictures();
}

// ---- Lists ----

void ScheduleProperties::loadRooms() {
  mv::reportErrors(kModule, "LoadRooms", [&] {
    QComboBox* list = ui_->cboRoom;
    // Blocked, because refilling the list is no choice by the user. Rooms get no "none" entry in
    // front, so their list positions are one lower than those of providers and categories.
    const QSignalBlocker block(list);
    list->clear();
    if (!rooms_) return;
    for (const auto& room : *rooms_) list->addItem(oneLine(room->Name()));
  });
}

namespace {

// Fills a list with "<None>" and the names of a collection, unless it holds them already.
template <class Collection>
void loadNamedList(QComboBox* list, QLabel* label, Collection* collection) {
  // Refilling would lose the current choice and flicker, so the list is first compared with the
  // collection. Signals are blocked because neither clearing nor filling is a choice by the user.
  const QSignalBlocker block(list);
  // Entries the collection no longer matches, or a kept value, make the list be filled again.
  bool same = list->count() > 1 && collection;
  if (same) {
    // Entry 0 is the "none" entry, so the collection's first name is expected at 1.
    int position = 1;
    for (const auto& element : *collection) {
      if (position >= list->count() || list->itemText(position) != element->Name() ||
          list->itemData(position, kKeptValueRole).toBool()) {
        same = false;
        break;
      }
      ++position;
    }
    // Catches a list that is longer than the collection: with "none", A and B against a collection
    // of just A, the position ends at 2 while the count is 3.
    same = same && position == list->count();
  }
  if (same) return;
  list->clear();
  list->addItem(ResText(313));
  if (collection)
    for (const auto& element : *collection) list->addItem(element->Name());
  // With nothing but the "none" entry there is no choice to make. Without a collection the list
  // ends up that way.
  list->setEnabled(list->count() > 1);
  if (collection && !collection->Name().isEmpty()) label->setText(collection->Name() + QStringLiteral(": "));
}

// Shows a value the list does not hold as a marked extra entry and chooses it.
void chooseKept(QComboBox* list, const QString& text) {
  list->addItem(text.isEmpty() ? ResText(313) : oneLine(text));
  // The mark tells this entry from the collection's names: dropKept removes it for the next item,
  // and loadNamedList refills a list in which it stands where a name should be.
  list->setItemData(list->count() - 1, true, kKeptValueRole);
  list->setCurrentIndex(list->count() - 1);
}

// Drops an extra entry an earlier item left.
void dropKept(QComboBox* list) {
  // Looking at the last entry is enough, since chooseKept appends at the end and its callers drop
  // the former extra entry or refill the list first.
  const int last = list->count() - 1;
  if (last >= 0 && list->itemData(last, kKeptValueRole).toBool()) list->removeItem(last);
}

}  // namespace

void ScheduleProperties::loadProviders() {
  mv::reportErrors(kModule, "LoadProviders",
                   [&] { loadNamedList(ui_->cboProvider, ui_->lblProviderHeader, providers_.data()); });
}

void ScheduleProperties::loadCategories() {
  mv::reportErrors(kModule, "LoadCategories",
                   [&] { loadNamedList(ui_->cboCategory, ui_->lblCategoryHeader, categories_.data()); });
}

void ScheduleProperties::onListChosen(QComboBox* list) {
  markChanged();
  // The tool tip shows the whole name where the field is too narrow. fillFields sets it itself, as
  // its choices are made with signals blocked.
  list->setToolTip(list->currentIndex() >= 0 ? list->currentText() : QString());
}

// ---- Loading ----

void ScheduleProperties::Refresh() {
  // Setters may be called while a property set is being loaded; the one Refresh at the end of the
  // loading then covers them together.
  if (!propertiesLoaded_) return;
  mv::reportErrors(kModule, "Refresh", [&] {
    // While this is set, the time fields are not coupled, the end date does not follow the start
    // and the display text is not cut. The small struct clears it on the way out, also when
    // filling throws.
    loading_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{loading_};
    applyLayout();
    fillFields();
    // Filling can change captions, such as the name of a collection, and with them the widths the
    // columns need. The first pass used the old captions.
    applyLayout();
    Ui& u = *ui_;
    const bool seriesHeader = useRecurrentSeries_ && IsGroup();
    // The bar replaces the time row when a whole group is edited, which is why applyLayout gives
    // the time frame the bar's height in that case.
    u.hdrRecurrenceMsg->setVisible(seriesHeader);
    setupRecurrences();
  });
  // Runs once loading_ is cleared, and also after an error in the block above, so the schedule's
  // selection follows the editor's item.
  focusStep();
}

void ScheduleProperties::FocusSubject() {
  Ui& u = *ui_;
  QWidget* field = subjectCombo_.isEmpty() ? static_cast<QWidget*>(u.txtSubject) : u.cboSubject;
  // Tab focus selects a line edit's text, so typing replaces a subject that is already there.
  field->setFocus(Qt::TabFocusReason);
  if (field == u.txtSubject) u.txtSubject->selectAll();
}

void ScheduleProperties::clearFields() {
  Ui& u = *ui_;
  mv::loadText(u.txtSubject, QString());
  u.txtPriority->clear();
  mv::loadText(u.txtDisplayText, QString());
  // No text is held any more, so the limit for typing falls back to kMaxDisplayText.
  displayTextShown_ = 0;
  u.cboRoom->clear();
  u.cboCategory->clear();
  u.cboProvider->clear();
  u.cboSubject->setCurrentIndex(-1);
  const QDate zero = mv::OleDate::baseDate();
  u.dtpStartDate->setDate(zero);
  u.dtpEndDate->setDate(zero);
  u.dtpStartTime->setTime(QTime(0, 0));
  u.dtpEndTime->setTime(QTime(0, 0));
  u.chkAllDay->setChecked(false);
  u.chkAlarm->setChecked(false);
  // Without an item there are no loaded times that a later change could be told from.
  filledTimes_.reset();
}

// An all-day event reads a length of 0 but keeps the one it had: unticking the box shows it again.
qint32 ScheduleProperties::keptMinutes(const CScheduleEl& item) {
  return item.IsEvent() ? item.GetLength() : item.Length();
}

ScheduleProperties::ShownTimes ScheduleProperties::shownTimes() const {
  const Ui& u = *ui_;
  // Read from the pickers, not from the item: the number of days, the start and the end as the
  // user sees them.
  return {daysCounted(u.dtpStartDate->date(), u.dtpEndDate->date()), u.dtpStartTime->time(), u.dtpEndTime->time()};
}

void ScheduleProperties::fillFields() {
  Ui& u = *ui_;
  const bool isComplete = complete();
  const bool enabled = isComplete;
  for (QWidget* w : std::initializer_list<QWidget*>{
           u.lblSubjectHeader, u.lblRoomHeader, u.lblStartTimeHeader, u.lblPriorityHeader, u.lblProviderHeader,
           u.lblCategoryHeader, u.txtSubject, u.cboSubject, u.cboRoom, u.dtpStartDate, u.dtpEndDate, u.dtpStartTime,
           u.dtpEndTime, u.chkAllDay, u.txtPriority, u.chkAlarm, u.txtDisplayText, u.cboCategory, u.cboProvider})
    w->setEnabled(enabled);

  if (allowEventHeader_) {
    // Just the visibility changes here. With event headers off the box is also unticked, and the
    // tick from the item is not loaded further down.
    u.chkAllDay->setVisible(allowTime_ && !IsGroup());
  } else {
    u.chkAllDay->hide();
    u.chkAllDay->setChecked(false);
  }

  // Completeness is tested first because without an item there is nothing to ask; an incomplete
  // editor counts as locked.
  const bool locked = isComplete ? (item_->ReadOnly() || readOnly_) : true;
  // A drop-down list cannot be read-only: a locked one takes no input at all (once filled).
  struct LockLists {
    Ui& u;
    bool locked;
    // The lock runs when the method ends, on the early return as well. Setting it here at once
    // would not last, because loadNamedList enables a list it has filled.
    ~LockLists() {
      if (locked)
        for (QComboBox* list : {u.cboRoom, u.cboCategory, u.cboProvider, u.cboSubject}) list->setEnabled(false);
    }
  } lockLists{u, locked};
  // Read-only instead of disabled, so the texts can still be selected, copied and scrolled in a
  // locked item.
  u.txtSubject->setReadOnly(locked);
  u.txtPriority->setReadOnly(locked);
  u.txtDisplayText->setReadOnly(locked);
  // Disabling the frame disables its pickers, the all-day box and the recurrence button together,
  // without changing their own enabled state.
  u.fraTime->setEnabled(!locked);
  u.fraPriorityAlarm->setEnabled(!locked);

  u.fraWarning->setVisible(allowWarning_);

  // Past this point the item and the collections exist, and the code below uses them without
  // further tests.
  if (!isComplete) {
    clearFields();
    return;
  }

  if (!rooms_->DisplayName().isEmpty()) u.lblRoomHeader->setText(rooms_->DisplayName() + QStringLiteral(": "));
  loadCategories();
  loadProviders();
  loadRooms();

  auto choose = [](QComboBox* list, auto* collection, const QVariant& value) {
    const QSignalBlocker block(list);
    // The extra entry of the item shown before must go first, as loadNamedList leaves a list alone
    // that still matches its collection up to there or has just been refilled.
    dropKept(list);
    const QString text = value.toString();
    // Index counts from 1 and entry 0 is "none", so the third name is list entry 3 and the index
    // can be used as it is. The lookup comes before the test for an empty value, so a collection
    // that knows such a value is respected.
    if (collection->Exists(value)) {
      list->setCurrentIndex(collection->Index(value));
    } else if (text.isEmpty()) {
      list->setCurrentIndex(0);
    } else {
      // Unknown to the list: kept as it is unless the user picks another.
      chooseKept(list, text);
    }
  };
  choose(u.cboProvider, providers_.data(), item_->Provider());
  choose(u.cboCategory, categories_.data(), item_->Category());
  {
    QComboBox* list = u.cboRoom;
    const QSignalBlocker block(list);
    // Here one is taken off the index, as the room list has no "none" entry: the third room is
    // list entry 2. An empty room beside a filled list gets an extra entry with the "none" text.
    if (rooms_->Exists(item_->Room())) {
      list->setCurrentIndex(rooms_->Index(item_->Room()) - 1);
    } else if (list->count() > 0 || !item_->Room().isEmpty()) {
      // A room the list does not know stays the item's room unless the user picks another.
      chooseKept(list, item_->Room());
    } else {
      // Neither rooms to choose from nor a room to show, so the field takes no input.
      list->setEnabled(false);
    }
    list->setToolTip(list->currentText());
  }
  u.cboProvider->setToolTip(u.cboProvider->currentText());
  u.cboCategory->setToolTip(u.cboCategory->currentText());

  // onStartDateChanged runs for this too, but while loading it just records the new date, so the
  // end date is not moved before its own value is set.
  u.dtpStartDate->setDate(mv::OleDate::toDate(item_->StartDate()));
  u.dtpEndDate->setDate(mv::OleDate::toDate(item_->EndDate()));
  setupRecurrences();

  const QTime start = timeOfDay(item_->GetStartTime());
  u.dtpStartTime->setTime(start);
  // The end is worked out from the length and wraps at midnight: 23:00 with 120 minutes shows
  // 1:00.
  u.dtpEndTime->setTime(start.addSecs(60 * keptMinutes(*item_)));

  u.txtPriority->setText(QString::number(item_->Priority()));
  u.chkAlarm->setChecked(item_->Alarm());
  if (allowEventHeader_) u.chkAllDay->setChecked(item_->IsEvent());
  // Taken after the dates and times are in the pickers, so that values a picker shows differently
  // from the item do not pass for changes by the user.
  filledTimes_ = shownTimes();
  filledNew_ = item_->IsNew();
  mv::loadText(u.txtDisplayText, item_->DisplayText());
  // characterCount includes the document's closing paragraph mark, hence the 1 taken off. A stored
  // text of 20000 characters makes 20000 the limit for typing, instead of 16384.
  displayTextShown_ = u.txtDisplayText->document()->characterCount() - 1;
  mv::loadText(u.txtSubject, item_->Subject());
  if (!subjectCombo_.isEmpty()) chooseSubject();

  if (useRecurrentSeries_ && IsGroup()) u.hdrRecurrenceMsg->setCaption(ResText(382));
}

// The subject list shows the item's subject: its entry (without regard to case), or the subject
// itself kept as an extra entry.
void ScheduleProperties::chooseSubject() {
  QComboBox* list = ui_->cboSubject;
  const QSignalBlocker block(list);
  // Dropped before the search, or the subject of the item shown before could be found as if it
  // belonged to the list.
  dropKept(list);
  Globals::SetCombo(list, item_->Subject(), true);
  if (list->currentIndex() < 0 && !item_->Subject().isEmpty()) chooseKept(list, item_->Subject());
}

void ScheduleProperties::focusStep() {
  mv::reportErrors(kModule, "UserControl_GotFocus", [&] {
    // Makes the edited item the selected one in its schedule; an item without a schedule is passed
    // over.
    if (Schedule* schedule = owner()) schedule->setSelectedItem(item_);
  });
}

// ---- Field coupling ----

void ScheduleProperties::onStartTimeChanged() {
  // CheckTimeBoundry sets the pickers itself, which leads back here. The flag stops the coupling
  // then, so one correction does not start another.
  if (loading_ || checkingTimes_) {
    markChanged();
    return;
  }
  mv::reportErrors(kModule, "dtpStartTime_Change", [&] {
    // Keeps the appointment at least one increment long: with an end of 10:00 on the same day and
    // an increment of 15, a start moved to 10:00 gives an end of 10:15.
    if (ApptLength() < 1) ui_->dtpEndTime->setTime(ui_->dtpStartTime->time().addSecs(60 * ownerIncrement()));
    CheckTimeBoundry();
    markChanged();
  });
}

void ScheduleProperties::onEndTimeChanged() {
  if (loading_ || checkingTimes_) {
    markChanged();
    return;
  }
  mv::reportErrors(kModule, "dtpEndTime_Change", [&] {
    // The start stays and the end gives way, also when it was the end the user changed: a start of
    // 14:00 and an end set to 14:00 become 14:00 to 14:30 with an increment of 30.
    if (ApptLength() < 1) ui_->dtpEndTime->setTime(ui_->dtpStartTime->time().addSecs(60 * ownerIncrement()));
    CheckTimeBoundry();
    markChanged();
  });
}

void ScheduleProperties::onStartDateChanged(const QDate& date) {
  markChanged();
  // The signal brings just the new date, so the old one is kept for counting the days. It is
  // exchanged before the early return, so that it is right after loading too.
  const QDate previous = std::exchange(startDateShown_, date);
  if (loading_ || !allowActivities_) return;
  // For an item from the 3rd to the 5th, a start moved to the 10th takes a hidden end to the 12th,
  // two days on as before. An end in sight goes to the 10th, since it would lie before the start.
  QDateEdit* end = ui_->dtpEndDate;
  // A hidden end date moves along, so the item keeps the days it spans; one in sight stays where
  // the user sees it, but never before the start.
  if (!endDateShown())
    end->setDate(date.addDays(daysCounted(previous, end->date())));
  else if (end->date() < date)
    end->setDate(date);
}

void ScheduleProperties::onAllDayClicked() {
  mv::reportErrors(kModule, "chkAllDay_Click", [&] {
    Ui& u = *ui_;
    // The box is read, not the item, which does not know of the click yet. A layout in between
    // would go by the item's own IsEvent, so the fields are shown and hidden directly here.
    const bool timed = !u.chkAllDay->isChecked();
    u.dtpStartTime->setVisible(timed && allowTime_ && !IsGroup());
    u.dtpEndTime->setVisible(timed && allowTime_);
    u.dtpEndDate->setVisible(timed && allowActivities_ && viewMode_ != 2 && viewMode_ != 5 && viewMode_ != 8 &&
                             allowDate_ && !IsGroup() && viewMode_ != 1 && viewMode_ != 4);
    applyStartLabelRule();
    CheckTimeBoundry();
    markChanged();
  });
}

// Typing or pasting stops at the display text's limit: what would pass it is dropped from what was
// just put in (whole characters only), never from the text already there. A longer text that the
// item already holds is shown whole and may shrink.
void ScheduleProperties::limitDisplayText() {
  // Taking the record and clearing it makes sure that one insertion is cut once. A deletion has 0
  // characters added and needs no check.
  const auto [position, added] = std::exchange(lastInsert_, {0, 0});
  if (loading_ || added <= 0) return;
  QTextDocument* document = ui_->txtDisplayText->document();
  const int length = document->characterCount() - 1;
  const int limit = std::max(kMaxDisplayText, displayTextShown_);
  if (length <= limit) return;
  const int end = position + added;
  // Ten characters pasted at 100 into a text of 16380 make 16390, which is 6 too many. The paste
  // ends at 110, so the cut starts at 104 and takes its last 6; it never starts before the paste.
  int from = std::max(position, end - (length - limit));
  // A character outside the basic plane takes two units. If the cut would fall between them, it
  // starts one earlier, so that no half character is left behind.
  if (from > position && document->characterAt(from).isLowSurrogate() &&
      document->characterAt(from - 1).isHighSurrogate())
    --from;
  QTextCursor cursor(document);
  cursor.setPosition(from);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

// A stored item keeps the times the user leaves alone, inside the hours or not: focus leaving a
// picker, the all-day box or the hours set after loading must not move them. A time the user
// changes is held to the hours.
void ScheduleProperties::CheckTimeBoundry() {
  // The last test ends the calls that the corrections below cause through the pickers' own
  // signals.
  if (!enforceTimeLimits_ || !allowTime_ || checkingTimes_) return;
  const ChangedTimes changed = timesToCheck();
  if (!changed.any()) return;
  checkingTimes_ = true;
  mv::reportErrors(kModule, "CheckTimeBoundry", [&] {
    Ui& u = *ui_;
    const QTime windowStart = timeOfDay(startTime_);
    // The start is corrected first, as the tests for the end below compare with it. With a window
    // from 8:00, a start changed to 7:00 becomes 8:00.
    if (changed.start && u.dtpStartTime->time() < windowStart) u.dtpStartTime->setTime(windowStart);
    // On an item that spans several days an end earlier in the day than the start is normal, so
    // the order of the two times and the upper limit are checked for a single day.
    const bool oneDay = daysCounted(u.dtpStartDate->date(), u.dtpEndDate->date()) == 0;
    if (oneDay && u.dtpStartTime->time() >= u.dtpEndTime->time() && item_)
      u.dtpEndTime->setTime(u.dtpStartTime->time().addSecs(60 * ownerIncrement()));
    // Asked again because the lines above may have moved the end themselves, and an end that
    // counts as unchanged must stay outside the hours.
    if (!timesToCheck().end) return;
    // The window ends DayLength hours after its start, never past midnight (the setters see to that).
    const int limit = windowStart.hour() * 60 + DayLength() * 60;
    int end = u.dtpEndTime->time().msecsSinceStartOfDay() / 60000;
    const int start = u.dtpStartTime->time().msecsSinceStartOfDay() / 60000;
    // An end of 0:00 after a later start means midnight at the close of the day, so it counts as
    // 1440 and not as 0. From 22:00 to 0:00 with a limit of 18 hours is thus seen as past the
    // limit.
    if (end == 0 && start > 0) end = kMinutesPerDay;
    // A start at or after the window's end cannot be kept inside it: the times stay as the user
    // gave them, and the save names the hours instead of an end cut to before the start.
    if (oneDay && start < limit && limit < end)
      u.dtpEndTime->setTime(QTime(0, 0).addSecs(60 * (limit % kMinutesPerDay)));
  });
  // Cleared after the error handler has done its work, so an error in a correction does not switch
  // the check off for good.
  checkingTimes_ = false;
}

// ---- Property bag ----

void ScheduleProperties::InitProperties() {
  mv::reportErrors(kModule, "UserControl_InitProperties", [&] {
    // Holds back Refresh until afterPropertiesLoaded. The members are set directly here, so no
    // signal goes out for them and no half-set state is laid out.
    propertiesLoaded_ = false;
    readOnly_ = false;
    timeFormat_ = 1;
    allowEventHeader_ = true;
    allowWarning_ = true;
    ui_->hdrWarning->setCaption(QStringLiteral("This is a warning message."));
    allowSubject_ = allowRoom_ = allowTime_ = allowDisplayText_ = allowCategory_ = true;
    // These defaults are repeated as the default arguments in ReadProperties and WriteProperties,
    // and the three have to agree, or a property missing from a bag would load as something else.
    allowProvider_ = allowPriority_ = allowAlarm_ = allowRecurrences_ = useRecurrentSeries_ = true;
    allowCustomButton_ = false;
    ui_->cmdCustomButton->setText(QString());
    allowDate_ = true;
    subjectText_.clear();
    alarmText_.clear();
    allDayText_.clear();
    priorityText_.clear();
    allowActivities_ = false;
    recurrenceDialogFloater_ = false;
    // 24 hours from 0:00 put the limit at 1440 minutes, so by default the whole day is open and no
    // end is cut.
    dayLength_ = 24;
    startTime_ = 0;
  });
  // The icons go through their setters, which also put a picture on the headers; a null one stands
  // for the built-in picture.
  setIconWarning(QPixmap());
  setIconRecurrence(QPixmap());
  afterPropertiesLoaded();
}

void ScheduleProperties::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    // As in InitProperties, the members are filled first and shown together afterwards. A property
    // the bag lacks takes the default given beside its name.
    propertiesLoaded_ = false;
    readOnly_ = bag.ReadProperty("ReadOnly", false).toBool();
    timeFormat_ = bag.ReadProperty("TimeFormat", 1).toInt();
    allowEventHeader_ = bag.ReadProperty("AllowEventHeader", true).toBool();
    allowWarning_ = bag.ReadProperty("AllowWarning", true).toBool();
    ui_->hdrWarning->setCaption(bag.ReadProperty("WarningMessage", QStringLiteral("This is a warning message.")).toString());
    allowSubject_ = bag.ReadProperty("AllowSubject", true).toBool();
    allowRoom_ = bag.ReadProperty("AllowRoom", true).toBool();
    allowTime_ = bag.ReadProperty("AllowTime", true).toBool();
    allowDisplayText_ = bag.ReadProperty("AllowDisplayText", true).toBool();
    allowCategory_ = bag.ReadProperty("AllowCategory", true).toBool();
    allowProvider_ = bag.ReadProperty("AllowProvider", true).toBool();
    allowPriority_ = bag.ReadProperty("AllowPriority", true).toBool();
    allowAlarm_ = bag.ReadProperty("AllowAlarm", true).toBool();
    allowRecurrences_ = bag.ReadProperty("AllowRecurrences", true).toBool();
    useRecurrentSeries_ = bag.ReadProperty("UseRecurrentSeries", true).toBool();
    allowCustomButton_ = bag.ReadProperty("AllowCustomButton", false).toBool();
    ui_->cmdCustomButton->setText(bag.ReadProperty("CustomButtonText", QString()).toString());
    allowDate_ = bag.ReadProperty("AllowDate", true).toBool();
    subjectText_ = bag.ReadProperty("SubjectText", QString()).toString();
    alarmText_ = bag.ReadProperty("AlarmText", QString()).toString();
    allDayText_ = bag.ReadProperty("AllDayText", QString()).toString();
    priorityText_ = bag.ReadProperty("PriorityText", QString()).toString();
    allowActivities_ = bag.ReadProperty("AllowActivities", false).toBool();
    recurrenceDialogFloater_ = bag.ReadProperty("RecurrenceDialogFloater", false).toBool();
    // Length and start are taken from the bag without the checks of their setters, because either
    // one alone might not fit the value the other still has.
    dayLength_ = bag.ReadProperty("DayLength", 24).toInt();
    startTime_ = bag.ReadProperty("StartTime", 0.0).toDouble();
    setIconWarning(mv::controls::pictureFrom(bag.ReadProperty("IconWarning")));
    setIconRecurrence(mv::controls::pictureFrom(bag.ReadProperty("IconRecurrence")));
  });
  afterPropertiesLoaded();
}

void ScheduleProperties::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    bag.WriteProperty("ReadOnly", readOnly_, false);
    bag.WriteProperty("TimeFormat", timeFormat_, 1);
    bag.WriteProperty("AllowEventHeader", allowEventHeader_, true);
    bag.WriteProperty("AllowWarning", allowWarning_, true);
    // The text has no member of its own: the header's caption is what is read and saved, as is the
    // button's text for CustomButtonText.
    bag.WriteProperty("WarningMessage", WarningMessage(), QStringLiteral("This is a warning message."));
    bag.WriteProperty("AllowSubject", allowSubject_, true);
    // The stored switch: the getter's answer depends on the view mode of the moment.
    bag.WriteProperty("AllowRoom", allowRoom_, true);
    bag.WriteProperty("AllowTime", allowTime_, true);
    bag.WriteProperty("AllowDisplayText", allowDisplayText_, true);
    bag.WriteProperty("AllowCategory", allowCategory_, true);
    bag.WriteProperty("AllowProvider", allowProvider_, true);
    bag.WriteProperty("AllowPriority", allowPriority_, true);
    bag.WriteProperty("AllowAlarm", allowAlarm_, true);
    bag.WriteProperty("AllowRecurrences", allowRecurrences_, true);
    bag.WriteProperty("UseRecurrentSeries", useRecurrentSeries_, true);
    bag.WriteProperty("AllowCustomButton", allowCustomButton_, false);
    bag.WriteProperty("CustomButtonText", CustomButtonText(), QString());
    bag.WriteProperty("AllowDate", allowDate_, true);
    bag.WriteProperty("SubjectText", subjectText_, QString());
    bag.WriteProperty("AlarmText", alarmText_, QString());
    bag.WriteProperty("AllDayText", allDayText_, QString());
    bag.WriteProperty("PriorityText", priorityText_, QString());
    bag.WriteProperty("AllowActivities", allowActivities_, false);
    // The stored picture is written, not the one on the header, so the built-in one does not end
    // up in the bag.
    bag.WriteProperty("IconWarning", mv::controls::pictureValue(iconWarning_));
    bag.WriteProperty("IconRecurrence", mv::controls::pictureValue(iconRecurrence_));
    bag.WriteProperty("RecurrenceDialogFloater", recurrenceDialogFloater_, false);
    bag.WriteProperty("DayLength", dayLength_, 24);
    bag.WriteProperty("StartTime", startTime_, 0.0);
  });
}

void ScheduleProperties::afterPropertiesLoaded() {
  // The last step of both InitProperties and ReadProperties. The general captions come first and
  // the flag is set just before Refresh, which would otherwise return at once; Refresh can then
  // put the names of the collections over the general captions.
  arrangeTextBox();
  applyCaptions(false);
  applyTimeFormat();
  propertiesLoaded_ = true;
  Refresh();
}
