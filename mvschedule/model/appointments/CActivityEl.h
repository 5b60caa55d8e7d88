#pragma once

#include <QString>
#include <cstddef>

#include "mvschedule/model/common/LiveCount.h"

template <class T>
class PositionedList;
class CActivityCol;

// A column of the multi-day list: a day count in the dated views (0, 2, 8, 9), a room position in
// view 1, 0 elsewhere. Dates compare within the library's tolerance, numbers exactly.
struct ActivityColValue {
  double value = 0;
  bool isDate = false;

  static ActivityColValue date(double day) { return {day, true}; }
  static ActivityColValue number(double n) { return {n, false}; }
  bool operator==(const ActivityColValue&) const = default;
};

// One multi-day activity: the first and last column an appointment covers in the current view.
class CActivityEl final : public mv::LiveCount {
 public:
  // The appointment's internal key (its UKey); set once when the entry is made.
  const QString& UniqueKey() const { return key_; }

  ActivityColValue StartCol() const { return start_; }
  void setStartCol(ActivityColValue value);
  ActivityColValue EndCol() const { return end_; }
  void setEndCol(ActivityColValue value);

 private:
  friend class CActivityCol;
  template <class>
  friend class PositionedList;

  void SetUniqueKey(const QString& key) { key_ = key; }

  QString key_;
  ActivityColValue start_;
  ActivityColValue end_;
  CActivityCol* parent_ = nullptr;  // told about column changes, so cached rows are dropped
  std::ptrdiff_t listPos_ = -1;
};
