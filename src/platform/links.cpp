#include "platform/links.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/sharing.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

namespace velan::platform {

namespace {

// Links followed one after another before the way counts as a loop (as the
// system counts them).
constexpr int kMostLinks = 40;

// A folder that the way starts from or goes on from as it is (the folder
// of the path given, the folder above, the root a link names): only looked
// through (its entries are looked at and opened), so a folder that may be
// entered but not listed is passed too. A folder below one reached is
// passed as a folder on the way (kFolderOnTheWayFlags: never a link).
constexpr int kFolderAsItIsFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

}  // namespace

bool mayLeadTheProgram(uid_t owner) { return owner == ::geteuid() || owner == 0; }

namespace {
LinkEnd followFrom(Descriptor at, fs::path shownBase, const std::string& first);
}

LinkEnd followOwnLinks(const fs::path& given) {
  fs::path p = given;
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  const fs::path base = p.parent_path();
  Descriptor at(::open(base.empty() ? "." : base.c_str(), kFolderAsItIsFlags));
  if (!at.isOpen()) {
    LinkEnd end;
    end.error = errno;
    end.shown = p;
    return end;
  }
  // The root ("/") is no entry of a folder: the way ends at the root itself.
  const std::string name = p.filename().string();
  return followFrom(std::move(at), base, name.empty() ? "." : name);
}

LinkEnd followOwnLinks(const Folder& from, const std::string& name) {
  return followFrom(Descriptor(::fcntl(from.fd(), F_DUPFD_CLOEXEC, 0)), from.path(), name);
}

namespace {
LinkEnd followFrom(Descriptor at, fs::path shownBase, const std::string& first) {
  LinkEnd end;
  if (!at.isOpen()) {
    end.error = errno;
    end.shown = shownBase / first;
    return end;
  }
  std::deque<std::string> rest{first};
  int links = 0, retries = 0;
  // A failure on the way: where an entry on it is missing or no folder,
  // that entry is the folder missing (the folder that holds it was reached).
  auto fail = [&end](int error, const fs::path& shown) {
    end.error = error;
    end.shown = shown;
    if (error == ENOENT || error == ENOTDIR) end.missing = shown;
    return std::move(end);
  };
  while (!rest.empty()) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    const fs::path shown = name == "." ? shownBase : shownBase / name;
    if (name == "..") {
      // The folder above the one reached, as the system finds it; a way
      // that ends there names no entry of a folder.
      if (last) return fail(EINVAL, shown);
      Descriptor above(::openat(at.fd(), "..", kFolderAsItIsFlags));
      if (!above.isOpen()) return fail(errno, shown);
      at = std::move(above);
      shownBase = shown;
      continue;
    }
    struct stat st {};
    if (::fstatat(at.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return fail(errno, shown);
      st = {};  // nothing stands there: the way ends beside it
    }
    if (S_ISLNK(st.st_mode)) {
      // The link itself is opened, and what was opened is judged and read.
      const Descriptor link(::openat(at.fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!link.isOpen() || ::fstat(link.fd(), &st) != 0) return fail(errno, shown);
      if (!S_ISLNK(st.st_mode)) {
        // Swapped since it was looked at: looked at again.
        if (++retries > kMostLinks) return fail(ELOOP, shown);
        rest.push_front(name);
        continue;
      }
      if (!mayLeadTheProgram(st.st_uid)) {
        end.foreign = true;
        end.shown = shown;
        end.status = st;
        return end;
      }
      if (++links > kMostLinks) return fail(ELOOP, shown);
      std::vector<char> text(PATH_MAX + 1);
      const ssize_t length = ::readlinkat(link.fd(), "", text.data(), text.size());
      if (length < 0) return fail(errno, shown);
      if (static_cast<std::size_t>(length) >= text.size()) return fail(ENAMETOOLONG, shown);
      const fs::path target(std::string(text.data(), static_cast<std::size_t>(length)));
      std::vector<std::string> parts;
      for (const fs::path& part : target.relative_path())
        if (!part.empty() && part != ".") parts.push_back(part.string());
      rest.insert(rest.begin(), parts.begin(), parts.end());
      if (target.is_absolute()) {
        at.reset(::open("/", kFolderAsItIsFlags));
        if (!at.isOpen()) return fail(errno, target.root_path());
        shownBase = target.root_path();
        // A link to the root leads to the root itself.
        if (rest.empty()) rest.push_back(".");
      }
      // A link that names its own folder (".") leads to no entry of one.
      if (rest.empty()) return fail(EINVAL, shown);
      continue;
    }
    if (last) {
      // The folder that holds the entry, open for reading where it can be
      // (to be listed and synced), else as it was reached.
      Descriptor readable(::openat(at.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      end.holder = readable.isOpen() ? std::move(readable) : std::move(at);
      end.name = name;
      end.shown = shown;
      end.status = st;
      return end;
    }
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR, shown);
    Descriptor below(::openat(at.fd(), name.c_str(), kFolderOnTheWayFlags));
    if (!below.isOpen()) {
      // Swapped for a link since it was looked at: looked at again.
      if (errno != ELOOP && errno != ENOTDIR) return fail(errno, shown);
      if (++retries > kMostLinks) return fail(ELOOP, shown);
      rest.push_front(name);
      continue;
    }
    at = std::move(below);
    shownBase = shown;
  }
  return fail(EINVAL, shownBase);
}
}  // namespace

std::string wayFailureReason(const LinkEnd& end) {
  if (!end.missing.empty()) return "adresář " + end.missing.string() + " neexistuje";
  return failureReason(FileAction::List, Location(end.shown), end.error);
}

std::string foreignLinkText(std::string_view kind, const fs::path& entry, const fs::path& at, const struct stat& st,
                            std::string_view rule) {
  const std::string owner = userName(st.st_uid);
  std::string what;
  if (at == entry)
    what = S_ISLNK(st.st_mode) ? " je symbolický odkaz uživatele " + owner : " patří uživateli " + owner;
  else
    what = std::string(" vede k ") +
           (S_ISLNK(st.st_mode) ? "symbolickému odkazu " : S_ISDIR(st.st_mode) ? "adresáři " : "souboru ") +
           at.string() + " uživatele " + owner;
  return std::string(kind) + " " + entry.string() + what + ".\r\n" + std::string(rule);
}

}  // namespace velan::platform

namespace velan::platform {

FolderAtEnd openFolderAtEnd(const LinkEnd& end) {
  using Failure = FolderAtEnd::Failure;
  FolderAtEnd at;
  auto failed = [&at](Failure failure) {
    at.failure = failure;
    at.fd.reset();
    return std::move(at);
  };
  if (end.foreign) return failed(Failure::ForeignLink);
  if (end.error != 0 || !end.holder.isOpen()) return failed(Failure::Way);
  if (end.status.st_mode == 0) return failed(Failure::Missing);
  if (!S_ISDIR(end.status.st_mode)) {
    at.status = end.status;
    return failed(Failure::NoFolder);
  }
  at.fd.reset(::openat(end.holder.fd(), end.name.c_str(), kFolderBelowFlags));
  if (at.fd.isOpen() && ::fstat(at.fd.fd(), &at.status) == 0) return at;
  at.error = errno;
  // Changed since it was looked at: said as what stands there now.
  struct stat standing {};
  if (::fstatat(end.holder.fd(), end.name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0)
    return failed(errno == ENOENT ? Failure::Missing : Failure::Refused);
  if (!S_ISDIR(standing.st_mode)) {
    at.status = standing;
    return failed(Failure::NoFolder);
  }
  return failed(Failure::Refused);
}

Folder openFolderByOwnLinks(const fs::path& p, std::string_view rule, bool shareItsOwn) {
  const LinkEnd end = followOwnLinks(p);
  FolderAtEnd at = openFolderAtEnd(end);
  const std::string lead = "Adresář " + p.string() + " nelze otevřít: ";
  switch (at.failure) {
    case FolderAtEnd::Failure::None: break;
    case FolderAtEnd::Failure::ForeignLink: throw FileError(foreignLinkText("Adresář", p, end.shown, end.status, rule));
    case FolderAtEnd::Failure::Way: throw FileError(lead + wayFailureReason(end) + ".");
    // What is missing on the way is named itself.
    case FolderAtEnd::Failure::Missing: throw FileError(lead + "adresář " + end.shown.string() + " neexistuje.");
    case FolderAtEnd::Failure::NoFolder: throw FileError(lead + end.shown.string() + " není adresář.");
    case FolderAtEnd::Failure::Refused:
      throw FileError(lead + failureReason(FileAction::List, Location(end.shown), at.error) + ".");
  }
  const struct stat& st = at.status;
  Descriptor fd = std::move(at.fd);
  std::optional<Sharing> sharing;
  if (shareItsOwn) sharing = sharingOf(st);
  // Named as it was given (the folder the user configured), not where its
  // links lead.
  fs::path shown = p;
  while (shown.has_relative_path() && shown.filename().empty()) shown = shown.parent_path();
  return Folder(std::move(fd), shown, sharing);
}

}  // namespace velan::platform
