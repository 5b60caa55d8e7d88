#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CActivityEl.h"
#include "mvschedule/model/common/FoldedKey.h"
#include "mvschedule/model/common/PositionedList.h"

class CScheduleEl;

// The multi-day list of an appointment collection: one entry per appointment that spans more than
// one day, keyed by the appointment's UKey (without regard to case), in the order of insertion.
// It answers the event band's questions: how many activities cover a day, and on which row an
// activity lies. Private to the library.
class CActivityCol {
 public:
  CActivityCol() = default;
  ~CActivityCol();
  CActivityCol(const CActivityCol&) = delete;
  CActivityCol& operator=(const CActivityCol&) = delete;

  // Makes the entry for the key (dates cut to the day) or, when it exists, updates and returns it.
  std::shared_ptr<CActivityEl> Add(const QString& key, double startDate, double endDate);
  // Stores both columns of the entry with the key unchanged; an unknown key changes nothing.
  void ChangeActivity(const QString& key, ActivityColValue start, ActivityColValue end);
  // Removes the entry with that key (a numeric text is a position) or at that 1-based position; a
  // missing one shows the error box and changes nothing.
  void Remove(const QString& key);
  void Remove(int position);
  void Clear();
  int Count() const { return list_.size(); }

  // The entry with that key (a numeric text is a position) or at that 1-based position; a missing
  // one shows the error box ("Index: " and the key) and gives none.
  std::shared_ptr<CActivityEl> Item(const QString& key) const;
  std::shared_ptr<CActivityEl> Item(int position) const;
  // A numeric text or a number: 1 <= it <= Count; any other text: an entry has that key.
  bool Exists(const QString& key) const;
  bool Exists(int position) const { return position >= 1 && position <= Count(); }

  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

  // Whether the entry covers the value: StartCol <= value <= EndCol, and for a date also equal to
  // either end within 1e-11. The any-column date -3 is covered by no real entry.
  bool ActivityColExists(const CActivityEl& entry, ActivityColValue value) const;
  // Activities covering test; with the date -3 as test, the most activities on one day of the
  // range; with the number 0, the most on one of the columns 1 to 1 + (end - start).
  int ActivityCount(ActivityColValue test, ActivityColValue start, ActivityColValue end) const;
  // The event-band row (from 1) of the appointment's activity over the days start to end: the
  // activities that cover a day of the range take, in order of their first covered day, the first
  // row that is free over all their covered days. 0 when the appointment covers none of the days
  // or exactly one of start and end is -3.
  int OrdinalIndex(const CScheduleEl& appt, ActivityColValue start, ActivityColValue end) const;

 private:
  friend class CActivityEl;
  friend class CScheduleEl;
  friend class CScheduleCol;
  // The entry filed under the key, without reading the key as a position.
  bool hasKey(const QString& key) const { return byKey_.contains(FoldedKey(key)); }
  void removeKey(const QString& key);
  void touch() { ++version_; }
  void removeAt(int index0);
  std::shared_ptr<CActivityEl> find(const QString& key) const;

  PositionedList<CActivityEl> list_;
  QHash<FoldedKey, std::shared_ptr<CActivityEl>> byKey_;
  quint64 version_ = 0;

  // Rows from the last OrdinalIndex call, valid while the list and the range are unchanged.
  struct RowCache {
    quint64 version = ~quint64(0);
    double start = 0;
    double end = 0;
    QHash<const CActivityEl*, int> rows;
  };
  mutable RowCache rows_;
};
