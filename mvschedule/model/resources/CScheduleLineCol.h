#pragma once

#include <QObject>
#include <memory>

#include "mvschedule/model/resources/CScheduleLineEl.h"
#include "mvschedule/model/common/ElementList.h"

// The time lines drawn across the grid. They have no XML form.
class CScheduleLineCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CScheduleLineEl>;

  explicit CScheduleLineCol(QObject* parent = nullptr);
  ~CScheduleLineCol() override;

  // A line at the time of day of pdtStartTime in that colour. Its start time and colour raise
  // Refresh as they change from a new line's (midnight, 0), then the addition raises it once more.
  ElementPtr Add(double pdtStartTime, quint32 plColor = 0);
  // Removes the lines one by one, each with Refresh.
  void Clear();
  qint32 Count() const;
  // A bad position shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;
  // The line leaves (parent cleared); Refresh. A bad position shows the box.
  void Remove(qint32 Index);

  using const_iterator = mv::detail::ElementList<CScheduleLineEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 signals:
  void Refresh();

 private:
  mv::detail::ElementList<CScheduleLineEl> list_{false};
};
