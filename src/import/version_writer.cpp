#include "import/version_writer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "import/progress.h"
#include "import/protocol.h"
#include "platform/atomic.h"
#include "platform/file_messages.h"
#include "platform/folder_making.h"
#include "platform/removal.h"
#include "platform/sync.h"
#include "store/store_layout.h"

namespace velan::import {

namespace fs = std::filesystem;

namespace {

void putInt32At(std::string& out, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

[[noreturn]] void cannotWrite(const platform::Location& p, int error) {
  platform::throwCannotWrite(p, error);
}

// Files written beside their final names (each under a temporary name of
// its own, platform::createTempBeside); commit() renames them in once all
// are complete, and files not committed are removed. Nothing is flushed
// file by file: a run that stops leaves the old files, and the import
// command makes the whole staged store durable (each file and folder
// synced) before it swaps it in; each file's writing out to the disk is
// only started as soon as it is written, so that little is left to wait
// for then.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles() {
    for (const auto& f : files_) platform::removeFile(f.first);
  }

  void write(const platform::Location& target, std::string_view bytes) {
    const platform::TempFile temp = platform::createTempBeside(target);
    add(temp.path, target);
    try {
      platform::writeAll(temp.fd, bytes, target);
    } catch (...) {
      ::close(temp.fd);
      throw;
    }
    platform::startWriteOut(temp.fd);
    if (::close(temp.fd) != 0) cannotWrite(target, errno);
  }

  // A file written beside `target` by its owner.
  void add(const platform::Location& temp, const platform::Location& target) {
    std::lock_guard<std::mutex> guard(lock_);
    files_.emplace_back(temp, target);
  }

  void commit() {
    while (!files_.empty()) {
      const auto [temp, target] = files_.back();
      files_.pop_back();
      platform::renameOver(temp, target);
    }
  }

 private:
  std::mutex lock_;
  std::vector<std::pair<platform::Location, platform::Location>> files_;
};

// An all-territory table written record by record into a file beside its
// final name; the header (last field index, total) is put in at the end.
class AllTerritoryFile {
 public:
  AllTerritoryFile(platform::Location target, int lastField) : target_(std::move(target)), lastField_(lastField) {
    platform::makeFolders(target_.parent_path());
    platform::TempFile temp = platform::createTempBeside(target_);
    fd_ = temp.fd;
    temp_ = std::move(temp.path);
    try {
      platform::writeAll(fd_, std::string(8, '\0'), target_);
    } catch (...) {
      ::close(fd_);
      platform::removeFile(temp_);
      throw;
    }
  }
  ~AllTerritoryFile() {
    if (fd_ >= 0) {
      ::close(fd_);
      platform::removeFile(temp_);
    }
  }

  void append(const std::string& records, std::int32_t count) {
    if (count <= 0) return;
    platform::writeAll(fd_, records, target_);
    total_ += count;
  }

  // Puts the header in and hands the file to `staged`, which renames it in.
  void close(StagedFiles& staged) {
    std::string header(8, '\0');
    putInt32At(header, 0, total_ > 0 ? lastField_ : 0);
    putInt32At(header, 4, total_);
    if (::pwrite(fd_, header.data(), 8, 0) != 8) cannotWrite(target_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      const int error = errno;
      platform::removeFile(temp_);
      cannotWrite(target_, error);
    }
    staged.add(temp_, target_);
  }

 private:
  platform::Location target_, temp_;
  int lastField_;
  int fd_ = -1;
  std::int32_t total_ = 0;
};

std::int64_t codeNumber(const std::string& six) {
  std::int64_t n = 0;
  for (char c : six)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::string sixDigitCode(std::string_view code) {
  std::string s(code);
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s;
}

namespace {
TerritoryVersion writeTerritory(const RecordSource& source, const platform::Location& workFolder, const std::string& version,
                                const std::string& code, int decision, std::string* buffer,
                                const std::function<void()>& step, StagedFiles* staged) {
  const std::string six = sixDigitCode(code);
  TerritoryVersion v =
      buildTerritoryVersion(source, six, decision == 1, buffer ? std::move(*buffer) : std::string(), step);
  const std::int64_t number = codeNumber(six);
  const platform::Location query = store::queryFilePath(workFolder, number, version);
  const platform::Location index = store::sectionIndexPath(workFolder, number, version);
  platform::makeFolders(query.parent_path());
  if (staged) {
    staged->write(query, v.query);
    staged->write(index, sectionIndexBytes(v));
  } else {
    platform::writeFileAtomic(query, v.query);
    platform::writeFileAtomic(index, sectionIndexBytes(v));
  }
  if (buffer) *buffer = std::move(v.query);
  v.query.clear();
  return v;
}
}  // namespace

TerritoryVersion UlozKU(const RecordSource& source, const platform::Location& workFolder, const std::string& version,
                        const std::string& code, int decision, std::string* buffer, Progress* progress) {
  if (progress) progress->setUpd3(kTerritorySteps);
  std::function<void()> step;
  if (progress) step = [progress] { progress->upd3(); };
  return writeTerritory(source, workFolder, version, code, decision, buffer, step, nullptr);
}

void UlozData(const RecordSource& source, const VersionWriterInput& input, Protocol& protocol,
              Progress* progress, int threads) {
  if (progress) {
    progress->setLabel1("Fáze 3 - ukládání dat");
    progress->setPbar1(0);
    progress->setPbar2(0);
  }
  // Every file of the phase is written beside its final name and renamed in
  // at the end, once all of them are complete.
  StagedFiles staged;
  AllTerritoryFile bdp(store::allTerritoryTablePath(input.workFolder, 5, ""), kAllBdpLastField);
  AllTerritoryFile opsub(store::allTerritoryTablePath(input.workFolder, 6, ""), kAllOpsubLastField);
  const auto last = static_cast<std::int64_t>(input.territories.size());

  // The territories to write, in list order.
  std::vector<std::int64_t> rows;
  for (std::int64_t row = 1; row <= last; ++row)
    if (input.territories[static_cast<std::size_t>(row - 1)].decision > 0) rows.push_back(row);

  // Territories are independent: workers build and write them, and this
  // thread takes their results in list order for the protocol, the
  // all-territory tables and the progress window. A worker runs at most a
  // few territories ahead, so memory stays bounded.
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() - 1, 1u, 5u));
  threads = std::min<int>(threads, static_cast<int>(std::max<std::size_t>(rows.size(), 1)));
  struct Slot {
    bool done = false;
    TerritoryVersion version;
    std::exception_ptr error;
  };
  std::vector<Slot> slots(rows.size());
  std::mutex lock;
  std::condition_variable changed;
  std::size_t next = 0, consumed = 0;
  bool stop = false;
  const std::size_t ahead = static_cast<std::size_t>(threads) * 2;

  auto work = [&] {
    std::string buffer;
    for (;;) {
      std::size_t k;
      {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return stop || next >= rows.size() || next < consumed + ahead; });
        if (stop || next >= rows.size()) return;
        k = next++;
      }
      Slot result;
      try {
        const TerritoryChoice& t = input.territories[static_cast<std::size_t>(rows[k] - 1)];
        result.version =
            writeTerritory(source, input.workFolder, input.version, t.code, t.decision, &buffer, {}, &staged);
      } catch (...) {
        result.error = std::current_exception();
      }
      std::lock_guard<std::mutex> guard(lock);
      result.done = true;
      slots[k] = std::move(result);
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back(work);
  auto finish = [&] {
    {
      std::lock_guard<std::mutex> guard(lock);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& w : workers) w.join();
    workers.clear();
  };

  try {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const TerritoryChoice& t = input.territories[static_cast<std::size_t>(rows[k] - 1)];
      const std::string six = sixDigitCode(t.code);
      protocol.record({std::string_view("Kat. uzemi "), std::string_view(six)});
      if (progress) {
        progress->setLabel2("Katastrální území " + t.name);
        progress->setUpd3(kTerritorySteps);
      }
      Slot slot;
      {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return slots[k].done; });
        slot = std::move(slots[k]);
        consumed = k + 1;
      }
      changed.notify_all();
      if (slot.error) std::rethrow_exception(slot.error);
      const TerritoryVersion& v = slot.version;
      if (t.decision == 1) {
        bdp.append(v.bdpRows, v.bdpCount);
        opsub.append(v.opsubRows, v.opsubCount);
      }
      protocol.line(protocolCountLine(six, v));
      for (const std::string& n : v.notes) protocol.line(n);
      if (progress) {
        for (int i = 0; i < kTerritorySteps; ++i) progress->upd3();
        progress->update3(rows[k], last);
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  bdp.close(staged);
  opsub.close(staged);
  staged.commit();
}

}  // namespace velan::import
