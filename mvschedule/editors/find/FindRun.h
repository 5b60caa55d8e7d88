#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "mvschedule/editors/find/FindQuery.h"
#include "mvschedule/editors/find/FindResultsModel.h"

class CScheduleCol;
class CScheduleEl;

// One search of the find dialog, run in slices on the event loop so that the window stays live
// and Stop takes effect: each slice tests items in collection order until it has tested
// itemsPerSlice of them or spent its time, hands its rows over and lets pending events run.
//
// The search goes over the items the collection held when it started. An item removed meanwhile
// is skipped; "today" is read from the installed clock at every slice.
class FindRun : public QObject {
  Q_OBJECT

 public:
  using RowMaker = std::function<FindResultRow(const CScheduleEl&)>;
  using RowSink = std::function<void(std::vector<FindResultRow>)>;

  explicit FindRun(QObject* parent = nullptr);
  ~FindRun() override;

  // Starts a search (a running one is dropped first). The first slice runs when control returns
  // to the event loop.
  void start(CScheduleCol* items, FindQuery query, RowMaker makeRow, RowSink sink);
  // Sets the stop flag: the search ends before the next item it would test.
  void stop() { stopRequested_ = true; }
  bool isRunning() const { return running_; }
  // At most this many items per slice (default 4000; at least 1).
  void setItemsPerSlice(int count) { itemsPerSlice_ = count > 0 ? count : 1; }

  // Tests items[first, last) and appends a row for each found one; the one loop of a slice and of
  // the benchmark. Items no longer in `owner` are skipped when an owner is given; a set stop flag
  // ends the loop before the next item. Returns the position after the last item tested.
  static std::size_t search(const std::vector<std::shared_ptr<CScheduleEl>>& items, std::size_t first,
                            std::size_t last, const FindQuery& query, const QDate& today, const RowMaker& makeRow,
                            std::vector<FindResultRow>& rows, const CScheduleCol* owner = nullptr,
                            const bool* stop = nullptr);

 signals:
  // The search ended: run through, stopped, or broken off by an error (shown in the error box).
  void finished(bool stopped);

 private:
  void runSlice();
  void finish(bool stopped);

  QPointer<CScheduleCol> items_;
  std::vector<std::shared_ptr<CScheduleEl>> snapshot_;
  std::size_t next_ = 0;
  FindQuery query_;
  RowMaker makeRow_;
  RowSink sink_;
  int itemsPerSlice_ = 4000;
  bool running_ = false;
  bool stopRequested_ = false;
  quint64 generation_ = 0;  // a slice queued for an earlier search does nothing
};
