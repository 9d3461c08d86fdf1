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

// The data folder itself; when it is reached through a link, the folder the
// link names, so that the staging folder lies beside that one and the swap
// leaves the link as it is.
fs::path plain(const fs::path& dataFolder) {
  const fs::path p = sibling(dataFolder, "");
  std::error_code ec;
  if (!fs::is_symlink(p, ec)) return p;
  const fs::path target = fs::canonical(p, ec);
  return ec ? p : target;
}

fs::path siblingOfPlain(const fs::path& dataFolder, const char* suffix) {
  const fs::path p = plain(dataFolder);
  return p.parent_path() / (p.filename().string() + suffix);
}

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

[[noreturn]] void cannotList(const fs::path& folder) {
  throw platform::FileError("Adresář " + folder.string() + " nelze přečíst.");
}

// Below the data folder the store holds folders and regular files only; a
// link there (also one that points at itself) is damage or was planted, and
// is never copied or followed.
[[noreturn]] void linkInStore(const fs::path& link) {
  throw platform::FileError("V databázi je místo souboru nebo adresáře symbolický odkaz " + link.string() +
                            ".\r\nDatabáze smí obsahovat jen obyčejné soubory a adresáře; odkaz odstraňte "
                            "(nebo jej nahraďte souborem, na který ukazuje).");
}

// The kind of an entry as it stands (a link is not followed).
fs::file_type kindOf(const fs::directory_entry& e) {
  std::error_code ec;
  const fs::file_status st = e.symlink_status(ec);
  if (ec) throw platform::FileError(platform::cannotReadText(e.path()));
  return st.type();
}

// Copies the folders and regular files of `from` into `to`; a link below
// the data folder is refused, other entries (devices, pipes) are no part of
// the store and are left out.
void cloneTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) cannotMakeFolder(to, ec);
  fs::directory_iterator it(from, ec);
  if (ec) cannotList(from);
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const fs::path target = to / it->path().filename();
    const fs::file_type kind = kindOf(*it);
    if (kind == fs::file_type::symlink) linkInStore(it->path());
    if (kind == fs::file_type::directory) cloneTree(it->path(), target);
    if (kind == fs::file_type::regular) linkOrCopy(it->path(), target);
  }
  if (ec) cannotList(from);
}

void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

}  // namespace

fs::path stagingFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-nova"); }
fs::path retiredFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-stara"); }

bool replacedByNewDatabase(const std::string& fileName) {
  for (const char* name : {"cisel1.dat", "VerzeKU.txt", "SeznamKU.txt", "StatistikaParcel.xlsx",
                           "StatistikaParcel.xls"})
    if (platform::equalsNoCase(fileName, name)) return true;
  return false;
}

std::string shownWithDataFolder(std::string text, const fs::path& dataFolder) {
  const std::string staging = stagingFolderOf(dataFolder).string(), data = sibling(dataFolder, "").string();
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
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);  // never through a link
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
  // What was made of a copy that fails (a refused link, a full disk) goes
  // with it.
  try {
    if (start == Start::Copy) {
      cloneTree(data_, staging_);
      return;
    }
    // A new database keeps the folder's own files and folders, without the
    // tables, the territories and what described the old database.
    fs::directory_iterator it(data_, ec);
    if (ec) cannotList(data_);
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const fs::file_type kind = kindOf(*it);
      if (kind == fs::file_type::symlink) linkInStore(it->path());
      if (kind == fs::file_type::directory && !platform::isDigits(name)) cloneTree(it->path(), staging_ / name);
      if (kind == fs::file_type::regular && !replacedByNewDatabase(name)) linkOrCopy(it->path(), staging_ / name);
    }
    if (ec) cannotList(data_);
  } catch (...) {
    removeQuietly(staging_);
    throw;
  }
}

StagedStore::~StagedStore() {
  if (!committed_) removeQuietly(staging_);
}

void StagedStore::commit() {
  // Every file was written beside its name and renamed in; each file and
  // folder of the staging folder is made durable before the swap, which is
  // the last step, so that a power cut never leaves a store of empty files.
  platform::syncFolderTree(staging_);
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
