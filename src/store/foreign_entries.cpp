#include "store/foreign_entries.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_messages.h"
#include "platform/listing.h"
#include "platform/resolve.h"
#include "platform/temp_names.h"
#include "store/marks.h"
#include "store/store_layout.h"
#include "store/store_names.h"

namespace velan::store {

namespace fs = std::filesystem;

namespace {

// At most this many entries are named; the rest are counted.
constexpr std::size_t kNamed = 10;

// Whether the entry `relative` is what the program leaves in the store
// itself (its mark, a temporary file of a cut write) or stands under a name
// the store gives its entries, of whatever kind (one of another kind, a
// link, is damage, said where it is read).
bool theStores(const fs::path& relative) {
  const std::string name = relative.filename().string();
  return isMarkFile(name) || platform::isTempFileName(name) || isStoreEntry(relative, true) ||
         isStoreEntry(relative, false);
}

}  // namespace

std::string foreignEntriesText(const platform::Folder& data) {
  std::vector<std::string> named, stores;
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(data.fd(), error)) {
    if (e.statusError) continue;
    auto say = [&](const fs::path& relative, const struct stat& st) {
      named.push_back(relative.string() + " (" + platform::kindText(st.st_mode) + " uživatele " +
                      platform::userName(st.st_uid) + ")");
    };
    if (!theStores(e.name)) {
      say(e.name, e.status);
      // A folder that holds a store of its own.
      struct stat list {};
      if (S_ISDIR(e.status.st_mode) && platform::statusOf(data / e.name / std::string(kCodeListFileName), list) &&
          S_ISREG(list.st_mode))
        stores.push_back((data.path() / e.name).string());
      continue;
    }
    // The folders of the tables and the territories hold the store's files
    // only.
    if (!S_ISDIR(e.status.st_mode) || !isStoreEntry(e.name, true)) continue;
    int belowError = 0;
    const platform::Folder below = platform::folderAt(data / e.name, belowError);
    if (!below.isOpen()) continue;  // said where it is read
    for (const platform::FolderEntry& f : platform::listAsTheyStand(below.fd(), belowError))
      if (!f.statusError && !theStores(fs::path(e.name) / f.name)) say(fs::path(e.name) / f.name, f.status);
  }
  if (named.empty()) return {};
  std::sort(named.begin(), named.end());
  std::string list;
  for (std::size_t i = 0; i < named.size() && i < kNamed; ++i) list += (i ? ", " : "") + named[i];
  if (named.size() > kNamed) list += ", a další (celkem " + std::to_string(named.size()) + ")";
  std::string text = "V adresáři " + data.path().string() + " je, co do databáze nepatří: " + list + ".";
  for (const std::string& store : stores)
    text += "\r\nAdresář " + store + " obsahuje databázi (soubor " + std::string(kCodeListFileName) +
            "); program ale pracuje s databází v adresáři " + data.path().string() +
            ". Je-li ta pravá databáze v adresáři " + store + ", vraťte ji na místo adresáře " +
            data.path().string() + ".";
  return text + "\r\nProgram to nečte a import to do nové databáze nepřenese; přesuňte to, kam patří.";
}

}  // namespace velan::store
