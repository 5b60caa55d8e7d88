#pragma once

#include <QPointer>
#include <QString>

#include "mvschedule/model/common/ElementList.h"

class XmlElement;

class CScheduleIconCol;

// One icon drawn on an appointment: the key of an icon in the owning control's image list.
class CScheduleIconEl final : public mv::detail::ListSlot {
 public:
  CScheduleIconEl() = default;

  // The holding list; set when the icon is added, cleared when it is removed or the list ends.
  CScheduleIconCol* Parent() const;
  void setParent(CScheduleIconCol* parent);
  // Position in its list from 1; 0 without one.
  qint32 Index() const;
  QString Name() const { return name_; }
  void setName(const QString& name);

  // Library only: names the element "ScheduleIcon" with "Name".
  void SaveToFile(XmlElement element) const;
  // Library only: reads "name". True.
  bool LoadFromFile(const XmlElement& element);

 private:
  QPointer<CScheduleIconCol> parent_;
  QString name_;
};
