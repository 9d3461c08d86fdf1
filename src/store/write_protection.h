#pragma once
// Territory folders that the user who runs the program may not write into
// (a clerk's "chmod a-w data/693936", an ACL that leaves that user no right
// to write): what the clerk protects stays protected. An addition of
// territories neither adds nor replaces a version in such a folder, and a
// new database does not drop the versions it holds (it could not remove
// them, and the user's "ano" to deleting all data would not hold): each is
// refused before it changes anything, naming the folder, the missing right
// and whose the folder is, and what to do.
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace velan::store {

struct ProtectedTerritory {
  std::string code;     // the folder's name in the data folder
  std::string lacking;  // "chybí právo zápisu do adresáře X (vlastník ...)"
  std::string advice;   // what to do: give the right back, or ask the owner
};

// The folders of the territories `codes` (six-digit folder names) in the
// open data folder `data` that the user the program runs as may not write
// into or enter, as the kernel judges it (an ACL included); each is judged
// through the folder opened through `data`, never through a link. A name
// under which no folder stands (nothing, a link, a file) names none.
std::vector<ProtectedTerritory> writeProtectedTerritories(const platform::Folder& data,
                                                          const std::vector<std::string>& codes);

// The refusal: `lead`, then each folder with its missing right and what to
// do, a line each.
std::string writeProtectedText(std::string_view lead, const std::vector<ProtectedTerritory>& folders);

}  // namespace velan::store
