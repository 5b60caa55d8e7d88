#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// An ordered list of shared elements that answers "where is this element?" in O(1).
//
// Each element caches its physical slot in a member `listPos_` (the element class befriends this
// template). Slots are renumbered lazily: every slot in [head_, validEnd_) is known to be right,
// and an element whose cached slot is stale always names a slot at or after validEnd_ (an edit
// shifts only the elements from its own slot on, and cuts validEnd_ back to that slot). So an edit
// only shrinks the range, and the next position query renumbers the tail once. Removing
// the first element only advances head_, which keeps a front-to-back clear linear; the dead front
// is dropped once it outgrows the live part.
//
// This is the appointments' list: up to 100000 items whose keys the collection indexes itself, so
// positions are worked out only when asked. The resource collections use ElementList instead,
// which keeps positions at once and indexes names.
template <class T>
class PositionedList {
 public:
  using Ptr = std::shared_ptr<T>;
  using const_iterator = typename std::vector<Ptr>::const_iterator;

  int size() const { return static_cast<int>(buf_.size() - head_); }
  bool empty() const { return size() == 0; }

  // The element at 0-based position i; the caller checks the range.
  const Ptr& at(int i) const { return buf_[head_ + static_cast<std::size_t>(i)]; }

  const_iterator begin() const { return buf_.cbegin() + static_cast<std::ptrdiff_t>(head_); }
  const_iterator end() const { return buf_.cend(); }

  // Room for this many more elements at the end.
  void reserveMore(std::size_t more) { buf_.reserve(buf_.size() + more); }

  void append(Ptr el) {
    const std::size_t slot = buf_.size();
    el->listPos_ = static_cast<std::ptrdiff_t>(slot);
    buf_.push_back(std::move(el));
    if (validEnd_ == slot) validEnd_ = slot + 1;
  }

  // Inserts before 0-based position i (i == size() appends).
  void insert(int i, Ptr el) {
    if (i >= size()) {
      append(std::move(el));
      return;
    }
    if (i == 0 && head_ > 0) {
      --head_;
      el->listPos_ = static_cast<std::ptrdiff_t>(head_);
      buf_[head_] = std::move(el);
      return;
    }
    const std::size_t slot = head_ + static_cast<std::size_t>(i);
    el->listPos_ = static_cast<std::ptrdiff_t>(slot);
    buf_.insert(buf_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(el));
    // The element that sat here moved on but still names this slot: it must fall outside.
    if (validEnd_ > slot) validEnd_ = slot;
  }

  // Takes the element at 0-based position i out of the list.
  Ptr take(int i) {
    const std::size_t slot = head_ + static_cast<std::size_t>(i);
    Ptr el = std::move(buf_[slot]);
    el->listPos_ = -1;
    if (i == 0) {
      ++head_;
      if (validEnd_ < head_) validEnd_ = head_;
      if (head_ == buf_.size()) {
        clear();
      } else if (head_ > 64 && head_ * 2 > buf_.size()) {
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
        validEnd_ = 0;
      }
    } else {
      buf_.erase(buf_.begin() + static_cast<std::ptrdiff_t>(slot));
      if (validEnd_ > slot) validEnd_ = slot;
    }
    return el;
  }

  // 0-based position of the element, or -1 when it is not in this list (identity test).
  int indexOf(const T* el) const {
    if (el == nullptr) return -1;
    if (!isKnown(el)) renumber();
    return isKnown(el) ? static_cast<int>(static_cast<std::size_t>(el->listPos_) - head_) : -1;
  }

  bool contains(const T* el) const { return indexOf(el) >= 0; }

  // indexOf for an element the caller knows to be in this list (its owner pointer says so): a
  // valid cached slot is trusted without reading the list, which saves a cache miss per query.
  int indexOfMember(const T* el) const {
    const std::ptrdiff_t p = el->listPos_;
    if (p >= static_cast<std::ptrdiff_t>(head_) && p < static_cast<std::ptrdiff_t>(validEnd_))
      return static_cast<int>(static_cast<std::size_t>(p) - head_);
    return indexOf(el);
  }

  // Drops every element (their cached slots are reset).
  void clear() {
    for (std::size_t j = head_; j < buf_.size(); ++j) buf_[j]->listPos_ = -1;
    buf_.clear();
    head_ = 0;
    validEnd_ = 0;
  }

  // Swaps the whole content out, leaving this list empty; the elements keep no slot.
  std::vector<Ptr> takeAll() {
    std::vector<Ptr> out(std::make_move_iterator(begin()), std::make_move_iterator(end()));
    buf_.clear();
    head_ = 0;
    validEnd_ = 0;
    for (const Ptr& el : out) el->listPos_ = -1;
    return out;
  }

 private:
  bool isKnown(const T* el) const {
    const std::ptrdiff_t p = el->listPos_;
    return p >= static_cast<std::ptrdiff_t>(head_) && p < static_cast<std::ptrdiff_t>(validEnd_) &&
           buf_[static_cast<std::size_t>(p)].get() == el;
  }

  void renumber() const {
    for (std::size_t j = validEnd_; j < buf_.size(); ++j) buf_[j]->listPos_ = static_cast<std::ptrdiff_t>(j);
    validEnd_ = buf_.size();
  }

  std::vector<Ptr> buf_;
  std::size_t head_ = 0;
  mutable std::size_t validEnd_ = 0;
};
