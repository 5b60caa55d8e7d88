#pragma once

class CRecurrence;

// What the daily, weekly and monthly parts of a pattern share: the owning pattern, told of every
// change so that it raises GoRefresh.
class RecurrencePart {
 public:
  RecurrencePart() = default;
  // A copy carries the values only: the owner is whoever holds the part, and nobody is told.
  RecurrencePart(const RecurrencePart&) {}
  RecurrencePart& operator=(const RecurrencePart&) { return *this; }

  // The owning pattern; null once it ended.
  CRecurrence* Parent() const { return parent_; }
  void setParent(CRecurrence* parent) { parent_ = parent; }

 protected:
  // Stores a value and tells the pattern, only when it differs.
  template <class T>
  void store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    changed();
  }

 private:
  void changed();

  CRecurrence* parent_ = nullptr;
};
