#include "store/marks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <utility>

#include "platform/atomic.h"
#include "platform/descriptor.h"
#include "platform/lines.h"
#include "platform/removal.h"
#include "platform/renaming.h"
#include "platform/resolve.h"
#include "platform/sharing.h"
#include "platform/text.h"
#include "store/leftover_steps.h"

namespace velan::store {

namespace {

// The largest mark read (a few names).
constexpr off_t kMarkMaxBytes = 4096;

// A line of a mark that names a folder: "<lead><device> <inode>". The
// device number is written as well (marks have always had it), but only the
// inode is read back: every client of a shared disk sees the folder under
// the inode the server gives it, each under a device number of its own (and
// another after a remount), while a copy of the folder (cp -a, an archive
// unpacked) is another folder with an inode of its own.
std::string deviceAndInodeLine(std::string_view lead, const struct stat& folder) {
  return std::string(lead) + std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(folder.st_ino));
}
bool lineNames(std::string_view line, std::string_view lead, const struct stat& folder) {
  if (!line.starts_with(lead)) return false;
  line.remove_prefix(lead.size());
  const std::size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return false;
  const std::string_view device = line.substr(0, blank), inode = line.substr(blank + 1);
  return platform::isDigits(device) && platform::isDigits(inode) &&
         inode == std::to_string(static_cast<unsigned long long>(folder.st_ino));
}

constexpr std::string_view kHeadLead = "VELAN-KN ", kReplacesLead = "replaces ", kWriterLead = "writer ",
                           kAsideLead = "aside ";

// The line that names the writer of a mark: "writer <uid> <group> ...".
std::string writerLine() {
  std::string line(kWriterLead);
  line += std::to_string(static_cast<unsigned long long>(::geteuid()));
  for (const gid_t g : platform::ownGroups()) line += " " + std::to_string(static_cast<unsigned long long>(g));
  return line + "\n";
}
// The writer a writer line names: its uid, and the groups it said it is a
// member of; nullopt for a line of another kind.
std::optional<Writer> namedWriter(std::string_view line) {
  if (!line.starts_with(kWriterLead)) return std::nullopt;
  Writer w;
  bool first = true;
  for (std::string_view field : platform::split(line.substr(kWriterLead.size()), ' ')) {
    if (!platform::isDigits(field) || field.size() > 10) return Writer{Writer::Kind::Anyone, 0, 0, {}};  // no user: counts as anyone
    const unsigned long long id = std::stoull(std::string(field));
    if (first) w.uid = static_cast<uid_t>(id);
    else w.groups.push_back(static_cast<gid_t>(id));
    first = false;
  }
  if (first) return Writer{Writer::Kind::Anyone, 0, 0, {}};
  return w;
}

// The mark's first line: what it says of the folder it lies in.
std::string markHead(const struct stat& folder) { return deviceAndInodeLine(kHeadLead, folder) + "\n"; }

// Whether the first line of a mark, `head` (without its line end), names the
// folder `folder`: "VELAN-KN <device> <inode>", the inode the folder's.
bool namesFolder(std::string_view head, const struct stat& folder) { return lineNames(head, kHeadLead, folder); }

}  // namespace

bool isMarkFile(std::string_view name) {
  return std::find(std::begin(kMarkFiles), std::end(kMarkFiles), name) != std::end(kMarkFiles);
}

namespace {
std::optional<Writer> markFileWriter(const platform::Folder& folder, const char* file);
}  // namespace

bool markFolder(const platform::Folder& folder, const std::vector<std::string>& names,
                const std::optional<platform::Sharing>& sharing) {
  struct stat st {};
  if (!platform::statusOf(folder.here(), st) || !S_ISDIR(st.st_mode)) return false;
  std::string text = markHead(st) + writerLine();
  for (const std::string& name : names) text += name + "\n";
  // Written beside the mark and renamed over it: a run cut meanwhile leaves
  // the mark that stood (or none), never half of one. Never through a link.
  const platform::Location being = folder / kMarkBeingWritten;
  (void)platform::removeFile(being);
  const int fd = platform::openBelow(folder, kMarkBeingWritten,
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  bool written = platform::writeAllBytes(fd, text) == 0 && ::fsync(fd) == 0;
  // Every user who may look into the folder may read it, whatever the
  // umask; only its writer may write it (an ACL the folder passes on to it
  // gives no one more than that either).
  platform::giveShared(fd, sharing ? *sharing : platform::sharingOf(st), false);
  struct stat mark {};
  if (::fstat(fd, &mark) == 0) (void)::fchmod(fd, mark.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH));
  written = ::close(fd) == 0 && written;
  // The mark of the folder's owner, another user, stays beside: it tells
  // the owner's runs that the folder was theirs.
  if (const auto owner = markFileWriter(folder, kProgramMark);
      written && owner && owner->uid == st.st_uid && owner->uid != ::geteuid())
    (void)platform::renameEntry(folder / kProgramMark, folder / kOwnersMark);
  if (!written || !leftoverStepAllowed(LeftoverStep::Mark) || platform::renameEntry(being, folder / kProgramMark) != 0) {
    (void)platform::removeFile(being);
    return false;
  }
  return true;
}

std::optional<Mark> markIn(const platform::Folder& folder, const char* markName) {
  struct stat st {};
  if (!platform::statusOf(folder.here(), st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  const platform::Descriptor mark(
      platform::openBelow(folder, markName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat file {};
  if (!mark.isOpen() || ::fstat(mark.fd(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size > kMarkMaxBytes)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(file.st_size), '\0');
  const ssize_t n = ::pread(mark.fd(), text.data(), text.size(), 0);
  if (n != static_cast<ssize_t>(text.size())) return std::nullopt;
  // A mark of this folder names at least one name, each on a line of its
  // own; one copied with another folder's files names that folder.
  const std::size_t headEnd = text.find('\n');
  if (headEnd == std::string::npos || !namesFolder(std::string_view(text).substr(0, headEnd), st) ||
      text.size() == headEnd + 1 || !text.ends_with('\n'))
    return std::nullopt;
  Mark read;
  std::optional<Writer> writer;
  for (std::string& line : platform::splitLines(std::string_view(text).substr(headEnd + 1))) {
    if (line.empty()) continue;
    if (const auto named = namedWriter(line)) {
      if (writer) return std::nullopt;  // two writers: no mark of the program's
      writer = named;
    } else {
      read.names.push_back(std::move(line));
    }
  }
  if (read.names.empty()) return std::nullopt;
  const platform::AccessRights rights = platform::accessRightsOf(mark.fd(), file);
  if (writer) {
    // A mark that others than its writer may write, or whose file is not
    // its writer's, is no mark.
    const platform::WritersOf may = platform::writersOf(rights, S_IWOTH);
    if (writer->kind != Writer::Kind::User || writer->uid != file.st_uid || may.anyone || !may.groups.empty() ||
        !may.users.empty())
      return std::nullopt;
    read.writers.push_back(userWriter(writer->uid));
    return read;
  }
  // The earlier form: the program made it writable by the members of the
  // group of the folder it marked.
  addWriter(read.writers, userWriter(file.st_uid));
  if (platform::groupHoldsOthers(file.st_gid, file.st_uid)) addWriter(read.writers, {Writer::Kind::Members, 0, file.st_gid, {}});
  for (const Writer& w : writersNow(rights, S_IWOTH)) addWriter(read.writers, w);
  return read;
}

namespace {

// The one writer of a mark of the form that names its writer, in the file
// `file` of the open folder `folder`; nullopt where it holds no such mark.
std::optional<Writer> markFileWriter(const platform::Folder& folder, const char* file) {
  const auto read = markIn(folder, file);
  if (!read || read->writers.size() != 1 || read->writers[0].kind != Writer::Kind::User) return std::nullopt;
  return read->writers[0];
}

}  // namespace

std::optional<std::vector<std::string>> markedNames(const platform::Folder& folder) {
  auto read = markIn(folder);
  if (!read) return std::nullopt;
  return std::move(read->names);
}

Writers markWriters(const platform::Folder& folder) {
  auto read = markIn(folder);
  return read ? std::move(read->writers) : Writers{};
}

bool markedAs(const platform::Folder& folder, const std::string& name) {
  const auto names = markedNames(folder);
  return names && std::find(names->begin(), names->end(), name) != names->end();
}

bool markedAt(const platform::Location& folder) {
  int error = 0;
  const platform::Folder opened = platform::folderAt(folder, error);
  return opened.isOpen() && markedAs(opened, folder.filename().string());
}

bool unmark(const platform::Folder& folder) {
  // A folder not open is no place below which a name is removed.
  if (!folder.isOpen()) {
    errno = EBADF;
    return false;
  }
  (void)platform::removeFile(folder / kMarkBeingWritten);
  (void)platform::removeFile(folder / kOwnersMark);
  return platform::removeFile(folder / kProgramMark) || errno == ENOENT;
}

std::string replacesLine(const struct stat& old) { return deviceAndInodeLine(kReplacesLead, old); }

bool namesReplaced(const std::vector<std::string>& names, const struct stat& old) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& line) { return lineNames(line, kReplacesLead, old); });
}

bool replacesAny(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& line) { return line.starts_with(kReplacesLead); });
}

std::string asideLine(const struct stat& folder, const std::string& name) {
  return deviceAndInodeLine(kAsideLead, folder) + " " + name;
}

bool AsideRecord::names(const struct stat& folder) const {
  return lineNames(std::string_view(line).substr(0, line.size() - name.size() - 1), kAsideLead, folder);
}

std::optional<AsideRecord> asideRecord(const std::string& line) {
  if (!line.starts_with(kAsideLead)) return std::nullopt;
  // "aside <device> <inode> <name>": the name is what follows the inode.
  const std::size_t device = line.find(' ', kAsideLead.size());
  const std::size_t inode = device == std::string::npos ? device : line.find(' ', device + 1);
  if (inode == std::string::npos || inode + 1 >= line.size()) return std::nullopt;
  if (!platform::isDigits(std::string_view(line).substr(kAsideLead.size(), device - kAsideLead.size())) ||
      !platform::isDigits(std::string_view(line).substr(device + 1, inode - device - 1)))
    return std::nullopt;
  return AsideRecord{line.substr(inode + 1), line};
}

}  // namespace velan::store
