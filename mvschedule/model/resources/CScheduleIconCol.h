#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CScheduleIconEl.h"
#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// The icons drawn on an appointment, in order; duplicates are allowed.
class CScheduleIconCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CScheduleIconEl>;

  explicit CScheduleIconCol(QObject* parent = nullptr);
  ~CScheduleIconCol() override;

  // Appends an icon of that name; NewIndex = Count.
  ElementPtr Add(const QString& sName);
  void Clear();
  qint32 Count() const;
  // A numeric key exists between 1 and Count; a name when an icon has it.
  bool Exists(const QVariant& Key) const;
  // The icon at GetIndex(Key); a bad key shows the box and gives nullptr.
  ElementPtr Item(const QVariant& Key) const;
  // Removes the icon at GetIndex(Key) (a bad key shows the box); NewIndex 0.
  void Remove(const QVariant& Key);
  // Position of the last icon added; 0 at creation and after a removal.
  qint32 NewIndex() const { return newIndex_; }
  // Library only: a numeric key is the position itself; otherwise the position of the first
  // icon of that name (without regard to case), 0 when none.
  qint32 GetIndex(const QVariant& Key) const;

  // Library only: names the element "ScheduleIcons" with one "ScheduleIcon" per icon.
  void SaveToFile(XmlElement element) const;
  // Library only: appends an icon per child (not cleared first). True, or False after a failure.
  bool LoadFromFile(const XmlElement& element);

  using const_iterator = mv::detail::ElementList<CScheduleIconEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  friend class CScheduleIconEl;
  qint32 positionOf(const CScheduleIconEl* icon) const { return static_cast<qint32>(list_.positionOf(icon)); }

  mv::detail::ElementList<CScheduleIconEl> list_{true};
  qint32 newIndex_ = 0;
};
