/*
 * Opens a file named by a Location without blocking, through the place placeOf gives it, and reads
 * it whole. openForReading opens it, and checkedForReading keeps it only when fstat shows a
 * regular file within maxBytes, then turns blocking back on. readOpened reads up to the size seen
 * then and closes the descriptor. On a refusal the descriptor is closed before FileError is
 * thrown, so the caller owns it only when the open succeeds.
 */
#include "platform/reading.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/text.h"
#include "platform/values.h"

// ---- Files read by a fixed name in folders that other users write ----

namespace velan::platform {

std::string readFile(const Location& p) { return readFile(p, ReadRules{}); }

// A negative offset reads from the current position, any other uses pread at that offset.
// Interrupted calls are retried; 0 means end of file, and -1 an error left in errno.
ssize_t readSome(int fd, char* to, std::size_t length, off_t offset) {
  for (;;) {
    const ssize_t n = offset < 0 ? ::read(fd, to, length) : ::pread(fd, to, length, offset);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

int openForReading(const Location& p, Links links, std::uint64_t maxBytes) {
  // Without waiting: a named pipe would hold the program until another
  // opened it for writing.
  const Place place = placeOf(p);
  // Puts the place's error in errno, where the check below takes the failed open's error from.
  if (place.error) errno = place.error;
  const int fd = place.error ? -1
                             : ::openat(place.at, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                                                          (links == Links::Refuse ? O_NOFOLLOW : 0));
  return checkedForReading(fd, fd < 0 ? errno : 0, p, links, maxBytes);
}

int checkedForReading(int fd, int error, const Location& p, Links links, std::uint64_t maxBytes) {
  if (fd < 0) {
    // Under Refuse, O_NOFOLLOW makes a final link fail with ELOOP, which gets its own message.
    if (error == ELOOP && links == Links::Refuse) throw FileError(linkNotReadText(p));
    throw FileError(cannotOpenText(p, error));
  }
  struct stat st {};
  // When fstat fails, st stays zeroed, so the entry is reported as not a regular file.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    throw FileError("Soubor " + p.string() + " nelze přečíst: " + (folder ? "je to adresář" : "není to obyčejný soubor") +
                    ".");
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    throw FileError("Soubor " + p.string() + " nelze přečíst: je příliš velký (" +
                    countedNoun(static_cast<std::int64_t>(size), "bajt", "bajty", "bajtů") + ", nejvýše " +
                    std::to_string(maxBytes) + ").");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string readFile(const Location& p, const ReadRules& rules) {
  return readOpened(openForReading(p, rules.links, rules.maxBytes), p);
}

std::string readOpened(int fd, const Location& p) {
  struct stat st {};
  std::string data;
  bool read = ::fstat(fd, &st) == 0;
  const auto size = read ? static_cast<std::uint64_t>(st.st_size) : 0;
  try {
    data.resize(static_cast<std::size_t>(size));
  } catch (const std::exception&) {
    read = false;  // more than the memory holds
  }
  // No further than the length it had: a file that grows is not followed.
  for (std::size_t done = 0; read && done < data.size();) {
    const ssize_t n = readSome(fd, data.data() + done, data.size() - done, -1);
    read = n > 0;
    done += read ? static_cast<std::size_t>(n) : 0;
  }
  ::close(fd);
  // An empty file never enters the loop and comes back as an empty string. A file that shrank
  // makes a read return 0, and that fails.
  if (!read) throw FileError(cannotReadText(p));
  return data;
}

}  // namespace velan::platform
