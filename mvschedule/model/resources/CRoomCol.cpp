/*
 * Keeps the rooms in an ordered list and tracks how many text lines their names need. A room
 * enters through insertRoom and leaves through takeRoom or a takeAll, and the counts of line
 * breaks must follow each of these steps; roomRenamed adjusts them for a new name. ReCalcLines
 * turns the counts into LineCount and raises Refresh, so it has to run after such a change. Add,
 * Rename and LoadFromFile check names first, while AddObject leaves that to its caller.
 */
#include "mvschedule/model/resources/CRoomCol.h"

#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {
constexpr const char* kModule = "CRoomCol";

// Changes the number of rooms stored under key and erases an entry that falls to zero, so
// lastKey() stays the highest number of breaks in use. With {0: 2, 3: 1}, taking one from key 3
// removes it and lastKey() becomes 0.
void adjust(QMap<int, int>& counts, int key, int delta) {
  auto it = counts.find(key);
  // A missing key starts at 0, so taking from it gives -1 and the entry is erased again, leaving
  // the map as it was.
  if (it == counts.end()) it = counts.insert(key, 0);
  *it += delta;
  if (*it <= 0) counts.erase(it);
}
}  // namespace

CRoomCol::CRoomCol(QObject* parent)
    : QObject(parent), extraFields_(new CScheduleExtraFieldDefCol(this)), displayName_(LoadResString(307)) {
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterAdd, this, &CRoomCol::onDefinitionAdded);
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterRemove, this, &CRoomCol::onDefinitionRemoved);
}

CRoomCol::~CRoomCol() {
  mv::ignoreErrors([&] {
    disconnect(extraFields_, nullptr, this, nullptr);
    rooms_.list.takeAll();
  });
}

CRoomCol::ElementPtr CRoomCol::FindByID(qint32 Key) const {
  return rooms_.findBy(Key, &CRoomEl::Id, kModule, "FindByID");
}

CRoomCol::ElementPtr CRoomCol::FindByItemData(qint32 Key) const {
  return rooms_.findBy(Key, &CRoomEl::ItemData, kModule, "FindByItemData");
}

void CRoomCol::setIsDirty(bool dirty) {
  isDirty_ = dirty;
  if (dirty) return;
  for (const ElementPtr& room : rooms_.list) room->setIsDirty(false);
}

QString CRoomCol::DisplayName() const { return displayName_.trimmed().isEmpty() ? LoadResString(307) : displayName_; }

void CRoomCol::setDisplayName(const QString& name) {
  if (displayName_ == name) return;
  displayName_ = name;
  if (!suppressEvents_) emit Refresh();
}

QString CRoomCol::checkedNewName(const QString& name) const {
  // The limit comes first, so at 4096 rooms even an empty name gives the limit error. The
  // duplicate test below uses the trimmed name.
  if (Count() >= kMaxRoomCount) throw ResErrorMaxRoomCount(kMaxRoomCount);
  const QString checked = mv::detail::checkedResourceName(name);
  if (rooms_.list.countOf(checked) > 0) throw ResError(412);
  return checked;
}

CRoomCol::ElementPtr CRoomCol::Add(const QString& sName, qint32 lIndex) {
  const QString name = checkedNewName(sName);
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto room = std::make_shared<CRoomEl>();
    room->setParent(this);
    room->setName(name);
    try {
      AddObject(room, lIndex);
    } catch (...) {
      // A room that found no place must not keep pointing at this collection. The rethrown error
      // goes to reportErrors, which makes Add give nullptr.
      room->setParent(nullptr);
      throw;
    }
    newIndex_ = lIndex > 0 ? lIndex : Count();
    isDirty_ = true;
    if (!suppressEvents_) emit ItemAdded();
    // Runs after ItemAdded, so a handler of that event still reads the previous LineCount.
    ReCalcLines();
    return room;
  });
}

CRoomCol::ElementPtr CRoomCol::AddObject(ElementPtr room, qint32 position) {
  if (room->slotHeld()) throw mv::detail::heldElsewhere();
  room->setParent(this);
  insertRoom(room, position);
  return room;
}

void CRoomCol::Clear() {
  if (!suppressEvents_) {
    // Bounded by the starting count and by the current one, since an ItemRemoved handler may add
    // or remove rooms during the loop.
    for (qint32 n = Count(); n > 0 && Count() > 0; --n) removeAt(1);
  }
  rooms_.list.takeAll();
  // takeAll goes past takeRoom, so the counts are emptied here; otherwise names already gone would
  // still add to LineCount.
  crCounts_.clear();
  lfCounts_.clear();
}

qint32 CRoomCol::Count() const { return rooms_.count(); }

bool CRoomCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] { return rooms_.index(Key) > 0; });
}

qint32 CRoomCol::Index(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Index [Get]", 0, [&] { return rooms_.index(Key); });
}

void CRoomCol::setIndex(const QVariant& Key, qint32 value) {
  mv::reportErrors(kModule, "Index [Let]", [&] {
    if (!rooms_.moveTo(Key, value)) return;
    isDirty_ = true;
    if (!suppressEvents_) emit Refresh();
  });
}

CRoomCol::ElementPtr CRoomCol::Rename(const QVariant& Key, const QString& NewName) {
  const qint32 position = rooms_.renamePosition(Key, NewName);
  mv::detail::checkSavableName(NewName);
  if (position == 0) return nullptr;
  // The room's own position is left out of the test, so changing only the case, such as "Lab" to
  // "LAB", is accepted.
  if (rooms_.nameTakenByOther(mv::detail::trimSpaces(NewName), position)) throw ResError(412);
  return mv::reportErrors(kModule, "Rename", ElementPtr(), [&] {
    ElementPtr room = rooms_.list.at(position);
    room->setName(NewName);
    ReCalcLines();
    return room;
  });
}

CRoomCol::ElementPtr CRoomCol::Item(const QVariant& Key) const { return rooms_.item(Key, kModule, "Key: "); }

void CRoomCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 position = rooms_.removalPosition(Key);
    if (!rooms_.list.contains(position)) throw mv::model::subscriptOutOfRange();
    removeAt(position);
  });
}

void CRoomCol::removeAt(qint32 position) {
  // takeRoom hands back a shared pointer, which keeps the room alive until its parent is cleared
  // even if the list was its last holder.
  takeRoom(position)->setParent(nullptr);
  newIndex_ = 0;
  isDirty_ = true;
  if (!suppressEvents_) emit ItemRemoved();
  ReCalcLines();
}

qint32 CRoomCol::GetIndex(const QString& room) const {
  return mv::reportErrors(kModule, "GetIndex", 0, [&] { return rooms_.getIndex(room); });
}

void CRoomCol::ReCalcLines() {
  // QMap is sorted by key, so lastKey() is the most breaks found in one name. Carriage returns and
  // line feeds are counted apart because a CR LF pair is a single break: "A", CR, LF, "B" gives
  // max(1, 1) + 1 = 2 lines, where a sum would give 3.
  const int cr = crCounts_.isEmpty() ? 0 : crCounts_.lastKey();
  const int lf = lfCounts_.isEmpty() ? 0 : lfCounts_.lastKey();
  lineCount_ = Count() == 0 ? 1 : std::max(cr, lf) + 1;
  emit Refresh();
}

void CRoomCol::countBreaks(const QString& name, int delta) {
  adjust(crCounts_, static_cast<int>(name.count(u'\r')), delta);
  adjust(lfCounts_, static_cast<int>(name.count(u'\n')), delta);
}

// Renaming "A" to a name with one line feed moves one room from key 0 to key 1 in lfCounts_.
// LineCount itself waits for ReCalcLines.
void CRoomCol::roomRenamed(const QString& oldName, const QString& newName) {
  countBreaks(oldName, -1);
  countBreaks(newName, +1);
}

void CRoomCol::insertRoom(ElementPtr room, qint32 position) {
  // The name is copied first because room is moved from on the next line. Counting comes after
  // place, so a position that throws leaves the counts unchanged.
  const QString name = room->Name();
  rooms_.place(std::move(room), position);
  countBreaks(name, +1);
}

CRoomCol::ElementPtr CRoomCol::takeRoom(qint32 position) {
  ElementPtr room = rooms_.list.takeAt(position);
  // Takes off the name as it stands now, so an earlier rename must already have gone through
  // roomRenamed or the counts would drift.
  countBreaks(room->Name(), -1);
  return room;
}

void CRoomCol::onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterAdd", [&] {
    AddExtraFieldValueToEach(rooms_.list, *definition);
    isDirty_ = true;
  });
}

void CRoomCol::onDefinitionRemoved(qint32 index) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterRemove", [&] {
    RemoveExtraFieldValueFromEach(rooms_.list, index);
    isDirty_ = true;
  });
}

void CRoomCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleRooms"));
    for (const ElementPtr& room : rooms_.list) room->SaveToFile(element.Children().Add(QString()));
  });
}

bool CRoomCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    bool reported = false;
    for (const XmlElement& child : children) {
      auto room = std::make_shared<CRoomEl>();
      // The room has no parent yet, so the definitions are passed in. A failed read does not drop
      // the room: it is still added if its name passes the checks below.
      const bool read = room->LoadFromFile(child, extraFields_);
      try {
        // Called for its checks alone; the returned name is not used. Rooms added earlier in this
        // loop already count towards the limit and as duplicates.
        checkedNewName(room->Name());
      } catch (const std::exception& e) {
        // A room whose own read already failed was shown then; of the others only the first.
        if (read && !reported) {
          const auto [number, description] = mv::describeException(e);
          mv::showErrorBox(number, description, QString::fromLatin1(kModule), QStringLiteral("LoadFromFile"));
          reported = true;
        }
        continue;
      }
      AddObject(room, 0);
    }
    // One recount serves the whole read, since AddObject changes the break counts but not
    // LineCount.
    ReCalcLines();
    return true;
  });
}

// SaveToFile writes only the first of these names.
bool CRoomCol::IsRoomsElementName(const QString& name) {
  return name.compare(QStringLiteral("ScheduleRooms"), Qt::CaseInsensitive) == 0 ||
         name.compare(QStringLiteral("DozevoviDooms"), Qt::CaseInsensitive) == 0;
}
