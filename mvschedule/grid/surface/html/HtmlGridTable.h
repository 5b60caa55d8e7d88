#pragma once

#include <QString>
#include <functional>
#include <vector>

struct HtmlSnapshot;

// The table of a grid view (0 to 5): days, rooms or both along one axis, the time slots of the day
// along the other, each appointment one cell spanning the slots it covers.
class HtmlGridTable {
 public:
  // linked: the appointment cells link to the details page (a frame set).
  HtmlGridTable(const HtmlSnapshot& state, bool linked);

  qint32 bodyRows() const;
  qint32 bodyColumns() const;
  qint32 width() const;  // left margin plus the body columns

  // Writes the table: flush receives the text gathered so far after each body row, progress the
  // percentages 5, 10 and then one after each body row. A failure is shown in the error box under
  // the view's writer name and ends the table there.
  void write(const std::function<void(const QString&)>& flush, const std::function<void(qint32)>& progress);

 private:
  struct Cell {
    bool start = false;
    bool free = true;
    qint32 item = -1;  // index into the snapshot's items
    qint32 span = 1;
  };

  void load();
  void place(qint32 item, qint32 other, qint32 slot, qint32 count);
  Cell& cell(qint32 other, qint32 slot) { return cells_[std::size_t(other) * slots_ + slot]; }
  QString tableStart() const;
  QString headerRows() const;
  QString bodyRow(qint32 row);
  QString dataCell(qint32 other, qint32 slot);
  QString timeCell(qint32 slot, qint32 width, bool centred) const;
  QString headerCell(const QString& text, qint32 width, qint32 height, qint32 rowSpan, qint32 colSpan) const;
  QString cornerCell() const;
  QString dateText(qint32 dayIndex) const;
  QString roomText(qint32 roomIndex) const;
  QString color(quint32 value) const;
  bool timeDown() const;

  const HtmlSnapshot& s_;
  bool linked_;
  qint32 days_ = 0;
  qint32 rooms_ = 0;
  qint32 slots_ = 0;
  qint32 others_ = 0;  // entries of the axis that is not time
  std::vector<Cell> cells_;
};
