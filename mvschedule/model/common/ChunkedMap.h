#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

// An ordered map of unique keys kept as a list of sorted arrays ("chunks") of at most kChunk
// entries, with the last key of each chunk in one more array. A lookup searches that small array
// and then one chunk, where a node-based tree steps through a dozen nodes scattered over the
// heap, each a likely cache miss in a large map. Neighbours in key order are neighbours in memory,
// so walking on from a found entry is cheap too.
//
// Iterators: any insert invalidates them all. An erase keeps every iterator to an entry before
// the erased one valid (entries after it may move), so a caller can walk on from a kept iterator
// with std::next after each erase.
namespace flat {

template <class K, class V, std::size_t kChunk = 64>
class ChunkedMap {
  static_assert(kChunk >= 4, "chunks of fewer than four entries cannot split and join sensibly");

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;

 private:
  using Chunk = std::vector<value_type>;

 public:
  template <bool kConst>
  class Iter {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = ChunkedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<kConst, const value_type*, value_type*>;
    using reference = std::conditional_t<kConst, const value_type&, value_type&>;
    using Owner = std::conditional_t<kConst, const ChunkedMap, ChunkedMap>;

    Iter() = default;
    Iter(Owner* owner, std::size_t chunk, std::size_t at) : owner_(owner), chunk_(chunk), at_(at) {}
    operator Iter<true>() const { return Iter<true>(owner_, chunk_, at_); }

    reference operator*() const { return owner_->chunks_[chunk_][at_]; }
    pointer operator->() const { return &owner_->chunks_[chunk_][at_]; }
    Iter& operator++() {
      if (++at_ == owner_->chunks_[chunk_].size()) {
        ++chunk_;
        at_ = 0;
      }
      return *this;
    }
    Iter operator++(int) {
      Iter before = *this;
      ++*this;
      return before;
    }
    Iter& operator--() {
      if (at_ == 0) {
        --chunk_;
        at_ = owner_->chunks_[chunk_].size() - 1;
      } else {
        --at_;
      }
      return *this;
    }
    Iter operator--(int) {
      Iter before = *this;
      --*this;
      return before;
    }
    bool operator==(const Iter& other) const { return chunk_ == other.chunk_ && at_ == other.at_; }

   private:
    friend class ChunkedMap;
    Owner* owner_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t at_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    chunks_.clear();
    lasts_.clear();
    size_ = 0;
  }
  void swap(ChunkedMap& other) noexcept {
    chunks_.swap(other.chunks_);
    lasts_.swap(other.lasts_);
    std::swap(size_, other.size_);
  }

  iterator begin() { return iterator(this, 0, 0); }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  iterator end() { return iterator(this, chunks_.size(), 0); }
  const_iterator end() const { return const_iterator(this, chunks_.size(), 0); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  // The first entry whose key is not less than `key`.
  iterator lower_bound(const K& key) {
    const auto [chunk, at] = lowerBound(key);
    return iterator(this, chunk, at);
  }
  const_iterator lower_bound(const K& key) const {
    const auto [chunk, at] = lowerBound(key);
    return const_iterator(this, chunk, at);
  }
  iterator find(const K& key) {
    const iterator it = lower_bound(key);
    return it != end() && !(key < it->first) ? it : end();
  }
  const_iterator find(const K& key) const {
    const const_iterator it = lower_bound(key);
    return it != end() && !(key < it->first) ? it : end();
  }

  // Inserts the entry before `hint` when that keeps the order, else where its key belongs. The key
  // must not be present.
  iterator emplace_hint(const_iterator hint, const K& key, V value) {
    std::size_t chunk = hint.chunk_, at = hint.at_;
    const bool fitsBefore = hint == cend() || key < hint->first;
    const bool fitsAfter = hint == cbegin() || std::prev(hint)->first < key;
    if (!fitsBefore || !fitsAfter) std::tie(chunk, at) = lowerBound(key);
    if (chunks_.empty()) {
      chunks_.emplace_back().reserve(kChunk + 1);
      lasts_.push_back(key);
    } else if (chunk == chunks_.size() || (at == 0 && chunk > 0 && chunks_[chunk - 1].size() < kChunk)) {
      // Between two chunks (or after the last one): the end of the earlier chunk.
      --chunk;
      at = chunks_[chunk].size();
    }
    Chunk& target = chunks_[chunk];
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), value_type(key, std::move(value)));
    if (at + 1 == target.size()) lasts_[chunk] = key;
    ++size_;
    if (target.size() > kChunk) {
      // The upper half becomes a chunk of its own.
      const std::size_t half = target.size() / 2;
      Chunk upper;
      upper.reserve(kChunk + 1);
      std::move(target.begin() + static_cast<std::ptrdiff_t>(half), target.end(), std::back_inserter(upper));
      target.resize(half);
      const K upperLast = lasts_[chunk];
      lasts_[chunk] = target.back().first;
      chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk + 1), std::move(upper));
      lasts_.insert(lasts_.begin() + static_cast<std::ptrdiff_t>(chunk + 1), upperLast);
      if (at >= half) {
        ++chunk;
        at -= half;
      }
    }
    return iterator(this, chunk, at);
  }

  // Keeps every iterator to an entry before the erased one valid.
  void erase(const_iterator it) {
    const std::size_t chunk = it.chunk_, at = it.at_;
    Chunk& target = chunks_[chunk];
    target.erase(target.begin() + static_cast<std::ptrdiff_t>(at));
    --size_;
    if (target.empty()) {
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
      lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(chunk));
      return;
    }
    if (at == target.size()) lasts_[chunk] = target.back().first;
    // A chunk grown small takes in the one after it: only entries after the erased one move.
    const std::size_t next = chunk + 1;
    if (target.size() <= kChunk / 4 && next < chunks_.size() && target.size() + chunks_[next].size() <= kChunk) {
      std::move(chunks_[next].begin(), chunks_[next].end(), std::back_inserter(target));
      lasts_[chunk] = lasts_[next];
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(next));
      lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(next));
    }
  }

  // Gives the entry another key that keeps its place in the order (no key before it is larger,
  // none after it smaller). Invalidates no iterator.
  void setKey(iterator it, const K& key) {
    it->first = key;
    if (it.at_ + 1 == chunks_[it.chunk_].size()) lasts_[it.chunk_] = key;
  }

 private:
  std::pair<std::size_t, std::size_t> lowerBound(const K& key) const {
    const auto last = std::lower_bound(lasts_.begin(), lasts_.end(), key);
    const auto chunk = static_cast<std::size_t>(last - lasts_.begin());
    if (chunk == chunks_.size()) return {chunk, 0};
    const Chunk& entries = chunks_[chunk];
    const auto at = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const value_type& entry, const K& k) { return entry.first < k; });
    return {chunk, static_cast<std::size_t>(at - entries.begin())};
  }

  // No chunk is ever empty; lasts_[i] is the key of chunks_[i].back().
  std::vector<Chunk> chunks_;
  std::vector<K> lasts_;
  std::size_t size_ = 0;
};

}  // namespace flat
