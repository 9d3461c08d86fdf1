#pragma once
// The names the store gives its files and folders: what a run may remove
// from a folder of the program's by name.
#include <filesystem>
#include <string_view>

namespace velan::store {

// Whether `relative` (a path in the data folder) is a name the store gives
// its files: the code lists and version lists in the data folder, the
// query files, section indexes and tables in its numbered folders (and the
// part files "t" + territory + ".d" + block that an import of the system
// the store comes from left with its tables), the marks, and what a cut
// write leaves of any of them.
bool isStoreFileName(const std::filesystem::path& relative);
// Whether `name` (any letter case) is one of the files the store keeps in
// the data folder itself: the code lists, the version lists, the parcel
// statistics workbook.
bool isDataFolderFileName(std::string_view name);
// Whether a folder at `relative` (below the folder swept) has a name the
// store gives its folders: a territory's or a table folder's, by digits.
bool isStoreFolderName(const std::filesystem::path& relative);

// Whether the entry `relative` of the data folder (`folder`: a folder) is
// one that a store holds: the folders of the tables and the territories
// (named by digits) and the files the store names (isStoreFileName()),
// but the program's marks and temporary files. Anything else a user put
// there, a file named by digits too (but one in place of a territory's
// folder: inPlaceOfStoreEntry()).
bool isStoreEntry(const std::filesystem::path& relative, bool folder);
// Whether the entry `relative` of the data folder stands where the store
// keeps one of the other kind: a file in place of a territory's folder, a
// folder under the name of a store file. What the store holds there cannot
// be told: the entry is refused, as a territory that cannot be read is,
// never set aside nor copied.
bool inPlaceOfStoreEntry(const std::filesystem::path& relative, bool folder);

}  // namespace velan::store
