// The appointment editor's checks and its writing back: the checking pass and the writing pass of
// one item, single-item, series and new-series saves.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <algorithm>
#include <optional>

#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/editors/appointment/SchedulePropertiesUi.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

namespace {

constexpr char kModule[] = "ScheduleProperties";
constexpr qint32 kMinutesPerDay = 1440;

qint32 minutesOf(const QTime& time) { return time.msecsSinceStartOfDay() / 60000; }

// Minutes from a start to an end of day, an end at 00:00 on the start's own day being 24:00: an item
// from 23:30 to midnight lasts 30 minutes.
qint32 spanMinutes(qint64 days, const QTime& start, const QTime& end) {
  const qint32 from = minutesOf(start);
  qint32 to = minutesOf(end);
  if (days == 0 && to == 0 && from > 0) to = kMinutesPerDay;
  return static_cast<qint32>(days * kMinutesPerDay + to - from);
}

bool viewIn(qint32 mode, std::initializer_list<qint32> modes) {
  for (qint32 m : modes)
    if (m == mode) return true;
  return false;
}

void warn(const QString& text, const QString& title) { mv::MsgBox(text, mv::pbOKOnly | mv::piExclamation, title); }

// What a list of the editor asks to be written: nothing (disabled, or the item's own value kept)
// or a text ("" for "<None>").
std::optional<QString> listValue(const QComboBox* list) {
  if (!list->isEnabled()) return std::nullopt;
  const int index = list->currentIndex();
  if (index >= 0 && list->itemData(index, kKeptValueRole).toBool()) return std::nullopt;
  if (index <= 0) return QString();
  return list->currentText();
}

// Restores a collection's SuppressEvents however the writing ends.
class SuppressedEvents {
 public:
  SuppressedEvents(CScheduleCol& items, bool value) : items_(items), previous_(items.SuppressEvents()) {
    items_.setSuppressEvents(value);
  }
  ~SuppressedEvents() { items_.setSuppressEvents(previous_); }
  SuppressedEvents(const SuppressedEvents&) = delete;
  SuppressedEvents& operator=(const SuppressedEvents&) = delete;

 private:
  CScheduleCol& items_;
  bool previous_;
};

}  // namespace

// The fields as one item would receive them.
struct ScheduleProperties::Values {
  qint32 roomIndex = 0;
  QString roomName;
  double date = -3;
  bool allDay = false;
  double start = 0;
  QTime startTime;
  qint32 length = 0;       // as checked: 0 for an all-day item
  qint32 timedLength = 0;  // as stored: what an all-day item goes back to when it stops being one
  bool multiDay = false;
  QString subject;
  QString displayText;
  std::optional<qint32> priority;
  bool alarm = false;
  std::optional<QString> category;
  std::optional<QString> provider;
};

qint32 ScheduleProperties::ApptLength() const {
  return mv::reportErrors(kModule, "ApptLength", qint32{0}, [&] { return lengthOf(item_.get()); });
}

qint32 ScheduleProperties::lengthOf(const CScheduleEl* item) const {
  if (item && keptMinutes(*item) > 0 && lengthLeftAlone()) return keptMinutes(*item);
  const ShownTimes now = shownTimes();
  return spanMinutes(now.days, now.startTime, now.endTime);
}

// With activities an item may span days, and its end date is part of it whether the view shows
// the picker or not (views 1 and 4 never do, the all-day box hides it in others): a time changed
// there keeps the item's whole days. Without, an item lasts within its day.
qint64 ScheduleProperties::daysCounted(const QDate& start, const QDate& end) const {
  return allowActivities_ ? start.daysTo(end) : 0;
}

// Asked of the editor, not of the screen: the dialog fills and checks its editor while hidden.
bool ScheduleProperties::endDateShown() const { return ui_->dtpEndDate->isVisibleTo(this); }

ScheduleProperties::ChangedTimes ScheduleProperties::changedTimes() const {
  if (!item_ || !filledTimes_) return {};
  const ShownTimes now = shownTimes();
  return {now.startTime != filledTimes_->startTime,
          now.endTime != filledTimes_->endTime || now.days != filledTimes_->days};
}

bool ScheduleProperties::IsValid(bool bPrompt) {
  return mv::reportErrors(kModule, "IsValid", false, [&] {
    if (!item_) return false;
    // A text typed or pasted that no file keeps is refused here, before anything is written; one
    // the item held already is written back as it was.
    const Ui& u = *ui_;
    if (subjectCombo_.isEmpty() && mv::textEdited(u.txtSubject) && !mv::dialogs::savableText(u.txtSubject, bPrompt))
      return false;
    if (mv::textEdited(u.txtDisplayText) && !mv::dialogs::savableText(u.txtDisplayText, bPrompt)) return false;
    // An all-day item is written without times, so the hidden pickers cannot be in its way.
    if (!ui_->chkAllDay->isChecked() && ApptLength() < 1) {
      if (bPrompt) warn(ResText(103), ResText(310));
      return false;
    }
    if (const std::optional<QString> hours = hoursMissed()) {
      if (bPrompt) {
        warn(QStringLiteral("An appointment must start within the hours the schedule shows: from %1.").arg(*hours),
             ResText(310));
      }
      return false;
    }
    return true;
  });
}

std::optional<QString> ScheduleProperties::hoursMissed() const {
  const Ui& u = *ui_;
  if (!enforceTimeLimits_ || !allowTime_ || u.chkAllDay->isChecked()) return std::nullopt;
  // Times the user left alone are the item's own: it is saved where it stands.
  if (!timesToCheck().any()) return std::nullopt;
  // The schedule draws no minute of a timed appointment that starts at or after the end of its
  // day, nor of one that ends by its start: kept there, it could be found on no page.
  const QTime dayStart = mv::OleDate::toTime(startTime_);
  const qint32 from = minutesOf(dayStart);
  const qint32 to = from + DayLength() * 60;
  const qint32 start = minutesOf(u.dtpStartTime->time());
  if (start < to && start + ApptLength() > from) return std::nullopt;
  const QString format = u.dtpStartTime->displayFormat();
  return QStringLiteral("%1 to %2").arg(QLocale().toString(dayStart, format),
                                         QLocale().toString(QTime(0, 0).addSecs(60 * (to % kMinutesPerDay)), format));
}

ScheduleProperties::Values ScheduleProperties::readFields(const CScheduleEl& item) const {
  const Ui& u = *ui_;
  Values v;
  if (viewIn(viewMode_, {1, 2, 4, 5, 6, 7}) && rooms_) {
    const int index = u.cboRoom->currentIndex();
    if (index >= 0 && u.cboRoom->itemData(index, kKeptValueRole).toBool()) {
      v.roomName = item.Room();
      v.roomIndex = rooms_->GetIndex(item.Room());
    } else {
      v.roomIndex = rooms_->Index(QVariant(index + 1));
      if (v.roomIndex > 0)
        if (auto room = rooms_->Item(QVariant(v.roomIndex))) v.roomName = room->Name();
    }
  }
  if (viewIn(viewMode_, {0, 2, 3, 5, 6, 7, 8, 9})) v.date = mv::OleDate::fromDate(u.dtpStartDate->date());

  v.startTime = u.dtpStartTime->time();
  v.allDay = u.chkAllDay->isChecked();
  // A length the user left alone is written as the item holds it: without the end date the pickers
  // show a length of a day or more only past its whole days. The hidden pickers of an all-day item
  // still hold the times the user set before ticking the box, and those are what it keeps.
  v.timedLength = lengthOf(&item);
  if (v.allDay) {
    v.start = -1;
    v.length = 0;
  } else {
    v.start = mv::OleDate::fromTime(v.startTime);
    v.length = v.timedLength;
    v.multiDay = allowActivities_ && minutesOf(v.startTime) + v.length > kMinutesPerDay;
  }

  // A text the user left alone is written as the item holds it (each item of a series its own).
  if (subjectCombo_.isEmpty())
    v.subject = mv::textToStore(u.txtSubject, item.Subject());
  else if (u.cboSubject->currentData(kKeptValueRole).toBool())
    v.subject = item.Subject();
  else
    v.subject = u.cboSubject->currentText();
  v.displayText = mv::textToStore(u.txtDisplayText, item.DisplayText());
  const QString priority = u.txtPriority->text().trimmed();
  if (priority.isEmpty()) {
    v.priority = 0;
  } else {
    bool ok = false;
    qint32 number = QLocale().toInt(priority, &ok);
    if (!ok) number = priority.toInt(&ok);
    if (ok) v.priority = number;
  }
  v.alarm = u.chkAlarm->isChecked();
  v.category = listValue(u.cboCategory);
  v.provider = listValue(u.cboProvider);
  return v;
}

// A series edit writes no date, room, time or length: each occurrence is checked (and validated by
// the host) where it stands, not at the place of the occurrence the fields show, which would
// otherwise be in the way of every other one.
void ScheduleProperties::keepPlace(const CScheduleEl& item, Values& v) const {
  if (viewIn(viewMode_, {1, 2, 4, 5, 6, 7}) && rooms_) {
    v.roomName = item.Room();
    v.roomIndex = rooms_->GetIndex(item.Room());
  }
  if (viewIn(viewMode_, {0, 2, 3, 5, 6, 7, 8, 9})) v.date = item.StartDate();
  if (v.allDay) return;
  v.startTime = mv::OleDate::toTime(item.GetStartTime());
  v.start = mv::OleDate::fromTime(v.startTime);
  v.length = item.Length();
  v.multiDay = item.IsActivity();
}

bool ScheduleProperties::IsInNoDrop(const CScheduleEl& item, double date, qint32 room, double start, qint32 length) {
  return mv::reportErrors(kModule, "IsInNoDrop", false, [&] {
    Schedule* schedule = owner();
    if (!item.Parent() || !schedule || schedule->IsEnabledAreaByValues(date, room, start, length, false)) return false;
    warn(ResText(451), ResText(310));
    return true;
  });
}

bool ScheduleProperties::checkItem(const std::shared_ptr<CScheduleEl>& item, const Values& v) {
  // A room the schedule does not have (kept as the item had it) has no cells and so no areas.
  const bool roomlessInRoomView = viewIn(viewMode_, {1, 2, 4, 5, 6, 7}) && v.roomIndex == 0;
  if (!roomlessInRoomView && IsInNoDrop(*item, v.date, v.roomIndex, v.start, v.length)) return false;
  if (!v.priority) {
    // The priority is stored as a whole number; anything else is refused here, not half written.
    warn(ui_->lblPriorityHeader->text().trimmed(), ResText(310));
    return false;
  }
  bool cancel = false;
  emit ValidateAppointment(v.date, v.roomIndex, v.start, v.length, v.displayText, v.subject, *v.priority, v.alarm,
                           v.category.value_or(item->Category().toString()),
                           v.provider.value_or(item->Provider().toString()), item->GroupId(), item->UniqueKey(),
                           cancel);
  if (cancel) return false;
  // All-day events and items over several days belong to no overlap group, so they conflict with none.
  if (conflictWarn_ && !v.multiDay && !v.allDay && item->Parent()) {
    CConflictCol* conflicts = item->Parent()->Conflicts();
    if (conflicts &&
        conflicts->IsConflictByData(v.date, v.roomName, v.start, v.length, QString::number(item->Index()))) {
      const QString question = ResText(421) + QStringLiteral("\r\n\r\n") + ResText(200);
      if (mv::MsgBox(question, mv::pbYesNo | mv::piQuestion, ResText(300)) != mv::prYes) return false;
    }
  }
  return true;
}

void ScheduleProperties::writeItem(const std::shared_ptr<CScheduleEl>& item, const Values& v, bool bKeepPlace) {
  CScheduleCol& items = *item->Parent();
  {
    SuppressedEvents quiet(items, true);
    if (v.category) item->setCategory(*v.category);
    if (v.provider) item->setProvider(*v.provider);
    if (!bKeepPlace) {
      const bool dateDiffers = !mv::OleDate::equal(v.date, item->StartDate());
      const bool roomDiffers = v.roomName != item->Room();
      if (viewIn(viewMode_, {0, 3, 8, 9}) && dateDiffers) item->setStartDate(v.date);
      if (viewIn(viewMode_, {1, 4}) && roomDiffers) item->setRoom(v.roomName);
      if (viewIn(viewMode_, {2, 5, 6, 7}) && (dateDiffers || roomDiffers)) {
        item->setStartDate(v.date);
        item->setRoom(v.roomName);
      }
      if (minutesOf(v.startTime) != minutesOf(mv::OleDate::toTime(item->GetStartTime())))
        item->setStartTimeValue(mv::OleDate::fromTime(v.startTime));
      if (v.timedLength > 0 && v.timedLength != keptMinutes(*item)) item->setLength(v.timedLength);
    }
    if (allowEventHeader_) item->setIsEvent(v.allDay);
    item->setSubject(v.subject);
    item->setDisplayText(v.displayText);
    item->setPriority(*v.priority);
    item->setAlarm(v.alarm);
  }
  item->GoAfterEdit(recurrence_.get());
}

bool ScheduleProperties::UpdateAppt(const std::shared_ptr<CScheduleEl>& item, bool bKeepPlace, bool bCheckOnly) {
  return mv::reportErrors(kModule, "UpdateAppt", false, [&] {
    if (!item || !item->Parent()) {
      warn(QStringLiteral("This appointment has been removed from its parent collection!"), QStringLiteral("Error!"));
      return false;
    }
    Values v = readFields(*item);
    if (bKeepPlace) keepPlace(*item, v);
    if (bCheckOnly) return checkItem(item, v);
    writeItem(item, v, bKeepPlace);
    return true;
  });
}

bool ScheduleProperties::Save() {
  return mv::reportErrors(kModule, "Save", false, [&] {
    if (!changed_) return true;
    if (!IsValid(true)) return false;
    const bool saved = useRecurrentSeries_ && IsGroup() ? saveSeries() : saveSingle();
    if (!saved) return false;
    setChanged(false);
    return true;
  });
}

bool ScheduleProperties::saveSeries() {
  if (!groupApptKeys_) return false;
  CScheduleCol* items = item_->Parent();
  Schedule* schedule = owner();
  // The owner paints once, after the whole series is written.
  struct RedrawBack {
    Schedule* schedule;
    bool autoRedraw;
    ~RedrawBack() {
      if (schedule) schedule->setAutoRedraw(autoRedraw);
    }
  } redrawBack{schedule, schedule ? schedule->AutoRedraw() : true};
  if (schedule) schedule->setAutoRedraw(false);

  // Found by UniqueKey: the positions in the key sets are those of the opening, and an item the
  // host removed or moved since has shifted the others.
  std::vector<std::shared_ptr<CScheduleEl>> members;
  for (const auto& key : *groupApptKeys_) {
    const qint32 index = items->GetUniqueIndex(key->UniqueKey());
    if (index == 0) continue;
    const std::shared_ptr<CScheduleEl> member = items->Item(ItemKey(index));
    if (member && member->GroupId().compare(key->GroupId(), Qt::CaseInsensitive) == 0) members.push_back(member);
  }
  std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
  // Every item passes before any is written, so a refusal leaves the whole series as it was.
  for (const auto& member : members)
    if (!UpdateAppt(member, true, true)) return false;
  for (const auto& member : members)
    if (!UpdateAppt(member, true, false)) return false;
  return true;
}

bool ScheduleProperties::saveSingle() {
  if (!UpdateAppt(item_, false, true)) return false;
  if (!recurrence_) return UpdateAppt(item_, false, false);

  CScheduleCol* items = item_->Parent();
  followAppointmentDate();
  if (startPassesChosenEnd()) {
    // Named as the recurrence dialog's OK names an end before the start.
    const QDate end = mv::OleDate::toDate(recurrence_->EndDate());
    warn(ResText(742) + QStringLiteral("\r\n\r\n") + LoadResString(726) + u' ' +
             QLocale().toString(end, Globals::ShortDateFormat(QLocale())),
         ResText(310));
    return false;
  }
  // The pattern is laid out from a copy first, adding nothing: only a pattern that can be laid out
  // touches the item and its old series. One the collection would refuse as invalid fails the same
  // way, rather than as an error of the save.
  bool laidOut = recurrence_->IsValid();
  if (laidOut) {
    recurrence_->setCheckOnly(true);
    struct CheckOnlyOff {
      CRecurrence* pattern;
      ~CheckOnlyOff() { pattern->setCheckOnly(false); }
    } checkOnlyOff{recurrence_.get()};
    const std::shared_ptr<CScheduleEl> copy = items->Clone(item_, Globals::GetGUID());
    // On the date the item is about to get: the series leaves out the item's own day.
    copy->setStartDate(mv::OleDate::fromDate(ui_->dtpStartDate->date()));
    laidOut = items->AddRecurrence(ItemKey(copy), recurrence_.get());
  }
  if (!laidOut) {
    emit RecurrenceFailed();
    return false;
  }
  if (!UpdateAppt(item_, false, false)) return false;
  if (items->GroupCount(item_->GroupId()) > 1) {
    SuppressedEvents quiet(*items, true);
    items->RemoveRecurrence(ItemKey(item_->Index()), false);
  }
  return items->AddRecurrence(ItemKey(item_->Index()), recurrence_.get());
}
