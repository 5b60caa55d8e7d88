/*
 * Turns found items into display rows and keeps them as a table for the result list. Rows arrive
 * in batches, and a map from unique key to row number lets a deletion find its row without a scan.
 * Deleting first marks the row and queues one compaction, which later removes the marked rows.
 * Removing or sorting rows changes their numbers, so both rebuild the map afterwards. Views are
 * told of each change through the begin/end and layout signals, which must enclose the change to
 * the rows.
 */
#include "mvschedule/editors/find/FindResultsModel.h"

#include <QTimer>
#include <algorithm>
#include <numeric>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/OleDate.h"

// Copies what the list needs, so the row holds no reference to the item. An all-day item returns
// early with both minute values at 0, which puts it first when times are sorted ascending.
FindResultRow FindResultRow::of(const CScheduleEl& item, TextDisplayConstants textDisplay,
                                ScheduleTimeFormats timeFormat, const CRoomCol* rooms) {
  FindResultRow row;
  row.uniqueKey = item.UniqueKey();
  row.text = textDisplay == ttdcSubject ? item.Subject() : item.DisplayText();
  row.dateValue = item.StartDate();
  row.date = mv::model::formatShortDate(row.dateValue);
  row.room = mv::dialogs::roomName(rooms, item.Room());
  if (item.IsEvent()) {
    row.start = row.end = QStringLiteral("<Event>");
    return row;
  }
  const QString format = timeFormat == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
  const double start = item.GetStartTime();
  // Length is in minutes and the start is a day fraction, so it is divided by the 1440 minutes of
  // a day: 90 minutes add 0.0625.
  const double end = start + item.Length() / 1440.0;
  row.start = mv::model::formatDate(start, format);
  row.end = mv::model::formatDate(end, format);
  const QTime startTime = mv::OleDate::toTime(start);
  row.startMinutes = startTime.hour() * 60 + startTime.minute();
  // Not wrapped at midnight: 23:30 plus 60 minutes gives 1410 + 60 = 1470, which sorts after an
  // end of 23:59 although it falls on the next day.
  row.endMinutes = row.startMinutes + item.Length();
  return row;
}

FindResultsModel::FindResultsModel(QObject* parent) : QAbstractTableModel(parent) {
  setViewMode(vmcNormalDayTopTimeLeft);
}

// A full reset is used because the number and meaning of the columns can change; views drop their
// selection with it. The text column stays first in each layout, which setNoun relies on.
void FindResultsModel::setViewMode(ViewModeConstants viewMode) {
  beginResetModel();
  switch (viewMode) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
      columns_ = {Column::Text, Column::Room, Column::Start, Column::End};
      break;
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop:
      columns_ = {Column::Text, Column::Date, Column::Room, Column::Start, Column::End};
      break;
    default:
      columns_ = {Column::Text, Column::Date, Column::Start, Column::End};
      break;
  }
  endResetModel();
}

void FindResultsModel::setNoun(const QString& noun) {
  noun_ = noun;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// A compaction still queued at this point is harmless: it finds no marked rows and returns.
void FindResultsModel::clear() {
  beginResetModel();
  rows_.clear();
  rowOfKey_.clear();
  liveCount_ = 0;
  endResetModel();
}

// An empty batch must return early, since the inserted range would end before it begins. With 10
// rows present and 3 new ones the announced range is 10 to 12, both ends included.
void FindResultsModel::append(std::vector<FindResultRow> rows) {
  if (rows.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  for (FindResultRow& row : rows) {
    rowOfKey_.insert(row.uniqueKey, static_cast<int>(rows_.size()));
    rows_.push_back(std::move(row));
    ++liveCount_;
  }
  endInsertRows();
}

// The row stays in rows_ and in rowCount until compact runs, while liveCount already leaves it
// out. Taking the key out of the map makes a second call for the same row return false.
bool FindResultsModel::markDeleted(qint32 uniqueKey) {
  const auto found = rowOfKey_.constFind(uniqueKey);
  if (found == rowOfKey_.constEnd()) return false;
  rows_[static_cast<std::size_t>(*found)].deleted = true;
  rowOfKey_.erase(found);
  --liveCount_;
  // One queued call serves all rows marked before it runs.
  if (!compactQueued_) {
    compactQueued_ = true;
    QTimer::singleShot(0, this, &FindResultsModel::compact);
  }
  return true;
}

void FindResultsModel::compact() {
  // Cleared before the early return, so that a later deletion can queue a compaction again.
  // liveCount_ is not touched here because markDeleted has already lowered it.
  compactQueued_ = false;
  std::vector<int> dead;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].deleted) dead.push_back(static_cast<int>(r));
  }
  if (dead.empty()) return;
  // A few rows go one by one, which keeps the selection and scroll place; a batch resets the list.
  constexpr std::size_t kRowByRow = 32;
  if (dead.size() <= kRowByRow) {
    // Goes from the last row to the first, because erasing a row shifts those after it. With rows
    // 2 and 5 marked, removing 5 first leaves 2 correct; the other way round, the old row 5 would
    // have become 4.
    for (auto r = dead.rbegin(); r != dead.rend(); ++r) {
      beginRemoveRows(QModelIndex(), *r, *r);
      rows_.erase(rows_.begin() + *r);
      endRemoveRows();
    }
  } else {
    beginResetModel();
    std::erase_if(rows_, [](const FindResultRow& row) { return row.deleted; });
    endResetModel();
  }
  reindex();
}

// Must run after any step that moves rows, as the map stores positions. Marked rows are left out,
// so a sort between marking and compaction does not bring them back to life.
void FindResultsModel::reindex() {
  rowOfKey_.clear();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    // The first row of a key is the one a deletion takes out.
    if (!rows_[r].deleted && !rowOfKey_.contains(rows_[r].uniqueKey)) {
      rowOfKey_.insert(rows_[r].uniqueKey, static_cast<int>(r));
    }
  }
}

int FindResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString FindResultsModel::cellText(const FindResultRow& row, Column column) const {
  switch (column) {
    case Column::Text:
      return row.text;
    case Column::Date:
      return row.date;
    case Column::Room:
      return row.room;
    case Column::Start:
      return row.start;
    case Column::End:
      return row.end;
  }
  return QString();
}

// Rows marked deleted still return their data until they are compacted.
QVariant FindResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return QVariant();
  const FindResultRow& r = row(index.row());
  const Column column = columns_[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return cellText(r, column);
    case Qt::ToolTipRole:
      return column == Column::Text ? QVariant(r.text) : QVariant();
    case Qt::DecorationRole:
      return column == Column::Text && !icon_.isNull() ? QVariant(icon_) : QVariant();
    case UniqueKeyRole:
      return r.uniqueKey;
    default:
      return QVariant();
  }
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
    return QVariant();
  }
  switch (columns_[section]) {
    case Column::Text:
      return noun_.isEmpty() ? LoadResString(369) : noun_;
    case Column::Date:
      return LoadResString(302);
    case Column::Room:
      return LoadResString(307);
    case Column::Start:
      return LoadResString(329);
    case Column::End:
      return QString();
  }
  return QVariant();
}

// Sorts row numbers first and moves the rows afterwards, because the old-to-new mapping is needed
// to carry the views' selection and current cell along.
void FindResultsModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount() || rows_.empty()) return;
  const Column by = columns_[column];
  auto less = [&](const FindResultRow& a, const FindResultRow& b) {
    switch (by) {
      case Column::Date:
        return a.dateValue < b.dateValue;
      case Column::Start:
        return a.startMinutes < b.startMinutes;
      case Column::End:
        return a.endMinutes < b.endMinutes;
      default:
        // Text and room names compare by the user's locale with case folded; the date and time
        // columns use typed values, since their formatted texts would not sort in time order.
        return QString::localeAwareCompare(cellText(a, by).toCaseFolded(), cellText(b, by).toCaseFolded()) < 0;
    }
  };
  std::vector<int> permutation(rows_.size());
  std::iota(permutation.begin(), permutation.end(), 0);
  std::stable_sort(permutation.begin(), permutation.end(), [&](int a, int b) {
    const FindResultRow& x = rows_[static_cast<std::size_t>(a)];
    const FindResultRow& y = rows_[static_cast<std::size_t>(b)];
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // present order in both directions.
    return order == Qt::AscendingOrder ? less(x, y) : less(y, x);
  });

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(rows_.size());
  std::vector<FindResultRow> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t to = 0; to < permutation.size(); ++to) {
    // If the permutation is 2, 0, 1, old row 2 moves to row 0 and newRowOf becomes 1, 2, 0.
    newRowOf[static_cast<std::size_t>(permutation[to])] = static_cast<int>(to);
    sorted.push_back(std::move(rows_[static_cast<std::size_t>(permutation[to])]));
  }
  rows_ = std::move(sorted);
  // These indexes still carry the old row numbers, which is what newRowOf is looked up with.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    after.append(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
  }
  changePersistentIndexList(before, after);
  reindex();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
