#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/model/common/PositionedList.h"

class CActivityCol;
class CXMLParameters;
class XmlElement;
template <class Entry>
class XmlList;
class CRecurrence;
class CRoomCol;
class CSchCategorySuperCol;
class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class CConflictCol;

// The ordered appointments of one Schedule control (its ScheduleItems), positions 1 to Count.
//
// The collection never holds its control: it asks for it by raising GetParent and for the view
// mode by raising GetViewMode, and reads the control's AutoRedraw, TimeFormat, AllowRecurrences,
// ViewMode and AppointmentsSingular/Plural as Qt properties by name. Every add, delete, edit and
// refresh is reported through the signals below; by-reference arguments (Cancel, the prompt)
// need direct connections. While SuppressEvents is set, no add, delete or refresh signal is raised
// (ValidateAdd still is).
//
// Positions, GUIDs, internal keys, UniqueKeys, names, series ids, Id and ItemData are found through
// hash indexes kept up to date; an item's Index is O(1). Errors raised to the caller are
// mv::MvError; the other failures are shown in the error box under "CScheduleCol" and the
// procedure's name, and the procedure returns its result so far.
class CScheduleCol : public QObject {
  Q_OBJECT

 public:
  explicit CScheduleCol(QObject* parent = nullptr);
  ~CScheduleCol() override;

  // --- Public members ---

  // Document properties of a saved schedule (empty); a change sets the collection's dirty flag.
  const QString& KeyWords() const { return keyWords_; }
  void setKeyWords(const QString& value);
  const QString& Description() const { return description_; }
  void setDescription(const QString& value);
  const QString& Creator() const { return creator_; }
  void setCreator(const QString& value);
  const QString& Subject() const { return subject_; }
  void setSubject(const QString& value);
  const QString& Title() const { return title_; }
  void setTitle(const QString& value);
  const QString& Manager() const { return manager_; }
  void setManager(const QString& value);
  const QString& Company() const { return company_; }
  void setCompany(const QString& value);

  // The extra-field definitions; each item holds one value per definition.
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_; }
  // The category groups; each item holds one further category per group. None after the control
  // dropped them.
  CSchCategorySuperCol* Categories() const;
  // Items whose GroupId equals the text without regard to case.
  qint32 GroupCount(const QString& sGroupId) const;
  // GroupCount of the item's own series id, without making its text (the painters ask it per item).
  qint32 GroupCountOf(const CScheduleEl& item) const;
  // Those items in collection order; costs the series, not a walk over all items.
  std::vector<std::shared_ptr<CScheduleEl>> GroupMembers(const QString& sGroupId) const;
  // Removes every item of the cluster (empty prompt, events on) with the control's AutoRedraw off
  // meanwhile; False (error box) without an owning control.
  bool RemoveCluster(const QString& sClusterId);
  // The overlap groups of the items, for the collection's whole life (never none); empty while
  // ConflictCheck is off.
  CConflictCol* Conflicts() const { return conflicts_.get(); }
  // Items whose IsEvent is True.
  qint32 EventCount() const;
  // Iteration over the items in collection order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // Position of the first item with that UniqueKey, else 0.
  qint32 GetUniqueIndex(qint32 UniqueKey) const;
  // Empties the document properties (through their setters) and clears with events.
  void CloseSchedule();

  // Makes an item and appends it (AddObject at 0). Fails before creating anything on a start date
  // after 1 January 2400 (text 420, the date in place of MAXDATE) and on a numeric name (text 411).
  // Returns none when a BeforeAdd handler cancelled.
  std::shared_ptr<CScheduleEl> Add(const QString& sName, double dtStartDate, const QString& sRoom,
                                   double dtStartTime, qint32 lLength, const QString& sDisplayText,
                                   const QVariant& vCategory = QVariant(), bool bCancelEvents = false);
  // Removes every item with its delete events (each asked once; items whose removal a handler
  // cancels stay). With SuppressEvents set: drops every item silently and empties the overlap
  // groups, the extra-field definitions and the category groups.
  void Clear(bool bCancelEvents = false);
  qint32 Count() const { return items_.size(); }
  // The collection's dirty flag, or any item's IsDirty.
  bool IsDirty() const;
  bool Exists(const ItemKey& Key) const { return Index(Key) > 0; }
  // Renames the item in place (NewName empty: text 410; numeric: 411; only another item's UKey or
  // GUID: 412) and raises the add events again with bCancelEvents True. A cancelled BeforeAdd keeps
  // the former name and gives none; otherwise the first item named NewName.
  std::shared_ptr<CScheduleEl> Rename(const ItemKey& Key, const QString& NewName);
  // A position (error box with "Key: " when out of range, none), the item itself (also one of
  // another collection), or the first item whose Name, else UKey, else GUID matches the text
  // without regard to case. The empty text gives none.
  std::shared_ptr<CScheduleEl> Item(const ItemKey& Key) const;
  // First item with that Id / ItemData, else none.
  std::shared_ptr<CScheduleEl> FindByID(qint32 Key) const;
  std::shared_ptr<CScheduleEl> FindByItemData(qint32 Key) const;
  // Position of the key: a position in range, an item's own Index, or the three passes of Item
  // (the empty text finds the first item without a name); 0 when none.
  qint32 Index(const ItemKey& Key) const;
  // Moves the item to a position (0 or Count + 1 append, else before the item there) with the add
  // events; a position outside 0 to Count + 1 shows error 9 in the box and changes nothing.
  void setIndex(const ItemKey& Key, qint32 value);
  // Removes the item after BeforeDelete (the handler may change or empty the prompt, or cancel)
  // and, when the prompt is not blank, the user's answer. True when removed. An item of another
  // collection removes nothing here.
  bool Remove(const ItemKey& Key, const QString& sPrompt = QString(), bool bCancelEvents = false);
  // "This method adds a recurrence pattern by adding zero or more appointments to match the
  // defined recurrence object." The template (an item here, or any item object) is copied to every
  // date the pattern gives, except its own date and dates in the control's no-drop areas; the
  // copies join its series. False for an unknown template or no pattern; an invalid pattern fails
  // with "This is not a valid Recurrence object!". With CheckOnly nothing is added.
  bool AddRecurrence(const ItemKey& Key, CRecurrence* oRecurrence);
  // "This method will remove an entire group of appointments." Key names an item (its series) or
  // is the series id itself; bIncludeKey False keeps the key item.
  bool RemoveRecurrence(const ItemKey& Key, bool bIncludeKey = true);

  // --- XML (CScheduleColXml.cpp) ---

  // Names the element "ScheduleItems": the document properties, the extra-field definitions and
  // one "Appointment" per item (without UniqueKey). With ItemKey set only the definitions and the
  // item of that UniqueKey (none when no item has it). A failure is shown in the box.
  void SaveToFile(XmlElement element, const CXMLParameters& options) const;
  // Reads the children of a "ScheduleItems" element and adds what it reads to what is here. An
  // appointment whose read failed (shown in the box) is not added; the read goes on with the next.
  // With ItemKey set each item read is offered through BeforeDragFromFile (a Cancel ends the read
  // with False) and AfterDragFromFile. False after a failure of the collection's own (in the box).
  bool LoadFromFile(const XmlList<XmlElement>& children, const CXMLParameters& options);
  // Library only: makes room in the list and its key indexes for this many more items, so that a
  // batch about to be added grows none of them item by item.
  void ReserveFor(qint32 more);
  // Library only: starts loading the index entries the item will be filed under, so that a batch
  // calling this a few items ahead of AddObject does not wait on memory for each. Changes nothing.
  void PrefetchFor(const CScheduleEl& item) const;
  // Library only: while one lives, items added join their overlap groups together when it ends
  // (or when anything asks for the groups before), as if each had joined when it came.
  class GroupBatch {
   public:
    explicit GroupBatch(CScheduleCol& collection);
    ~GroupBatch();
    GroupBatch(const GroupBatch&) = delete;
    GroupBatch& operator=(const GroupBatch&) = delete;

   private:
    CScheduleCol& collection_;
  };

  // --- Library members ---

  QString AppointmentsSingular();
  QString AppointmentsPlural();
  // Keep the overlap groups up to date (False); a change rebuilds them.
  bool ConflictCheck() const { return conflictCheck_; }
  void setConflictCheck(bool value);
  // The multi-day list.
  CActivityCol& Activities() { return *activities_; }
  const CActivityCol& Activities() const { return *activities_; }
  // True when some item starts on that day (within 1e-11).
  bool AppointmentsExist(double date) const;
  // The items that start on a day from firstDay to lastDay (whole days, both included) and the
  // multi-day items that start before firstDay and end on it or later, in no particular order.
  // Costs the days asked for, the items found and the multi-day items, not a walk over all items.
  std::vector<std::shared_ptr<CScheduleEl>> ItemsOverDays(double firstDay, double lastDay) const;
  // Raises AfterEdit and, with a pattern, AfterRecurrenceEdit.
  void GoAfterEdit(qint32 position, CRecurrence* pattern = nullptr);
  // A copy of the item in no collection, under the given name, with new keys; SuppressEvents is
  // left as it was. The copy of an event keeps the time and length the event would have back.
  // None for no item.
  std::shared_ptr<CScheduleEl> Clone(const std::shared_ptr<CScheduleEl>& item, const QString& name);
  // Raises GetViewMode with -1 and returns what the handler left.
  qint32 ViewMode();
  // Rebuilds the overlap groups after recomputing every item's sort keys for the current view.
  void RecalculateConflicts();
  // Recomputes every item's sort keys for the current view (each item updates its own groups).
  void RecalculateSortIndexes();
  // The owning control's room list, used for room indexes (none until handed over; not owned).
  CRoomCol* Rooms() const;
  void setRooms(CRoomCol* rooms);
  // Replaces the category groups (none drops them); groups made by this collection are deleted.
  void setCategories(CSchCategorySuperCol* groups);
  // Gives the item exactly one further category per category group: appends empty names, or
  // removes entries from the end.
  void SetupCategories(CScheduleEl& item);
  // Raises GetParent and returns the object the handler gave (none when nobody answers).
  QObject* Parent();
  // Raises GoEdit(position, developer flag, Cancel) and returns not Cancel. (The method of the
  // library named GoEdit; the signal keeps that name.)
  bool RaiseGoEdit(qint32 position, bool& developerSetCancel);
  // Rows the event band needs between two dates in the owning control's view mode: the most
  // multi-day items on one column plus the most events on one column.
  qint32 MaxEventsPerCol(double startDate, double endDate);
  // Raises GoRefresh(position) unless SuppressEvents or a recurrence expansion is under way.
  // (The method of the library named GoRefresh; the signal keeps that name.)
  void RaiseGoRefresh(qint32 position);
  // The position of the next (or previous) item in tab order by OrderIndex, wrapping; 0 when no
  // item has the wanted ordinal. A position outside 1 to Count fails with error 9.
  qint32 NextOrdered(qint32 position, bool forward);
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool value) { suppressEvents_ = value; }
  // Inserts the item before a position (0 appends; Count + 1 appends) with the add events. The
  // position is checked first: outside 0 to Count + 1 fails with error 9 and touches nothing. An
  // item of this collection is moved; an item of another collection is taken over from it. A
  // colliding UniqueKey, GUID or UKey is drawn again. None when BeforeAdd was cancelled.
  std::shared_ptr<CScheduleEl> AddObject(const std::shared_ptr<CScheduleEl>& item, qint32 position,
                                         bool bCancelEvents);
  // Stores the collection's dirty flag; False also clears every item's IsDirty.
  void setIsDirty(bool value);
  void ClearDirty();
  // The object that answers GetParent when it is a Schedule control; an answer of another class
  // shows the error box and gives none.
  QObject* GetMainSchedule();
  // True while a recurrence expansion runs; GoRefresh is held back meanwhile.
  bool Expanding() const { return expanding_; }
  void setExpanding(bool value) { expanding_ = value; }
  // Replaces the overlap groups (a test watches the upkeep through a subclass): the old ones are
  // emptied and let go, the owner is set and, while ConflictCheck is on, the groups are built from
  // the items. None installs fresh groups.
  void setConflictGroups(std::unique_ptr<CConflictCol> groups);
  // The three expansions of AddRecurrence: collect the occurrences, then (unless CheckOnly) add
  // them. False (error box) when one fails; nothing is added when collecting failed.
  bool AddRecurrenceDay(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern, double templateDate,
                        double firstDate, double lastDate);
  bool AddRecurrenceWeek(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern, double templateDate,
                         double firstDate, double lastDate);
  bool AddRecurrenceMonth(const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern, double templateDate,
                          double firstDate, double lastDate);
  // A detached item at a place (date part, room, time part, length), with this collection as its
  // Parent, its multi-day flag and its sort keys for the current view, but in no list: what the
  // conflict test of a span compares. releaseProbe lets it go again.
  std::shared_ptr<CScheduleEl> makeProbe(double date, const QString& room, double time, qint32 length);
  void releaseProbe(CScheduleEl& probe);

 signals:
  void AfterEdit(qint32 Index);
  void GoRefresh(qint32 Index);
  void BeforeAdd(double StartDate, const QString& Room, double StartTime, qint32 Length, bool& Cancel,
                 bool bCancelEvents);
  void BeforeDelete(qint32 Index, QString& sPrompt, bool& Cancel, bool bCancelEvents);
  void AfterAdd(qint32 NewIndex, bool bCancelEvents);
  void AfterDelete(qint32 Index, bool bCancelEvents);
  void DrawEffect(qint32 Index);
  void GoEdit(qint32 Index, bool& DeveloperSetCancel, bool& Cancel);
  void BeforeDragFromFile(std::shared_ptr<CScheduleEl> ScheduleItem, bool& Cancel);
  void AfterDragFromFile(std::shared_ptr<CScheduleEl> ScheduleItem);
  void GetParent(QObject*& MyParent);
  void GetViewMode(qint32& lValue);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void AfterRecurrenceEdit(qint32 Index, CRecurrence*& Recurrence);

 private:
  friend class CScheduleEl;
  struct Indexes;
  struct DocumentProperty;
  static const DocumentProperty kDocumentProperties[7];
  enum class KeyKind { Name, UKey, GUID, GroupId, UniqueKey, Id, ItemData };

  void setDocumentText(QString& field, const QString& value);
  // Position (1-based) of an item held here, else 0.
  qint32 positionOf(const CScheduleEl* item) const { return items_.indexOf(item) + 1; }
  // The one insertion path of AddObject, Index let and the move of a member.
  std::shared_ptr<CScheduleEl> insertItem(std::shared_ptr<CScheduleEl> item, qint32 position, bool bCancelEvents);
  // Remove from step 2 on, for an item at a known position.
  bool removeAt(qint32 p, QString sPrompt, bool bCancelEvents);
  // Takes the item out of every structure of this collection without events or teardown.
  void unlink(const std::shared_ptr<CScheduleEl>& item, qint32 index0);
  // Files a newly added item in every index, drawing a new UniqueKey, GUID or UKey where the
  // item's collides with another item here.
  void indexNewItem(CScheduleEl& item);
  std::shared_ptr<CScheduleEl> firstOf(KeyKind kind, const QVariant& key) const;
  CScheduleEl* firstTextItem(const QString& text) const;
  qint32 firstTextMatch(const QString& text) const;
  void regroup(CScheduleEl& item);
  void addToGroups(const std::shared_ptr<CScheduleEl>& item);
  static constexpr KeyKind kAllKeys[] = {KeyKind::Name,      KeyKind::UKey, KeyKind::GUID,    KeyKind::GroupId,
                                         KeyKind::UniqueKey, KeyKind::Id,   KeyKind::ItemData};
  // Files the item's key of that kind in its index (add) or takes it out.
  void updateKey(CScheduleEl& item, KeyKind kind, bool add);
  // The same without a new series stamp, for a caller that draws one for several keys.
  void fileKeyOf(CScheduleEl& item, KeyKind kind, bool add);
  void unindexAll(CScheduleEl& item);
  // Files every item afresh after Clear deferred the upkeep.
  void rebuildIndexes();
  void dirtyItemChanged(bool dirty) { dirtyItems_ += dirty ? 1 : -1; }
  // A new series stamp: any key filed or taken out, an item leaving, a Clear. Drawn from one
  // counter for all collections, so a count kept on an item never matches another collection's.
  void seriesChanged();
  void keysSet() { ++setKeyItems_; }
  // Moves the item between the per-day lists (NaN: none).
  void startDayChanged(CScheduleEl& item, double oldDay, double newDay);
  qint32 roomIndexOf(const QString& room) const;
  // The owning control's property, read by name; an invalid QVariant without an owner.
  QVariant ownerProperty(const char* name);
  void setOwnerProperty(const char* name, const QVariant& value);
  void onCategoryGroupAdded();
  void onCategoryGroupRemoved(qint32 index);
  void onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void onDefinitionRemoved(qint32 index);
  bool expandRecurrence(const char* procedure, const std::shared_ptr<CScheduleEl>& tmpl, CRecurrence& pattern,
                        double templateDate, double firstDate, double lastDate);
  bool isNoDropPlace(const CScheduleEl& occurrence);
  // Runs a change on every item after a category group or extra-field definition changed, then
  // marks the collection dirty and refreshes it whole.
  template <class F>
  void keepItemsInStep(const char* procedure, F&& perItem);

  PositionedList<CScheduleEl> items_;
  std::unique_ptr<Indexes> idx_;
  std::unique_ptr<CActivityCol> activities_;
  std::unique_ptr<CConflictCol> conflicts_;
  // Open GroupBatch scopes.
  int groupBatches_ = 0;
  CScheduleExtraFieldDefCol* extraFields_;  // child object
  QPointer<CSchCategorySuperCol> categories_;
  QPointer<CRoomCol> rooms_;
  std::vector<std::shared_ptr<CScheduleEl>> leftDuringClear_;
  QString title_, subject_, creator_, description_, manager_, company_, keyWords_;
  qint32 dirtyItems_ = 0;
  quint64 seriesStamp_ = 0;
  qint32 setKeyItems_ = 0;  // items whose GUID or UKey was set rather than drawn
  bool suppressEvents_ = false;
  bool dirty_ = false;
  bool clearing_ = false;
  bool expanding_ = false;
  bool conflictCheck_ = false;
};
