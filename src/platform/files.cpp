#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text.h"

namespace velan::platform {

std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  const fs::path exact = dir / fs::path(std::string(name));
  if (fs::exists(exact, ec)) return exact;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (equalsNoCase(entry, name)) {
      if (!found || entry < found->filename().string()) found = it->path();
    }
  }
  return found;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name) {
  if (auto p = findNoCase(dir, name)) return *p;
  return dir / fs::path(std::string(name));
}

fs::path resolvePathNoCase(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path out = path.root_path();
  for (const auto& part : path.relative_path()) out = resolveNoCase(out.empty() ? fs::path(".") : out, part.string());
  return out;
}

namespace {
std::vector<std::string> listEntries(const fs::path& dir, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    const bool isDir = it->is_directory(ec2);
    if (isDir == folders) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::vector<std::string> listFiles(const fs::path& dir) { return listEntries(dir, false); }
std::vector<std::string> listFolders(const fs::path& dir) { return listEntries(dir, true); }

bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string missingFileText(const fs::path& p) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(p, ec)))
    return "Soubor " + p.string() + " je symbolický odkaz, který nevede k souboru (vede nikam nebo v kruhu).";
  return "Soubor " + p.string() + " neexistuje.";
}

std::string cannotReadText(const fs::path& p) { return "Soubor " + p.string() + " nelze přečíst."; }

bool folderExists(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw FileError("Soubor " + p.string() + " nelze otevřít.");
  std::string data;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    data.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(data.data(), size);
    if (!in) throw FileError(cannotReadText(p));
  }
  return data;
}

std::string cannotWriteText(const fs::path& p, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return "Soubor " + p.string() + " nelze zapsat: na disku není dost místa.";
  return "Soubor " + p.string() + " nelze zapsat.";
}

void writeAll(int fd, std::string_view bytes, const fs::path& shown) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError(cannotWriteText(shown, n < 0 ? errno : ENOSPC));
    done += static_cast<std::size_t>(n);
  }
}

namespace {
SyncObserver syncObserver = nullptr;
}

SyncObserver setSyncObserver(SyncObserver observer) {
  const SyncObserver previous = syncObserver;
  syncObserver = observer;
  return previous;
}

void syncFolderTree(const fs::path& folder) {
  auto failure = [&folder](int error) {
    if (error == ENOSPC || error == EDQUOT)
      return FileError("Data ve složce " + folder.string() + " nelze uložit na disk: na disku není dost místa.");
    return FileError("Data ve složce " + folder.string() + " nelze uložit na disk.");
  };
  std::vector<fs::path> entries;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec);
  if (ec) throw failure(ec.value());
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_regular_file(st) || fs::is_directory(st)) entries.push_back(it->path());
  }
  if (ec) throw failure(ec.value());
  entries.push_back(folder);
  // Each sync waits for the disk: several run at once.
  std::atomic<std::size_t> next{0};
  std::atomic<int> firstError{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < entries.size() && firstError.load() == 0;) {
      const int fd = ::open(entries[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      int error = fd < 0 ? errno : ::fsync(fd) != 0 ? errno : 0;
      if (fd >= 0) ::close(fd);
      if (error != 0) {
        int none = 0;
        firstError.compare_exchange_strong(none, error);
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(4, entries.size());
  std::vector<std::thread> workers;
  try {
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // fewer threads: this one syncs the rest
  }
  work();
  for (std::thread& w : workers) w.join();
  if (const int error = firstError.load()) throw failure(error);
  if (syncObserver) syncObserver(folder);
}

void startWriteOut(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

TempFile createTempBeside(const fs::path& target) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getentropy(random, sizeof random) != 0) throw FileError(cannotWriteText(target, errno));
    std::string suffix = ".";
    for (unsigned char b : random) {
      suffix += kHex[b >> 4];
      suffix += kHex[b & 0xF];
    }
    suffix += ".tmp~";
    fs::path temp = target;
    temp += suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return {fd, std::move(temp)};
    if (errno != EEXIST) throw FileError(cannotWriteText(target, errno));
  }
  throw FileError(cannotWriteText(target, EEXIST));
}

void renameOver(const fs::path& temp, const fs::path& target) {
  if (::rename(temp.c_str(), target.c_str()) == 0) return;
  const int error = errno;
  ::unlink(temp.c_str());
  throw FileError(cannotWriteText(target, error));
}

void writeFileAtomic(const fs::path& p, std::string_view bytes) {
  const TempFile tmp = createTempBeside(p);
  try {
    writeAll(tmp.fd, bytes, p);
  } catch (const FileError&) {
    ::close(tmp.fd);
    ::unlink(tmp.path.c_str());
    throw;
  }
  int error = ::fsync(tmp.fd) != 0 ? errno : 0;
  if (::close(tmp.fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(tmp.path.c_str());
    throw FileError(cannotWriteText(p, error));
  }
  renameOver(tmp.path, p);
}

void copyFileOver(const fs::path& from, const fs::path& to) {
  writeFileAtomic(to, readFile(from));
}

void moveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return;
  copyFileOver(from, to);
  fs::remove(from, ec);
}

void prefaultMemory(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace velan::platform
