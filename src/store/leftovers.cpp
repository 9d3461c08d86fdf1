/*
 * Judges the folders beside the data folder by three tests: a name test for set-aside states,
 * whoseFolder for whether a folder is the program's, and an emptiness test for what a cut run
 * left. asideFolders combines these tests, and freeAsideName draws the next unused name. Every
 * access goes through the Site's open holder descriptor.
 */
#include "store/leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/resolve.h"
#include "platform/temp_names.h"
#include "platform/text.h"
#include "store/marks.h"
#include "store/store_layout.h"
#include "store/whose_folder.h"

namespace velan::store {

using platform::statusAt;

// Whether the open folder `folder` holds nothing but what a mark leaves (a
// run cut just after it made the folder, while it marked it); false when it
// cannot be read.
bool holdsNothing(const platform::Folder& folder) {
  int error = 0;
  const auto entries = platform::listAsTheyStand(folder.fd(), error);
  // A folder with no entries passes too; an unreadable one fails, which leaves the verdict to
  // whoseFolder.
  return error == 0 && std::all_of(entries.begin(), entries.end(), [](const platform::FolderEntry& e) {
           return isMarkFile(e.name) && S_ISREG(e.status.st_mode);
         });
}

namespace {
// Old states set aside: "<data>-stara-" and twelve hex digits.
constexpr std::size_t kAsideRandomBytes = 6;
std::string asidePrefix(const Site& site) { return site.nameOf("-stara-"); }
}  // namespace

bool isAsideName(const Site& site, const std::string& name) {
  const std::string prefix = asidePrefix(site);
  // For a data folder named "data" the prefix is "data-stara-", and twelve hex digits must follow
  // it, two per random byte.
  return name.starts_with(prefix) && platform::endsInHex(name, prefix.size(), 2 * kAsideRandomBytes);
}

bool programsFolder(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  return programsFolder(site, name, folder, error);
}

bool programsFolder(const Site& site, const std::string& name, const platform::Folder& folder, int error) {
  // Any error from opening is passed on only when the folder is not open.
  return whoseFolder(site, name, folder, folder.isOpen() ? 0 : error).kind != Whose::Kind::None;
}

platform::Folder programsFolderAt(const Site& site, const std::string& name) {
  int error = 0;
  platform::Folder folder = platform::folderAt(site.at(name), error);
  if (folder.isOpen()) return programsFolder(site, name, folder, 0) ? folder : platform::Folder();
  // Any failure other than lacking permission leaves the folder unjudged and not open.
  if (error != EACCES && error != EPERM) return {};
  // One the user may not look into, opened by its place alone and judged
  // through that.
  platform::Folder place(platform::Descriptor(platform::openBelow(site.holder, name, platform::kFolderOnTheWayFlags)),
                         site.pathOf(name));
  // When the folder is opened by its place alone, it is kept only if it is judged a run at work.
  return whoseFolder(site, name, place, error).kind == Whose::Kind::RunAtWork ? std::move(place) : platform::Folder();
}

bool clearable(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  // An empty folder is clearable whoever made it, because removing it loses nothing; otherwise
  // whoseFolder decides, with the folder opened once more by name.
  if (folder.isOpen() && holdsNothing(folder)) return true;
  return programsFolder(site, name);
}

std::vector<std::string> asideFolders(const Site& site) {
  std::vector<std::string> found;
  int error = 0;
  // Entries whose status could not be read, and entries that are not folders, are skipped.
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error))
    if (!e.statusError && S_ISDIR(e.status.st_mode) && isAsideName(site, e.name) && clearable(site, e.name))
      found.push_back(e.name);
  return found;
}

std::string freeAsideName(const Site& site) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    // With no random bytes it gives up with an empty name instead of looping.
    if (hex.empty()) return {};
    const std::string name = asidePrefix(site) + hex;
    if (platform::nothingAt(site.at(name))) return name;
  }
}

}  // namespace velan::store
