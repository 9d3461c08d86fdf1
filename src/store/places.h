#pragma once
// The folders a run of the program holds open, each reached once through
// the user's or root's links only: the program folder and the data root;
// and the places of what one workstation keeps of the store for its user
// (the local copies of server mode, the local version list, the import's
// work and build folders, the import protocol).
//
// Where the program folder is the user's own and no one else may write it,
// those places lie in it, as a workstation has them:
//
//   <program>/data/tmp    local copies of server mode
//   <program>/data        the local version list, the new database's build
//   <program>/pom         the import's work folders (one for each run)
//   <program>/prot.lst    the import protocol
//
// On a machine that several users share, the program folder is installed
// for them to read only, or others may write it: then each user has them in
// folders of their own, private (0700), never shared:
//
//   $XDG_CACHE_HOME/velan-kn/<root>/     local copies (default ~/.cache)
//   $XDG_STATE_HOME/velan-kn/data        (default ~/.local/state)
//   $XDG_STATE_HOME/velan-kn/pom
//   $XDG_STATE_HOME/velan-kn/prot.lst
//
// (<root> is a name made of the data root's path: copies of two databases
// never meet.) The data root is the one folder the users share; the data
// folder in it is reached afresh by every command that reads or writes the
// store (data()).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/folder.h"

namespace velan::store {

namespace fs = std::filesystem;

class Places {
 public:
  // Opens the program folder and the data root (each through the user's or
  // root's links only). Throws platform::FileError (Czech) when either
  // cannot be opened or leads through another user's link.
  static std::shared_ptr<const Places> open(const fs::path& programFolder, const fs::path& root);

  // Whether the folder `programFolder` is the user's own and no one else
  // may write it (its links followed as they are): the user's places then
  // lie in it.
  static bool ownProgramFolder(const fs::path& programFolder);

  const platform::Folder& program() const { return program_; }
  const platform::Folder& root() const { return root_; }
  const fs::path& programPath() const { return programPath_; }
  const fs::path& rootPath() const { return rootPath_; }
  // The data root is not the program folder (isServerMode).
  bool serverMode() const { return serverMode_; }
  // Whether the user's places lie in the program folder (it is the user's
  // own, and no one else may write it or the folders of the places in it).
  bool inProgramFolder() const { return inProgramFolder_; }

  // The store's data folder (root/data), reached afresh: reachDataFolder().
  // Throws platform::FileError.
  platform::Folder data() const;
  // Whether the data folder `held` (reached by data() before) is no longer
  // the store: an import swapped a new state in under its name (and removes
  // the old one, file by file), or nothing stands under its name now. A
  // data folder that cannot be reached for another reason (too many files
  // open, a right missing) is no swap seen.
  bool swappedAway(const platform::Folder& held) const;
  // A read of one command over the store: `read(data)` gets the data
  // folder, reached once and held for the whole read, so that every file it
  // reads is of one state of the store; its result is returned. Where it
  // fails and the store was swapped under it meanwhile (swappedAway), what
  // it found missing or cut short is no damage: it is made again over the
  // data folder as it now stands, up to kStoreReadTries times in all; what
  // a try that no swap met throws is thrown on. A data folder missing while
  // an import swaps the store (DataFolderMissing::swapping) is waited for,
  // a little longer each try, within those tries. Throws
  // platform::FileError when the data folder cannot be reached, StoreBusy
  // where imports swapped the store under every try.
  template <class Read>
  auto readStore(Read&& read) const {
    return settle([&](const platform::Folder& data, platform::Dialogs*) { return read(data); }, kWhole, nullptr);
  }
  // The same, where a read may also end without failing and yet not have
  // read the store whole: `whole(result)` tells whether it did. One that did
  // not is made again as one that fails is, where the store was swapped
  // under it (a `whole` that never holds, kReadAgainWhereSwapped: every read
  // that a swap met is made again).
  template <class Read, class Whole>
  auto readStore(Read&& read, Whole&& whole) const {
    return settle([&](const platform::Folder& data, platform::Dialogs*) { return read(data); }, whole, nullptr);
  }
  // The same of a read that says what it finds through dialogs:
  // `read(data, said)` says its messages through `said`, which holds them
  // until it is known whether the read counts; they are then shown through
  // `dialogs`, or forgotten with the read. A read that said anything counts
  // only where the store was not swapped under it.
  template <class Read, class Whole>
  auto readStore(platform::Dialogs& dialogs, Read&& read, Whole&& whole) const {
    return settle([&](const platform::Folder& data, platform::Dialogs* said) { return read(data, *said); }, whole,
                  &dialogs);
  }

  // The user's own places, made (private) where they are missing. Each
  // throws platform::FileError (Czech) when it cannot be made or opened, or
  // is not the user's own and private.
  //
  // The local copies of server mode.
  platform::Folder cache() const;
  // The program's own data folder: the local version list, the new
  // database's build in server mode.
  platform::Folder localData() const;
  // The folder that holds "pom", in which each import makes its work folder
  // (store/work_folders.h).
  platform::Folder workHolder() const;
  // The import protocol "prot.lst".
  platform::Location protocol() const;

 private:
  // One try of a read: true where it read the store whole.
  using StoreRead = std::function<bool(const platform::Folder& data, platform::Dialogs* said)>;
  // The reads of readStore: `tryRead` over the data folder reached afresh,
  // again while the store was swapped under a try that failed or did not
  // read it whole, at most kStoreReadTries times; the messages of each try
  // held (where `dialogs` is given) until it is known whether it counts.
  void readSettled(const StoreRead& tryRead, platform::Dialogs* dialogs) const;
  template <class Read, class Whole>
  auto settle(Read&& read, Whole&& whole, platform::Dialogs* dialogs) const {
    using Result = std::invoke_result_t<Read&, const platform::Folder&, platform::Dialogs*>;
    if constexpr (std::is_void_v<Result>) {
      readSettled(
          [&](const platform::Folder& data, platform::Dialogs* said) {
            read(data, said);
            return static_cast<bool>(whole());
          },
          dialogs);
    } else {
      std::optional<Result> result;
      readSettled(
          [&](const platform::Folder& data, platform::Dialogs* said) {
            result.reset();
            result.emplace(read(data, said));
            return static_cast<bool>(whole(std::as_const(*result)));
          },
          dialogs);
      return std::move(*result);
    }
  }
  static constexpr auto kWhole = [](const auto&...) { return true; };

  platform::Folder program_, root_;
  fs::path programPath_, rootPath_;
  bool serverMode_ = false;
  bool inProgramFolder_ = true;
};

// How many times a read of the store is made while imports swap the store
// under it (Places::readStore).
inline constexpr int kStoreReadTries = 5;

// The `whole` of a read of the store that cannot tell by what it found
// whether it read one state of the store (Places::readStore): the state an
// import swapped away is emptied file by file, and what is left of it part
// way (a version without its query file, a version or the version list
// gone) reads as a smaller store, not as damage. Every such read that a
// swap met is made again, in the state that now stands.
inline constexpr auto kReadAgainWhereSwapped = [](const auto&...) { return false; };

// A read of the store that imports swapped under every one of its tries:
// the store is busy, not damaged. The message (storeBusyText) says so.
class StoreBusy : public platform::FileError {
 public:
  using platform::FileError::FileError;
};
// "Databázi <data> právě mění import ..." after `tries` reads of it that an
// import swapped, and that it is to be tried again once the import is over.
std::string storeBusyText(const fs::path& data, int tries);

// Tests: called with the data folder each time Places::data() has reached
// it, before it is handed on. Returns the previous observer.
using DataFolderObserver = void (*)(const platform::Folder& data);
DataFolderObserver setDataFolderObserver(DataFolderObserver observer);

// Tests: called each time a read waits for the data folder while an import
// swaps the store (DataFolderMissing::swapping), before it waits. Returns
// the previous observer.
using SwapWaitObserver = void (*)();
SwapWaitObserver setSwapWaitObserver(SwapWaitObserver observer);

// Nothing stands where the data folder is reached (the way to it is whole).
// `swapping`: the staging folder of an import stands beside it, marked to
// go in under the data folder's name (an import swaps the store without the
// exchange, between its two renames, or makes the first data folder); a
// file or anyone's folder under that name is no swap.
class DataFolderMissing : public platform::FileError {
 public:
  using platform::FileError::FileError;
  DataFolderMissing(const std::string& text, bool swapping) : platform::FileError(text), swapping_(swapping) {}
  bool swapping() const { return swapping_; }

 private:
  bool swapping_ = false;
};

// A data folder that stands there but that the user may not read or enter
// (another member's, 0700 or 2740): the message names the right that is
// missing and whose the folder is.
class DataFolderRefused : public platform::FileError {
 public:
  using platform::FileError::FileError;
};

// The data folder of the data root `root` (the entry "data", its name
// matched without regard to letter case), reached by the start-up's rule:
// the user's or root's links only (each on the way), opened without
// following a link at its end; what is made in it takes its own group and
// rights. Throws platform::FileError (Czech); DataFolderMissing where
// nothing stands at its end; DataFolderRefused where the user may not read
// it or enter it (a folder whose names alone can be listed holds nothing the
// program could open).
platform::Folder reachDataFolder(const platform::Folder& root);
// The same of the folder `name` (matched exactly) of the data root.
platform::Folder reachDataFolder(const platform::Folder& root, const std::string& name);

// The user's own folder `name` below the folder that the environment
// variable `variable` names (an absolute path), else below `fallback`
// below the user's home folder: made private (0700) where it is missing,
// reached through the user's or root's links only, and refused when it is
// not a folder of the user's own that only the user may write. The folder
// the variable names is made where it is missing; the home never is. A
// HOME that is no whole path is not taken. Throws platform::FileError
// (Czech); where the home is missing or cannot be found (no HOME, no
// account), the program's folder cannot be made in it, or the folder the
// variable names is missing and cannot be made or takes no folder of the
// program's (as /proc, or / for a user who may not write it), the message
// names the variable (HOME, `variable`) and the folder, and says what to
// set.
platform::Folder userFolder(const char* variable, const fs::path& fallback, const std::string& name);

}  // namespace velan::store
