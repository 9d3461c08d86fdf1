#include "store/staged_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/held_folder.h"
#include "platform/renaming.h"
#include "platform/resolve.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "store/marks.h"
#include "store/remover.h"
#include "store/staged_internal.h"
#include "store/whose_folder.h"

namespace velan::store {

int staged::renameBeside(const Site& site, const std::string& from, const std::string& to) {
  return platform::renameWhereFree(site.at(from), site.at(to));
}

namespace {

using platform::statusAt;
using staged::putBackLater;
using staged::renameBeside;
using platform::sameEntry;

SwapHook swapHook = nullptr;

// Takes the step `step` of the swap: `rename` runs unless the test hook
// refuses it. 0, or the system's error number (as the system would say it).
template <typename Rename>
int swapStep(SwapStep step, Rename rename) {
  if (swapHook)
    if (const int refused = swapHook(step)) return refused;
  return rename();
}

}  // namespace

SwapHook setSwapHook(SwapHook hook) { return std::exchange(swapHook, hook); }

void StagedStore::commit() {
  platform::HeldFolder& held = *held_;
  // The copied folders give their owner no more than that user had.
  narrowOwnRights();
  // Every file was written beside its name and renamed in; each file and
  // folder of the staging folder is made durable before the swap, which is
  // the last step, so that a power cut never leaves a store of empty files.
  // It is synced through its descriptor: a link put in its place leads the
  // sync nowhere.
  try {
    platform::syncFolderTree(here());
  } catch (const StagingError&) {
    throw;
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  const int root = held.holderFd();
  const std::string dataName = name_, stagingName = held.name();
  const Site site{held.holder(), name_, data_};
  auto stagingRenamed = [this](const struct stat& standing) {
    const std::string moved =
        "Adresář " + staging_.string() + ", ve kterém import připravil nová data, byl během importu přejmenován";
    if (standing.st_mode == 0) return StagingError(moved + ".\r\nNová data proto do databáze nepřešla.");
    return StagingError(moved + "; na jeho místě je nyní " + platform::standingText(standing) +
                        ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.");
  };
  auto dataHoldsNewState = [&] { return held.is(statusAt(root, dataName)); };
  // Why the data folder cannot be replaced (the system's error number of
  // the step refused, `target` the name it was to take): what stands there,
  // or the missing right.
  auto cannotReplace = [&](int error, const std::string& target) {
    const struct stat standing = statusAt(root, target);
    std::string why;
    if ((error == EEXIST || error == ENOTEMPTY) && standing.st_mode != 0)
      why = target == dataName ? "během výměny se na jeho místě objevil " + platform::standingText(standing)
                               : "na místě adresáře " + (data_.parent_path() / target).string() + " stojí " +
                                     platform::standingText(standing);
    else
      why = platform::failureReason(platform::FileAction::Remove, site.at(dataName), error);
    return "Adresář " + data_.string() + " nelze nahradit novými daty: " + why + ".";
  };
  // The old data folder, held by its descriptor while it is swapped out: the
  // one the run copied, or nothing when there was none.
  int openError = 0;
  const platform::Folder old = platform::folderAt(site.at(dataName), openError);
  struct stat oldStatus {};
  if (!old.isOpen() && openError != ENOENT) {
    const struct stat standing = statusAt(root, dataName);
    if (standing.st_mode != 0 && !S_ISDIR(standing.st_mode)) throw StagingError(replacedDataText(standing));
    throw StagingError(cannotReplace(openError, dataName));
  }
  if (old.isOpen() && !platform::statusOf(old.here(), oldStatus)) throw StagingError(cannotReplace(errno, dataName));
  if ((old.isOpen() || dataStatus_.st_mode != 0) && !sameEntry(oldStatus, dataStatus_))
    throw StagingError(replacedDataText(statusAt(root, dataName)));
  // The new data folder takes the mode and group of the one it replaces (a
  // group the user is not in stays the user's own); a first data folder
  // those that the folder that holds it gives (platform::Sharing).
  if (old.isOpen()) {
    (void)::fchown(held.fd(), static_cast<uid_t>(-1), oldStatus.st_gid);
    (void)::fchmod(held.fd(), oldStatus.st_mode & 07777);
  } else if (held.sharing()) {
    platform::giveShared(held.fd(), *held.sharing(), true);
  }
  // Marks tell what the swap leaves at each step, so that a run cut at any
  // of them leaves nothing its next run cannot clear: the new state, about
  // to go in, is marked for its own name and the data folder's, and names
  // the store it replaces (unless that holds what a user put there, which
  // stays); the store swapped out is marked for the name it took only once
  // it is no longer the data folder. No mark lets a folder count as the
  // program's under a name it does not give (a clerk's copy of the store
  // renamed to "data-stara", say).
  // The records of the old store's mark whose folders still stand go on in
  // the new state's (whose_folder.h).
  const bool oldGoes = old.isOpen();
  std::vector<std::string> newNames{stagingName, dataName};
  if (oldGoes) newNames.push_back(replacesLine(oldStatus));
  (void)markDataFolder(site, held.folder(), newNames, old, held.sharing());
  // Where the old store goes on a file system without the exchange.
  std::string retiredName;
  fs::path retired;
  auto markOld = [&](const std::string& as) {
    if (oldGoes) (void)markFolder(old, {as}, platform::sharingOf(oldStatus));
  };
  // The old store, renamed away to `retired`, comes back under the data
  // folder's name, and `failure` is said; where it cannot come back, the
  // run says where it is.
  auto putBack = [&](const std::string& failure) {
    if (renameBeside(site, retiredName, dataName) == 0) {
      markOld(dataName);
      throw StagingError(failure);
    }
    throw StoreElsewhereError(failure + "\r\nDatabáze (bez nových dat) je nyní v adresáři " + retired.string() +
                              "; co stojí na místě adresáře " + data_.string() + ", program nezměnil. " +
                              putBackLater(data_));
  };

  struct stat standing {};
  if (!held.inPlace(&standing)) throw stagingRenamed(standing);

  // The swap itself is made durable before the run reports success; the
  // old store now stands as `oldName`: it is marked for that name, then the
  // data folder's mark names it alone.
  auto swapped = [&](const std::string& oldName) {
    committed_ = true;
    try {
      platform::syncFolder(root, data_.parent_path());
    } catch (const platform::FileError& e) {
      notes_.push_back(std::string(e.what()) + "\r\nNová data jsou v databázi, ale nemusí přečkat výpadek napájení.");
    }
    // Only where it stands: another folder put in place of the data folder
    // before the swap took that one out, and the old store stays as its
    // renamer left it.
    if (!oldName.empty() && sameEntry(statusAt(root, oldName), oldStatus)) markOld(oldName);
    (void)markDataFolder(site, held.folder(), {dataName}, held.folder(), held.sharing());
  };
  // The old state that this run swapped out (`name` in the root) is the
  // program's, whoever imported it: set aside and emptied through its
  // descriptor of what the rule of every folder the program removes lets
  // it remove; what it kept, or could not remove, is said.
  auto clearOldState = [&](const std::string& name) {
    const FolderRemoval r = removeFolder(site, name, &old);
    // One that never stood there, or no longer does, is named as the run
    // knows it.
    const std::string subject = r.heldMoved ? "Starý stav databáze, ze kterého import vycházel,"
                                            : "Starý stav databáze v adresáři " + (data_.parent_path() / name).string();
    std::string note = removalNote(site, subject, r, [&] {
      return keptStateText(site, r, data_, "ve starém stavu databáze, který");
    });
    if (!note.empty()) notes_.push_back(std::move(note));
    // A record of it that the run wrote goes where it went whole.
    dropRecordsGone(site, held.folder());
  };
  // What another user put under the staging folder's name between the look
  // and the rename never stays in place of the data folder: it goes back,
  // and the run says what it is.
  auto stagingRenamedNow = [&] { return stagingRenamed(statusAt(root, stagingName)); };
  auto renameIn = [&] {
    return swapStep(SwapStep::RenameIn, [&] { return renameBeside(site, stagingName, dataName); });
  };

  if (!old.isOpen()) {
    if (renameIn() != 0) throw StagingError("Adresář " + data_.string() + " nelze vytvořit.");
    if (!dataHoldsNewState()) {
      (void)renameBeside(site, dataName, stagingName);
      throw stagingRenamedNow();
    }
    swapped({});
    return;
  }
  auto exchange = [&] { return platform::exchangeEntries(site.at(stagingName), site.at(dataName)); };
  if (swapStep(SwapStep::Exchange, exchange) == 0) {
    if (!dataHoldsNewState()) {
      (void)exchange();
      throw stagingRenamedNow();
    }
    swapped(stagingName);
    // What the exchange took out of the data folder's place is the old
    // store, unless another user put a folder there after the last look (a
    // copy of the store, with the store renamed to keep it): that one goes
    // on out of the staging folder's way, whole, to a name of its own, as
    // the swap without the exchange leaves it, so that it never stands in
    // the way of the next import.
    const struct stat tookOut = statusAt(root, stagingName);
    if (tookOut.st_mode != 0 && !sameEntry(tookOut, oldStatus)) {
      const std::string aside = freeAsideName(site);
      if (!aside.empty() && renameBeside(site, stagingName, aside) == 0) {
        clearOldState(aside);
        return;
      }
    }
    clearOldState(stagingName);
    return;
  }
  // A file system without the exchange: the store is renamed away, to a
  // name of the program's own under which nothing stands (marked for it
  // before, so that a cut leaves nothing a later run cannot clear; a
  // clerk's folder under any other name is never in the way), and the
  // staging folder renamed in (recoverStagedStore() completes a swap cut
  // between the two). Whatever another user puts under the data folder's
  // name in between, the old store comes back under it, or the run says
  // where it is.
  retiredName = freeAsideName(site);
  if (retiredName.empty()) throw StagingError(cannotReplace(ENOENT, dataName));
  retired = data_.parent_path() / retiredName;
  // Another member's former data folder renamed away is recorded in the
  // new state's mark before it takes its new name (whose_folder.h).
  if (const auto record = asideRecordFor(site, old, retiredName)) {
    newNames.push_back(*record);
    (void)markDataFolder(site, held.folder(), newNames, old, held.sharing());
  }
  if (oldGoes) (void)markFolder(old, {dataName, retiredName}, platform::sharingOf(oldStatus));
  if (const int error = swapStep(SwapStep::RenameAway, [&] { return renameBeside(site, dataName, retiredName); })) {
    markOld(dataName);
    throw StagingError(cannotReplace(error, retiredName));
  }
  if (const int error = renameIn()) putBack(cannotReplace(error, dataName));
  if (!dataHoldsNewState()) {
    // What stood under the staging folder's name goes back there.
    if (renameBeside(site, dataName, stagingName) != 0) putBack(cannotReplace(EEXIST, dataName));
    putBack(stagingRenamedNow().what());
  }
  swapped({});  // marked for its new name before the new state went in
  clearOldState(retiredName);
}

}  // namespace velan::store
