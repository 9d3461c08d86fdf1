#pragma once
// Builders of small store files for tests: tables from rows of cells, query
// files with their section index, common and all-territory tables, and a
// temporary folder that cleans up after itself.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
#include "store/import_lock.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/table.h"
#include "support/scoped_hook.h"
#include "support/temp_folder.h"

namespace velan::store::testing {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// Every file below `folder` with its bytes, to show that nothing changed.
inline std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return files;
}

// The folder `p` held open as a command holds the data folder it reached
// (what is made in it takes the folder's own group and rights).
inline platform::Folder heldOpen(const fs::path& p) {
  int error = 0;
  return platform::openFolderByPath(p, error, true);
}

// The folders a run holds open of the data root `root` (made where it is
// missing), with the program folder `program`; the root itself when none is
// given, so that the store is read in place.
inline std::shared_ptr<const Places> openPlaces(const fs::path& root, const fs::path& program = {}) {
  fs::create_directories(root);
  return Places::open(program.empty() ? root : program, root);
}

// Other members' imports racing a command: while the object lives, each of
// the next swaps armed (arm) happens the moment the command has reached the
// data folder of the data root `root` (setDataFolderObserver): a copy of the
// store is swapped in, and the state it replaces removed. Armed as imports
// (`locking`), each takes the lock of the data root first, as an import
// does, and swaps nothing while the command holds it (refused() counts
// those).
class StoreSwapsAtReach {
 public:
  explicit StoreSwapsAtReach(const fs::path& root) {
    root_() = root;
    state_() = {};
    previous_ = setDataFolderObserver(swapIn);
  }
  ~StoreSwapsAtReach() {
    setDataFolderObserver(previous_);
    state_() = {};
  }
  StoreSwapsAtReach(const StoreSwapsAtReach&) = delete;
  StoreSwapsAtReach& operator=(const StoreSwapsAtReach&) = delete;
  // The next `times` reaches after the next `after` swap the store (in
  // place of any left).
  void arm(int times, int after = 0, bool locking = false) { state_() = {times, after, locking, 0, 0}; }
  // The swaps armed that have not happened.
  int left() const { return state_().left; }
  // The reaches met since armed, and the imports refused for the lock.
  int reaches() const { return state_().reaches; }
  int refused() const { return state_().refused; }

 private:
  struct State {
    int left = 0, after = 0;
    bool locking = false;
    int reaches = 0, refused = 0;
  };
  static fs::path& root_() {
    static fs::path p;
    return p;
  }
  static State& state_() {
    static State s;
    return s;
  }
  static void swapIn(const platform::Folder&) {
    State& s = state_();
    ++s.reaches;
    if (s.after > 0) {
      --s.after;
      return;
    }
    if (s.left == 0) return;
    --s.left;
    std::optional<ImportLock> lock;
    if (s.locking && !lock.emplace(heldOpen(root_())).held()) {
      ++s.refused;
      return;
    }
    StagedStore staged(heldOpen(root_()), StagedStore::Start::Copy);
    staged.commit();
  }
  DataFolderObserver previous_ = nullptr;
};

// An import that swapped the store in under a command and has begun to
// remove the old state, file by file: while the object lives, the `at`-th
// reach of the data folder of the data root `root` after arm()
// (setDataFolderObserver) puts a copy of the store in its place (changed by
// `change`, where given, as the import changes it), and of the old state,
// set aside as root/"old", the files `taken` (paths below the data folder)
// are gone already. The command holds the old state as it reached it.
class StoreSwapsPartWay {
 public:
  using Change = void (*)(const fs::path& next);
  StoreSwapsPartWay(const fs::path& root, std::vector<std::string> taken, Change change = nullptr) {
    state_() = {root, std::move(taken), change};
  }
  ~StoreSwapsPartWay() {
    observer_.restore();
    state_() = {};
  }
  // The swap at the `at`-th reach from now (none at 0); the old state of a
  // swap before is removed.
  void arm(int at) {
    fs::remove_all(state_().root / "old");
    state_().at = at;
    state_().reaches = 0;
  }
  // The reaches met since armed; whether the swap happened.
  int reaches() const { return state_().reaches; }
  bool done() const { return fs::exists(state_().root / "old"); }

 private:
  struct State {
    fs::path root;
    std::vector<std::string> taken;
    Change change = nullptr;
    int at = 0, reaches = 0;
  };
  static State& state_() {
    static State s;
    return s;
  }
  static void swapIn(const platform::Folder&) {
    State& s = state_();
    if (++s.reaches != s.at) return;
    const fs::path data = s.root / "data", next = s.root / "next", old = s.root / "old";
    fs::copy(data, next, fs::copy_options::recursive);
    if (s.change) s.change(next);
    fs::rename(data, old);
    fs::rename(next, data);
    for (const std::string& file : s.taken) fs::remove(old / file);
  }
  velan::testing::ScopedHook<DataFolderObserver> observer_{setDataFolderObserver, swapIn};
};

// A table whose record r (from 1) holds rows[r - 1]; rows shorter than the
// widest are padded with empty cells. No rows gives the empty table.
Table makeTable(const Rows& rows);
// The same with an explicit last field index (cells beyond it are dropped).
Table makeTable(int lastField, const Rows& rows);
// The records 1..R of a table as rows (for readable test failures).
Rows rowsOf(const Table& table);

// One section of a query file.
struct Section {
  int code;
  Table table;
};

struct VersionFiles {
  fs::path queryFile;
  fs::path sectionIndex;
};

// Writes the sections, in the given order, as a query file with its section
// index at the given paths (folders are created).
void writeQueryFile(const fs::path& queryFile, const fs::path& sectionIndex, const std::vector<Section>& sections);
// Writes a version of a territory into a store's data folder:
// dataFolder/KKKKKK/t<version>KKKKKK.out and s<version>KKKKKK.sek.
VersionFiles writeVersion(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version,
                          const std::vector<Section>& sections);
// A whole version without rows: the sections written also when empty, with
// its section index (a version as the catalogue and the deletions count it).
VersionFiles writeEmptyVersion(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version);
// dataFolder/NN/ttNN.dat (16..21); returns its path.
fs::path writeCommonTable(const fs::path& dataFolder, int number, const Table& table);
// dataFolder/5/tt<version>.d05 or dataFolder/6/tt<version>.d06; returns its path.
fs::path writeAllTerritoryTable(const fs::path& dataFolder, int folder, std::string_view version,
                                const Table& table);

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes (support/temp_folder.h).
using TempFolder = velan::testing::TempFolder;

}  // namespace velan::store::testing
