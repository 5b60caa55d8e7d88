#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mvschedule/model/resources/CScheduleAreaEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/xml/XmlList.h"

class XmlElement;

// Areas of the grid: the control's no-drop areas (where nothing may be placed) and its outside
// areas (only drawn). The collection asks its control through GetParent and GetViewMode.
class CScheduleAreaCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CScheduleAreaEl>;

  explicit CScheduleAreaCol(QObject* parent = nullptr);
  ~CScheduleAreaCol() override;

  // A new area in DefaultColor; the date loses its time of day, the time its date, a negative
  // length becomes 0. Raised: 0x80040000 "There must be at least one parameter specified!" when
  // all four are wildcards, "The StartTime and Length must be specified as a pair!" when only
  // one of time and length is given. Refresh.
  ElementPtr Add(double dtStartDate = CScheduleAreaEl::kAnyDate, const QString& sRoom = QString(),
                 double dtStartTime = CScheduleAreaEl::kNoTime, qint32 lLength = 0);
  // Removes the areas one by one, each with Refresh.
  void Clear();
  qint32 Count() const;
  // A bad position shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;
  // The area leaves (parent cleared); NewIndex 0; Refresh. A bad position shows the box.
  void Remove(qint32 Index);
  // Count after Add; 0 at creation and after Remove.
  qint32 NewIndex() const { return newIndex_; }

  // Library only.
  // Colour of new areas; 0x00FF00 at creation.
  quint32 DefaultColor() const { return defaultColor_; }
  void setDefaultColor(quint32 color) { defaultColor_ = color; }
  // The control, asked with GetParent; nullptr when nobody answers.
  QObject* GetMainSchedule();
  // Position of the room a text names among the control's rooms; 0 without a control (or one
  // that is no RoomResolver) or when no room matches.
  qint32 GetRoom(const QString& room);
  // The no-drop test: whether an area whose kind the current view mode tests covers the place.
  // The room is a name or a position as text. Invokable: item collections ask it by name.
  Q_INVOKABLE bool Exists(double date, const QString& room, double time, qint32 length);
  // Whether an area covers one of count consecutive slots of length minutes from time, each slot
  // tested as Exists tests it: one answer for a span of cells, with the control and the rooms
  // asked once rather than once per slot and area.
  bool ExistsInSlots(double date, const QString& room, double time, qint32 length, qint32 count);
  // Whether one area covers the place: every part the area names among those asked matches.
  bool ExistsLookUp(const CScheduleAreaEl& area, double date, qint32 roomPosition, double time, qint32 length);
  // Names the element (the control's "NoDropAreas" or "OutsideAreas") with one "Area" per area.
  void SaveToFile(XmlElement element, const QString& elementName = QStringLiteral("NoDropAreas")) const;
  // Adds an area per child named "area" or "nodroparea" (any case); others are skipped. True,
  // or False after a failure.
  bool LoadFromFile(const XmlList<XmlElement>& children);

  using const_iterator = mv::detail::ElementList<CScheduleAreaEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 signals:
  // Asks the owner for the control.
  void GetParent(QObject*& MyParent);
  // The areas changed; the control redraws.
  void Refresh();
  // Asks the owner for the control's view mode (ViewModeConstants).
  void GetViewMode(qint32& lViewMode);

 private:
  friend class CScheduleAreaEl;
  qint32 positionOf(const CScheduleAreaEl* area) const { return static_cast<qint32>(list_.positionOf(area)); }

  mv::detail::ElementList<CScheduleAreaEl> list_{false};
  qint32 newIndex_ = 0;
  quint32 defaultColor_ = 0x00FF00;
};
