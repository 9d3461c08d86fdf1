#pragma once
// Exact record IDs of an exchange file.
//
// A foreign key names the record whose ID is the same value. IDs are
// compared exactly: a value made only of decimal digits that fits 62 bits is
// kept as that integer, any other non-empty value (text IDs such as the
// anonymised person IDs, or numbers too long for 62 bits) is interned as text
// and gets a number of its own with the top bit set, so a text never equals
// an integer and two different texts never meet. Nothing goes through
// floating point. A value that is empty, zero or negative names no record
// and is the key 0.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/prefault.h"

namespace velan::import {

using KeyValue = std::uint64_t;
inline constexpr KeyValue kNoKey = 0;
inline constexpr KeyValue kTextKeyBit = KeyValue{1} << 63;

// True when the eight bytes of `w` (read from memory, little-endian) are
// all ASCII digits, and their value, the first the highest digit.
inline bool eightDigits(std::uint64_t w) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ull, kDigitNibble = 0x3030303030303030ull;
  return (w & kHighNibbles) == kDigitNibble && ((w + 0x0606060606060606ull) & kHighNibbles) == kDigitNibble;
}
inline std::uint64_t eightDigitsValue(std::uint64_t w) {
  static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");
  w -= 0x3030303030303030ull;
  w = w * 10 + (w >> 8);  // pairs of digits in every other byte
  return (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

// The common form of an ID, inline: 1 to 18 digits, the first not 0 (its
// value in `v`), read eight at a time. False for anything else.
inline bool plainNumber(std::string_view value, std::uint64_t& v) {
  const std::size_t n = value.size();
  if (n == 0 || n > 18 || value[0] == '0') return false;
  std::size_t i = 0;
  v = 0;
  for (std::uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, value.data() + i, 8);
    if (!eightDigits(w)) return false;
    v = v * 100000000u + eightDigitsValue(w);
  }
  for (; i < n; ++i) {
    const auto d = static_cast<unsigned char>(value[i] - '0');
    if (d > 9) return false;
    v = v * 10 + d;
  }
  return true;
}

// True when every byte of `value` is a decimal digit: read eight at a time,
// the last eight overlapping those before.
inline bool allDigits(std::string_view value) {
  const std::size_t n = value.size();
  const char* p = value.data();
  std::uint64_t w;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&w, p + i, 8);
      if (!eightDigits(w)) return false;
    }
    std::memcpy(&w, p + n - 8, 8);
    return eightDigits(w);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i] - '0') > 9) return false;
  return true;
}

// Interns text IDs. One pool serves every block of one exchange file, so the
// same ID text gives the same key in every block.
class KeyPool {
 public:
  KeyPool();
  KeyPool(const KeyPool&) = delete;
  KeyPool& operator=(const KeyPool&) = delete;

  // The key of a stored field value (interning a new text).
  KeyValue key(std::string_view value) {
    KeyValue v;
    if (value.empty()) return kNoKey;  // common: a link to nothing
    return plainNumber(value, v) ? v : keyOfOther(value);
  }
  // The key of a value without interning: kNoKey for a text never seen
  // (such a value can name no record of the file).
  KeyValue find(std::string_view value) const {
    KeyValue v;
    if (value.empty()) return kNoKey;
    return plainNumber(value, v) ? v : findOther(value);
  }
  // The value of a key as text: the decimal number, or the interned text;
  // empty for kNoKey.
  std::string text(KeyValue key) const;

  std::size_t textCount() const { return texts_.size(); }

 private:
  // Integer key of a digits-only value, or kNoKey with `isNumber` false when
  // the value is not a plain number of at most 62 bits.
  static KeyValue number(std::string_view value, bool& isNumber, bool& nonPositive);
  KeyValue keyOfOther(std::string_view value);
  KeyValue findOther(std::string_view value) const;
  std::string_view store(std::string_view text);

  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t chunkUsed_ = 0, chunkSize_ = 0;
  std::vector<std::string_view> texts_;
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

// Memory of a chunk, left uninitialised.
void* allocateChunk(std::size_t bytes);
void freeChunk(void* p);

// A growing array kept in chunks that double in size: growing never copies
// what is stored, and the unused end of the last chunk is never touched.
template <typename T>
class ChunkedArray {
 public:
  static constexpr std::size_t kFirstShift = 12, kFirst = std::size_t{1} << kFirstShift;  // elements of chunk 0

  ChunkedArray() = default;
  ChunkedArray(ChunkedArray&& o) noexcept { *this = std::move(o); }
  ChunkedArray& operator=(ChunkedArray&& o) noexcept {
    chunks_ = std::move(o.chunks_);
    o.chunks_.clear();
    size_ = std::exchange(o.size_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
    next_ = std::exchange(o.next_, nullptr);
    stepEnd_ = std::exchange(o.stepEnd_, nullptr);
    return *this;
  }

  // Inline wherever it is called: it runs for every record, several times.
  [[gnu::always_inline]] void push_back(T v) {
    if (next_ == stepEnd_) [[unlikely]] nextStep();
    *next_++ = v;
    ++size_;
  }
  T operator[](std::size_t i) const { return const_cast<ChunkedArray*>(this)->at(i); }
  void set(std::size_t i, T v) { at(i) = v; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  struct Free {
    void operator()(T* p) const { freeChunk(p); }
  };
  // Chunk k holds kFirst * 2^k elements, from kFirst * (2^k - 1) on.
  T& at(std::size_t i) {
    const std::size_t j = (i >> kFirstShift) + 1;
    const auto k = static_cast<std::size_t>(std::bit_width(j) - 1);
    return chunks_[k].get()[i - ((std::size_t{1} << k) - 1) * kFirst];
  }
  // The next step of the chunk being filled (a new chunk when it is full),
  // mapped in one call rather than a page fault at a time.
  [[gnu::noinline]] void nextStep() {
    if (size_ == capacity_) {
      const std::size_t n = kFirst << chunks_.size();
      chunks_.emplace_back(static_cast<T*>(allocateChunk(n * sizeof(T))));
      capacity_ += n;
    }
    const std::size_t n = std::min(kStep, capacity_ - size_);
    next_ = &at(size_);
    stepEnd_ = next_ + n;
    platform::prefaultMemory(next_, n * sizeof(T));
  }
  static constexpr std::size_t kStep = (std::size_t{2} << 20) / sizeof(T);
  std::vector<std::unique_ptr<T, Free>> chunks_;
  std::size_t size_ = 0, capacity_ = 0;
  T* next_ = nullptr;     // where the next element goes
  T* stepEnd_ = nullptr;  // the end of the step being filled
};

// The keys of one column of a block, one per record (a view).
class KeyColumn {
 public:
  KeyColumn() = default;
  explicit KeyColumn(const ChunkedArray<KeyValue>* keys) : keys_(keys) {}
  std::size_t size() const { return keys_ ? keys_->size() : 0; }
  bool empty() const { return size() == 0; }
  KeyValue operator[](std::size_t i) const { return (*keys_)[i]; }

 private:
  const ChunkedArray<KeyValue>* keys_ = nullptr;
};

// The keys of one column with the record of each: the key index of a
// block, an open-addressing table. Records are numbered from 0. Of equal
// keys the first record wins; `repeats`, when given, gets the later ones
// (in record order), found while the table is filled.
class KeyIndex {
 public:
  static constexpr std::uint32_t npos = 0xFFFFFFFFu;

  KeyIndex() = default;
  explicit KeyIndex(std::span<const KeyValue> keys) { build(keys, nullptr); }
  explicit KeyIndex(const KeyColumn& keys, std::vector<std::uint32_t>* repeats = nullptr) { build(keys, repeats); }

  // Record whose key equals `key`; npos for kNoKey or a key not found.
  std::uint32_t find(KeyValue key) const {
    if (key == kNoKey || slots_.empty()) return npos;
    for (std::size_t h = slotOf(key);; h = (h + 1) & mask_) {
      const Entry& e = slots_[h];
      if (e.record == npos || e.key == key) return e.record;
    }
  }
  bool empty() const { return count_ == 0; }

 private:
  struct Entry {
    KeyValue key = kNoKey;
    std::uint32_t record = npos;
  };
  std::size_t slotOf(KeyValue key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
  }
  template <typename Keys>
  void build(const Keys& keys, std::vector<std::uint32_t>* repeats) {
    std::size_t size = 16;
    while (size < keys.size() * 2) size *= 2;
    slots_.assign(size, Entry{});
    mask_ = size - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const KeyValue k = keys[i];
      if (k == kNoKey) continue;
      std::size_t h = slotOf(k);
      while (slots_[h].record != npos && slots_[h].key != k) h = (h + 1) & mask_;
      if (slots_[h].record == npos) {
        slots_[h] = {k, static_cast<std::uint32_t>(i)};
        ++count_;
      } else if (repeats) {
        repeats->push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  std::vector<Entry> slots_;
  std::size_t mask_ = 0, count_ = 0;
};

// Looks keys up in an index, reusing the previous answer when a key equals
// the one before (runs of records of one parent cost one search).
class KeyLookup {
 public:
  explicit KeyLookup(const KeyIndex& index) : index_(index) {}
  std::uint32_t operator()(KeyValue key) {
    if (key == kNoKey) return KeyIndex::npos;
    if (key != lastKey_) {
      lastKey_ = key;
      lastRecord_ = index_.find(key);
    }
    return lastRecord_;
  }

 private:
  const KeyIndex& index_;
  KeyValue lastKey_ = kNoKey;
  std::uint32_t lastRecord_ = KeyIndex::npos;
};

}  // namespace velan::import
