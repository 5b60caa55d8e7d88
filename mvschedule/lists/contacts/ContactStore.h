#pragma once

#include <QString>
#include <memory>
#include <vector>

class CContactEl;

// The contacts of one collection in their sorted order, positions from 1. The list is cut into
// blocks of a few hundred contacts, and every contact knows its block and its place in it, so
// inserting at a position, removing and "where is this contact?" each touch one block and the
// block starts, never the whole list: adding n contacts in any order costs far less than n^2.
class ContactStore {
 public:
  using Ptr = std::shared_ptr<CContactEl>;

  ContactStore() = default;
  ContactStore(const ContactStore&) = delete;
  ContactStore& operator=(const ContactStore&) = delete;
  ~ContactStore();

  int size() const { return size_; }
  // The contact at a position from 1 to size(); the caller checks the range.
  const Ptr& at(int position) const;
  // Position of this very contact here, 0 when it is not in this store.
  int indexOf(const CContactEl* contact) const;
  // Puts a contact at a position from 1 to size() + 1.
  void insert(int position, Ptr contact);
  // Takes the contact at a position out.
  Ptr takeAt(int position);
  // Empties the store and hands back its contacts in order.
  std::vector<Ptr> takeAll();
  // How many contacts sort at or before the key (lower-cased names compared by character code):
  // the number that stay in front of a new contact with that key.
  int countNotAfter(const QString& sortKey) const;

  // Calls f for every contact in order; f must not change the store.
  template <class F>
  void forEach(F&& f) const {
    for (const auto& block : blocks_)
      for (const Ptr& contact : block->items) f(contact);
  }

 private:
  struct Block {
    std::vector<Ptr> items;
    int start = 0;  // 0-based position of the first contact; valid below validStarts_
    int index = 0;  // place among the blocks
  };

  void ensureStarts() const;
  // The block holding 0-based position p (p < size_).
  int blockOf(int p) const;
  void renumber(Block* block, std::size_t from) const;
  void invalidateFrom(int blockIndex) const;
  void renumberBlocks(std::size_t from);

  std::vector<std::unique_ptr<Block>> blocks_;
  mutable int validStarts_ = 0;
  int size_ = 0;
};
