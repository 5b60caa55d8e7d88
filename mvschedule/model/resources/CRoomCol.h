#pragma once

#include <QMap>
#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CRoomEl.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlList.h"

class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class XmlElement;

// The rooms of a schedule: unique names (without regard to case), at most 4096 rooms. Found by
// position or by name through an index, never by a walk.
class CRoomCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CRoomEl>;
  static constexpr qint32 kMaxRoomCount = 4096;

  explicit CRoomCol(QObject* parent = nullptr);
  ~CRoomCol() override;

  // The first room whose Id / ItemData equals Key, nullptr when none.
  ElementPtr FindByID(qint32 Key) const;
  ElementPtr FindByItemData(qint32 Key) const;
  // The rooms' extra-field definitions; adding or removing one adds or removes a value in every room.
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_; }
  // The collection's own flag (Add, Remove, extra-field changes); a room's own changes do not show.
  bool IsDirty() const { return isDirty_; }
  // False also clears every room's flag.
  void setIsDirty(bool dirty);
  // Text 307 ("Room") while the stored text is empty or spaces; a change raises Refresh
  // unless SuppressEvents.
  QString DisplayName() const;
  void setDisplayName(const QString& name);
  // lIndex after Add when above 0, else Count; 0 at creation and after Remove.
  qint32 NewIndex() const { return newIndex_; }
  // Adds a room at lIndex (0 appends). Raised to the caller: 0x800401A3 (419) at 4096 rooms,
  // 0x8004019A (410) empty, 0x8004019B (411) numeric, 0x8004019C (412) a name in use, the Name
  // setter's error for a character XML cannot hold. A bad position shows the box and gives
  // nullptr. ItemAdded unless suppressed, then Refresh.
  ElementPtr Add(const QString& sName, qint32 lIndex = 0);
  // Unless SuppressEvents, removes the rooms one by one; then an empty list.
  void Clear();
  qint32 Count() const;
  bool Exists(const QVariant& Key) const;
  // A numeric key in 1..Count as itself, else 0; a name its position, else 0.
  qint32 Index(const QVariant& Key) const;
  // Moves the room the key names to position value (a bad position shows the box).
  void setIndex(const QVariant& Key, qint32 value);
  // Renames the room the key names: NewName exactly empty raises 410, numeric 411, a character
  // XML cannot hold the Name setter's error, a name another room has 412; the Name setter's
  // other failures show the box. nullptr when the key names no room. Then ReCalcLines.
  ElementPtr Rename(const QVariant& Key, const QString& NewName);
  // By position (a bad one shows the box with "Key: "), nullptr for an empty text, else by name
  // (error 9 when no room has it).
  ElementPtr Item(const QVariant& Key) const;
  // By position or name (a bad key shows the box); parent cleared, NewIndex 0, IsDirty,
  // ItemRemoved unless suppressed, ReCalcLines.
  void Remove(const QVariant& Key);

  // Library only.
  // Puts an existing room at a position (0 appends; beyond Count + 1 raises error 9) and makes
  // the collection its parent; no checks, no flag, no event.
  ElementPtr AddObject(ElementPtr room, qint32 position = 0);
  // A numeric text as its value (no range test), else the position of the room of that name or 0.
  qint32 GetIndex(const QString& room) const;
  // LineCount from the line breaks of the room names, then Refresh (also while suppressed).
  void ReCalcLines();
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool suppress) { suppressEvents_ = suppress; }
  // Text lines the longest room name needs; at least 1.
  qint32 LineCount() const { return lineCount_; }
  // Stored for the owning control only.
  qint32 FontSize() const { return fontSize_; }
  void setFontSize(qint32 size) { fontSize_ = size; }

  // Library only: names the element "ScheduleRooms" with one "Room" child per room.
  void SaveToFile(XmlElement element) const;
  // Library only: adds a room per child to those present, each read by the room's reader and
  // then given the checks of Add (limit, empty, numeric and duplicate names). A room that fails
  // them is skipped; the first such failure of a read is shown once, the rest still load.
  // No ItemAdded, no IsDirty; one Refresh. True, or False after a failure of the read itself.
  bool LoadFromFile(const XmlList<XmlElement>& children);
  // Whether a saved element holds rooms: "ScheduleRooms", or "DozevoviDooms" of older files,
  // without regard to case.
  static bool IsRoomsElementName(const QString& name);

  using const_iterator = mv::detail::ElementList<CRoomEl>::const_iterator;
  const_iterator begin() const { return rooms_.list.begin(); }
  const_iterator end() const { return rooms_.list.end(); }
  // Changes whenever a room is added, removed, moved or renamed (see ElementList::stamp).
  quint64 changeStamp() const { return rooms_.list.stamp(); }

 signals:
  void ItemAdded();
  void ItemRemoved();
  void Refresh();

 private:
  friend class CRoomEl;
  qint32 positionOf(const CRoomEl* room) const { return static_cast<qint32>(rooms_.list.positionOf(room)); }
  void roomRenamed(const QString& oldName, const QString& newName);
  void countBreaks(const QString& name, int delta);
  void insertRoom(ElementPtr room, qint32 position);
  ElementPtr takeRoom(qint32 position);
  void removeAt(qint32 position);
  // The checks of Add for a new room; gives the trimmed name.
  QString checkedNewName(const QString& name) const;
  void onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void onDefinitionRemoved(qint32 index);

  mv::detail::ResourceList<CRoomEl> rooms_;
  CScheduleExtraFieldDefCol* extraFields_;
  // Rooms by the number of carriage returns / line feeds in their names, so LineCount needs no walk.
  QMap<int, int> crCounts_;
  QMap<int, int> lfCounts_;
  QString displayName_;
  qint32 newIndex_ = 0;
  qint32 lineCount_ = 1;
  qint32 fontSize_ = 0;
  bool isDirty_ = false;
  bool suppressEvents_ = false;
};
