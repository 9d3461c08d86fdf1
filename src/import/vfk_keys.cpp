/*
 * Gives ID values their keys: number() reads a digits-only value as an integer, keyOfOther()
 * interns any other value in the pool's chunks and index, findOther() looks a value up without
 * interning, and text() turns a key back into its value. allocateChunk() and freeChunk() pair
 * malloc with free for the chunks of ChunkedArray.
 */
#include "import/vfk_keys.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace velan::import {

void* allocateChunk(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

void freeChunk(void* p) { std::free(p); }

KeyPool::KeyPool() = default;

KeyValue KeyPool::number(std::string_view value, bool& isNumber, bool& nonPositive) {
  isNumber = false;
  nonPositive = false;
  if (value.empty()) return kNoKey;
  std::size_t i = 0;
  bool negative = false;
  if (value[0] == '-') {
    negative = true;
    i = 1;
    if (value.size() == 1) return kNoKey;
  }
  // Leading zeros do not count towards the length.
  while (i < value.size() && value[i] == '0' && i + 1 < value.size()) ++i;
  const std::size_t digits = value.size() - i;
  for (std::size_t j = i; j < value.size(); ++j)
    if (value[j] < '0' || value[j] > '9') return kNoKey;
  isNumber = true;
  // A negative digit run still counts as a number, so it never becomes a text key, yet it names no
  // record.
  if (negative) {
    nonPositive = true;
    return kNoKey;
  }
  if (digits > 18) {  // may not fit 62 bits: kept as text
    isNumber = false;
    return kNoKey;
  }
  KeyValue v = 0;
  for (std::size_t j = i; j < value.size(); ++j) v = v * 10 + static_cast<KeyValue>(value[j] - '0');
  if (v == 0) nonPositive = true;
  return v;
}

std::string_view KeyPool::store(std::string_view text) {
  // A text that does not fit the rest of the chunk opens a new chunk of 1 MiB, or of the text's
  // own size when longer, and the old chunk's tail stays unused; chunks never move, so returned
  // views stay valid.
  if (chunkSize_ - chunkUsed_ < text.size()) {
    chunkSize_ = std::max<std::size_t>(1 << 20, text.size());
    chunks_.emplace_back(new char[chunkSize_]);  // left uninitialised
    chunkUsed_ = 0;
  }
  char* p = chunks_.back().get() + chunkUsed_;
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  chunkUsed_ += text.size();
  return {p, text.size()};
}

namespace {
// A long digit run is interned without its leading zeros, so 007 and 7 of
// one long number still meet.
std::string_view canonical(std::string_view value) {
  if (!value.empty() && value[0] >= '0' && value[0] <= '9') {
    std::size_t i = 0;
    while (i + 1 < value.size() && value[i] == '0') ++i;
    bool digits = true;
    for (char c : value)
      if (c < '0' || c > '9') digits = false;
    // Only values made of digits alone are cut: "00A7" stays as it is.
    if (digits) return value.substr(i);
  }
  return value;
}
}  // namespace

KeyValue KeyPool::keyOfOther(std::string_view value) {
  bool isNumber = false, nonPositive = false;
  const KeyValue n = number(value, isNumber, nonPositive);
  if (isNumber) return nonPositive ? kNoKey : n;
  if (value.empty()) return kNoKey;
  const std::string_view c = canonical(value);
  if (auto it = index_.find(c); it != index_.end()) return kTextKeyBit | it->second;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  // The index is keyed by the pool's own copy rather than by `value`, so the key outlives the
  // caller's bytes; the id is the text's position in texts_.
  const std::string_view kept = store(c);
  texts_.push_back(kept);
  index_.emplace(kept, id);
  return kTextKeyBit | id;
}

KeyValue KeyPool::findOther(std::string_view value) const {
  bool isNumber = false, nonPositive = false;
  const KeyValue n = number(value, isNumber, nonPositive);
  if (isNumber) return nonPositive ? kNoKey : n;
  if (value.empty()) return kNoKey;
  if (auto it = index_.find(canonical(value)); it != index_.end()) return kTextKeyBit | it->second;
  return kNoKey;
}

std::string KeyPool::text(KeyValue key) const {
  if (key == kNoKey) return {};
  if (key & kTextKeyBit) {
    const auto id = static_cast<std::size_t>(key & ~kTextKeyBit);
    // An id the pool never gave yields an empty text; an integer key comes back without the
    // leading zeros it was read with.
    return id < texts_.size() ? std::string(texts_[id]) : std::string();
  }
  return std::to_string(key);
}

}  // namespace velan::import
