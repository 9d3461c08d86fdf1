#pragma once
// The version loader: reads the query file of one version of a territory
// into table set 1 or 2, decoding only the fields that the queries use,
// builds the ID indexes and the sorted LV numbers, and applies the fix-ups
// (BDP keys, protection codes, building keys, units).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/folder.h"
#include "store/table_set.h"

namespace velan::store {

class Places;

// Where the store lies: the program folder and the data root (strCestaKoren),
// and the folders a run holds open of them (store/places.h); without those,
// each load opens them anew from the two paths.
struct StoreSite {
  std::filesystem::path programFolder;  // vCestaProgramu
  std::filesystem::path root;           // strCestaKoren
  std::shared_ptr<const Places> places = nullptr;
};
// The open folders of a site. Throws platform::FileError.
std::shared_ptr<const Places> placesOf(const StoreSite& site);

// Columns decoded per section code and set (empty: all fields). TEL of set 1
// decodes its ID (column 0) only in two-version mode.
std::string loaderColumns(int code, int setNumber, bool twoVersionMode);

// NactiVerziKU: erases the set, then loads version `version` (empty for an
// undated version) of territory `code` into it. `setNumber` is 1 or 2;
// `twoVersionMode` (blnDveVerze) decides which indexes set 1 gets. In server
// mode the query file is read through the local cache, and a cache copy
// that is not whole is copied again from the store once. The file is read
// only when it is whole: a missing query file throws platform::FileError; a
// damaged one, a damaged section index, or an index that does not describe
// the file TableError (both Czech, naming the store's files); the set is
// then left erased. A query file whose section index is lost is read by a
// strict walk from its start (walkSections in store/query_file.h), and may
// lack only sections that no row it holds names (store/lacking_sections.h).
// A query file whose parcels or title deeds name another territory than
// `code` (another territory's file under this one's name) is damage too.
void NactiVerziKU(TableSet& set, int setNumber, std::int64_t code, const std::string& version, bool twoVersionMode,
                  const StoreSite& site);

// NactiVerziStat: erases the set, then loads the parcels, buildings, title
// deeds and ownership of one query file (what the parcel statistics count);
// a section that the file lacks stays empty. The set has no indexes. Throws
// as NactiVerziKU does.
void NactiVerziStat(TableSet& set, const platform::Location& queryFile);
// The same of the query file `queryName` of an open territory folder
// (reached through the data folder the command holds), it and its section
// index read through the folder's descriptor; a file of another territory
// than `code` is damage (TableError), as NactiVerziKU says it.
void NactiVerziStat(TableSet& set, const platform::Folder& territory, const std::string& queryName,
                    std::int64_t code);

// Whether a version of a territory is whole, as the windows' load judges
// it: the query file `queryName` of the open territory folder of territory
// `code`, with its section index `indexName` (a name in the folder;
// nullopt where it is lost), read as NactiVerziKU reads it (every section
// placed and read to its end, the territory its rows name, the sections a
// file walked without its index may lack) but decoding only what those
// checks need. Returns where the load would accept it; throws TableError
// with the load's words (naming the file) where it would refuse it, and
// platform::FileError where a file cannot be opened (a right missing, too
// many files open: that tells nothing of the version).
void checkVersionWhole(const platform::Folder& territory, const std::string& queryName,
                       const std::optional<std::string>& indexName, std::int64_t code);

}  // namespace velan::store
