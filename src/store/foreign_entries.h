#pragma once
// What stands in the data folder that no store holds: a file or folder a
// user put there, or the store itself moved into a folder of its own (a
// backup made with "mv data B" where B already stood moves the store to
// B/data, and "cp -a B data" then brings the older state back as the data
// folder). The program never reads it, and an import does not carry it into
// the new state (staged_store.h); start-up says it.
#include <string>

#include "platform/folder.h"

namespace velan::store {

// What start-up says of what stands in the open data folder `data` (and in
// its folders of the tables and the territories) that no store holds:
// each entry, of what kind and whose; a folder in it that holds a store of
// its own is said as such. Empty when nothing stands there but the store.
std::string foreignEntriesText(const platform::Folder& data);

}  // namespace velan::store
