#pragma once
// Deletion of old versions: by count (each territory keeps its N newest), by
// version ids, and by the lines the user marked in "SeznamKU.txt". A version
// is deleted as the pair of its query file and section index; a territory's
// newest whole version is never deleted, so "VerzeKU.txt" stays true and
// every territory keeps at least one version it can serve.
//
// The deletions work in the data folder that the command holds open
// (staged_store.h: reachDataFolder): each territory folder is opened
// through it without following a link, and each file is removed relative
// to its folder's descriptor. A version's section index goes first and its
// query file last: a run cut between the two leaves a version that is still
// listed (by its query file) and still read (the loader walks a query file
// whose index is lost), or one that is not whole and named, and that the
// next deletion removes; never an index that no listing finds again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
#include "store/catalogue.h"

namespace velan::store {

namespace fs = std::filesystem;

// What a deletion did, territory by territory in the order it went: the
// versions whose files went, and those whose files the file system kept,
// with why (the first file that could not be removed, its folder and whose
// that folder is). A refusal without versions is a territory passed by as
// a whole: a folder that could not be read (or not whole), or a symbolic
// link in place of a territory folder, which is never followed
// (territoryLinkText); one without a territory code, the data folder
// itself.
// What the deletions add to a version that is not whole, named where they
// leave it: what to do to have that date's data again.
inline constexpr std::string_view kNotWholeAdvice =
    "Zrušte tuto verzi podle data (Rušení verzí podle data) a export k tomuto datu přidejte znovu.";

struct DeletionReport {
  struct Deleted {
    std::string code;
    std::vector<std::string> ids;
  };
  struct Refused {
    std::string code;
    std::vector<std::string> ids;
    std::string why;
  };
  std::vector<Deleted> deleted;
  std::vector<Refused> refused;
  // What the run left unread or in place, with why, to be named: the
  // versions not whole (TerritoryVersions::incomplete), never counted as a
  // territory's newest nor as one to keep, and the territories that the
  // version list names but whose folder is gone (listedFoldersGone), where
  // there was nothing to delete.
  std::vector<LeftOut> leftOut;
  // Why the version list "VerzeKU.txt" could not be brought in line with
  // the versions read (empty when it was, or agreed already).
  std::string listNotWritten;
  // A version that the run's choice named but that stays, being its
  // territory's newest whole version.
  struct Kept {
    std::string code, id;
  };
  std::vector<Kept> keptNewest;
  // A territory whose newest version went (one that was not whole): the
  // newest version deleted, and the newest whole version the territory
  // opens at now (empty: it has none).
  struct Follows {
    std::string code, deleted, now;
  };
  std::vector<Follows> follows;
  // The whole versions each territory read keeps (those with any).
  std::vector<std::pair<std::string, std::size_t>> keptWhole;
  // The territories that the version list named but whose folder is gone:
  // taken out of the list and of the all-territory tables.
  std::vector<LeftOut> dropped;
  // Why the all-territory tables could not be brought in line with the
  // versions the territories open at, and the territories they hold the
  // rows of other versions of (whose lines of the version list stay as
  // they were, so that the windows over all territories name them).
  std::string tablesNotWritten;
  std::vector<std::string> tablesUnaligned;

  bool anyDeleted() const { return !deleted.empty(); }
  bool anyRefused() const { return !refused.empty(); }
  // Versions that went, in all territories.
  std::size_t deletedCount() const;
};

// Each deletion reads every territory of the data folder, each version
// whole, as the windows' load reads it (readTerritory with
// VersionCheck::Loaded): a territory's versions are its whole ones, those
// the windows can load, so every version a deletion keeps as a
// territory's newest, or counts among those to keep, is one that loads. A
// version not whole is deleted where the run's choice reaches it, and
// named where it is left (DeletionReport::leftOut), in every territory.
// Then, under the import lock the command holds, the all-territory tables
// ("5/tt.d05", "6/tt.d06": store/all_territory_rows.h) are brought in line
// with the rows of each territory's newest whole version (those of a
// territory without one, or whose folder is gone, dropped), and then the
// version list "VerzeKU.txt", where one stands (VytvorSeznamKU): it names
// each territory's newest whole version, whose rows the tables hold. A
// territory that the list names but whose folder is gone
// (listedFoldersGone) is taken out of both. Where the tables cannot be
// written, the territories whose rows stay keep their old lines, so that
// the windows over all territories name them.
//
// Keeps the `intPocetVerzi` (>= 1) newest whole versions of every territory
// of the open data folder; the versions not whole that are older than the
// oldest it keeps go too.
DeletionReport ZrusStarsi(const platform::Folder& dataFolder, int intPocetVerzi);

// Deletes every version but a territory's newest whole one whose id is an
// item of `strOznVerze` (ids joined by ";"), a version not whole too.
DeletionReport ZrusOznacene(const platform::Folder& dataFolder, std::string_view strOznVerze);

// Deletes the versions of the marked lines of "SeznamKU.txt" of the open
// data folder (never a territory's newest whole version; a version not
// whole too); nullopt when the list does not exist (a folder in its place
// is refused: platform::FileError). The list is read as
// UTF-8 when it is valid UTF-8 (as a Linux editor saves it, also with a
// byte order mark), else as code page 1250; a date that is not a real date
// DD.MM.YY is passed over. Throws platform::FileError when the list cannot
// be read.
std::optional<DeletionReport> ZrusPodleSeznamu(const platform::Folder& dataFolder);

// The version id of a marked line's date "DD.MM.YY" (characters 7-8, 4-5,
// 1-2); empty when the text is not such a date or names no real day.
std::string versionIdOfListDate(std::string_view date);

// Tests: called with each file that a deletion has just removed, before it
// goes on (a hook that throws cuts the run there). Returns the previous one.
using RemovedFileHook = void (*)(const fs::path& removed);
RemovedFileHook setRemovedFileHook(RemovedFileHook hook);

}  // namespace velan::store
