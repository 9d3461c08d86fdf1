#pragma once
// The hashes of the rows of one block, grouped by their leading bits while
// the block is read: the caller fills a piece, and a thread of its own puts
// each full piece into the groups while the caller reads on. After the last
// row only the last piece and the search for hashes that stand twice remain.
//
// One caller, one grouping thread; a piece passes between them under a
// mutex, and the groups are touched by the caller only after the thread has
// ended.
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velan::import {

class RowHashes {
 public:
  RowHashes() = default;
  RowHashes(const RowHashes&) = delete;
  RowHashes& operator=(const RowHashes&) = delete;
  ~RowHashes();

  // One more row's hash.
  [[gnu::always_inline]] void push(std::uint64_t hash) {
    if (next_ == end_) [[unlikely]] nextPiece();
    *next_++ = hash;
  }
  // After the last row: the hashes that stand more than once (a hash may be
  // listed more than once). The hashes are given up.
  std::vector<std::uint64_t> twice();

 private:
  static constexpr int kGroupBits = 9, kShift = 64 - kGroupBits;
  static constexpr std::size_t kGroups = std::size_t{1} << kGroupBits;
  static constexpr std::size_t kMapped = std::size_t{1} << 18;  // hashes of a mapping (2 MB)
  static constexpr std::size_t kPiece = kMapped;
  // A group's hashes in pages that double in size up to a bound, cut from
  // slabs mapped in one call each.
  static constexpr std::size_t kFirstPage = 64, kLastPage = 2048, kSlab = kMapped;
  // The size of a group's page k (from 0): every page past the doubling is
  // of the bound, however many a group takes.
  static constexpr std::size_t pageSize(std::size_t k) {
    constexpr std::size_t kDoublings = std::bit_width(kLastPage / kFirstPage) - 1;
    return k < kDoublings ? kFirstPage << k : kLastPage;
  }
  struct Group {
    std::vector<std::uint64_t*> pages;
    std::uint64_t* at = nullptr;
    std::uint64_t* end = nullptr;
    std::size_t size() const;
    template <typename F>
    void forEach(F&& f) const;
  };
  // Pieces and slabs are mapped and given back to the system on their own,
  // never left in the heap for later allocations.
  struct Unmap {
    void operator()(std::uint64_t* p) const;
  };
  using Mapped = std::unique_ptr<std::uint64_t[], Unmap>;
  using Piece = Mapped;
  static Mapped map();

  [[gnu::noinline]] void nextPiece();
  void group(const std::uint64_t* hashes, std::size_t n);
  std::uint64_t* newPage(std::size_t size);
  void work();
  void stop();

  Piece piece_;  // being filled by the caller
  std::uint64_t* next_ = nullptr;
  std::uint64_t* end_ = nullptr;
  std::vector<Group> groups_ = std::vector<Group>(kGroups);
  std::vector<Mapped> slabs_;
  std::uint64_t* slabAt_ = nullptr;
  std::uint64_t* slabEnd_ = nullptr;
  bool alone_ = false;  // no thread could be started
  // Shared with the thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  Piece handed_;    // a full piece for the thread
  Piece spare_;     // a piece the thread has emptied
  bool last_ = false;  // no piece comes after handed_
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace velan::import
