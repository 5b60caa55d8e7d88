/*
 * Holds one schedule item's keys, texts, timing and sort keys, and passes changes on to the
 * collection that parent_ points to. Setters compare first and act only on a change; those for
 * date, time, length, room and the event flag go through scheduleChanged, which recomputes derived
 * values before the refresh is raised. Keys are tracked by bits in pendingKeys_ until they are
 * drawn or assigned, so an item being read need not draw keys it will be given. Without a parent
 * the item still stores its fields, but its multi-day flag is not kept and its sort keys are reset
 * to 0. Icons, files and similar extras are built on first access and released by Terminate.
 */
#include "mvschedule/model/appointments/CScheduleEl.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleElExtras.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {

constexpr qint32 kMsPerDay = 86'400'000;
constexpr qint32 kMinutesPerDay = 1440;

qint32 timeOfDayMs(double value) { return mv::OleDate::toTime(value).msecsSinceStartOfDay(); }

// Rounds down, where C++ division rounds toward zero. For -30 and 1440 it gives -1 instead of 0,
// so the remainder taken from it is 1410 and stays within the day.
qint64 floorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// --- Creation and teardown ---


CScheduleEl::CScheduleEl() = default;

// Creation comes in three stages, each built on the next: this one draws all keys, createForRead
// draws only the numeric one, and createForOtherThread draws none.
std::shared_ptr<CScheduleEl> CScheduleEl::create() {
  std::shared_ptr<CScheduleEl> el = createForRead();
  el->drawPendingKeys();
  return el;
}

// Leaves the four text keys pending. Those the input supplies through the setters replace the
// draw; drawPendingKeys fills in the rest.
std::shared_ptr<CScheduleEl> CScheduleEl::createForRead() {
  std::shared_ptr<CScheduleEl> el = createForOtherThread();
  el->takePending(kPendingUniqueKey);
  el->uniqueKey_ = Globals::GetRandomNumber();
  return el;
}

std::shared_ptr<CScheduleEl> CScheduleEl::createForOtherThread() {
  // One allocation for the item and its count.
  struct Made : CScheduleEl {};
  std::shared_ptr<CScheduleEl> el = std::make_shared<Made>();
  // While this is set, CalculateSortIndex does not regroup the item for conflicts.
  el->isDetached_ = true;
  el->pendingKeys_ = kPendingCluster | kPendingUKey | kPendingGUID | kPendingGroup | kPendingUniqueKey;
  el->column_ = 1;
  el->columnCount_ = 1;
  el->isDirty_ = true;
  // Gives the variant the string type instead of leaving it invalid, which matters because
  // setCategory and setProvider compare types as well as values.
  el->category_ = QString();
  el->provider_ = QString();
  el->freshKeys_ = true;
  return el;
}

// Completes an item made by createForOtherThread. The number is drawn even if it is then dropped,
// so each item takes one number here just as it would in createForRead.
void CScheduleEl::drawKeysAfterRead() {
  // createForRead's draw comes first, whether or not the element then gave the key.
  const qint32 uniqueKey = Globals::GetRandomNumber();
  if (takePending(kPendingUniqueKey)) uniqueKey_ = uniqueKey;
  drawPendingKeys();
}

// Only keys whose bit is still set are drawn; a key that a setter has already supplied is kept.
void CScheduleEl::drawPendingKeys() {
  if (takePending(kPendingUKey)) uKey_ = KeyText::newGuid();
  if (takePending(kPendingGUID)) guid_ = KeyText::newGuid();
  if (takePending(kPendingCluster)) clusterId_ = KeyText::newGuid();
  if (takePending(kPendingGroup)) groupId_ = KeyText::newGuid();
}

CScheduleEl::~CScheduleEl() { Terminate(); }

// Allocates on first use, even for a const item. Code that only wants to look, such as
// copyExtrasTo, tests extras_ directly to avoid creating empty containers.
CScheduleEl::Extras& CScheduleEl::extras() const {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

CScheduleIconCol* CScheduleEl::Icons() const {
  // After Terminate the accessor returns null instead of building the container again, so callers
  // must expect null from an item that has been torn down. The other accessors follow the same
  // rule.
  if (terminated_) return nullptr;
  auto& e = extras();
  if (!e.icons) e.icons = std::make_unique<CScheduleIconCol>();
  return e.icons.get();
}

CScheduleItemPropCol* CScheduleEl::ExtraProperties() const {
  if (terminated_) return nullptr;
  auto& e = extras();
  if (!e.properties) e.properties = std::make_unique<CScheduleItemPropCol>();
  return e.properties.get();
}

CScheduleExtraFieldCol* CScheduleEl::ExtraFields() const {
  if (terminated_) return nullptr;
  auto& e = extras();
  if (!e.fields) {
    e.fields.emplace();
    // The field collection keeps a pointer back to its item, which Terminate clears again. The
    // cast is needed because the accessor is const while the parent link is not.
    e.fields->setParent(const_cast<CScheduleEl*>(this));
  }
  return &*e.fields;
}

CFileCol* CScheduleEl::Files() const {
  if (terminated_) return nullptr;
  auto& e = extras();
  if (!e.files) e.files = std::make_unique<CFileCol>();
  return e.files.get();
}

CSchCategoryCol* CScheduleEl::Categories() const {
  if (terminated_) return nullptr;
  auto& e = extras();
  if (!e.categories) e.categories = std::make_unique<CSchCategoryCol>();
  return e.categories.get();
}

// Adds new entries to the copy through its own accessors, so the two items share no container.
// Entries already in the copy stay, and files are not carried over.
void CScheduleEl::copyExtrasTo(CScheduleEl& copy) const {
  if (!extras_) return;
  const Extras& e = *extras_;
  if (e.categories) {
    for (const auto& entry : *e.categories) copy.Categories()->Add(entry->Name());
  }
  if (e.fields) {
    for (const auto& value : *e.fields) copy.ExtraFields()->Add(value->Value(), value->DataType());
  }
  if (e.properties) {
    for (const auto& property : *e.properties) copy.ExtraProperties()->Add(property->Name(), property->Value());
  }
  if (e.icons) {
    for (const auto& icon : *e.icons) copy.Icons()->Add(icon->Name());
  }
}

// Empties the containers without destroying them, so pointers handed out earlier by the accessors
// remain valid. Icons are left as they are.
void CScheduleEl::clearExtras() {
  if (!extras_) return;
  Extras& e = *extras_;
  if (e.categories) e.categories->Clear();
  if (e.fields) e.fields->Clear();
  if (e.properties) e.properties->Clear();
  if (e.files) e.files->Clear();
}

CScheduleExtraFieldDefCol* CScheduleEl::OwnerExtraFieldDefs() const { return parent_ ? parent_->ExtraFields() : nullptr; }

// Can run more than once: the destructor calls it again, and by then extras_ is already null. The
// flag is set first so that anything called during the clearing gets null from the accessors.
void CScheduleEl::Terminate() {
  terminated_ = true;
  if (extras_) {
    // Teardown ignores every failure, step by step.
    Extras& e = *extras_;
    mv::ignoreErrors([&] { if (e.icons) e.icons->Clear(); });
    mv::ignoreErrors([&] { if (e.properties) e.properties->Clear(); });
    mv::ignoreErrors([&] {
      if (e.fields) {
        e.fields->Clear();
        e.fields->setParent(nullptr);
      }
    });
    mv::ignoreErrors([&] { if (e.files) e.files->Clear(); });
    mv::ignoreErrors([&] { if (e.categories) e.categories->Clear(); });
    extras_.reset();
  }
  coordinates_.reset();
  parent_ = nullptr;
}

// --- Change notification ---

void CScheduleEl::setDirtyFlag(bool value) {
  if (isDirty_ == value) return;
  isDirty_ = value;
  if (parent_) parent_->dirtyItemChanged(value);
}

// Raises a refresh even if the item was dirty already, unlike setIsDirty, which returns early when
// the flag does not change.
void CScheduleEl::markDirty() {
  setDirtyFlag(true);
  if (parent_) parent_->RaiseGoRefresh(Index());
}

// Raises a refresh only for an item that is already dirty and does not set the flag itself. The
// font setters rely on this, so a font change alone does not make a clean item dirty.
void CScheduleEl::refreshIfDirty() {
  if (isDirty_ && parent_) parent_->RaiseGoRefresh(Index());
}

void CScheduleEl::setIsDirty(bool value) {
  if (isDirty_ == value) return;
  if (value) {
    markDirty();
  } else {
    // Clearing the flag tells the collection but raises no refresh.
    setDirtyFlag(false);
  }
}

void CScheduleEl::ParentRefresh() { refreshIfDirty(); }

void CScheduleEl::scheduleChanged(bool recomputeActivity) {
  // The order matters: the multi-day flag and the sort keys must be current before markDirty
  // raises the refresh. Callers pass false when neither start nor length changed, since only those
  // decide how many days are spanned.
  if (recomputeActivity) CalulateActivity();
  if (parent_) CalculateSortIndex(parent_->ViewMode());
  markDirty();
}

// The collection looks items up by these keys. The entry is taken out while the field still holds
// the old value and put back under the new one; changing the field first would leave the old entry
// behind.
template <class V>
bool CScheduleEl::assignKey(V& field, const V& value, int kind) {
  if (field == value) return false;
  const auto k = static_cast<CScheduleCol::KeyKind>(kind);
  if (parent_) parent_->updateKey(*this, k, false);
  field = value;
  if (parent_) parent_->updateKey(*this, k, true);
  return true;
}

// --- Plain fields ---

void CScheduleEl::setClusterId(const QString& value) {
  clusterId_ = KeyText(value);
  takePending(kPendingCluster);
}

void CScheduleEl::setAlarmReminder(qint32 value) { alarmReminder_ = value; }

void CScheduleEl::setGUID(const QString& value) {
  // The checks come before any change, so a refused value leaves the item and the collection's
  // index untouched. Number texts are excluded because ItemKey can read such a text as a position.
  if (ItemKey::isNumberText(value)) throw mv::MvError::plain(QStringLiteral("The GUID can not be a number!"));
  if (value.trimmed().isEmpty()) throw mv::MvError::plain(QStringLiteral("The GUID can not be empty!"));
  if (parent_ && parent_->Exists(value)) throw mv::MvError::plain(QStringLiteral("The GUID value must be unique!"));
  // A text the checks let through never equals a key not drawn yet: it is stored.
  takePending(kPendingGUID);
  if (assignKey(guid_, KeyText(value), static_cast<int>(CScheduleCol::KeyKind::GUID))) keysSet();
}

void CScheduleEl::setGroupId(const QString& value) {
  // Only an empty or blank id is refused. There is no uniqueness test, because the items of one
  // series share their group id.
  if (value.trimmed().isEmpty()) throw mv::model::invalidPropertyValue();
  takePending(kPendingGroup);
  assignKey(groupId_, KeyText(value), static_cast<int>(CScheduleCol::KeyKind::GroupId));
}

void CScheduleEl::setIsFlagged(bool value) {
  // assign reports whether the value really changed, so setting an equal value neither marks the
  // item nor raises a refresh. The setters below use it in the same way.
  if (assign(isFlagged_, value)) markDirty();
}

void CScheduleEl::setFontStrikethru(bool value) {
  if (assign(fontStrikethru_, value)) refreshIfDirty();
}

void CScheduleEl::setUseFontDetails(bool value) {
  if (assign(useFontDetails_, value)) refreshIfDirty();
}

void CScheduleEl::setFontBold(bool value) {
  if (assign(fontBold_, value)) refreshIfDirty();
}

void CScheduleEl::setFontUnderline(bool value) {
  if (assign(fontUnderline_, value)) refreshIfDirty();
}

void CScheduleEl::setFontItalics(bool value) {
  if (assign(fontItalics_, value)) refreshIfDirty();
}

void CScheduleEl::setSubject(const QString& value) {
  if (assign(subject_, value)) markDirty();
}

void CScheduleEl::setAlarm(bool value) {
  if (assign(alarm_, value)) markDirty();
}

void CScheduleEl::setBackColor(quint32 value) {
  if (assign(backColor_, value)) markDirty();
}

void CScheduleEl::setForeColor(quint32 value) {
  if (assign(foreColor_, value)) markDirty();
}

void CScheduleEl::setBlackOut(bool value) {
  if (assign(blackOut_, value)) markDirty();
}

void CScheduleEl::setCategory(const QVariant& value) {
  // The types are compared too, because QVariant treats a number and a numeric string as equal: 5
  // and "5" would otherwise count as no change.
  if (category_.typeId() == value.typeId() && category_ == value) return;
  category_ = value;
  markDirty();
}

void CScheduleEl::setProvider(const QVariant& value) {
  if (provider_.typeId() == value.typeId() && provider_ == value) return;
  provider_ = value;
  markDirty();
}

void CScheduleEl::setDisplayText(const QString& value) {
  if (assign(displayText_, value)) markDirty();
}

void CScheduleEl::setNotes(const QString& value) {
  if (assign(notes_, value)) markDirty();
}

void CScheduleEl::setPriority(qint32 value) {
  if (assign(priority_, value)) markDirty();
}

void CScheduleEl::setReadOnly(bool value) {
  if (assign(readOnly_, value)) markDirty();
}

void CScheduleEl::setTag(const QString& value) {
  if (assign(tag_, value)) markDirty();
}

void CScheduleEl::setToolTipText(const QString& value) {
  if (assign(toolTipText_, value)) markDirty();
}

void CScheduleEl::setId(qint32 value) {
  if (assignKey(id_, value, static_cast<int>(CScheduleCol::KeyKind::Id))) markDirty();
}

void CScheduleEl::setItemData(qint32 value) {
  if (assignKey(itemData_, value, static_cast<int>(CScheduleCol::KeyKind::ItemData))) markDirty();
}

void CScheduleEl::setName(const QString& value) {
  if (assignKey(name_, value, static_cast<int>(CScheduleCol::KeyKind::Name))) markDirty();
}

void CScheduleEl::setUniqueKey(qint32 value) {
  // This branch writes the field directly, without updateKey, and marks the item dirty even when
  // the value equals what the field held.
  if (takePending(kPendingUniqueKey)) {
    // Read on another thread: the key createForRead would have drawn is drawn later (and is
    // then dropped); the item is new and dirty, as after any other change.
    uniqueKey_ = value;
    markDirty();
    return;
  }
  if (assignKey(uniqueKey_, value, static_cast<int>(CScheduleCol::KeyKind::UniqueKey))) markDirty();
}

void CScheduleEl::setUKey(const QString& value) {
  const KeyText next(value);
  if (takePending(kPendingUKey) && uKey_ == next) {
    // The empty text, set where no key was drawn yet: stored as it would replace a drawn one.
    uKey_ = next;
    keysSet();
    return;
  }
  if (uKey_ == next) return;
  // The multi-day list files its entry under the UKey, so the old entry has to go while UKey()
  // still returns the old key.
  const bool listed = parent_ && isActivity_;
  if (listed) parent_->Activities().removeKey(UKey());
  assignKey(uKey_, next, static_cast<int>(CScheduleCol::KeyKind::UKey));
  keysSet();
  // The multi-day entry follows the key it is filed under.
  if (listed) parent_->Activities().Add(value, startDate_, endDate_);
}

// Notifies the collection at most once per item, on the first key set through setGUID or setUKey.
// The flag is cleared even when there is no parent to tell.
void CScheduleEl::keysSet() {
  if (!freshKeys_) return;
  freshKeys_ = false;
  if (parent_) parent_->keysSet();
}

void CScheduleEl::NewUKey() { setUKey(Globals::GetGUID()); }

// A position counted from 1; 0 means that the item has no parent.
qint32 CScheduleEl::Index() const { return parent_ ? parent_->items_.indexOfMember(this) + 1 : 0; }

// --- Schedule fields ---

void CScheduleEl::setStartDate(double value) {
  // The limit is tested on the value as given, before the time of day is cut off.
  if (value > mv::model::kMaxDate) throw mv::model::maxDateError();
  const double day = Globals::GetDate(value);
  if (day == startDate_) return;
  const double old = startDate_;
  startDate_ = day;
  // Both days are passed on because the item itself already holds the new one.
  if (parent_) parent_->startDayChanged(*this, old, day);
  scheduleChanged(true);
}

// An event reads as length 0, but length_ keeps its value, which shows again once the event flag
// is cleared.
qint32 CScheduleEl::Length() const { return isEvent_ ? 0 : TimedLength(); }

void CScheduleEl::setLength(qint32 value) {
  if (value < 1) value = 1;
  if (!assign(length_, value)) return;
  scheduleChanged(true);
}

// A limit of -1 means no limit, and anything lower is raised to it. A maximum below the minimum
// throws before anything is stored.
void CScheduleEl::setMaxLength(qint32 value) {
  if (value < -1) value = -1;
  if (!(minLength_ == -1 || value == -1 || value >= minLength_)) throw ResError(418);
  // With a length of 90, a maximum of 60 cuts the item to 60. This is checked apart from the limit
  // itself, so setting the same maximum again still shortens an item that has outgrown it.
  const bool shorten = value != -1 && value < Length();
  if (value == maxLength_ && !shorten) return;
  maxLength_ = value;
  if (shorten) setLength(value);
  markDirty();
}

void CScheduleEl::setMinLength(qint32 value) {
  if (value < -1) value = -1;
  if (!(value == -1 || maxLength_ == -1 || maxLength_ >= value)) throw ResError(418);
  // The mirror of setMaxLength: a length of 15 with a new minimum of 30 becomes 30.
  const bool lengthen = value != -1 && Length() < value;
  if (value == minLength_ && !lengthen) return;
  minLength_ = value;
  if (lengthen) setLength(value);
  markDirty();
}

// Sets both limits at once, so the order in which two single setters would have to run does not
// matter. With limits 30 and 60, a length of 15 becomes 30 and one of 90 becomes 60.
void CScheduleEl::SetMinMaxLength(qint32 lMinLength, qint32 lMaxLength) {
  if (lMinLength != -1 && lMaxLength != -1 && lMaxLength < lMinLength) throw ResError(418);
  const qint32 oldLength = length_;
  const bool limitsChanged = minLength_ != lMinLength || maxLength_ != lMaxLength;
  minLength_ = lMinLength;
  maxLength_ = lMaxLength;
  // Limits below -1 are stored as given but, like -1, bound nothing: a maximum of -7 must not cut
  // the item down to one minute.
  if (lMinLength > -1 && Length() < lMinLength) setLength(lMinLength);
  if (lMaxLength > -1 && lMaxLength < Length()) setLength(lMaxLength);
  if (limitsChanged || oldLength != length_) markDirty();
}

// The length and its limits as an item was saved with them, whatever the order of the children:
// applied through the setters one by one, a limit read before the length, or while the item is an
// event (whose length reads 0), changes the length being read. The limits are stored as
// SetMinMaxLength stores them and bound nothing here, since a host may set a length outside them.
// A stored length of 0 is the default an item is made with: written out with SaveDefaults it
// must read back as 0, not as the setter's 1.
void CScheduleEl::restoreLength(std::optional<qint32> length, std::optional<qint32> minLength,
                                std::optional<qint32> maxLength) {
  // A value that is absent keeps the item's present limit, and the check is made on the resulting
  // pair before either is stored.
  const qint32 min = minLength.value_or(minLength_), max = maxLength.value_or(maxLength_);
  if (min != -1 && max != -1 && max < min) throw ResError(418);
  const bool limitsChanged = min != minLength_ || max != maxLength_;
  minLength_ = min;
  maxLength_ = max;
  // A length of 0 stays 0, -5 becomes 1 and 45 stays 45.
  if (length && assign(length_, *length == 0 ? 0 : std::max(*length, 1)))
    scheduleChanged(true);
  else if (limitsChanged)
    markDirty();
}

void CScheduleEl::copyTimingTo(CScheduleEl& copy) const {
  copy.setStartTimeValue(StartTimeValue());
  // Through the setters an event's length, which reads 0, would come out as 1, or as a limit.
  copy.restoreLength(length_, minLength_, maxLength_);
  // Set last, after the stored length is in place, so a copied event still has its hidden length
  // when the flag is later cleared.
  copy.setIsEvent(isEvent_);
}

void CScheduleEl::setIsEvent(bool value) {
  // Comes before the assignment, so that a grouping still waiting is settled while the item has
  // its old values.
  settleGroup();
  if (!assign(isEvent_, value)) return;
  scheduleChanged(false);
}

void CScheduleEl::setRoom(const QString& value) {
  if (!assign(room_, value)) return;
  scheduleChanged(false);
}

QString CScheduleEl::StartTime() const {
  if (isEvent_) return mv::model::formatShortDate(-1);
  const int minutes = startMinutes();
  const int h = minutes / 60;
  const int m = minutes % 60;
  bool hour12 = false;
  if (parent_) {
    // An owner without this property gives 0, and so the 24-hour form.
    if (QObject* owner = parent_->Parent()) hour12 = owner->property("TimeFormat").toInt() == 1;
  }
  if (!hour12) return twoDigits(h) + u':' + twoDigits(m);
  // Hours 0 and 12 both show as 12. Minute 785 is hour 13, minute 5, and gives "01:05 PM"; minute
  // 0 gives "12:00 AM".
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  return twoDigits(h12) + u':' + twoDigits(m) + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void CScheduleEl::setStartTime(const QString& value) {
  const auto date = Globals::ToDate(value);
  if (!date) throw mv::MvError::plain(QStringLiteral("Invalid property value!"));
  if (!assign(startMs_, timeOfDayMs(*date))) return;
  scheduleChanged(true);
}

// A fraction of a day taken from the stored milliseconds: 06:00 is 21,600,000 ms, which gives
// 0.25.
double CScheduleEl::StartTimeValue() const { return static_cast<double>(startMs_) / kMsPerDay; }

void CScheduleEl::setStartTimeValue(double value) {
  if (!assign(startMs_, timeOfDayMs(value))) return;
  scheduleChanged(true);
}

// Returns only the time of day, wrapped at midnight, and -1 for an event. A start at 1380 with
// length 120 ends at 1500, which wraps to minute 60, or 01:00.
double CScheduleEl::EndTime() const {
  if (isEvent_) return -1;
  const qint64 end = static_cast<qint64>(startMinutes()) + length_;
  const qint64 ofDay = end - floorDiv(end, kMinutesPerDay) * kMinutesPerDay;
  return static_cast<double>(ofDay) / kMinutesPerDay;
}

double CScheduleEl::StartDateTime() const {
  return mv::OleDate::fromDateAndTime(mv::OleDate::toDate(startDate_), QTime::fromMSecsSinceStartOfDay(startMs_));
}

double CScheduleEl::GetStartTime() const { return static_cast<double>(startMinutes()) / kMinutesPerDay; }

// --- Multi-day flag ---

void CScheduleEl::CalulateActivity() {
  settleGroup();
  const qint64 s = startMinutes();
  const qint64 e = s + length_;
  const qint64 n = floorDiv(e, kMinutesPerDay);
  // An item ending exactly at midnight also gets the next day here: 1380 plus 60 is 1440, so n is
  // 1, although the flag below stays clear. An end at 2880 gives n as 2 and sets the flag.
  endDate_ = startDate_ + static_cast<double>(n);
  // Ending exactly at the next midnight is still a one-day item.
  setIsActivity((e == kMinutesPerDay && n == 1) ? false : n > 0);
}

void CScheduleEl::setIsActivity(bool value) {
  settleGroup();
  // The flag is stored only together with its list entry, so without a collection it is left as it
  // was.
  if (!parent_) return;
  // An entry exists only while the flag is set, so clearing a clear flag has nothing to remove.
  const bool was = isActivity_;
  isActivity_ = value;
  CActivityCol& list = parent_->Activities();
  if (value) {
    // Runs even if the flag was already set, because the dates passed along may have changed.
    list.Add(UKey(), startDate_, endDate_);
  } else if (was) {
    list.removeKey(UKey());
  }
}

// --- Sort keys and rooms ---

void CScheduleEl::settleGroupNow() const { groupWaitsIn_->settle(); }

qint32 CScheduleEl::GetRoomIndex() const {
  if (!parent_) return 0;
  // A room text that is a number is used directly as the index, so "3" gives 3; other texts are
  // looked up by name in the collection.
  if (ItemKey::isNumberText(room_)) return ItemKey(room_).position();
  return parent_->roomIndexOf(room_);
}

// Packs day, room and time of day into one number per end of the item, so that plain comparison
// gives the order of the view. Time is a fraction below 1, the room is a whole number, and the day
// is scaled by m.
void CScheduleEl::computeSortKeys(qint32 viewMode) {
  settleGroup();
  const bool roomView = viewMode == 1 || viewMode == 2 || (viewMode >= 4 && viewMode <= 7);
  const double r = roomView ? GetRoomIndex() : 0;
  double m = 0;
  if (viewMode == 0 || viewMode == 3) m = 1;
  else if (viewMode == 2 || (viewMode >= 5 && viewMode <= 9)) m = 4096;
  const double b = startDate_ * m;
  // Events take time 0 and so sort at the start of their day.
  const double t = isEvent_ ? 0.0 : static_cast<double>(startMinutes()) / kMinutesPerDay;

  switch (viewMode) {
    case 6: case 7: sortStart_ = b + r; break;
    case 0: case 3: case 8: case 9: sortStart_ = b + t; break;
    case 1: case 4: sortStart_ = r + t; break;
    case 2: case 5: sortStart_ = b + r + t; break;
    default: break;
  }
  // Events, and items in modes 6 and 7, cover a single point in the order, so both keys are equal.
  if (isEvent_ || viewMode == 6 || viewMode == 7) {
    sortEnd_ = sortStart_;
    return;
  }
  const qint64 total = static_cast<qint64>(startMinutes()) + Length();
  qint64 n = floorDiv(total, kMinutesPerDay);
  qint64 f = total - n * kMinutesPerDay;
  // A start at 1380 with length 60 totals 1440, giving n 1 and f 0. This turns them into 0 and
  // 1439, so the end key does not coincide with an item starting at the next midnight.
  if (f == 0 && Length() > 0) {
    // Ending at midnight counts as 23:59 of the day before.
    f = kMinutesPerDay - 1;
    --n;
  }
  const double u = static_cast<double>(f) / kMinutesPerDay;
  switch (viewMode) {
    // Each midnight passed adds one day's weight, so the end key falls on the day on which the
    // item ends.
    case 0: case 3: case 8: case 9: sortEnd_ = b + m * static_cast<double>(n) + u; break;
    case 1: case 4: sortEnd_ = r + u; break;
    case 2: case 5: sortEnd_ = b + m * static_cast<double>(n) + r + u; break;
    default: break;
  }
}

void CScheduleEl::CalculateSortIndex(qint32 viewMode) {
  if (!parent_) {
    sortStart_ = 0;
    sortEnd_ = 0;
    return;
  }
  const double oldStart = sortStart_;
  const double oldEnd = sortEnd_;
  computeSortKeys(viewMode);
  // Regrouping is limited to items whose keys really changed, in a collection that checks
  // conflicts. An item still marked as detached gets its keys but is not grouped.
  if (parent_->ConflictCheck() && !isDetached_ && (oldStart != sortStart_ || oldEnd != sortEnd_)) {
    parent_->regroup(*this);
  }
}

// --- Neighbours, coordinates, edits ---

CMoreApptCorCol& CScheduleEl::Coordinates() {
  // Created on first request. The visibility searches below test coordinates_ directly, so they do
  // not create empty sets.
  if (!coordinates_) coordinates_ = std::make_unique<CMoreApptCorCol>();
  return *coordinates_;
}

namespace {
constexpr qint32 kOffScreenLeft = CMoreApptCorCol::kOffScreen;
}

std::shared_ptr<CScheduleEl> CScheduleEl::NextVisible() const {
  const qint32 p = Index();
  // Position 0 also covers an item without a parent, which is what allows parent_ to be used
  // below.
  if (p == 0) return nullptr;
  // The search starts behind this item and does not wrap round. An item counts as visible when it
  // has coordinates and the first of them is not at the off-screen position.
  for (qint32 i = p + 1; i <= parent_->Count(); ++i) {
    const auto& el = parent_->items_.at(i - 1);
    if (el->coordinates_ && el->coordinates_->Count() > 0 && el->coordinates_->FirstObject()->Left() != kOffScreenLeft)
      return el;
  }
  return nullptr;
}

std::shared_ptr<CScheduleEl> CScheduleEl::PreviousVisible() const {
  const qint32 p = Index();
  if (p == 0) return nullptr;
  // Walks back to position 1 with the same test as NextVisible, and gives null when nothing before
  // the item qualifies.
  for (qint32 i = p - 1; i >= 1; --i) {
    const auto& el = parent_->items_.at(i - 1);
    if (el->coordinates_ && el->coordinates_->Count() > 0 && el->coordinates_->FirstObject()->Left() != kOffScreenLeft)
      return el;
  }
  return nullptr;
}

void CScheduleEl::GoAfterEdit(CRecurrence* pattern) {
  // The collection is given the item's position rather than the item, and the pattern is passed
  // through unchanged. Without a parent nothing happens.
  if (parent_) parent_->GoAfterEdit(Index(), pattern);
}
