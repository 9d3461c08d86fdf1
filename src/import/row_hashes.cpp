#include "import/row_hashes.h"
#include "platform/prefault.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <system_error>

namespace velan::import {

std::size_t RowHashes::Group::size() const {
  std::size_t n = 0;
  for (std::size_t k = 0; k + 1 < pages.size(); ++k) n += pageSize(k);
  return pages.empty() ? 0 : n + static_cast<std::size_t>(at - pages.back());
}

template <typename F>
void RowHashes::Group::forEach(F&& f) const {
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const std::uint64_t* p = pages[k];
    const std::uint64_t* e = k + 1 < pages.size() ? p + pageSize(k) : at;
    for (; p < e; ++p) f(*p);
  }
}

RowHashes::Mapped RowHashes::map() {
  void* p = ::mmap(nullptr, kMapped * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return Mapped(static_cast<std::uint64_t*>(p));
}

void RowHashes::Unmap::operator()(std::uint64_t* p) const { ::munmap(p, kMapped * sizeof(std::uint64_t)); }

RowHashes::~RowHashes() { stop(); }

void RowHashes::stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    last_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RowHashes::nextPiece() {
  if (piece_ && !alone_) {
    // A full piece goes to the thread (started with the first); the caller
    // waits only while the thread is still at the piece before.
    if (!thread_.joinable()) try {
        thread_ = std::thread([this] { work(); });
      } catch (const std::system_error&) {
        alone_ = true;  // where no thread can be started, the caller groups
      }
  }
  if (piece_ && alone_) {
    group(piece_.get(), kPiece);
  } else if (piece_) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !handed_ || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    handed_ = std::move(piece_);
    piece_ = std::move(spare_);
    lock.unlock();
    changed_.notify_all();
  }
  if (!piece_) piece_ = map();
  next_ = piece_.get();
  end_ = next_ + kPiece;
}

void RowHashes::work() {
  try {
    for (;;) {
      Piece piece;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return handed_ || last_; });
        if (!handed_) return;
        piece = std::move(handed_);
      }
      changed_.notify_all();
      group(piece.get(), kPiece);
      const std::lock_guard lock(mutex_);
      if (!spare_) spare_ = std::move(piece);
    }
  } catch (...) {
    {
      const std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    changed_.notify_all();
  }
}

void RowHashes::group(const std::uint64_t* hashes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t h = hashes[i];
    Group& g = groups_[h >> kShift];
    if (g.at == g.end) [[unlikely]] {
      const std::size_t size = pageSize(g.pages.size());
      g.pages.push_back(newPage(size));
      g.at = g.pages.back();
      g.end = g.at + size;
    }
    *g.at++ = h;
  }
}

std::uint64_t* RowHashes::newPage(std::size_t size) {
  if (static_cast<std::size_t>(slabEnd_ - slabAt_) < size) {
    // The first slab as it is written (a small block needs a little of it),
    // later ones in one call.
    slabs_.push_back(map());
    slabAt_ = slabs_.back().get();
    slabEnd_ = slabAt_ + kSlab;
    if (slabs_.size() > 1) platform::prefaultMemory(slabAt_, kSlab * sizeof(std::uint64_t));
  }
  std::uint64_t* page = slabAt_;
  slabAt_ += size;
  return page;
}

std::vector<std::uint64_t> RowHashes::twice() {
  stop();
  if (failure_) std::rethrow_exception(failure_);
  if (piece_) group(piece_.get(), static_cast<std::size_t>(next_ - piece_.get()));
  piece_.reset();
  spare_.reset();
  next_ = end_ = nullptr;
  // Each group, small enough for a near cache, put into a table of its own:
  // a hash found there already stands twice.
  std::size_t largest = 0;
  for (const Group& g : groups_) largest = std::max(largest, g.size());
  std::size_t slots = 16;
  while (slots < 2 * largest) slots *= 2;
  std::vector<std::uint64_t> table(slots);
  std::vector<std::uint64_t> twice;
  for (std::size_t g = 0; g < kGroups; ++g) {
    const std::size_t count = groups_[g].size();
    if (count < 2) continue;
    // A free slot holds a hash of another group.
    const std::uint64_t free = (g ^ 1) << kShift;
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    const std::size_t mask = size - 1;
    std::fill_n(table.begin(), size, free);
    groups_[g].forEach([&](std::uint64_t h) {
      std::size_t s = static_cast<std::size_t>(h) & mask;
      while (table[s] != free && table[s] != h) s = (s + 1) & mask;
      if (table[s] == h)
        twice.push_back(h);
      else
        table[s] = h;
    });
  }
  groups_.clear();
  slabs_.clear();
  return twice;
}

}  // namespace velan::import
