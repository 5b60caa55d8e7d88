#include "mvschedule/model/resources/CScheduleAreaCol.h"

#include <QDate>
#include <QHash>

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/RoomResolver.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {
constexpr const char* kModule = "CScheduleAreaCol";

bool same(double a, double b) { return Globals::DateMatch(a, b, 0); }

// The first takes the second when they are equal within the tolerance.
void snap(double& a, double b) {
  if (same(a, b)) a = b;
}

// Which kinds of area a view mode tests, as a bit per kind.
bool testsKind(qint32 viewMode, qint32 kind) {
  static constexpr quint8 kKindsByMode[] = {
      0b0010'1110,  // 0 day top, time left: 1, 2, 3, 5
      0b0100'1100,  // 1 room top, time left: 2, 3, 6
      0b1010'1110,  // 2 day and room top, time left: 1, 2, 3, 5, 7
      0b0010'1010,  // 3 day left, time top: 1, 3, 5
      0b0100'1100,  // 4 room left, time top: 2, 3, 6
      0b1010'1110,  // 5 day and room left, time top: 1, 2, 3, 5, 7
      0b0001'0110,  // 6 day left, room top, no time: 1, 2, 4
      0b0001'0110,  // 7 day top, room left, no time: 1, 2, 4
      0b1111'1110,  // 8 month: all
      0b1111'1110,  // 9 list: all
  };
  if (viewMode < vmcNormalDayTopTimeLeft || viewMode > vmcList || kind < 1 || kind > 7) return false;
  return (kKindsByMode[viewMode] >> kind) & 1;
}

// The parts of the area test: each part the area names among those asked counts as named, and as
// matched when it is the place's. A part that is named but not matched rules the area out, since
// no later part can match without being named.
void countDatePart(const CScheduleAreaEl& area, double date, const QDate& day, qint32& named, qint32& matched) {
  if (same(date, CScheduleAreaEl::kAnyDate)) return;
  if (!same(area.StartDate(), CScheduleAreaEl::kAnyDate)) ++named;
  if (mv::OleDate::toDate(area.StartDate()) == day) ++matched;
}

template <class AreaRoom>
void countRoomPart(const CScheduleAreaEl& area, qint32 roomPosition, AreaRoom&& areaRoomOf, qint32& named,
                   qint32& matched) {
  if (roomPosition == 0) return;
  const qint32 areaRoom = areaRoomOf(area.Room());
  if (areaRoom > 0) ++named;
  if (areaRoom == roomPosition) ++matched;
}

// The time part: named when both give a time, matched when the spans overlap (touching is not).
void countTimePart(const CScheduleAreaEl& area, double time, qint32 length, qint32& named, qint32& matched) {
  if (same(time, CScheduleAreaEl::kNoTime) || same(area.StartTimeValue(), CScheduleAreaEl::kNoTime)) return;
  ++named;
  double s1 = time, e1 = time + length / 1440.0;
  double s2 = area.StartTimeValue(), e2 = s2 + area.Length() / 1440.0;
  snap(s1, e1);
  snap(s1, s2);
  snap(s1, e2);
  snap(s2, e2);
  snap(e1, s2);
  snap(e1, e2);
  if (s1 < e2 && e1 > s2) ++matched;
}
}  // namespace

CScheduleAreaCol::CScheduleAreaCol(QObject* parent) : QObject(parent) {}

CScheduleAreaCol::~CScheduleAreaCol() = default;

CScheduleAreaCol::ElementPtr CScheduleAreaCol::Add(double dtStartDate, const QString& sRoom, double dtStartTime,
                                                   qint32 lLength) {
  const bool anyDate = same(dtStartDate, CScheduleAreaEl::kAnyDate);
  const bool noTime = same(dtStartTime, CScheduleAreaEl::kNoTime);
  const double date = anyDate ? CScheduleAreaEl::kAnyDate : Globals::GetDate(dtStartDate);
  const double time = noTime ? CScheduleAreaEl::kNoTime : Globals::GetTime(dtStartTime);
  const qint32 length = std::max(lLength, 0);
  if (anyDate && sRoom.isEmpty() && noTime && length == 0) {
    throw mv::MvError::plain(QStringLiteral("There must be at least one parameter specified!"));
  }
  if (noTime != (length == 0)) {
    throw mv::MvError::plain(QStringLiteral("The StartTime and Length must be specified as a pair!"));
  }
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    auto area = std::make_shared<CScheduleAreaEl>();
    area->setColor(defaultColor_);
    area->setParent(this);
    area->setStartDate(date);
    area->setRoom(sRoom);
    area->setStartTimeValue(time);
    area->setLength(length);
    list_.append(area);
    newIndex_ = Count();
    emit Refresh();
    return area;
  });
}

void CScheduleAreaCol::Clear() {
  for (qint32 n = Count(); n > 0 && Count() > 0; --n) Remove(1);
  list_.takeAll();
}

qint32 CScheduleAreaCol::Count() const { return static_cast<qint32>(list_.size()); }

CScheduleAreaCol::ElementPtr CScheduleAreaCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    return list_.at(Index);
  });
}

void CScheduleAreaCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(Index)->setParent(nullptr);
    newIndex_ = 0;
    emit Refresh();
  });
}

QObject* CScheduleAreaCol::GetMainSchedule() {
  return mv::reportErrors(kModule, "GetMainSchedule", static_cast<QObject*>(nullptr), [&] {
    QObject* parent = nullptr;
    emit GetParent(parent);
    return parent;
  });
}

qint32 CScheduleAreaCol::GetRoom(const QString& room) {
  return mv::reportErrors(kModule, "GetRoom", 0, [&] {
    const auto* resolver = dynamic_cast<const RoomResolver*>(GetMainSchedule());
    return resolver ? resolver->ResolveRoom(room) : 0;
  });
}

bool CScheduleAreaCol::Exists(double date, const QString& room, double time, qint32 length) {
  return mv::reportErrors(kModule, "Exists", false, [&] {
    if (list_.size() == 0) return false;
    const double day = same(date, CScheduleAreaEl::kAnyDate) ? CScheduleAreaEl::kAnyDate : Globals::GetDate(date);
    // A time of -2 becomes midnight here, so the test always compares times.
    const double start = Globals::GetTime(time);
    const qint32 roomPosition = GetRoom(room);
    qint32 viewMode = vmcNormalDayTopTimeLeft;
    emit GetViewMode(viewMode);
    for (const ElementPtr& area : list_) {
      if (testsKind(viewMode, area->ObjectType()) && ExistsLookUp(*area, day, roomPosition, start, length)) {
        return true;
      }
    }
    return false;
  });
}

bool CScheduleAreaCol::ExistsLookUp(const CScheduleAreaEl& area, double date, qint32 roomPosition, double time,
                                    qint32 length) {
  qint32 named = 0, matched = 0;
  try {
    countDatePart(area, date, mv::OleDate::toDate(date), named, matched);
    countRoomPart(area, roomPosition, [this](const QString& name) { return GetRoom(name); }, named, matched);
    countTimePart(area, time, length, named, matched);
  } catch (const std::exception& e) {
    // Reported; the answer is whether the parts counted so far matched.
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QString::fromLatin1(kModule), QStringLiteral("ExistsLookUp"));
  }
  return named == matched;
}

bool CScheduleAreaCol::ExistsInSlots(double date, const QString& room, double time, qint32 length, qint32 count) {
  return mv::reportErrors(kModule, "ExistsInSlots", false, [&] {
    if (list_.size() == 0 || count <= 0) return false;
    const double day = same(date, CScheduleAreaEl::kAnyDate) ? CScheduleAreaEl::kAnyDate : Globals::GetDate(date);
    const QDate calendarDay = mv::OleDate::toDate(day);
    const auto* resolver = dynamic_cast<const RoomResolver*>(GetMainSchedule());
    // Areas share a few room names: each is looked up once per question.
    QHash<QString, qint32> roomPositions;
    auto roomOf = [&](const QString& name) {
      auto found = roomPositions.constFind(name);
      if (found != roomPositions.constEnd()) return *found;
      const qint32 position = resolver ? resolver->ResolveRoom(name) : 0;
      roomPositions.insert(name, position);
      return position;
    };
    const qint32 roomPosition = roomOf(room);
    qint32 viewMode = vmcNormalDayTopTimeLeft;
    emit GetViewMode(viewMode);
    // Slots are times of day: slots that tile a whole day repeat from the next day on.
    const qint32 distinct = length > 0 && 1440 % length == 0 ? std::min(count, 1440 / length) : count;
    for (const ElementPtr& area : list_) {
      if (!testsKind(viewMode, area->ObjectType())) continue;
      // The date and the room are the same for every slot: an area that misses them misses all.
      qint32 named = 0, matched = 0;
      countDatePart(*area, day, calendarDay, named, matched);
      if (named != matched) continue;
      countRoomPart(*area, roomPosition, roomOf, named, matched);
      if (named != matched) continue;
      for (qint32 slot = 0; slot < distinct; ++slot) {
        qint32 slotNamed = named, slotMatched = matched;
        countTimePart(*area, Globals::GetTime(time + slot * length / 1440.0), length, slotNamed, slotMatched);
        if (slotNamed == slotMatched) return true;
      }
    }
    return false;
  });
}

void CScheduleAreaCol::SaveToFile(XmlElement element, const QString& elementName) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(elementName);
    for (const ElementPtr& area : list_) area->SaveToFile(element.Children().Add(QString()));
  });
}

bool CScheduleAreaCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    const double january1980 = mv::OleDate::fromDate(QDate(1980, 1, 1));
    for (const XmlElement& child : children) {
      const QString name = child.Name().toLower();
      if (name != u"area" && name != u"nodroparea") continue;
      if (ElementPtr area = Add(january1980, QString(), CScheduleAreaEl::kNoTime, 0)) area->LoadFromFile(child);
    }
    return true;
  });
}
