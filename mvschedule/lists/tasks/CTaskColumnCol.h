#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/lists/tasks/CTaskColumnEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/xml/XmlList.h"

class XmlElement;

// The user columns of a task list, in order, keyed by caption without regard to case.
class CTaskColumnCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CTaskColumnEl>;
  // Most columns one list holds; a file naming more is refused at the first one too many.
  static constexpr qint32 kMaxColumns = 1024;

  explicit CTaskColumnCol(QObject* parent = nullptr);
  ~CTaskColumnCol() override;

  // True when a column's caption equals sName without regard to case.
  bool Exists(const QString& sName) const;
  // Appends a column. The caption is trimmed; an empty one raises 0x80040000 (text 410), one that
  // exists raises 0x8004019C (text 412). Width below 0 becomes 0, a type outside 1..3 ctNoEdit.
  // Raises UpdateSubItems.
  ElementPtr Add(const QString& sCaption, qint32 lColumnType, qint32 lWidth = 100);
  // Removes every column, then raises UpdateSubItems once.
  void Clear();
  qint32 Count() const { return static_cast<qint32>(list_.size()); }
  // A number: that position (outside the list: shown in the box, nullptr). The empty text:
  // nullptr. Any other text: the column of that caption, else error 9 raised to the caller.
  ElementPtr Item(const QVariant& Key) const;
  // Removes the column Item gives; raises UpdateSubItems unless SuppressRefresh.
  void Remove(const QVariant& Key);
  qint32 NewIndex() const { return newIndex_; }

  // Library only.
  void GoRefresh();
  bool SuppressRefresh() const { return suppressRefresh_; }
  void setSuppressRefresh(bool value) { suppressRefresh_ = value; }
  void setNewIndex(qint32 value) { newIndex_ = value; }
  // Right edge of the last column before scrolling (first Left plus every Width); 0 without columns.
  qint32 TotalWidth() const;
  void RaiseUpdateSubItems() { emit UpdateSubItems(); }
  // The caption index follows a caption set by the reader.
  void captionChanged(CTaskColumnEl* column) { list_.reindex(column); }

  // Library only: names the element "Columns" with a "Column" per column.
  void SaveToFile(XmlElement element, bool saveDefaults) const;
  // Library only: adds a column per child element (caption from its child "Caption", else the
  // previous one). A refused column ends the read with a report; columns added before stay. True,
  // or False after such a report.
  bool LoadFromFile(const XmlList<XmlElement>& children);

  using const_iterator = mv::detail::ElementList<CTaskColumnEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 signals:
  void UpdateSubItems();
  void GoRefreshEvent();

 private:
  mv::detail::ElementList<CTaskColumnEl> list_{true};
  qint32 newIndex_ = 0;
  bool suppressRefresh_ = false;
};
