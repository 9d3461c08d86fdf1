#pragma once
// Merging what an import that adds territories produced into the store:
// the common tables 16 to 21 record by record on their ID (SlucTabulku), the
// all-territory tables of BPEJ parts and subjects (DeleteKU: the records of
// the territories whose new version is the newest are replaced by the
// import's), and the code-list file "cisel1.dat" block by block and code by
// code (SpojCiselniky).
//
// Every result is written beside its file and renamed over it, so a file is
// always whole. The import runs these merges on a staging copy of the store
// (store/staged_store.h), which makes the whole addition all-or-nothing.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/table.h"

namespace velan::import {

namespace fs = std::filesystem;

class Progress;

// A consistency failure of the merges (Czech message); the store is not
// changed.
class MergeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Merges `incoming` into `stored` on field 0: a stored record (among those
// it had before) with the same ID takes the new fields 0..Fn (its further
// fields keep their values); other new records are appended. The stored
// table is widened when the new one has more fields.
void SlucPole(store::Table& stored, const store::Table& incoming);
// Reads both table files, merges them and writes the result file. A missing
// or empty new table changes nothing; a missing or empty stored table makes
// the new one the result.
void SlucSoubory(const platform::Location& stored, const platform::Location& incoming, const platform::Location& result);
// SlucSoubory on storeData/N/ttNN.dat and workFolder/N/ttNN.dat, the result
// replacing the stored file (its folder is created when missing).
void SlucTabulku(int n, const platform::Location& storeData, const platform::Location& workFolder);

// Rewrites the store's all-territory table of folder N (5 BDP: the territory
// code in field 0; 6 OPSUB: in field 1): records whose territory field is one
// of `codes` (whole items; a record with an empty territory field is kept)
// are dropped, the work folder's new table is appended. Stored and new
// records are brought to the store's fixed width (9 and 33 fields). The
// stored file keeps its name (undated, or the newest dated one); a store
// without such a table gets the undated one. No codes: nothing changes.
// Throws MergeError ("DeleteKU: spatny index.") for a territory field beyond
// the stored records' fields, store::TableError for a damaged file, and
// MergeError (the store is damaged) when the stored table is missing or
// empty although another territory of the store has a version with rows of
// that table: the table would otherwise lose every other territory's rows.
// A territory of the store that cannot be read (store::readTerritory) might
// have such rows: a missing or empty stored table is then refused as well
// (MergeError naming it with why, store::leftOutText).
void DeleteKU(int n, int field, const std::vector<std::string>& codes, const platform::Location& storeData,
              const platform::Location& workFolder, Progress* progress = nullptr);

// Code-list file ("cisel1.dat"): lines kept as their bytes.
// Reads the lines; true when the file exists and has a line (else one empty
// line).
bool CtiTextSoubor(const platform::Location& path, std::vector<std::string>& lines);
// Writes the lines, each ended by CR LF, replacing the file.
void ZapisTextSoubor(const platform::Location& path, const std::vector<std::string>& lines);
// Names of the blocks that have data lines, in file order.
std::vector<std::string> SeznamBloku(const std::vector<std::string>& lines);
// Header and data lines of a block (one empty line when it has none).
void VyberBlok(const std::vector<std::string>& lines, const std::string& name, std::string& header,
               std::vector<std::string>& data);
void PridejBlok(std::vector<std::string>& result, const std::string& header, const std::vector<std::string>& data);
// All first lines, then the second lines whose code (field 1) no first line has.
void SlucRadky(std::vector<std::string>& out, const std::vector<std::string>& first,
               const std::vector<std::string>& second);
// Merges the new code-list file into the stored one (rewritten between the
// head line and the end line "&K" as every code-list file the import
// writes: store::importedCodeListText); a stored file of the earlier form,
// without them, is merged as well. A stored file that is not whole
// (store::codeListCut) is refused (store::CodeListDamaged, naming it) and
// left as it is.
void SpojCiselniky(const platform::Location& stored, const platform::Location& incoming);

}  // namespace velan::import
