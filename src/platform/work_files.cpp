#include "platform/work_files.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/temp_names.h"

namespace velan::platform {

WorkFile::WorkFile(const fs::path& p) : path_(p) {
  // The file is made without a name in the folder of `p` (or under a name
  // of its own that is removed at once, where the file system cannot make
  // a file without one): nothing another user plants under a name is ever
  // opened, and two reports at once - two users, or two runs of one user -
  // never share a file.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int attempt = 0; dir >= 0 && fd_ < 0 && attempt < 100; ++attempt) {
      const std::string hex = randomHex(kTempRandomBytes);
      if (hex.empty()) break;
      const std::string name = tempFileName(p.filename().string(), hex);
      fd_ = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        // Removed only while the name still leads to the file just made.
        struct stat made {}, named {};
        if (::fstat(fd_, &made) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            made.st_dev == named.st_dev && made.st_ino == named.st_ino)
          ::unlinkat(dir, name.c_str(), 0);
      } else if (errno != EEXIST) {
        break;
      }
    }
    const int error = errno;
    if (dir >= 0) ::close(dir);
    errno = error;
  }
  if (fd_ < 0) {
    const int error = errno;
    // What failed is the folder: the file, which has no name, never was
    // (a folder that takes no file made in it, as /proc, is said so).
    const bool missing = error == ENOENT || error == ENOTDIR;
    const std::string why = failureReason(missing ? FileAction::Open : FileAction::Remove, Location(p), error);
    if (why.find(folder.string()) != std::string::npos) throw FileError("Pracovní soubor nelze založit: " + why + ".");
    throw FileError("Pracovní soubor nelze založit v adresáři " + folder.string() + ": " + why + ".");
  }
}

WorkFile::~WorkFile() { close(); }

WorkFile::WorkFile(WorkFile&& other) noexcept { *this = std::move(other); }

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    pending_ = std::move(other.pending_);
    written_ = other.written_;
    readBuffer_ = std::move(other.readBuffer_);
    readFrom_ = other.readFrom_;
    readEnd_ = other.readEnd_;
    error_ = other.error_;
  }
  return *this;
}

void WorkFile::write(std::string_view bytes) {
  if (fd_ < 0) throw FileError(cannotWriteText(Location(path_), error_ = EBADF));
  pending_.append(bytes);
  written_ += bytes.size();
  if (pending_.size() >= (std::size_t{1} << 16)) flush();
}

void WorkFile::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  const std::string bytes = std::exchange(pending_, {});
  if ((error_ = writeAllBytes(fd_, bytes)) != 0) throw FileError(cannotWriteText(Location(path_), error_));
}

void WorkFile::rewind() {
  flush();
  if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
  readBuffer_.clear();
  readFrom_ = 0;
  readEnd_ = fd_ < 0;
}

WorkFile::LineRead WorkFile::readLine(std::string& line, std::size_t maxBytes) {
  line.clear();
  for (;;) {
    const std::size_t lf = readBuffer_.find('\n', readFrom_);
    const std::size_t length = (lf == std::string::npos ? readBuffer_.size() : lf) - readFrom_;
    if (length > maxBytes) return LineRead::TooLong;
    if (lf != std::string::npos || (readEnd_ && length > 0)) {
      line.assign(readBuffer_, readFrom_, length);
      readFrom_ += length + (lf != std::string::npos ? 1 : 0);
      return LineRead::Line;
    }
    if (readEnd_) return LineRead::End;
    // The line goes on past the buffer: the rest of the buffer is kept and
    // more is read behind it, never more than the bound allows.
    readBuffer_.erase(0, readFrom_);
    readFrom_ = 0;
    const std::size_t kept = readBuffer_.size();
    readBuffer_.resize(kept + (std::size_t{1} << 16));
    const ssize_t n = readSome(fd_, readBuffer_.data() + kept, readBuffer_.size() - kept, -1);
    readBuffer_.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) return LineRead::Failed;
    readEnd_ = n == 0;
  }
}

std::string WorkFile::contents() const {
  std::string out;
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = readSome(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return out;
}

bool WorkFile::readAt(std::uint64_t offset, std::size_t length, std::string& out) {
  flush();
  out.assign(length, '\0');
  for (std::size_t done = 0; done < length;) {
    const ssize_t n =
        fd_ < 0 ? -1 : readSome(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void WorkFile::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  pending_.clear();
  readBuffer_.clear();
}

}  // namespace velan::platform
