#include "mvschedule/model/appointments/CScheduleCol.h"

#include <QHash>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CScheduleElExtras.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/common/FlatTable.h"
#include "mvschedule/model/common/FoldedKey.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

namespace {

constexpr const char* kModule = "CScheduleCol";

qint64 dayKey(double day) { return static_cast<qint64>(std::llround(day)); }

// Sets a flag for the lifetime of a scope and puts the old value back, also on an exception.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

// Hash indexes over the items. A key may be shared by several items (names, series ids, Id,
// ItemData), so each entry of a table is a bucket of references; each reference remembers which
// of the item's keys it stands for (its slot), and the item remembers where in the bucket that
// reference sits, so leaving costs O(1). "The first item with a key" is the one with the lowest
// position among the bucket's references of that slot.
//
// While Clear runs the tables are not pruned item by item (four random probes per item): the
// references of items that left stay until Clear rebuilds the tables, and every query skips
// references whose item no longer names this collection as its Parent (the items are kept alive
// until then).
//
// The default values most items keep (the empty name, Id 0, ItemData 0) are not filed: one bucket
// would hold nearly every item. Only how many items have them is counted (an upper bound while
// Clear defers the upkeep), and a lookup of such a value walks the list to the first item with it.
//
// Internal keys and GUIDs kept as GUIDs (KeyText) live in a table keyed by the 16 bytes, the rest
// (names, and keys of any other text) in a table keyed by the case-folded text. A text lookup
// probes the text table and, for a GUID-shaped text, the GUID table: two texts of that shape are
// equal without regard to case exactly when their GUIDs are.
struct CScheduleCol::Indexes {
  enum Slot { kName, kUKey, kGUID, kGroupId, kUniqueKey, kId, kItemData };

  struct Ref {
    CScheduleEl* el = nullptr;
    int slot = 0;
    bool operator==(const Ref&) const = default;
  };

  // Whether a reference counts: always, except that while Clear defers the upkeep (lazy) the
  // references of items that left are skipped.
  struct Live {
    const CScheduleCol* owner = nullptr;
    bool lazy = false;
    bool operator()(const Ref& r) const { return !lazy || r.el->parent_ == owner; }
  };

  template <class K>
  struct Index {
    struct Bucket {
      Ref one;
      // The further references of the key, which few keys have: kept out of line, so that the
      // table's entries stay small (a load files several keys per item at random places).
      std::unique_ptr<std::vector<Ref>> others;

      Bucket() = default;
      Bucket(Bucket&&) noexcept = default;
      Bucket& operator=(Bucket&&) noexcept = default;
      Bucket(const Bucket& b) : one(b.one), others(b.others ? std::make_unique<std::vector<Ref>>(*b.others) : nullptr) {}
      Bucket& operator=(const Bucket& b) { return *this = Bucket(b); }

      bool single() const { return !others || others->empty(); }
      qint32 size() const { return 1 + (others ? static_cast<qint32>(others->size()) : 0); }
      std::vector<Ref>& more() {
        if (!others) others = std::make_unique<std::vector<Ref>>();
        return *others;
      }
      Ref& at(qint32 i) { return i == 0 ? one : (*others)[static_cast<std::size_t>(i - 1)]; }
      const Ref& at(qint32 i) const { return i == 0 ? one : (*others)[static_cast<std::size_t>(i - 1)]; }
    };
    // Texts keep Qt's table (their hash is folded once, when the key is made); GUIDs and numbers,
    // filed at random places by every item of a load, a flat one.
    using Map = std::conditional_t<std::is_same_v<K, FoldedKey>, QHash<K, Bucket>, flat::Table<K, Bucket>>;
    Map map;

    // One probe: the bucket is made empty when missing, then filled.
    void add(const K& key, Ref ref) {
      Bucket& b = map[key];
      if (!b.one.el) {
        b.one = ref;
        ref.el->indexSlots_[ref.slot] = 0;
      } else {
        b.more().push_back(ref);
        ref.el->indexSlots_[ref.slot] = static_cast<qint32>(b.more().size());
      }
    }

    // Files the reference only when no live reference of its slot has the key; one probe.
    bool addIfFree(const K& key, Ref ref, const Live& live) {
      Bucket& b = map[key];
      if (!b.one.el) {
        b.one = ref;
        ref.el->indexSlots_[ref.slot] = 0;
        return true;
      }
      for (qint32 i = 0; i < b.size(); ++i) {
        if (b.at(i).slot == ref.slot && live(b.at(i))) return false;
      }
      b.more().push_back(ref);
      ref.el->indexSlots_[ref.slot] = static_cast<qint32>(b.more().size());
      return true;
    }

    void remove(const K& key, Ref ref) {
      auto it = map.find(key);
      if (it == map.end()) return;
      Bucket& b = *it;
      qint32 s = ref.el->indexSlots_[ref.slot];
      if (s < 0 || s >= b.size() || !(b.at(s) == ref)) {
        // Only reachable if the bookkeeping went wrong; find the reference the slow way.
        s = -1;
        for (qint32 i = 0; i < b.size() && s < 0; ++i) {
          if (b.at(i) == ref) s = i;
        }
        if (s < 0) return;
      }
      if (b.single()) {
        map.erase(it);
        return;
      }
      // The last reference fills the hole.
      const Ref last = b.more().back();
      b.more().pop_back();
      if (s <= static_cast<qint32>(b.more().size())) {
        b.at(s) = last;
        last.el->indexSlots_[last.slot] = s;
      }
    }

    // References of the key in that slot.
    qint32 count(const K& key, int slot, const Live& live) const {
      auto it = map.constFind(key);
      if (it == map.constEnd()) return 0;
      qint32 n = 0;
      for (qint32 i = 0; i < it->size(); ++i) n += (it->at(i).slot == slot && live(it->at(i))) ? 1 : 0;
      return n;
    }

    // The item with the lowest position among the key's references in that slot.
    static CScheduleEl* first(const Bucket& b, int slot, const PositionedList<CScheduleEl>& list, const Live& live) {
      CScheduleEl* best = nullptr;
      int bestPos = 0;
      for (qint32 i = 0; i < b.size(); ++i) {
        const Ref& r = b.at(i);
        if (r.slot != slot || !live(r)) continue;
        if (b.single()) return r.el;
        const int p = list.indexOfMember(r.el);
        if (!best || p < bestPos) {
          best = r.el;
          bestPos = p;
        }
      }
      return best;
    }

    CScheduleEl* first(const K& key, int slot, const PositionedList<CScheduleEl>& list, const Live& live) const {
      auto it = map.constFind(key);
      return it == map.constEnd() ? nullptr : first(*it, slot, list, live);
    }
  };

  Index<FoldedKey> text;      // names; internal keys and GUIDs that are no GetGUID text
  Index<QUuid> uuids;         // internal keys and GUIDs kept as GUIDs
  Index<FoldedKey> groupText;
  Index<QUuid> groupUuids;
  Index<qint32> uniqueKeys;
  Index<qint32> numbers;      // Id and ItemData, told apart by slot
  qint32 textKeys = 0;        // internal keys and GUIDs in the text table (rare)
  qint32 unfiled[3] = {};     // items with the empty name, Id 0, ItemData 0 (kept out of the tables)
  // The items starting on each day; an item remembers its place in its day's list (daySlot_), so
  // leaving costs O(1).
  QHash<qint64, std::vector<CScheduleEl*>> itemsByDay;
  Live live;

  void addKey(Index<FoldedKey>& t, Index<QUuid>& u, const KeyText& key, Ref r) {
    if (key.isUuid()) {
      u.add(key.uuid(), r);
    } else {
      t.add(FoldedKey(key.text()), r);
      if (&t == &text) ++textKeys;
    }
  }

  void removeKey(Index<FoldedKey>& t, Index<QUuid>& u, const KeyText& key, Ref r) {
    if (key.isUuid()) {
      u.remove(key.uuid(), r);
    } else {
      t.remove(FoldedKey(key.text()), r);
      if (&t == &text) --textKeys;
    }
  }

  // Items whose key in that slot equals the text without regard to case.
  qint32 countKey(const Index<FoldedKey>& t, const Index<QUuid>& u, const QString& query, int slot) const {
    qint32 n = t.count(FoldedKey(query), slot, live);
    if (const auto guid = KeyText::guidOf(query)) n += u.count(*guid, slot, live);
    return n;
  }

  // Whether another item's internal key or GUID (slot) already equals this key.
  bool taken(const KeyText& key, int slot) const {
    if (!key.isUuid()) return countKey(text, uuids, key.text(), slot) > 0;
    if (uuids.count(key.uuid(), slot, live) > 0) return true;
    return textKeys > 0 && text.count(FoldedKey(key.toString()), slot, live) > 0;
  }

  void clear() {
    text.map.clear();
    uuids.map.clear();
    groupText.map.clear();
    groupUuids.map.clear();
    uniqueKeys.map.clear();
    numbers.map.clear();
    textKeys = 0;
    std::fill(std::begin(unfiled), std::end(unfiled), 0);
    itemsByDay.clear();
  }
};

// --- Creation and end ---

CScheduleCol::CScheduleCol(QObject* parent)
    : QObject(parent),
      idx_(std::make_unique<Indexes>()),
      activities_(std::make_unique<CActivityCol>()),
      conflicts_(std::make_unique<CConflictCol>()),
      extraFields_(new CScheduleExtraFieldDefCol(this)) {
  idx_->live.owner = this;
  // Each run draws different UniqueKeys.
  Globals::Randomize();
  conflicts_->setOwner(this);
  setCategories(new CSchCategorySuperCol(this));
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterAdd, this, &CScheduleCol::onDefinitionAdded);
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterRemove, this, &CScheduleCol::onDefinitionRemoved);
}

CScheduleCol::~CScheduleCol() {
  mv::ignoreErrors([&] { setCategories(nullptr); });
  rooms_ = nullptr;
  mv::ignoreErrors([&] {
    disconnect(extraFields_, nullptr, this, nullptr);
    extraFields_->Clear();
  });
  mv::ignoreErrors([&] {
    conflicts_->Clear();
    conflicts_->setOwner(nullptr);
  });
  mv::ignoreErrors([&] { activities_->Clear(); });
  for (const auto& item : items_) item->parent_ = nullptr;
  items_.clear();
}

void CScheduleCol::setConflictGroups(std::unique_ptr<CConflictCol> groups) {
  conflicts_->Clear();
  conflicts_->setOwner(nullptr);
  conflicts_ = groups ? std::move(groups) : std::make_unique<CConflictCol>();
  conflicts_->setOwner(this);
  if (conflictCheck_) {
    for (const auto& item : items_) addToGroups(item);
  }
}

// --- Owner ---

QObject* CScheduleCol::Parent() {
  QObject* owner = nullptr;
  emit GetParent(owner);
  return owner;
}

QObject* CScheduleCol::GetMainSchedule() {
  QObject* owner = Parent();
  if (!owner) return nullptr;
  for (const QMetaObject* mo = owner->metaObject(); mo; mo = mo->superClass()) {
    const QLatin1String name(mo->className());
    if (name == QLatin1String("Schedule") || name.endsWith(QLatin1String("::Schedule"))) return owner;
  }
  mv::showErrorBox(13, QStringLiteral("Type mismatch"), QString::fromLatin1(kModule),
                   QStringLiteral("GetMainSchedule"));
  return nullptr;
}

QVariant CScheduleCol::ownerProperty(const char* name) {
  QObject* owner = Parent();
  return owner ? owner->property(name) : QVariant();
}

void CScheduleCol::setOwnerProperty(const char* name, const QVariant& value) {
  if (QObject* owner = Parent()) owner->setProperty(name, value);
}

QString CScheduleCol::AppointmentsSingular() {
  QObject* main = GetMainSchedule();
  return main ? main->property("AppointmentsSingular").toString() : QString();
}

QString CScheduleCol::AppointmentsPlural() {
  QObject* main = GetMainSchedule();
  return main ? main->property("AppointmentsPlural").toString() : QString();
}

qint32 CScheduleCol::ViewMode() {
  qint32 value = -1;
  emit GetViewMode(value);
  return value;
}

CSchCategorySuperCol* CScheduleCol::Categories() const { return categories_; }

CRoomCol* CScheduleCol::Rooms() const { return rooms_; }

void CScheduleCol::setRooms(CRoomCol* rooms) { rooms_ = rooms; }

qint32 CScheduleCol::roomIndexOf(const QString& room) const { return rooms_ ? rooms_->GetIndex(room) : 0; }

// --- Category groups and extra-field definitions ---

void CScheduleCol::setCategories(CSchCategorySuperCol* groups) {
  if (categories_ == groups) return;
  if (categories_) {
    disconnect(categories_, nullptr, this, nullptr);
    if (categories_->parent() == this) delete categories_.data();
  }
  categories_ = groups;
  if (categories_) {
    connect(categories_, &CSchCategorySuperCol::ItemAdded, this, &CScheduleCol::onCategoryGroupAdded);
    connect(categories_, &CSchCategorySuperCol::ItemRemoved, this, &CScheduleCol::onCategoryGroupRemoved);
  }
}

void CScheduleCol::SetupCategories(CScheduleEl& item) {
  const qint32 groups = categories_ ? categories_->Count() : 0;
  // Without groups an item that has no entries yet needs none made.
  if (groups == 0 && !(item.extras_ && item.extras_->categories)) return;
  CSchCategoryCol* entries = item.Categories();
  if (!entries) return;
  while (entries->Count() < groups) entries->Add(QString());
  while (entries->Count() > groups) entries->Remove(entries->Count());
}

template <class F>
void CScheduleCol::keepItemsInStep(const char* procedure, F&& perItem) {
  mv::reportErrors(kModule, procedure, [&] {
    for (const auto& item : items_) perItem(*item);
    dirty_ = true;
    RaiseGoRefresh(0);
  });
}

void CScheduleCol::onCategoryGroupAdded() {
  keepItemsInStep("m_Categories_ItemAdded", [](CScheduleEl& item) { item.Categories()->Add(QString()); });
}

void CScheduleCol::onCategoryGroupRemoved(qint32 index) {
  keepItemsInStep("m_Categories_ItemRemoved", [index](CScheduleEl& item) {
    if (item.Categories()->Count() >= index) item.Categories()->Remove(index);
  });
}

void CScheduleCol::onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  const qint32 type = definition->DataType();
  const QVariant empty = EmptyExtraFieldValue(type);
  keepItemsInStep("m_ExtraFields_AfterAdd", [&](CScheduleEl& item) { item.ExtraFields()->Add(empty, type); });
}

void CScheduleCol::onDefinitionRemoved(qint32 index) {
  keepItemsInStep("m_ExtraFields_AfterRemove", [index](CScheduleEl& item) {
    if (item.ExtraFields()->Count() >= index) item.ExtraFields()->Remove(index);
  });
}

// --- Document properties and flags ---

void CScheduleCol::setDocumentText(QString& field, const QString& value) {
  field = value;
  dirty_ = true;
}

void CScheduleCol::setKeyWords(const QString& value) { setDocumentText(keyWords_, value); }
void CScheduleCol::setDescription(const QString& value) { setDocumentText(description_, value); }
void CScheduleCol::setCreator(const QString& value) { setDocumentText(creator_, value); }
void CScheduleCol::setSubject(const QString& value) { setDocumentText(subject_, value); }
void CScheduleCol::setTitle(const QString& value) { setDocumentText(title_, value); }
void CScheduleCol::setManager(const QString& value) { setDocumentText(manager_, value); }
void CScheduleCol::setCompany(const QString& value) { setDocumentText(company_, value); }

bool CScheduleCol::IsDirty() const { return dirty_ || dirtyItems_ > 0; }

void CScheduleCol::setIsDirty(bool value) {
  dirty_ = value;
  if (!value) ClearDirty();
}

void CScheduleCol::ClearDirty() {
  for (const auto& item : items_) item->isDirty_ = false;
  dirtyItems_ = 0;
  dirty_ = false;
}

void CScheduleCol::RaiseGoRefresh(qint32 position) {
  if (!suppressEvents_ && !expanding_) emit GoRefresh(position);
}

bool CScheduleCol::RaiseGoEdit(qint32 position, bool& developerSetCancel) {
  bool cancel = false;
  emit GoEdit(position, developerSetCancel, cancel);
  return !cancel;
}

void CScheduleCol::GoAfterEdit(qint32 position, CRecurrence* pattern) {
  emit AfterEdit(position);
  if (pattern) emit AfterRecurrenceEdit(position, pattern);
}

// --- Indexes ---

void CScheduleCol::seriesChanged() {
  static std::atomic<quint64> stamps{0};
  seriesStamp_ = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CScheduleCol::updateKey(CScheduleEl& item, KeyKind kind, bool add) {
  seriesChanged();
  fileKeyOf(item, kind, add);
}

void CScheduleCol::fileKeyOf(CScheduleEl& item, KeyKind kind, bool add) {
  using I = Indexes;
  auto plain = [add](auto& index, const auto& key, I::Ref r) { add ? index.add(key, r) : index.remove(key, r); };
  auto countUnfiled = [&](int which) { idx_->unfiled[which] += add ? 1 : -1; };
  auto keyed = [&](auto& text, auto& uuids, const KeyText& key, I::Ref r) {
    add ? idx_->addKey(text, uuids, key, r) : idx_->removeKey(text, uuids, key, r);
  };
  switch (kind) {
    case KeyKind::Name:
      if (item.name_.isEmpty()) countUnfiled(0);
      else plain(idx_->text, FoldedKey(item.name_), {&item, I::kName});
      break;
    case KeyKind::UKey: keyed(idx_->text, idx_->uuids, item.uKey_, {&item, I::kUKey}); break;
    case KeyKind::GUID: keyed(idx_->text, idx_->uuids, item.guid_, {&item, I::kGUID}); break;
    case KeyKind::GroupId: keyed(idx_->groupText, idx_->groupUuids, item.groupId_, {&item, I::kGroupId}); break;
    case KeyKind::UniqueKey: plain(idx_->uniqueKeys, item.uniqueKey_, {&item, I::kUniqueKey}); break;
    case KeyKind::Id:
      if (item.id_ == 0) countUnfiled(1);
      else plain(idx_->numbers, item.id_, {&item, I::kId});
      break;
    case KeyKind::ItemData:
      if (item.itemData_ == 0) countUnfiled(2);
      else plain(idx_->numbers, item.itemData_, {&item, I::kItemData});
      break;
  }
}

void CScheduleCol::unindexAll(CScheduleEl& item) {
  if (!idx_->live.lazy) {
    for (KeyKind k : kAllKeys) updateKey(item, k, false);
  }
  startDayChanged(item, item.startDate_, std::nan(""));
  if (item.isDirty_) --dirtyItems_;
  if (!item.freshKeys_) --setKeyItems_;
}

void CScheduleCol::rebuildIndexes() {
  seriesChanged();
  idx_->live.lazy = false;
  auto days = std::move(idx_->itemsByDay);
  idx_->clear();
  idx_->itemsByDay = std::move(days);
  for (const auto& item : items_) {
    for (KeyKind k : kAllKeys) updateKey(*item, k, true);
  }
  leftDuringClear_.clear();
}

void CScheduleCol::ReserveFor(qint32 more) {
  if (more <= 0) return;
  const auto n = static_cast<qsizetype>(more);
  items_.reserveMore(static_cast<std::size_t>(more));
  // An item files its UKey and GUID in the GUID table, its series id and UniqueKey in theirs.
  idx_->uuids.map.reserve(idx_->uuids.map.size() + 2 * n);
  idx_->groupUuids.map.reserve(idx_->groupUuids.map.size() + n);
  idx_->uniqueKeys.map.reserve(idx_->uniqueKeys.map.size() + n);
  if (conflictCheck_) conflicts_->ReserveFor(more);
}

void CScheduleCol::PrefetchFor(const CScheduleEl& item) const {
  for (const KeyText* key : {&item.guid_, &item.uKey_})
    if (key->isUuid()) idx_->uuids.map.prefetch(key->uuid());
  if (item.groupId_.isUuid()) idx_->groupUuids.map.prefetch(item.groupId_.uuid());
  idx_->uniqueKeys.map.prefetch(item.uniqueKey_);
  // The end of the list of the item's start day, where it will be appended.
  const auto day = idx_->itemsByDay.constFind(dayKey(item.startDate_));
  if (day != idx_->itemsByDay.constEnd() && !day->empty()) __builtin_prefetch(day->data() + day->size());
  if (conflictCheck_ && groupBatches_ == 0) conflicts_->PrefetchFor(&item);
}

void CScheduleCol::startDayChanged(CScheduleEl& item, double oldDay, double newDay) {
  if (!std::isnan(oldDay)) {
    auto it = idx_->itemsByDay.find(dayKey(oldDay));
    if (it != idx_->itemsByDay.end()) {
      std::vector<CScheduleEl*>& list = *it;
      const auto slot = static_cast<std::size_t>(item.daySlot_);
      if (slot < list.size() && list[slot] == &item) {
        // The last item of the day fills the hole.
        list[slot] = list.back();
        list[slot]->daySlot_ = static_cast<qint32>(slot);
        list.pop_back();
      }
      if (list.empty()) idx_->itemsByDay.erase(it);
    }
    item.daySlot_ = -1;
  }
  if (!std::isnan(newDay)) {
    std::vector<CScheduleEl*>& list = idx_->itemsByDay[dayKey(newDay)];
    item.daySlot_ = static_cast<qint32>(list.size());
    list.push_back(&item);
  }
}

void CScheduleCol::indexNewItem(CScheduleEl& item) {
  // Keys this item brings along are drawn again where another item here has them. While every
  // item here, this one included, still has the GUIDs it drew itself (random 128-bit values that
  // nobody set), no probe is needed.
  const bool probe = !item.freshKeys_ || setKeyItems_ > 0;
  // A key kept as a GUID, while no internal key or GUID sits in the text table, is checked and
  // filed by one probe of the GUID table; any other is checked first, then filed.
  const auto fileKey = [&](KeyText& key, int slot) {
    while (probe) {
      if (key.isUuid() && idx_->textKeys == 0) {
        if (idx_->uuids.addIfFree(key.uuid(), {&item, slot}, idx_->live)) return;
      } else if (!idx_->taken(key, slot)) {
        break;
      }
      key = KeyText::newGuid();
    }
    idx_->addKey(idx_->text, idx_->uuids, key, {&item, slot});
  };
  fileKey(item.guid_, Indexes::kGUID);
  fileKey(item.uKey_, Indexes::kUKey);
  while (!idx_->uniqueKeys.addIfFree(item.uniqueKey_, {&item, Indexes::kUniqueKey}, idx_->live))
    item.uniqueKey_ = Globals::GetRandomNumber();
  seriesChanged();
  for (KeyKind k : {KeyKind::Name, KeyKind::GroupId, KeyKind::Id, KeyKind::ItemData}) fileKeyOf(item, k, true);
  if (!item.freshKeys_) ++setKeyItems_;
  startDayChanged(item, std::nan(""), item.startDate_);
  if (item.isDirty_) ++dirtyItems_;
}

// --- Lookup ---

namespace {

// The first item in list order with an unfiled default value; none when no item may have it.
template <class Pred>
CScheduleEl* firstUnfiled(const PositionedList<CScheduleEl>& items, qint32 holders, Pred&& has) {
  if (holders <= 0) return nullptr;
  for (const auto& item : items) {
    if (has(*item)) return item.get();
  }
  return nullptr;
}

}  // namespace

CScheduleEl* CScheduleCol::firstTextItem(const QString& text) const {
  const Indexes::Index<FoldedKey>::Bucket* byText = nullptr;
  const Indexes::Index<QUuid>::Bucket* byGuid = nullptr;
  auto t = idx_->text.map.constFind(FoldedKey(text));
  if (t != idx_->text.map.constEnd()) byText = &*t;
  if (const auto guid = KeyText::guidOf(text)) {
    auto u = idx_->uuids.map.constFind(*guid);
    if (u != idx_->uuids.map.constEnd()) byGuid = &*u;
  }
  // Names first, then internal keys, then GUIDs.
  for (int slot : {Indexes::kName, Indexes::kUKey, Indexes::kGUID}) {
    CScheduleEl* a = byText ? Indexes::Index<FoldedKey>::first(*byText, slot, items_, idx_->live) : nullptr;
    if (slot == Indexes::kName && text.isEmpty())
      a = firstUnfiled(items_, idx_->unfiled[0], [](const CScheduleEl& el) { return el.Name().isEmpty(); });
    CScheduleEl* b = byGuid ? Indexes::Index<QUuid>::first(*byGuid, slot, items_, idx_->live) : nullptr;
    if (a && b) return items_.indexOfMember(a) <= items_.indexOfMember(b) ? a : b;
    if (a || b) return a ? a : b;
  }
  return nullptr;
}

qint32 CScheduleCol::firstTextMatch(const QString& text) const {
  const CScheduleEl* el = firstTextItem(text);
  return el ? items_.indexOfMember(el) + 1 : 0;
}

std::shared_ptr<CScheduleEl> CScheduleCol::Item(const ItemKey& Key) const {
  switch (Key.kind()) {
    case ItemKey::Position:
      if (Key.position() < 1 || Key.position() > Count()) {
        mv::model::showLookupError(mv::model::subscriptOutOfRange(), kModule, "Item", QStringLiteral("Key: "),
                                   Key.toString());
        return nullptr;
      }
      return items_.at(Key.position() - 1);
    case ItemKey::Object:
      return Key.item();
    case ItemKey::Text:
      if (Key.text().isEmpty()) return nullptr;
      if (CScheduleEl* el = firstTextItem(Key.text())) return el->shared_from_this();
      return nullptr;
  }
  return nullptr;
}

qint32 CScheduleCol::Index(const ItemKey& Key) const {
  switch (Key.kind()) {
    case ItemKey::Position:
      return (Key.position() >= 1 && Key.position() <= Count()) ? Key.position() : 0;
    case ItemKey::Object:
      return Key.item() ? Key.item()->Index() : 0;
    case ItemKey::Text:
      return firstTextMatch(Key.text());
  }
  return 0;
}

std::shared_ptr<CScheduleEl> CScheduleCol::FindByID(qint32 Key) const {
  CScheduleEl* el = Key == 0 ? firstUnfiled(items_, idx_->unfiled[1], [](const CScheduleEl& e) { return e.Id() == 0; })
                             : idx_->numbers.first(Key, Indexes::kId, items_, idx_->live);
  return el ? el->shared_from_this() : nullptr;
}

std::shared_ptr<CScheduleEl> CScheduleCol::FindByItemData(qint32 Key) const {
  CScheduleEl* el = Key == 0 ? firstUnfiled(items_, idx_->unfiled[2], [](const CScheduleEl& e) { return e.ItemData() == 0; })
                             : idx_->numbers.first(Key, Indexes::kItemData, items_, idx_->live);
  return el ? el->shared_from_this() : nullptr;
}

qint32 CScheduleCol::GetUniqueIndex(qint32 UniqueKey) const {
  CScheduleEl* el = idx_->uniqueKeys.first(UniqueKey, Indexes::kUniqueKey, items_, idx_->live);
  return el ? positionOf(el) : 0;
}

qint32 CScheduleCol::GroupCount(const QString& sGroupId) const {
  return idx_->countKey(idx_->groupText, idx_->groupUuids, sGroupId, Indexes::kGroupId);
}

qint32 CScheduleCol::GroupCountOf(const CScheduleEl& item) const {
  // Kept on the item until a key, a member or the collection changes: a probe of a large table
  // waits on memory, and nothing changes between most repaints.
  if (item.parent_ == this && item.seriesStamp_ == seriesStamp_ && seriesStamp_ != 0) return item.seriesCount_;
  const KeyText& key = item.groupId_;
  qint32 n = 0;
  if (!key.isUuid()) {
    n = GroupCount(key.text());
  } else {
    // A series id kept as a GUID matches GUIDs, and texts of it in other cases; the text table is
    // only asked when it holds any.
    n = idx_->groupUuids.count(key.uuid(), Indexes::kGroupId, idx_->live);
    if (!idx_->groupText.map.isEmpty())
      n += idx_->groupText.count(FoldedKey(key.toString()), Indexes::kGroupId, idx_->live);
  }
  if (item.parent_ == this) {
    item.seriesStamp_ = seriesStamp_;
    item.seriesCount_ = n;
  }
  return n;
}

std::vector<std::shared_ptr<CScheduleEl>> CScheduleCol::GroupMembers(const QString& sGroupId) const {
  std::vector<CScheduleEl*> members;
  auto collect = [&](const auto& index, const auto& key) {
    auto it = index.map.constFind(key);
    if (it == index.map.constEnd()) return;
    for (qint32 i = 0; i < it->size(); ++i) {
      const Indexes::Ref& ref = it->at(i);
      if (ref.slot == Indexes::kGroupId && idx_->live(ref)) members.push_back(ref.el);
    }
  };
  collect(idx_->groupText, FoldedKey(sGroupId));
  if (const auto guid = KeyText::guidOf(sGroupId)) collect(idx_->groupUuids, *guid);
  std::sort(members.begin(), members.end(), [&](const CScheduleEl* a, const CScheduleEl* b) {
    return items_.indexOfMember(a) < items_.indexOfMember(b);
  });
  std::vector<std::shared_ptr<CScheduleEl>> found;
  found.reserve(members.size());
  for (CScheduleEl* el : members) found.push_back(el->shared_from_this());
  return found;
}

qint32 CScheduleCol::EventCount() const {
  return static_cast<qint32>(std::count_if(begin(), end(), [](const auto& el) { return el->IsEvent(); }));
}

bool CScheduleCol::AppointmentsExist(double date) const {
  const double day = std::round(date);
  if (!mv::OleDate::equal(day, date)) return false;
  return idx_->itemsByDay.contains(dayKey(day));
}

std::vector<std::shared_ptr<CScheduleEl>> CScheduleCol::ItemsOverDays(double firstDay, double lastDay) const {
  std::vector<std::shared_ptr<CScheduleEl>> found;
  const qint64 first = dayKey(std::floor(firstDay));
  const qint64 last = dayKey(std::floor(lastDay));
  if (last < first) return found;
  auto take = [&](const std::vector<CScheduleEl*>& list) {
    for (CScheduleEl* el : list) found.push_back(el->shared_from_this());
  };
  if (last - first < idx_->itemsByDay.size()) {
    for (qint64 day = first; day <= last; ++day) {
      auto it = idx_->itemsByDay.constFind(day);
      if (it != idx_->itemsByDay.constEnd()) take(*it);
    }
  } else {
    for (auto it = idx_->itemsByDay.cbegin(); it != idx_->itemsByDay.cend(); ++it)
      if (it.key() >= first && it.key() <= last) take(*it);
  }
  // Multi-day items that began before the first day and reach into the range.
  for (const auto& entry : *activities_) {
    const QString& key = entry->UniqueKey();
    CScheduleEl* el = nullptr;
    if (const auto guid = KeyText::guidOf(key)) el = idx_->uuids.first(*guid, Indexes::kUKey, items_, idx_->live);
    if (!el) el = idx_->text.first(FoldedKey(key), Indexes::kUKey, items_, idx_->live);
    if (el && dayKey(el->StartDate()) < first && dayKey(std::floor(el->EndDate())) >= first)
      found.push_back(el->shared_from_this());
  }
  return found;
}

// --- Adding and moving ---

std::shared_ptr<CScheduleEl> CScheduleCol::Add(const QString& sName, double dtStartDate, const QString& sRoom,
                                              double dtStartTime, qint32 lLength, const QString& sDisplayText,
                                              const QVariant& vCategory, bool bCancelEvents) {
  if (dtStartDate > mv::model::kMaxDate) throw mv::model::maxDateError();
  if (ItemKey::isNumberText(sName)) throw ResError(411);
  auto item = CScheduleEl::create();
  item->setName(sName);
  item->setStartDate(dtStartDate);
  item->setStartTimeValue(dtStartTime);
  item->setLength(lLength);
  item->setDisplayText(sDisplayText);
  item->setRoom(sRoom);
  if (vCategory.isValid()) {
    const auto number = Globals::IsNumeric(vCategory) ? Globals::ToDouble(vCategory.toString()) : std::nullopt;
    item->setCategory(number ? QVariant(mv::roundToInt(*number)) : vCategory);
  }
  item->setIsDirty(false);
  return AddObject(item, 0, bCancelEvents);
}

std::shared_ptr<CScheduleEl> CScheduleCol::AddObject(const std::shared_ptr<CScheduleEl>& item, qint32 position,
                                                    bool bCancelEvents) {
  if (!item) return nullptr;
  if (position < 0 || position > Count() + 1) throw mv::model::subscriptOutOfRange();
  return insertItem(item, position, bCancelEvents);
}

void CScheduleCol::addToGroups(const std::shared_ptr<CScheduleEl>& item) {
  if (groupBatches_ > 0) {
    conflicts_->deferAdd(item);
    return;
  }
  conflicts_->AddAppointment(item);
}

CScheduleCol::GroupBatch::GroupBatch(CScheduleCol& collection) : collection_(collection) {
  ++collection_.groupBatches_;
}

CScheduleCol::GroupBatch::~GroupBatch() {
  if (--collection_.groupBatches_ == 0) mv::ignoreErrors([&] { collection_.conflicts_->settle(); });
}

void CScheduleCol::regroup(CScheduleEl& item) {
  conflicts_->RemoveAppointment(item);
  conflicts_->AddAppointment(item.shared_from_this());
}

// The item is held by value: a move takes it out of the list slot a caller's reference points to.
std::shared_ptr<CScheduleEl> CScheduleCol::insertItem(std::shared_ptr<CScheduleEl> item, qint32 position,
                                                     bool bCancelEvents) {
  auto isMember = [&] { return item->parent_ == this && items_.contains(item.get()); };
  bool member = isMember();
  // A move leaves the overlap groups before anyone hears of it; it rejoins wherever it ends.
  if (member && conflictCheck_) conflicts_->RemoveAppointment(*item);
  if (!suppressEvents_) {
    bool cancel = false;
    const double time = item->IsEvent() ? -1.0 : item->GetStartTime();
    emit BeforeAdd(item->StartDate(), item->Room(), time, item->Length(), cancel, bCancelEvents);
    if (cancel || (position < 0 || position > Count() + 1)) {
      if (member && isMember() && conflictCheck_) addToGroups(item);
      if (cancel) return nullptr;
      throw mv::model::subscriptOutOfRange();  // a handler shrank the list under the position
    }
    member = isMember();
  }

  if (member) {
    const int from = items_.indexOf(item.get());
    int to = 0;
    if (position == 0 || position == Count() + 1) to = Count() - 1;
    else if (position - 1 <= from) to = position - 1;
    else to = position - 2;
    items_.insert(to, items_.take(from));
  } else {
    if (CScheduleCol* previous = item->parent_) {
      // Taken over from another collection (a recurrence's scratch list, for one).
      previous->unlink(item, previous->items_.indexOf(item.get()));
    }
    item->parent_ = this;
    // An item coming (back) while Clear defers the upkeep could meet its own old references:
    // the tables are put right first, and Clear goes on pruning them item by item.
    if (idx_->live.lazy) rebuildIndexes();
    items_.insert(position == 0 ? Count() : position - 1, item);
    indexNewItem(*item);
  }
  item->CalulateActivity();
  if ((categories_ && categories_->Count() > 0) || item->extras_) SetupCategories(*item);
  if (extraFields_->Count() > 0 || item->extras_) SetupExtraFields(item->ExtraFields(), extraFields_);
  item->computeSortKeys(ViewMode());
  if (conflictCheck_) addToGroups(item);
  dirty_ = true;
  emit ValidateAdd(positionOf(item.get()));
  if (!suppressEvents_) emit AfterAdd(positionOf(item.get()), bCancelEvents);
  item->isDetached_ = false;
  return item;
}

void CScheduleCol::setIndex(const ItemKey& Key, qint32 value) {
  mv::reportErrors(kModule, "Index", [&] {
    const qint32 p = Index(Key);
    if (p <= 0) return;
    if (value < 0 || value > Count() + 1) throw mv::model::subscriptOutOfRange();
    insertItem(items_.at(p - 1), value, false);
  });
}

std::shared_ptr<CScheduleEl> CScheduleCol::Rename(const ItemKey& Key, const QString& NewName) {
  if (NewName.isEmpty()) throw ResError(410);
  if (ItemKey::isNumberText(NewName)) throw ResError(411);
  if (const qint32 found = firstTextMatch(NewName)) {
    if (items_.at(found - 1)->Name().compare(NewName, Qt::CaseInsensitive) != 0) throw ResError(412);
  }
  const auto item = Item(Key);
  const qint32 p = item && item->parent_ == this ? positionOf(item.get()) : 0;
  if (p == 0) return nullptr;

  if (item->Name().compare(NewName, Qt::CaseInsensitive) != 0) {
    // The item keeps its place; listeners hear of the new name as a re-add, which they may veto.
    if (!suppressEvents_) {
      bool cancel = false;
      const double time = item->IsEvent() ? -1.0 : item->GetStartTime();
      emit BeforeAdd(item->StartDate(), item->Room(), time, item->Length(), cancel, true);
      if (cancel) return nullptr;
    }
    item->setName(NewName);
    dirty_ = true;
    const qint32 at = positionOf(item.get());
    if (at > 0) {
      emit ValidateAdd(at);
      if (!suppressEvents_) emit AfterAdd(at, true);
    }
  } else {
    item->setName(NewName);
  }
  const qint32 first = firstTextMatch(NewName);
  return first ? items_.at(first - 1) : nullptr;
}

std::shared_ptr<CScheduleEl> CScheduleCol::Clone(const std::shared_ptr<CScheduleEl>& item, const QString& name) {
  if (!item) return nullptr;
  FlagScope quiet(suppressEvents_, true);
  auto copy = CScheduleEl::create();
  copy->setName(name);
  copy->setStartDate(item->StartDate());
  copy->setRoom(item->Room());
  item->copyTimingTo(*copy);
  copy->setAlarm(item->Alarm());
  copy->setBackColor(item->BackColor());
  copy->setBlackOut(item->BlackOut());
  copy->setCategory(item->Category());
  copy->setDisplayText(item->DisplayText());
  copy->setForeColor(item->ForeColor());
  copy->setId(item->Id());
  copy->setItemData(item->ItemData());
  copy->setNotes(item->Notes());
  copy->setPriority(item->Priority());
  copy->setProvider(item->Provider());
  copy->setReadOnly(item->ReadOnly());
  copy->setSubject(item->Subject());
  copy->setTag(item->Tag());
  copy->setToolTipText(item->ToolTipText());
  item->copyExtrasTo(*copy);
  return copy;
}

// --- Removing ---

void CScheduleCol::unlink(const std::shared_ptr<CScheduleEl>& item, qint32 index0) {
  if (index0 < 0) return;
  if (item->isActivity_) activities_->removeKey(item->UKey());
  items_.take(index0);
  seriesChanged();
  unindexAll(*item);
  // Kept alive while the index tables may still refer to it.
  if (idx_->live.lazy) leftDuringClear_.push_back(item);
  dirty_ = true;
  if (!clearing_) conflicts_->RemoveAppointment(*item);
  item->parent_ = nullptr;
}

bool CScheduleCol::removeAt(qint32 p, QString sPrompt, bool bCancelEvents) {
  const auto item = items_.at(p - 1);
  const QString groupId = item->GroupId();
  bool wholeSeries = false;
  if (!suppressEvents_) {
    bool cancel = false;
    emit BeforeDelete(p, sPrompt, cancel, bCancelEvents);
    if (cancel) return false;
    const QString prompt = sPrompt.trimmed();
    if (!bCancelEvents && !prompt.isEmpty()) {
      const qint32 n = ownerProperty("AllowRecurrences").toBool() ? GroupCount(groupId) : 1;
      if (n < 2) {
        if (mv::MsgBox(prompt, mv::pbYesNo | mv::piQuestion | mv::pdDefaultButton2, ResText(301)) != mv::prYes)
          return false;
      } else {
        const auto answer = mv::MsgBox(prompt, mv::pbYesNoCancel | mv::piQuestion | mv::pdDefaultButton3, ResText(301));
        if (answer == mv::prCancel) return false;
        wholeSeries = answer == mv::prNo;
      }
    }
    emit DrawEffect(p);
    emit ValidateDelete(p);
    // A handler may have moved or removed items; look at the slot, which needs no renumbering.
    if (p > Count() || items_.at(p - 1) != item) return false;
  }
  unlink(item, p - 1);
  item->Terminate();
  if (!suppressEvents_) emit AfterDelete(p, bCancelEvents);
  if (wholeSeries) RemoveRecurrence(groupId, false);
  return true;
}

bool CScheduleCol::Remove(const ItemKey& Key, const QString& sPrompt, bool bCancelEvents) {
  return mv::reportErrors(kModule, "Remove", false, [&]() -> bool {
    qint32 p = 0;
    switch (Key.kind()) {
      case ItemKey::Position:
        p = Key.position();
        if (p < 1 || p > Count()) throw mv::model::subscriptOutOfRange();
        break;
      case ItemKey::Object:
        // An item of another collection is not ours to remove.
        if (!Key.item() || Key.item()->parent_ != this) return false;
        p = positionOf(Key.item().get());
        if (p == 0) return false;
        break;
      case ItemKey::Text:
        p = firstTextMatch(Key.text());
        if (p == 0) {
          mv::model::showLookupError(mv::model::objectNotSet(), kModule, "Remove", QStringLiteral("Key:"),
                                     Key.toString());
          return false;
        }
        break;
    }
    return removeAt(p, sPrompt, bCancelEvents);
  });
}

void CScheduleCol::Clear(bool bCancelEvents) {
  QObject* owner = nullptr;
  QVariant autoRedraw;
  if (!suppressEvents_) {
    owner = Parent();
    if (owner) {
      autoRedraw = owner->property("AutoRedraw");
      owner->setProperty("AutoRedraw", false);
    }
  }
  FlagScope clearing(clearing_, true);
  if (suppressEvents_) {
    // The control's own teardown: drop everything, no events, no item torn down. The items leave
    // first, so the definition handlers below have nothing to walk.
    conflicts_->Clear();
    const auto dropped = items_.takeAll();
    idx_->clear();
    dirtyItems_ = 0;
    setKeyItems_ = 0;
    extraFields_->Clear();
    if (categories_) categories_->Clear();
    for (const auto& item : dropped) {
      item->parent_ = nullptr;
      item->clearExtras();
    }
    activities_->Clear();
    return;
  }
  // Each item is asked once, in order; the ones whose removal is cancelled stay. The index tables
  // are rebuilt once at the end instead of being pruned per item.
  struct Rebuild {
    CScheduleCol* col;
    ~Rebuild() { col->rebuildIndexes(); }
  } rebuild{this};
  idx_->live.lazy = true;
  seriesChanged();
  std::vector<std::shared_ptr<CScheduleEl>> snapshot(begin(), end());
  for (auto& item : snapshot) {
    if (const qint32 p = positionOf(item.get())) removeAt(p, QString(), bCancelEvents);
    item.reset();
  }
  conflicts_->Clear();
  if (conflictCheck_) {
    for (const auto& item : items_) addToGroups(item);
  }
  if (owner) {
    if (QObject* main = GetMainSchedule()) main->setProperty("AutoRedraw", autoRedraw);
  }
}

void CScheduleCol::CloseSchedule() {
  setTitle(QString());
  setSubject(QString());
  setCreator(QString());
  setDescription(QString());
  setManager(QString());
  setCompany(QString());
  setKeyWords(QString());
  Clear(false);
}

bool CScheduleCol::RemoveCluster(const QString& sClusterId) {
  return mv::reportErrors(kModule, "RemoveCluster", false, [&]() -> bool {
    QObject* owner = Parent();
    if (!owner) throw mv::model::objectNotSet();
    const QVariant autoRedraw = owner->property("AutoRedraw");
    owner->setProperty("AutoRedraw", false);
    std::vector<std::shared_ptr<CScheduleEl>> members;
    for (const auto& el : items_) {
      if (el->clusterId_.matches(sClusterId)) members.push_back(el);
    }
    for (const auto& el : members) {
      if (const qint32 p = positionOf(el.get())) removeAt(p, QString(), false);
    }
    owner->setProperty("AutoRedraw", autoRedraw);
    return true;
  });
}

// --- Overlap upkeep ---

void CScheduleCol::setConflictCheck(bool value) {
  if (conflictCheck_ == value) return;
  conflictCheck_ = value;
  conflicts_->Clear();
  if (value) {
    for (const auto& item : items_) addToGroups(item);
  }
}

void CScheduleCol::RecalculateConflicts() {
  const bool check = conflictCheck_;
  const qint32 viewMode = ViewMode();
  setConflictCheck(false);
  for (const auto& item : items_) item->CalculateSortIndex(viewMode);
  setConflictCheck(check);
}

void CScheduleCol::RecalculateSortIndexes() {
  const qint32 viewMode = ViewMode();
  for (const auto& item : items_) item->CalculateSortIndex(viewMode);
}

// --- Layout questions ---

qint32 CScheduleCol::MaxEventsPerCol(double startDate, double endDate) {
  QObject* owner = Parent();
  if (!owner) return 0;
  const qint32 viewMode = owner->property("ViewMode").toInt();
  const double first = Globals::GetDate(startDate);
  const double last = Globals::GetDate(endDate);
  auto inDays = [&](const CScheduleEl& el) { return el.StartDate() >= first && el.StartDate() <= last; };
  // The position of the room an event names (a name or a position in range), else 0.
  auto existingRoom = [&](const QString& room) { return rooms_ ? rooms_->Index(QVariant(room)) : 0; };
  // The items starting on the days asked, through the day index when the days are fewer than the
  // days that hold items (a repaint asks for the days in view, whatever the collection holds).
  auto eachInDays = [&](auto&& visit) {
    if (!(first <= last)) return;
    const qint64 a = dayKey(first), b = dayKey(last);
    if (b - a < idx_->itemsByDay.size()) {
      for (qint64 day = a; day <= b; ++day) {
        auto it = idx_->itemsByDay.constFind(day);
        if (it == idx_->itemsByDay.constEnd()) continue;
        for (CScheduleEl* el : *it) {
          if (inDays(*el)) visit(*el);
        }
      }
      return;
    }
    for (const auto& el : items_) {
      if (inDays(*el)) visit(*el);
    }
  };
  QHash<qint64, qint32> perColumn;
  qint32 activities = 0;
  switch (viewMode) {
    case 0:
    case 9:
      activities = activities_->ActivityCount(ActivityColValue::date(-3), ActivityColValue::date(first),
                                              ActivityColValue::date(last));
      eachInDays([&](const CScheduleEl& el) {
        if (el.IsEvent()) ++perColumn[dayKey(el.StartDate())];
      });
      break;
    case 1:
      for (const auto& el : items_) {
        if (!el->IsEvent()) continue;
        if (const qint32 room = existingRoom(el->Room())) ++perColumn[room];
      }
      break;
    case 2:
      eachInDays([&](const CScheduleEl& el) {
        if (!el.IsEvent()) return;
        if (const qint32 room = existingRoom(el.Room())) ++perColumn[dayKey(el.StartDate()) * 65536 + room];
      });
      break;
    default:
      return 0;
  }
  qint32 events = 0;
  for (qint32 n : perColumn) events = std::max(events, n);
  return activities + events;
}

qint32 CScheduleCol::NextOrdered(qint32 position, bool forward) {
  if (position < 1 || position > Count()) {
    throw mv::MvError(mv::MvError::kSubscriptOutOfRange,
                      QStringLiteral("The specified index is out of range! Index: ") + QString::number(position));
  }
  const qint32 k = items_.at(position - 1)->OrderIndex();
  qint32 target = 0;
  if (forward) target = (k + 1 == Count() + 1) ? 1 : k + 1;
  else target = (k == 1) ? Count() : k - 1;
  for (int i = 0; i < Count(); ++i) {
    if (items_.at(i)->OrderIndex() == target) return i + 1;
  }
  return 0;
}
