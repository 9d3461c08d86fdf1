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
// named where it is left (DeletionReport::leftOut), in every territory. A
// territory that the version list names but whose folder is gone
// (listedFoldersGone) is named too. Then the version list "VerzeKU.txt",
// where one stands, is brought in line with the whole versions read
// (VytvorSeznamKU): it names each territory's newest whole version.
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
