#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <vector>

#include "mvschedule/grid/surface/ScheduleConstants.h"

class CRoomCol;
class CScheduleEl;

// One found item as the result list shows it. The texts are formatted once; the typed values
// order the rows when a date or time column is sorted.
struct FindResultRow {
  qint32 uniqueKey = 0;
  QString text;
  QString date;
  QString room;
  QString start;
  QString end;
  double dateValue = 0;
  int startMinutes = 0;
  int endMinutes = 0;
  bool deleted = false;

  // The row of an item: its Subject (TextDisplay 1) or DisplayText, the short date, the name of
  // the room its Room names in rooms (empty when rooms has no such room, or no rooms are given),
  // start and end in the time format ("<Event>" both for an all-day item).
  static FindResultRow of(const CScheduleEl& item, TextDisplayConstants textDisplay, ScheduleTimeFormats timeFormat,
                          const CRoomCol* rooms);
};

// The find dialog's result rows, one per found item, with the columns of a view mode:
// text, room, start, end (views 1 and 4); text, date, room, start, end (2 and 5); text, date,
// start, end (any other). The first header is the appointment noun; the end column has none.
//
// A deleted item's row is marked at once (the live count drops) and taken out together with the
// other rows deleted in the same batch when control returns to the event loop, so emptying a
// large collection does not rebuild the list once per item.
class FindResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class Column { Text, Date, Room, Start, End };
  // Role of a row's UniqueKey (qint32).
  static constexpr int UniqueKeyRole = Qt::UserRole + 1;

  explicit FindResultsModel(QObject* parent = nullptr);

  // The columns of a view mode; the rows are kept.
  void setViewMode(ViewModeConstants viewMode);
  QList<Column> columns() const { return columns_; }
  void setNoun(const QString& noun);
  void setIcon(const QIcon& icon) { icon_ = icon; }

  void clear();
  void append(std::vector<FindResultRow> rows);
  // Marks the first live row of that UniqueKey deleted; false when no live row has it.
  bool markDeleted(qint32 uniqueKey);
  // Takes the rows marked deleted out now (also done on its own once control returns to the
  // event loop).
  void compact();
  // Rows not marked deleted.
  int liveCount() const { return liveCount_; }
  const FindResultRow& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Column -1 keeps the order in which the items were found.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  QString cellText(const FindResultRow& row, Column column) const;
  void reindex();

  QList<Column> columns_;
  std::vector<FindResultRow> rows_;
  QHash<qint32, int> rowOfKey_;  // live rows by UniqueKey
  int liveCount_ = 0;
  bool compactQueued_ = false;
  QString noun_;
  QIcon icon_;
};
