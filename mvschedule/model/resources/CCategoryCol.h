#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/model/resources/CCategoryEl.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "mvschedule/model/xml/XmlList.h"
#include "platform/MvError.h"

class XmlElement;

// A collection of named categories, each with a colour. Names may repeat; lookups by name find
// the first. Also an entry of the category groups (CSchCategorySuperCol), keyed there by Name.
class CCategoryCol : public QObject, public mv::detail::ListSlot {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CCategoryEl>;
  // As many as rooms: a saved file cannot make the control hold more.
  static constexpr qint32 kMaxCategoryCount = 4096;

  explicit CCategoryCol(QObject* parent = nullptr);
  ~CCategoryCol() override;

  // The first category whose Id / ItemData equals Key, nullptr when none.
  ElementPtr FindByID(qint32 Key) const;
  ElementPtr FindByItemData(qint32 Key) const;
  // Count after Add; 0 at creation and after Remove.
  qint32 NewIndex() const { return newIndex_; }
  // The collection's own flag or any category's.
  bool IsDirty() const;
  // False also clears every category's flag.
  void setIsDirty(bool dirty);
  // Text 309 ("Categories") at creation; a change raises GoRefresh (never suppressed). A name
  // holding a NUL or half of a surrogate pair, which no file keeps, raises 0x80040000 naming the
  // character and changes nothing.
  QString Name() const { return name_; }
  void setName(const QString& name);
  // Trims the name (410 empty, 411 numeric, a character XML cannot hold: raised as the Name
  // setter raises them); duplicates accepted. Appends a category of that colour, marks it and the
  // collection dirty, raises CatAdded unless suppressed. Past kMaxCategoryCount categories,
  // raises "The maximum number of categories is 4096!".
  ElementPtr Add(const QString& sName, quint32 lColor);
  // Unless SuppressEvents, removes the categories one by one; then an empty list.
  void Clear();
  qint32 Count() const;
  bool Exists(const QVariant& Key) const;
  // By position (a bad one shows the box), nullptr for an empty text, else by name (error 9 when
  // no category has it).
  ElementPtr Item(const QVariant& Key) const;
  // A numeric key in 1..Count as itself, else 0; a name its first position, else 0.
  qint32 Index(const QVariant& Key) const;
  // Moves the category the key names to position value (a bad position shows the box).
  void setIndex(const QVariant& Key, qint32 value);
  // Renames the category the key names (410, 411 and a character XML cannot hold raised; the
  // setter's other failures in the box); nullptr when the key names none. Returns the renamed
  // category.
  ElementPtr Rename(const QVariant& Key, const QString& NewName);
  // By position or name (a bad key shows the box); parent cleared, IsDirty, CatRemoved unless
  // suppressed, NewIndex 0.
  void Remove(const QVariant& Key);

  // Library only.
  // What Add raises past kMaxCategoryCount.
  static mv::MvError maxCountError();
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool suppress) { suppressEvents_ = suppress; }
  // Puts an existing category at a position (0 appends; beyond Count + 1 raises error 9) and
  // makes the collection its parent; no checks, no flag, no event.
  ElementPtr AddObject(ElementPtr category, qint32 position = 0);

  // Library only: names the element "ScheduleCategories" with one "Category" per category.
  void SaveToFile(XmlElement element) const;
  // Library only: adds a category per child to those present (each with CatAdded unless
  // suppressed), named and coloured by the child. True, or False after a failure (in the box).
  bool LoadFromFile(const XmlList<XmlElement>& children);

  using const_iterator = mv::detail::ElementList<CCategoryEl>::const_iterator;
  const_iterator begin() const { return categories_.list.begin(); }
  const_iterator end() const { return categories_.list.end(); }

 signals:
  void CatAdded();
  void CatRemoved();
  // Also called by the categories on their parent after a change of name or colour.
  void GoRefresh();

 private:
  friend class CCategoryEl;
  qint32 positionOf(const CCategoryEl* category) const {
    return static_cast<qint32>(categories_.list.positionOf(category));
  }
  void removeAt(qint32 position);

  mv::detail::ResourceList<CCategoryEl> categories_;
  QString name_;
  qint32 newIndex_ = 0;
  bool isDirty_ = false;
  bool suppressEvents_ = false;
};
