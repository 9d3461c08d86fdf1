#include "store/staged_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <stdio.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"

namespace velan::store {

namespace {

fs::path sibling(const fs::path& dataFolder, const char* suffix) {
  fs::path p = dataFolder;
  while (p.has_parent_path() && p.filename().empty()) p = p.parent_path();  // "root/data/"
  return p.parent_path() / (p.filename().string() + suffix);
}

fs::path plain(const fs::path& dataFolder) { return sibling(dataFolder, ""); }

bool diskFull(const std::error_code& ec) { return ec.value() == ENOSPC || ec.value() == EDQUOT; }

[[noreturn]] void cannotMakeFolder(const fs::path& p, const std::error_code& ec) {
  throw platform::FileError("Adresář " + p.string() + " nelze vytvořit" +
                            (diskFull(ec) ? ": na disku není dost místa." : "."));
}

// Links (or copies) `from` as `to`.
void linkOrCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec && diskFull(ec)) throw platform::FileError(platform::cannotWriteText(to, ec.value()));
  if (ec) throw platform::FileError("Soubor " + from.string() + " nelze zkopírovat do " + to.string() + ".");
}

void cloneTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) cannotMakeFolder(to, ec);
  for (const auto& e : fs::directory_iterator(from)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory()) cloneTree(e.path(), target);
    else if (e.is_regular_file()) linkOrCopy(e.path(), target);
  }
}

void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

}  // namespace

fs::path stagingFolderOf(const fs::path& dataFolder) { return sibling(dataFolder, "-nova"); }
fs::path retiredFolderOf(const fs::path& dataFolder) { return sibling(dataFolder, "-stara"); }

bool replacedByNewDatabase(const std::string& fileName) {
  for (const char* name : {"cisel1.dat", "VerzeKU.txt", "SeznamKU.txt", "StatistikaParcel.xlsx",
                           "StatistikaParcel.xls"})
    if (platform::equalsNoCase(fileName, name)) return true;
  return false;
}

std::string shownWithDataFolder(std::string text, const fs::path& dataFolder) {
  const std::string staging = stagingFolderOf(dataFolder).string(), data = plain(dataFolder).string();
  for (std::size_t at = text.find(staging); at != std::string::npos; at = text.find(staging, at + data.size()))
    text.replace(at, staging.size(), data);
  return text;
}

void recoverStagedStore(const fs::path& dataFolder) {
  const fs::path data = plain(dataFolder), staging = stagingFolderOf(dataFolder),
                 retired = retiredFolderOf(dataFolder);
  std::error_code ec;
  if (!fs::exists(data, ec) && fs::exists(retired, ec)) {
    // The swap without exchange was cut after the store was renamed away: the
    // staging folder is complete (it is renamed only when it is), else the
    // old store comes back.
    if (fs::exists(staging, ec)) {
      fs::rename(staging, data, ec);
      if (!ec) removeQuietly(retired);
    } else {
      fs::rename(retired, data, ec);
    }
  }
  removeQuietly(staging);
  removeQuietly(retired);
}

fs::path importLockPath(const fs::path& root) { return root / "import.lock"; }

ImportLock::ImportLock(const fs::path& root) {
  const fs::path path = importLockPath(root);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

ImportLock::~ImportLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool recoverInterruptedImport(const fs::path& root, const fs::path& workFolder) {
  const fs::path data = platform::resolveNoCase(root, "data");
  std::error_code ec;
  const bool leftovers = fs::exists(stagingFolderOf(data), ec) || fs::exists(retiredFolderOf(data), ec) ||
                         fs::exists(workFolder, ec);
  if (!leftovers) return true;
  const ImportLock lock(root);
  if (!lock.held()) return false;
  recoverStagedStore(data);
  removeQuietly(workFolder);
  return true;
}

StagedStore::StagedStore(const fs::path& dataFolder, Start start)
    : data_(plain(dataFolder)), staging_(stagingFolderOf(dataFolder)) {
  recoverStagedStore(data_);
  std::error_code ec;
  fs::create_directories(staging_, ec);
  if (ec) cannotMakeFolder(staging_, ec);
  if (!fs::is_directory(data_, ec)) return;
  if (start == Start::Copy) {
    cloneTree(data_, staging_);
    return;
  }
  // A new database keeps the folder's own files and folders, without the
  // tables, the territories and what described the old database.
  for (const auto& e : fs::directory_iterator(data_)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory()) {
      if (!platform::isDigits(name)) cloneTree(e.path(), staging_ / name);
    } else if (e.is_regular_file() && !replacedByNewDatabase(name)) {
      linkOrCopy(e.path(), staging_ / name);
    }
  }
}

StagedStore::~StagedStore() {
  if (!committed_) removeQuietly(staging_);
}

void StagedStore::commit() {
  // Every file was written beside its name and renamed in; one sync of the
  // file system makes them all durable before the swap, which is the last
  // step, so that a power cut never leaves a store of empty files.
  platform::syncFileSystem(staging_);
  std::error_code ec;
  if (!fs::exists(data_, ec)) {
    fs::rename(staging_, data_, ec);
    if (ec) throw platform::FileError("Adresář " + data_.string() + " nelze vytvořit.");
    committed_ = true;
    return;
  }
  if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, data_.c_str(), RENAME_EXCHANGE) == 0) {
    committed_ = true;
    removeQuietly(staging_);  // now the old state
    return;
  }
  const fs::path retired = retiredFolderOf(data_);
  removeQuietly(retired);
  fs::rename(data_, retired, ec);
  if (ec) throw platform::FileError("Adresář " + data_.string() + " nelze nahradit novými daty.");
  fs::rename(staging_, data_, ec);
  if (ec) {
    std::error_code back;
    fs::rename(retired, data_, back);
    throw platform::FileError("Adresář " + data_.string() + " nelze nahradit novými daty.");
  }
  committed_ = true;
  removeQuietly(retired);
}

}  // namespace velan::store
