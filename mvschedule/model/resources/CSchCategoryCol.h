#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CSchCategoryEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlList.h"

class XmlElement;

// An appointment's further categories: one entry per category group, in group order. The
// appointment collection keeps the entries in step with its groups.
class CSchCategoryCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CSchCategoryEl>;

  explicit CSchCategoryCol(QObject* parent = nullptr);
  ~CSchCategoryCol() override;

  // Text 309 ("Categories") at creation; plain store, no event.
  QString Name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  qint32 Count() const;
  // By position (a bad one shows the box and gives nullptr), nullptr for an empty text, else the
  // first entry of that name (without regard to case); a name no entry has raises error 9.
  ElementPtr Item(const QVariant& Key) const;

  // Library only: appends an entry with that name, no tests.
  ElementPtr Add(const QString& name);
  // Library only: removes the entry at a numeric key's position; a bad key shows the box.
  void Remove(const QVariant& Key);
  // Library only: removes every entry.
  void Clear();
  // Library only: a numeric text is the position itself (no range test); otherwise the position
  // of the first entry of that name, 0 when none.
  qint32 GetIndex(const QString& text) const;

  // Library only: names the element "ScheduleCategories" with one "Category" per entry.
  void SaveToFile(XmlElement element) const;
  // Library only: appends an entry per child, whatever its name. True, or False after a failure.
  bool LoadFromFile(const XmlList<XmlElement>& children);

  using const_iterator = mv::detail::ElementList<CSchCategoryEl>::const_iterator;
  const_iterator begin() const { return entries_.list.begin(); }
  const_iterator end() const { return entries_.list.end(); }

 private:
  QString name_;
  mv::detail::ResourceList<CSchCategoryEl> entries_;
};
