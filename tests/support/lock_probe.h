#pragma once
// What another run is told while a command holds the import lock of a data
// root: at each reach of the data folder by the command (the data folder
// observer of store/places.h), another run tries the lock (`another`, a
// real command of the caller's, or a bare try of the lock), and the first
// refusal that names another run's work is kept.
//
//   LockProbeAtReach probe(root, [&] { return refusalOfAnotherDeletion(); });
//   run the command;
//   probe.said()   // what the other run was told while the command held the lock
#include <filesystem>
#include <functional>
#include <string>

#include "store/import_lock.h"
#include "store/places.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"

namespace velan::store::testing {

class LockProbeAtReach {
 public:
  // `another` runs while the command reaches its data folder and returns
  // what it was told ("" where it took the lock). Without it, a bare try of
  // the lock is told importLockRefusal with `after`.
  explicit LockProbeAtReach(std::filesystem::path root, std::function<std::string()> another = {}) {
    state() = {std::move(root), std::move(another), {}, false};
  }
  ~LockProbeAtReach() {
    observer_.restore();
    state() = {};
  }
  // What the other run was first told while the lock was held by another.
  std::string said() const { return state().said; }

  static constexpr const char* kAfter = "Zkuste to znovu, až skončí.";

 private:
  struct State {
    std::filesystem::path root;
    std::function<std::string()> another;
    std::string said;
    bool inside = false;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void atReach(const platform::Folder&) {
    State& s = state();
    if (s.inside || !s.said.empty()) return;
    s.inside = true;
    std::string told;
    if (s.another) {
      told = s.another();
    } else {
      const ImportLock lock(heldOpen(s.root));
      if (!lock.held() && lock.busy()) told = importLockRefusal(lock, platform::Location(s.root), kAfter);
    }
    s.said = told;
    s.inside = false;
  }
  velan::testing::ScopedHook<DataFolderObserver> observer_{setDataFolderObserver, atReach};
};

}  // namespace velan::store::testing
