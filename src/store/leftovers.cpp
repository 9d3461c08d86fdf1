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

namespace velan::store {

using platform::statusAt;

// Whether the open folder `folder` holds nothing but what a mark leaves (a
// run cut just after it made the folder, while it marked it); false when it
// cannot be read.
bool holdsNothing(const platform::Folder& folder) {
  int error = 0;
  const auto entries = platform::listAsTheyStand(folder.fd(), error);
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
  return name.starts_with(prefix) && platform::endsInHex(name, prefix.size(), 2 * kAsideRandomBytes);
}

namespace {
// Whether a staging folder marked with `names` is still the one a swap put
// there: where its mark names the store it replaces ("replaces <device>
// <inode>", told by the inode alone, as marks are), that store still stands
// under the data folder's name, or nothing does. Once the new state has gone
// in, the live store bears the staging folder's name in its mark until it is
// marked anew; a clerk who renamed it so after a cut (a copy of it put in
// its place) keeps it whole.
bool replacedStoreStands(const Site& site, const std::vector<std::string>& names) {
  if (!replacesAny(names)) return true;
  const struct stat data = statusAt(site.fd(), site.name);
  return data.st_mode == 0 || namesReplaced(names, data);
}
}  // namespace

namespace {
// Whether a folder the user may not look into (its status `st`) is another
// user's of the mode a staging folder has while its run works.
bool othersRunAtWork(const struct stat& st) {
  return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == kStagingMode && !platform::ownedBySelf(st);
}
}  // namespace

bool programsFolder(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  return programsFolder(site, name, folder, error);
}

bool programsFolder(const Site& site, const std::string& name, const platform::Folder& folder, int error) {
  if (folder.isOpen()) {
    if (name == site.staging()) {
      const auto names = markedNames(folder);
      return names && std::find(names->begin(), names->end(), name) != names->end() &&
             replacedStoreStands(site, *names);
    }
    if (!isAsideName(site, name)) return markedAs(folder, name);
    // Set aside by another user's run, which could not mark it for its new
    // name: marked as a staging folder or an old state of the program's; or
    // this user's own former data folder, which that run could not mark (a
    // folder only its owner may write into, or one with the sticky bit).
    const auto names = markedNames(folder);
    return (names && std::any_of(names->begin(), names->end(), [&](const std::string& n) {
             return n == name || n == site.staging() || n == site.retired();
           })) || ownFormerData(folder, site.name);
  }
  if (error != EACCES && error != EPERM) return false;
  struct stat st {};
  return platform::statusOf(site.at(name), st) && othersRunAtWork(st);
}

platform::Folder programsFolderAt(const Site& site, const std::string& name) {
  int error = 0;
  platform::Folder folder = platform::folderAt(site.at(name), error);
  if (folder.isOpen()) return programsFolder(site, name, folder, 0) ? folder : platform::Folder();
  if (error != EACCES && error != EPERM) return {};
  platform::Folder place(platform::Descriptor(platform::openBelow(site.holder, name, platform::kFolderOnTheWayFlags)),
                         site.pathOf(name));
  struct stat st {};
  return place.isOpen() && ::fstat(place.fd(), &st) == 0 && othersRunAtWork(st) ? place : platform::Folder();
}

bool clearable(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  if (folder.isOpen() && holdsNothing(folder)) return true;
  return programsFolder(site, name);
}

std::vector<std::string> asideFolders(const Site& site) {
  std::vector<std::string> found;
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error))
    if (!e.statusError && S_ISDIR(e.status.st_mode) && isAsideName(site, e.name) && clearable(site, e.name))
      found.push_back(e.name);
  return found;
}

std::string freeAsideName(const Site& site) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    if (hex.empty()) return {};
    const std::string name = asidePrefix(site) + hex;
    if (platform::nothingAt(site.at(name))) return name;
  }
}

}  // namespace velan::store
