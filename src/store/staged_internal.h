#pragma once
// What the staging copy, the recovery after a cut and the swap of the staged
// store (staged_store.h) share; private to them.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "store/leftovers.h"

namespace velan::store::staged {

namespace fs = std::filesystem;

// The data folder of the open data root as a run reaches it. Throws
// StagingError: another user's link on the way, a way that cannot be
// followed.
Site siteOf(const platform::Folder& root);

// What a message says of a store that is not under the data folder's name.
std::string putBackLater(const fs::path& data);

// Renames the entry `from` beside the data folder to `to` where nothing of
// that name stands (a file system without renameat2's flags takes a plain
// rename). 0, or the system's error number.
int renameBeside(const Site& site, const std::string& from, const std::string& to);

// Brings the data folder to a whole state after an interrupted run (see
// recoverStagedStore()). Returns false when the old state is left where it
// is as the store (`notes` says where and why). A staging folder left that
// could not be removed is said in `leftovers`, when given.
bool recoverAt(const Site& site, std::vector<std::string>& notes, std::vector<std::string>* leftovers = nullptr);

}  // namespace velan::store::staged
