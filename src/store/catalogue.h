#pragma once
// The version catalogue: which dated versions each territory has in the
// store, which is the newest, which version the all-territory tables carry;
// the two version lists "VerzeKU.txt" and "SeznamKU.txt"; and the decision
// whether an imported territory is added as the newest version, as an older
// one, or skipped.
//
// Every call lists the folders anew; nothing is cached. Folder arguments are
// plain paths (no trailing separator needed), or folders held open (the
// data folder as a command reaches it, platform::Folder), which are read
// through their descriptors.
//
// A version id is six digits yymmdd; ids compare as text by character code.
// "000000" stands for nothing found, the empty id for an undated version
// (a query file "t" + code + ".out"). An undated query file is never listed
// among the dated versions and never outranks a dated one: it is taken only
// where a territory has no dated version at all.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace velan::store {

namespace fs = std::filesystem;

inline constexpr std::string_view kNoVersion = "000000";

// True for six decimal digits.
bool isVersionId(std::string_view s);
// The name of a territory's folder in the data folder: six decimal digits.
bool isTerritoryFolderName(std::string_view name);
// yymmdd as DD.MM.YY (characters 5-6, 3-4, 1-2); the empty id gives "..".
std::string versionText(std::string_view id);
// DD.MM.YY back into yymmdd: the three parts between full stops in reverse
// order. Empty when the text does not have exactly three parts.
std::string versionIdFromText(std::string_view text);
// Report date: day and month without leading zeros, "20" before the year
// (090705 gives 5.7.2009). The empty id gives "..20".
std::string reportDate(std::string_view id);

// The version a file name of a territory folder holds: the id for a dated
// query file "t" + six digits + anything + ".out" (exact lower case), the
// empty text for the undated name (its first full stop at position 8),
// nullopt for every other name.
std::optional<std::string> queryFileVersion(std::string_view fileName);

// Newest version of a territory folder.
struct NewestVersion {
  enum Status { Found, NoFolder, NoVersion } status = NoVersion;
  std::string id;  // the newest dated id; empty for the undated version
};
NewestVersion findNewestVersion(const platform::Location& territoryFolder);

// Greatest dated id among the folder's query files; empty when there is none.
std::string PoslVerzeSlozky(const platform::Location& territoryFolder);

// The folder's dated version ids, ascending. False (and empty) when the
// folder does not exist or holds no dated version.
bool ZjistiVerze(const platform::Location& territoryFolder, std::vector<std::string>& ids);

// The territory folders of the open data folder (six-digit numeric names),
// sorted: the real folders and whatever else stands in place of one (a
// symbolic link, a file, a named pipe), which readTerritory() names as left
// out; `error` (when given) gets the system's error number when the folder
// cannot be read.
std::vector<std::string> territoryFolders(const platform::Folder& dataFolder, int* error = nullptr);
// The same in a data folder given as a location (a folder held open, or a
// plain path).
std::vector<std::string> territoryFolders(const platform::Location& dataFolder, int* error = nullptr);

// A territory folder as every command that goes over the store's
// territories reads it: opened through the data folder (never through a
// link), with its whole versions, ascending. A version is whole when the
// windows' load accepts it (versionNotWhole, read as far as VersionCheck
// says); one that is not, and a section index whose query file is gone, is
// a version that is not whole: named (`incomplete`), never served, never
// counted as the newest nor as one to keep.
struct TerritoryVersions {
  std::string code;         // the territory read
  platform::Folder folder;  // not open when nothing (or no folder) stands there, or it is left out
  std::vector<std::string> ids;    // the whole dated versions
  bool undated = false;            // a whole undated version ("t" + code + ".out")
  std::vector<std::string> files;  // the regular files of the folder, sorted by name
  // A version that is not whole: its id (empty for the undated one) and
  // why, in sentences ("Soubor X je poškozen: ...: verze DD.MM.YY není
  // celá.", "Soubor X neexistuje, ale jeho index sekcí Y v adresáři zůstal:
  // verze DD.MM.YY není celá."), ascending by id.
  struct Incomplete {
    std::string id, why;
  };
  std::vector<Incomplete> incomplete;
  // Why the territory is left out, in sentences (each with its full stop),
  // empty when it is not: a symbolic link in place of the folder
  // (territoryLinkText), anything else than a folder there (a file, a named
  // pipe: notAFolderText), a folder that cannot be opened or read whole
  // (unreadFolderText: the right that is missing, whose the folder is), a
  // symbolic link in place of one of its version files, query file or
  // section index (territoryLinkText, "Soubor"), or a folder or a named
  // pipe in place of one ("Místo souboru X je adresář; ...",
  // platform::missingFileText). Its versions are then none: the territory
  // is left out whole (neither listed, counted, loaded nor deleted from)
  // until the damage is mended, since what its folder holds cannot be told.
  std::string leftOut;
};
// How far a version is read to tell whether it is whole.
//  - Loaded: as the windows' load reads it (checkVersionWhole in
//    store/loader.h): every section read to its end, the territory its
//    rows name. A version is whole when the windows can load it; what
//    deletes versions, or lists them to be deleted, reads them so.
//  - Placed: only where its sections stand (placeSections in
//    store/query_file.h: the section index read whole and agreeing with
//    the file, or, the index lost, the strict walk of the file): the first
//    step of that load, for what loads the version it chooses anyway (the
//    windows, the statistics, which then say what the load refused) or
//    must not read every version (the import, the start-up). A version
//    Loaded takes for whole, Placed takes for whole too.
enum class VersionCheck { Placed, Loaded };
// Why the version whose query file `query` is a regular file of the open
// territory folder of territory `code` is not whole, in a sentence; empty
// when it is whole. `index`: its section index (a name in the folder; none
// when it is lost). Placed maps the file and reads no block: only the walk
// of a file whose index is lost touches all of it. Throws
// platform::FileError where one of the two cannot be opened now (a right
// missing, too many files open): that tells nothing of the version, and
// readTerritory then leaves the territory out.
// Every caller names the check it needs.
std::string versionNotWhole(const platform::Folder& territory, const std::string& query,
                            const std::optional<std::string>& index, std::int64_t code, VersionCheck check);
// `capital`: the reason begins with "Adresář"/"Soubor" (a sentence of its
// own), else with "adresář"/"soubor" (after "Katastrální území X: ").
// `check`: how far each version is read (VersionCheck), named by every
// caller.
TerritoryVersions readTerritory(const platform::Location& dataFolder, const std::string& code, bool capital,
                                VersionCheck check);
// The territory folder `code` read Placed, then its whole versions from the
// newest down read as the windows' load reads them (Loaded) until one is
// whole: its newest whole version as the load judges it (the last of
// `ids`), without reading the older ones whole. What that read finds not
// whole is named among `incomplete`.
TerritoryVersions readNewestWhole(const platform::Location& dataFolder, const std::string& code);
// The same of a territory already read Placed (`t`, readTerritory).
TerritoryVersions newestWholeOf(TerritoryVersions t);
// The query file of the version `id` of a territory as read: among its
// folder's files; nullopt where none stands there.
std::optional<std::string> queryFileOf(const TerritoryVersions& t, const std::string& id);
// The section index of the query file `query` among the regular files of
// its folder (written in any letter case); nullopt where it is lost.
std::optional<std::string> sectionIndexOf(const std::vector<std::string>& files, const std::string& query);
// What is said of a folder of the store (below an open folder, or an open
// folder itself) that cannot be opened or read whole, judged through the
// descriptor of the open folder: "Adresář X nelze přečíst: <reason>"
// ("adresář" unless `capital`).
std::string unreadFolderText(const platform::Location& folder, int error, bool capital);
// What is said of an entry that stands where the store keeps a folder (its
// status mode `mode`): "Místo adresáře X je soubor; není to adresář."
// ("místo" unless `capital`).
std::string notAFolderText(const platform::Location& at, mode_t mode, bool capital);

// A territory that a command going over the store's territories left out,
// and why (TerritoryVersions::leftOut, or what else kept it out).
struct LeftOut {
  std::string code;
  std::string why;
};
// The territories left out of a command over the store's territories and
// the versions it did not read whole, as LeftOut entries (one for each).
void noteLeftOut(const std::string& code, const TerritoryVersions& t, std::vector<LeftOut>& leftOut);

// The territories that the version list "VerzeKU.txt" of the data folder
// names but whose folder does not exist (nothing stands under the name),
// each with why ("seznam verzí X uvádí verzi DD.MM.YY, ale adresář Y
// neexistuje."). None when the list cannot be read (said where it is read).
std::vector<LeftOut> listedFoldersGone(const platform::Location& dataFolder);

// What a command says of the territories it left out, line by line after
// its own message: "\r\nNepřečteno: " + code + ": " + why for each (with
// a full stop at its end).
std::string leftOutText(const std::vector<LeftOut>& leftOut);

// Every whole dated id of any territory folder of the open data folder,
// each once, ascending. False and `ids` untouched when none. `leftOut`
// (when given) gets the territories left out (readTerritory), those the
// version list names whose folder is gone (listedFoldersGone), and the
// versions not whole (those go to `notWhole` instead, when it is given);
// `incomplete` (when given) the dated ids of the versions not whole, each
// once, ascending.
bool ZjistiVsechnyVerze(const platform::Folder& dataFolder, std::vector<std::string>& ids,
                        std::vector<LeftOut>* leftOut = nullptr, std::vector<std::string>* incomplete = nullptr,
                        std::vector<LeftOut>* notWhole = nullptr);

// Version of the all-territory table of a table folder: empty when the
// undated "tt.d.." is there, else the greatest dated id, "000000" when the
// folder holds no table.
std::string GetLastDateAll(const platform::Location& tableFolder);
// The same for folder 5 or 6 of the data folder; false and an empty
// `strVerzeVse` when no table was found.
bool VyberPoslVerziAll(const platform::Location& dataFolder, int intNum, std::string& strVerzeVse);

// Version list: territory code -> newest id (keys compare exactly; codes
// are digits).
using VersionMap = std::map<std::string, std::string>;

// The versions of the territory folder `code` of a data folder as a
// command reads them; the last of `ids` is the territory's newest whole
// version, the one its line of the version list names.
using TerritoryReader = std::function<TerritoryVersions(const std::string& code)>;
// Rewrites localData/"VerzeKU.txt": one line "code id" per territory folder
// of remoteData that the territory table localData/18/tt18.dat knows and
// that holds a dated version. Writes nothing when that table cannot be read
// or is empty. The line of a territory is its newest whole version as
// `read` judges it (every caller names the judge). A territory left out
// (readTerritory), and one that the list names but whose folder is gone
// (listedFoldersGone), keeps the line the list had for it (none when it
// had none), and `leftOut` (when given) gets it with why. Throws
// platform::FileError when the list that stood cannot be read for that.
void VytvorSeznamKU(const platform::Location& remoteData, const platform::Location& localData,
                    const TerritoryReader& read, std::vector<LeftOut>* leftOut = nullptr);
// A reader of the territories of a data folder, each read with `check`.
TerritoryReader readingWith(const platform::Location& dataFolder, VersionCheck check);
// Brings "VerzeKU.txt" of the data folder in line with the territories as
// a command read them (`read`), where the list stands there as a file:
// rewritten as VytvorSeznamKU writes it (the territory table of the same
// data folder), and only where it differs; a territory whose folder is
// gone loses its line, and one of `keep` keeps the line the list had for
// it (none where it had none). Nothing is written where the territory
// table cannot be read. Throws platform::FileError where the list cannot
// be read or written.
void alignVersionList(const platform::Location& dataFolder, const TerritoryReader& read,
                      const std::set<std::string>& keep = {});
// Replaces the map by the lines of folder/"VerzeKU.txt"; true when it holds
// at least one entry. A code listed twice keeps its first id.
bool CtiSznKU(const platform::Location& folder, VersionMap& colVerzeKU);
// A version list cut short: its last line lacks its line break (the list
// is written whole, every line ended). The message says why, to follow
// "je poškozen: ".
class VersionListCut : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Greatest id in a "VerzeKU.txt": empty when the file is missing, "000000"
// when it has no line. Throws VersionListCut for a list cut short, whose
// newest version cannot be told.
std::string NajdiPoslVerzi(const platform::Location& file);

// Rewrites "SeznamKU.txt" of the open data folder, every version of every
// territory, ordered by code (intTrid 1) or by name (otherwise), in UTF-8
// with CR LF line ends: the user edits it to mark versions for deletion.
// False, and nothing written, when the territory table cannot be read
// (`why`, when given, then says why: the table missing, damaged, or the
// system's refusal to open it).
// Everything is read and written through the folder's descriptor; the list
// takes what the folder shares. Throws platform::FileError when the list
// cannot be written. A territory's versions are its whole ones
// (VersionCheck::Loaded: each version read whole), the first line's count
// their number; a version not whole that is older than its
// newest whole one is listed among the older versions, to be marked for
// deletion. `leftOut` (when given) gets the territories of the table that
// the list lacks because they could not be read (readTerritory), those the
// version list names whose folder is gone (listedFoldersGone) and the
// versions not whole.
// A territory of the territory table that has no version it can be opened
// at is named with kNoVersionText.
bool ZapisSeznamKU(const platform::Folder& dataFolder, int intTrid, std::vector<LeftOut>* leftOut = nullptr,
                   std::string* why = nullptr);
inline constexpr std::string_view kNoVersionText =
    "katastrální území nemá žádnou verzi, kterou lze načíst; přidejte znovu jeho export.";

// The question of an import that adds territories: shows `message` under
// `caption` and returns the answer: 1 "Ano", 2 "Ne", 3 "Všechny KU",
// 4 "Žádné KU".
using QuestionFn = std::function<int(const std::string& caption, const std::string& message)>;

// For each imported territory code (one entry a row): 0 skip, 1 add as the
// newest (overwriting a version of the same id), 2 add as an older version.
std::vector<int> VyberKU(const std::vector<std::string>& codes, const std::string& strDatumVytvoreni,
                         const VersionMap& col, const QuestionFn& ask);

// Straight insertion sort by character code; an element comes before the
// equal elements sorted before it (so equal keys end reversed).
void TridPole(std::vector<std::string>& a);
void TridPoleSKlicem(std::vector<std::string>& keys, std::vector<std::string>& companion);

}  // namespace velan::store
