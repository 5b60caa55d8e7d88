// The schedule page of the main window: display modes and the range shown, loading and storing
// the appointments, and what the window does when the schedule adds, moves, copies or deletes.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QSet>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTextCharFormat>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

#include "kestavo/consultants/ConsultantRooms.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StorageErrors.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/startup/Weeks.h"
#include "kestavo/windows/BusyCursor.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/ScheduleSwitches.h"
#include "kestavo/windows/SettingsPanel.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace kestavo {
namespace {

constexpr quint32 kLightYellow = 0x00C0FFFF;
constexpr quint32 kWhite = 0x00FFFFFF;
// The move bit of a drag's final effect.
constexpr qint32 kMoveEffect = 2;

QDateTime startOf(const CScheduleEl& item) {
  return QDateTime(mv::OleDate::toDate(item.StartDate()), mv::OleDate::toTime(item.GetStartTime()));
}

// What the window keeps for each item, keyed by the item's address: the entry of the item itself,
// not of one gone whose place in memory it took.
template <class Entry>
const Entry* entryOf(const QHash<const CScheduleEl*, Entry>& kept, const CScheduleEl& item) {
  const auto at = kept.find(&item);
  return at != kept.end() && at->item.lock().get() == &item ? &*at : nullptr;
}

// The entries of items gone (ranges read before, items deleted) are dropped once there are many
// more than items: at most as often as entries are added.
template <class Entry>
void dropGone(QHash<const CScheduleEl*, Entry>& kept, const CScheduleCol* items) {
  if (kept.size() <= 2 * qsizetype(items->Count()) + 64) return;
  kept.removeIf([items](const std::pair<const CScheduleEl* const&, Entry&>& entry) {
    const std::shared_ptr<const CScheduleEl> held = entry.second.item.lock();
    return held.get() != entry.first || held->Parent() != items;
  });
}

}  // namespace

void frmmain::setView(int mode) {
  displayMode_ = mode;
  const ViewModeConstants view = mode == dmMonth ? vmcMonth : mode == dmList ? vmcList : vmcNormalDayRoomTopTimeLeft;
  schedule_->setViewMode(view);
  schedule_->setBackColor(mode == dmList ? kWhite : kLightYellow);
}

void frmmain::setDisplayMode(int mode) {
  RedrawOff off(*schedule_);
  reportErrors("frmmain", "DisplayMode [Let]", [&] { setView(mode); });
  RefreshForm();
}

void frmmain::RefreshForm() {
  reportErrors("frmmain", "RefreshForm", [this] { showRange(); });
}

void frmmain::showRange() {
  RedrawOff off(*schedule_);
  const QDate day = calendar_->selectedDate();
  std::optional<DateRange> range;
  switch (displayMode_) {
    case dmDaily: range = DateRange{day, day}; break;
    case dmWorkWeek: range = WorkWeek(day); break;
    case dmWeekly: range = WholeWeek(day); break;
    default: break;
  }
  if (range) {
    schedule_->SetMinMaxDate(mv::OleDate::fromDate(range->first), mv::OleDate::fromDate(range->last));
    rangeStart_ = range->first;
    rangeEnd_ = range->last;
  }
  LoadDates();
  shownDay_ = day;
}

void frmmain::RefreshHeaderFormat() {
  reportErrors("frmmain", "RefreshHeaderFormat", [this] {
    const qint32 w = schedule_->ColumnWidth();
    setHeaderDateFormat(w >= 166   ? QStringLiteral("dddd, mmmm dd")
                        : w >= 126 ? QStringLiteral("dddd, mmm dd")
                        : w < 46   ? QStringLiteral("dd")
                                   : QStringLiteral("ddd dd"));
  });
}

void frmmain::setHeaderDateFormat(const QString& format) {
  reportErrors("frmmain", "HeaderDateFormat", [&] {
    headerDateFormat_ = format;
    if (schedule_->HeaderDateFormat() != format) schedule_->setHeaderDateFormat(format);
  });
}

void frmmain::storeTypedText() { schedule_->SaveDisplayText(); }

bool frmmain::storeBeforeRangeChange(const char* procedure) {
  return reportErrors("frmmain", procedure, false, [this] {
    UpdateSchedule();
    return true;
  });
}

void frmmain::TabStrip1_Click() {
  const int mode = tabs_->currentIndex() + 1;
  if (mode < 1 || mode > 5) return;
  // Items not yet stored would be lost with the range they were added on.
  if (!storeBeforeRangeChange("TabStrip1_Click")) {
    const QScopedValueRollback<bool> quiet(settingCalendar_, true);
    tabs_->setCurrentIndex(displayMode_ - 1);
    return;
  }
  setDisplayMode(mode);
}

void frmmain::MonthView1_DateClick(const QDate& day) {
  if (!day.isValid()) return;
  if (!storeBeforeRangeChange("MonthView1_DateClick")) {
    const QScopedValueRollback<bool> quiet(settingCalendar_, true);
    calendar_->setSelectedDate(shownDay_);
    return;
  }
  RefreshForm();
}

void frmmain::MonthView1_GetDayBold() {
  reportErrors("frmmain", "MonthView1_GetDayBold", [this] {
    for (const QDate& d : std::as_const(boldDays_)) calendar_->setDateTextFormat(d, QTextCharFormat());
    boldDays_.clear();
    // The shown page reaches into the months before and after.
    const QDate month(calendar_->yearShown(), calendar_->monthShown(), 1);
    const QDate first = month.addDays(-7), last = month.addMonths(1).addDays(14);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (const auto& item : *schedule_->ScheduleItems()) {
      const QDate d = mv::OleDate::toDate(item->StartDate());
      if (d < first || d > last || boldDays_.contains(d)) continue;
      calendar_->setDateTextFormat(d, bold);
      boldDays_ << d;
    }
  });
}

void frmmain::LoadDates() {
  storeTypedText();
  // Read first: a range that cannot be read leaves the items as they were.
  const QList<AppointmentRow> rows = ScheduleDb(folders_.dataFolder).loadRange(rangeStart_, rangeEnd_);
  BusyCursor busy;
  {
    const QScopedValueRollback<bool> loading(loading_, true);
    RedrawOff off(*schedule_);
    CScheduleCol* items = schedule_->ScheduleItems();
    {
      EventsFrozen frozen(*schedule_);
      items->Clear(false);
    }
    for (const AppointmentRow& row : rows) addStored(row);
    schedule_->setIsDirty(false);
    // The occurrences of a new pattern that were not saved are gone: their former ones stay.
    repeatedAnew_.clear();
  }
  MonthView1_GetDayBold();
  countOutsideHoursSoon();
}

std::shared_ptr<CScheduleEl> frmmain::addStored(const AppointmentRow& row) {
  CScheduleCol* items = schedule_->ScheduleItems();
  const std::shared_ptr<CScheduleEl> item =
      items->Add(QString(), mv::OleDate::fromDate(row.startDate), row.roomname, mv::OleDate::fromTime(row.startTime),
                 row.length, row.description, QVariant(QString()), false);
  if (!item) return item;
  item->setId(static_cast<qint32>(row.key));
  item->setNotes(row.notes);
  item->setSubject(row.subject);
  // Its time and length stay the ones it goes back to when it stops being all-day.
  if (row.allDay) item->setIsEvent(true);
  // Rows of one series become one series again, whichever of its days are read.
  if (!row.series.trimmed().isEmpty()) item->setGroupId(row.series);
  // The grid offers no change it could not store.
  if (readOnly_) item->setReadOnly(true);
  keepStoredRow(item, rowOf(*item));
  seeStart(item);
  return item;
}

AppointmentRow frmmain::rowOf(const CScheduleEl& item) {
  AppointmentRow r;
  r.key = item.Id() > 0 ? item.Id() : 0;
  r.startDate = mv::OleDate::toDate(item.StartDate());
  r.startTime = mv::OleDate::toTime(item.GetStartTime());
  // An all-day item reads 0 minutes but keeps the length it had (1 at least, as Length reads):
  // stored with it, the row reads back into the same item.
  r.allDay = item.IsEvent();
  r.length = item.TimedLength();
  r.roomname = item.Room();
  r.description = item.DisplayText();
  r.notes = item.Notes();
  r.subject = item.Subject();
  r.roomid = item.DisplayText();
  r.series = item.GroupId();
  return r;
}

bool frmmain::holdsAsStored(const CScheduleEl& item, const AppointmentRow& row) const {
  const StoredAs* stored = entryOf(storedAs_, item);
  return stored && stored->row == row;
}

void frmmain::keepStoredRow(const std::shared_ptr<const CScheduleEl>& item, const AppointmentRow& row) {
  dropGone(storedAs_, schedule_->ScheduleItems());
  storedAs_.insert(item.get(), StoredAs{item, row});
}

void frmmain::UpdateSchedule() {
  storeTypedText();
  // Nothing on the grid can have changed, and a journal an earlier start left waits for a file
  // that takes it.
  if (readOnly_) return;
  // A failed store leaves them for recovery with the rest.
  keepEditsForRecovery();
  CScheduleCol* items = schedule_->ScheduleItems();
  if (items->Count() < 1 && repeatedAnew_.isEmpty()) {
    // Nothing on screen to keep: what the journal holds was deleted, and deletes are stored at once.
    // Changes offered at the start and not answered stay.
    if (journal_.exists()) journal_.stored();
    return;
  }
  QList<AppointmentRow> gone;
  {
    // A series of years is thousands of rows.
    BusyCursor busy;
    RedrawOff off(*schedule_);
    QList<AppointmentRow> rows;
    QList<std::shared_ptr<CScheduleEl>> stored;
    // Written back, what the read made of a row would change it although nobody did.
    QSet<qsizetype> unchanged;
    rows.reserve(items->Count());
    for (const auto& item : *items) {
      AppointmentRow row = rowOf(*item);
      if (holdsAsStored(*item, row)) unchanged << rows.size();
      rows << std::move(row);
      stored << item;
    }
    // The rows and the note that they hold every change of the journal go in one transaction: a
    // kill before the journal is removed offers nothing twice. Changes offered at the start and
    // not answered are not on the grid: they stay in the journal, left out of the note.
    const QList<qsizetype> missing =
        ScheduleDb(folders_.dataFolder).store(rows, journal_.markForStore(), repeatedAnew_, unchanged);
    repeatedAnew_.clear();
    for (qsizetype i = 0; i < stored.size(); ++i) {
      stored[i]->setId(static_cast<qint32>(rows[i].key));
      // The table holds what was written: changed back after this, the item is written again.
      if (!unchanged.contains(i)) keepStoredRow(stored[i], rows[i]);
    }
    journal_.stored();
    if (!missing.isEmpty()) {
      const QScopedValueRollback<bool> loading(loading_, true);
      EventsFrozen frozen(*schedule_);
      for (qsizetype i : missing) {
        gone << rows[i];
        const qint32 at = stored[i]->Index();
        if (at > 0) items->Remove(ItemKey(at), QString(), false);
      }
    }
  }
  schedule_->setIsDirty(false);
  reportGone(gone);
}

void frmmain::upgradeAppointments() {
  readOnly_.reset();
  try {
    ScheduleDb(folders_.dataFolder).upgradeAppointments();
  } catch (const ReadOnlyError& e) {
    // Read as it is: its rows are there, only without their series.
    readOnly_ = e;
  }
}

void frmmain::showReadOnly() {
  const bool readOnly = readOnly_.has_value();
  reportErrors("frmmain", "showReadOnly", [&] { schedule_->setAllowAdd(!readOnly); });
  readOnlyLabel_->setVisible(readOnly);
  if (!readOnly) return;
  const QString file = QDir::toNativeSeparators(readOnly_->File());
  // The file's name, of any length, in the tip: the status bar keeps the window's width.
  readOnlyLabel_->setText(QStringLiteral("Read-only: changes to the schedule cannot be stored"));
  readOnlyLabel_->setToolTip(QStringLiteral("%1 can only be read (%2).").arg(file, readOnly_->Reason()));
  QString text = QStringLiteral(
                     "%1 can only be read (%2). It comes from an earlier version of Kestavo, which this one must bring "
                     "up to date before it can store anything in it. The schedule is shown as it is, and no "
                     "appointment can be added, changed, moved or deleted until the file can be written: make it "
                     "writable, then start Kestavo again.")
                     .arg(file, readOnly_->Reason());
  if (journal_.exists()) {
    text += QStringLiteral("\r\n\r\nThe changes Kestavo kept in %1 when it did not close properly stay there; they "
                           "are offered back once the file can be written.")
                .arg(QDir::toNativeSeparators(journal_.path()));
  }
  AppMsgBox(text, mv::pbOKOnly | mv::piExclamation);
}

QString frmmain::describe(const AppointmentRow& row) {
  return QStringLiteral("%1 %2, %3: %4")
      .arg(QLocale().toString(row.startDate, QLocale::ShortFormat),
           QLocale().toString(row.startTime, QLocale::ShortFormat), row.roomname,
           row.subject.isEmpty() ? row.description.section(u'\n', 0, 0).trimmed() : row.subject);
}

void frmmain::reportGone(const QList<AppointmentRow>& gone) {
  if (gone.isEmpty()) return;
  QStringList lines = {QStringLiteral(
      "These appointments were deleted since they were read, so they were not stored again:")};
  for (const AppointmentRow& row : gone) lines << describe(row);
  if (QuitRequest::closing()) {
    // Nobody may be there to read it.
    std::fprintf(stderr, "Kestavo: %s\n", qPrintable(lines.join(u'\n')));
  } else {
    AppMsgBox(lines.join(QStringLiteral("\r\n")), mv::pbOKOnly | mv::piExclamation);
  }
  if (!loading_) MonthView1_GetDayBold();
}

void frmmain::keepForRecovery(JournalEntry::Change change, const CScheduleEl& item,
                              const std::function<void(AppointmentRow&)>& adjust) {
  if (loading_) return;
  // In the order they were made.
  keepEditsForRecovery();
  reportErrors("frmmain", "keepForRecovery", [&] {
    JournalEntry entry{change, item.GUID(), rowOf(item)};
    if (adjust) adjust(entry.row);
    journal_.record(entry);
  });
}

void frmmain::keepEditsForRecovery() {
  editsQueued_ = false;
  if (editedItems_.isEmpty()) return;
  const QList<EditedItem> edited = std::exchange(editedItems_, {});
  const CScheduleCol* items = schedule_->ScheduleItems();
  QSet<const CScheduleEl*> seen;
  QList<JournalEntry> changes;
  // From the last edit back: an item is compared with what its last edit kept.
  for (auto at = edited.crbegin(); at != edited.crend(); ++at) {
    const std::shared_ptr<CScheduleEl> item = at->item.lock();
    // Gone since (a range read again, a delete kept on its own): nothing of it to keep.
    if (!item || item->Parent() != items || seen.contains(item.get())) continue;
    seen << item.get();
    AppointmentRow row = rowOf(*item);
    if (at->kept && *at->kept == row) continue;
    changes << JournalEntry{JournalEntry::Change::Edited, item->GUID(), std::move(row)};
  }
  std::reverse(changes.begin(), changes.end());
  reportErrors("frmmain", "keepForRecovery", [&] { journal_.record(changes); });
}

void frmmain::offerRecovery() {
  if (!journal_.exists()) return;
  const JournalContents kept = journal_.read();
  ScheduleDb db(folders_.dataFolder);
  // A journal that cannot be played safely is moved aside, never removed: the user is told where.
  const auto setAside = [this](const QString& why) {
    const QString journal = QDir::toNativeSeparators(journal_.path());
    const QString aside = QDir::toNativeSeparators(journal_.setAside());
    AppMsgBox(QStringLiteral("Kestavo did not close properly, but the changes to the schedule it kept in %1 %2, so "
                             "they were not applied to the files now in use. They are kept in %3.")
                  .arg(journal, why, aside),
              mv::pbOKOnly | mv::piExclamation);
  };
  if (!kept.unread.isEmpty()) {
    setAside(QStringLiteral("could not be read in full (%1)").arg(kept.unread));
    return;
  }
  qsizetype first = 0;
  if (!kept.id.isEmpty()) {
    const std::optional<JournalMark> mark = db.journalMark();
    if (!mark || mark->journal != kept.id) {
      // Written for files that were replaced since (a restore): played into these it would
      // overwrite what they hold with changes made to others.
      setAside(QStringLiteral("were made to data files that have since been replaced (by a restore)"));
      return;
    }
    first = mark->stored;
  } else if (durable::isRegularFile(journal_.path()) && db.marksJournals()) {
    // Only a journal of the version before the mark names no files. Without its name, which
    // files it was written for and how much of it they hold cannot be told: played from its first
    // line it could store changes twice, or into files restored since.
    setAside(QStringLiteral("could not be matched to the data files: its first line, which names them, could not be "
                            "read"));
    return;
  }
  const QList<JournalEntry> entries = kept.changesFrom(first);
  const int unreadable = kept.unreadableFrom(first);
  const JournalReplay replay = replayOf(entries);
  const int changes = entries.isEmpty() ? 0 : db.changesIn(replay.writes, replay.deletes, replay.repeatedAnew);
  const QString journalName = QDir::toNativeSeparators(journal_.path());
  const QString damaged =
      unreadable == 0   ? QString()
      : unreadable == 1 ? QStringLiteral("1 line of %1 could not be read; the change in it cannot be restored.")
                              .arg(journalName)
                        : QStringLiteral("%1 lines of %2 could not be read; the changes in them cannot be restored.")
                              .arg(unreadable)
                              .arg(journalName);
  if (changes > 0) {
    QString question =
        changes == 1
            ? QStringLiteral("Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?")
            : QStringLiteral("Kestavo did not close properly. %1 changes to the schedule were not saved. Restore them?")
                  .arg(changes);
    if (!damaged.isEmpty()) question += QStringLiteral("\r\n\r\n") + damaged;
    const int requests = QuitRequest::requests();
    const mv::PromptResult answer = AppMsgBox(question, mv::pbYesNo | mv::piQuestion);
    // A quit request that closed the question is nobody's No: the changes wait for the next start.
    if (QuitRequest::requests() != requests || (answer != mv::prYes && answer != mv::prNo)) {
      recoveryUnanswered_ = true;
      journal_.keepUnanswered(first);
      return;
    }
    if (answer == mv::prYes) {
      std::optional<JournalMark> stored;
      if (!kept.id.isEmpty()) stored = JournalMark{kept.id, kept.lines.size()};
      reportGone(db.apply(replay.writes, replay.deletes, stored, replay.repeatedAnew));
    }
  } else if (!damaged.isEmpty()) {
    AppMsgBox(QStringLiteral("Kestavo did not close properly. ") + damaged, mv::pbOKOnly | mv::piExclamation);
  }
  journal_.clear();
}

void frmmain::connectSchedule() {
  connect(schedule_, &Schedule::AfterAdd, this, &frmmain::Schedule1_AfterAdd);
  connect(schedule_, &Schedule::AfterMove, this, &frmmain::Schedule1_AfterMove);
  connect(schedule_, &Schedule::AfterCopy, this, &frmmain::Schedule1_AfterCopy);
  connect(
      schedule_, &Schedule::BeforeMove, this,
      [this](std::shared_ptr<CScheduleEl> item, qint32 index, ViewModeConstants, double, const QString&, double,
             ViewModeConstants, bool&, bool& cancel) { Schedule1_BeforeDrop(item, index, cancel); },
      Qt::DirectConnection);
  connect(
      schedule_, &Schedule::BeforeCopy, this,
      [this](std::shared_ptr<CScheduleEl> item, qint32& index, ViewModeConstants, double, const QString&, double,
             ViewModeConstants, bool&, bool& cancel) { Schedule1_BeforeDrop(item, index, cancel); },
      Qt::DirectConnection);
  connect(schedule_, &Schedule::BeforeDelete, this, &frmmain::Schedule1_BeforeDelete, Qt::DirectConnection);
  connect(
      schedule_, &Schedule::BeforeDrag, this,
      [this](qint32 index, DragOperationConstants, bool& cancel) {
        if (!cancel) Schedule1_BeforeDrag(index);
      },
      Qt::DirectConnection);
  // Before the control lets go of the appointment that left.
  connect(
      schedule_, &Schedule::DragComplete, this, [this](qint32& effect) { Schedule1_DragComplete(effect); },
      Qt::DirectConnection);
  connect(schedule_, &Schedule::BeforeEdit, this, &frmmain::Schedule1_BeforeEdit, Qt::DirectConnection);
  connect(schedule_, &Schedule::AfterEdit, this, &frmmain::Schedule1_AfterEdit);
  connect(schedule_, &Schedule::AfterItemResize, this, &frmmain::Schedule1_AfterItemResize);
  connect(schedule_, &Schedule::AfterEditText, this, &frmmain::Schedule1_AfterEditText, Qt::DirectConnection);
  connect(schedule_, &Schedule::AfterRecurrenceEdit, this, &frmmain::Schedule1_AfterRecurrenceEdit,
          Qt::DirectConnection);
  // Before the control opens the item.
  connect(schedule_, &Schedule::ScheduleItemDblClick, this, &frmmain::Schedule1_ScheduleItemDblClick,
          Qt::DirectConnection);
  connect(schedule_, &Schedule::AfterDelete, this, [this] {
    if (loading_) return;
    MonthView1_GetDayBold();
    dropEmptyFormerColumns();
  });
  // Whatever adds, removes or moves an appointment may put it outside the hours shown, or back.
  for (auto signal : {&Schedule::AfterAdd, &Schedule::AfterDelete, &Schedule::AfterEdit, &Schedule::AfterItemResize})
    connect(schedule_, signal, this, &frmmain::countOutsideHoursSoon);
  connect(schedule_, &Schedule::AfterMove, this, &frmmain::countOutsideHoursSoon);
  connect(schedule_, &Schedule::AfterCopy, this, &frmmain::countOutsideHoursSoon);
  connect(schedule_, &Schedule::ViewModeChange, this, &frmmain::countOutsideHoursSoon);
}

void frmmain::countOutsideHoursSoon() {
  if (std::exchange(outsideQueued_, true)) return;
  QMetaObject::invokeMethod(this, [this] { countOutsideHours(); }, Qt::QueuedConnection);
}

void frmmain::countOutsideHours() {
  outsideQueued_ = false;
  reportErrors("frmmain", "countOutsideHours", [this] {
    const QList<Hidden> outside = hiddenByHours();
    outsideNotice_->setVisible(!outside.isEmpty());
    if (outside.isEmpty()) return;
    const DayHours widest = DayHours::widest();
    const auto beyond = std::count_if(outside.cbegin(), outside.cend(),
                                      [&](const Hidden& h) { return !widest.shows(h.row); });
    const QString count = outside.size() == 1
                              ? QStringLiteral("1 appointment of the days shown lies")
                              : QStringLiteral("%1 appointments of the days shown lie").arg(outside.size());
    QString text = QStringLiteral("%1 outside the hours shown (%2).").arg(count, DayHours::of(*schedule_).text());
    if (beyond < outside.size()) text += QStringLiteral(" Customize Schedule widens the hours.");
    // No hours the panel offers reach the last hour of the day: the dialog is the way to them.
    if (beyond > 0) {
      const QString which = beyond == outside.size() ? (beyond == 1 ? QStringLiteral("It starts")
                                                                    : QStringLiteral("They start"))
                            : beyond == 1 ? QStringLiteral("1 of them starts")
                                          : QStringLiteral("%1 of them start").arg(beyond);
      text += QStringLiteral(" %1 at %2 or later, which no hours show: Open Hidden Appointment opens %3, to move it "
                             "into the hours or delete it.")
                  .arg(which, widest.endText(), beyond == 1 ? QStringLiteral("it") : QStringLiteral("each"));
    }
    outsideHours_->setText(text);
    QStringList listed;
    for (const Hidden& h : outside.mid(0, 10)) listed << describe(h.row);
    if (outside.size() > 10) listed << QStringLiteral("...");
    outsideHours_->setToolTip(listed.join(u'\n'));
  });
}

QList<frmmain::Hidden> frmmain::hiddenByHours() const {
  QList<Hidden> hidden;
  // The month and list views draw every appointment of their days.
  const ViewModeConstants view = schedule_->ViewMode();
  if (view == vmcMonth || view == vmcList) return hidden;
  const DayHours hours = DayHours::of(*schedule_);
  for (const auto& item : *schedule_->ScheduleItems()) {
    AppointmentRow row = rowOf(*item);
    if (!hours.shows(row)) hidden << Hidden{std::move(row), item->UniqueKey()};
  }
  std::stable_sort(hidden.begin(), hidden.end(), [](const Hidden& a, const Hidden& b) {
    return std::tie(a.row.startDate, a.row.startTime) < std::tie(b.row.startDate, b.row.startTime);
  });
  return hidden;
}

void frmmain::openHidden(qint32 uniqueKey) {
  reportErrors("frmmain", "openHidden", [&] {
    CScheduleCol* items = schedule_->ScheduleItems();
    // Found again: the schedule may have changed since the menu was filled.
    if (items->GetUniqueIndex(uniqueKey) < 1) return;
    // As a double-click on it does: a stored series brings its occurrences of other days along.
    holdStoredSeries(items->GetUniqueIndex(uniqueKey));
    const qint32 index = items->GetUniqueIndex(uniqueKey);
    if (index >= 1) schedule_->EditItem(index);
  });
}

void frmmain::dropEmptyFormerColumns() {
  const auto hasFormer = [this] {
    const CRoomCol& rooms = *schedule_->Rooms();
    return std::any_of(rooms.begin(), rooms.end(), [](const auto& room) { return room->Id() == 0; });
  };
  // Events in a row (a series, say) are looked at once, after the last.
  if (formerColumnsQueued_ || !hasFormer()) return;
  formerColumnsQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this, hasFormer] {
        formerColumnsQueued_ = false;
        if (loading_ || !hasFormer()) return;
        reportErrors("frmmain", "LoadConsultantRooms", [this] {
          QList<AppointmentRow> onScreen;
          for (const auto& item : *schedule_->ScheduleItems()) onScreen << rowOf(*item);
          for (const auto& room : *schedule_->Rooms()) {
            if (room->Id() != 0 || AppointmentsOf(room->Name(), folders_.dataFolder, onScreen) > 0) continue;
            LoadConsultantRooms(*schedule_->Rooms(), folders_, onScreen);
            return;
          }
        });
      },
      Qt::QueuedConnection);
}

void frmmain::Schedule1_AfterAdd(qint32 NewIndex) {
  // Rows being loaded are stored appointments: none of them is offered to the customer.
  if (loading_) return;
  const std::shared_ptr<CScheduleEl> item = schedule_->ScheduleItems()->Item(ItemKey(NewIndex));
  if (item) seeStart(item);
  // An occurrence a pattern lays out is a copy of its appointment, key included: it is a new
  // appointment of its own (stored over the original's row it would replace it), and no booking
  // to offer the customer.
  const bool occurrence = schedule_->ScheduleItems()->Expanding();
  if (occurrence) {
    if (item) item->setId(0);
    // Kept for recovery, and the calendar bolded, once the whole series is laid out.
    if (pendingSeries_) return;
  }
  // The grid shows the item already: it is kept before a question can hold the program up.
  if (item) keepForRecovery(JournalEntry::Change::Added, *item);
  bool taken = false;
  reportErrors("frmmain", "Schedule1_AfterAdd", [&] {
    MonthView1_GetDayBold();
    if (!pendingAppointment_ || occurrence || !item) return;
    if (mv::MsgBox(QStringLiteral("Would you like to add this to the current Customer?"), mv::pbYesNo,
                   QStringLiteral("Add Appointment")) != mv::prYes)
      return;
    taken = true;
    DateField* field = form_->appointment();
    const QString before = field->text();
    const CustomerBooking bookedBefore = customerBooking_;
    field->setValue(startOf(*item));
    customerBooking_ = CustomerBooking{item, form_->text(0)};
    booking_ = Booking{item, before, field->text(), bookedBefore};
    item->setSubject(form_->text(0));
    item->setNotes(form_->notes());
    item->setDisplayText(form_->displayText());
    pendingAppointment_ = false;
  });
  // What the customer gave the item is kept too.
  if (taken) keepForRecovery(JournalEntry::Change::Edited, *item);
}

void frmmain::Schedule1_BeforeDrop(const std::shared_ptr<CScheduleEl>& item, qint32 index, bool& cancel) {
  arriving_.reset();
  // Its own items cannot be dragged while the file can only be read, and nothing dropped in could
  // be stored: the other program keeps its appointment.
  if (readOnly_) {
    cancel = true;
    return;
  }
  if (index == 0) arriving_ = item;
}

bool frmmain::cameFromOutside(const std::shared_ptr<CScheduleEl>& item) {
  const bool outside = item && arriving_.lock() == item;
  arriving_.reset();
  return outside;
}

void frmmain::takeAsNew(CScheduleEl& item) {
  item.setId(0);
  item.setGroupId(Globals::GetGUID());
}

void frmmain::Schedule1_AfterMove(const std::shared_ptr<CScheduleEl>& item) {
  // Moved in from another program: its key and series are the other folder's, and stored under
  // them it would be reported as deleted or written over an appointment of this one. It is
  // booked here as it was dropped, stored at the next save.
  const bool outside = cameFromOutside(item);
  if (outside) reportErrors("frmmain", "Schedule1_AfterMove", [&] { takeAsNew(*item); });
  // Kept before the question: the grid shows the move already.
  if (item) keepForRecovery(outside ? JournalEntry::Change::Added : JournalEntry::Change::Moved, *item);
  dropEmptyFormerColumns();
  reportErrors("frmmain", "Schedule1_AfterMove", [&] {
    MonthView1_GetDayBold();
    // Without a customer on the form there is nobody to update.
    if (!item || !form_->holdsCustomer()) return;
    if (mv::MsgBox(QStringLiteral("Would you like to update the current Customer with this change?"), mv::pbYesNo,
                   QStringLiteral("Add Appointment")) == mv::prYes)
      form_->appointment()->setValue(startOf(*item));
  });
  if (item) seeStart(item);
}

void frmmain::Schedule1_AfterCopy(const std::shared_ptr<CScheduleEl>& item) {
  // Every copy is new here, wherever it came from.
  arriving_.reset();
  reportErrors("frmmain", "Schedule1_AfterCopy", [&] {
    if (!item) return;
    // A copy is a new appointment even when it carries the key and series of the one it was
    // copied from; it lets go of them first, so a copy that cannot be stored now is inserted by
    // the next store instead of being written over its original's row.
    takeAsNew(*item);
    QList<AppointmentRow> rows = {rowOf(*item)};
    try {
      ScheduleDb(folders_.dataFolder).store(rows);
    } catch (...) {
      // Kept before the error is shown: the grid shows the copy already.
      keepForRecovery(JournalEntry::Change::Copied, *item);
      throw;
    }
    item->setId(static_cast<qint32>(rows[0].key));
    keepForRecovery(JournalEntry::Change::Copied, *item);
  });
  if (item) seeStart(item);
  MonthView1_GetDayBold();
}

void frmmain::Schedule1_BeforeEdit(qint32 Index, bool&) {
  if (loading_) return;
  const auto item = schedule_->ScheduleItems()->Item(ItemKey(Index));
  if (!item) return;
  // A booking just taken for the customer is made in the dialog that opens for it as a new item,
  // and in no other.
  if (booking_.item.lock() != item || !item->IsNew()) booking_ = {};
}

void frmmain::seeStart(const std::shared_ptr<const CScheduleEl>& item) {
  dropGone(startsSeen_, schedule_->ScheduleItems());
  startsSeen_.insert(item.get(), SeenStart{item, startOf(*item)});
}

void frmmain::followStart(const std::shared_ptr<CScheduleEl>& item) {
  const SeenStart* seen = entryOf(startsSeen_, *item);
  const std::optional<QDateTime> before = seen ? std::optional(seen->start) : std::nullopt;
  seeStart(item);
  const bool booking = booking_.item.lock() == item;
  if (booking) booking_ = {};
  const QDateTime start = startOf(*item);
  if (!before || *before == start) return;
  // As after a drag: the calendar bolds the day it is on now.
  if (before->date() != start.date()) MonthView1_GetDayBold();
  DateField* field = form_->appointment();
  if (booking && field->value() == before) {
    // The customer took it when it was added, as it was being made.
    field->setValue(start);
    return;
  }
  // Without a customer on the form there is nobody to update.
  if (!form_->holdsCustomer()) return;
  if (std::none_of(startsOffered_.cbegin(), startsOffered_.cend(),
                   [&](const std::weak_ptr<CScheduleEl>& offered) { return offered.lock() == item; }))
    startsOffered_ << item;
  // Asked once the edit is over: the dialog is still writing the item.
  if (std::exchange(startsQueued_, true)) return;
  QMetaObject::invokeMethod(this, [this] { offerStarts(); }, Qt::QueuedConnection);
}

void frmmain::offerStarts() {
  // A series being laid out goes first, with its busy pointer.
  if (pendingSeries_) {
    QMetaObject::invokeMethod(this, [this] { offerStarts(); }, Qt::QueuedConnection);
    return;
  }
  startsQueued_ = false;
  const QList<std::weak_ptr<CScheduleEl>> offered = std::exchange(startsOffered_, {});
  reportErrors("frmmain", "offerStarts", [&] {
    for (const std::weak_ptr<CScheduleEl>& moved : offered) {
      const std::shared_ptr<CScheduleEl> item = moved.lock();
      // Gone meanwhile (deleted, the range read again): nothing to take.
      if (!item || item->Parent() != schedule_->ScheduleItems() || !form_->holdsCustomer()) continue;
      if (mv::MsgBox(QStringLiteral("Would you like to update the current Customer with this change?"), mv::pbYesNo,
                     QStringLiteral("Add Appointment")) == mv::prYes)
        form_->appointment()->setValue(startOf(*item));
    }
  });
}

void frmmain::Schedule1_AfterEdit(qint32 Index) {
  if (loading_) return;
  CScheduleCol* items = schedule_->ScheduleItems();
  const auto item = items->Item(ItemKey(Index));
  if (!item) return;
  std::optional<AppointmentRow> kept;
  // A series edit announces its occurrences one by one, thousands of them: they are kept together
  // once the edit is over. Any other edit is kept at once.
  if (items->GroupCount(item->GroupId()) < 2) {
    // Kept, or reported as not kept: either way not kept again as it is.
    keepForRecovery(JournalEntry::Change::Edited, *item);
    kept = rowOf(*item);
  }
  // The dialog may have given the appointment another consultant.
  dropEmptyFormerColumns();
  // The dialog sets the notes only after this event: they are kept once the edit is over too.
  editedItems_ << EditedItem{item, std::move(kept)};
  if (!std::exchange(editsQueued_, true))
    QMetaObject::invokeMethod(this, [this] { keepEditsForRecovery(); }, Qt::QueuedConnection);
  followStart(item);
}

void frmmain::Schedule1_AfterItemResize(qint32 Index) { Schedule1_AfterEdit(Index); }

void frmmain::Schedule1_AfterEditText(qint32 Index, QString& DisplayText, bool& Cancel) {
  if (Cancel) return;
  const auto item = schedule_->ScheduleItems()->Item(ItemKey(Index));
  if (!item) return;
  // The text reaches the item once this event has passed: the journal takes it from here.
  const bool subject = schedule_->TextDisplay() == ttdcSubject;
  keepForRecovery(JournalEntry::Change::Edited, *item, [&](AppointmentRow& row) {
    if (subject) {
      row.subject = DisplayText;
    } else {
      row.description = DisplayText;
      row.roomid = DisplayText;
    }
  });
}

void frmmain::Schedule1_BeforeDelete(qint32 Index, QString& Prompt, bool& Cancel) {
  // The control would ask nothing where the user chose the removal already (a new appointment's
  // dialog cancelled): neither does the window.
  const bool ask = !Prompt.trimmed().isEmpty();
  Prompt.clear();
  if (loading_) return;
  if (ask && mv::MsgBox(QStringLiteral("Do you wish to delete this entry?"), mv::pbYesNo, QStringLiteral("Delete")) !=
                 mv::prYes) {
    Cancel = true;
    return;
  }
  try {
    const std::shared_ptr<CScheduleEl> item = schedule_->ScheduleItems()->Item(ItemKey(Index));
    if (item) deleteStored(*item, !ask);
  } catch (const std::exception& e) {
    // The row is still there, so the item stays too.
    AppMsgBox(errorText(e));
    Cancel = true;
  }
}

QString frmmain::errorText(const std::exception& e) {
  const auto [number, description] = mv::describeException(e);
  return QStringLiteral("Error Number %1\r\n%2").arg(number).arg(description);
}

void frmmain::deleteStored(const CScheduleEl& item, bool unasked) {
  // A row already gone (or never stored) leaves nothing to delete.
  if (item.Id() > 0) ScheduleDb(folders_.dataFolder).remove(item.Id());
  DateField* field = form_->appointment();
  // The appointment just booked, gone in the dialog opened for it (cancelled, or deleted there),
  // is a step back from the Yes: the customer keeps the time booked before (unless it was changed
  // meanwhile), and the appointment is still to be set.
  if (booking_.item.lock().get() == &item &&
      (unasked || ScheduleModule::IsApptPropertyWindowOpen(&item, QString(), false, false))) {
    if (field->text() == booking_.fieldTaken) {
      field->setText(booking_.fieldBefore);
      customerBooking_ = booking_.bookedBefore;
    }
    booking_ = {};
    pendingAppointment_ = true;
  } else if (isCustomersOwn(item)) {
    field->clear();
  }
  keepForRecovery(JournalEntry::Change::Deleted, item);
}

bool frmmain::isCustomersOwn(const CScheduleEl& item) const {
  const std::optional<QDateTime> booked = form_->appointment()->value();
  if (!booked || *booked != startOf(item)) return false;
  const QString customer = form_->text(0);
  // Booked for this customer in this session: that appointment and no other, wherever it is now.
  const std::shared_ptr<CScheduleEl> taken = customerBooking_.item.lock();
  if (taken && !customer.trimmed().isEmpty() && customerBooking_.customer == customer) {
    if (taken.get() == &item) return true;
    if (taken->Parent() == schedule_->ScheduleItems()) return false;
  }
  // Read from the table, or the time typed in: the one appointment at that time that carries the
  // customer's name, or, where none does, the only one at that time. Two of them cannot be told
  // apart, and the customer keeps the time the other one still holds.
  const bool named = !customer.trimmed().isEmpty() && item.Subject() == customer;
  const CScheduleCol* items = schedule_->ScheduleItems();
  return std::none_of(items->begin(), items->end(), [&](const std::shared_ptr<CScheduleEl>& other) {
    return other.get() != &item && startOf(*other) == *booked && (!named || other->Subject() == customer);
  });
}

void frmmain::Schedule1_BeforeDrag(qint32 Index) {
  // Unmarked, an item's drag never started or has ended: only drags still waiting are held.
  leaving_.removeIf([](const std::shared_ptr<CScheduleEl>& held) { return !held->IsDragged(); });
  const std::shared_ptr<CScheduleEl> item = schedule_->ScheduleItems()->Item(ItemKey(Index));
  if (item && !leaving_.contains(item)) leaving_ << item;
}

void frmmain::Schedule1_DragComplete(qint32 Effect) {
  // The drag that ended is the one whose item the control no longer marks: an earlier drag may
  // still wait for the other program's answer.
  const auto ended = std::find_if(leaving_.cbegin(), leaving_.cend(),
                                  [](const std::shared_ptr<CScheduleEl>& held) { return !held->IsDragged(); });
  if (ended == leaving_.cend()) return;
  const std::shared_ptr<CScheduleEl> item = *ended;
  leaving_.erase(ended);
  CScheduleCol* items = schedule_->ScheduleItems();
  // The control lets an appointment another window took by a move go without a delete event. A
  // move inside the grid put one of the same key in its place, and a copy or a refused drop leaves
  // it where it was.
  if (!(Effect & kMoveEffect) || loading_ || item->Parent() == items || items->GetUniqueIndex(item->UniqueKey()) > 0)
    return;
  try {
    deleteStored(*item);
  } catch (const std::exception& e) {
    // The row stays booked, so the appointment is shown again as it was, changes not yet saved
    // included, and the next save keeps them.
    reportErrors("frmmain", "Schedule1_DragComplete", [&] {
      RedrawOff off(*schedule_);
      const bool quiet = items->SuppressEvents();
      items->setSuppressEvents(true);
      const auto resume = qScopeGuard([&] { items->setSuppressEvents(quiet); });
      items->AddObject(item, 0, false);
    });
    AppMsgBox(errorText(e) +
                  QStringLiteral("\r\n\r\nThe appointment moved to another program could not be deleted here, so it "
                                 "is still booked in this schedule:\r\n") +
                  describe(rowOf(*item)),
              mv::pbOKOnly | mv::piExclamation);
  }
  MonthView1_GetDayBold();
  dropEmptyFormerColumns();
}

void frmmain::followConsultantRename(const QString& from, const QString& to) {
  reportErrors("frmmain", "followConsultantRename", [&] {
    RedrawOff off(*schedule_);
    for (const auto& item : *schedule_->ScheduleItems()) {
      if (isConsultantsRoom(item->Room(), from)) item->setRoom(to);
    }
  });
  // Their stored rows took the new name too: items not changed otherwise still hold what is stored.
  for (StoredAs& stored : storedAs_) {
    if (isConsultantsRoom(stored.row.roomname, from)) stored.row.roomname = to;
  }
  // The customer's consultant goes by the new name too; a form that held no changes holds none
  // after it (its stored proposal was renamed with the consultant).
  if (isConsultantsRoom(form_->consultant()->currentText(), from)) {
    const bool changed = form_->isModified();
    form_->consultant()->setCurrentText(to);
    if (!changed) form_->markUnchanged();
  }
  // The column goes by the new name at once, also when the window is left by its close box; a
  // column the name cannot go to is put right by the next fill of the rooms.
  mv::ignoreErrors([&] {
    CRoomCol& rooms = *schedule_->Rooms();
    if (rooms.Exists(from)) rooms.Rename(from, to);
  });
}

void frmmain::reloadAfterRestore() {
  // The restored files replace what was stored; what is on screen is read again, not written,
  // and changes kept for recovery name rows of the files that were replaced.
  reportErrors("frmmain", "reloadAfterRestore", [this] {
    journal_.clear();
  });
  // A backup of an earlier version has no series column yet.
  upgradeAppointments();
  showReadOnly();
  {
    EventsFrozen frozen(*schedule_);
    RefreshForm();
  }
  // The consultants came back with the files: their columns and the customer's list follow.
  reportErrors("frmmain", "LoadConsultantRooms", [this] {
    LoadConsultantRooms(*schedule_->Rooms(), folders_);
    fillConsultantList(false);
  });
}

}  // namespace kestavo
