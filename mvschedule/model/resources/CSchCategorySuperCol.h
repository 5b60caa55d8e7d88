#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/ResourceList.h"

// The category groups of an appointment collection: whole category collections keyed by their
// Name, unique without regard to case. The appointment collection listens to ItemAdded and
// ItemRemoved to keep every appointment's further categories in step.
class CSchCategorySuperCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CCategoryCol>;

  explicit CSchCategorySuperCol(QObject* parent = nullptr);
  // Drops the groups without events: whoever listened is ending as well.
  ~CSchCategorySuperCol() override;

  // A new empty group of that name (not trimmed, not tested for emptiness); a numeric name
  // raises 0x8004019B (411); a name in use shows the box (457) and gives nullptr. ItemAdded.
  ElementPtr Add(const QString& sName);
  bool Exists(const QVariant& Key) const;
  // Removes the groups one by one, each with ItemRemoved(1).
  void Clear();
  qint32 Count() const;
  // By position (a bad one shows the box with "Index: "), nullptr for an empty text, else by
  // name (error 9 when no group has it).
  ElementPtr Item(const QVariant& Key) const;
  // Removes by position or name, then ItemRemoved(position it had); a bad key shows the box.
  void Remove(const QVariant& Key);
  // Gives the group the new name unchanged (410/411 raised); a name another group has shows the
  // box (457) and changes nothing; nullptr when the key names no group.
  ElementPtr Rename(const QVariant& Key, const QString& NewName);
  qint32 Index(const QVariant& Key) const;
  void setIndex(const QVariant& Key, qint32 value);

  // Library only: puts a group at a position (0 appends), keyed by its Name.
  ElementPtr AddObject(ElementPtr group, qint32 position = 0);

  using const_iterator = mv::detail::ElementList<CCategoryCol>::const_iterator;
  const_iterator begin() const { return groups_.list.begin(); }
  const_iterator end() const { return groups_.list.end(); }

 signals:
  void ItemAdded();
  void ItemRemoved(qint32 Index);

 private:
  void removeAt(qint32 position);

  mv::detail::ResourceList<CCategoryCol> groups_;
};
