#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <memory>

#include "mvschedule/model/common/LiveCount.h"
#include "platform/MvError.h"

namespace mv::detail {

class ListSlot;

// One counter for every list of the program, so no two lists ever show the same stamp.
quint64 nextElementListStamp();

// The error of putting an element into a list while a list holds it.
inline MvError heldElsewhere() { return MvError(5, QStringLiteral("Invalid procedure call or argument")); }

// A list that indexes its elements by name; elements tell it when their name changes.
class NameIndexHost {
 public:
  virtual void reindex(ListSlot* slot) = 0;

 protected:
  ~NameIndexHost() = default;
};

// What an ElementList keeps inside each of its elements: the element's position, so an element
// knows its index without a scan, and the name key under which the list finds it.
class ListSlot : public LiveCount {
 public:
  ListSlot() = default;
  ListSlot(const ListSlot&) = delete;
  ListSlot& operator=(const ListSlot&) = delete;

  // 1-based position in the holding list; 0 while the element is in none.
  qsizetype slotPosition() const { return pos_; }
  // Whether a list holds the element.
  bool slotHeld() const { return host_ != nullptr; }

 protected:
  ~ListSlot() = default;
  // Called by an element after its name changed.
  void slotNameChanged() {
    if (host_) host_->reindex(this);
  }

 private:
  template <class>
  friend class ElementList;
  qsizetype pos_ = 0;
  NameIndexHost* host_ = nullptr;
  QString key_;
};

// Ordered list of shared elements, positions from 1. A named list (T has `QString Name() const`, or
// `DeviceName()`) finds the first element of a name through a hash of case-folded names, each entry
// holding the elements of that name in list order, so a lookup never walks the list.
// Positions are renumbered on every change, which suits the short resource lists; the
// appointments use PositionedList, which defers that work.
template <class T>
class ElementList final : public NameIndexHost {
 public:
  using Ptr = std::shared_ptr<T>;
  using const_iterator = typename QList<Ptr>::const_iterator;

  explicit ElementList(bool named) : named_(named), stamp_(nextStamp()) {}
  ElementList(const ElementList&) = delete;
  ElementList& operator=(const ElementList&) = delete;
  ~ElementList() { takeAll(); }

  qsizetype size() const { return items_.size(); }
  void reserve(qsizetype count) { items_.reserve(count); }
  // Changes with every insert, removal, move and rename, and differs between lists: a cache of
  // positions or names made at one stamp holds for this list while the stamp stays.
  quint64 stamp() const { return stamp_; }
  bool contains(qint64 pos) const { return pos >= 1 && pos <= items_.size(); }
  // The element at a 1-based position; the position must be valid.
  const Ptr& at(qsizetype pos) const { return items_[pos - 1]; }
  const QList<Ptr>& items() const { return items_; }
  const_iterator begin() const { return items_.cbegin(); }
  const_iterator end() const { return items_.cend(); }

  // Position of this very element here, 0 when it is not in this list.
  qsizetype positionOf(const T* element) const {
    const ListSlot* s = element;
    return s && s->host_ == this ? s->pos_ : 0;
  }

  // Puts an element at a position from 1 to size() + 1. An element already in a list (this one
  // or another) is refused with error 5: its slot can serve one list only.
  void insert(qsizetype pos, Ptr element) {
    ListSlot* s = element.get();
    if (s->host_) throw heldElsewhere();
    items_.insert(pos - 1, std::move(element));
    s->host_ = this;
    renumber(pos - 1, items_.size());
    if (named_) addKey(s, fold(nameOf(s)));
    stamp_ = nextStamp();
  }
  void append(Ptr element) { insert(items_.size() + 1, std::move(element)); }

  Ptr takeAt(qsizetype pos) {
    Ptr element = items_.takeAt(pos - 1);
    release(element.get());
    renumber(pos - 1, items_.size());
    stamp_ = nextStamp();
    return element;
  }

  // Moves the element at `from` to `to` (both valid); the others keep their order.
  void move(qsizetype from, qsizetype to) {
    if (from == to) return;
    stamp_ = nextStamp();
    items_.move(from - 1, to - 1);
    renumber(std::min(from, to) - 1, std::max(from, to));
    if (named_) {
      ListSlot* s = items_[to - 1].get();
      QString key = s->key_;
      dropKey(s);
      addKey(s, key);
    }
  }

  // Empties the list and hands back what it held, each element released from it.
  QList<Ptr> takeAll() {
    QList<Ptr> taken;
    taken.swap(items_);
    index_.clear();
    stamp_ = nextStamp();
    for (const Ptr& element : taken) {
      ListSlot* s = element.get();
      s->host_ = nullptr;
      s->pos_ = 0;
      s->key_.clear();
    }
    return taken;
  }

  // Position of the first element whose name equals `name` without regard to case; 0 when none.
  qsizetype firstPosition(const QString& name) const {
    auto it = index_.constFind(fold(name));
    return it == index_.constEnd() || it->isEmpty() ? 0 : it->first()->pos_;
  }
  // How many elements carry the name (without regard to case).
  qsizetype countOf(const QString& name) const {
    auto it = index_.constFind(fold(name));
    return it == index_.constEnd() ? 0 : it->size();
  }

  void reindex(ListSlot* s) override {
    if (!named_ || s->host_ != this) return;
    stamp_ = nextStamp();
    QString key = fold(nameOf(s));
    if (key == s->key_) return;
    dropKey(s);
    addKey(s, key);
  }

  static QString fold(const QString& name) { return name.toCaseFolded(); }

 private:
  // The name a named list indexes: Name(), or DeviceName() of printers.
  static QString nameOf(const ListSlot* s) {
    if constexpr (requires(const T& t) { t.Name(); }) {
      return static_cast<const T*>(s)->Name();
    } else if constexpr (requires(const T& t) { t.DeviceName(); }) {
      return static_cast<const T*>(s)->DeviceName();
    } else {
      return QString();
    }
  }

  void renumber(qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) static_cast<ListSlot*>(items_[i].get())->pos_ = i + 1;
  }

  void release(ListSlot* s) {
    if (named_) dropKey(s);
    s->host_ = nullptr;
    s->pos_ = 0;
  }

  void addKey(ListSlot* s, QString key) {
    QList<ListSlot*>& same = index_[key];
    auto at = std::lower_bound(same.begin(), same.end(), s->pos_,
                               [](const ListSlot* e, qsizetype pos) { return e->pos_ < pos; });
    same.insert(at, s);
    s->key_ = std::move(key);
  }

  void dropKey(ListSlot* s) {
    auto it = index_.find(s->key_);
    if (it == index_.end()) return;
    it->removeOne(s);
    if (it->isEmpty()) index_.erase(it);
    s->key_.clear();
  }

  static quint64 nextStamp() { return nextElementListStamp(); }

  bool named_;
  quint64 stamp_;
  QList<Ptr> items_;
  QHash<QString, QList<ListSlot*>> index_;
};

}  // namespace mv::detail
