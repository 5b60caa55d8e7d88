#pragma once

#include <QUuid>
#include <QtGlobal>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A hash table of keys to values with its entries in one array (open addressing, linear
// probing) and one control byte per slot: empty, or seven bits of the key's hash. A lookup reads
// the control bytes and the one entry whose bits match, where a node-based table reads a span,
// its offsets and then the entry, each a likely cache miss in a large table. prefetch() starts
// those reads ahead, so a batch that files many keys at random places need not wait on each.
//
// Keys: QUuid, 32- and 64-bit integers, pointers. Erase shifts the entries after the hole back,
// so no slot is ever marked deleted. An iterator stays valid until the next insert or erase.
namespace flat {

inline std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

inline std::uint64_t hashOf(const QUuid& key) {
  std::uint64_t a, b;
  static_assert(sizeof(QUuid) == 16);
  std::memcpy(&a, &key, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&key) + 8, 8);
  return mix(a ^ (b * 0x9e3779b97f4a7c15ULL));
}
inline std::uint64_t hashOf(qint32 key) { return mix(static_cast<std::uint32_t>(key)); }
inline std::uint64_t hashOf(qint64 key) { return mix(static_cast<std::uint64_t>(key)); }
inline std::uint64_t hashOf(const void* key) { return mix(reinterpret_cast<std::uintptr_t>(key)); }

template <class K, class V>
class Table {
  struct Entry {
    K key{};
    V value{};
  };

 public:
  template <class E, class R>
  class Iter {
   public:
    Iter() = default;
    explicit Iter(E* e) : e_(e) {}
    R& operator*() const { return e_->value; }
    R* operator->() const { return &e_->value; }
    const K& key() const { return e_->key; }
    bool operator==(const Iter&) const = default;

   private:
    friend class Table;
    E* e_ = nullptr;
  };
  using iterator = Iter<Entry, V>;
  using const_iterator = Iter<const Entry, const V>;

  qsizetype size() const { return static_cast<qsizetype>(size_); }
  bool isEmpty() const { return size_ == 0; }
  void clear() {
    ctrl_ = {};
    entries_ = {};
    size_ = 0;
  }
  // Room for this many keys in all without growing.
  void reserve(qsizetype count) {
    std::size_t capacity = entries_.empty() ? kMinCapacity : entries_.size();
    while (static_cast<std::size_t>(count) > limitFor(capacity)) capacity *= 2;
    if (capacity != entries_.size()) rehash(capacity);
  }

  iterator end() { return iterator(); }
  const_iterator end() const { return const_iterator(); }
  const_iterator constEnd() const { return const_iterator(); }

  iterator find(const K& key) {
    const std::size_t at = slotOf(key);
    return at == kNone ? end() : iterator(&entries_[at]);
  }
  const_iterator find(const K& key) const { return constFind(key); }
  const_iterator constFind(const K& key) const {
    const std::size_t at = slotOf(key);
    return at == kNone ? constEnd() : const_iterator(&entries_[at]);
  }
  bool contains(const K& key) const { return slotOf(key) != kNone; }

  // The value of the key, made default when missing.
  V& operator[](const K& key) {
    if (size_ + 1 > limitFor(entries_.size())) rehash(entries_.empty() ? kMinCapacity : entries_.size() * 2);
    const std::uint64_t h = hashOf(key);
    const std::uint8_t tag = tagOf(h);
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      if (ctrl_[i] == 0) {
        ctrl_[i] = tag;
        entries_[i].key = key;
        ++size_;
        return entries_[i].value;
      }
      if (ctrl_[i] == tag && entries_[i].key == key) return entries_[i].value;
    }
  }

  void erase(iterator it) {
    if (!it.e_) return;
    std::size_t hole = static_cast<std::size_t>(it.e_ - entries_.data());
    const std::size_t mask = entries_.size() - 1;
    // Each later entry of the run moves into the hole when the hole lies between its home slot
    // and where it sits, so every key stays reachable from its home without deleted marks.
    for (std::size_t j = (hole + 1) & mask; ctrl_[j] != 0; j = (j + 1) & mask) {
      const std::size_t home = hashOf(entries_[j].key) & mask;
      if (((j - home) & mask) >= ((j - hole) & mask)) {
        entries_[hole] = std::move(entries_[j]);
        ctrl_[hole] = ctrl_[j];
        hole = j;
      }
    }
    ctrl_[hole] = 0;
    entries_[hole] = Entry();
    --size_;
  }

  // Starts loading the control byte and entry where the key's search begins.
  void prefetch(const K& key) const {
    if (entries_.empty()) return;
    const std::size_t i = hashOf(key) & (entries_.size() - 1);
    __builtin_prefetch(&ctrl_[i]);
    __builtin_prefetch(&entries_[i]);
  }

 private:
  static constexpr std::size_t kMinCapacity = 16;
  static constexpr std::size_t kNone = ~std::size_t(0);

  // At most four keys in five slots: linear probing stays short and the table near the size of
  // a node-based one.
  static std::size_t limitFor(std::size_t capacity) { return capacity / 5 * 4; }
  static std::uint8_t tagOf(std::uint64_t h) { return static_cast<std::uint8_t>(0x80 | (h >> 57)); }

  std::size_t slotOf(const K& key) const {
    if (size_ == 0) return kNone;
    const std::uint64_t h = hashOf(key);
    const std::uint8_t tag = tagOf(h);
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = h & mask; ctrl_[i] != 0; i = (i + 1) & mask)
      if (ctrl_[i] == tag && entries_[i].key == key) return i;
    return kNone;
  }

  void rehash(std::size_t capacity) {
    std::vector<std::uint8_t> oldCtrl(capacity, 0);
    std::vector<Entry> oldEntries(capacity);
    oldCtrl.swap(ctrl_);
    oldEntries.swap(entries_);
    const std::size_t mask = capacity - 1;
    for (std::size_t k = 0; k < oldEntries.size(); ++k) {
      if (oldCtrl[k] == 0) continue;
      std::size_t i = hashOf(oldEntries[k].key) & mask;
      while (ctrl_[i] != 0) i = (i + 1) & mask;
      ctrl_[i] = oldCtrl[k];
      entries_[i] = std::move(oldEntries[k]);
    }
  }

  std::vector<std::uint8_t> ctrl_;
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
};

}  // namespace flat
