#include "store/staged_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_messages.h"
#include "platform/links.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/import_lock.h"
#include "store/leftover_steps.h"
#include "store/leftovers.h"
#include "store/marks.h"
#include "store/remover.h"
#include "store/staged_internal.h"
#include "store/whose_folder.h"

namespace velan::store {

using platform::statusAt;

namespace {
constexpr const char* kPutBackLater =
    "Až na místě adresáře {} nebude nic, program při dalším spuštění vrátí databázi na místo.";
}  // namespace

std::string staged::putBackLater(const fs::path& data) {
  std::string text = kPutBackLater;
  text.replace(text.find("{}"), 2, data.string());
  return text;
}

namespace {

using staged::putBackLater;
using staged::renameBeside;

// Whether an entry stands under `name` beside the data folder.
bool presentAt(const Site& site, const std::string& name) { return !platform::nothingAt(site.at(name)); }

// The files whose presence makes a store whole: the code lists and, in a
// database, the territory and right-type tables.
constexpr const char* kWholeStoreFiles[][2] = {
    {nullptr, "cisel.dat"}, {nullptr, "cisel1.dat"}, {"16", "tt16.dat"}, {"18", "tt18.dat"}};

// Whether the folder `folder` beside the data folder holds a regular file
// `file` (in its folder `below`, when given), reached without following a
// link.
bool holdsFile(const Site& site, const std::string& folder, const char* below, const char* file) {
  struct stat st {};
  return platform::statusOf(site.at((below ? fs::path(folder) / below : fs::path(folder)) / file), st) &&
         S_ISREG(st.st_mode);
}

// Whether the data folder holds a whole store of the program's in place of
// the old state `retired`: a real folder of the user's or root's own, or one
// that a swap of the program's put there (whoever of the users imported),
// that holds each file of a whole store that the old state held.
bool wholeStoreInPlace(const Site& site, const std::string& retired) {
  const struct stat data = statusAt(site.fd(), site.name);
  if (!S_ISDIR(data.st_mode) || !(platform::mayLeadTheProgram(data.st_uid) || markedAt(site.at(site.name))))
    return false;
  for (const auto& [below, file] : kWholeStoreFiles)
    if (holdsFile(site, retired, below, file) && !holdsFile(site, site.name, below, file)) return false;
  return true;
}

// Whether the old state `retired` is a store (a real folder that holds
// a code list).
bool holdsAStore(const Site& site, const std::string& retired) {
  return S_ISDIR(statusAt(site.fd(), retired).st_mode) &&
         (holdsFile(site, retired, nullptr, "cisel.dat") || holdsFile(site, retired, nullptr, "cisel1.dat"));
}

// Whether the folder `name` beside the data folder holds the mark that a
// swap gives the staging folder just before it goes in: complete, and to be
// the data folder.
bool markedForData(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  const auto names = folder.isOpen() ? markedNames(folder) : std::nullopt;
  return names && std::find(names->begin(), names->end(), name) != names->end() &&
         std::find(names->begin(), names->end(), site.name) != names->end();
}

// The folder `name` beside the data folder, open, when it is the old store
// that a swap took out: the mark of the new state names it
// (replacesLine()), in place, or staged to go in where the data folder's
// name is free (a swap cut between its two renames). Where a folder stands
// under the data folder's name that the new state is not, the store was
// never swapped out: a clerk renamed it. Not open otherwise. `by`: the
// writers of the mark that names it.
struct SwappedOut {
  platform::Folder folder;
  Writers by;
};
SwappedOut swappedOutAt(const Site& site, const std::string& name) {
  int error = 0;
  platform::Folder folder = platform::folderAt(site.at(name), error);
  struct stat st {};
  if (!folder.isOpen() || !platform::statusOf(folder.here(), st)) return {};
  const bool dataFree = !presentAt(site, site.name);
  for (const std::string& by : {site.name, site.staging()}) {
    if (by == name || (by == site.staging() && !dataFree)) continue;
    const platform::Folder newState = platform::folderAt(site.at(by), error);
    const auto names = newState.isOpen() ? markedNames(newState) : std::nullopt;
    if (names && namesReplaced(*names, st)) return {std::move(folder), markWriters(newState)};
  }
  return {};
}

// Whether the data folder holds a mark of the program's (one that names this
// very folder) that gives it another name than its own, or names the old
// store it replaced: a swap cut before it marked the one it swapped in as
// the data folder alone.
bool dataMarkStale(const Site& site, const platform::Folder& data) {
  const auto names = markedNames(data);
  return names && namesButRecords(*names) != std::vector<std::string>{site.name};
}

// The mark of the data folder set right (it names the data folder alone,
// and carries on its records).
void settleDataMark(const Site& site) {
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  if (data.isOpen() && dataMarkStale(site, data)) (void)markDataFolder(site, data, {site.name}, data);
}

// Where a swap without the exchange renamed the old store away: a name set
// aside whose folder holds a store and is marked for the data folder's name
// as well (until the swap is done); else the old state's name, as an
// earlier build named it.
std::string oldStoreName(const Site& site) {
  if (presentAt(site, site.retired())) return site.retired();
  for (const std::string& aside : asideFolders(site)) {
    int error = 0;
    const platform::Folder folder = platform::folderAt(site.at(aside), error);
    const auto names = folder.isOpen() ? markedNames(folder) : std::nullopt;
    if (names && std::find(names->begin(), names->end(), site.name) != names->end() && holdsAStore(site, aside))
      return aside;
  }
  return site.retired();
}

// Removes the folder `name` beside the data folder (removeFolder()) where a
// run is not held up by what is left of it; what was kept, or could not be
// removed, is said in `notes`. `held`: the folder as found by the new
// state's mark (the old store a swap took out), counted as the program's
// though not marked for its name, as far as the writers of that mark
// (`heldBy`) count. What the system refused is said where `sayRefused`.
// Returns the name what is left of it stands under (empty when nothing is).
std::string removeNotingKept(const Site& site, const std::string& name, std::vector<std::string>& notes,
                             const platform::Folder* held = nullptr, const Writers* heldBy = nullptr,
                             bool sayRefused = true) {
  const FolderRemoval r = removeFolder(site, name, held, heldBy);
  std::string note =
      removalNote(site, leftoverSubject(site, name), r, [&] { return keptText(site, name, r); }, sayRefused);
  if (!note.empty()) notes.push_back(std::move(note));
  // The folder held open, found elsewhere, is left as it stands; so is
  // another folder set aside in its place, by this run too.
  if (r.heldMoved) return r.judgedAs;
  if (!r.mistaken.empty()) return r.mistaken;
  return r.failure || !r.kept.empty() ? r.standsAs : std::string();
}

// A folder that an earlier run left where this run works (the staging
// folder, the old state of a swap without exchange) is removed before the
// run works there; what could not be removed but was set aside is said in
// `notes`. Where `inTheWayStops`, StagingError (naming it and why) when it
// is still in the way, also when it is not the program's (a link, a file, a
// user's own folder), which is left as it is. Returns the name what is left
// of it stands under (empty when nothing is).
std::string removeLeftover(const Site& site, const std::string& name, std::vector<std::string>& notes,
                           bool inTheWayStops) {
  FolderRemoval r = removeFolder(site, name);
  if (r.mistaken.empty() && r.kept.empty()) {
    if (!r.failure) return {};
    if (r.failure->foreign) {
      if (inTheWayStops) throw StagingError(platform::inTheWayText(site.at(name), r.failure->status));
      return name;
    }
    // Where it could not even be set aside to be emptied (another user's,
    // which the user may not look into), it goes out of the way now: what
    // stands there is opened again and judged again through what was
    // opened (another folder may stand there by now), and only it.
    if (r.standsAs == name) {
      (void)leftoverStepAllowed(LeftoverStep::Judge);
      if (const platform::Folder judged = programsFolderAt(site, name); judged.isOpen()) (void)setAside(site, name, r, judged);
    }
  }
  notes.push_back(removalNote(site, leftoverSubject(site, name), r, [&] { return keptText(site, name, r); }));
  if (inTheWayStops && !platform::nothingAt(site.at(name))) throw StagingError(notes.back());
  // Another folder set aside in its place is left as it is by this run too.
  return r.mistaken.empty() ? r.standsAs : r.mistaken;
}

}  // namespace

bool staged::recoverAt(const Site& site, std::vector<std::string>& notes, std::vector<std::string>* leftovers) {
  const std::string staging = site.staging(), retired = oldStoreName(site);
  bool kept = false;
  if (!presentAt(site, site.name)) {
    // The swap without exchange was cut after the store was renamed away:
    // the staging folder goes in where it was marked to go in (it is
    // complete then), else the old store comes back.
    int error = markedForData(site, staging) ? renameBeside(site, staging, site.name) : ENOENT;
    if (error != 0 && (programsFolder(site, retired) || swappedOutAt(site, retired).folder.isOpen())) {
      error = renameBeside(site, retired, site.name);
      if (error != 0 && holdsAStore(site, retired)) {
        notes.push_back("Databáze je po přerušené výměně dat v adresáři " + site.pathOf(retired).string() +
                        "; zpět na " + site.data.string() + " ji nelze přejmenovat: " +
                        platform::failureReason(platform::FileAction::Remove, site.at(retired), error) +
                        ".\r\nPřejmenujte ji jako uživatel, který k tomu má právo (nebo jako správce).");
        kept = true;
      }
    }
  }
  // The old store a swap took out, told by the new state's mark (settled
  // only once it is gone); what was kept of a folder found marked is said.
  std::vector<std::string>& keptNotes = leftovers ? *leftovers : notes;
  const SwappedOut outStaging = swappedOutAt(site, staging), outRetired = swappedOutAt(site, retired);
  // What is left of a folder cleared here is said once: the folders set
  // aside are not cleared again in the same run, and an import does not
  // say again what could not be removed of a folder set aside (start-up
  // does).
  std::vector<std::string> handled;
  if (outStaging.folder.isOpen())
    handled.push_back(removeNotingKept(site, staging, keptNotes, &outStaging.folder, &outStaging.by));
  else handled.push_back(removeLeftover(site, staging, keptNotes, leftovers != nullptr));
  // The old state goes only when a whole store of the program's stands in
  // its place: one that another user put there in the midst of a swap never
  // takes the store's place for good.
  if (!kept && presentAt(site, retired)) {
    const bool programs = outRetired.folder.isOpen() || programsFolder(site, retired);
    if (!programs || wholeStoreInPlace(site, retired)) {
      // An empty folder, or the program's (the old store swapped out, as it
      // was opened).
      if (outRetired.folder.isOpen())
        handled.push_back(removeNotingKept(site, retired, keptNotes, &outRetired.folder, &outRetired.by));
      else handled.push_back(removeNotingKept(site, retired, keptNotes));
    } else if (holdsAStore(site, retired)) {
      const struct stat data = statusAt(site.fd(), site.name);
      const std::string standing = S_ISDIR(data.st_mode) && platform::mayLeadTheProgram(data.st_uid)
                                       ? "adresář, který neobsahuje celou databázi"
                                       : platform::standingText(data);
      notes.push_back("Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                      site.pathOf(retired).string() + "; program jej neodstranil, protože na místě adresáře " +
                      site.data.string() + " je " + standing + ".\r\n" + putBackLater(site.data));
      kept = true;
    }
  }
  settleDataMark(site);
  handled.push_back(retired);
  for (const std::string& aside : asideFolders(site))
    if (std::find(handled.begin(), handled.end(), aside) == handled.end())
      (void)removeNotingKept(site, aside, keptNotes, nullptr, nullptr, leftovers == nullptr);
  return !kept;
}

namespace {

// Whether an interrupted run left something beside the data folder that
// start-up is to bring in order.
bool leftoversAt(const Site& site) {
  const std::string retired = oldStoreName(site);
  if (!presentAt(site, site.name))
    return markedForData(site, site.staging()) || programsFolder(site, retired) ||
           swappedOutAt(site, retired).folder.isOpen();
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  return clearable(site, site.staging()) || clearable(site, retired) || !asideFolders(site).empty() ||
         (data.isOpen() && dataMarkStale(site, data));
}


}  // namespace

void recoverStagedStore(const platform::Folder& root, std::vector<std::string>* notes) {
  std::vector<std::string> said;
  (void)staged::recoverAt(staged::siteOf(root), said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
}

bool recoverInterruptedImport(const platform::Folder& root, std::vector<std::string>* notes) {
  const Site site = staged::siteOf(root);
  if (!leftoversAt(site)) return true;
  const ImportLock lock(root, LockWork::Recovery);
  if (!lock.held()) return false;
  std::vector<std::string> said;
  (void)staged::recoverAt(site, said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
  return true;
}

}  // namespace velan::store
