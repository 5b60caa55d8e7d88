#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <optional>

#include "mvschedule/model/resources/ExtraFieldOwner.h"
#include "mvschedule/model/appointments/KeyText.h"
#include "mvschedule/model/common/LiveCount.h"

class QThread;
class CScheduleCol;
class CConflictCol;
class CMoreApptCorCol;
class CXMLParameters;
class CScheduleExtraFieldDefCol;
class XmlElement;
class CRecurrence;
class CFileCol;
class CSchCategoryCol;
class CScheduleExtraFieldCol;
class CScheduleIconCol;
class CScheduleItemPropCol;
template <class T>
class PositionedList;

// One appointment of a Schedule control. Items are made by their collection (CScheduleCol::Add,
// Clone, the XML reader) and know it through Parent() once added; the collection holds them by
// shared_ptr, and a host may keep one after it left (it then has no Parent and Index 0).
//
// Every setter that changes a value marks the item dirty, which makes the collection raise
// GoRefresh with the item's position; setting a property to the value it has changes nothing and
// raises nothing. Changes of StartDate, StartTime, Length, Room and IsEvent recompute the end date,
// the multi-day flag and the sort keys, and move the item in the collection's overlap groups.
//
// The sub-collections (Categories, ExtraFields, ExtraProperties, Icons, Files, Coordinates) are made
// when first asked for; after the item was removed (Terminate) they are gone and read as none.
class CScheduleEl : public std::enable_shared_from_this<CScheduleEl>, public mv::LiveCount, public ExtraFieldOwner {
 public:
  // Library only: a new detached item with fresh keys (UKey, GUID, ClusterId, GroupId), a random
  // UniqueKey and the defaults of every field; dirty.
  static std::shared_ptr<CScheduleEl> create();
  // Library only: an item as create() makes it, for LoadFromFile to fill at once: its GUID,
  // internal key, cluster id and series id are drawn by that read, after it, where the element
  // gives none, instead of being drawn here only to be overwritten.
  static std::shared_ptr<CScheduleEl> createForRead();
  // Library only: the read of createForRead and LoadFromFile in steps, for a reader on another
  // thread. createForOtherThread draws no random number at all (not even the UniqueKey);
  // readOnOtherThread is LoadFromFile without the draws; drawKeysAfterRead, on the reading thread
  // in file order, draws what createForRead and LoadFromFile would have drawn, in their order.
  // readOnOtherThread stops with False, and no box, at a child whose read would make objects
  // bound to the thread that cannot be handed on (the further categories, files and icons): such
  // an element is read with LoadFromFile on the thread that takes its item over. It is safe off
  // the GUI thread only while the box is kept from showing there.
  static std::shared_ptr<CScheduleEl> createForOtherThread();
  bool readOnOtherThread(const XmlElement& element, const CXMLParameters& options);
  void drawKeysAfterRead();
  // After readOnOtherThread, on that thread: the objects the read made (the extra properties) are
  // handed to the thread that takes the item over.
  void handObjectsTo(QThread* thread);
  ~CScheduleEl();
  CScheduleEl(const CScheduleEl&) = delete;
  CScheduleEl& operator=(const CScheduleEl&) = delete;

  // --- Public members ---

  // Series-independent cluster id (new GUID text); stored unchanged, not dirty.
  QString ClusterId() const { return clusterId_.toString(); }
  void setClusterId(const QString& value);
  // Globally unique id (new GUID text). Refuses a numeric text ("The GUID can not be a number!"),
  // a blank one ("The GUID can not be empty!") and, in a collection, a text the collection already
  // finds ("The GUID value must be unique!"); not dirty.
  QString GUID() const { return guid_.toString(); }
  void setGUID(const QString& value);
  // Minutes before the start at which the reminder is raised (0); not dirty.
  qint32 AlarmReminder() const { return alarmReminder_; }
  void setAlarmReminder(qint32 value);
  // The attached files.
  CFileCol* Files() const;
  // The next / previous item in collection order that was painted in the last paint (its first
  // rectangle is not the off-screen mark); none outside a collection or when there is none.
  std::shared_ptr<CScheduleEl> NextVisible() const;
  std::shared_ptr<CScheduleEl> PreviousVisible() const;
  bool IsFlagged() const { return isFlagged_; }
  void setIsFlagged(bool value);
  // The font flags (False) do not mark the item dirty; they refresh it only when it already is.
  bool FontStrikethru() const { return fontStrikethru_; }
  void setFontStrikethru(bool value);
  bool UseFontDetails() const { return useFontDetails_; }
  void setUseFontDetails(bool value);
  bool FontBold() const { return fontBold_; }
  void setFontBold(bool value);
  bool FontUnderline() const { return fontUnderline_; }
  void setFontUnderline(bool value);
  bool FontItalics() const { return fontItalics_; }
  void setFontItalics(bool value);
  // True while the item spans more than one day and sits in a collection.
  bool IsActivity() const { return isActivity_; }
  // The names of the icons drawn on the item.
  CScheduleIconCol* Icons() const;
  // One value per extra-field definition of the collection, kept in step by the collection.
  CScheduleExtraFieldCol* ExtraFields() const;
  // Recurrence series id (new GUID text); a blank text fails with error 380; not dirty.
  QString GroupId() const { return groupId_.toString(); }
  void setGroupId(const QString& value);
  const QString& Subject() const { return subject_; }
  void setSubject(const QString& value);
  // All-day event (False): Length reads 0, EndTime -1, StartTime the date text of day -1.
  bool IsEvent() const { return isEvent_; }
  void setIsEvent(bool value);
  // One further category per category group of the collection, kept in step by the collection.
  CSchCategoryCol* Categories() const;
  // Free name/value pairs.
  CScheduleItemPropCol* ExtraProperties() const;
  bool Alarm() const { return alarm_; }
  void setAlarm(bool value);
  quint32 BackColor() const { return backColor_; }  // 0x00BBGGRR, 0xFFFFFF
  void setBackColor(quint32 value);
  quint32 ForeColor() const { return foreColor_; }  // 0
  void setForeColor(quint32 value);
  bool BlackOut() const { return blackOut_; }
  void setBlackOut(bool value);
  // Name or index of a category, kept unchanged (the empty text); an unknown one is no error.
  const QVariant& Category() const { return category_; }
  void setCategory(const QVariant& value);
  // True after creation and after every change; True raises the collection's GoRefresh.
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool value);
  const QString& DisplayText() const { return displayText_; }
  void setDisplayText(const QString& value);
  qint32 Id() const { return id_; }
  void setId(qint32 value);
  // 1-based position in Parent; 0 outside a collection. O(1).
  qint32 Index() const;
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 value);
  // The day of the start, a whole day count. A value above 182623 (1 January 2400) fails with text
  // 420 (the date in place of MAXDATE) before anything changes; the time part is dropped.
  double StartDate() const { return startDate_; }
  void setStartDate(double value);
  // Minutes: 0 for an event, 1 while the stored length is 0 or below. Values below 1 store 1.
  qint32 Length() const;
  void setLength(qint32 value);
  // Length limits, -1 = none. Conflicting limits fail with text 418 and change nothing.
  qint32 MaxLength() const { return maxLength_; }
  void setMaxLength(qint32 value);
  qint32 MinLength() const { return minLength_; }
  void setMinLength(qint32 value);
  void SetMinMaxLength(qint32 lMinLength, qint32 lMaxLength);
  const QString& Name() const { return name_; }
  const QString& Notes() const { return notes_; }
  void setNotes(const QString& value);
  // The holding collection, or none.
  CScheduleCol* Parent() const { return parent_; }
  qint32 Priority() const { return priority_; }
  void setPriority(qint32 value);
  const QVariant& Provider() const { return provider_; }
  void setProvider(const QVariant& value);
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool value);
  const QString& Tag() const { return tag_; }
  void setTag(const QString& value);
  const QString& ToolTipText() const { return toolTipText_; }
  void setToolTipText(const QString& value);
  // Random key drawn at creation; unique within the collection (drawn again on a collision).
  qint32 UniqueKey() const { return uniqueKey_; }
  // Room name or room number as text (empty); not checked against the room list.
  const QString& Room() const { return room_; }
  void setRoom(const QString& value);
  // The start time as text: "hh:nn", or "hh:nn AM/PM" when the owning control's TimeFormat is 1;
  // for an event the short date text of day -1. Formatted from the stored time value.
  QString StartTime() const;
  // Parses a time (or a date with a time) of the current locale and stores its time of day, seconds
  // kept; a text that does not parse fails with "Invalid property value!" and changes nothing.
  void setStartTime(const QString& value);
  // The stored time of day as a day fraction (seconds kept), and its typed setter (day part
  // dropped).
  double StartTimeValue() const;
  void setStartTimeValue(double value);
  // End time of day in whole minutes (day part dropped); -1 for an event.
  double EndTime() const;

  // --- Library members ---

  // The rectangles of the last paint; made empty when missing.
  CMoreApptCorCol& Coordinates();
  // A new UKey GUID text (after a copy was read back from a drag file).
  void NewUKey();
  bool IsDetached() const { return isDetached_; }
  void setIsDetached(bool value) { isDetached_ = value; }
  qint32 DrawOrigin() const { return drawOrigin_; }
  void setDrawOrigin(qint32 value) { drawOrigin_ = value; }
  // With a Parent and IsDirty: the collection's GoRefresh with this position.
  void ParentRefresh();
  double StartDateTime() const;
  // The start time cut to whole minutes.
  double GetStartTime() const;
  // The stored length itself (0 for a new item).
  qint32 GetLength() const { return length_; }
  // The length the item has while it is timed: the stored length, 1 at least. An event keeps it
  // while Length reads 0, and has it back when it stops being one.
  qint32 TimedLength() const { return length_ <= 0 ? 1 : length_; }
  // Gives the copy this item's start time, stored length, length limits and event flag as they
  // are: the copy of an event keeps the time and length it goes back to when it stops being one,
  // and no limit reshapes the length on the way.
  void copyTimingTo(CScheduleEl& copy) const;
  QString UKey() const { return uKey_.toString(); }
  void setUKey(const QString& value);
  double EndDate() const { return endDate_; }
  void setEndDate(double value) { endDate_ = value; }
  // Recomputes EndDate and the multi-day flag: 22:00 with 120 minutes ends at the next midnight and
  // is not multi-day; with 121 minutes it is.
  void CalulateActivity();
  // Stores the flag and keeps the collection's multi-day list in step; nothing outside a collection.
  void setIsActivity(bool value);
  bool IsCutTop() const { return isCutTop_; }
  void setIsCutTop(bool value) { isCutTop_ = value; }
  bool IsCutBottom() const { return isCutBottom_; }
  void setIsCutBottom(bool value) { isCutBottom_ = value; }
  // Asks Parent to raise AfterEdit and, with a pattern, AfterRecurrenceEdit.
  void GoAfterEdit(CRecurrence* pattern = nullptr);
  qint32 ColumnCount() const {
    settleGroup();
    return columnCount_ > 0 ? columnCount_ : 1;
  }
  void setColumnCount(qint32 value) {
    settleGroup();
    columnCount_ = value;
  }
  qint32 Column() const {
    settleGroup();
    return column_ > 0 ? column_ : 1;
  }
  void setColumn(qint32 value) {
    settleGroup();
    column_ = value;
  }
  // A numeric Room as a number; otherwise the room's position in the collection's room list (0).
  qint32 GetRoomIndex() const;
  // Recomputes both sort keys for a view mode (both 0 outside a collection) and, when they changed
  // and ConflictCheck is on, moves the item in the overlap groups.
  void CalculateSortIndex(qint32 viewMode);
  double SortIndexStart() const { return sortStart_; }
  void setSortIndexStart(double value) {
    settleGroup();
    sortStart_ = value;
  }
  double SortIndexEnd() const { return sortEnd_; }
  void setSortIndexEnd(double value) {
    settleGroup();
    sortEnd_ = value;
  }
  qint32 EventRowIndex() const { return isEvent_ ? eventRowIndex_ : 0; }
  void SetEventRowIndex(qint32 value) { eventRowIndex_ = value; }
  bool IsDragged() const { return isDragged_; }
  void setIsDragged(bool value) { isDragged_ = value; }
  bool IsNew() const { return isNew_; }
  void setIsNew(bool value) { isNew_ = value; }
  // Stores the name unchanged, dirty (the collection's Add, Rename and Clone use it).
  void setName(const QString& value);
  qint32 OrderIndex() const { return orderIndex_; }
  void setOrderIndex(qint32 value) { orderIndex_ = value; }
  // Stores the key, dirty (an item read from XML or copied by a drop).
  void setUniqueKey(qint32 value);
  // End-of-life teardown now: sub-collections released, Parent cleared.
  void Terminate();

  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

  // --- XML (CScheduleElXml.cpp) ---

  // Names the element "Appointment" and adds one child per property. SaveDefaults False leaves out
  // values equal to their defaults; EmployGMT writes a timed item's start in universal time, with
  // the offset in force at that date and time. An event writes "StartTime" -1440 and keeps its own
  // time of day in "TimedStartTime". UniqueKey only with withUniqueKey (GetXML, the drag temp
  // file). A failure is shown in the box; the element keeps what was written.
  void SaveToFile(XmlElement element, const CXMLParameters& options, bool withUniqueKey) const;
  // Reads an "Appointment" element (child names in any case) through the setters. False when a
  // value was refused: the box shows why, and the start date and time are not applied. The length
  // and its limits are set together after the last child, as they were saved (a stored 0 stays 0),
  // whatever the order of the children. An event takes its time of day from "TimedStartTime"
  // (midnight without one). Extra-field values go to the definition their "Name" gives, in the
  // owning collection.
  bool LoadFromFile(const XmlElement& element, const CXMLParameters& options);
  // The item as the XML text of a document of its own (universal time, defaults, unique key);
  // the empty text after a failure (shown in the box).
  QString GetXML() const;

 private:
  friend class CScheduleCol;
  friend class CConflictCol;
  template <class>
  friend class PositionedList;

  // An item whose overlap group a batch add has not made yet (CConflictCol::deferAdd) has it made,
  // with every other waiting item's, before its place there is read or anything it is placed by
  // changes.
  void settleGroup() const {
    if (groupWaitsIn_) [[unlikely]]
      settleGroupNow();
  }
  void settleGroupNow() const;

  CScheduleEl();

  // LoadFromFile, with the definitions the extra-field values are matched against (those of the
  // collection that is about to take the item in; the owning collection's when null). With
  // elsewhere, False (and no box) at the first child that would make objects bound to this thread.
  bool readXml(const XmlElement& element, const CXMLParameters& options, const CScheduleExtraFieldDefCol* definitions,
               bool elsewhere = false);
  // Sets what a read found of the length and its limits (absent ones are kept). Limits in
  // conflict fail with text 418 and change nothing.
  void restoreLength(std::optional<qint32> length, std::optional<qint32> minLength, std::optional<qint32> maxLength);

  template <class V>
  bool assign(V& field, const V& value) {
    if (field == value) return false;
    field = value;
    return true;
  }
  // Stores a value that one of the collection's indexes files the item under, re-filing it there;
  // false when the value is unchanged.
  template <class V>
  bool assignKey(V& field, const V& value, int kind);
  // Marks the item dirty and asks the collection to refresh it.
  void markDirty();
  void setDirtyFlag(bool value);
  void refreshIfDirty();
  // After a change of date, time, length, room or the event flag.
  void scheduleChanged(bool recomputeActivity);
  // The sort keys for a view mode, without touching the overlap groups.
  void computeSortKeys(qint32 viewMode);
  qint32 startMinutes() const { return startMs_ / 60000; }

  // First, so that a position query touches one cache line with the item's reference count:
  // the holding collection (non-owning; cleared when the item leaves), the cached list slot and
  // the item's slots in the collection's key indexes.
  CScheduleCol* parent_ = nullptr;
  std::ptrdiff_t listPos_ = -1;
  static constexpr int kIndexCount = 7;
  qint32 indexSlots_[kIndexCount] = {};
  qint32 daySlot_ = -1;  // place in the collection's list of the items of its start day
  // The size of the item's series as last counted, and the collection's series stamp then: the
  // painters ask it of every item on every repaint.
  mutable quint64 seriesStamp_ = 0;
  mutable qint32 seriesCount_ = 0;

  QString name_;
  QString room_;
  QString displayText_;
  QString notes_;
  QString toolTipText_;
  QString tag_;
  QString subject_;
  KeyText groupId_;
  KeyText uKey_;
  KeyText clusterId_;
  KeyText guid_;
  QVariant category_;
  QVariant provider_;
  double startDate_ = 0;
  double endDate_ = 0;
  double sortStart_ = 0;
  double sortEnd_ = 0;
  // The groups this item waits to join; see settleGroup.
  CConflictCol* groupWaitsIn_ = nullptr;
  qint32 startMs_ = 0;  // time of day in milliseconds
  qint32 length_ = 0;
  qint32 priority_ = 0;
  qint32 id_ = 0;
  qint32 itemData_ = 0;
  quint32 backColor_ = 0xFFFFFF;
  quint32 foreColor_ = 0;
  qint32 maxLength_ = -1;
  qint32 minLength_ = -1;
  qint32 eventRowIndex_ = 0;
  qint32 column_ = 1;
  qint32 columnCount_ = 1;
  qint32 drawOrigin_ = 0;
  qint32 alarmReminder_ = 0;
  qint32 uniqueKey_ = 0;
  qint32 orderIndex_ = 0;
  bool blackOut_ = false;
  bool alarm_ = false;
  bool readOnly_ = false;
  bool isEvent_ = false;
  bool isActivity_ = false;
  bool useFontDetails_ = false;
  bool fontBold_ = false;
  bool fontUnderline_ = false;
  bool fontItalics_ = false;
  bool fontStrikethru_ = false;
  bool isFlagged_ = false;
  bool isDetached_ = true;
  bool isCutTop_ = false;
  bool isCutBottom_ = false;
  bool isDirty_ = true;
  bool isDragged_ = false;
  bool isNew_ = false;
  bool freshKeys_ = false;  // GUID and UKey are the ones create() drew, set by nobody since
  void keysSet();
  // The keys createForRead left to be drawn after the read, until something sets them.
  enum PendingKey : quint8 {
    kPendingCluster = 1,
    kPendingUKey = 2,
    kPendingGUID = 4,
    kPendingGroup = 8,
    kPendingUniqueKey = 16,  // createForOtherThread's only
  };
  quint8 pendingKeys_ = 0;
  bool takePending(PendingKey key) {
    const bool was = (pendingKeys_ & key) != 0;
    pendingKeys_ &= static_cast<quint8>(~key);
    return was;
  }
  void drawPendingKeys();

  // Made on first use; a terminated item makes none again.
  struct Extras;
  Extras& extras() const;
  // Clone's part: further categories, extra-field values, extra properties and icons.
  void copyExtrasTo(CScheduleEl& copy) const;
  // Empties further categories, extra-field values, extra properties and files (kept alive).
  void clearExtras();
  mutable std::unique_ptr<Extras> extras_;
  bool terminated_ = false;
  std::unique_ptr<CMoreApptCorCol> coordinates_;
};
