/*
 * Keeps an ordered run of contacts in blocks and translates between a list position, counted from
 * 1, and a block with a place inside it. Insertions and removals rewrite the back pointers that a
 * contact holds to its store, block and place, and lower the mark validStarts_. Lookups by
 * position then bring the block starts up to date on demand before they use them.
 */
#include "mvschedule/lists/contacts/ContactStore.h"

#include <algorithm>

#include "mvschedule/lists/contacts/CContactEl.h"

namespace {
// Blocks split above twice this size and go away when empty.
constexpr std::size_t kBlock = 256;
}  // namespace

// Contacts held elsewhere outlive the store, so takeAll clears their pointers into it first.
ContactStore::~ContactStore() { takeAll(); }

void ContactStore::ensureStarts() const {
  if (validStarts_ >= int(blocks_.size())) return;
  // Sums on from the last good block: with sizes 256, 100 and 50 and validStarts_ at 1, the
  // missing starts become 256 and 356.
  int start = validStarts_ == 0 ? 0 : blocks_[validStarts_ - 1]->start + int(blocks_[validStarts_ - 1]->items.size());
  for (std::size_t i = std::size_t(validStarts_); i < blocks_.size(); ++i) {
    blocks_[i]->start = start;
    start += int(blocks_[i]->items.size());
  }
  validStarts_ = int(blocks_.size());
}

// The mark is only lowered here, so an earlier change nearer the front is not forgotten.
void ContactStore::invalidateFrom(int blockIndex) const { validStarts_ = std::min(validStarts_, blockIndex); }

int ContactStore::blockOf(int p) const {
  ensureStarts();
  // Finds the first block starting after p and steps back one: with starts 0, 256 and 356, p = 300
  // gives block 1.
  auto it = std::upper_bound(blocks_.begin(), blocks_.end(), p,
                             [](int value, const std::unique_ptr<Block>& b) { return value < b->start; });
  return int(it - blocks_.begin()) - 1;
}

void ContactStore::renumber(Block* block, std::size_t from) const {
  for (std::size_t i = from; i < block->items.size(); ++i) {
    CContactEl* c = block->items[i].get();
    c->storeBlock_ = block;
    c->storeLocal_ = int(i);
  }
}

void ContactStore::renumberBlocks(std::size_t from) {
  for (std::size_t i = from; i < blocks_.size(); ++i) blocks_[i]->index = int(i);
}

const ContactStore::Ptr& ContactStore::at(int position) const {
  const int p = position - 1;
  const Block& b = *blocks_[std::size_t(blockOf(p))];
  return b.items[std::size_t(p - b.start)];
}

int ContactStore::indexOf(const CContactEl* contact) const {
  if (!contact || contact->store_ != this) return 0;
  ensureStarts();
  // Start and place both count from 0, hence the 1: start 256 and place 4 make position 261.
  return static_cast<const Block*>(contact->storeBlock_)->start + contact->storeLocal_ + 1;
}

void ContactStore::insert(int position, Ptr contact) {
  const int p = position - 1;
  if (blocks_.empty()) {
    blocks_.push_back(std::make_unique<Block>());
    validStarts_ = 0;
  }
  // The end of the list goes to the last block; any other position to the block that holds it.
  const int bi = p >= size_ ? int(blocks_.size()) - 1 : blockOf(p);
  // Appending skips blockOf, so the starts may still be stale here.
  ensureStarts();
  Block* block = blocks_[std::size_t(bi)].get();
  const std::size_t local = std::size_t(p - block->start);
  contact->store_ = this;
  block->items.insert(block->items.begin() + std::ptrdiff_t(local), std::move(contact));
  renumber(block, local);
  ++size_;
  // At 513 contacts the block splits into 256 and 257. The contacts' block pointers survive the
  // shift in blocks_, as the blocks themselves stay put on the heap.
  if (block->items.size() > 2 * kBlock) {
    auto next = std::make_unique<Block>();
    next->items.assign(std::make_move_iterator(block->items.begin() + std::ptrdiff_t(kBlock)),
                       std::make_move_iterator(block->items.end()));
    block->items.resize(kBlock);
    renumber(next.get(), 0);
    blocks_.insert(blocks_.begin() + bi + 1, std::move(next));
    renumberBlocks(std::size_t(bi) + 1);
  }
  // This block's own start has not moved, even after a split.
  invalidateFrom(bi + 1);
}

ContactStore::Ptr ContactStore::takeAt(int position) {
  const int p = position - 1;
  const int bi = blockOf(p);
  Block* block = blocks_[std::size_t(bi)].get();
  const std::size_t local = std::size_t(p - block->start);
  Ptr contact = std::move(block->items[local]);
  block->items.erase(block->items.begin() + std::ptrdiff_t(local));
  renumber(block, local);
  contact->store_ = nullptr;
  contact->storeBlock_ = nullptr;
  contact->storeLocal_ = -1;
  --size_;
  // No empty block may stay, because countNotAfter reads the last contact of the blocks it probes.
  if (block->items.empty()) {
    blocks_.erase(blocks_.begin() + bi);
    renumberBlocks(std::size_t(bi));
    invalidateFrom(bi);
  } else {
    invalidateFrom(bi + 1);
  }
  return contact;
}

std::vector<ContactStore::Ptr> ContactStore::takeAll() {
  std::vector<Ptr> out;
  out.reserve(std::size_t(size_));
  for (auto& block : blocks_)
    for (Ptr& contact : block->items) {
      contact->store_ = nullptr;
      contact->storeBlock_ = nullptr;
      contact->storeLocal_ = -1;
      out.push_back(std::move(contact));
    }
  blocks_.clear();
  validStarts_ = 0;
  size_ = 0;
  return out;
}

int ContactStore::countNotAfter(const QString& sortKey) const {
  // The first block whose last contact sorts after the key holds the answer.
  auto block = std::partition_point(blocks_.begin(), blocks_.end(), [&](const std::unique_ptr<Block>& b) {
    return !(sortKey < b->items.back()->SortKey());
  });
  if (block == blocks_.end()) return size_;
  ensureStarts();
  const auto& items = (*block)->items;
  // Equal keys count as before the new one: with keys a, b, b, d the key b gives 3, so a newcomer
  // goes behind its namesakes.
  auto inside = std::partition_point(items.begin(), items.end(), [&](const Ptr& c) { return !(sortKey < c->SortKey()); });
  return (*block)->start + int(inside - items.begin());
}
